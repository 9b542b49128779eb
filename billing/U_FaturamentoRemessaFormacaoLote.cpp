/*
 * Ties the items of an export order to the batch-formation shipment invoices that cover them, with
 * a quantity and an RE number for each tie. The user picks an order of the list, then an invoice,
 * and Q_Itens loads the matching items with the balance still open. Edits stay in the query's
 * cache, checked row by row on post, until Ok replaces the ties in ITEM_PEDIDO_EXPORTACAO in one
 * transaction. The exit handlers do the loading, and the search buttons call them directly after
 * filling in a value. Pairs of current and old values let these handlers tell a real change from a
 * mere loss of focus.
 */
#include "billing/U_FaturamentoRemessaFormacaoLote.h"

#include "billing/U_Faturamento_Detalhe_RomaneioInterno.h"
#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Database.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

using data::Value;
using ui::MsgType;
using namespace detalhe_romaneio;

namespace {

// Shipment invoices: authorised NF-e whose items carry a batch-formation operation.
const char* kItemRemessa =
    "  FROM KALDO_NFE.NOTA_FISCAL NF"
    "  JOIN KALDO_NFE.ITEM_NOTA INF ON INF.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL"
    "  JOIN KALDO_MAT.NATUREZA_OPERACAO NO ON NO.CODIGO_NATUREZA_OPERACAO = TRUNC(INF.CFOP)"
    "   AND NVL(NO.REMESSA_FORMACAO_LOTE, 0) = 1"
    "  JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL";

// What other order items of live orders already exported of the invoice's material.
const char* kExportadoOutros =
    "(SELECT NVL(SUM(E.QUANTIDADE_EXPORTADA), 0) FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO E"
    "   JOIN KALDO_VEN.ITEM_PEDIDO I2 ON I2.SEQUENCIAL_ITEM_PEDIDO = E.SEQUENCIAL_ITEM_PEDIDO"
    "   JOIN KALDO_VEN.PEDIDO P2 ON P2.SEQUENCIAL_PEDIDO = I2.SEQUENCIAL_PEDIDO"
    "  WHERE E.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA AND E.CODIGO_MATERIAL = INF.CODIGO_MATERIAL"
    "    AND E.SEQUENCIAL_ITEM_PEDIDO <> I.SEQUENCIAL_ITEM_PEDIDO AND P2.SITUACAO <> 'C'"
    "    AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.BOLETIM_OCORRENCIA_DEV B WHERE B.SEQUENCIAL_PEDIDO = P2.SEQUENCIAL_PEDIDO))";

// Builds one SELECT of the item query: condicao picks the invoice and proposta gives the initial
// exported quantity. The balance leaves out what this same order item already exported, so
// confirming again does not count against itself: with 100 on the invoice, 30 tied to other items
// and 20 to this one, it is 70. Rows with no balance left are dropped. A null RE becomes 30
// blanks, which the trim in the handlers reads as not filled in.
std::string itens(const std::string& condicao, const std::string& proposta) {
    return "SELECT NF.ID_NOTA_FISCAL, NF.NUMERO_DOCUMENTO, NF.NOME_DEST, NS.SEQUENCIAL_NOTA_SAIDA,"
           " I.SEQUENCIAL_ITEM_PEDIDO, I.SEQUENCIAL_PEDIDO, PR.CODIGO_MATERIAL, PR.CODIGO_PRODUTO,"
           " PR.DESCRICAO DESCRICAO_PRODUTO, INF.UNIDADE_MEDIDA, INF.QUANTIDADE - " + std::string(kExportadoOutros) +
           " SALDO_REMESSA, " + proposta + " QTDE_EXPORTADA, NVL(:NUMERO_RE, RPAD(' ', 30)) NUMERO_RE" + kItemRemessa +
           "  JOIN KALDO_VEN.PRODUTO PR ON PR.CODIGO_MATERIAL = INF.CODIGO_MATERIAL"
           "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO"
           " WHERE NF.SITUACAO = 'A' AND I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND " + condicao +
           "   AND INF.QUANTIDADE - " + kExportadoOutros + " > 0";
}

// The list's orders sold for export with batch formation.
const char* kPedidosLote =
    "  FROM KALDO_VEN.PEDIDO P"
    "  JOIN KALDO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO"
    "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
    " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND NVL(CP.VENDA_EXPORTACAO_LOTE, 0) = 1";

} // namespace

