// The lists that hang off a title in its window: the collection instructions (edited in the
// instruction window), the free observation lines (edited in the grid) and the collection
// follow-up comments (edited in the follow-up window).
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/U_Acompanhamento_Titulo_Receber.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;

namespace {

// Null counts as 0, so a missing flag, a lookup that finds nothing and an explicit 0 all read as
// "no" in the permission checks below.
long long inteiro(const Value& v) { return v.isNull() ? 0 : data::valueAsInteger(v); }

// Shows the text and then throws, so control never returns to the caller. In the beforePost and
// beforeDelete handlers the exception is what stops the dataset operation; in a click handler it
// ends the click before anything is changed.
[[noreturn]] void recusa(const std::string& texto, ui::MsgType tipo = ui::MsgType::Error) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

// Used for both posting and deleting an instruction whose ID_BOLETIM_OCORRENCIA_DEV is filled, so
// such a row can be neither changed nor removed from this window.
const char kDevolucao[] = "Esta instrução foi gerada através da uma devolução financeira, utilize este programa "
                          "(Devolução Financeira) para efetuar a manutenção da instrução.";

} // namespace

// Builds three tabs on the same pattern: a query with cached updates, its write statements, a data
// source, a button panel and a grid. The two edit windows are created after the data sources they
// receive, and the event handlers are attached last, when every control they touch exists.
void TF_Titulo_Receber_Novo_Detalhe::CriaAbasInstrucoes() {
    // Instructions
    TabSheetInstrucoes = create<ui::TabSheet>("TabSheetInstrucoes", PageControl1, "Instruções");
    Q_Instrucao = create<data::Query>("Q_Instrucao", "Data_Base");
    // The outer joins keep instructions that have no remittance or return yet; their null
    // NUMERO_REMESSA and SEQUENCIAL_RETORNO are what Q_InstrucaoAfterScroll tests before allowing
    // a delete. MAX in the approval subqueries keeps each one to a single value, null when there
    // is no approval row. USUARIO_CRIACAO comes back under the alias USERNAME.
    Q_Instrucao->sql = {
        "/*PRG #4050*/ SELECT I.DATA, I.DATA_CRIACAO, I.CODIGO_INSTRUCAO_COBRANCA, I.USUARIO, I.COMPLEMENTO,",
        "       I.SEQUENCIAL_INSTRUCAO_RECEBER, I.SEQUENCIAL_TITULO_RECEBER, I.USUARIO_CRIACAO USERNAME,",
        "       I.SITUACAO_APROVACAO, I.ID_BOLETIM_OCORRENCIA_DEV, I.OBSERVACAO, SUBSTR(I.OBSERVACAO, 1, 250) OBSERVACAO_MOSTRAR,",
        "       C.DESCRICAO, C.NECESSITA_APROVACAO, C.CAMPO_MODIFICACAO,",
        "       R.NUMERO_REMESSA, R.DATA DATA_REMESSA, RT.DATA DATA_RETORNO, RT.SEQUENCIAL_RETORNO,",
        "       (SELECT MAX(A.USUARIO) FROM KALDO_FIN.TITULO_PAGAR_APROVACAO A",
        "         WHERE A.SEQUENCIAL_INSTRUCAO_RECEBER = I.SEQUENCIAL_INSTRUCAO_RECEBER AND A.TIPO = 'V') USUARIO_VISTO,",
        "       (SELECT TO_CHAR(MAX(A.DATA), 'DD/MM/YYYY HH24:MI:SS') FROM KALDO_FIN.TITULO_PAGAR_APROVACAO A",
        "         WHERE A.SEQUENCIAL_INSTRUCAO_RECEBER = I.SEQUENCIAL_INSTRUCAO_RECEBER AND A.TIPO = 'V') DATA_VISTO,",
        "       (SELECT MAX(A.USUARIO) FROM KALDO_FIN.TITULO_PAGAR_APROVACAO A",
        "         WHERE A.SEQUENCIAL_INSTRUCAO_RECEBER = I.SEQUENCIAL_INSTRUCAO_RECEBER AND A.TIPO = 'A') USUARIO_APROVACAO,",
        "       (SELECT TO_CHAR(MAX(A.DATA), 'DD/MM/YYYY HH24:MI:SS') FROM KALDO_FIN.TITULO_PAGAR_APROVACAO A",
        "         WHERE A.SEQUENCIAL_INSTRUCAO_RECEBER = I.SEQUENCIAL_INSTRUCAO_RECEBER AND A.TIPO = 'A') DATA_APROVACAO",
        "  FROM KALDO_FIN.INSTRUCAO_TITULO I",
        "  JOIN KALDO_FIN.INSTRUCAO_COBRANCA C ON C.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA",
        "  LEFT JOIN KALDO_FIN.REMESSA R ON R.SEQUENCIAL_REMESSA = I.SEQUENCIAL_REMESSA",
        "  LEFT JOIN KALDO_FIN.RETORNO RT ON RT.SEQUENCIAL_RETORNO = I.SEQUENCIAL_RETORNO",
        " WHERE I.SEQUENCIAL_TITULO_RECEBER = :sequencial",
        " ORDER BY I.DATA_CRIACAO, I.SEQUENCIAL_INSTRUCAO_RECEBER"};
    Upd_Instrucao = create<data::UpdateSql>("Upd_Instrucao");
    // Parameters carry the field names of the query, not of the table, which is why :USERNAME
    // feeds USUARIO_CRIACAO. Renaming an alias in the SELECT means renaming it here too. The
    // joined and computed columns are for display and are not written.
    Upd_Instrucao->insertSql = {
        "/*PRG #4050*/ INSERT INTO KALDO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_INSTRUCAO_RECEBER, CODIGO_INSTRUCAO_COBRANCA,",
        "       SEQUENCIAL_TITULO_RECEBER, DATA, USUARIO, COMPLEMENTO, OBSERVACAO, DATA_CRIACAO, USUARIO_CRIACAO)",
        "VALUES (:SEQUENCIAL_INSTRUCAO_RECEBER, :CODIGO_INSTRUCAO_COBRANCA, :SEQUENCIAL_TITULO_RECEBER, :DATA, :USUARIO,",
        "        :COMPLEMENTO, :OBSERVACAO, :DATA_CRIACAO, :USERNAME)"};
    // An edit writes the observation only. A change to the code, date or complement of an
    // instruction that is already stored would not reach the table through this statement.
    Upd_Instrucao->modifySql = {"/*PRG #4050*/ UPDATE KALDO_FIN.INSTRUCAO_TITULO SET OBSERVACAO = :OBSERVACAO",
                                " WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :OLD_SEQUENCIAL_INSTRUCAO_RECEBER"};
    Upd_Instrucao->deleteSql = {"/*PRG #4050*/ DELETE FROM KALDO_FIN.INSTRUCAO_TITULO",
                                " WHERE SEQUENCIAL_INSTRUCAO_RECEBER = :OLD_SEQUENCIAL_INSTRUCAO_RECEBER"};
    // With cached updates a post changes the local rows only; the statements above run when the
    // updates are applied.
    Q_Instrucao->setCachedUpdates(true);
    Q_Instrucao->setUpdateObject(Upd_Instrucao);
    DSQ_Instrucao_Titulo = create<data::DataSource>("DSQ_Instrucao_Titulo", Q_Instrucao);
    ui::Panel* bi = create<ui::Panel>("pnlBotoesInstrucao", TabSheetInstrucoes);
    bi->setAlign(ui::Align::Right);
    b_add_instrucao = create<ui::Button>("b_add_instrucao", bi, "Adiciona");
    b_mod_Instrucao = create<ui::Button>("b_mod_Instrucao", bi, "Modifica");
    b_del_instrucao = create<ui::Button>("b_del_instrucao", bi, "Exclui");
    DBGrid2 = create<ui::Grid>("DBGrid2", TabSheetInstrucoes);
    DBGrid2->setAlign(ui::Align::Client);
    DBGrid2->setDataSource(DSQ_Instrucao_Titulo);
    // Rows are changed through the instruction window, not by typing in the grid.
    DBGrid2->setReadOnly(true);
    DBGrid2->setHint("Duplo clique para mostrar a observação");
    for (auto [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"SEQUENCIAL_INSTRUCAO_RECEBER", "Chave"}, {"DATA", "Data"}, {"USERNAME", "Usuário"},
             {"CODIGO_INSTRUCAO_COBRANCA", "Instrução"}, {"DESCRICAO", "Descrição"}, {"COMPLEMENTO", "Complemento"},
             {"OBSERVACAO_MOSTRAR", "Observação"}, {"NUMERO_REMESSA", "Remessa"}, {"SEQUENCIAL_RETORNO", "Retorno"},
             {"DATA_REMESSA", "Data Remessa"}, {"DATA_RETORNO", "Data Retorno"}, {"USUARIO_VISTO", "Usuário Visto"},
             {"DATA_VISTO", "Data Visto"}, {"USUARIO_APROVACAO", "Usuário Aprovação"}, {"DATA_APROVACAO", "Data Aprovação"},
             {"DATA_CRIACAO", "Data Criação"}})
        DBGrid2->view()->addColumn(campo, titulo);
    DBGrid2->view()->columnByFieldName("DATA")->displayFormat = "dd/mm/yyyy hh:nn";
    PopupInstrucao = create<ui::Menu>("PopupInstrucao");
    Adiciona2 = PopupInstrucao->addItem("Adiciona2", "Adiciona");
    Exclui2 = PopupInstrucao->addItem("Exclui2", "Exclui");
    DBGrid2->setPopupMenu(PopupInstrucao);

    // Observation lines
    TabSheetObservacoes = create<ui::TabSheet>("TabSheetObservacoes", PageControl1, "Observações");
    Q_Observacao = create<data::Query>("Q_Observacao", "Data_Base");
    // The table has four generic text columns, OBSERVACAO1 to OBSERVACAO4. The aliases DIA,
    // N_NOTA, SERIE and VALOR are the names used by the write statements, the grid columns and the
    // afterPost check, so they have to stay in step.
    Q_Observacao->sql = {"/*PRG #4050*/ SELECT ID_TITULO_RECEBER_OBSERVACAO, SEQUENCIAL_TITULO_RECEBER, OBSERVACAO1 DIA,",
                         "       OBSERVACAO2 N_NOTA, OBSERVACAO3 SERIE, OBSERVACAO4 VALOR",
                         "  FROM KALDO_FIN.TITULO_RECEBER_OBSERVACAO WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE",
                         " ORDER BY ID_TITULO_RECEBER_OBSERVACAO"};
    Upd_Observacao = create<data::UpdateSql>("Upd_Observacao");
    Upd_Observacao->insertSql = {
        "/*PRG #4050*/ INSERT INTO KALDO_FIN.TITULO_RECEBER_OBSERVACAO (ID_TITULO_RECEBER_OBSERVACAO,",
        "       SEQUENCIAL_TITULO_RECEBER, OBSERVACAO1, OBSERVACAO2, OBSERVACAO3, OBSERVACAO4)",
        "VALUES (:ID_TITULO_RECEBER_OBSERVACAO, :SEQUENCIAL_TITULO_RECEBER, :DIA, :N_NOTA, :SERIE, :VALOR)"};
    Upd_Observacao->modifySql = {
        "/*PRG #4050*/ UPDATE KALDO_FIN.TITULO_RECEBER_OBSERVACAO SET ID_TITULO_RECEBER_OBSERVACAO = :ID_TITULO_RECEBER_OBSERVACAO,",
        "       SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER, OBSERVACAO1 = :DIA, OBSERVACAO2 = :N_NOTA,",
        "       OBSERVACAO3 = :SERIE, OBSERVACAO4 = :VALOR",
        " WHERE ID_TITULO_RECEBER_OBSERVACAO = :OLD_ID_TITULO_RECEBER_OBSERVACAO"};
    Upd_Observacao->deleteSql = {"/*PRG #4050*/ DELETE FROM KALDO_FIN.TITULO_RECEBER_OBSERVACAO",
                                 " WHERE ID_TITULO_RECEBER_OBSERVACAO = :OLD_ID_TITULO_RECEBER_OBSERVACAO"};
    // Posted lines wait in the cache until b_exclui_pagarClick or GravaObservacoes applies them.
    // That gap lets the afterPost handler drop an incomplete line before it gets to the table.
    Q_Observacao->setCachedUpdates(true);
    Q_Observacao->setUpdateObject(Upd_Observacao);
    DS_Observacao = create<data::DataSource>("DS_Observacao", Q_Observacao);
    ui::Panel* bo = create<ui::Panel>("pnlBotoesObservacao", TabSheetObservacoes);
    bo->setAlign(ui::Align::Right);
    b_add_pagar = create<ui::Button>("b_add_pagar", bo, "Adiciona");
    b_modifica_pagar = create<ui::Button>("b_modifica_pagar", bo, "Modifica");
    b_exclui_pagar = create<ui::Button>("b_exclui_pagar", bo, "Exclui");
    DBGrid3 = create<ui::Grid>("DBGrid3", TabSheetObservacoes);
    DBGrid3->setAlign(ui::Align::Client);
    DBGrid3->setDataSource(DS_Observacao);
    for (auto [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"DIA", "Dia"}, {"N_NOTA", "Nota Nº"}, {"SERIE", "Série"}, {"VALOR", "Valor"}})
        DBGrid3->view()->addColumn(campo, titulo);
    DBGrid3->view()->columnByFieldName("VALOR")->displayFormat = "##,###,##0.00";

    // Follow-up comments
    TabSheetComentarios = create<ui::TabSheet>("TabSheetComentarios", PageControl1, "Comentários");
    Q_Comentario = create<data::Query>("Q_Comentario", "Data_Base");
    Q_Comentario->sql = {"/*PRG #4050*/ SELECT DATA_OCORRENCIA, DATA_PROX_OCORRENCIA, COMENTARIO, USUARIO,",
                         "       ID_COMENTARIO_TITULO_RECEBER, SEQUENCIAL_TITULO_RECEBER, ID_OCORRENCIA_TITULO_RECEBER,",
                         "       SEQUENCIAL_CHEQUE_PRE",
                         "  FROM KALDO_FIN.COMENTARIO_TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :CHAVE",
                         " ORDER BY DATA_OCORRENCIA DESC"};
    Upd_Comentario = create<data::UpdateSql>("Upd_Comentario");
    // The order of this list must match the VALUES clause of the insert, position by position,
    // since the two are paired by place and not by name.
    const char* colunas = "DATA_OCORRENCIA, DATA_PROX_OCORRENCIA, COMENTARIO, USUARIO, ID_COMENTARIO_TITULO_RECEBER, "
                          "SEQUENCIAL_TITULO_RECEBER, ID_OCORRENCIA_TITULO_RECEBER, SEQUENCIAL_CHEQUE_PRE";
    Upd_Comentario->insertSql = {std::string("/*PRG #4050*/ INSERT INTO KALDO_FIN.COMENTARIO_TITULO_RECEBER (") + colunas + ")",
                                 "VALUES (:DATA_OCORRENCIA, :DATA_PROX_OCORRENCIA, :COMENTARIO, :USUARIO,",
                                 "        :ID_COMENTARIO_TITULO_RECEBER, :SEQUENCIAL_TITULO_RECEBER,",
                                 "        :ID_OCORRENCIA_TITULO_RECEBER, :SEQUENCIAL_CHEQUE_PRE)"};
    Upd_Comentario->modifySql = {
        "/*PRG #4050*/ UPDATE KALDO_FIN.COMENTARIO_TITULO_RECEBER SET DATA_OCORRENCIA = :DATA_OCORRENCIA,",
        "       DATA_PROX_OCORRENCIA = :DATA_PROX_OCORRENCIA, COMENTARIO = :COMENTARIO, USUARIO = :USUARIO,",
        "       ID_COMENTARIO_TITULO_RECEBER = :ID_COMENTARIO_TITULO_RECEBER,",
        "       SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER,",
        "       ID_OCORRENCIA_TITULO_RECEBER = :ID_OCORRENCIA_TITULO_RECEBER, SEQUENCIAL_CHEQUE_PRE = :SEQUENCIAL_CHEQUE_PRE",
        " WHERE ID_COMENTARIO_TITULO_RECEBER = :OLD_ID_COMENTARIO_TITULO_RECEBER"};
    Upd_Comentario->deleteSql = {"/*PRG #4050*/ DELETE FROM KALDO_FIN.COMENTARIO_TITULO_RECEBER",
                                 " WHERE ID_COMENTARIO_TITULO_RECEBER = :OLD_ID_COMENTARIO_TITULO_RECEBER"};
    Q_Comentario->setCachedUpdates(true);
    Q_Comentario->setUpdateObject(Upd_Comentario);
    DS_Comentario = create<data::DataSource>("DS_Comentario", Q_Comentario);
    ui::Panel* bc = create<ui::Panel>("pnlBotoesComentario", TabSheetComentarios);
    bc->setAlign(ui::Align::Right);
    b_add_adiciona = create<ui::Button>("b_add_adiciona", bc, "Adiciona");
    b_Mod_Comentario = create<ui::Button>("b_Mod_Comentario", bc, "Modifica");
    b_Mod_Comentario->setHint("O comentário só poderá ser alterado pelo mesmo usuário que criou.");
    b_exclui_comentario = create<ui::Button>("b_exclui_comentario", bc, "Exclui");
    b_exclui_comentario->setHint("A exclusão só será possível caso os paramêtros de venda estejam configurados.");
    DBGrid4 = create<ui::Grid>("DBGrid4", TabSheetComentarios);
    DBGrid4->setAlign(ui::Align::Client);
    DBGrid4->setDataSource(DS_Comentario);
    // Comments are edited in the follow-up window, where the creator check of
    // b_Mod_ComentarioClick has already been passed.
    DBGrid4->setReadOnly(true);
    DBGrid4->setHint("Duplo clique para visualizar o comentário");
    for (auto [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"DATA_OCORRENCIA", "Data"}, {"COMENTARIO", "Comentário"},
             {"DATA_PROX_OCORRENCIA", "Próx. Acompanhamento"}, {"USUARIO", "Usuário"}})
        DBGrid4->view()->addColumn(campo, titulo);
    // the grid shows the start of a comment; the text itself is kept whole
    DBGrid4->view()->columnByFieldName("COMENTARIO")->onGetDisplayText = [this](int linha, std::string& t) {
        // Positions count from 1: a comment of 250 characters shows its first 200, and one of 80
        // shows whole. Only the displayed text is cut, so the field is unaffected.
        t = rtl::copy(data::valueAsString(DBGrid4->view()->value(linha, "COMENTARIO")), 1, 200);
    };

    // The window gets a function rather than a fixed value, so it sees the state the title has at
    // the moment it asks. With no list or a closed title dataset the answer is Browse, which
    // avoids touching T() when it cannot be used.
    F_Titulo_Receber_Novo_Detalhe_Instrucao = new TF_Titulo_Receber_Novo_Detalhe_Instrucao(
        this, DSQ_Instrucao_Titulo,
        [this] { return lista_ && T().active() ? T().state() : data::DatasetState::Browse; });
    F_Acompanhamento_Titulo_Receber = new TF_Acompanhamento_Titulo_Receber(this, DS_Comentario);

    // The key is bound at each open, so closing and reopening is enough to move the list to
    // another title. ReabreListasTitulo depends on this, and the other two queries work the same
    // way.
    Q_Instrucao->beforeOpen = [this](data::Dataset&) { Q_Instrucao->paramByName("sequencial").setFloat(CHAVE); };
    Q_Instrucao->afterOpen = [this](data::Dataset&) { Q_InstrucaoAfterScroll(); };
    // Whether a row may be deleted or modified depends on that row, so the buttons are worked out
    // again on each move, as well as after an open and a post.
    Q_Instrucao->afterScroll = [this](data::Dataset&) { Q_InstrucaoAfterScroll(); };
    Q_Instrucao->afterInsert = [this](data::Dataset&) { Q_InstrucaoAfterInsert(); };
    Q_Instrucao->beforePost = [this](data::Dataset&) { Q_InstrucaoBeforePost(); };
    // Besides refreshing the buttons, a post decides whether the two currency labels show: only
    // when the title has a CODIGO_INDICE and it differs from the configured MOEDA_NACIONAL. A null
    // index counts as national currency. Without an active title the labels stay as they were.
    Q_Instrucao->afterPost = [this](data::Dataset&) {
        Q_InstrucaoAfterScroll();
        if (!lista_ || !T().active()) return;
        const bool estrangeira =
            !campo("CODIGO_INDICE").isNull() && campo("CODIGO_INDICE").asString() != data::valueAsString(U_KALDO::ConfigValue("MOEDA_NACIONAL"));
        lblCifra1->setVisible(estrangeira);
        lblCifra2->setVisible(estrangeira);
    };
    Q_Instrucao->beforeDelete = [this](data::Dataset&) { Q_InstrucaoBeforeDelete(); };
    Q_Observacao->beforeOpen = [this](data::Dataset&) { Q_Observacao->paramByName("CHAVE").setFloat(CHAVE); };
    // The key is drawn from the sequence at insert time, because the cached row needs its identity
    // before it is written. A line that is later dropped simply leaves a gap in the numbering.
    Q_Observacao->afterInsert = [this](data::Dataset&) {
        Q_Observacao->fieldByName("ID_TITULO_RECEBER_OBSERVACAO")
            .setValue(Value(U_KALDO::ProximoSequencial("kaldo_fin.sq_titulo_receber_observacao")));
        Q_Observacao->fieldByName("SEQUENCIAL_TITULO_RECEBER").setFloat(CHAVE);
    };
    // a line without day or value is never written
    Q_Observacao->afterPost = [this](data::Dataset&) {
        // A new line that fails this test leaves the cache without being inserted. A stored line
        // whose DIA or VALOR has been cleared is deleted from the table once the updates are
        // applied. A VALOR of 0 is not null, so that line stays.
        if (Q_Observacao->fieldByName("DIA").isNull() || Q_Observacao->fieldByName("VALOR").isNull())
            Q_Observacao->deleteRecord();
    };
    Q_Comentario->beforeOpen = [this](data::Dataset&) { Q_Comentario->paramByName("CHAVE").setFloat(CHAVE); };
    Q_Comentario->afterInsert = [this](data::Dataset&) {
        Q_Comentario->fieldByName("ID_COMENTARIO_TITULO_RECEBER")
            .setValue(Value(U_KALDO::ProximoSequencial("KALDO_FIN.SQ_COMENTARIO_TITULO_RECEBER")));
        Q_Comentario->fieldByName("DATA_OCORRENCIA").setDateTime(rtl::now());
        // This name decides later who may change the comment, and who may delete it as its own
        // author.
        Q_Comentario->fieldByName("USUARIO").setString(U_KALDO::UsuarioAtual());
        Q_Comentario->fieldByName("SEQUENCIAL_TITULO_RECEBER").setFloat(CHAVE);
    };

    b_add_instrucao->onClick = [this] { b_add_instrucaoClick(); };
    b_mod_Instrucao->onClick = [this] { b_mod_InstrucaoClick(); };
    b_del_instrucao->onClick = [this] { b_del_instrucaoClick(); };
    // The menu item goes through the button, so whatever disables the button also blocks the menu.
    Adiciona2->onClick = [this] {
        if (b_add_instrucao->enabled()) b_add_instrucao->click();
    };
    Exclui2->onClick = [this] {
        if (b_del_instrucao->enabled()) b_del_instrucao->click();
    };
    DBGrid2->view()->onDblClick = [this] { DBGrid2DblCick(); };
    DBGrid2->view()->onTitleClick = [this](ui::GridColumn* c) { OrdenaGridClausula(DBGrid2, c); };
    DBGrid3->view()->onTitleClick = [this](ui::GridColumn* c) { OrdenaGridClausula(DBGrid3, c); };
    b_add_pagar->onClick = [this] { b_add_pagarClick(); };
    b_modifica_pagar->onClick = [this] { b_modifica_pagarClick(); };
    b_exclui_pagar->onClick = [this] { b_exclui_pagarClick(); };
    b_add_adiciona->onClick = [this] { b_add_adicionaClick(); };
    b_Mod_Comentario->onClick = [this] { b_Mod_ComentarioClick(); };
    b_exclui_comentario->onClick = [this] { b_exclui_comentarioClick(); };
    // Uses the same path as the Modifica button, so the creator check applies to a double click as
    // well.
    DBGrid4->view()->onDblClick = [this] {
        if (Q_Comentario->active() && !Q_Comentario->isEmpty()) b_Mod_ComentarioClick();
    };
}

