#pragma once
// "Gerar Parcelas Contas Pagar": further instalments of the editor's payable title, copies of it
// with their own number and due date, the last one of a purchase invoice taking what the
// invoice still lacks, each with a copy of the title's cost apportionment.
#include <optional>
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "platform/rtl/DateTime.h"
#include "platform/data/Value.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"

class TF_Titulo_Pagar_Detalhe;

class TF_GerarParcelasContasPagar : public TF_Single_Form {
public:
    TF_GerarParcelasContasPagar(ui::Component* owner, TF_Titulo_Pagar_Detalhe& editor);

    std::string v_numero_titulo;     // number of the instalment being created
    double v_new_sequencial = 0;     // key of the last instalment created; 0 when none

    // What the editor sets before the show: one instalment of the title's value from its
    // original due date, projected by days.
    void Prepara(double valor, std::optional<rtl::DateTime> vencimentoOriginal);
    void B_OKClick();

private:
    void FormShow();
    void Edit1Exit();
    void AdrockRadioGroup1Click();
    void cxRadioGroup1Click();
    void B_LocalClick();
    void EditEmpresaLocalExit();
    // Copies the source's cost lines to the new title, the last one taking the difference
    // between their sum and the total.
    void CopiaRateioCusto(double total, double novo, const data::Value& origem);

    TF_Titulo_Pagar_Detalhe& editor_;
    ui::Panel* Panel1;
    ui::Label *Label1, *Label5, *Label6, *Label7, *Label8, *Label9, *LabelValorParcela, *Label10;
    ui::Edit *Edit1, *Edit2, *edtDiaFixo, *EditEmpresaLocal;
    ui::DbLabel* DBText1;
    ui::RadioGroup *AdrockRadioGroup1, *cxRadioGroup1;
    ui::DateEdit *cxDateEdit1, *cxDateEdit2;
    ui::Panel* Panel2;
    ui::Button *B_Local, *B_OK;
};
