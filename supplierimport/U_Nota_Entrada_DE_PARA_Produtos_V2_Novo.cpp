/*
 * Hands the V2 policy to the shared import form and registers the newest instance globally; an
 * older one destroyed later leaves that registration alone.
 */
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V2_Novo.h"

TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo* F_Nota_Entrada_DE_PARA_Produtos_V2_Novo = nullptr;

TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo(ui::Component* owner)
    : TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(owner, supplierimport::PoliticaV2()) {
    F_Nota_Entrada_DE_PARA_Produtos_V2_Novo = this;
}

TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo::~TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo() {
    if (F_Nota_Entrada_DE_PARA_Produtos_V2_Novo == this) F_Nota_Entrada_DE_PARA_Produtos_V2_Novo = nullptr;
}