void TF_Titulo_Receber_Novo_Detalhe::ReabreListasTitulo() {
    // Closing first makes beforeOpen run again and bind the current CHAVE. Opening Q_Instrucao
    // also recalculates its buttons through afterOpen.
    for (data::Query* q : {Q_Instrucao, Q_Observacao}) {
        q->close();
        q->open();
    }
    // The comments are left closed, so no rows of the previous title remain. b_add_adicionaClick
    // opens them when needed, while modify and delete do nothing as long as the query is closed.
    Q_Comentario->close();
}

// ---- instructions

// The title is saved before its instructions change it in the database.
void TF_Titulo_Receber_Novo_Detalhe::salvaAntesDaInstrucao(bool conferirAlteracao) {
    // With nothing being edited there is nothing to save. Otherwise conferirAlteracao chooses:
    // true saves only outside ModoDevolucao and only if the title record has changed, false saves
    // unconditionally. For example, adding an instruction to an untouched title skips Grava, while
    // modifying one runs it. Either way editaTitulo follows.
    if (!editando()) return;
    if (!conferirAlteracao || (!ModoDevolucao && U_KALDO::RegistroAlterado(&T()))) TF_DetailGrid2::Grava();
    editaTitulo();
}

void TF_Titulo_Receber_Novo_Detalhe::b_add_instrucaoClick() {
    salvaAntesDaInstrucao(true);
    // Set before the window is called, so it is already in place when the window commits and the
    // title can be refreshed from what the instruction did in the database.
    F_Titulo_Receber_Novo_Detalhe_Instrucao->OnCommit = [this](bool) { AtualizaTituloReceber(); };
    F_Titulo_Receber_Novo_Detalhe_Instrucao->NovoRegistro(*Q_Instrucao);
    // Read after the window has returned. A title of 150.00 that received a rebate of 150.00 ends
    // at exactly 0 and raises the flag; a null value says nothing and does not. The flag is only
    // raised here, not lowered.
    if (lista_ && T().active() && !campo("VALOR_ATUALIZADO").isNull() && campo("VALOR_ATUALIZADO").asFloat() == 0)
        gerou_abatimento_integral = 1;
    AplicaTravasInstrucao();
    editaTitulo();
}