TF_FaturamentoRemessaFormacaoLote::TF_FaturamentoRemessaFormacaoLote(ui::Component* owner) : TF_Single_Form5(owner) {
    setCaption("Remessa Formação Lote");
    B_Confirmar = create<ui::Button>("B_Confirmar", ToolBar1, "&Ok");
    B_Confirmar->setHint("Confirmar Remessa Formação Lote");
    B_Cancelar = create<ui::Button>("B_Cancelar", ToolBar1, "&Cancelar");
    auto* painel = create<ui::Panel>("Panel1", this);
    painel->setAlign(ui::Align::Top);
    create<ui::Label>("lblRomaneioTitulo", painel, "Romaneio");
    lblRomaneio = create<ui::Label>("lblRomaneio", painel);
    create<ui::Label>("lblPedido", painel, "Pedido");
    edtPedido = create<ui::Edit>("edtPedido", painel);
    edtPedido->setNumbersOnly(true);
    btnPedido = create<ui::Button>("btnPedido", painel);
    btnPedido->setKind(ui::ButtonKind::Speed);
    btnPedido->setCaption("...");
    lblCliente = create<ui::Label>("lblCliente", painel);
    create<ui::Label>("lblNFeLote", painel, "NFe Lote");
    edtNFeLote = create<ui::Edit>("edtNFeLote", painel);
    edtNFeLote->setNumbersOnly(true);
    btnNFeLote = create<ui::Button>("btnNFeLote", painel);
    btnNFeLote->setKind(ui::ButtonKind::Speed);
    btnNFeLote->setCaption("...");
    lblDestinatario = create<ui::Label>("lblDestinatario", painel);
    create<ui::Label>("lblNumeroRE", painel, "Número RE");
    edtNumeroRE = create<ui::Edit>("edtNumeroRE", painel);
    pnlAguarde = create<ui::Panel>("pnlAguarde", this, "Por favor aguarde... Localizando os dados da NFe Lote Informada");
    pnlAguarde->hide();

    Q_Itens = create<data::Query>("Q_Itens");
    // The two halves differ in how the invoice is found and in what they propose. Found by its id,
    // a row proposes the whole balance; found by document number, it proposes the ordered
    // quantity. With a balance of 70 and 50 ordered, that is 70 against 50.
    Q_Itens->sql = {"/*PRG#4407*/ " + itens("NF.ID_NOTA_FISCAL = :ID_NOTA_FISCAL", "INF.QUANTIDADE - " +
                                                                                       std::string(kExportadoOutros)),
                    "UNION ALL",
                    itens("NF.NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO", "I.QUANTIDADE")};
    // With cached updates and a modify statement that is only a comment, posting a row changes
    // nothing in the database; B_ConfirmarClick does the writing.
    Q_Itens->setCachedUpdates(true);
    UPD_Itens = create<data::UpdateSql>("UPD_Itens");
    UPD_Itens->modifySql = {"/* the ties are written by Ok */"};
    Q_Itens->setUpdateObject(UPD_Itens);
    Q_Itens->beforePost = [this](data::Dataset&) { Q_ItensBeforePost(); };
    DS_Itens = create<data::DataSource>("DS_Itens", Q_Itens);
    grdItens = create<ui::Grid>("grdItens", this);
    grdItens->setAlign(ui::Align::Client);
    grdItens->setDataSource(DS_Itens);
    auto* v = grdItens->view();
    for (auto [f, c] : {std::pair{"CODIGO_PRODUTO", "Produto"}, std::pair{"DESCRICAO_PRODUTO", "Descrição"},
                        std::pair{"SALDO_REMESSA", "Qtde Lote"}})
        v->addColumn(f, c)->readOnly = true;
    v->addColumn("QTDE_EXPORTADA", "Qtde Exportada");
    v->addColumn("NUMERO_RE", "Número RE");

    onShow = [this] { FormShow(); };
    edtPedido->onExit = [this] { edtPedidoExit(); };
    btnPedido->onClick = [this] { btnPedidoClick(); };
    btnNFeLote->onClick = [this] { btnNFeLoteClick(); };
    // Remembers the number on entry, so that leaving the box unchanged does not run the query
    // again.
    edtNFeLote->onEnter = [this] { FNumeroNFeOld = numero(edtNFeLote); };
    edtNFeLote->onExit = [this] { edtNFeLoteExit(); };
    edtNumeroRE->onExit = [this] { edtNumeroREExit(); };
    B_Confirmar->onClick = [this] { B_ConfirmarClick(); };
    B_Cancelar->onClick = [this] { B_Sair->click(); };
    // F3 in either box acts as its search button. The key is zeroed before the click so that it is
    // not handled further. The capture is spelled botao = botao because C++17 does not let a
    // lambda capture a structured binding by its plain name.
    for (auto [edit, botao] : {std::pair{edtPedido, btnPedido}, std::pair{edtNFeLote, btnNFeLote}})
        edit->onKeyDown = [botao = botao](int& key, ui::ShiftState) {
            if (key != ui::key::F3) return;
            key = 0;
            botao->click();
        };
}

