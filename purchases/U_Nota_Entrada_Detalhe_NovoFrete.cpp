// The purchase invoices whose freight this invoice carries ("Rateio de Frete"), the search
// of the invoice it complements, and the history notes of the assets it bought.
#include <cmath>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Historico_Equipamento_Novo.h"
#include "purchases/U_Nota_Entrada_Frete_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;
using nota_entrada::consulta;
using nota_entrada::fonte;
using U_KALDO::detail::abre;

// Builds three detail lists under the purchase invoice being edited, each with its query, update
// statements, grid, buttons and popup menu, and handles their clicks. The three cria methods must
// run before the click handlers, which use the queries and dialogs made there. An add starts with
// gravaNota(), then the query's afterInsert stamps the new row with chaveNota() and a sequence
// number, and beforePost can refuse it by throwing rtl::Abort. Freight links and asset notes are
// entered through their own dialogs, while sales-order links are typed in the grid and written as
// soon as they are posted. The search for a complemented invoice stands apart and fills fields of
// the invoice itself.
void TF_Nota_Entrada_Detalhe_Novo::criaFrete() {
    // The open invoice is the freight one, so its key is matched against SEQUENCIAL_NOTA_FRETE
    // although the parameter is called SEQUENCIAL_NOTA_ENTRADA. A freight invoice 900 that carries
    // 501 and 502 gives two rows, both with SEQUENCIAL_NOTA_FRETE 900 and with
    // SEQUENCIAL_NOTA_ENTRADA 501 and 502. The left joins keep a link in the list even when its
    // invoice has no supplier.
    Q_Frete_Nota = consulta(
        *this, "Q_Frete_Nota",
        {"/*PRG# 1754*/ SELECT F.SEQUENCIAL_FRETE_NOTA_ENTRADA, F.SEQUENCIAL_NOTA_FRETE, F.SEQUENCIAL_NOTA_ENTRADA,",
         "       N.NOTA_ENTRADA, N.SERIE, N.ESPECIE, N.DATA_ENTRADA, N.VALOR_TOTAL, FO.RAZAO_SOCIAL, N.CODIGO_FORNECEDOR",
         "  FROM KALDO_MAT.FRETE_NOTA_ENTRADA F",
         "  LEFT JOIN KALDO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = F.SEQUENCIAL_NOTA_ENTRADA",
         "  LEFT JOIN KALDO_MAT.FORNECEDOR FO ON FO.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR",
         " WHERE F.SEQUENCIAL_NOTA_FRETE = :SEQUENCIAL_NOTA_ENTRADA",
         " ORDER BY F.SEQUENCIAL_FRETE_NOTA_ENTRADA"});
    DS_Frete_Nota = fonte(*this, "DS_Frete_Nota", Q_Frete_Nota);
    Upd_Frete_Nota = create<data::UpdateSql>("Upd_Frete_Nota");
    // Only the three columns of the link table are written. Number, series, value and supplier
    // come from the joins and are there for the grid alone.
    Upd_Frete_Nota->insertSql = {
        "/*PRG# 1754*/ INSERT INTO KALDO_MAT.FRETE_NOTA_ENTRADA (SEQUENCIAL_FRETE_NOTA_ENTRADA, SEQUENCIAL_NOTA_FRETE,",
        "  SEQUENCIAL_NOTA_ENTRADA) VALUES (:SEQUENCIAL_FRETE_NOTA_ENTRADA, :SEQUENCIAL_NOTA_FRETE, :SEQUENCIAL_NOTA_ENTRADA)"};
    // The OLD_ parameter carries the key as it was before the edit, so the WHERE still finds the
    // stored row.
    Upd_Frete_Nota->modifySql = {
        "/*PRG# 1754*/ UPDATE KALDO_MAT.FRETE_NOTA_ENTRADA SET SEQUENCIAL_NOTA_FRETE = :SEQUENCIAL_NOTA_FRETE,",
        "  SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
        " WHERE SEQUENCIAL_FRETE_NOTA_ENTRADA = :OLD_SEQUENCIAL_FRETE_NOTA_ENTRADA"};
    Upd_Frete_Nota->deleteSql = {"/*PRG# 1754*/ DELETE FROM KALDO_MAT.FRETE_NOTA_ENTRADA",
                                 " WHERE SEQUENCIAL_FRETE_NOTA_ENTRADA = :OLD_SEQUENCIAL_FRETE_NOTA_ENTRADA"};
    // With cached updates a post or delete stays in the query's memory until the updates are
    // applied, and closing the query before that would drop it.
    Q_Frete_Nota->setCachedUpdates(true);
    Q_Frete_Nota->setUpdateObject(Upd_Frete_Nota);
    Q_Frete_Nota->afterOpen = [](data::Dataset& d) { d.fieldByName("VALOR_TOTAL").setDisplayFormat("###,###,##0.00"); };
    // The key is drawn from the sequence at insert, so a cancelled row leaves a gap in the
    // numbers. The freight side is filled here, while SEQUENCIAL_NOTA_ENTRADA, the invoice to be
    // carried, is left for the entry dialog and checked before the post.
    Q_Frete_Nota->afterInsert = [this](data::Dataset& d) {
        d.fieldByName("SEQUENCIAL_FRETE_NOTA_ENTRADA")
            .setValue(U_KALDO::detail::valor({"SELECT /*PRG #1754*/ KALDO_MAT.SQ_FRETE_NOTA_ENTRADA.NEXTVAL SEQUENCIAL FROM DUAL"}));
        d.fieldByName("SEQUENCIAL_NOTA_FRETE").setValue(chaveNota());
    };
    Q_Frete_Nota->beforePost = [this](data::Dataset&) { Q_Frete_NotaBeforePost(); };

    Panel5 = create<ui::Panel>("Panel5", TabSheetFrete);
    Panel5->setAlign(ui::Align::Right);
    B_Adiciona_Nota = create<ui::Button>("B_Adiciona_Nota", Panel5, "Adicionar");
    B_Adiciona_Nota->setHint("Adiciona registro ");
    B_Exclui_Nota = create<ui::Button>("B_Exclui_Nota", Panel5, "Excluir");
    B_Exclui_Nota->setHint("Exclui registro ");
    grd_Frete = create<ui::Grid>("grd_Frete", TabSheetFrete);
    grd_Frete->setAlign(ui::Align::Client);
    grd_Frete->setDataSource(DS_Frete_Nota);
    grd_Frete->view()->readOnly = true;
    for (auto [campo, titulo] : {std::pair{"ESPECIE", "Esp."}, {"NOTA_ENTRADA", "Nota Entrada"}, {"SERIE", "Série"},
                                 {"CODIGO_FORNECEDOR", "Fornecedor"}, {"RAZAO_SOCIAL", "Razão Social"},
                                 {"VALOR_TOTAL", "Valor"}})
        grd_Frete->addColumn(campo, titulo);
    PopupMenu7 = create<ui::Menu>("PopupMenu7");
    Adiciona5 = PopupMenu7->addItem("Adiciona5", "Adiciona");
    Adiciona5->shortCut = ui::key::Insert;
    Exclui5 = PopupMenu7->addItem("Exclui5", "Exclui");
    Exclui5->shortCut = ui::shortCut(ui::key::Delete, ui::ssCtrl);
    grd_Frete->setPopupMenu(PopupMenu7);
    B_Adiciona_Nota->onClick = [this] { B_Adiciona_NotaClick(); };
    B_Exclui_Nota->onClick = [this] { B_Exclui_NotaClick(); };
    // Menu items press the buttons instead of calling the handlers, so a change to a button's
    // action reaches its menu item and shortcut too.
    Adiciona5->onClick = [this] { B_Adiciona_Nota->click(); };
    Exclui5->onClick = [this] { B_Exclui_Nota->click(); };
    b_NF_Origem->onClick = [this] { b_NF_OrigemClick(); };
    dbNFOrigem->onKeyDown = [this](int& k, ui::ShiftState) {
        // A key other than F3, or F3 while the button is disabled, is passed on untouched. Setting
        // k to 0 marks F3 as used, so the edit does not process it as well.
        if (k != ui::key::F3 || !b_NF_Origem->enabled()) return;
        k = 0;
        b_NF_Origem->click();
    };
    F_Nota_Entrada_Frete_Novo = new TF_Nota_Entrada_Frete_Novo(this, *this);
}