void TF_Titulo_Receber_Novo_Detalhe::b_mod_InstrucaoClick() {
    if (!Q_Instrucao->active() || Q_Instrucao->isEmpty()) return;
    // Passing false saves the title even if it has not changed.
    salvaAntesDaInstrucao(false);
    F_Titulo_Receber_Novo_Detalhe_Instrucao->OnCommit = [this](bool) { AtualizaTituloReceber(); };
    F_Titulo_Receber_Novo_Detalhe_Instrucao->AlteraRegistro(*Q_Instrucao);
    editaTitulo();
}

void TF_Titulo_Receber_Novo_Detalhe::b_del_instrucaoClick() {
    if (!Q_Instrucao->active() || Q_Instrucao->isEmpty()) return;
    // Both permissions come back in one row from DUAL, so there is always a row to read. A user
    // without a FUNCIONARIO record gets a null EXCLUI from MAX, which inteiro turns into 0 and so
    // into a refusal.
    auto p = abre({"/*PRG #4050*/ SELECT (SELECT MAX(PERMITE_EXCLUIR_INSTRUCOES) FROM KALDO_RH.FUNCIONARIO",
                   "         WHERE USERNAME = :USUARIO) EXCLUI,",
                   "       KALDO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(:CODIGO) PERMISSAO FROM DUAL"},
                  {{"USUARIO", Value(rtl::trim(U_KALDO::UsuarioAtual()))},
                   {"CODIGO", Q_Instrucao->fieldByName("CODIGO_INSTRUCAO_COBRANCA").value()}});
    if (inteiro(p->fieldByName("EXCLUI").value()) == 0)
        recusa("Usuário não possui permissão para excluir a Instrução !", ui::MsgType::Information);
    // The general right to delete is not enough: the user must also be allowed this particular
    // instruction code. With EXCLUI 1 and PERMISSAO 0 the deletion stops here.
    if (inteiro(p->fieldByName("PERMISSAO").value()) == 0)
        recusa("Operação não permitida! Usuário: \"" + U_KALDO::UsuarioAtual() +
                   "\", não tem permissão na instrução de cobrança.  Por favor, verifique!",
               ui::MsgType::Information);
    F_Titulo_Receber_Novo_Detalhe_Instrucao->OnCommit = [this](bool) { AtualizaTituloReceber(); };
    // The checks on creation order and on financial returns sit in Q_InstrucaoBeforeDelete, so
    // they hold for any delete on the dataset and not just for this button.
    F_Titulo_Receber_Novo_Detalhe_Instrucao->ExcluiRegistro(*Q_Instrucao);
    AplicaTravasInstrucao();
    editaTitulo();
}

