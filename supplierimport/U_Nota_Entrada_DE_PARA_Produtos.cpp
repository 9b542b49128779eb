/*
 * Builds the shared import form under the V1 policy and keeps the global pointer on the instance
 * created last, which clears it when destroyed.
 */
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos.h"

TF_Nota_Entrada_DE_PARA_Produtos* F_Nota_Entrada_DE_PARA_Produtos = nullptr;

TF_Nota_Entrada_DE_PARA_Produtos::TF_Nota_Entrada_DE_PARA_Produtos(ui::Component* owner)
    : TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(owner, supplierimport::PoliticaV1()) {
    F_Nota_Entrada_DE_PARA_Produtos = this;
}

TF_Nota_Entrada_DE_PARA_Produtos::~TF_Nota_Entrada_DE_PARA_Produtos() {
    if (F_Nota_Entrada_DE_PARA_Produtos == this) F_Nota_Entrada_DE_PARA_Produtos = nullptr;
}
