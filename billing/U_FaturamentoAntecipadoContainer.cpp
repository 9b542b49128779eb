/*
 * Settles on one already issued invoice for the load list that is current in the billing window.
 * The lookup and the typed number both end in edtNotaFiscalExit, which reads the invoice again
 * under the conditions of kCandidatas and either fills the key, the number and the description or
 * clears the three. The key is the dialog's result: it is 0 when the form shows and is put back to
 * 0 on leaving by B_Sair. The load list is read from the billing window at each query, so that
 * window must outlive this one and stay on the same list.
 */
#include "billing/U_FaturamentoAntecipadoContainer.h"

#include "billing/U_Faturamento.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/ui/Driver.h"

using data::Value;

namespace {

// Invoices that may stand for a load list's early billing: authorised (or typed in a
// contingency), of a client of the list's orders, not tied to a billed order yet and of
// no container order.
const char* kCandidatas =
    "  FROM KALDO_MAT.NOTA_SAIDA NS"
    "  JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL"
    " WHERE (NF.SITUACAO = 'A' OR (NF.SITUACAO = 'D' AND NF.FORMA_EMISSAO <> 1))"
    "   AND NS.CODIGO_CLIENTE IN (SELECT P.CODIGO_CLIENTE FROM KALDO_VEN.PEDIDO P"
    "                              WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)"
    "   AND NS.SEQUENCIAL_PEDIDO_FATURADO IS NULL"
    "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.CONTAINER C WHERE C.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO)";

} // namespace