// Fills what the user does not type as soon as the row is inserted. USUARIO holds the numeric user
// code while USERNAME holds the login name, and both are written by the insert statement.
void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoAfterInsert() {
    data::Query& q = *Q_Instrucao;
    q.fieldByName("SEQUENCIAL_INSTRUCAO_RECEBER").setValue(Value(U_KALDO::ProximoSequencial("kaldo_fin.sq_instrucao_titulo")));
    q.fieldByName("SEQUENCIAL_TITULO_RECEBER").setFloat(CHAVE);
    q.fieldByName("USUARIO").setValue(Value(static_cast<long long>(U_KALDO::CodigoUsuario())));
    q.fieldByName("USERNAME").setString(U_KALDO::UsuarioAtual());
    // The server time is read once so that DATA and DATA_CRIACAO start out equal. DATA_CRIACAO
    // matters later, as Q_InstrucaoBeforeDelete uses it to find the newest instruction.
    const rtl::DateTime agora = U_KALDO::ServerDateTime();
    q.fieldByName("DATA").setDateTime(agora);
    q.fieldByName("DATA_CRIACAO").setDateTime(agora);
}

// Runs for inserts and edits alike. Each failed check ends in Abort, so the row is not posted and
// the user can correct it. Some of the checks look at controls of the instruction window, which
// therefore has to exist before any post on this query.
void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoBeforePost() {
    data::Query& q = *Q_Instrucao;
    TF_Titulo_Receber_Novo_Detalhe_Instrucao* w = F_Titulo_Receber_Novo_Detalhe_Instrucao;
    if (q.fieldByName("CODIGO_INSTRUCAO_COBRANCA").isNull()) {
        ui::messageDlg("É necessário informar uma instrução de cobrança! Por Favor verifique! .", ui::MsgType::Error,
                       ui::Buttons_OK);
        // Focus is moved only if the control can take it, since focusing a hidden or disabled
        // control would raise an error of its own in place of the message just shown.
        if (w->DBEdit1->canFocus()) w->DBEdit1->setFocus();
        throw rtl::Abort();
    }
    auto t = abre({"/*PRG #4050*/ SELECT CAMPO_MODIFICACAO, DESCRICAO,",
                   "       KALDO_FIN.PKG_INSTRUCAO_COBRANCA.PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) PERMISSAO",
                   "  FROM KALDO_FIN.INSTRUCAO_COBRANCA WHERE CODIGO_INSTRUCAO_COBRANCA = :CODIGO"},
                  {{"CODIGO", q.fieldByName("CODIGO_INSTRUCAO_COBRANCA").value()}});
    // Permission is checked again at posting because the code may have been chosen or changed in
    // the window. A null PERMISSAO reads as 0 and refuses.
    if (!t->isEmpty() && inteiro(t->fieldByName("PERMISSAO").value()) == 0)
        recusa("Operação não permitida! Usuário: \"" + U_KALDO::UsuarioAtual() +
                   "\", não tem permissão na instrução de cobrança: \"" + t->fieldByName("DESCRICAO").asString() +
                   "\".  Por favor, verifique",
               ui::MsgType::Information);
    // Instructions marked "I" are turned away here, and the message sends the user to the separate
    // instruction program.
    if (!t->isEmpty() && t->fieldByName("CAMPO_MODIFICACAO").asString() == "I") {
        ui::messageBox("ATENÇÃO: Instrução que altera a espécie de cobrança do titulo deverá ser cadastrada a partir do "
                       "programa específico para inclusão de instruções -> \"Cadastro de Instruções\"",
                       ".:: Atenção ::.", ui::MsgType::Warning, ui::Buttons_OK);
        throw rtl::Abort();
    }
    // The query computes this column only when it is opened, so the grid would go on showing the
    // old text after an edit. Until the next open it holds the full observation instead of the
    // first 250 characters.
    q.fieldByName("OBSERVACAO_MOSTRAR").setValue(q.fieldByName("OBSERVACAO").value());
    if (!q.fieldByName("ID_BOLETIM_OCORRENCIA_DEV").isNull()) recusa(kDevolucao);
    // The complement is mandatory only while its box can receive focus, so the state of the window
    // decides which instructions need one. Blanks alone count as empty.
    if (w->DBEdit2->canFocus() && rtl::trim(q.fieldByName("COMPLEMENTO").asString()).empty())
        recusa("É necessário preencher o complemento para esta instrução! Por Favor verifique! .");
}

