// The title editor's "Distribuição Financeira" tab: the cost lines of the title, their
// checks, the lines made from a purchase invoice or an apportionment table, and the check
// that the lines add up to the title's value.
#include <cmath>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "payables/ContaContabil.h"
#include "payables/DetalheComum.h"
#include "payables/Regras.h"
#include "payables/Satelites.h"
#include "payables/U_GerarParcelasContasPagar.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using namespace pagar::detalhe;
using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;

namespace {

// A null value reads as 0, so an unset flag or a missing configuration value behaves like one that
// is switched off.
long long inteiro(const Value& v) { return v.isNull() ? 0 : data::valueAsInteger(v); }

// Shows the message and then throws rtl::Abort, so a check can be one line and the code after it
// may rely on the condition. In the before-post and before-delete handlers that exception is what
// stops the line from being posted or deleted.
[[noreturn]] void recusa(const std::string& texto, ui::MsgType tipo = ui::MsgType::Warning) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

} // namespace

// Builds the tab in dependency order: queries first, then the controls bound to them, then the
// handlers. PageControl1, PopupMenu2 and the three menu items are used without being created here,
// so they must exist before this runs. The last two binding targets differ: the title value comes
// from the list form's data source, the totals from Q_Total_Custo.
void TF_Titulo_Pagar_Detalhe::CriaAbaDistribuicao() {
    TabSheet2 = create<ui::TabSheet>("TabSheet2", PageControl1, "Distribuição Financeira");
    Q_Custo_Titulo_Pagar = create<data::Query>("Q_Custo_Titulo_Pagar", "Data_Base");
    // EMPENHO is an inner join, so a line without a commitment would not be listed; the cost
    // object and the history are optional and use outer joins. The DECODE keeps the object's
    // description null when there is no object. Without it the concatenation would give "() ",
    // because Oracle treats null as empty text there.
    Q_Custo_Titulo_Pagar->sql = {
        "/*PRG #4044*/ SELECT C.ID_CUSTO_TITULO_PAGAR, C.SEQUENCIAL_TITULO_PAGAR, C.CODIGO_EMPENHO, C.CODIGO_OBJETO_CUSTO,",
        "       C.VALOR, C.ORIGEM, C.OBSERVACAO, C.ID_HISTORICO,",
        "       DECODE(C.CODIGO_OBJETO_CUSTO, NULL, NULL,",
        "              '(' || TRIM(TO_CHAR(O.CODIGO_OBJETO_CUSTO)) || ') ' || TRIM(O.DESCRICAO)) DESCRICAO_OBJETO_CUSTO,",
        "       '(' || TRIM(TO_CHAR(E.CODIGO_EMPENHO)) || ') ' || TRIM(E.DESCRICAO) DESCRICAO_EMPENHO,",
        "       H.CODIGO_HISTORICO, H.DESCRICAO DESCRICAO_HISTORICO",
        "  FROM KALDO_FIN.CUSTO_TITULO_PAGAR C",
        "  JOIN KALDO_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO",
        "  LEFT JOIN KALDO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO",
        "  LEFT JOIN KALDO_FIS.HISTORICO H ON H.ID_HISTORICO = C.ID_HISTORICO",
        " WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR",
        " ORDER BY C.CODIGO_OBJETO_CUSTO"};
    Upd_Custo_Titulo_Pagar = create<data::UpdateSql>("Upd_Custo_Titulo_Pagar");
    // The row is found by the old key value, and the description columns are left out because they
    // belong to the joined tables. ORIGEM is selected but written neither here nor in the insert.
    Upd_Custo_Titulo_Pagar->modifySql = {
        "/*PRG #4044*/ UPDATE KALDO_FIN.CUSTO_TITULO_PAGAR SET SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR,",
        "  CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO = :CODIGO_EMPENHO, VALOR = :VALOR,",
        "  OBSERVACAO = :OBSERVACAO, ID_HISTORICO = :ID_HISTORICO",
        " WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR"};
    // A line posted without a value is stored as 0 rather than null, which keeps it countable in
    // the SUM of the totals query.
    Upd_Custo_Titulo_Pagar->insertSql = {
        "/*PRG #4044*/ INSERT INTO KALDO_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR,",
        "  CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, OBSERVACAO, ID_HISTORICO)",
        "VALUES (:ID_CUSTO_TITULO_PAGAR, :SEQUENCIAL_TITULO_PAGAR, :CODIGO_OBJETO_CUSTO, :CODIGO_EMPENHO,",
        "  DECODE(:VALOR, NULL, 0, :VALOR), :OBSERVACAO, :ID_HISTORICO)"};
    Upd_Custo_Titulo_Pagar->deleteSql = {
        "/*PRG #4044*/ DELETE FROM KALDO_FIN.CUSTO_TITULO_PAGAR WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR"};
    // The select joins several tables, so the dataset needs the three statements above to know how
    // to write a line. With cached updates a post changes the dataset's buffer, and the statements
    // run when the updates are applied.
    Q_Custo_Titulo_Pagar->setCachedUpdates(true);
    Q_Custo_Titulo_Pagar->setUpdateObject(Upd_Custo_Titulo_Pagar);
    DS_Custo_Titulo_Pagar = create<data::DataSource>("DS_Custo_Titulo_Pagar", Q_Custo_Titulo_Pagar);
    Q_Total_Custo = create<data::Query>("Q_Total_Custo", "Data_Base");
    // Grouping by the title's value gives no row at all for a title without lines, where a plain
    // SUM would give a row of nulls. The code that reads the totals relies on this and tests
    // isEmpty. With a title of 1000 and lines of 300 and 450, the row holds 750 distributed and
    // 250 left. It reads the stored lines, not those still in the dataset's cache.
    Q_Total_Custo->sql = {"/*PRG #4044*/ SELECT SUM(C.VALOR) VALOR_DISTRIBUIDO, T.VALOR - SUM(C.VALOR) A_DISTRIBUIR",
                          "  FROM KALDO_FIN.CUSTO_TITULO_PAGAR C",
                          "  JOIN KALDO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR",
                          " WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR",
                          " GROUP BY T.VALOR"};
    DS_Total_Custo = create<data::DataSource>("DS_Total_Custo", Q_Total_Custo);

    auto* barra = create<ui::Panel>("PanelCustoBotoes", TabSheet2);
    barra->setAlign(ui::Align::Top);
    b_adiciona = create<ui::Button>("b_adiciona", barra, "A&diciona");
    b_modifica = create<ui::Button>("b_modifica", barra, "M&odifica");
    b_exclui = create<ui::Button>("b_exclui", barra, "E&xclui");
    Panel12 = create<ui::Panel>("Panel12", barra, "Tabela");
    Edit2 = create<ui::Edit>("Edit2", Panel12);
    SpeedButton4 = create<ui::Button>("SpeedButton4", Panel12, "...");
    SpeedButton4->setKind(ui::ButtonKind::Speed);
    SpeedButton5 = create<ui::Button>("SpeedButton5", Panel12, "Aplicar");
    SpeedButton5->setKind(ui::ButtonKind::Speed);
    Label44 = create<ui::Label>("Label44", Panel12, "");
    // The apportionment table controls start hidden.
    Panel12->setVisible(false);
    DBGrid2 = create<ui::Grid>("DBGrid2", TabSheet2);
    DBGrid2->setAlign(ui::Align::Client);
    DBGrid2->setDataSource(DS_Custo_Titulo_Pagar);
    // Lines are not typed into the grid: they are changed through the buttons and their dialog, so
    // the permission check in the click handlers comes first.
    DBGrid2->setReadOnly(true);
    DBGrid2->addColumn("VALOR", "Valor");
    DBGrid2->addColumn("DESCRICAO_OBJETO_CUSTO", "Objeto Custo");
    DBGrid2->addColumn("DESCRICAO_EMPENHO", "Empenho");
    DBGrid2->setPopupMenu(PopupMenu2);
    auto* totais = create<ui::Panel>("PanelCustoTotais", TabSheet2);
    totais->setAlign(ui::Align::Bottom);
    create<ui::Label>("LabelValorTitulo", totais, "Valor Título");
    DBTextValorTitulo = liga(create<ui::DbLabel>("DBTextValorTitulo", totais), lista_.DS_TituloPagar, "VALOR");
    create<ui::Label>("LabelDistribuido", totais, "Distribuído");
    DBTextDistribuido = liga(create<ui::DbLabel>("DBTextDistribuido", totais), DS_Total_Custo, "VALOR_DISTRIBUIDO");
    create<ui::Label>("LabelADistribuir", totais, "A Distribuir");
    // Left unbound here because its source depends on whether the title has lines;
    // ReabreTotalCusto binds it each time it runs.
    DBText12 = create<ui::DbLabel>("DBText12", totais);

    Q_Custo_Titulo_Pagar->afterOpen = [this](data::Dataset& d) {
        if (data::Field* f = d.findField("VALOR")) f->setDisplayFormat("##,###,##0.00");
    };
    Q_Custo_Titulo_Pagar->afterInsert = [this](data::Dataset&) { Q_Custo_Titulo_PagarAfterInsert(); };
    Q_Custo_Titulo_Pagar->beforePost = [this](data::Dataset&) { Q_Custo_Titulo_PagarBeforePost(); };
    Q_Custo_Titulo_Pagar->beforeDelete = [this](data::Dataset&) { Q_Custo_Titulo_PagarBeforeDelete(); };
    // Moving to another line also refreshes the totals, so code that scrolls or reopens the cost
    // query causes a further query on the totals.
    Q_Custo_Titulo_Pagar->afterScroll = [this](data::Dataset&) { ReabreTotalCusto(); };
    // Posting a line can make the invoice's package generate the title's costs and reopen this
    // same query; see the conditions in GeraCustoTituloPagar.
    Q_Custo_Titulo_Pagar->afterPost = [this](data::Dataset&) { GeraCustoTituloPagar(); };
    b_adiciona->onClick = [this] { b_adicionaClick(); };
    b_modifica->onClick = [this] { b_modificaClick(); };
    b_exclui->onClick = [this] { b_excluiClick(); };
    // The menu items and the double click press the matching button instead of calling its
    // handler, so all the routes share one path and one permission check.
    Adiciona1->onClick = [this] { b_adiciona->click(); };
    Modifica1->onClick = [this] { b_modifica->click(); };
    Exclui1->onClick = [this] { b_exclui->click(); };
    DBGrid2->view()->onDblClick = [this] { b_modifica->click(); };
    SpeedButton4->onClick = [this] { SpeedButton4Click(); };
    SpeedButton5->onClick = [this] { SpeedButton5Click(); };
    Edit2->onExit = [this] { Edit2Exit(); };
    // F3 opens the table search. Setting the key to 0 marks it as handled, so it is not processed
    // further.
    Edit2->onKeyDown = [this](int& k, ui::ShiftState) {
        if (k != ui::key::F3) return;
        k = 0;
        SpeedButton4->click();
    };
}

