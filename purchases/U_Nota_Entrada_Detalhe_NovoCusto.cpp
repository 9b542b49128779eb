// The financial distribution of a purchase invoice: its grid and totals, adding, changing
// and deleting rows through the distribution window, the checks of a row before it is
// saved, and the rows an apportionment table adds.
#include <algorithm>
#include <cmath>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "payables/ContaContabil.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"
#include "purchases/Importacao.h"
#include "purchases/U_Nota_Entrada_Detalhe_Custo_Novo.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_NovoInterno.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::executa;
using U_KALDO::detail::valor;
using nota_entrada::consulta;
using nota_entrada::fonte;

namespace {

// A null counts as zero, so a right, flag or setting that is not filled in compares the same as
// one that holds 0. Dates pass through here too, so that two of them can be compared as plain
// numbers.
double numero(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }
// Rounds money to two decimals before it is compared with zero. Sums kept as doubles can leave a
// rest such as 0.0000001, which becomes 0 here, while 0.006 becomes 0.01 and still counts as a
// difference.
double centavos(double v) { return std::round(v * 100) / 100; }
bool editando(const data::Dataset& d) {
    return d.state() == data::DatasetState::Edit || d.state() == data::DatasetState::Insert;
}

bool em(const std::string& s, std::initializer_list<const char*> lista) {
    for (const char* x : lista)
        if (s == x) return true;
    return false;
}

// Ends the running action: the box is shown first, then Abort unwinds to the caller, so nothing
// after a refusal runs. A catch that reports errors has to leave Abort out, or the user gets a
// second box, as b_ModificaCustoClick takes care of.
[[noreturn]] void recusa(const std::string& msg, ui::MsgType tipo = ui::MsgType::Warning) {
    ui::messageDlg(msg, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

} // namespace

// Builds the tab in an order that matters: queries first, then the data sources and controls bound
// to them, then the handlers, and last the window that edits a row. The invoice's data source and
// the group's containers must exist already. Nothing is opened here. Later, each add, change or
// delete goes through the window, beforePost checks the row, and ReabreTotalCusto refreshes the
// totals and with them the title buttons.
void TF_Nota_Entrada_Detalhe_Novo::criaDistribuicao() {
    // The outer joins keep a row in the grid even when its budget item, cost object or account has
    // no match. The descriptions and CONTA come from those joins and are for display and typing;
    // the table itself holds only the codes.
    Q_DistribuicaoCusto = consulta(
        *this, "Q_DistribuicaoCusto",
        {"/*PRG# 1754*/ SELECT C.ID_NOTA_ENTRADA_CUSTO, C.SEQUENCIAL_NOTA_ENTRADA, C.CODIGO_EMPENHO,",
         "       E.DESCRICAO DESCRICAO_EMPENHO, C.CODIGO_OBJETO_CUSTO, O.DESCRICAO DESCRICAO_OBJETO_CUSTO,",
         "       C.CODIGO_CONTA_CONTABIL, CC.CONTA, CC.DESCRICAO DESCRICAO_CONTA_CONTABIL, C.VALOR, C.ORIGEM",
         "  FROM KALDO_MAT.NOTA_ENTRADA_CUSTO C",
         "  LEFT JOIN KALDO_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO",
         "  LEFT JOIN KALDO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO",
         "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL",
         " WHERE C.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
         " ORDER BY C.ID_NOTA_ENTRADA_CUSTO"});
    DS_DistribuicaoCusto = fonte(*this, "DS_DistribuicaoCusto", Q_DistribuicaoCusto);
    Upd_DistribuicaoCusto = create<data::UpdateSql>("Upd_DistribuicaoCusto");
    Upd_DistribuicaoCusto->insertSql = {
        "/*PRG# 1754*/ INSERT INTO KALDO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA,",
        "  CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL, VALOR, ORIGEM)",
        "VALUES (:ID_NOTA_ENTRADA_CUSTO, :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_EMPENHO, :CODIGO_OBJETO_CUSTO,",
        "  :CODIGO_CONTA_CONTABIL, :VALOR, :ORIGEM)"};
    // ORIGEM and the invoice key are left out on purpose of the changed columns: a row keeps the
    // origin it was inserted with. The row is found by the old value of its key.
    Upd_DistribuicaoCusto->modifySql = {
        "/*PRG# 1754*/ UPDATE KALDO_MAT.NOTA_ENTRADA_CUSTO SET CODIGO_EMPENHO = :CODIGO_EMPENHO,",
        "  CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL, VALOR = :VALOR",
        " WHERE ID_NOTA_ENTRADA_CUSTO = :OLD_ID_NOTA_ENTRADA_CUSTO"};
    Upd_DistribuicaoCusto->deleteSql = {
        "/*PRG# 1754*/ DELETE FROM KALDO_MAT.NOTA_ENTRADA_CUSTO WHERE ID_NOTA_ENTRADA_CUSTO = :OLD_ID_NOTA_ENTRADA_CUSTO"};
    // The query reads joined tables, so its changes are cached and written with the three
    // statements of the update object instead of through the query itself.
    Q_DistribuicaoCusto->setCachedUpdates(true);
    Q_DistribuicaoCusto->setUpdateObject(Upd_DistribuicaoCusto);

    // What is distributed and what is left of the invoice's total (an ICMS-transfer invoice of
    // total 0 distributes its credited ICMS); no row without an entry category.
    Q_Total_Custo = consulta(
        *this, "Q_Total_Custo",
        {"/*PRG# 1754*/ SELECT X.VALOR_DISTRIBUIDO, X.A_DISTRIBUIR_NOTA - X.VALOR_DISTRIBUIDO A_DISTRIBUIR FROM (",
         "SELECT (SELECT NVL(SUM(C.VALOR), 0) FROM KALDO_MAT.NOTA_ENTRADA_CUSTO C",
         "         WHERE C.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) VALOR_DISTRIBUIDO,",
         "       DECODE(NVL(N.VALOR_TOTAL, 0), 0, DECODE(NVL(CAT.NOTA_TRANSFERENCIA_ICMS, 0), 1,",
         "         (SELECT NVL(SUM(T.IMPOSTO_CREDITADO), 0) FROM KALDO_MAT.TRIBUTACAO_ENTRADA T",
         "           WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND T.CODIGO_TIPO_IMPOSTO = 1",
         "             AND T.CODIGO_TIPO_TRIBUTACAO <> 2 AND T.IMPOSTO_CREDITADO > 0), 0), N.VALOR_TOTAL) A_DISTRIBUIR_NOTA",
         "  FROM KALDO_MAT.NOTA_ENTRADA N",
         "  JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA CAT ON CAT.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA",
         " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA) X"});
    // The figures come from the rows saved in the table, not from the grid. With a total of
    // 1000.00 and saved rows of 600.00, the query above gives 600.00 distributed and 400.00 left;
    // rows that exceed the total give a negative rest.
    DS_Total_Custo = fonte(*this, "DS_Total_Custo", Q_Total_Custo);

    // its buttons a column beside the grid, which keeps the group's height
    Panel16->setAlign(ui::Align::Right);
    Panel16->setWidth(150);
    b_AdicionaCusto = create<ui::Button>("b_AdicionaCusto", Panel16, "Adiciona registro");
    b_ModificaCusto = create<ui::Button>("b_ModificaCusto", Panel16, "Modifica registro");
    b_ExcluiCusto = create<ui::Button>("b_ExcluiCusto", Panel16, "Exclui registro");
    pnDistribuicaoFinanceiraTopo = create<ui::Panel>("pnDistribuicaoFinanceiraTopo", GrCusto);
    pnDistribuicaoFinanceiraTopo->setAlign(ui::Align::Top);
    create<ui::Label>("Label38", pnDistribuicaoFinanceiraTopo, "Tabela");
    Edit2 = create<ui::Edit>("Edit2", pnDistribuicaoFinanceiraTopo);
    SpeedButton2 = create<ui::Button>("SpeedButton2", pnDistribuicaoFinanceiraTopo, "...");
    SpeedButton2->setKind(ui::ButtonKind::Speed);
    Label39 = create<ui::Label>("Label39", pnDistribuicaoFinanceiraTopo, "");
    SpeedButton3 = create<ui::Button>("SpeedButton3", pnDistribuicaoFinanceiraTopo, "Aplicar");
    SpeedButton3->setKind(ui::ButtonKind::Speed);
    grd_Custo = create<ui::Grid>("grd_Custo", GrCusto);
    grd_Custo->setAlign(ui::Align::Client);
    grd_Custo->setDataSource(DS_DistribuicaoCusto);
    // The grid only shows; a value changed in a cell would bypass the rights and origin checks
    // made before the editing window opens.
    grd_Custo->view()->readOnly = true;
    // The first entry names std::pair, which fixes the element type for the plain braces after it.
    // Three columns share the caption "Cód.", so the code below finds columns by field name and
    // not by title.
    for (auto [campo, titulo] : {std::pair{"CODIGO_EMPENHO", "Cód."}, {"DESCRICAO_EMPENHO", "Emprenho"},
                                 {"CODIGO_OBJETO_CUSTO", "Cód."}, {"DESCRICAO_OBJETO_CUSTO", "Objeto Custo"},
                                 {"CONTA", "Cód."}, {"DESCRICAO_CONTA_CONTABIL", "Conta Contábil"}, {"VALOR", "Valor"}})
        grd_Custo->addColumn(campo, titulo);
    for (const char* c : {"DESCRICAO_EMPENHO", "DESCRICAO_OBJETO_CUSTO", "DESCRICAO_CONTA_CONTABIL"})
        grd_Custo->view()->columnByFieldName(c)->width = 220;
    grd_Custo->view()->columnByFieldName("VALOR")->width = 110;
    ui::GridColumn* valorColuna = grd_Custo->view()->columnByFieldName("VALOR");
    // This footer adds the rows loaded in the grid, whereas "Distribuído" below is read from the
    // database; the two can differ while a row is not yet written.
    valorColuna->footerKind = ui::SummaryKind::Sum;
    valorColuna->footerFormat = ",0.00";
    PopupMenu5 = create<ui::Menu>("PopupMenu5");
    Adiciona4 = PopupMenu5->addItem("Adiciona4", "Adiciona");
    Modifica4 = PopupMenu5->addItem("Modifica4", "Modifica");
    Exclui4 = PopupMenu5->addItem("Exclui4", "Exclui");
    grd_Custo->setPopupMenu(PopupMenu5);
    Panel17 = create<ui::Panel>("Panel17", GrCusto);
    Panel17->setAlign(ui::Align::Bottom);
    create<ui::Label>("Label40", Panel17, "A Distribuir");
    DBTextADistribuir = create<ui::DbLabel>("DBTextADistribuir", Panel17);
    DBTextADistribuir->setDataSource(DS_Total_Custo);
    DBTextADistribuir->setDataField("A_DISTRIBUIR");
    create<ui::Label>("Label41", Panel17, "Distribuído");
    DBTextDistribuido = create<ui::DbLabel>("DBTextDistribuido", Panel17);
    DBTextDistribuido->setDataSource(DS_Total_Custo);
    DBTextDistribuido->setDataField("VALOR_DISTRIBUIDO");
    create<ui::Label>("Label42", Panel17, "Valor Nota");
    DBTextValorNota = create<ui::DbLabel>("DBTextValorNota", Panel17);
    // This one is bound to the invoice, not to the totals query. For an ICMS-transfer invoice of
    // total 0 it therefore shows 0 while "A Distribuir" starts from the credited ICMS.
    DBTextValorNota->setDataSource(DS_Nota);
    DBTextValorNota->setDataField("VALOR_TOTAL");
    // Both members point to the same panel; a change made through one is seen through the other.
    Panel18 = Panel17;

    Q_DistribuicaoCusto->afterOpen = [](data::Dataset& d) { d.fieldByName("VALOR").setDisplayFormat(",0.00"); };
    // Prepares a new row: its key comes from the sequence, it belongs to the current invoice and
    // its origin is "M", which later lets it be changed and deleted here. The value proposed is
    // what is left, so 600.00 distributed out of 1000.00 proposes 400.00. The totals are reopened
    // just before, or an old rest would be proposed; without a totals row the value stays empty.
    Q_DistribuicaoCusto->afterInsert = [this](data::Dataset& d) {
        d.fieldByName("ID_NOTA_ENTRADA_CUSTO").setInteger(U_KALDO::ProximoSequencial("KALDO_MAT.SQ_NOTA_ENTRADA_CUSTO"));
        d.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(chaveNota());
        d.fieldByName("ORIGEM").setString("M");
        ReabreTotalCusto();
        if (!Q_Total_Custo->isEmpty()) d.fieldByName("VALOR").setValue(Q_Total_Custo->fieldByName("A_DISTRIBUIR").value());
    };
    // Each move to another row repeats the totals query, except in situation "F", and then sets
    // the delete controls for the row arrived at, since their state depends on that row's origin.
    Q_DistribuicaoCusto->afterScroll = [this](data::Dataset&) {
        if (situacao() != "F") ReabreTotalCusto();
        botaoExcluiCusto();
    };
    Q_DistribuicaoCusto->beforePost = [this](data::Dataset&) { Q_DistribuicaoCustoBeforePost(); };
    Q_Total_Custo->afterOpen = [](data::Dataset& d) {
        for (data::Field* f : d.fields()) f->setDisplayFormat(",0.00");
    };

    b_AdicionaCusto->onClick = [this] { b_AdicionaCustoClick(); };
    b_ModificaCusto->onClick = [this] { b_ModificaCustoClick(); };
    b_ExcluiCusto->onClick = [this] { b_ExcluiCustoClick(); };
    // A double click and the popup items reach the same methods as the buttons, even while a
    // button is disabled. That is why those methods test the button's enabled state themselves.
    grd_Custo->onDblClick = [this] { b_ModificaCustoClick(); };
    Adiciona4->onClick = [this] { b_AdicionaCustoClick(); };
    Modifica4->onClick = [this] { b_ModificaCustoClick(); };
    Exclui4->onClick = [this] { b_ExcluiCustoClick(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
    Edit2->onExit = [this] { Edit2Exit(); };
    Edit2->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k != ui::key::F3) return;
        // The key is cleared so that F3 is not handled again after the search has opened.
        k = 0;
        SpeedButton2->click();
    };
    // One window is kept for adding, changing and deleting. Q_DistribuicaoCustoBeforePost also
    // calls it, to focus a wrong field and to read the account, so it has to exist before a row is
    // posted.
    F_Nota_Entrada_Detalhe_Custo_Novo = new TF_Nota_Entrada_Detalhe_Custo_Novo(this, *this);
}

// A row from the items' distribution is not deleted here.
void TF_Nota_Entrada_Detalhe_Novo::botaoExcluiCusto() {
    data::Query& d = *Q_DistribuicaoCusto;
    // The tests run from left to right: ORIGEM is read only when the query is open and has a row.
    // A closed or empty list counts as manual, so it does not lock the button by itself.
    bool manual = !d.active() || d.isEmpty() || d.fieldByName("ORIGEM").asString() != "A";
    if (!manual) {
        b_ExcluiCusto->setEnabled(false);
        Exclui4->enabled = false;
    } else if (!em(situacao(), {"F", "C", "R", "O"})) {
        // In situations F, C, R and O nothing is switched on, and the controls keep the state they
        // had. Going from an "A" row to an "M" row thus frees the button in other situations but
        // leaves it disabled in "F". Button and popup item are set as a pair.
        b_ExcluiCusto->setEnabled(true);
        Exclui4->enabled = true;
    }
}

int TF_Nota_Entrada_Detalhe_Novo::VerificaNotasReferenciadas() const {
    Value chave = campo("SEQUENCIAL_NOTA_ENTRADA");
    // An invoice without a key has nothing to look up, so the answer is 0 and the database is not
    // asked. A null from the package function is read as 0 too.
    if (chave.isNull()) return 0;
    Value v = valor({"/*PRG# 1754*/ SELECT kaldo_mat.pkg_nota_entrada.verificanotareferenciada(:sequencial_nota_entrada)",
                     "  REFERENCIADA FROM DUAL"},
                    {{"sequencial_nota_entrada", chave}});
    return v.isNull() ? 0 : int(data::valueAsInteger(v));
}

bool TF_Nota_Entrada_Detalhe_Novo::DocumentosRelacionados() const {
    // The tab comes first: documents loaded behind a hidden tab do not count, and the list is
    // asked for rows only when it is open.
    return TabSheetDocumentos->tabVisible() && q_DocumentosRelacionados->active() && !q_DocumentosRelacionados->isEmpty();
}

// Closing and opening again is what makes the query read rows saved since the last time. The title
// buttons are set last because they depend on the rest just read; call this after every change to
// the distribution, or both stay out of date.
void TF_Nota_Entrada_Detalhe_Novo::ReabreTotalCusto() {
    Q_Total_Custo->close();
    Q_Total_Custo->paramByName("SEQUENCIAL_NOTA_ENTRADA").setValue(campo("SEQUENCIAL_NOTA_ENTRADA"));
    Q_Total_Custo->open();
    botoesTituloPelaDistribuicao();
}

// With the costing system on for the entry date, titles wait until everything is distributed.
void TF_Nota_Entrada_Detalhe_Novo::botoesTituloPelaDistribuicao() {
    Value corte = U_KALDO::ConfigValue("Data_Sistema_Custo_NE");
    Value entrada = campo("DATA_ENTRADA");
    // Leaves the title buttons as they are when there is no cutoff date, no entry date, an entry
    // before the cutoff, or origin "R". An entry on the cutoff day itself already falls under the
    // costing rule.
    if (corte.isNull() || entrada.isNull() || numero(corte) > numero(entrada) || texto("ORIGEM") == "R") return;
    // Without a totals row, as for an invoice with no entry category, the rest is taken as 0 and
    // the titles are not held back.
    double falta = Q_Total_Custo->active() && !Q_Total_Custo->isEmpty()
                       ? centavos(Q_Total_Custo->fieldByName("A_DISTRIBUIR").asFloat())
                       : 0;
    bool livre = v_credito_icms_ativo_permanente == 0;
    if (falta != 0) {
        // The grid stays usable so that the titles can still be looked at; only the buttons are
        // switched off. A negative rest holds the titles back just as a positive one does.
        grd_Titulo->setEnabled(true);
        botoesTitulo(false);
    } else if (situacao() != "F" && vObrigatorioTituloPagar != 2) {
        botoesTitulo(livre);
    } else {
        // Everything is switched off first and the due-date change is then given back on its own.
        // In the reverse order botoesTitulo would have the last word over these two controls.
        botoesTitulo(false);
        b_modifica_vencimento->setEnabled(livre);
        Modifica2->enabled = livre;
    }
}

// The same date comparison as for the title buttons, but here an entry before the cutoff is
// refused with a message. If either date is missing the action goes on, and equal dates pass.
void TF_Nota_Entrada_Detalhe_Novo::verificaDataCusto() {
    Value corte = U_KALDO::ConfigValue("Data_Sistema_Custo_NE");
    Value entrada = campo("DATA_ENTRADA");
    if (!corte.isNull() && !entrada.isNull() && numero(corte) > numero(entrada))
        recusa("Data de Entrada menor que a Data do Sistema de Custo!!!");
}

// Returns the right to delete a distribution first and the right to alter one with approved titles
// second; callers unpack them in that order. The first is also required for changing a row. USER
// is the database login, and a login without an employee row gives two nulls, which numero reads
// as denied.
std::pair<Value, Value> TF_Nota_Entrada_Detalhe_Novo::permissaoDistribuicao() const {
    // a right not given is a right denied
    auto f = abre({"/*PRG #4050*/ SELECT NVL(PERMITE_EXCLUIR_DISTRIB_FIN, 0) PERMITE_EXCLUIR_DISTRIB_FIN,",
                   "       NVL(ALTERAR_DISTRIBUICAO, 0) ALTERAR_DISTRIBUICAO FROM KALDO_RH.FUNCIONARIO WHERE USERNAME = USER"});
    if (f->isEmpty()) return {};
    return {f->field(0).value(), f->field(1).value()};
}

// Opens a new row once the entry date is accepted, the invoice is saved and something is left to
// distribute.
void TF_Nota_Entrada_Detalhe_Novo::b_AdicionaCustoClick() {
    if (!b_AdicionaCusto->enabled()) return;
    verificaDataCusto();
    // The totals query reads the invoice from its table, so a total still being edited would not
    // be seen; saving first makes the rest below match the screen.
    if (editando(nota())) gravaNota();
    ReabreTotalCusto();
    // Both halves are needed: a rest of 0 alone also fits an invoice with total 0 and no rows,
    // which may still get its first row. Only a rest of 0 with something already distributed is
    // refused.
    if (!Q_Total_Custo->isEmpty() && centavos(Q_Total_Custo->fieldByName("A_DISTRIBUIR").asFloat()) == 0 &&
        Q_Total_Custo->fieldByName("VALOR_DISTRIBUIDO").asFloat() > 0)
        recusa("Não há mais Saldo a ser Distribuído!!!");
    F_Nota_Entrada_Detalhe_Custo_Novo->NovoRegistro(*Q_DistribuicaoCusto);
    ReabreTotalCusto();
}

// The origin checks come before the button's state, so a double click on a row made from the items
// explains why it cannot be changed instead of doing nothing. After them come the user's rights,
// the saving of the invoice and the window.
void TF_Nota_Entrada_Detalhe_Novo::b_ModificaCustoClick() {
    data::Query& c = *Q_DistribuicaoCusto;
    if (c.isEmpty()) return;
    // Counts the cost objects given to the invoice's items under this row's budget item. If there
    // are any, the row is the result of the items' distribution and has to be changed there,
    // whatever its ORIGEM says.
    Value itens = valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA",
                         " WHERE SEQUENCIAL_NOTA_ENTRADA = :nota AND CODIGO_EMPENHO = :empenho"},
                        {{"nota", chaveNota()}, {"empenho", c.fieldByName("CODIGO_EMPENHO").value()}});
    if (numero(itens) > 0)
        recusa("Não é permitido alterar esta Distribuição Financeira pois ela é proveniente da distribuição do item. "
               "Por favor, altere a distribuição pelo item !",
               ui::MsgType::Information);
    if (c.fieldByName("ORIGEM").asString() == "A")
        recusa("Não é permitido alterar esta Distribuição Financeira pois ela é proveniente da distribuição do item.\r"
               "Caso deseje alterá-lo, verifique as configurações de Conta Contábil e Objeto de Custo do Material!",
               ui::MsgType::Information);
    if (!b_ModificaCusto->enabled()) return;
    ImportacaoGravando = false;
    auto [permite, alterar] = permissaoDistribuicao();
    if (numero(permite) == 0)
        recusa("Usuário não possui permissão para alterar a Distribuição Financeira !", ui::MsgType::Information);
    if (numero(U_KALDO::ConfigValue("APROVACAO_PAGAMENTO")) == 1) {
        data::Query& t = *Q_Titulo_Pagar;
        for (; !t.eof(); t.next()) {
            std::string sit = t.fieldByName("SITUACAO_APROVACAO").asString();
            // With payment approval in use, a title in state "A" or "V" locks the distribution for
            // users without the second right; a title of origin "P" does not.
            if ((sit == "A" || sit == "V") && t.fieldByName("ORIGEM").asString() != "P" && numero(alterar) == 0)
                recusa("Usuário não possui permissão para alterar a Distribuição Financeira de Títulos Aprovados ou Vistados !",
                       ui::MsgType::Information);
        }
    }
    // a save that fails is reported and undone, and the row still opens
    try {
        if (editando(nota()) && situacao() != "F") gravaNota();
    } catch (const std::exception& e) {
        // a refusal has shown its own box
        if (!dynamic_cast<const rtl::Abort*>(&e)) ui::messageBox(e.what(), "Atenção", ui::MsgType::Warning);
        // An invoice still in edit after the failed save is cancelled first, which drops the
        // values that could not be saved, and is then put back into edit.
        if (editando(nota())) nota().cancel();
        editaNota();
    }
    F_Nota_Entrada_Detalhe_Custo_Novo->vchecaFormShow = false;
    F_Nota_Entrada_Detalhe_Custo_Novo->AlteraRegistro(c);
    ReabreTotalCusto();
}