// Instructions that update the title are undone from the newest.
void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoBeforeDelete() {
    data::Query& q = *Q_Instrucao;
    // Instructions whose type does not have ATUALIZA_TITULO equal to 1, null included, skip the
    // order check and may be deleted in any order.
    Value atualiza = U_KALDO::RetornaCampo("KALDO_FIN.INSTRUCAO_COBRANCA", "ATUALIZA_TITULO", "CODIGO_INSTRUCAO_COBRANCA",
                                           "", q.fieldByName("CODIGO_INSTRUCAO_COBRANCA").value());
    if (inteiro(atualiza) == 1) {
        // Example: updating instructions created at 10:00 and 11:00 and a non-updating one at
        // 12:00. The maximum is 11:00, so the 11:00 row may go and the 10:00 row is refused until
        // it has gone. The 12:00 row is not counted and does not get in the way.
        Value ultima = valor({"/*PRG #4050*/ SELECT MAX(I.DATA_CRIACAO) FROM KALDO_FIN.INSTRUCAO_TITULO I",
                              "  JOIN KALDO_FIN.INSTRUCAO_COBRANCA C ON C.CODIGO_INSTRUCAO_COBRANCA = I.CODIGO_INSTRUCAO_COBRANCA",
                              " WHERE I.SEQUENCIAL_TITULO_RECEBER = :CHAVE AND C.ATUALIZA_TITULO = 1"},
                             {{"CHAVE", Value(CHAVE)}});
        // The maximum is null when the database holds no updating instruction for this title, and
        // then there is no order to keep. The dates are compared exactly, so two instructions
        // created at the same instant both pass.
        if (!ultima.isNull() &&
            data::valueAsDateTime(ultima).value != q.fieldByName("DATA_CRIACAO").asDateTime().value)
            recusa("Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem ser "
                   "excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira a ser "
                   "excluída.");
    }
    // Applies to every instruction type, whether or not it updates the title.
    if (!q.fieldByName("ID_BOLETIM_OCORRENCIA_DEV").isNull()) recusa(kDevolucao);
}