// Reads the totals again for the current title and picks what the "A Distribuir" label shows. It
// is called after a scroll, a new line and a deletion, and callers read Q_Total_Custo right after
// it.
void TF_Titulo_Pagar_Detalhe::ReabreTotalCusto() {
    reabre(*Q_Total_Custo, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
    // The display mask is a column that the title's query may lack, hence the findField test;
    // without it the totals get an empty format.
    std::string mascara = T().findField("MASCARA") ? campo("MASCARA").asString() : std::string();
    for (data::Field* f : Q_Total_Custo->fields()) f->setDisplayFormat(mascara);
    bool temLinha = !Q_Total_Custo->isEmpty();
    // With no lines there is no totals row, and what is left to distribute is the whole title, so
    // the label falls back to the title's own VALOR.
    DBText12->setDataSource(temLinha ? DS_Total_Custo : lista_.DS_TituloPagar);
    DBText12->setDataField(temLinha ? "A_DISTRIBUIR" : "VALOR");
}

// Checks two rights of the logged-in database user and aborts if one is missing. acao indexes the
// verb used in the messages: 0 add, 1 change, 2 delete; other values would read outside the array.
void TF_Titulo_Pagar_Detalhe::VerificaPermissaoDistribuicao(int acao) {
    static const char* acoes[] = {"adicionar", "alterar", "excluir"};
    std::string nome = acoes[acao];
    auto f = abre({"/*PRG #4044*/ SELECT PERMITE_EXCLUIR_DISTRIB_FIN, ALTERAR_DISTRIBUICAO FROM KALDO_RH.FUNCIONARIO",
                   " WHERE USERNAME = USER"});
    // The basic right must be granted explicitly: a user without an employee row, a null flag and
    // a 0 flag are all refused. The same column covers adding, changing and deleting.
    if (f->isEmpty() || inteiro(f->field(0).value()) == 0)
        recusa("Usuário não possui permissão para " + nome + " a Distribuição Financeira !", ui::MsgType::Information);
    std::string situacao = campo("SITUACAO_APROVACAO").asString();
    // The second right matters just when payment approval is switched on, the title's approval
    // status is A or V, and its origin is not P. In other cases the basic right is enough.
    if (inteiro(U_KALDO::ConfigValue("APROVACAO_PAGAMENTO")) != 1 || (situacao != "A" && situacao != "V") ||
        campo("ORIGEM").asString() == "P")
        return;
    // Here null counts as permitted, the opposite of the first flag: only a stored 0 refuses.
    if (!f->field(1).isNull() && inteiro(f->field(1).value()) == 0)
        recusa("Usuário não possui permissão para " + nome + " a Distribuição Financeira de Títulos Aprovados ou Vistados !",
               ui::MsgType::Information);
}

void TF_Titulo_Pagar_Detalhe::b_adicionaClick() {
    VerificaPermissaoDistribuicao(0);
    // Comparing the current value with the old one tells whether the title's amount has been
    // changed since it was read.
    bool valorGuardado = campo("VALOR").value() == campo("VALOR").oldValue();
    // An existing title with an unchanged amount that is not yet being edited is only put into
    // edit mode by this click. No line is opened; the next click, with the title in edit, goes on
    // to the code below.
    if (!inserindo() && valorGuardado && T().state() != data::DatasetState::Edit) {
        editaTitulo();
        desabilita_origem_avulso();
        return;
    }
    // The title is saved before the line is opened, because the new line carries the title's key
    // and its proposed value comes from a query on the stored title.
    Gravar();
    // In this mode the insert is done here and the dialog merely shown; otherwise NovoRegistro
    // receives the query and starts the line itself. Either way Q_Custo_Titulo_PagarAfterInsert
    // fills the new line's defaults.
    if (modoDevolucao()) {
        Q_Custo_Titulo_Pagar->insert();
        F_Titulo_Pagar_Detalhe_Custo->showModal();
    } else {
        editaTitulo();
        F_Titulo_Pagar_Detalhe_Custo->plano_contas_unificado = plano_contas_unificado;
        F_Titulo_Pagar_Detalhe_Custo->NovoRegistro(*Q_Custo_Titulo_Pagar);
    }
    // The save ended the title's edit, so it is reopened for the user to carry on.
    editaTitulo();
    desabilita_origem_avulso();
}

void TF_Titulo_Pagar_Detalhe::b_modificaClick() {
    VerificaPermissaoDistribuicao(1);
    if (!b_modifica->enabled() || Q_Custo_Titulo_Pagar->isEmpty()) return;
    // A new title, or one whose amount was changed, is saved first so that the stored title and
    // its lines are compared on the same amount. An unchanged title skips the save.
    if (inserindo() || campo("VALOR").value() != campo("VALOR").oldValue()) {
        Gravar();
        Q_Custo_Titulo_Pagar->edit();
    }
    // The dialog keeps its own copy of the chart mode, so it must be set before the dialog is
    // used.
    F_Titulo_Pagar_Detalhe_Custo->plano_contas_unificado = plano_contas_unificado;
    if (modoDevolucao()) {
        Q_Custo_Titulo_Pagar->edit();
        F_Titulo_Pagar_Detalhe_Custo->showModal();
    } else {
        F_Titulo_Pagar_Detalhe_Custo->AlteraRegistro(*Q_Custo_Titulo_Pagar);
    }
}

void TF_Titulo_Pagar_Detalhe::b_excluiClick() {
    VerificaPermissaoDistribuicao(2);
    if (Q_Custo_Titulo_Pagar->isEmpty()) return;
    if (modoDevolucao()) {
        Q_Custo_Titulo_Pagar->deleteRecord();
    } else {
        F_Titulo_Pagar_Detalhe_Custo->ExcluiRegistro(*Q_Custo_Titulo_Pagar);
    }
    // The totals must be read again here, since the figures from before the deletion would
    // understate what is missing.
    ReabreTotalCusto();
    // With no line left there is no totals row, so the whole title value is missing. For a title
    // of 1000 with one remaining line of 600, the message reports 400. This only warns: the
    // deletion stands, and a total that matches or exceeds the title stays silent.
    double falta = Q_Total_Custo->isEmpty() ? campo("VALOR").asFloat() : Q_Total_Custo->fieldByName("A_DISTRIBUIR").asFloat();
    if (Q_Total_Custo->isEmpty() || falta > 0)
        ui::messageDlg("Atenção! Faltam " + rtl::formatFloat("##,###,##0.00", falta) +
                           " a serem distribuídos na apuração dos custos!!!",
                       ui::MsgType::Warning, ui::Buttons_OK);
}

// Fills the defaults of a new line as soon as the insert starts, before the user sees it. The key
// is taken from the sequence now, so a cancelled line leaves a gap in the numbering.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterInsert() {
    data::Query& c = *Q_Custo_Titulo_Pagar;
    c.fieldByName("ID_CUSTO_TITULO_PAGAR").setInteger(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_CUSTO_TITULO_PAGAR"));
    c.fieldByName("SEQUENCIAL_TITULO_PAGAR").setValue(campo("SEQUENCIAL_TITULO_PAGAR").value());
    ReabreTotalCusto();
    // Proposes what is still to be distributed, which is why the totals are reopened just above.
    // For a title of 1000 with 750 in lines the new line starts at 250; the first line starts at
    // the full 1000.
    c.fieldByName("VALOR").setValue(Q_Total_Custo->isEmpty() ? campo("VALOR").value()
                                                              : Q_Total_Custo->fieldByName("A_DISTRIBUIR").value());
}

// A line of an invoice's title entered after the cost cutover is set by the invoice's own
// apportionment.
void TF_Titulo_Pagar_Detalhe::ValidaNotaCustoNE(bool exclusao) {
    // The rule concerns titles linked to an incoming invoice and with origin M; others may change
    // their lines freely.
    if (campo("SEQUENCIAL_NOTA_ENTRADA").isNull() || campo("ORIGEM").asString() != "M") return;
    auto nota = abre({"/*PRG #4044*/ SELECT ORIGEM, DATA_ENTRADA FROM KALDO_MAT.NOTA_ENTRADA",
                      " WHERE SEQUENCIAL_NOTA_ENTRADA = :N"},
                     {{"N", campo("SEQUENCIAL_NOTA_ENTRADA").value()}});
    // The invoice itself must also have origin M and an entry date, otherwise there is nothing to
    // compare with the cutover.
    if (nota->isEmpty() || nota->field(0).asString() != "M" || nota->field(1).isNull()) return;
    Value corte = U_KALDO::ConfigValue("Data_Sistema_Custo_NE");
    // Without a configured cutover the rule is off. An invoice entered before the cutover is
    // exempt, while one entered exactly at it is already covered.
    if (corte.isNull() || data::valueAsDateTime(corte).value > nota->field(1).asDateTime().value) return;
    data::Query& c = *Q_Custo_Titulo_Pagar;
    // Changing only the amount, the note or the history of an existing line is allowed. Adding a
    // line, deleting one, or changing its commitment or cost object is refused.
    bool mudou = exclusao || c.state() == data::DatasetState::Insert ||
                 c.fieldByName("CODIGO_EMPENHO").value() != c.fieldByName("CODIGO_EMPENHO").oldValue() ||
                 c.fieldByName("CODIGO_OBJETO_CUSTO").value() != c.fieldByName("CODIGO_OBJETO_CUSTO").oldValue();
    if (mudou)
        recusa("Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de Entrada, "
               "é necessário ajustar a Distribuição Financeira da Nota!",
               ui::MsgType::Error);
}

// Runs the line's checks before it is posted; the first that fails shows its message and aborts,
// so later ones are not reached. The commitment, object and company are read once at the top.
// Which checks apply depends on the chart mode: zero uses the commitment's own links per company,
// non-zero the unified chart of accounts, and some rules need exactly 1.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforePost() {
    data::Query& c = *Q_Custo_Titulo_Pagar;
    Value empenho = c.fieldByName("CODIGO_EMPENHO").value();
    Value objeto = c.fieldByName("CODIGO_OBJETO_CUSTO").value();
    Value empresa = campo("CODIGO_EMPRESA").value();
    bool unificado = plano_contas_unificado != 0;
    pagar::ContaDoEmpenho conta = pagar::LeContaDoEmpenho(empenho, empresa);
    // Turns a COUNT query into a yes/no answer: true when at least one row matches.
    auto conta1 = [&](std::initializer_list<std::string> sql, std::initializer_list<U_KALDO::detail::Bind> binds) {
        return inteiro(valor(sql, binds)) > 0;
    };
    // This block checks the user's rights over the commitment and the object, and is skipped for
    // METODO_C. The checks after it run for every calculation method.
    if (data::valueAsString(U_KALDO::ConfigValue("calculo_faturamento")) != "METODO_C") {
        if (unificado) {
            bool ok = conta1({"/*PRG #4044*/ SELECT COUNT(*) FROM KALDO_GER.OBJETO_CUSTO O",
                              "  JOIN KALDO_GER.OBJETO_CUSTO_FUNCIONARIO C ON C.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                              "  JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO AND F.USERNAME = USER",
                              // the commitment's account must be reached: an object linked to no account does not count
                              "  JOIN KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO E ON E.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                              "  JOIN KALDO_FIS.CONTA_CONTABIL CC ON E.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL",
                              "  JOIN KALDO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = CC.CONTA",
                              " WHERE O.ATIVO = 1 AND EM.CODIGO_EMPENHO = :Empenho"},
                             {{"Empenho", empenho}});
            // In the unified chart the missing link is refused only when the account's
            // possuiObjetoCusto is above 1; with 0 or 1 the line goes on to the next checks.
            if (!ok && conta.possuiObjetoCusto > 1) recusa("Conta Contábil Inexistente ou não permitida para o usuário!");
        } else {
            bool ok = conta1({"/*PRG #4044*/ SELECT COUNT(*) FROM KALDO_GER.OBJETO_CUSTO_FUNCIONARIO O",
                              "  JOIN KALDO_GER.EMPENHO_CONTA E ON O.CODIGO_OBJETO_CUSTO = E.CODIGO_OBJETO_CUSTO",
                              "  JOIN KALDO_GER.EMPENHO P ON E.CODIGO_EMPENHO = P.CODIGO_EMPENHO",
                              "  JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = O.CODIGO_FUNCIONARIO AND F.USERNAME = USER",
                              " WHERE E.CODIGO_EMPRESA = :Empresa AND E.CODIGO_EMPENHO = :Empenho"},
                             {{"Empresa", empresa}, {"Empenho", empenho}});
            // Outside the unified chart there is no such exception: the user must be linked to at
            // least one cost object tied to this commitment in this company.
            if (!ok) recusa("Empenho Inexistente ou não permitido para o usuário!");
        }
        if (!objeto.isNull()) {
            if (unificado) {
                bool ok = conta1({"/*PRG #4044*/ SELECT COUNT(*) FROM KALDO_GER.OBJETO_CUSTO O",
                                  "  JOIN KALDO_GER.OBJETO_CUSTO_FUNCIONARIO C ON C.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                                  "  JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO AND F.USERNAME = USER",
                                  "  JOIN KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO E ON E.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                                  "  JOIN KALDO_FIS.CONTA_CONTABIL CC ON E.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL",
                                  "  JOIN KALDO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = CC.CONTA",
                                  " WHERE O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO = :Objeto AND EM.CODIGO_EMPENHO = :Empenho"},
                                 {{"Objeto", objeto}, {"Empenho", empenho}});
                // Needs mode exactly 1 as well, so another non-zero mode passes here even when no
                // link is found.
                if (!ok && plano_contas_unificado == 1 && conta.possuiObjetoCusto > 1)
                    recusa("Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a conta, "
                           "verifique no Plano de Contas Unificado, aba Objeto Custo!");
            } else {
                bool ok = conta1({"/*PRG #4044*/ SELECT COUNT(*) FROM KALDO_GER.OBJETO_CUSTO O",
                                  "  JOIN KALDO_GER.OBJETO_CUSTO_FUNCIONARIO C ON C.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                                  "  JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO AND F.USERNAME = USER",
                                  "  JOIN KALDO_GER.EMPENHO_CONTA E ON E.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                                  " WHERE O.CODIGO_OBJETO_CUSTO = :Objeto AND E.CODIGO_EMPENHO = :Empenho",
                                  "   AND E.CODIGO_EMPRESA = :Empresa"},
                                 {{"Objeto", objeto}, {"Empenho", empenho}, {"Empresa", empresa}});
                if (!ok) recusa("Objeto Custo Inexistente ou não permitido para o usuário!");
            }
        }
    }
    if (unificado) {
        // The object is compared with "=", and a null never equals anything in SQL. A line without
        // an object therefore finds no link and is refused when possuiObjetoCusto is above 1.
        bool ok = conta1({"/*PRG #4044*/ SELECT COUNT(*) FROM KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO E",
                          "  JOIN KALDO_FIS.CONTA_CONTABIL CC ON E.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL",
                          "  JOIN KALDO_GER.EMPENHO EM ON CC.CONTA = EM.CODIGO_EMPENHO",
                          " WHERE E.CODIGO_OBJETO_CUSTO = :objeto_custo AND EM.CODIGO_EMPENHO = :Codigo_Empenho"},
                         {{"objeto_custo", objeto}, {"Codigo_Empenho", empenho}});
        if (!ok && conta.possuiObjetoCusto > 1) recusa("Conta Contábil não cadastrada ou não permitida para o objeto de custo!");
    } else {
        // For the same reason a line without an object is refused here, and in this mode without
        // exception. The commitment must also be active, marked as financial and linked to that
        // object in the company.
        bool ok = conta1({"/*PRG #4044*/ SELECT COUNT(*) FROM KALDO_GER.EMPENHO_CONTA EC",
                          "  JOIN KALDO_GER.EMPENHO E ON E.CODIGO_EMPENHO = EC.CODIGO_EMPENHO",
                          " WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND EC.CODIGO_EMPENHO = :Empenho",
                          "   AND EC.CODIGO_EMPRESA = :Empresa AND EC.CODIGO_OBJETO_CUSTO = :Objeto"},
                         {{"Empenho", empenho}, {"Empresa", empresa}, {"Objeto", objeto}});
        if (!ok) recusa("Empenho não cadastrado ou não permitido para o objeto de custo!");
    }
    if (!objeto.isNull()) {
        bool ok;
        // The unified branch passes if the link exists or if the refusal does not apply, which is
        // the same condition as in the first block. It is repeated outside that block so that
        // METODO_C lines are checked too.
        if (unificado)
            ok = conta1({"/*PRG #4044*/ SELECT COUNT(*) FROM KALDO_GER.OBJETO_CUSTO O",
                         "  JOIN KALDO_GER.OBJETO_CUSTO_FUNCIONARIO C ON C.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                         "  JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO AND F.USERNAME = USER",
                         "  JOIN KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO E ON E.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                         "  JOIN KALDO_FIS.CONTA_CONTABIL CC ON E.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL",
                         "  JOIN KALDO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = CC.CONTA",
                         " WHERE O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO = :Objeto AND EM.CODIGO_EMPENHO = :Empenho"},
                        {{"Objeto", objeto}, {"Empenho", empenho}}) ||
                 !(plano_contas_unificado == 1 && conta.possuiObjetoCusto > 1);
        else
            ok = conta1({"/*PRG #4044*/ SELECT COUNT(*) FROM KALDO_GER.OBJETO_CUSTO O",
                         "  JOIN KALDO_GER.OBJETO_CUSTO_FUNCIONARIO C ON C.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                         "  JOIN KALDO_GER.EMPENHO_CONTA E ON E.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                         "  JOIN KALDO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = C.CODIGO_FUNCIONARIO AND F.USERNAME = USER",
                         " WHERE E.CODIGO_EMPENHO = :Empenho AND E.CODIGO_EMPRESA = :Empresa",
                         "   AND C.CODIGO_OBJETO_CUSTO = :Objeto"},
                        {{"Empenho", empenho}, {"Empresa", empresa}, {"Objeto", objeto}});
        if (!ok) recusa("Objeto Custo não cadastrado ou não permitido para o usuário!");
    }
    if (!conta1({"/*PRG #4044*/ SELECT COUNT(*) FROM KALDO_GER.EMPENHO E",
                 "  JOIN KALDO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO",
                 " WHERE E.CODIGO_EMPENHO = :Empenho AND G.TIPO IN ('D', 'I')"},
                {{"Empenho", empenho}}))
        recusa("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !", ui::MsgType::Error);
    // minimum term of the company, or of the commitment
    auto p = abre({"/*PRG #4044*/ SELECT DIAS_MINIMO_VENCIMENTO, TRUNC(:data_vencimento) - TRUNC(:data_emissao) DIAS",
                   "  FROM KALDO_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :E"},
                  {{"data_vencimento", campo("DATA_VENCIMENTO").value()},
                   {"data_emissao", campo("DATA_EMISSAO").value()},
                   {"E", campo("CODIGO_EMPRESA_LOCAL").value()}});
    double minimo = 0, dias = 0;
    if (!p->isEmpty()) {
        // The company's minimum term counts only while the title has no settlement date; for a
        // settled title it stays 0, which disables it.
        minimo = campo("DATA_BAIXA").isNull() && !p->field(0).isNull() ? p->field(0).asFloat() : 0;
        dias = p->field(1).isNull() ? 0 : p->field(1).asFloat();
    }
    // The query returns -1 when the commitment has no minimum of its own, so that 0 can remain a
    // real setting. It finds the company through the stored title, so a title not yet in the table
    // also gives -1.
    Value porEmpenho = valor({"/*PRG #4044*/ SELECT NVL(MIN(E.DIAS_MINIMO_VENCIMENTO), -1)",
                              "  FROM KALDO_FIN.PARAMETROS_EMPENHO E, KALDO_FIN.PARAMETROS P, KALDO_FIN.TITULO_PAGAR T",
                              " WHERE T.SEQUENCIAL_TITULO_PAGAR = :S AND P.CODIGO_EMPRESA = T.CODIGO_EMPRESA",
                              "   AND P.ID_PARAMETRO = E.ID_PARAMETRO AND E.CODIGO_EMPENHO = :Empenho"},
                             {{"S", campo("SEQUENCIAL_TITULO_PAGAR").value()}, {"Empenho", empenho}});
    // A commitment's setting replaces the company's, whether larger or smaller. With 10 for the
    // company and 5 for the commitment the minimum is 5; a commitment set to 0 switches the check
    // off, and -1 leaves the 10.
    if (!porEmpenho.isNull() && data::valueAsFloat(porEmpenho) >= 0) minimo = data::valueAsFloat(porEmpenho);
    // A title issued on the 1st and due on the 8th has 7 days, so a minimum of 10 refuses it
    // unless VerificaLiberacaoVencimento returns something other than 0. Exactly 10 days passes.
    // The release is looked up only when the term is too short.
    if (minimo > 0 && dias < minimo &&
        U_KALDO::VerificaLiberacaoVencimento(campo("NUMERO_TITULO").asString(),
                                             rtl::upper(rtl::trim(U_KALDO::UsuarioAtual())),
                                             campo("DATA_VENCIMENTO").asDateTime(), inteiro(campo("CODIGO_FORNECEDOR").value()),
                                             inteiro(campo("CODIGO_EMPRESA").value())) == 0)
        recusa("O prazo de vencimento deve ser maior que " + rtl::formatFloat("0", minimo) + " dias!",
               ui::MsgType::Information);
    if (plano_contas_unificado == 1) {
        // The dialog may not exist when a line is posted, hence the pointer test.
        if (F_Titulo_Pagar_Detalhe_Custo) F_Titulo_Pagar_Detalhe_Custo->verifica_conta_contabil(empenho);
        // The threshold here is 1, not above 1 as in the earlier checks. An account with
        // possuiObjetoCusto equal to 1 skipped those refusals but still needs an active object
        // linked to it; here the user's own rights play no part.
        if (conta.possuiObjetoCusto >= 1 &&
            !conta1({"/*PRG #4044*/ SELECT COUNT(*) FROM KALDO_GER.OBJETO_CUSTO O",
                     "  JOIN KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO E ON E.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO",
                     " WHERE O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO = :Objeto AND E.CODIGO_CONTA_CONTABIL = :Conta"},
                    {{"Objeto", c.fieldByName("CODIGO_OBJETO_CUSTO").value()}, {"Conta", conta.codigoContaContabil}}))
            recusa("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ", ui::MsgType::Error);
        // An account that takes no cost centre drops the object from the line. This comes after
        // the check above, which therefore judged the object as entered.
        if (conta.possuiCentroCusto == 0 && !c.fieldByName("CODIGO_OBJETO_CUSTO").isNull())
            c.fieldByName("CODIGO_OBJETO_CUSTO").clear();
        // The account must be usable for entries: an active financial commitment in a group of
        // type D or I, an account without child accounts, and one owned by the title's company or
        // by the company that has it as a branch.
        if (!c.fieldByName("CODIGO_EMPENHO").isNull() &&
            !conta1({"/*PRG #4044*/ SELECT COUNT(*) FROM KALDO_GER.EMPENHO E",
                     "  JOIN KALDO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO",
                     "  JOIN KALDO_FIS.CONTA_CONTABIL CC ON CC.CONTA = E.CODIGO_EMPENHO",
                     " WHERE E.CODIGO_EMPENHO = :Empenho AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1",
                     "   AND G.TIPO IN ('D', 'I')",
                     "   AND (CC.CODIGO_EMPRESA = :Empresa OR CC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA",
                     "        FROM KALDO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :Empresa))",
                     "   AND KALDO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0"},
                    {{"Empenho", empenho}, {"Empresa", empresa}}))
            recusa("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de "
                   "Plano de Contas! ",
                   ui::MsgType::Error);
    }
    // Comes after the object may have been cleared, because clearing it counts as a change for the
    // invoice rule.
    ValidaNotaCustoNE(false);
    // The user works with the history's code, but the table stores its id. The id is derived on
    // each post so that the two stay in step.
    c.fieldByName("ID_HISTORICO").setValue(valor({"/*PRG #4044*/ SELECT ID_HISTORICO FROM KALDO_FIS.HISTORICO",
                                                  " WHERE CODIGO_HISTORICO = :H"},
                                                 {{"H", c.fieldByName("CODIGO_HISTORICO").value()}}));
}

