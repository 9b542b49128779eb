#pragma once
// "Regras de Impostos de Entrada": the ICMS, IPI and PIS/COFINS rules an item got, each
// read-only as caption and value beside each other.
#include <string>
#include <vector>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/ui/Grid.h"

class TF_Nota_Entrada_Detalhe_Item_RegrasImposto : public TF_Single_Form {
public:
    explicit TF_Nota_Entrada_Detalhe_Item_RegrasImposto(ui::Component* owner);
    ~TF_Nota_Entrada_Detalhe_Item_RegrasImposto() override;

    // Shows the three rules (0: none for that tax) modally.
    void ChamaTela(double ID_ParametroICMS, double ID_ParametroIPI, double ID_ParametroPISCOFINS);
    double vID_ParametroICMS = 0, vID_ParametroIPI = 0, vID_ParametroPISCOFINS = 0;

    data::Query *Q_ICMS, *Q_IPI, *Q_PISCOFINS;
    struct Quadro {
        ui::GroupBox* grupo;
        data::MemTable* linhas;   // Campo, Valor
        ui::Grid* grade;
    };
    Quadro ICMS, IPI, PISCOFINS;

    void FormShow();

private:
    struct Linha {
        const char* titulo;
        const char* campo;
    };
    Quadro criaQuadro(const std::string& nome, const std::string& titulo);
    void mostra(data::Query& q, const char* parametro, double id, Quadro& quadro, const std::vector<Linha>& linhas);
};

// The shared viewer: the latest one created by an import form or an item window.
extern TF_Nota_Entrada_Detalhe_Item_RegrasImposto* F_Nota_Entrada_Detalhe_Item_RegrasImposto;