void TF_Titulo_Receber_Novo_Detalhe::Q_InstrucaoAfterScroll() {
    data::Query& q = *Q_Instrucao;
    // Tested first so that no field is read from a closed or empty query; in that case delete and
    // modify are both disabled.
    const bool tem = q.active() && !q.isEmpty();
    // An instruction that has gone out in a remittance or come from a return can no longer be
    // deleted. One with remittance 15 and no return is blocked for deletion, though it may still
    // be modified.
    const bool exclui = tem && q.fieldByName("NUMERO_REMESSA").isNull() && q.fieldByName("SEQUENCIAL_RETORNO").isNull();
    b_del_instrucao->setEnabled(exclui);
    Exclui2->enabled = exclui;
    bool modifica = tem;
    // Approval matters only if the aprovacao_pagamento setting is not 0. Then an instruction that
    // needs approval and has status "A" is locked: NECESSITA_APROVACAO 1 with "A" cannot be
    // modified, while 1 with any other status, or 0 with "A", can.
    if (tem && inteiro(U_KALDO::ConfigValue("aprovacao_pagamento")) != 0)
        modifica = !(inteiro(q.fieldByName("NECESSITA_APROVACAO").value()) == 1 &&
                     q.fieldByName("SITUACAO_APROVACAO").asString() == "A");
    b_mod_Instrucao->setEnabled(modifica);
}

