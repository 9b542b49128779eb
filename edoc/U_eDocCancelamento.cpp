/*
 * Runs the dialog that collects what cancelling the selected invoices needs: a justification, a
 * motive, and for each invoice with items shipped by reader either a closed physical reception or
 * a destination order. It works on the console's own Q_NFeSelecionada query, filtering it and
 * writing receptions, destinations and transfer flags into its rows. With one such invoice the
 * data goes into edit fields; with several it can go into a grid over the same query. Shipped
 * boxes move to the destination order through the transfer window while the dialog is still open,
 * so changing the destination, switching the motive or leaving without OK first tries to give them
 * back. OK runs the checks, removes the filter, hands the answers to the console and sets
 * vConfirma, which keeps the transfers on closing.
 */
#include "edoc/U_eDocCancelamento.h"

#include "edoc/U_eDoc.h"
#include "returns/U_ExportacaoProdutosExpedidos.h"
#include "platform/rtl/Exceptions.h"
#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;

namespace {

const char* const kCR = "\r";

void aviso(const std::string& texto) { ui::messageDlg(texto, MsgType::Warning, ui::Buttons_OK); }

// Shows the text and then leaves by exception, so code after a call to it is not reached and
// callers need no else or return. The Abort carries no text because the user has already read the
// message.
[[noreturn]] void recusa(const std::string& texto) {
    aviso(texto);
    throw rtl::Abort();
}

// The physical receptions a document may name: closed, of its invoice, shipped by reader,
// with items.
const char* const kRecepcoes =
    "SELECT R.ID_RECEPCAO_PRODUTO \"Nº Recepção Física\", R.DATA_RECEPCAO \"Data Recepção\""
    "  FROM KALDO_VEN.RECEPCAO_PRODUTO R"
    " WHERE R.TIPO_RECEPCAO = 'N' AND R.DATA_ENCERRAMENTO IS NOT NULL"
    "   AND R.CODIGO_EMPRESA = :empresa AND R.SEQUENCIAL_NOTA_SAIDA = :nota"
    "   AND EXISTS (SELECT 1 FROM KALDO_MAT.NOTA_SAIDA NS"
    "                 JOIN KALDO_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO"
    "                WHERE NS.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA AND IP.MODO_EMBARQUE = 'L')"
    "   AND EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_RECEPCAO_PRODUTO I WHERE I.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO)";

// Approved orders of the company on a load list, nothing shipped yet.
const char* const kPedidosDestino =
    "SELECT P.SEQUENCIAL_PEDIDO \"Nº Pedido Destino\", P.CODIGO_CLIENTE \"Cliente\", E.FANTASIA \"Nome Fantasia\","
    "       P.DATA_EMISSAO \"Data Emissao\""
    "  FROM KALDO_VEN.PEDIDO P"
    "  LEFT JOIN KALDO_VEN.ENTIDADE E ON E.CODIGO_ENTIDADE = P.CODIGO_CLIENTE"
    " WHERE P.CODIGO_EMPRESA = :empresa AND P.SITUACAO = 'A' AND P.SEQUENCIAL_ROMANEIO IS NOT NULL"
    "   AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.ITEM_PEDIDO I"
    "                     JOIN KALDO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO"
    "                    WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)";

// Shipping figures for one order. total is 0 when the order is not approved, not on a load list or
// not of the company, and the other three then stay 0 too. expedido is the load list's own flag,
// while the last two count lots: those of the other orders on the same list, and those of the
// order itself.
struct SituacaoPedido {
    long long total = 0, expedido = 0, expedidoPedido = 0, expedidoPedidoAtual = 0;
};

// The destination order in its load list: whether it exists approved, and what was shipped.
SituacaoPedido situacaoPedido(double pedido, const Value& empresa) {
    SituacaoPedido s;
    // COUNT and MAX without GROUP BY give exactly one row even when nothing matches, so the fields
    // below can be read without an emptiness test. An unknown order yields TOTAL 0, EXPEDIDO 0 and
    // a null ROMANEIO.
    auto q = abre({"SELECT COUNT(*) TOTAL, NVL(MAX(R.EXPEDIDO), 0) EXPEDIDO, MAX(R.SEQUENCIAL_ROMANEIO) ROMANEIO",
                   "  FROM KALDO_VEN.PEDIDO P",
                   "  JOIN KALDO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO",
                   " WHERE P.SEQUENCIAL_PEDIDO = :pedido AND P.SITUACAO = 'A' AND P.CODIGO_EMPRESA = :empresa"},
                  {{"pedido", Value(pedido)}, {"empresa", empresa}});
    s.total = q->fieldByName("TOTAL").asInteger();
    s.expedido = q->fieldByName("EXPEDIDO").asInteger();
    Value romaneio = q->fieldValue("ROMANEIO");
    // Counts shipped lots under a condition given as SQL text. Both names are bound on each call,
    // so each condition has to mention :romaneio and :pedido.
    auto lotes = [&](const char* condicao) {
        return data::valueAsInteger(valor({"SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO_LOTE L",
                                           "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO",
                                           "  JOIN KALDO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO",
                                           std::string(" WHERE ") + condicao},
                                          {{"romaneio", romaneio}, {"pedido", Value(pedido)}}));
    };
    // Lots are counted only for a valid order, because only then is there a load list to compare
    // with. If order 200 shares its list with order 201 and only 201 has 3 lots, expedidoPedido is
    // 3 and expedidoPedidoAtual is 0.
    if (s.total > 0) {
        s.expedidoPedido = lotes("P.SEQUENCIAL_ROMANEIO = :romaneio AND P.SEQUENCIAL_PEDIDO <> :pedido");
        // The join above matched on the load list, so the IS NOT NULL part holds here and does not
        // narrow the count. It is there to use the :romaneio value that lotes binds.
        s.expedidoPedidoAtual = lotes("P.SEQUENCIAL_PEDIDO = :pedido AND :romaneio IS NOT NULL");
    }
    return s;
}

} // namespace

