#pragma once
// "Importação de XML CTe 2.00 e NFe 3.10": the import form for NF-e 3.10 and CT-e 2.00. It is
// the V3 form's machinery under the V2 policy (PoliticaV2): no category links, the order memo
// itself (filled by the items' xPed too), a row per CT-e component, checks shown in boxes,
// titles and costs compared in whole numbers, and the invoice left open for the user.
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

class TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo : public TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo {
public:
    explicit TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo(ui::Component* owner);
    ~TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo() override;
};

extern TF_Nota_Entrada_DE_PARA_Produtos_V2_Novo* F_Nota_Entrada_DE_PARA_Produtos_V2_Novo;