void TF_Titulo_Receber_Novo_Detalhe::DBGrid2DblCick() {
    if (!Q_Instrucao->active() || Q_Instrucao->isEmpty() || Q_Instrucao->fieldByName("OBSERVACAO").asString().empty()) return;
    ui::Released<TF_Titulo_Receber_Novo_Observacao_Instrucao> o(
        new TF_Titulo_Receber_Novo_Observacao_Instrucao(this, DSQ_Instrucao_Titulo));
    // The memo shows the whole observation, which the grid cuts at 250 characters. It works on the
    // same data source as the grid, so read-only keeps viewing from turning into an edit.
    o->DBMemo1->setReadOnly(true);
    o->showModal();
}

// ---- observation lines

void TF_Titulo_Receber_Novo_Detalhe::b_add_pagarClick() {
    // A title still being inserted is saved first, so that its lines do not refer to a title that
    // is not stored yet. In ModoDevolucao this save is skipped.
    if (inserindo() && !ModoDevolucao) {
        TF_DetailGrid2::Grava();
        editaTitulo();
    }
    Q_Observacao->insert();
    if (DBGrid3->canFocus()) DBGrid3->setFocus();
}

void TF_Titulo_Receber_Novo_Detalhe::b_modifica_pagarClick() {
    if (!Q_Observacao->active() || Q_Observacao->isEmpty()) return;
    Q_Observacao->edit();
    if (DBGrid3->canFocus()) DBGrid3->setFocus();
}