// Builds the controls first and attaches the handlers after them, so setting initial states here
// runs none of this form's click or exit code.
TF_eDocCancelamento::TF_eDocCancelamento(ui::Component* owner, TF_eDoc& console)
    : TF_Single_Form5(owner), console_(console) {
    setCaption("Cancelamento");
    // The two toolbar buttons swap roles against their names: B_Sair becomes OK and runs
    // SpeedButton3Click, which confirms, while SpeedButton3 is the leave button and runs
    // B_SairClick. Keep the crossing in mind when changing either handler.
    B_Sair->setCaption("&OK");
    B_Sair->setHint("Confirma os dados");
    B_Sair->onClick = [this] { SpeedButton3Click(); };
    SpeedButton3 = create<ui::Button>("SpeedButton3", ToolBar1, "&Sair");
    SpeedButton3->setHint("Fecha a tela");
    SpeedButton3->flat = true;
    SpeedButton3->onClick = [this] { B_SairClick(); };

    create<ui::Label>("lblJustificativa", this, "Justificativa");
    MemoJustificativaCancelamento = create<ui::Memo>("MemoJustificativaCancelamento", this);
    MemoJustificativaCancelamento->setMaxLength(255);

    pnlMotivoCancelamento = create<ui::Panel>("pnlMotivoCancelamento", this);
    create<ui::Label>("lblMotivo", pnlMotivoCancelamento, "Motivo do Cancelamento");
    rdbDesistenciaVenda = create<RadioButton>("rdbDesistenciaVenda", pnlMotivoCancelamento, "Desistência da Venda");
    rdbNovoFaturamento = create<RadioButton>("rdbNovoFaturamento", pnlMotivoCancelamento, "Novo Faturamento");
    // Withdrawal from the sale is the starting motive. The onClick handlers are attached further
    // down, so this does not trigger the undo logic.
    rdbDesistenciaVenda->setChecked(true);

    pnlRecepcaoFisica = create<ui::Panel>("pnlRecepcaoFisica", this);
    create<ui::Label>("lblRecepcaoFisica", pnlRecepcaoFisica, "Recepção Física");
    edtRecepcaoFisica = create<ui::Edit>("edtRecepcaoFisica", pnlRecepcaoFisica);
    edtRecepcaoFisica->setNumbersOnly(true);
    spBtnPesquisaRecepFisica = create<ui::Button>("spBtnPesquisaRecepFisica", pnlRecepcaoFisica, "...");
    spBtnPesquisaRecepFisica->setKind(ui::ButtonKind::Speed);

    pnlPedidoDestino = create<ui::Panel>("pnlPedidoDestino", this);
    create<ui::Label>("lblPedidoDestino", pnlPedidoDestino, "Pedido Destino");
    edtPedidoDestino = create<ui::Edit>("edtPedidoDestino", pnlPedidoDestino);
    edtPedidoDestino->setNumbersOnly(true);
    spBtnPesquisaPedidoDestino = create<ui::Button>("spBtnPesquisaPedidoDestino", pnlPedidoDestino, "...");
    spBtnPesquisaPedidoDestino->setKind(ui::ButtonKind::Speed);
    btnTranferenciaExpedicao = create<ui::Button>("btnTranferenciaExpedicao", pnlPedidoDestino, "Transferir Expedição");
    btnTranferenciaExpedicao->setHint("Transferir Expedição do Pedido Origem para o Pedido Destino");

    pnlRealizouTransferencia = create<ui::Panel>("pnlRealizouTransferencia", this);
    ckbRealizaTransferencia =
        create<ui::CheckBox>("ckbRealizaTransferencia", pnlRealizouTransferencia, "Realizou Transferência dos Produtos Expedidos");
    // The user cannot tick this box; code sets it from the result of the transfer window, and
    // verificaTransferenciaConcluida relies on it.
    ckbRealizaTransferencia->setEnabled(false);

    pnlDocumentosItensLeitor = create<ui::Panel>("pnlDocumentosItensLeitor", this);
    gbDocumentosItensLeitor = create<ui::GroupBox>("gbDocumentosItensLeitor", pnlDocumentosItensLeitor, " Documentos com Leitor ");
    cxGrid2Level1NotasFat = create<ui::Grid>("cxGrid2Level1NotasFat", gbDocumentosItensLeitor);
    cxGrid2Level1NotasFat->setAlign(ui::Align::Client);
    dtsDocumentosComLeitor = create<data::DataSource>("dtsDocumentosComLeitor");
    // The grid is bound to the console's query itself, not to a copy. Whatever is typed or posted
    // here lands in the console's rows, and the filter and cursor are shared as well.
    dtsDocumentosComLeitor->setDataSet(console_.tela().Q_NFeSelecionada);
    cxGrid2Level1NotasFat->setDataSource(dtsDocumentosComLeitor);
    ui::GridView* v = cxGrid2Level1NotasFat->view();
    colDocumento = v->addColumn("NUMERO_DOCUMENTO", "Documento");
    colDocumento->readOnly = true;
    colRecepcaoFisica = v->addColumn("ID_RECEPCAO_PRODUTO", "Recepção Física");
    colRecepcaoFisica->kind = ui::ColumnKind::Button;
    colPedidoDestino = v->addColumn("SEQUENCIAL_PEDIDO_DESTINO", "Pedido Destino");
    colPedidoDestino->kind = ui::ColumnKind::Button;
    colTransferencia = v->addColumn("FINALIZADA_TRANFERENCIA_PEDIDO", "Transferência Expedição");
    colTransferencia->kind = ui::ColumnKind::CheckBox;
    colTransferencia->readOnly = true;
    colBotaoTransferencia = v->addColumn("BOTAO_TRANFERENCIA_PEDIDO", "");
    colBotaoTransferencia->kind = ui::ColumnKind::Button;

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onCloseQuery = [this](bool& podeFechar) { FormCloseQuery(podeFechar); };
    // Acts only when the button ends up checked and the form is not changing it by code. Without
    // the configurando_ test, restoring a button after a refused undo would run the handlers
    // again.
    rdbDesistenciaVenda->onClick = [this] {
        if (!configurando_ && rdbDesistenciaVenda->checked()) rdbDesistenciaVendaClick();
    };
    rdbNovoFaturamento->onClick = [this] {
        if (!configurando_ && rdbNovoFaturamento->checked()) rdbNovoFaturamentoClick();
    };
    edtRecepcaoFisica->onExit = [this] { edtRecepcaoFisicaExit(); };
    edtPedidoDestino->onExit = [this] { edtPedidoDestinoExit(); };
    btnTranferenciaExpedicao->onClick = [this] { btnTranferenciaExpedicaoClick(); };
    spBtnPesquisaRecepFisica->onClick = [this] { spBtnPesquisaRecepFisicaClick(); };
    spBtnPesquisaPedidoDestino->onClick = [this] { spBtnPesquisaPedidoDestinoClick(); };
    // The argument picks the lookup: true searches receptions, false searches destination orders.
    colRecepcaoFisica->onButtonClick = [this](int) { pesquisaGrade(true); };
    colPedidoDestino->onButtonClick = [this](int) { pesquisaGrade(false); };
    colBotaoTransferencia->onButtonClick = [this](int) { botaoTransferenciaGradeClick(); };
    // Enter is taken over only on the column that the current motive asks for: reception for
    // withdrawal, destination order for new billing. There the key is set to 0 so that it is not
    // handled a second time, and gradeEnter checks the row and moves on.
    cxGrid2Level1NotasFat->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key != ui::key::Enter) return;
        ui::GridColumn* coluna = cxGrid2Level1NotasFat->view()->focusedColumn();
        if (coluna != (rdbDesistenciaVenda->checked() ? colRecepcaoFisica : colPedidoDestino)) return;
        key = 0;
        gradeEnter();
    };
    edtRecepcaoFisica->onKeyDown = [this](int& key, ui::ShiftState) {
        if (key == ui::key::F3 && spBtnPesquisaRecepFisica->enabled()) spBtnPesquisaRecepFisica->click();
    };
    // Checks the current row's reception when the grid's data changes. The conditions hold it back
    // while FormShow is looping over the query, before the form is modal, and under the other
    // motive, where receptions do not count.
    dtsDocumentosComLeitor->onDataChange = [this](data::DataSource&, data::Field*) {
        if (!configurando_ && isModal() && rdbDesistenciaVenda->checked() && vVariosDocumentosComLeitor)
            ValidarRecepcaoFisica();
    };
    created();
}