TF_FaturamentoAntecipadoContainer::TF_FaturamentoAntecipadoContainer(ui::Component* owner, TF_Faturamento& faturamento)
    : TF_Single_Form5(owner), f_(faturamento) {
    setCaption("Faturamento Antecipado");
    B_Confirma = create<ui::Button>("B_Confirma", ToolBar1, "&Confirmar");
    B_Confirma->setHint("Confirmar Faturamento Antecipado");
    auto* painel = create<ui::Panel>("pnlDados", this);
    painel->setAlign(ui::Align::Client);
    create<ui::Label>("lblEmpresa", painel, "Empresa");
    txtEmpresa = create<ui::DbLabel>("txtEmpresa", painel);
    txtEmpresa->setFontStyle(ui::fsBold);
    txtEmpresa->setFontColor(ui::clNavy);
    // The company name comes from the billing window's own data source, so it follows that window
    // without a query here.
    txtEmpresa->setDataSource(f_.DS_Empresa);
    txtEmpresa->setDataField("RAZAO_SOCIAL");
    ckbPeriodo = create<ui::CheckBox>("ckbPeriodo", painel, "Período");
    ckbPeriodo->setChecked(true);
    edtDataInicial = create<ui::DateEdit>("edtDataInicial", painel);
    edtDataFinal = create<ui::DateEdit>("edtDataFinal", painel);
    create<ui::Label>("lblNotaFiscal", painel, "Nota Fiscal");
    edtNotaFiscal = create<ui::NumberEdit>("edtNotaFiscal", painel);
    edtNotaFiscal->setDisplayFormat("0");
    btnNotaFiscal = create<ui::Button>("btnNotaFiscal", painel);
    btnNotaFiscal->setKind(ui::ButtonKind::Speed);
    txtNotaFiscal = create<ui::Label>("txtNotaFiscal", painel);
    txtNotaFiscal->setFontStyle(ui::fsBold);
    txtNotaFiscal->setFontColor(ui::clNavy);

    onShow = [this] { FormShow(); };
    ckbPeriodo->onClick = [this] { ckbPeriodoClick(); };
    edtNotaFiscal->onKeyDown = [this](int& k, ui::ShiftState) {
        // Setting the key to 0 marks F3 as handled before the lookup opens.
        if (k == ui::key::F3) k = 0, btnNotaFiscal->click();
    };
    btnNotaFiscal->onClick = [this] { btnNotaFiscalClick(); };
    edtNotaFiscal->onExit = [this] { edtNotaFiscalExit(false); };
    B_Confirma->onClick = [this] { B_ConfirmaClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
}

// Drops the choice of an earlier showing, so that a form shown again can't return an old invoice.
void TF_FaturamentoAntecipadoContainer::FormShow() { SequencialNotaFiscalAntecipada = 0; }

void TF_FaturamentoAntecipadoContainer::ckbPeriodoClick() {
    bool periodo = ckbPeriodo->checked();
    for (ui::DateEdit* e : {edtDataInicial, edtDataFinal}) {
        e->setReadOnly(!periodo);
        e->setColor(periodo ? ui::clWindow : ui::clBtnFace);
        // Clearing the dates is what removes the period from the lookup, which looks at the dates
        // to decide on its filter.
        if (!periodo) e->clear();
    }
}

void TF_FaturamentoAntecipadoContainer::btnNotaFiscalClick() {
    if (!btnNotaFiscal->enabled()) return;
    // True only with both dates filled. A ticked period then demands them; an unticked one has
    // cleared them, and the search runs without a date condition.
    bool datas = edtDataInicial->dateOr().value > 0 && edtDataFinal->dateOr().value > 0;
    if (ckbPeriodo->checked() && !datas) {
        ui::messageDlg("ATENÇÃO! É necessário preencher a Data Inicial e a Data Final. Por favor verifique.",
                       ui::MsgType::Warning, ui::Buttons_OK);
        edtDataInicial->setFocus();
        return;
    }
    edtNotaFiscal->setFocus();
    std::string sql = std::string("SELECT NS.ROWID, NS.NOTA_SAIDA \"Nota Saída\", NS.DATA_SAIDA \"Data Saída\"") +
                      kCandidatas;
    TF_PesquisaGlobal5 pesquisa(this);
    // The bound values travel with the text: the two dates are added only together with the
    // condition that names them.
    pesquisa.Valores = {{"SEQUENCIAL_ROMANEIO", f_.Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO")}};
    if (datas) {
        sql += "   AND NS.DATA_SAIDA BETWEEN :DATA_INICIAL AND :DATA_FINAL";
        pesquisa.Valores.push_back({"DATA_INICIAL", Value(edtDataInicial->dateOr().dateOnly())});
        pesquisa.Valores.push_back({"DATA_FINAL", Value(edtDataFinal->dateOr().dateOnly())});
    }
    sql += " ORDER BY NS.DATA_SAIDA DESC";
    Value rowid = pesquisa.Open(sql, 1, 2, 3, pgWordSearch, "");
    // Leaving the lookup without a choice keeps the invoice picked before.
    if (rowid.isNull()) return;
    // The lookup returns the ROWID, its first column, which is exchanged here for the invoice key.
    SequencialNotaFiscalAntecipada = data::valueAsFloat(
        U_KALDO::RetornaCampo("KALDO_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", "ROWID", "", rowid));
    edtNotaFiscalExit(true);
}

// Both filters use the same :CHAVE, bound to the key or to the typed number. An empty number is
// bound as null, which equals no row, so it ends in the not-found branch.
void TF_FaturamentoAntecipadoContainer::edtNotaFiscalExit(bool pelaPesquisa) {
    std::string filtro = pelaPesquisa ? "   AND NS.SEQUENCIAL_NOTA_SAIDA = :CHAVE" : "   AND NS.NOTA_SAIDA = :CHAVE";
    Value chave = pelaPesquisa ? Value(SequencialNotaFiscalAntecipada)
                               : (edtNotaFiscal->value() ? Value(*edtNotaFiscal->value()) : Value());
    auto q = U_KALDO::detail::abre(
        {"/*PRG# 4405*/ SELECT NS.SEQUENCIAL_NOTA_SAIDA, NS.NOTA_SAIDA,",
         "       NS.NOTA_SAIDA || '-' || TO_CHAR(NS.DATA_SAIDA, 'DD/MM/YYYY') DESCRICAO", kCandidatas, filtro},
        {{"SEQUENCIAL_ROMANEIO", f_.Q_Romaneio->fieldValue("SEQUENCIAL_ROMANEIO")}, {"CHAVE", chave}});
    if (q->isEmpty()) {
        SequencialNotaFiscalAntecipada = 0;
        edtNotaFiscal->setValue(std::nullopt);
        txtNotaFiscal->setText("");
        ui::messageDlg("ATENÇÃO! Nota Fiscal não localizada. Por favor verifique.", ui::MsgType::Warning,
                       ui::Buttons_OK);
        return;
    }
    // Written back from the row because on the lookup path the user typed no number.
    edtNotaFiscal->setValue(q->fieldByName("NOTA_SAIDA").asFloat());
    SequencialNotaFiscalAntecipada = q->fieldByName("SEQUENCIAL_NOTA_SAIDA").asFloat();
    // Invoice 1234 that left on 5 March 2024 reads "1234-05/03/2024".
    txtNotaFiscal->setText(q->fieldByName("DESCRICAO").asString());
}

// Closes with OK even when no invoice was chosen; the caller has to test the key for 0.
void TF_FaturamentoAntecipadoContainer::B_ConfirmaClick() { setModalResult(ui::Result_OK); }

void TF_FaturamentoAntecipadoContainer::B_SairClick() {
    // Zeroed before the base class closes the form, so the caller finds no invoice whatever it
    // does with the modal result.
    SequencialNotaFiscalAntecipada = 0;
    TF_Single_Form5::B_SairClick();
}