void TF_Titulo_Receber_Novo_Detalhe::b_exclui_pagarClick() {
    if (!Q_Observacao->active() || Q_Observacao->isEmpty()) return;
    Q_Observacao->deleteRecord();
    // The deletion is written at once, without waiting for the title to be saved. applyUpdates
    // works on the whole cache, so other posted lines waiting there are written along with it.
    Q_Observacao->applyUpdates();
    if (!ModoDevolucao) Q_Observacao->commitUpdates();
}

// Before the title's own transaction: the pending line is posted and the lines written.
void TF_Titulo_Receber_Novo_Detalhe::GravaObservacoes() {
    if (!Q_Observacao->active()) return;
    // Post needs the dataset in insert or edit state, so a browsing list is put into one. An empty
    // list gets a blank line, whose null DIA makes the afterPost handler delete it again, leaving
    // nothing to write. A filled list has its current row reposted unchanged, which runs the same
    // check on it. A line already being typed goes straight to the post.
    if (Q_Observacao->state() == data::DatasetState::Browse) {
        if (Q_Observacao->isEmpty()) Q_Observacao->insert();
        else Q_Observacao->edit();
    }
    Q_Observacao->post();
    Q_Observacao->applyUpdates();
}

// ---- follow-up comments

void TF_Titulo_Receber_Novo_Detalhe::b_add_adicionaClick() {
    // The list is normally closed after a change of title, and a row can only be inserted into an
    // open query. The open binds CHAVE, and afterInsert then fills the key, date, user and title.
    if (!Q_Comentario->active()) Q_Comentario->open();
    F_Acompanhamento_Titulo_Receber->NovoRegistro(*Q_Comentario);
}

void TF_Titulo_Receber_Novo_Detalhe::b_Mod_ComentarioClick() {
    if (!Q_Comentario->active() || Q_Comentario->isEmpty()) return;
    // The names must match exactly, including letter case. A comment with no user is refused as
    // well, because its empty name differs from the current one.
    if (Q_Comentario->fieldByName("USUARIO").asString() != U_KALDO::UsuarioAtual()) {
        ui::messageBox("Não foi possível alterar o comentário. Apenas o usuário de criação poderá altera-lo!",
                       "Mensagem do Sistema", ui::MsgType::Information, ui::Buttons_OK);
        return;
    }
    F_Acompanhamento_Titulo_Receber->AlteraRegistro(*Q_Comentario);
}

void TF_Titulo_Receber_Novo_Detalhe::b_exclui_comentarioClick() {
    if (!Q_Comentario->active() || Q_Comentario->isEmpty()) return;
    const std::string usuario = U_KALDO::UsuarioAtual();
    // The outer join yields a non-null U.USUARIO only when the current user is listed for
    // collection in the title's company. Without an active title the company is null, which equals
    // nothing in SQL, so no row comes back and the deletion is refused.
    auto p = abre({"/*PRG #4050*/ SELECT P.BO_PERMITE_USUARIO_EXCLUIR, P.BO_PERMITE_OUTROS_EXCLUIR, U.USUARIO",
                   "  FROM KALDO_VEN.PARAMETROS P",
                   "  LEFT JOIN KALDO_VEN.PARAMETROS_USUARIO_COBRANCA U",
                   "         ON U.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND U.USUARIO = :USUARIO",
                   " WHERE P.CODIGO_EMPRESA = :EMPRESA"},
                  {{"USUARIO", Value(usuario)}, {"EMPRESA", lista_ && T().active() ? campo("CODIGO_EMPRESA").value() : Value()}});
    bool permitido = false;
    if (!p->isEmpty()) {
        const bool proprio = Q_Comentario->fieldByName("USUARIO").asString() == usuario;
        // There are two independent ways in: the first flag lets authors delete their own
        // comments, the second lets listed collection users delete anyone's. With the first 1 and
        // the second 0, another user's comment is refused even to a listed user; with the second
        // 1, a user who is not listed gains nothing from it.
        permitido = (inteiro(p->fieldByName("BO_PERMITE_USUARIO_EXCLUIR").value()) == 1 && proprio) ||
                    (inteiro(p->fieldByName("BO_PERMITE_OUTROS_EXCLUIR").value()) == 1 && !p->fieldByName("USUARIO").isNull());
    }
    if (!permitido) {
        ui::messageBox("Não foi possível excluir o comentário. Por favor, verifique os parametros de \"Crédito e "
                       "Cobrança\" nos Parâmetros de Vendas!",
                       "Mensagem do Sistema", ui::MsgType::Information, ui::Buttons_OK);
        return;
    }
    F_Acompanhamento_Titulo_Receber->ExcluiRegistro(*Q_Comentario, true, ui::Result_Yes);
}