void TF_eDocCancelamento::FormCreate() {
    TF_Single_Form5::FormCreate();
    // Stays false until OK has passed all its checks. While it is false, closing the form tries to
    // undo the transfers.
    vConfirma = false;
}

// Reads a field of the row the cursor is on, so the result follows each first() and next() on the
// shared query. A closed or empty query gives an empty Value instead of a failing field access.
Value TF_eDocCancelamento::documentoAtual(const char* campo) const {
    data::Query* q = console_.tela().Q_NFeSelecionada;
    return q->active() && !q->isEmpty() ? q->fieldValue(campo) : Value();
}

// Empty or non-numeric text counts as 0, which the callers take as nothing entered. For example,
// \" 1234 \" gives 1234 and \"\" gives 0.
int TF_eDocCancelamento::inteiro(const ui::Edit* e) const {
    return int(rtl::strToInt64Def(rtl::trim(e->text()), 0));
}

// Show ------------------------------------------------------------------------------

void TF_eDocCancelamento::FormShow() {
    // Resets the entries and the record of earlier transfers before the new selection is examined.
    // The order below matters: the counts come first, then the panels that depend on them, then
    // the motive's fields, then the filter, and last the transfer controls, which look at panel
    // visibility.
    oldPedido = newPedido = 0;
    destinoDaLinha_.clear();
    edtRecepcaoFisica->setText("");
    edtPedidoDestino->setText("");
    ckbRealizaTransferencia->setChecked(false);
    data::Query* q = console_.tela().Q_NFeSelecionada;
    // Holds back the radio button and data change handlers while the loops below move and edit the
    // shared query.
    configurando_ = true;
    if (q->active()) {
        verificaItensLeitor();
        preparaDocumentosLeitor();
    }
    configuraParametrosCancelamento();
    configuraMotivo();
    if (q->active()) {
        // The filter is set only now because the loops above have to see each selected document,
        // both to count them and to clear their old answers. With five documents selected, two of
        // them with reader items, the counter is 2 and the grid then lists just those two.
        q->setFilter("QTD_ITENS_LEITOR >= 1");
        q->setFiltered(true);
        q->first();
    }
    configuraTransferencia();
    configurando_ = false;
}

// Tells whether at least one selected document has reader items. It stops at the first hit and
// leaves the cursor there, which is harmless because preparaDocumentosLeitor starts again from the
// first row.
void TF_eDocCancelamento::verificaItensLeitor() {
    data::Query* q = console_.tela().Q_NFeSelecionada;
    vExistePedidoItensLeitor = false;
    for (q->first(); !q->eof(); q->next())
        if (q->fieldByName("QTD_ITENS_LEITOR").asInteger() > 0) {
            vExistePedidoItensLeitor = true;
            break;
        }
}

// Clears the answers left in the rows from an earlier showing and counts the documents with reader
// items. That count decides between the edit fields, for exactly one, and the grid, for more.
// Controls are disabled so the grid does not follow the loop, and the cursor ends on the first
// row, whose company the parameter query then uses.
void TF_eDocCancelamento::preparaDocumentosLeitor() {
    data::Query* q = console_.tela().Q_NFeSelecionada;
    vQtdNfeSelecComLeitor = 0;
    q->disableControls();
    for (q->first(); !q->eof(); q->next()) {
        q->edit();
        q->fieldByName("ID_RECEPCAO_PRODUTO").clear();
        q->fieldByName("SEQUENCIAL_PEDIDO_DESTINO").clear();
        q->fieldByName("FINALIZADA_TRANFERENCIA_PEDIDO").setInteger(0);
        q->post();
        if (q->fieldByName("QTD_ITENS_LEITOR").asInteger() > 0) ++vQtdNfeSelecComLeitor;
    }
    q->enableControls();
    q->first();
}