// Empty or non-numeric text gives 0, which the callers treat as not filled in.
double TF_FaturamentoRemessaFormacaoLote::numero(ui::Edit* e) const { return rtl::strToFloatDef(e->text(), 0); }

// FSequencialRomaneio must be set before the window is shown, since the caption and the order
// queries depend on it.
void TF_FaturamentoRemessaFormacaoLote::FormShow() {
    lblRomaneio->setCaption(rtl::floatToStr(FSequencialRomaneio));
    FIDNotaFiscal = FIDNotaFiscalOld = FNumeroNFe = FNumeroNFeOld = 0;
    edtPedido->setText("0");
    edtNFeLote->setText("0");
    lblCliente->setCaption("");
    lblDestinatario->setCaption("");
    edtNumeroRE->setText("");
    edtNumeroRE->setEnabled(false);
    auto pedidos = abre({"/*PRG#4407*/ SELECT SEQUENCIAL_PEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :R"},
                        {{"R", Value(FSequencialRomaneio)}});
    // With a single order on the list there is nothing to choose, so it is filled in and run
    // through the same check as a typed one.
    if (pedidos->recordCount() == 1) {
        edtPedido->setText(pedidos->fieldByName("SEQUENCIAL_PEDIDO").asString());
        edtPedidoExit();
    }
}