// The button's state is tested because the popup item calls this method too; botaoExcluiCusto has
// already disabled it for rows that come from the items. The rights are checked before the window
// is asked to delete, and the totals are read again afterwards.
void TF_Nota_Entrada_Detalhe_Novo::b_ExcluiCustoClick() {
    if (!b_ExcluiCusto->enabled() || Q_DistribuicaoCusto->isEmpty()) return;
    auto [permite, alterar] = permissaoDistribuicao();
    if (numero(permite) == 0)
        recusa("Usuário não possui permissão para excluir a Distribuição Financeira !", ui::MsgType::Information);
    if (numero(U_KALDO::ConfigValue("APROVACAO_PAGAMENTO")) == 1 && !Q_Titulo_Pagar->isEmpty()) {
        std::string sit = Q_Titulo_Pagar->fieldByName("SITUACAO_APROVACAO").asString();
        if ((sit == "A" || sit == "V") && Q_Titulo_Pagar->fieldByName("ORIGEM").asString() != "P" && numero(alterar) == 0)
            recusa("Usuário não possui permissão para excluir a Distribuição Financeira de Títulos Aprovados ou Vistados !",
                   ui::MsgType::Information);
    }
    F_Nota_Entrada_Detalhe_Custo_Novo->ExcluiRegistro(*Q_DistribuicaoCusto);
    ReabreTotalCusto();
}