// Reads the company's rules and sets which panels can be seen at all. configuraMotivo runs
// afterwards and refines this for the chosen motive, so it needs the values set here.
void TF_eDocCancelamento::configuraParametrosCancelamento() {
    data::Query* q = console_.tela().Q_NFeSelecionada;
    if (!q->active()) {
        for (ui::Control* p : {pnlMotivoCancelamento, pnlRecepcaoFisica, pnlPedidoDestino, pnlDocumentosItensLeitor})
            p->hide();
        return;
    }
    // The console's romaneio tab is the sign that billing invoices are being cancelled. Without it
    // the four panels below are hidden, and OK asks for no more than the justification.
    vNotaFaturamento = console_.tela().TabSheetRomaneio->tabVisible();
    // MAX with NVL returns one row of zeros when the company has no parameter record, so both
    // rules are then off.
    auto p = abre({"SELECT NVL(MAX(EXIGE_RECEPCAO_CANCELAMENTO), 0) EXIGE, NVL(MAX(REALIZA_RECEPCAO_AUTO), 0) AUTO",
                   "  FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"},
                  {{"empresa", documentoAtual("CODIGO_EMPRESA")}});
    vExigeRecepcaoFisicaDesistencia = p->fieldByName("EXIGE").asInteger() == 1;
    vRecepcaoAutomatica = p->fieldByName("AUTO").asInteger() == 1;
    // True when exactly one selected document has reader items, whatever the size of the
    // selection. Five documents with one reader document use the edit fields; five with two do
    // not.
    bool um = vExistePedidoItensLeitor && vQtdNfeSelecComLeitor == 1;
    bool recepcao = vExigeRecepcaoFisicaDesistencia && um;
    pnlRecepcaoFisica->setVisible(recepcao);
    pnlRecepcaoFisica->setEnabled(recepcao);
    edtRecepcaoFisica->setEnabled(recepcao);
    spBtnPesquisaRecepFisica->setEnabled(recepcao);
    pnlPedidoDestino->setVisible(um);
    pnlMotivoCancelamento->setVisible(vExistePedidoItensLeitor);
    pnlDocumentosItensLeitor->setVisible(vExigeRecepcaoFisicaDesistencia && vQtdNfeSelecComLeitor > 1);
    vVariosDocumentosComLeitor = pnlDocumentosItensLeitor->visible();
    if (!vNotaFaturamento)
        for (ui::Control* c : {pnlMotivoCancelamento, pnlRecepcaoFisica, pnlPedidoDestino, pnlDocumentosItensLeitor})
            c->hide();
}

// Starts by disabling the reception and destination fields and then enables just the ones the
// motive needs, so a change of motive cannot leave the other side open. The text of the motive
// being left is cleared too, so only one of the two answers can remain.
void TF_eDocCancelamento::configuraMotivo() {
    for (ui::Control* c : std::initializer_list<ui::Control*>{edtRecepcaoFisica, spBtnPesquisaRecepFisica, edtPedidoDestino,
                                                              spBtnPesquisaPedidoDestino})
        c->setEnabled(false);
    if (!vNotaFaturamento || !vExistePedidoItensLeitor) return;
    bool desistencia = rdbDesistenciaVenda->checked();
    if (vQtdNfeSelecComLeitor == 1) {
        if (desistencia) {
            if (!rtl::trim(edtPedidoDestino->text()).empty()) edtPedidoDestino->setText("");
            // Withdrawal has no destination order, so a completed transfer no longer applies.
            ckbRealizaTransferencia->setChecked(false);
            pnlRecepcaoFisica->show();
            edtRecepcaoFisica->setEnabled(vExigeRecepcaoFisicaDesistencia);
            spBtnPesquisaRecepFisica->setEnabled(vExigeRecepcaoFisicaDesistencia);
        } else {
            if (!rtl::trim(edtRecepcaoFisica->text()).empty()) edtRecepcaoFisica->setText("");
            edtPedidoDestino->setEnabled(true);
            spBtnPesquisaPedidoDestino->setEnabled(true);
        }
    } else {
        // Reached with two or more reader documents, since the test above rules out none. New
        // billing always needs the grid, as each row takes its own destination order; withdrawal
        // needs it only if the company requires receptions or creates them automatically.
        pnlDocumentosItensLeitor->setVisible(vRecepcaoAutomatica || vExigeRecepcaoFisicaDesistencia || !desistencia);
        colRecepcaoFisica->visible = desistencia;
        // With automatic reception the column is for display: read-only and without the search
        // button.
        colRecepcaoFisica->readOnly = vRecepcaoAutomatica;
        colRecepcaoFisica->kind = vRecepcaoAutomatica ? ui::ColumnKind::Text : ui::ColumnKind::Button;
        colPedidoDestino->visible = !desistencia;
    }
    cxGrid2Level1NotasFat->view()->refresh();
}

// Puts the transfer controls where the destination is entered: a button and a box beside the edit
// field, or two columns in the grid. It reads the visibility that configuraMotivo has just set, so
// it has to be called after it.
void TF_eDocCancelamento::configuraTransferencia() {
    bool novo = rdbNovoFaturamento->checked();
    bool grade = pnlDocumentosItensLeitor->visible();
    btnTranferenciaExpedicao->setVisible(novo && !grade);
    pnlRealizouTransferencia->setVisible(novo && !grade);
    colTransferencia->visible = novo && grade;
    colBotaoTransferencia->visible = novo && grade;
    cxGrid2Level1NotasFat->view()->refresh();
}

void TF_eDocCancelamento::rdbDesistenciaVendaClick() {
    // The switch is allowed only if shipped boxes can be given back. On a refusal the button
    // returns to new billing, with configurando_ set so this does not count as a click, and the
    // fields stay as they were.
    if (!desfazTransferencias()) {
        configurando_ = true;
        rdbNovoFaturamento->setChecked(true);
        configurando_ = false;
        return;
    }
    configuraMotivo();
    configuraTransferencia();
}

void TF_eDocCancelamento::rdbNovoFaturamentoClick() {
    configuraMotivo();
    configuraTransferencia();
}

// Checks ------------------------------------------------------------------------------

void TF_eDocCancelamento::validaJustificativa(const std::string& justificativa) {
    // Lengths 0 to 14 are refused and 15 is accepted. The Abort ends the whole OK handler before
    // anything is changed.
    if (rtl::length(justificativa) < 15) {
        ui::messageDlg("A justificativa deve conter mais de 15 caracteres!", MsgType::Error, ui::Buttons_OK);
        throw rtl::Abort();
    }
}

