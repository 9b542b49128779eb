#pragma once
// "Gerar Parcelas Contas Pagar": the editor's payable title split into instalments. The title
// stays the first one with its share of the value; the others are copies of it with their own
// number, due date and share, and a copy of its cost apportionment. A boleto of the title goes
// with the split (asked first): no instalment is left with a slip of another value.
#include <optional>
#include <string>
#include <vector>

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
    void AjustaLinhas(const char* tabela, const char* chave, const data::Value& titulo, double anterior, double novo);
    // The title's boletos (its modalities with a bar code, a typeable line or a face value): a
    // slip is one document of one value, which no instalment has. Refuses the split when one
    // already went to the bank or was paid; else asks to remove them (No stops). Their keys.
    std::vector<data::Value> BoletosARemover(const data::Value& titulo);
    // "Valor Parcela": the share of the first instalment for the count typed.
    void Edit1Valores();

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
