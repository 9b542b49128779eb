#pragma once
// "Detalhes Imposto": a tax line of a purchase invoice other than ICMS/IPI/PIS/COFINS/ISS, in
// particular a tax withheld at source with its IRRF withholding code (the current row of the
// purchase-invoice window's other taxes).
#include <string>

#include "framework/bases/U_DetailGrid.h"
#include "platform/data/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo : public TF_DetailGrid2 {
public:
    // `linhas`: the other taxes (the window edits the current one; its query holds the
    // parameter codigo_pais); `nota`: the invoice.
    TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo(ui::Component* owner, data::DataSource* linhas, data::Dataset* nota);

    ui::DbEdit *DBEdit4, *DBEdit5, *DBEdit1, *DBEdit2, *DBEdit3;
    ui::DbLabel *DBText3, *DBText1;
    ui::Button *b_imposto, *b_CodigoRetencao;
    ui::Panel* PanelCodigoRetencao;
    ui::DbCheckBox* chkLiberadoImposto;
    double baseCalculo_Old = 0, aliquota_Old = 0, baseCalculo_New = 0, aliquota_New = 0;

    void FormShow();
    void b_impostoClick();
    void DBEdit4Exit();
    void b_CodigoRetencaoClick();
    void DBEdit5Exit();
    void DBEdit4KeyDown(int& key, ui::ShiftState shift);
    void DBEdit5KeyDown(int& key, ui::ShiftState shift);
    void DBEdit1Exit();
    void DBEdit2Exit();
    void chkLiberadoImpostoClick();

private:
    data::Dataset& linha() const { return *linhas_->dataSet(); }
    bool editando() const;
    bool notaFechada() const;
    // The taxes an invoice may take: the lookup's and the tax exit's condition.
    std::string impostosPermitidos() const;
    void recalculaValor();
    void valorExit(const char* campo, double& antigo, double& novo);

    data::DataSource* linhas_;
    data::Dataset* nota_;
};