// Checks the reception from the edit field or, with several documents or an empty field, from the
// current row. It either returns quietly or leaves through recusa with an Abort.
void TF_eDocCancelamento::ValidarRecepcaoFisica() {
    double id = !vVariosDocumentosComLeitor && !rtl::trim(edtRecepcaoFisica->text()).empty()
                    ? double(inteiro(edtRecepcaoFisica))
                    : data::valueAsFloat(documentoAtual("ID_RECEPCAO_PRODUTO"));
    // No reception given is accepted here. Whether one is required is decided in
    // SpeedButton3Click, so the user can pass through an empty field.
    if (id == 0) return;
    // The lookup's own query is wrapped as a subquery, so a typed number must meet the same
    // conditions as one picked from the list. The wrapping also makes the quoted column alias
    // usable in a WHERE. A number belonging to another invoice counts 0 and is refused.
    auto n = data::valueAsInteger(valor({"SELECT COUNT(*) FROM (", kRecepcoes, ") X WHERE X.\"Nº Recepção Física\" = :id"},
                                        {{"empresa", documentoAtual("CODIGO_EMPRESA")},
                                         {"nota", documentoAtual("SEQUENCIAL_NOTA")},
                                         {"id", Value(id)}}));
    if (n > 0) return;
    if (vVariosDocumentosComLeitor)
        recusa("Documento Nº " + data::valueAsString(documentoAtual("NUMERO_DOCUMENTO")) +
               ", não será possível cancelar a Nota porque a Recepção Física informada não foi Encerrado! Por favor, "
               "verifique!");
    recusa("Não é possível cancelar a Nota porque a Recepção Física informada não foi Encerrado! Por favor, verifique!");
}

// Looks at the box in the single case and at the current row's flag in the grid case.
// ValidaPedidoDestino skips its checks on a true result, because an order that has just received
// boxes could otherwise be refused for having shipped lots.
bool TF_eDocCancelamento::transferenciaConcluida() const {
    if (!rdbNovoFaturamento->checked()) return false;
    if (pnlRealizouTransferencia->visible() && ckbRealizaTransferencia->checked()) return true;
    return pnlDocumentosItensLeitor->visible() &&
           data::valueAsInteger(documentoAtual("FINALIZADA_TRANFERENCIA_PEDIDO")) > 0;
}

// Drops the refused destination from the place it was entered: the edit field when it is in use
// and filled, otherwise the current grid row. A cleared field also loses its completed mark, which
// belonged to that order.
void TF_eDocCancelamento::descartaPedidoDestino() {
    if (edtPedidoDestino->visible() && edtPedidoDestino->canFocus() && !rtl::trim(edtPedidoDestino->text()).empty()) {
        edtPedidoDestino->setText("");
        ckbRealizaTransferencia->setChecked(false);
        return;
    }
    data::Query* q = console_.tela().Q_NFeSelecionada;
    if (!q->active() || q->isEmpty()) return;
    q->edit();
    q->fieldByName("SEQUENCIAL_PEDIDO_DESTINO").clear();
    q->post();
}

// Checks that the destination order can receive the boxes, going from the cheap tests to the item
// queries. A refusal ends in an Abort; the two refusals for shipped orders also clear the entry,
// while the others leave it to be corrected.
void TF_eDocCancelamento::ValidaPedidoDestino() {
    double pedido = !vVariosDocumentosComLeitor && !rtl::trim(edtPedidoDestino->text()).empty()
                        ? double(inteiro(edtPedidoDestino))
                        : data::valueAsFloat(documentoAtual("SEQUENCIAL_PEDIDO_DESTINO"));
    // Nothing entered, or a transfer already completed, needs no check.
    if (pedido == 0 || transferenciaConcluida()) return;
    SituacaoPedido s = situacaoPedido(pedido, documentoAtual("CODIGO_EMPRESA"));
    if (s.total == 0)
        recusa("Não é possível cancelar a Nota porque o Pedido informado não é valido, não possui Romaneio ou não está "
               "na situação de Aprovado! Por favor, verifique!");
    // Both parts are needed: the list is flagged as shipped and other orders on it have lots. A
    // flagged list without such lots passes on to the next test, which looks at the order's own
    // lots.
    if (s.expedido == 1 && s.expedidoPedido > 0) {
        aviso("Não é possível cancelar a Nota porque o Pedido informado possui Romaneio Expedido! Por favor, verifique!");
        descartaPedidoDestino();
        throw rtl::Abort();
    }
    if (s.expedido == 1 && s.expedidoPedidoAtual > 0) {
        aviso("Não é possível cancelar a Nota porque o Pedido informado possui expedição! Por favor, verifique!");
        descartaPedidoDestino();
        throw rtl::Abort();
    }
    const std::string composicao = "O Pedido de Destino informado possui itens de Composição ou Similares e será "
                                   "obrigado a fazer a transferência de produtos Expedidos manualmente!";
    // One item that is part of a product group, as the product or as the one it replaces, is
    // enough to refuse the order.
    if (data::valueAsInteger(valor({"SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO I",
                                    " WHERE I.SEQUENCIAL_PEDIDO = :pedido",
                                    "   AND (EXISTS (SELECT 1 FROM KALDO_VEN.GRUPO_PRODUTO G",
                                    "                 WHERE G.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO)",
                                    "        OR EXISTS (SELECT 1 FROM KALDO_VEN.GRUPO_PRODUTO G",
                                    "                    WHERE G.PRODUTO_SUBSTITUIDO = I.SEQUENCIAL_PRODUTO))"},
                                   {{"pedido", Value(pedido)}})) > 0)
        recusa(composicao + " ");
    // Only the first row is read below, so the ORDER BY decides which item is judged: the one with
    // the lowest item number. An order without items passes.
    auto primeiro = abre({"SELECT NVL(PR.ROMANEIO_COMPOSICAO, 0) ROMANEIO_COMPOSICAO,",
                          "       KALDO_MAT.COMPOSICAO_VIRTUAL(PR.CODIGO_MATERIAL) VIRTUAL",
                          "  FROM KALDO_VEN.ITEM_PEDIDO I",
                          "  JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO",
                          " WHERE I.SEQUENCIAL_PEDIDO = :pedido",
                          " ORDER BY I.SEQUENCIAL_ITEM_PEDIDO"},
                         {{"pedido", Value(pedido)}});
    if (!primeiro->isEmpty() && (primeiro->fieldByName("ROMANEIO_COMPOSICAO").asInteger() == 1 ||
                                 primeiro->fieldByName("VIRTUAL").asInteger() == 1))
        recusa(composicao);
}