// Accepts the order only if it belongs to this list and its category sells for export by batch.
// Zero or less clears the customer and the invoice number instead of searching.
void TF_FaturamentoRemessaFormacaoLote::edtPedidoExit() {
    FSequencialPedido = numero(edtPedido);
    if (FSequencialPedido <= 0) {
        lblCliente->setCaption("");
        FSequencialPedidoOLD = 0;
        edtNFeLote->setText("0");
        edtNFeLoteExit();
        return;
    }
    Value nome = valor({"/*PRG#4407*/ SELECT C.NOME_FANTAZIA" + std::string(kPedidosLote),
                        "   AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                       {{"SEQUENCIAL_ROMANEIO", Value(FSequencialRomaneio)}, {"SEQUENCIAL_PEDIDO", Value(FSequencialPedido)}});
    // Existence needs its own query: the customer comes through a LEFT JOIN, so a null name may
    // also mean an order that was found but has no customer name.
    bool achou = !valor({"/*PRG#4407*/ SELECT 1" + std::string(kPedidosLote), "   AND P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                        {{"SEQUENCIAL_ROMANEIO", Value(FSequencialRomaneio)}, {"SEQUENCIAL_PEDIDO", Value(FSequencialPedido)}})
                      .isNull();
    if (!achou) {
        ui::messageDlg("Atenção! Pedido não localizado. Por favor verifique! ", MsgType::Error, ui::Buttons_OK);
        // Forgetting the last accepted order makes the next valid entry count as a change, even if
        // it is the same number as before.
        FSequencialPedidoOLD = 0;
        edtNFeLote->setText("0");
        edtNFeLoteExit();
        // The exception also stops whoever called this handler, such as btnPedidoClick or
        // FormShow.
        throw rtl::Abort();
    }
    lblCliente->setCaption(data::valueAsString(nome));
    // A new order needs its own items. Only the invoice number is zeroed; FIDNotaFiscal is kept,
    // so an invoice loaded earlier is queried again under the new order.
    if (FSequencialPedidoOLD != FSequencialPedido) {
        edtNFeLote->setText("0");
        edtNFeLoteExit();
    }
    FSequencialPedidoOLD = FSequencialPedido;
}

void TF_FaturamentoRemessaFormacaoLote::btnPedidoClick() {
    if (edtPedido->canFocus()) edtPedido->setFocus();
    TF_PesquisaGlobal5 pesquisa(this);
    pesquisa.Valores = {{"SEQUENCIAL_ROMANEIO", Value(FSequencialRomaneio)}};
    Value v = pesquisa.Open("SELECT /*PRG#4407*/ P.SEQUENCIAL_PEDIDO \"Pedido\", C.NOME_FANTAZIA \"Nome Fantasia\"" +
                                std::string(kPedidosLote),
                            1, 2, 3, pgWordSearch, "");
    // Null means that nothing was chosen, and the current order stays as it is.
    if (v.isNull()) return;
    edtPedido->setText(data::valueAsString(v));
    edtPedidoExit();
}

// The order must come first, because the search offers only invoices with a material found in that
// order's items.
void TF_FaturamentoRemessaFormacaoLote::btnNFeLoteClick() {
    if (numero(edtPedido) <= 0)
        recusa("Atenção! É necessário informa o Pedido. Por favor verifique! ", MsgType::Error);
    if (edtNFeLote->canFocus()) edtNFeLote->setFocus();
    TF_PesquisaGlobal5 pesquisa(this);
    pesquisa.Valores = {{"SEQUENCIAL_PEDIDO", Value(numero(edtPedido))}};
    // The balance test here subtracts all exports tied to the invoice and material, the order's
    // own included. Grouping by unit of measure gives an invoice with two units two rows, and the
    // newest issue dates come first.
    Value v = pesquisa.Open(
        "SELECT /*PRG#4407*/ NF.ID_NOTA_FISCAL \"Chave\", NF.DATA_EMISSAO \"Data Emissão\", NF.ESPECIE \"Espécie\","
        " NF.SERIE \"Série\", NF.NUMERO_DOCUMENTO \"Documento\", NF.NOME_DEST \"Cliente\", SUM(INF.QUANTIDADE)"
        " \"Qtde Enviada\", INF.UNIDADE_MEDIDA \"Unidade Medida\"" +
            std::string(kItemRemessa) +
            " WHERE NF.SITUACAO = 'A' AND INF.CODIGO_MATERIAL IN (SELECT PR.CODIGO_MATERIAL FROM KALDO_VEN.ITEM_PEDIDO I"
            "   JOIN KALDO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE I.SEQUENCIAL_PEDIDO ="
            " :SEQUENCIAL_PEDIDO)"
            "   AND INF.QUANTIDADE > (SELECT NVL(SUM(E.QUANTIDADE_EXPORTADA), 0) FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO E"
            "   WHERE E.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA AND E.CODIGO_MATERIAL = INF.CODIGO_MATERIAL)"
            " GROUP BY NF.ID_NOTA_FISCAL, NF.DATA_EMISSAO, NF.ESPECIE, NF.SERIE, NF.NUMERO_DOCUMENTO, NF.NOME_DEST,"
            " INF.UNIDADE_MEDIDA ORDER BY 2 DESC, 1 DESC",
        1, 2, 3, pgWordSearch, "");
    if (v.isNull()) return;
    FIDNotaFiscal = data::valueAsFloat(v);
    // Zeroing the old id makes edtNFeLoteExit see a change, and zeroing the number makes it search
    // by id: choosing id 555 compares 555 with 0 and loads the items.
    FIDNotaFiscalOld = FNumeroNFe = FNumeroNFeOld = 0;
    edtNFeLote->setText("0");
    edtNFeLoteExit();
}

// Loads the items of the invoice given by id, by number or both. It returns at once if neither has
// changed since the last load, and only clears the recipient if both are zero or less.
void TF_FaturamentoRemessaFormacaoLote::edtNFeLoteExit() {
    FNumeroNFe = numero(edtNFeLote);
    if (FIDNotaFiscal == FIDNotaFiscalOld && FNumeroNFe == FNumeroNFeOld) return;
    if (FIDNotaFiscal <= 0 && FNumeroNFe <= 0) {
        edtNFeLote->setText("0");
        lblDestinatario->setCaption("");
        return;
    }
    pnlAguarde->show();
    // Lets the waiting panel be painted before the query blocks the window.
    ui::processMessages();
    // Hides the panel on the refusal below and on a query error too.
    struct Esconde {
        ui::Panel* p;
        ~Esconde() { p->hide(); }
    } esconde{pnlAguarde};
    Q_Itens->close();
    Q_Itens->paramByName("ID_NOTA_FISCAL").setFloat(FIDNotaFiscal);
    Q_Itens->paramByName("SEQUENCIAL_PEDIDO").setFloat(FSequencialPedido);
    Q_Itens->paramByName("NUMERO_RE").setString(edtNumeroRE->text());
    Q_Itens->paramByName("NUMERO_DOCUMENTO").setFloat(FNumeroNFe);
    Q_Itens->open();
    edtNumeroRE->setEnabled(!Q_Itens->isEmpty());
    if (Q_Itens->isEmpty())
        recusa("Atenção! NFe Lote não localizada ou não possuem Qtde a Serem Exportada. Por favor verifique! ",
               MsgType::Error);
    lblDestinatario->setCaption(Q_Itens->fieldByName("NOME_DEST").asString());
    // All four values and the box take the invoice's id, so that the next exit finds nothing
    // changed. If number 1234 belongs to id 555, the box then shows 555 and both comparisons are
    // 555 with 555.
    FIDNotaFiscal = FIDNotaFiscalOld = FNumeroNFe = FNumeroNFeOld = Q_Itens->fieldByName("ID_NOTA_FISCAL").asFloat();
    edtNFeLote->setText(rtl::floatToStr(FIDNotaFiscal));
}

// Copies the RE number to the rows that have none and leaves those filled in by hand: with "123"
// in the box, rows holding blanks and "77" end as "123" and "77". Each post goes through
// Q_ItensBeforePost, so a row whose quantity exceeds its balance stops the loop.
void TF_FaturamentoRemessaFormacaoLote::edtNumeroREExit() {
    std::string re = edtNumeroRE->text();
    if (rtl::trim(re).empty() || !Q_Itens->active()) return;
    for (Q_Itens->first(); !Q_Itens->eof(); Q_Itens->next()) {
        if (!rtl::trim(Q_Itens->fieldByName("NUMERO_RE").asString()).empty()) continue;
        Q_Itens->edit();
        Q_Itens->fieldByName("NUMERO_RE").setString(re);
        Q_Itens->post();
    }
}

void TF_FaturamentoRemessaFormacaoLote::Q_ItensBeforePost() {
    data::Query& q = *Q_Itens;
    auto falha = [&q](const char* texto) {
        // The row's edit is undone before the refusal, so the grid goes back to the last accepted
        // values and is not left in edit mode.
        q.cancel();
        recusa(texto, MsgType::Error);
    };
    // Equality is accepted: with a balance of 70, 70 passes and 70.5 is refused.
    if (q.fieldByName("SALDO_REMESSA").asFloat() < q.fieldByName("QTDE_EXPORTADA").asFloat())
        falha("Atenção! A Qtde Exportada deve ser menor ou igual a Qtde Lote. Por favor verifique! ");
    if (rtl::trim(q.fieldByName("NUMERO_RE").asString()).empty())
        falha("Atenção! É obrigatório informar o Número RE. Por favor verifique! ");
}

void TF_FaturamentoRemessaFormacaoLote::B_ConfirmarClick() {
    // Shows the message, puts the focus on the box to correct, if there is one, and leaves the
    // handler by exception, so the checks below run in order and stop at the first failure.
    auto falha = [](ui::Edit* e, const char* texto) {
        ui::messageDlg(texto, MsgType::Error, ui::Buttons_OK);
        if (e && e->canFocus()) e->setFocus();
        throw rtl::Abort();
    };
    if (numero(edtPedido) <= 0) falha(edtPedido, "É obrigatório informar o Pedido.");
    if (numero(edtNFeLote) <= 0) falha(edtNFeLote, "É obrigatório informar a NFe Lote.");
    if (rtl::trim(edtNumeroRE->text()).empty()) falha(edtNumeroRE, "É obrigatório informar o Número RE.");
    if (!Q_Itens->active() || Q_Itens->isEmpty()) falha(nullptr, "Não existem itens para serem incluídos.");
    // A row still being edited is posted first, so that it passes Q_ItensBeforePost and the loop
    // writes its new values.
    if (editando(*Q_Itens)) Q_Itens->post();
    data::Database& db = Q_Itens->database();
    // Starts a transaction only if none is open; otherwise the writes join the caller's, and the
    // commit is left to the caller.
    bool propria = !db.inTransaction();
    if (propria) db.startTransaction();
    try {
        for (Q_Itens->first(); !Q_Itens->eof(); Q_Itens->next()) {
            std::initializer_list<U_KALDO::detail::Bind> chave = {
                {"SEQUENCIAL_NOTA_SAIDA", Q_Itens->fieldValue("SEQUENCIAL_NOTA_SAIDA")},
                {"CODIGO_MATERIAL", Q_Itens->fieldValue("CODIGO_MATERIAL")},
                {"SEQUENCIAL_ITEM_PEDIDO", Q_Itens->fieldValue("SEQUENCIAL_ITEM_PEDIDO")}};
            // Removing the tie before inserting it lets Ok be repeated for the same invoice,
            // material and order item: an earlier tie of 20 confirmed now as 50 ends as one row of
            // 50, not two that add up to 70.
            executa({"/*PRG#4407*/ DELETE FROM KALDO_VEN.ITEM_PEDIDO_EXPORTACAO WHERE SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA",
                     "   AND CODIGO_MATERIAL = :CODIGO_MATERIAL AND SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO"},
                    chave);
            executa({"/*PRG#4407*/ INSERT INTO KALDO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO,",
                     "  SEQUENCIAL_ITEM_PEDIDO, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA, NUMERO_RE, SEQUENCIAL_NOTA_SAIDA)",
                     "VALUES (KALDO_VEN.SQ_ITEM_PEDIDO_EXPEDIR.NEXTVAL, :SEQUENCIAL_ITEM_PEDIDO, :CODIGO_MATERIAL,",
                     "  :QTDE_EXPORTADA, :NUMERO_RE, :SEQUENCIAL_NOTA_SAIDA)"},
                    {{"SEQUENCIAL_ITEM_PEDIDO", Q_Itens->fieldValue("SEQUENCIAL_ITEM_PEDIDO")},
                     {"CODIGO_MATERIAL", Q_Itens->fieldValue("CODIGO_MATERIAL")},
                     {"QTDE_EXPORTADA", Q_Itens->fieldValue("QTDE_EXPORTADA")},
                     {"NUMERO_RE", Q_Itens->fieldValue("NUMERO_RE")},
                     {"SEQUENCIAL_NOTA_SAIDA", Q_Itens->fieldValue("SEQUENCIAL_NOTA_SAIDA")}});
        }
        if (propria) db.commit();
    } catch (const std::exception& e) {
        // The test avoids a rollback when the failure has already ended the transaction. The
        // message comes after it, so no transaction stays open while the user reads.
        if (db.inTransaction()) db.rollback();
        recusa(std::string("Falha ao inserir a Remessa Formação Lote. Erro: ") + e.what(), MsgType::Error);
    }
    // Reached only after all rows are written, so a failure leaves the window open with its items.
    B_Sair->click();
}