// gravaNota() comes first because the new link takes its freight side from chaveNota() in
// afterInsert.
void TF_Nota_Entrada_Detalhe_Novo::B_Adiciona_NotaClick() {
    if (!B_Adiciona_Nota->enabled()) return;
    gravaNota();
    F_Nota_Entrada_Frete_Novo->NovoRegistro(*Q_Frete_Nota);
    // The parameter is bound again from chaveNota() before reopening, so the list follows the
    // invoice's present key even if the query was last opened with another value. Reopening also
    // brings in the joined number, supplier and value of the new link, which the insert itself
    // does not supply.
    Q_Frete_Nota->close();
    Q_Frete_Nota->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
    Q_Frete_Nota->open();
}

void TF_Nota_Entrada_Detalhe_Novo::B_Exclui_NotaClick() {
    // With an empty list there is no current row for the dialog to delete.
    if (!B_Exclui_Nota->enabled() || Q_Frete_Nota->isEmpty()) return;
    F_Nota_Entrada_Frete_Novo->ExcluiRegistro(*Q_Frete_Nota);
}

// Runs before a freight link is posted. It looks up the carried invoice in the database, refuses a
// key that finds nothing, and asks the user to confirm when the entry dates differ. Throwing
// rtl::Abort from here stops the post.
void TF_Nota_Entrada_Detalhe_Novo::Q_Frete_NotaBeforePost() {
    data::Query& f = *Q_Frete_Nota;
    auto nota = abre({"/*PRG# 1754*/ SELECT NOTA_ENTRADA, DATA_ENTRADA FROM KALDO_MAT.NOTA_ENTRADA",
                      " WHERE SEQUENCIAL_NOTA_ENTRADA = :n"},
                     {{"n", f.fieldByName("SEQUENCIAL_NOTA_ENTRADA").value()}});
    // a link to no invoice would be a dangling row
    if (nota->isEmpty()) {
        ui::messageDlg("Nota de Entrada não cadastrada para este Fornecedor!", ui::MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    Value entrada = nota->fieldByName("DATA_ENTRADA").value();
    // a missing date differs from any given one
    auto dia = [](const Value& v) { return v.isNull() ? 0.0 : std::floor(data::valueAsFloat(v)); };
    if (dia(entrada) == dia(campo("DATA_ENTRADA"))) return;
    auto data = [](const Value& v) { return v.isNull() ? std::string() : rtl::dateToStr(data::valueAsDateTime(v)); };
    // Any answer but Yes, including closing the dialog, abandons the post.
    if (ui::messageDlg("A nota entrada " + nota->fieldByName("NOTA_ENTRADA").asString() +
                           " a qual irá fazer o rateio possui data entrada " + data(entrada) + " diferente da nota do frete " +
                           data(campo("DATA_EMISSAO")) + ", deseja prosseguir ?",
                       ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        throw rtl::Abort();
}

// Lets the user pick the invoice this one complements, then copies its number, series and supplier
// or client into the current invoice. The search returns just a key, so the chosen row is read
// again with the same select narrowed to that key.
void TF_Nota_Entrada_Detalhe_Novo::b_NF_OrigemClick() {
    if (dbNFOrigem->canFocus()) dbNFOrigem->setFocus();
    // Whatever CampoEmitente() returns other than CODIGO_CLIENTE is treated as a supplier invoice.
    bool fornecedor = CampoEmitente() != "CODIGO_CLIENTE";
    // One builder serves both the search text and the single-row read, so their columns and
    // filters cannot drift apart. The first five columns stand in the same order for supplier and
    // client, because a single Open call with fixed arguments serves both; keep that order when
    // adding a column.
    auto sql = [&](bool umaNota) {
        std::vector<std::string> s;
        if (fornecedor)
            s = {"/*PRG# 1754*/ SELECT N.NOTA_ENTRADA \"N° NF\", N.SERIE \"Série\",",
                 "       NVL(N.CODIGO_FORNECEDOR, N.CODIGO_CLIENTE) \"Fornecedor\",",
                 "       NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) \"Razão Social\", N.SEQUENCIAL_NOTA_ENTRADA \"Chave NF\",",
                 "       NVL(F.CGC, C.CGC) \"CGC\""};
        else
            s = {"/*PRG# 1754*/ SELECT N.NOTA_ENTRADA \"N° NF\", N.SERIE \"Série\",",
                 "       NVL(N.CODIGO_CLIENTE, N.CODIGO_FORNECEDOR) \"Cliente\",",
                 "       NVL(C.RAZAO_SOCIAL, F.RAZAO_SOCIAL) \"Razão Social\", N.SEQUENCIAL_NOTA_ENTRADA \"Chave NF\""};
        // The inner join on the category leaves out invoices that have none, while the left joins
        // keep an invoice that has only a supplier or only a client.
        s.insert(s.end(), {"  FROM KALDO_MAT.NOTA_ENTRADA N",
                           "  JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA CAT ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = "
                           "N.SEQUENCIAL_CATEGORIA_ENTRADA",
                           "  LEFT JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR",
                           "  LEFT JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE",
                           " WHERE N.CODIGO_EMPRESA = :EMPRESA"});
        // A null code switches this filter off: with supplier 42 on the invoice only invoices of
        // 42 are listed, and with no supplier yet those of the whole company are.
        s.push_back(fornecedor ? "   AND (:FORNECEDOR IS NULL OR N.CODIGO_FORNECEDOR = :FORNECEDOR)"
                               : "   AND (:CLIENTE IS NULL OR N.CODIGO_CLIENTE = :CLIENTE)");
        if (umaNota) s.push_back("   AND N.SEQUENCIAL_NOTA_ENTRADA = :CHAVE");
        return s;
    };
    // The same binds feed the search and the second read. Their names must match the placeholders
    // chosen above, so the second one depends on the kind of issuer.
    std::vector<std::pair<std::string, Value>> binds{{"EMPRESA", campo("CODIGO_EMPRESA")}};
    binds.emplace_back(fornecedor ? "FORNECEDOR" : "CLIENTE", campo(fornecedor ? "CODIGO_FORNECEDOR" : "CODIGO_CLIENTE"));
    std::string texto;
    for (const auto& l : sql(false)) texto += l + "\n";
    PesquisaGlobal5().Valores = binds;
    Value chave = PesquisaGlobal5().Open(texto, 5, 1, 1, pgWordSearch, "");
    // Null means nothing was picked, and the invoice is left as it was, not even put into edit.
    if (chave.isNull()) return;
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = sql(true);
    for (const auto& [nome, v] : binds) q->paramByName(nome).setValue(v);
    q->paramByName("CHAVE").setValue(chave);
    q->open();
    if (q->isEmpty()) return;
    // The invoice goes into edit only once a row has been found, because the field assignments
    // below need an editable record.
    editaNota();
    nota().fieldByName("NOTA_COMPLEMENTO").setValue(q->fieldByName("N° NF").value());
    nota().fieldByName("SERIE_COMPLEMENTO").setValue(q->fieldByName("Série").value());
    // For a client the code is read straight from NOTA_ENTRADA by key. The "Cliente" column would
    // not do, as its NVL falls back to the supplier's code when the invoice has no client.
    if (fornecedor)
        nota().fieldByName("CODIGO_FORNECEDOR").setValue(q->fieldByName("Fornecedor").value());
    else
        nota().fieldByName("CODIGO_CLIENTE")
            .setValue(U_KALDO::RetornaCampo("KALDO_MAT.NOTA_ENTRADA", "CODIGO_CLIENTE", "SEQUENCIAL_NOTA_ENTRADA", "", chave));
    // Setting a field from code does not make the user leave the edit, so its exit handler is
    // called by hand to react to the new values. An empty std::function throws when called, hence
    // the test.
    if (DBEdit1->onExit) DBEdit1->onExit();
}

// ---- History of the assets bought with the invoice ---------------------------------------

void TF_Nota_Entrada_Detalhe_Novo::criaHistoricoBem() {
    // RPAD cuts as well as pads, so OBSERVACAO is a one-column preview for the grid: a note of 80
    // characters shows its first 50. The full text stays in OBSERVACOES, which is the column that
    // gets written.
    Q_HistoricoEquip = consulta(
        *this, "Q_HistoricoEquip",
        {"/*PRG# 1754*/ SELECT H.ID_HISTORICO_NOTA_EQUIPAMENTO, H.ID_BEM, H.SEQUENCIAL_NOTA_ENTRADA, H.OBSERVACOES,",
         "       B.DESCRICAO, B.CODIGO_BEM, RPAD(H.OBSERVACOES, 50) OBSERVACAO",
         "  FROM KALDO_MAT.HISTORICO_NOTA_EQUIPAMENTO H LEFT JOIN KALDO_FIS.BEM B ON B.ID_BEM = H.ID_BEM",
         " WHERE H.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
         " ORDER BY H.ID_HISTORICO_NOTA_EQUIPAMENTO"});
    DS_HistoricoEquip = fonte(*this, "DS_HistoricoEquip", Q_HistoricoEquip);
    Upd_HistoricoEquip = create<data::UpdateSql>("Upd_HistoricoEquip");
    Upd_HistoricoEquip->insertSql = {
        "/*PRG# 1754*/ INSERT INTO KALDO_MAT.HISTORICO_NOTA_EQUIPAMENTO (ID_HISTORICO_NOTA_EQUIPAMENTO, ID_BEM,",
        "  SEQUENCIAL_NOTA_ENTRADA, OBSERVACOES)",
        "VALUES (:ID_HISTORICO_NOTA_EQUIPAMENTO, :ID_BEM, :SEQUENCIAL_NOTA_ENTRADA, :OBSERVACOES)"};
    // The invoice key is not among the updated columns, so a note can change its asset or text but
    // not move to another invoice.
    Upd_HistoricoEquip->modifySql = {
        "/*PRG# 1754*/ UPDATE KALDO_MAT.HISTORICO_NOTA_EQUIPAMENTO SET ID_BEM = :ID_BEM, OBSERVACOES = :OBSERVACOES",
        " WHERE ID_HISTORICO_NOTA_EQUIPAMENTO = :OLD_ID_HISTORICO_NOTA_EQUIPAMENTO"};
    Upd_HistoricoEquip->deleteSql = {"/*PRG# 1754*/ DELETE FROM KALDO_MAT.HISTORICO_NOTA_EQUIPAMENTO",
                                     " WHERE ID_HISTORICO_NOTA_EQUIPAMENTO = :OLD_ID_HISTORICO_NOTA_EQUIPAMENTO"};
    Q_HistoricoEquip->setCachedUpdates(true);
    Q_HistoricoEquip->setUpdateObject(Upd_HistoricoEquip);
    // Both keys are set as soon as the row exists, since the insert statement needs them and
    // Q_HistoricoEquipBeforePost checks the asset against this same invoice.
    Q_HistoricoEquip->afterInsert = [this](data::Dataset& d) {
        d.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
        d.fieldByName("ID_HISTORICO_NOTA_EQUIPAMENTO")
            .setInteger(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_HISTORICO_NOTA_EQUIPAMENTO"));
    };
    Q_HistoricoEquip->beforePost = [this](data::Dataset&) { Q_HistoricoEquipBeforePost(); };

    Panel9 = create<ui::Panel>("Panel9", TabSheetHistoricoBem);
    Panel9->setAlign(ui::Align::Right);
    b_AdicionaHistorico = create<ui::Button>("b_AdicionaHistorico", Panel9, "Adicionar");
    b_AdicionaHistorico->setHint("Adiciona registro");
    b_ModificaHist = create<ui::Button>("b_ModificaHist", Panel9, "Modificar");
    b_ModificaHist->setHint("Modifica registro");
    b_ExcluiHistorico = create<ui::Button>("b_ExcluiHistorico", Panel9, "Excluir");
    b_ExcluiHistorico->setHint("Exclui registro");
    grd_HistoricoEquip = create<ui::Grid>("grd_HistoricoEquip", TabSheetHistoricoBem);
    grd_HistoricoEquip->setAlign(ui::Align::Client);
    grd_HistoricoEquip->setDataSource(DS_HistoricoEquip);
    grd_HistoricoEquip->view()->readOnly = true;
    grd_HistoricoEquip->addColumn("CODIGO_BEM", "Bem");
    grd_HistoricoEquip->addColumn("DESCRICAO", "Descrição");
    grd_HistoricoEquip->addColumn("OBSERVACAO", "Observação");
    PopupMenu9 = create<ui::Menu>("PopupMenu9");
    Adiciona7 = PopupMenu9->addItem("Adiciona7", "Adiciona");
    Modifica7 = PopupMenu9->addItem("Modifica7", "Modifica");
    Exclui7 = PopupMenu9->addItem("Exclui7", "Exclui");
    grd_HistoricoEquip->setPopupMenu(PopupMenu9);
    Adiciona7->onClick = [this] { b_AdicionaHistorico->click(); };
    Modifica7->onClick = [this] { b_ModificaHist->click(); };
    Exclui7->onClick = [this] { b_ExcluiHistorico->click(); };
    b_AdicionaHistorico->onClick = [this] { b_AdicionaHistoricoClick(); };
    b_ModificaHist->onClick = [this] { b_ModificaHistClick(); };
    // The grid is read-only, so a double click opens the dialog through the Modificar button, and
    // only while that button is enabled.
    grd_HistoricoEquip->onDblClick = [this] { if (b_ModificaHist->enabled()) b_ModificaHist->click(); };
    b_ExcluiHistorico->onClick = [this] { b_ExcluiHistoricoClick(); };
    F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo = new TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo(this, *this);
}

// As with the freight links, gravaNota() runs before the dialog so that chaveNota() can be stamped
// into the new note.
void TF_Nota_Entrada_Detalhe_Novo::b_AdicionaHistoricoClick() {
    if (!b_AdicionaHistorico->enabled()) return;
    gravaNota();
    F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo->NovoRegistro(*Q_HistoricoEquip);
}

// Reopening after the dialog reads CODIGO_BEM and DESCRICAO again. They come from the join on
// ID_BEM and would otherwise still show the former asset. The parameter keeps its last value, so
// the same invoice is listed.
void TF_Nota_Entrada_Detalhe_Novo::b_ModificaHistClick() {
    if (!b_ModificaHist->enabled() || Q_HistoricoEquip->isEmpty()) return;
    F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo->AlteraRegistro(*Q_HistoricoEquip);
    Q_HistoricoEquip->close();
    Q_HistoricoEquip->open();
}

void TF_Nota_Entrada_Detalhe_Novo::b_ExcluiHistoricoClick() {
    if (!b_ExcluiHistorico->enabled() || Q_HistoricoEquip->isEmpty()) return;
    F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo->ExcluiRegistro(*Q_HistoricoEquip);
}

// The asset must be one of the invoice's item cost objects.
void TF_Nota_Entrada_Detalhe_Novo::Q_HistoricoEquipBeforePost() {
    // The count is taken in the database, so an item's cost object has to be stored there before a
    // note on its asset can pass. Two cost objects for the asset give 2 and are accepted. A null
    // ID_BEM matches no row, gives 0 and is refused like a wrong asset.
    Value n = U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA",
                                      " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND ID_BEM = :bem"},
                                     {{"nota", chaveNota()}, {"bem", Q_HistoricoEquip->fieldByName("ID_BEM").value()}});
    if (data::valueAsInteger(n) > 0) {
        std::string obs = Q_HistoricoEquip->fieldByName("OBSERVACOES").asString();
        // OBSERVACAO is computed by the select and is in neither the insert nor the update
        // statement, so it is filled here for the grid to show the new text without a reopen.
        Q_HistoricoEquip->fieldByName("OBSERVACAO").setString(rtl::copy(obs, 1, 40));
        return;
    }
    ui::messageDlg("Bem Inválido! Não existe lançamentos para o mesmo nesta nota !", ui::MsgType::Information,
                   ui::Buttons_OK);
    // The cursor returns to the asset edit of the dialog, if it can take the focus, before Abort
    // stops the post, so the user can correct the asset and try again.
    if (ui::DbEdit* e = F_Nota_Entrada_Detalhe_Historico_Equipamento_Novo->edicaoBem(); e->canFocus()) e->setFocus();
    throw rtl::Abort();
}

// ---- Sales-order invoices the invoice's expense goes to ----------------------------------

void TF_Nota_Entrada_Detalhe_Novo::criaInvoices() {
    // Only the NI columns belong to the link. Invoice number, order, description and company are
    // looked up through the joins, and EscolheInvoice fills them by hand when the user picks
    // another invoice.
    Q_NotaEntradaInvoice = consulta(
        *this, "Q_NotaEntradaInvoice",
        {"/*PRG# 1754*/ SELECT NI.ID_NOTA_ENTRADA_INVOICE, NI.SEQUENCIAL_NOTA_ENTRADA, NI.ID_INVOICE, NI.VALOR,",
         "       I.NUMERO_INVOICE, O.ID_ORDEM_VENDA, O.DESCRICAO, O.CODIGO_EMPRESA",
         "  FROM KALDO_MAT.NOTA_ENTRADA_INVOICE NI",
         "  LEFT JOIN KALDO_VEN.INVOICE I ON I.ID_INVOICE = NI.ID_INVOICE",
         "  LEFT JOIN KALDO_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA",
         " WHERE NI.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
         " ORDER BY NI.ID_NOTA_ENTRADA_INVOICE"});
    DS_NotaEntradaInvoice = fonte(*this, "DS_NotaEntradaInvoice", Q_NotaEntradaInvoice);
    Upd_NotaEntradaInvoice = create<data::UpdateSql>("Upd_NotaEntradaInvoice");
    Upd_NotaEntradaInvoice->insertSql = {
        "/*PRG# 1754*/ INSERT INTO KALDO_MAT.NOTA_ENTRADA_INVOICE (ID_NOTA_ENTRADA_INVOICE, SEQUENCIAL_NOTA_ENTRADA,",
        "  ID_INVOICE, VALOR) VALUES (:ID_NOTA_ENTRADA_INVOICE, :SEQUENCIAL_NOTA_ENTRADA, :ID_INVOICE, :VALOR)"};
    Upd_NotaEntradaInvoice->modifySql = {
        "/*PRG# 1754*/ UPDATE KALDO_MAT.NOTA_ENTRADA_INVOICE SET ID_INVOICE = :ID_INVOICE, VALOR = :VALOR",
        " WHERE ID_NOTA_ENTRADA_INVOICE = :OLD_ID_NOTA_ENTRADA_INVOICE"};
    Upd_NotaEntradaInvoice->deleteSql = {"/*PRG# 1754*/ DELETE FROM KALDO_MAT.NOTA_ENTRADA_INVOICE",
                                         " WHERE ID_NOTA_ENTRADA_INVOICE = :OLD_ID_NOTA_ENTRADA_INVOICE"};
    Q_NotaEntradaInvoice->setCachedUpdates(true);
    Q_NotaEntradaInvoice->setUpdateObject(Upd_NotaEntradaInvoice);
    // Reads the display columns of a single invoice for EscolheInvoice. The inner join means an
    // invoice without its sales order returns no row.
    Q_Invoice = consulta(*this, "Q_Invoice",
                         {"/*PRG# 1754*/ SELECT I.ID_INVOICE, I.NUMERO_INVOICE, O.ID_ORDEM_VENDA, O.DESCRICAO, O.CODIGO_EMPRESA",
                          "  FROM KALDO_VEN.INVOICE I JOIN KALDO_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA",
                          " WHERE I.ID_INVOICE = :id_invoice"});
    Q_NotaEntradaInvoice->afterOpen = [](data::Dataset& d) { d.fieldByName("VALOR").setDisplayFormat("###,###,##0.00"); };
    Q_NotaEntradaInvoice->afterInsert = [this](data::Dataset& d) {
        d.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
        d.fieldByName("ID_NOTA_ENTRADA_INVOICE").setInteger(U_KALDO::ProximoSequencial("kaldo_mat.sq_nota_entrada_invoice"));
    };
    Q_NotaEntradaInvoice->beforePost = [this](data::Dataset&) { Q_NotaEntradaInvoiceBeforePost(); };
    // links are written at once, apart from the invoice's save
    auto grava = [](data::Dataset& d) {
        // The cast holds because this handler is attached only to Q_NotaEntradaInvoice, which is a
        // data::Query. applyUpdates sends the cached change to the database and commitUpdates then
        // clears the cache; without the second call the same change would still be pending at the
        // next post.
        auto& q = static_cast<data::Query&>(d);
        q.applyUpdates();
        q.commitUpdates();
        nota_entrada::gravaSemTransacao();
    };
    Q_NotaEntradaInvoice->afterPost = grava;
    Q_NotaEntradaInvoice->afterDelete = grava;

    Panel11 = create<ui::Panel>("Panel11", TabSheetInvoices);
    Panel11->setAlign(ui::Align::Right);
    SpeedButton4 = create<ui::Button>("SpeedButton4", Panel11, "Adicionar");
    SpeedButton4->setHint("Adiciona registro");
    SpeedButton6 = create<ui::Button>("SpeedButton6", Panel11, "Excluir");
    SpeedButton6->setHint("Exclui registro");
    grd_Invoice = create<ui::Grid>("grd_Invoice", TabSheetInvoices);
    grd_Invoice->setAlign(ui::Align::Client);
    grd_Invoice->setDataSource(DS_NotaEntradaInvoice);
    ui::GridView* v = grd_Invoice->view();
    // The grid as a whole stays editable, unlike the other two, so each column that must not be
    // typed into is marked read-only. That leaves VALOR for typing; the invoice is chosen with the
    // column's button or F3.
    v->addColumn("CODIGO_EMPRESA", "Empresa")->readOnly = true;
    ui::GridColumn* numero = v->addColumn("NUMERO_INVOICE", "Número Invoice");
    numero->readOnly = true;
    numero->buttons = {"..."};
    numero->onButtonClick = [this](int) { EscolheInvoice(); };
    v->addColumn("ID_ORDEM_VENDA", "Ordem de Venda")->readOnly = true;
    v->addColumn("DESCRICAO", "Descrição")->readOnly = true;
    ui::GridColumn* valor = v->addColumn("VALOR", "Valor Despesa");
    // The footer adds up the expense over the listed links: 100.00 and 50.50 show 150.50.
    valor->footerKind = ui::SummaryKind::Sum;
    valor->footerFormat = "0.00";
    v->showFooter = true;
    grd_Invoice->onKeyDown = [this](int& k, ui::ShiftState) {
        // There may be no focused column, so the pointer is tested before its field name is read.
        // F3 on another column is passed on untouched.
        ui::GridColumn* c = grd_Invoice->view()->focusedColumn();
        if (k != ui::key::F3 || !c || c->fieldName != "NUMERO_INVOICE") return;
        k = 0;
        EscolheInvoice();
    };
    PopupMenu10 = create<ui::Menu>("PopupMenu10");
    Adiciona8 = PopupMenu10->addItem("Adiciona8", "Adiciona");
    Exclui8 = PopupMenu10->addItem("Exclui8", "Exclui");
    grd_Invoice->setPopupMenu(PopupMenu10);
    SpeedButton4->onClick = [this] { SpeedButton4Click(); };
    SpeedButton6->onClick = [this] { SpeedButton6Click(); };
    Adiciona8->onClick = [this] { SpeedButton4->click(); };
    Exclui8->onClick = [this] { SpeedButton6->click(); };
}

// Inserts straight into the grid without a dialog. gravaNota() must come before insert(), whose
// afterInsert takes the invoice key from chaveNota().
void TF_Nota_Entrada_Detalhe_Novo::SpeedButton4Click() {
    if (!SpeedButton4->enabled()) return;
    gravaNota();
    if (grd_Invoice->canFocus()) grd_Invoice->setFocus();
    Q_NotaEntradaInvoice->insert();
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton6Click() {
    if (!SpeedButton6->enabled() || Q_NotaEntradaInvoice->isEmpty()) return;
    gravaNota();
    // A confirmed delete fires afterDelete, which writes it to the database at once, so cancelling
    // the invoice's edit afterwards does not bring the link back through this query's cache.
    if (ui::messageDlg("Deseja excluir registro?", ui::MsgType::Confirmation, ui::Buttons_YesNo) == ui::Result_Yes)
        Q_NotaEntradaInvoice->deleteRecord();
}

// Opens the search of sales-order invoices and puts the chosen one into the current link. The row
// is not posted here, so the duplicate check waits until the user leaves or posts it.
void TF_Nota_Entrada_Detalhe_Novo::EscolheInvoice() {
    Value id = PesquisaGlobal5().Open("/*PRG# 1754*/ SELECT O.CODIGO_EMPRESA \"Empresa\", I.ID_INVOICE \"Código\",\n"
                                       "       I.NUMERO_INVOICE \"Número Invoice\", O.ID_ORDEM_VENDA \"Ordem de Venda\",\n"
                                       "       O.DESCRICAO \"Descrição\"\n"
                                       "  FROM KALDO_VEN.INVOICE I JOIN KALDO_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA\n",
                                       2, 3, 3, pgWordSearch, "");
    if (id.isNull()) return;
    data::Query& l = *Q_NotaEntradaInvoice;
    // A row being inserted or edited already accepts changes; only one in browse has to be
    // switched to edit first.
    if (l.state() == data::DatasetState::Browse) l.edit();
    l.fieldByName("ID_INVOICE").setValue(id);
    Q_Invoice->close();
    Q_Invoice->paramByName("id_invoice").setValue(id);
    Q_Invoice->open();
    // The lookup columns are replaced together with the key. If the invoice is not found they are
    // set to null, so that details of the previous choice do not stay beside the new ID_INVOICE.
    for (const char* c : {"NUMERO_INVOICE", "ID_ORDEM_VENDA", "DESCRICAO", "CODIGO_EMPRESA"})
        l.fieldByName(c).setValue(Q_Invoice->isEmpty() ? Value() : Q_Invoice->fieldByName(c).value());
}

// One sales-order invoice once per purchase invoice; a refused new row leaves the grid.
void TF_Nota_Entrada_Detalhe_Novo::Q_NotaEntradaInvoiceBeforePost() {
    data::Query& l = *Q_NotaEntradaInvoice;
    // a link names its invoice
    if (l.fieldByName("ID_INVOICE").isNull()) {
        ui::messageDlg("Informe a invoice da ordem de venda!", ui::MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // With the tab hidden the duplicate check and its message are skipped, but the test for a
    // missing invoice above still applies.
    if (!TabSheetInvoices->tabVisible()) return;
    // The row's own key is left out so that editing its value does not count it as its own
    // duplicate. If link 10 holds invoice 5, changing its VALOR counts 0 and passes, while a new
    // link 11 to invoice 5 finds link 10, counts 1 and is refused. This works against the database
    // because earlier links were written when they were posted.
    Value n = U_KALDO::detail::valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA_INVOICE",
                                      " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND ID_INVOICE = :invoice",
                                      "   AND ID_NOTA_ENTRADA_INVOICE <> :id"},
                                     {{"nota", chaveNota()},
                                      {"invoice", l.fieldByName("ID_INVOICE").value()},
                                      {"id", l.fieldByName("ID_NOTA_ENTRADA_INVOICE").value()}});
    if (data::valueAsInteger(n) == 0) return;
    ui::messageDlg("Operação não permitida ! Selecione uma invoice que não esteja relacionada para esta Nota de Entrada !",
                   ui::MsgType::Warning, ui::Buttons_OK);
    // A new row is discarded, whereas an existing one stays in edit with the refused invoice so
    // that the user can choose another or cancel. Abort follows in both cases to stop the post.
    if (l.state() == data::DatasetState::Insert) l.cancel();
    throw rtl::Abort();
}