// Compares the destination with the invoice's order and with the destination accepted before. It
// returns false instead of throwing, so the caller can fall back to the earlier number.
bool TF_eDocCancelamento::ValidaPedido(double vOrigem, double vDestino, double vOldDestino) {
    if (vOrigem == vDestino) {
        aviso("O Pedido de Destino informado não pode ser o mesmo que o Pedido Origem! ");
        return false;
    }
    // An unchanged destination is not tested again, since its lots may come from a transfer made
    // in this dialog. With origin 100 and previous 200, entering 200 again passes without a query,
    // while 300 must have no lots of its own.
    if (vDestino != vOldDestino &&
        situacaoPedido(vDestino, documentoAtual("CODIGO_EMPRESA")).expedidoPedidoAtual > 0) {
        aviso("Não é possível cancelar a Nota porque o Pedido informado já esta expedido! Por favor, verifique!");
        return false;
    }
    return true;
}

void TF_eDocCancelamento::edtRecepcaoFisicaExit() { ValidarRecepcaoFisica(); }

// Checks the typed destination first, which may leave by Abort with oldPedido untouched. Then it
// compares the number with the previous one. Going from 200 to 300 tries to undo what was moved to
// 200; if that is refused, 200 goes back into the field and remains the current destination.
void TF_eDocCancelamento::edtPedidoDestinoExit() {
    ValidaPedidoDestino();
    newPedido = inteiro(edtPedidoDestino);
    if (newPedido > 0 && !ValidaPedido(data::valueAsFloat(documentoAtual("SEQUENCIAL_PEDIDO")), newPedido, oldPedido))
        newPedido = oldPedido;
    if (oldPedido > 0 && oldPedido != newPedido && !desfazTransferencias()) {
        edtPedidoDestino->setText(rtl::floatToStr(oldPedido));
        newPedido = oldPedido;
    }
    oldPedido = newPedido;
}

// Transfers of shipped items (the returns subsystem's transfer window) -------------------

void TF_eDocCancelamento::btnTranferenciaExpedicaoClick() {
    // Copies the field into vPedidoDestino before it is used. Under withdrawal this gives 0, so
    // the test below also stops a transfer under the wrong motive. The value kept here later tells
    // desfazTransferencias which order to take the boxes back from.
    carregaDadosCancelamento();
    if (vPedidoDestino < 1 || !console_.tela().Q_NFeSelecionada->active()) return;
    bool concluida = transfere(data::valueAsFloat(documentoAtual("SEQUENCIAL_PEDIDO")), vPedidoDestino);
    ckbRealizaTransferencia->setChecked(concluida);
    // Recorded even when the transfer is incomplete, because some boxes may have moved; leaving
    // the field with another number then triggers the undo.
    oldPedido = vPedidoDestino;
    if (concluida)
        ui::messageDlg("Transferência Concluída", MsgType::Information, ui::Buttons_OK);
    else
        aviso("Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra serem transferidos para "
              "o Pedido de Destino! Por favor, clique novamente em \"Transferência Expedição\"");
}

// Transfers the boxes of the current grid row. Without a destination no window is opened and the
// row is simply marked as not finished.
void TF_eDocCancelamento::botaoTransferenciaGradeClick() {
    data::Query* q = console_.tela().Q_NFeSelecionada;
    if (!q->active() || q->isEmpty()) return;
    double destino = rdbNovoFaturamento->checked() ? q->fieldByName("SEQUENCIAL_PEDIDO_DESTINO").asFloat() : 0;
    bool concluida = false;
    if (destino > 0) {
        concluida = transfere(q->fieldByName("SEQUENCIAL_PEDIDO").asFloat(), destino);
        // Remembers the destination by invoice, finished or not, so gradeEnter can tell later that
        // the row was changed and which order has to give the boxes back.
        destinoDaLinha_[q->fieldByName("ID_NOTA_FISCAL").asFloat()] = destino;
        if (concluida) ui::messageDlg("Transferência Concluída", MsgType::Information, ui::Buttons_OK);
    }
    q->edit();
    q->fieldByName("FINALIZADA_TRANFERENCIA_PEDIDO").setInteger(concluida ? 1 : 0);
    q->post();
}

// The shipped boxes of the cancelled invoice's order go to the order billed instead.
bool TF_eDocCancelamento::transfere(double origem, double destino) {
    ui::Released<TF_ExportacaoProdutosExpedidos> janela(new TF_ExportacaoProdutosExpedidos(this));
    janela->SetarPedidoOrigemDestino(origem, destino);
    // The flag is read while janela still exists; false means that boxes remain to be transferred.
    return janela->vFinalizadaTransferencia;
}

// The boxes moved to a destination order go back to the cancelled invoice's order.
bool TF_eDocCancelamento::desfazTransferencia(double origem, double destino) {
    ui::Released<TF_ExportacaoProdutosExpedidos> janela(new TF_ExportacaoProdutosExpedidos(this));
    try {
        // Only an Abort is turned into false, so callers can treat a refusal as a normal answer.
        // Other exceptions pass through.
        return janela->DesfazerTransferenciaPedidoOrigemDestino(origem, destino);
    } catch (const rtl::Abort&) {
        return false;   // refused with its own message
    }
}