// Checks the row in four stages and refuses it by throwing Abort, which leaves before the post.
// The order counts: stage 3 turns the typed account number into the key that is saved, and stage 4
// runs only with the unified chart of accounts. Where a field of the window is at fault, it gets
// the focus before the exception.
void TF_Nota_Entrada_Detalhe_Novo::Q_DistribuicaoCustoBeforePost() {
    data::Query& c = *Q_DistribuicaoCusto;
    TF_Nota_Entrada_Detalhe_Custo_Novo& editor = *F_Nota_Entrada_Detalhe_Custo_Novo;
    Value empenho = c.fieldByName("CODIGO_EMPENHO").value();
    Value objeto = c.fieldByName("CODIGO_OBJETO_CUSTO").value();
    Value empresa = campo("CODIGO_EMPRESA");
    Value chave = chaveNota();
    auto erro = [](const std::string& msg) { recusa(msg, ui::MsgType::Error); };
    // 1. the budget item and cost object allowed for the user
    if (!empenho.isNull() && !objeto.isNull()) {
        // With separate charts, the pair must be registered for the company and the cost object
        // allowed for the logged-in user. A row with only one of the two codes skips this stage.
        if (plano_contas_unificado_ == 0) {
            Value n = valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_GER.OBJETO_CUSTO_FUNCIONARIO OCF",
                             "  JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO",
                             "  JOIN KALDO_GER.EMPENHO_CONTA EC ON EC.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO",
                             " WHERE F.USERNAME = USER AND OCF.CODIGO_OBJETO_CUSTO = :objeto",
                             "   AND EC.CODIGO_EMPENHO = :empenho AND EC.CODIGO_EMPRESA = :EMPRESA"},
                            {{"objeto", objeto}, {"empenho", empenho}, {"EMPRESA", empresa}});
            if (numero(n) == 0) {
                ui::messageDlg("Objeto Custo e Empenho não cadastrados ou não permitido para o usuário!",
                               ui::MsgType::Warning, ui::Buttons_OK);
                editor.FocaObjetoCusto();
                throw rtl::Abort();
            }
        } else {
            // With the unified chart, the budget item's code is at the same time an account
            // number, hence CC.CONTA = :empenho. Only accounts without children and active cost
            // objects count. EMPRESA, REFERENCIADA and SEQUENCIAL_NOTA_ENTRADA are not named in
            // the text here; they serve the conditions added by the helper functions.
            auto q = abre({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_GER.OBJETO_CUSTO O",
                           "  JOIN KALDO_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                           "  JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO AND F.USERNAME = USER",
                           "  JOIN KALDO_FIS.CONTA_CONTABIL CC ON CC.CONTA = :empenho AND " + pagar::ContaDaEmpresaSql("CC"),
                           "  LEFT JOIN KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO ON CO.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL",
                           "   AND CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                           " WHERE O.CODIGO_OBJETO_CUSTO = :objeto AND O.ATIVO = 1",
                           "   AND KALDO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0" +
                               purchases::RestricaoNotaReferenciadaSql("CC")},
                          {{"empenho", empenho},
                           {"objeto", objeto},
                           {"EMPRESA", empresa},
                           {"REFERENCIADA", Value(VerificaNotasReferenciadas())},
                           {"SEQUENCIAL_NOTA_ENTRADA", chave}});
            // Not finding the pair is a refusal only when the account asks for a cost object, that
            // is, when possuiObjetoCusto is above 1. The account looked at is that of the
            // invoice's own CODIGO_EMPENHO.
            if (numero(q->field(0).value()) == 0 &&
                pagar::LeContaDoEmpenho(campo("CODIGO_EMPENHO"), empresa).possuiObjetoCusto > 1) {
                ui::messageDlg("Objeto Custo e Conta Contábil não cadastrados ou não permitido para o usuário!",
                               ui::MsgType::Warning, ui::Buttons_OK);
                editor.FocaObjetoCusto();
                throw rtl::Abort();
            }
        }
    }
    // 2. the budget item's group
    if (!empenho.isNull()) {
        Value tipo = valor({"/*PRG# 1754*/ SELECT G.TIPO FROM KALDO_GER.EMPENHO E",
                            "  JOIN KALDO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO",
                            " WHERE E.CODIGO_EMPENHO = :empenho"},
                           {{"empenho", empenho}});
        // A budget item without a group gives an empty type and is refused like any type other
        // than "D" or "I".
        std::string t = tipo.isNull() ? std::string() : data::valueAsString(tipo);
        if (t != "D" && t != "I")
            erro("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !");
    }
    // 3. the account
    if (!c.fieldByName("CONTA").isNull()) {
        auto q = abre({"/*PRG# 1754*/ SELECT CC.CODIGO_CONTA_CONTABIL,",
                       "       KALDO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) FILHOS",
                       "  FROM KALDO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = :conta AND " + pagar::ContaDaEmpresaSql("CC")},
                      {{"conta", c.fieldByName("CONTA").value()}, {"EMPRESA", empresa}});
        // No row means the number does not exist for this company; a 1 in the second column means
        // the account has accounts below it. Emptiness is tested first, since there is no field to
        // read otherwise.
        if (q->isEmpty() || q->field(1).asInteger() == 1) {
            ui::messageDlg(q->isEmpty() ? "Conta Contábil inválida !" : "Conta Contábil não é do último nível !",
                           ui::MsgType::Error, ui::Buttons_OK);
            editor.FocaConta();
            throw rtl::Abort();
        }
        // CONTA is what the user types, but the insert and update statements save only this key.
        // Without this line the row would keep the account it had before.
        c.fieldByName("CODIGO_CONTA_CONTABIL").setValue(q->field(0).value());
    }
    // 4. the unified chart: the account's cost objects and its being a financial account
    if (editor.plano_contas_unificado != 1) return;
    // The account read on the next line is held by the window, so it has to be brought up to this
    // row's budget item first.
    editor.verifica_conta_contabil(empenho);
    const pagar::ContaDoEmpenho& conta = editor.Q_ContaContabil();
    if (conta.possuiObjetoCusto >= 1) {
        // An empty cost object matches no row either, so for such an account leaving it out is
        // refused as well.
        Value n = valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_GER.OBJETO_CUSTO O",
                         "  JOIN KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO ON CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                         " WHERE O.CODIGO_OBJETO_CUSTO = :objeto AND O.ATIVO = 1 AND CO.CODIGO_CONTA_CONTABIL = :conta"},
                        {{"objeto", c.fieldByName("CODIGO_OBJETO_CUSTO").value()}, {"conta", conta.codigoContaContabil}});
        if (numero(n) == 0) erro("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
    }
    if (conta.possuiCentroCusto == 0 && !c.fieldByName("CODIGO_OBJETO_CUSTO").isNull())
        erro("Objeto de Custo não Permitido! A Conta Contábil " + c.fieldByName("CODIGO_EMPENHO").asString() +
             " não requer Objeto de Custo! Verifique o Cadastro de Plano de Contas !");
    if (empenho.isNull()) return;
    // The last check asks for an active budget item of financial type 1 whose code is also an
    // account of the company with no children. It repeats part of stage 1 because that stage is
    // skipped when the row has no cost object.
    Value valido = valor({"/*PRG# 1754*/ SELECT COUNT(*) FROM KALDO_GER.EMPENHO EP",
                          "  JOIN KALDO_FIS.CONTA_CONTABIL CC ON CC.CONTA = EP.CODIGO_EMPENHO",
                          " WHERE EP.CODIGO_EMPENHO = :empenho AND EP.ATIVO = 1 AND EP.TIPO_EMPENHO_FINANCEIRO = 1",
                          "   AND " + pagar::ContaDaEmpresaSql("CC"),
                          "   AND KALDO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0" +
                              purchases::RestricaoNotaReferenciadaSql("CC")},
                         {{"empenho", empenho},
                          {"EMPRESA", empresa},
                          {"REFERENCIADA", Value(VerificaNotasReferenciadas())},
                          {"SEQUENCIAL_NOTA_ENTRADA", chave}});
    if (numero(valido) == 0)
        erro("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É necessário "
             "configurá-la no cadastro de Plano de Contas! ");
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton2Click() {
    if (Edit2->canFocus()) Edit2->setFocus();
    Value v = PesquisaGlobal5().Open("/*PRG# 1754*/ SELECT ID_TABELA_RATEIO \"Tabela\", DESCRICAO \"Descrição\"\n"
                                      "  FROM KALDO_GER.TABELA_RATEIO\n",
                                      1, 2, 1, pgWordSearch, "");
    // Closing the search without a choice leaves the typed table and its description as they were.
    if (v.isNull()) return;
    Edit2->setText(data::valueAsString(v));
    Edit2Exit();
}

