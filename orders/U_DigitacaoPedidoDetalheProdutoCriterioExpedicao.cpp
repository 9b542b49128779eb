/*
 * Binds its controls to the item editor's criteria data source, so whatever is typed lands in a
 * row that the editor owns. Showing the window decides, from the editor's two date radio buttons,
 * whether a period is asked for. Saving reads that decision back from the date panel's visibility,
 * checks the fields accordingly and hands over to the base class save. A failed check throws
 * before that save is reached.
 */
#include "orders/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"

#include "orders/U_DigitacaoPedidoDetalheProduto.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(
    TF_DigitacaoPedidoDetalheProduto* editor)
    : TF_DetailGrid5(editor), editor_(editor) {
    setCaption("Detalhes Critério Expedição");
    data::DataSource* ds = editor->DS_CriterioExpedicao;
    // Returns the control with its own type, so creation, binding and assignment to the member fit
    // in one expression.
    auto ligado = [&](auto* c, const char* campo) {
        c->setDataSource(ds);
        c->setDataField(campo);
        return c;
    };
    pnlData = create<ui::Panel>("pnlData", this);
    create<ui::Label>("lblDataInicial", pnlData, "Data Inicial");
    edtDataInicial = ligado(create<ui::DbDateEdit>("edtDataInicial", pnlData), "DATA_INICIAL");
    edtDataFinal = ligado(create<ui::DbDateEdit>("edtDataFinal", pnlData), "DATA_FINAL");
    pnlNumeroLote = create<ui::Panel>("pnlNumeroLote", this);
    create<ui::Label>("lblNumeroLote", pnlNumeroLote, "Número Lote");
    edtNumeroLote = ligado(create<ui::DbEdit>("edtNumeroLote", pnlNumeroLote), "NUMERO_LOTE");
    create<ui::Label>("lblQuantidade", this, "Quantidade");
    edtQuantidade = ligado(create<ui::DbEdit>("edtQuantidade", this), "QUANTIDADE");
    onShow = [this] { FormShow(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::FormShow() {
    TF_DetailGrid5::FormShow();
    const bool datas = editor_->RBDataProducao->checked() || editor_->RbDataValidade->checked();
    data::Query& q = *editor_->Q_CriterioExpedicao;
    // Today is proposed for a new row; a row opened for change keeps the dates it has.
    if (q.state() == data::DatasetState::Insert && datas) {
        const rtl::DateTime hoje = rtl::now().dateOnly();
        q.fieldByName("DATA_INICIAL").setDateTime(hoje);
        q.fieldByName("DATA_FINAL").setDateTime(hoje);
    }
    pnlData->setVisible(datas);
    pnlNumeroLote->setVisible(true);
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::B_GravaClick() {
    data::Query& q = *editor_->Q_CriterioExpedicao;
    // Throws after the message, so each check below can assume that the earlier ones passed.
    auto recusa = [](const std::string& texto, ui::Control* foco) {
        ui::messageDlg(texto, ui::MsgType::Information, ui::Buttons_OK);
        if (foco->canFocus()) foco->setFocus();
        throw rtl::Abort();
    };
    if (pnlData->visible()) {
        if (q.fieldByName("DATA_INICIAL").isNull()) recusa("Data Inicial Deve Ser Preenchida.", edtDataInicial);
        if (q.fieldByName("DATA_FINAL").isNull()) recusa("Data Final Deve Ser Preenchida.", edtDataFinal);
        // Equal dates pass, so the proposed period of today to today can be saved as it is.
        if (q.fieldByName("DATA_FINAL").asFloat() < q.fieldByName("DATA_INICIAL").asFloat())
            recusa("Data Inicial Deve Ser Menor Que a Data Final", edtDataInicial);
    } else if (pnlNumeroLote->visible() && rtl::trim(q.fieldByName("NUMERO_LOTE").asString()).empty()) {
        recusa("Número do Lote dev ser Preenchido.", edtNumeroLote);
    }
    TF_DetailGrid5::B_GravaClick();
}