// Gives back the transfers made in this dialog and reports whether the caller may go on. It is
// asked on a change of destination, on a switch to withdrawal and on closing. True also covers the
// cases with nothing to undo.
bool TF_eDocCancelamento::desfazTransferencias() {
    data::Query* q = console_.tela().Q_NFeSelecionada;
    // After OK the transfers are part of the cancellation and must stay, so vConfirma ends the
    // work here.
    if (!vNotaFaturamento || !q->active() || vConfirma) return true;
    if (edtPedidoDestino->visible() && edtPedidoDestino->enabled())
        return vPedidoDestino <= 0 || desfazTransferencia(q->fieldByName("SEQUENCIAL_PEDIDO").asFloat(), vPedidoDestino);
    bool resultado = true;
    if (!pnlDocumentosItensLeitor->visible()) return resultado;
    q->disableControls();
    // Stops at the first refusal. Rows already undone keep their flag at 0, so a later attempt and
    // the OK check both see their real state.
    for (q->first(); !q->eof() && resultado; q->next()) {
        double destino = rdbNovoFaturamento->checked() ? q->fieldByName("SEQUENCIAL_PEDIDO_DESTINO").asFloat() : 0;
        if (destino <= 0) continue;
        resultado = desfazTransferencia(q->fieldByName("SEQUENCIAL_PEDIDO").asFloat(), destino);
        if (resultado) {
            q->edit();
            q->fieldByName("FINALIZADA_TRANFERENCIA_PEDIDO").setInteger(0);
            q->post();
        }
    }
    q->enableControls();
    return resultado;
}

// Lookups -----------------------------------------------------------------------------

void TF_eDocCancelamento::spBtnPesquisaRecepFisicaClick() {
    // Puts the focus in the field that the result belongs to before the search window opens.
    if (edtRecepcaoFisica->canFocus()) setActiveControl(edtRecepcaoFisica);
    TF_PesquisaGlobal5 p(this);
    p.Valores = {{"empresa", documentoAtual("CODIGO_EMPRESA")}, {"nota", documentoAtual("SEQUENCIAL_NOTA")}};
    Value v = p.Open(std::string(kRecepcoes) + " /* Clausula WHERE */ /* Clausula ORDER BY */", 1, 1, 3, pgWordSearch,
                     "\"Nº Recepção Física\" DESC");
    if (!v.isNull()) edtRecepcaoFisica->setText(data::valueAsString(v));
    // Text set by code has not gone through the exit handler, so the check is called directly. It
    // also runs when the search returned nothing, and then tests the text already there.
    edtRecepcaoFisicaExit();
}

void TF_eDocCancelamento::spBtnPesquisaPedidoDestinoClick() {
    if (edtPedidoDestino->canFocus()) setActiveControl(edtPedidoDestino);
    TF_PesquisaGlobal5 p(this);
    p.Valores = {{"empresa", documentoAtual("CODIGO_EMPRESA")}};
    Value v = p.Open(std::string(kPedidosDestino) + " /* Clausula WHERE */ /* Clausula ORDER BY */", 1, 2, 3,
                     pgWordSearch, "\"Nº Pedido Destino\" DESC");
    if (!v.isNull()) edtPedidoDestino->setText(data::valueAsString(v));
    edtPedidoDestinoExit();
}

// Stores the picked reception or order in the current row. A closed search changes nothing. A
// destination is not judged here; that happens when Enter on the column calls gradeEnter.
void TF_eDocCancelamento::pesquisaGrade(bool recepcao) {
    data::Query* q = console_.tela().Q_NFeSelecionada;
    if (!q->active() || q->isEmpty()) return;
    TF_PesquisaGlobal5 p(this);
    Value v;
    if (recepcao) {
        p.Valores = {{"empresa", documentoAtual("CODIGO_EMPRESA")}, {"nota", documentoAtual("SEQUENCIAL_NOTA")}};
        v = p.Open(std::string(kRecepcoes) + " /* Clausula WHERE */ /* Clausula ORDER BY */", 1, 1, 3, pgWordSearch,
                   "\"Nº Recepção Física\" DESC");
    } else {
        p.Valores = {{"empresa", documentoAtual("CODIGO_EMPRESA")}};
        v = p.Open(std::string(kPedidosDestino) + " /* Clausula WHERE */ /* Clausula ORDER BY */", 1, 1, 3,
                   pgWordSearch, "\"Nº Pedido Destino\" DESC");
    }
    if (v.isNull()) return;
    q->edit();
    q->fieldByName(recepcao ? "ID_RECEPCAO_PRODUTO" : "SEQUENCIAL_PEDIDO_DESTINO").setValue(v);
    q->post();
}

// Enter on the motive's column: a destination changed after a transfer to the previous one
// gives that transfer back first (a refused undo keeps the previous destination); then the
// row's destination is checked and the next row is focused.
void TF_eDocCancelamento::gradeEnter() {
    data::Query* q = console_.tela().Q_NFeSelecionada;
    if (!q->active() || q->isEmpty()) return;
    // Posts a pending edit first, so the comparison below reads the value just typed.
    if (q->state() != data::DatasetState::Browse) q->post();
    if (rdbNovoFaturamento->checked()) {
        const double id = q->fieldByName("ID_NOTA_FISCAL").asFloat();
        const double novo = q->fieldByName("SEQUENCIAL_PEDIDO_DESTINO").asFloat();
        // 0 stands for a row with no destination recorded yet, which makes the undo unnecessary.
        const double anterior = destinoDaLinha_.count(id) ? destinoDaLinha_[id] : 0;
        if (anterior > 0 && anterior != novo) {
            const bool desfeita = desfazTransferencia(q->fieldByName("SEQUENCIAL_PEDIDO").asFloat(), anterior);
            // If the row went from 200 to 300 and the undo worked, 300 stays and the row counts as
            // not transferred. If it was refused, 200 is written back and the flag is left alone,
            // since the boxes are still there.
            q->edit();
            if (desfeita) q->fieldByName("FINALIZADA_TRANFERENCIA_PEDIDO").setInteger(0);
            else q->fieldByName("SEQUENCIAL_PEDIDO_DESTINO").setFloat(anterior);
            q->post();
        }
        // Read back from the row rather than taken from novo, because a refused undo has just
        // restored the previous number.
        destinoDaLinha_[id] = q->fieldByName("SEQUENCIAL_PEDIDO_DESTINO").asFloat();
    }
    // A refusal leaves by Abort, so next() is not reached and the cursor stays on the row to be
    // corrected.
    ValidaPedidoDestino();
    q->next();
}

// OK and leave ------------------------------------------------------------------------