void TF_Nota_Entrada_Detalhe_Novo::Edit2Exit() {
    std::string t = Edit2->text();
    double id = 0;
    // Only digits and spaces are looked up. "12" shows the table's description, while "12a" or an
    // empty text clears the label without asking the database.
    bool numeroValido = !t.empty() && t.find_first_not_of("0123456789 ") == std::string::npos;
    if (numeroValido) id = std::atof(t.c_str());
    Value nome = numeroValido ? U_KALDO::RetornaCampo("KALDO_GER.TABELA_RATEIO", "DESCRICAO", "ID_TABELA_RATEIO", "",
                                                      Value(id))
                              : Value();
    Label39->setCaption(nome.isNull() ? std::string() : data::valueAsString(nome));
}

// Adds the rows of an apportionment table to the invoice. The invoice is saved first because the
// rows are created in the database from its key, not in the grid.
void TF_Nota_Entrada_Detalhe_Novo::SpeedButton3Click() {
    verificaDataCusto();
    if (editando(nota())) gravaNota();
    if (Edit2->text().empty()) return;
    // Refreshes the description, so that the question below names the table now in the field.
    Edit2Exit();
    if (ui::messageDlg("Deseja incluir a Distribuição Financeira com base na Tabela " + Label39->caption() + "?",
                       ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    double id = std::atof(Edit2->text().c_str());
    // The block commits by itself, so the added rows stay even if the user then cancels the
    // invoice. They bypass the grid's query and its beforePost checks, which is why the query has
    // to be closed and opened again afterwards.
    executa({"/*PRG# 1754*/ BEGIN kaldo_ger.pkg_tabela_rateio_item.incluir_nota_entrada_custo(:p_id_tabela_rateio,",
             "  :p_sequencial_nota_entrada); COMMIT; END;"},
            {{"p_id_tabela_rateio", Value(id)}, {"p_sequencial_nota_entrada", chaveNota()}});
    Q_DistribuicaoCusto->close();
    Q_DistribuicaoCusto->open();
    ReabreTotalCusto();
}
