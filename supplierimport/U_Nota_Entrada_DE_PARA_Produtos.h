#pragma once
// "Importação de XML": the import form for NF-e 2.00 and CT-e 1.04. It is the V3 form's
// machinery under the V1 policy (PoliticaV1): as the V2 form, without automatic entry taxes
// and the CFOP direction check, with the titles compared against the items' values.
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

class TF_Nota_Entrada_DE_PARA_Produtos : public TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo {
public:
    explicit TF_Nota_Entrada_DE_PARA_Produtos(ui::Component* owner);
    ~TF_Nota_Entrada_DE_PARA_Produtos() override;
};

extern TF_Nota_Entrada_DE_PARA_Produtos* F_Nota_Entrada_DE_PARA_Produtos;