// A deletion changes no field, so the comparison with old values would find nothing; the flag
// makes the rule apply anyway.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforeDelete() { ValidaNotaCustoNE(true); }

// Has the invoice's package create the title's cost lines when the title comes from an invoice and
// either has no lines yet or has a new amount. It also runs after each posted line, so the early
// returns are what keep an ordinary post from regenerating the costs.
void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar() {
    if (!T().active() || T().isEmpty()) return;
    // Focus is moved off DBEdit7 before the title's amount is compared further down.
    if (DBEdit7->focused() && dbMultaPerc->canFocus()) dbMultaPerc->setFocus();
    if (campo("SEQUENCIAL_NOTA_ENTRADA").isNull()) return;
    bool valorMudou = campo("VALOR").value() != campo("VALOR").oldValue();
    // Existing lines are kept as long as the title's amount is unchanged.
    if (TemCustos() && !valorMudou) return;
    Value corte = U_KALDO::ConfigValue("Data_Sistema_Custo_NE");
    // The same cutover setting as in ValidaNotaCustoNE, but compared with the title's issue date
    // instead of the invoice's entry date. No cutover or no issue date means no generation.
    if (corte.isNull() || campo("DATA_EMISSAO").isNull() ||
        data::valueAsDateTime(corte).value > campo("DATA_EMISSAO").asDateTime().value)
        return;
    // The procedure below receives only the keys and the due date, not the amount, so the new
    // amount has to be in the table before the call.
    if (T().state() == data::DatasetState::Edit) {
        U_KALDO::detail::executa({"/*PRG #4044*/ UPDATE KALDO_FIN.TITULO_PAGAR SET VALOR = :VALOR",
                                  " WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"},
                                 {{"VALOR", campo("VALOR").value()},
                                  {"SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value()}});
        Gravar();
    }
    // The due date is taken from the date control, and an empty control is passed as null.
    Value vencimento = DBDateEdit3->date() ? Value(*DBDateEdit3->date()) : Value();
    // The block commits by itself, so the generated lines stay even if the user later cancels the
    // title's edit.
    U_KALDO::detail::executa({"/*PRG #4044*/ BEGIN",
                              "  KALDO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:SEQUENCIAL_NOTA_ENTRADA,",
                              "    :SEQUENCIAL_TITULO_PAGAR, :DATA_VENCIMENTO);",
                              "  COMMIT;",
                              "END;"},
                             {{"SEQUENCIAL_NOTA_ENTRADA", campo("SEQUENCIAL_NOTA_ENTRADA").value()},
                              {"SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value()},
                              {"DATA_VENCIMENTO", vencimento}});
    // The lines were written in the database, behind the dataset's back, so it has to be reopened
    // to show them.
    reabre(*Q_Custo_Titulo_Pagar, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
}

// Confirms that the stored lines add up to the title and aborts the caller if they do not. It
// passes without checking when AtivaOuDesativa is not 1, when there is no title, when its value is
// null or 0, or when its document kind does not require apportionment.
void TF_Titulo_Pagar_Detalhe::Verifica_Rateio() {
    if (AtivaOuDesativa != 1 || !T().active() || T().isEmpty()) return;
    double v = campo("VALOR").isNull() ? 0 : campo("VALOR").asFloat();
    if (v == 0) return;
    Value obrigatorio = valor({"/*PRG #4044*/ SELECT OBRIGATORIO_RATEIO_CUSTO_PAGAR FROM KALDO_FIN.ESPECIE_TITULO",
                               " WHERE CODIGO_ESPECIE = :C"},
                              {{"C", campo("CODIGO_ESPECIE").value()}});
    if (inteiro(obrigatorio) != 1) return;
    // Sums the stored lines, so lines must have been written before this check for them to count.
    Value soma = valor({"/*PRG #4044*/ SELECT SUM(VALOR) FROM KALDO_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :S"},
                       {{"S", campo("SEQUENCIAL_TITULO_PAGAR").value()}});
    // Both amounts are compared as text with two decimals, so tiny floating-point differences do
    // not matter: 0.1 + 0.2 and 0.3 give the same text. With no lines the sum is null and its text
    // empty, which cannot match, so the title is refused with a blank total in the message.
    std::string textoValor = rtl::formatFloat("##,###,###,##0.00", v);
    std::string textoSoma = soma.isNull() ? std::string() : rtl::formatFloat("##,###,###,##0.00", data::valueAsFloat(soma));
    if (textoValor == textoSoma) return;
    if (F_GerarParcelasContasPagar) F_GerarParcelasContasPagar->v_new_sequencial = 0;
    // The title is put back into edit before the abort, so the user returns to a title that can be
    // corrected.
    editaTitulo();
    recusa("O total do rateio custo ( " + textoSoma + " ) não confere com o \nvalor do título ( " + textoValor + " ) !",
           ui::MsgType::Error);
}

// ---- apportionment table (unified chart)

void TF_Titulo_Pagar_Detalhe::SpeedButton4Click() {
    if (Edit2->canFocus()) Edit2->setFocus();
    Value v = PesquisaGlobal5().Open("/*PRG #4044*/ SELECT T.ID_TABELA_RATEIO \"Tabela\", T.DESCRICAO \"Descrição\" "
                                      "FROM KALDO_GER.TABELA_RATEIO T",
                                      1, 2, 1, pgWordSearch, "");
    // A null result means nothing was chosen, and the current table stays as it was.
    if (v.isNull()) return;
    Edit2->setText(data::valueAsString(v));
    // Called directly because setting the text from code does not leave the field, and the
    // description must match the new id.
    Edit2Exit();
}

void TF_Titulo_Pagar_Detalhe::Edit2Exit() {
    std::int64_t id;
    // Empty or non-numeric text clears the description, so the label does not keep the name of an
    // earlier table.
    if (!rtl::tryStrToInt64(rtl::trim(Edit2->text()), id)) {
        Label44->setCaption("");
        return;
    }
    Label44->setCaption(data::valueAsString(
        valor({"/*PRG #4044*/ SELECT DESCRICAO FROM KALDO_GER.TABELA_RATEIO WHERE ID_TABELA_RATEIO = :T"}, {{"T", Value(id)}})));
}

void TF_Titulo_Pagar_Detalhe::SpeedButton5Click() {
    bool valorMudou = campo("VALOR").value() != campo("VALOR").oldValue();
    // The procedure below receives only the title's key, so a new title, a changed amount or an
    // open edit of an unsettled title is saved first and then reopened for editing. This happens
    // before the table is looked at, so the title is saved even if the box is empty or the user
    // answers no.
    if (inserindo() || valorMudou || (T().state() == data::DatasetState::Edit && campo("DATA_BAIXA").isNull())) {
        gravaTitulo();
        editaTitulo();
    }
    if (rtl::trim(Edit2->text()).empty()) return;
    // Unlike Edit2Exit, this conversion raises an error on text that is not a number, so nothing
    // is inserted for it.
    long long id = rtl::strToInt64(rtl::trim(Edit2->text()));
    if (ui::messageDlg("Deseja incluir a Distribuição Financeira com base na Tabela " + Label44->caption() + "?",
                       ui::MsgType::Confirmation, ui::Buttons_YesNo) != ui::Result_Yes)
        return;
    // The package inserts the lines and the block commits them, so these lines do not pass through
    // the dataset's before-post checks and cannot be undone by cancelling the edit.
    U_KALDO::detail::executa({"/*PRG #4044*/ BEGIN",
                              "  KALDO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR(",
                              "    p_id_tabela_rateio => :p_id_tabela_rateio,",
                              "    p_sequencial_titulo_pagar => :p_sequencial_titulo_pagar);",
                              "  COMMIT;",
                              "END;"},
                             {{"p_id_tabela_rateio", Value(id)},
                              {"p_sequencial_titulo_pagar", campo("SEQUENCIAL_TITULO_PAGAR").value()}});
    // Reopening brings in the lines that the package inserted.
    reabre(*Q_Custo_Titulo_Pagar, "SEQUENCIAL_TITULO_PAGAR", campo("SEQUENCIAL_TITULO_PAGAR").value());
}