void TF_eDocCancelamento::carregaDadosCancelamento() {
    vMotivoCancelamento = rdbDesistenciaVenda->checked() ? "D" : "N";
    vRecepcaoFisica = rdbDesistenciaVenda->checked() ? inteiro(edtRecepcaoFisica) : 0;
    vPedidoDestino = rdbNovoFaturamento->checked() ? inteiro(edtPedidoDestino) : 0;
}

// Allows new billing only when nothing is left to transfer: the box must be ticked in the single
// case, and each row listed in the grid must have its flag at 1. Withdrawal passes at once.
bool TF_eDocCancelamento::verificaTransferenciaConcluida() {
    if (!rdbNovoFaturamento->checked()) return true;
    bool ok = true;
    try {
        if (pnlRealizouTransferencia->visible()) ok = ckbRealizaTransferencia->checked();
        if (ok && pnlDocumentosItensLeitor->visible()) {
            data::Query* q = console_.tela().Q_NFeSelecionada;
            for (q->first(); !q->eof() && ok; q->next())
                ok = q->fieldByName("FINALIZADA_TRANFERENCIA_PEDIDO").asInteger() == 1;
        }
    } catch (const std::exception&) {
        // An error while reading the rows counts as not finished, so the cancellation is held
        // back.
        ok = false;
    }
    if (!ok)
        aviso(std::string("ATENÇÃO!") + kCR +
              "Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra serem transferidos "
              "para o Pedido de Destino! Por favor, clique novamente em \"Transferência Expedição.");
    return ok;
}

// The query belongs to the console, which would otherwise go on seeing only the documents with
// reader items. Calling this twice does no harm.
void TF_eDocCancelamento::removeFiltro() {
    data::Query* q = console_.tela().Q_NFeSelecionada;
    if (q->filtered()) q->setFiltered(false);
    q->setFilter("");
}

// Confirms the dialog. Each check either returns or throws before the filter is removed or the
// console is told anything, so a refused OK leaves the dialog open with the entries in place.
void TF_eDocCancelamento::SpeedButton3Click() {
    validaJustificativa(MemoJustificativaCancelamento->text());
    if (vNotaFaturamento) {
        if (!rdbDesistenciaVenda->checked() && !rdbNovoFaturamento->checked())
            recusa("ATENÇÃO! Informe o Motivo do Cancelamento. Por favor verifique!");
        bool desistencia = rdbDesistenciaVenda->checked();
        if (pnlDocumentosItensLeitor->visible()) {
            data::Query* q = console_.tela().Q_NFeSelecionada;
            // Looks for the first row lacking what the motive requires. Returning from inside the
            // loop leaves the cursor on that row, ready to be filled in.
            for (q->first(); !q->eof(); q->next()) {
                std::string numero = q->fieldByName("NUMERO_DOCUMENTO").asString();
                if (desistencia && vExigeRecepcaoFisicaDesistencia && q->fieldByName("ID_RECEPCAO_PRODUTO").isNull()) {
                    aviso(std::string("ATENÇÃO!") + kCR +
                          "Para o motivo \"Desistência da Venda\" é obrigatório informar uma Recepção Física encerrada "
                          "para Documento Nº " + numero + "," + kCR + " e a mesma se encontra sem preenchimento! Por "
                          "favor, verifique!");
                    return;
                }
                if (!desistencia && q->fieldByName("SEQUENCIAL_PEDIDO_DESTINO").isNull()) {
                    aviso(std::string("ATENÇÃO!") + kCR +
                          "Para o motivo \"Novo Faturamento\" é obrigatório informar um Pedido de Destino para "
                          "Documento Nº " + numero + "," + kCR + " e o mesmo se encontra sem preenchimento! Por favor, "
                          "verifique!");
                    return;
                }
            }
        } else if (desistencia && vExistePedidoItensLeitor && vExigeRecepcaoFisicaDesistencia &&
                   rtl::trim(edtRecepcaoFisica->text()).empty()) {
            aviso("ATENÇÃO! Para o motivo \"Desistência da Venda\" é obrigatório informar uma Recepção Física encerrada "
                  "e a mesma se encontra sem preenchimento! Por favor, verifique!");
            if (edtRecepcaoFisica->canFocus()) setActiveControl(edtRecepcaoFisica);
            throw rtl::Abort();
        } else if (!desistencia && rtl::trim(edtPedidoDestino->text()).empty()) {
            aviso("ATENÇÃO! Para o motivo \"Novo Faturamento\" é obrigatório informar uma Pedido de Destino e o mesmo "
                  "se encontra sem preenchimento! Por favor, verifique!");
            if (edtPedidoDestino->canFocus()) setActiveControl(edtPedidoDestino);
            throw rtl::Abort();
        }
        // Comes after the checks for missing entries, so the user is asked for the destination
        // before being told that boxes remain.
        if (!verificaTransferenciaConcluida()) return;
    }
    // Removed before the console receives the data, so that it works on the full selection again.
    removeFiltro();
    data::Query* pv = console_.tela().Q_ParametrosVendas;
    if (pv->active() && !pv->isEmpty() && pv->fieldByName("UTILIZA_NFE").asInteger() == 1) imprime = 0;
    carregaDadosCancelamento();
    console_.dadosCancelamento(MemoJustificativaCancelamento->text(), vMotivoCancelamento, imprime, vRecepcaoFisica,
                               vPedidoDestino, true);
    // Must be set before the modal result: FormCloseQuery calls desfazTransferencias, which would
    // otherwise give back the boxes just confirmed.
    vConfirma = true;
    setModalResult(ui::Result_OK);
}

// Leaves without cancelling: the last argument tells the console that the data is not confirmed.
// Taking the data again also refreshes vPedidoDestino, which the undo on closing relies on.
void TF_eDocCancelamento::B_SairClick() {
    carregaDadosCancelamento();
    console_.dadosCancelamento(MemoJustificativaCancelamento->text(), vMotivoCancelamento, 0, vRecepcaoFisica,
                               vPedidoDestino, false);
    removeFiltro();
    close();
}

void TF_eDocCancelamento::FormCloseQuery(bool& podeFechar) {
    // A refused undo keeps the form open, since closing would leave boxes on the destination order
    // of a cancellation that was given up. The filter is removed only once closing is certain.
    podeFechar = desfazTransferencias();
    if (podeFechar) removeFiltro();
}
