/*
 * Edits one price release in the list's own MainTable, turning the codes the user types into keys,
 * names, prices and suggested values. Leaving an edit runs its exit handler, which looks the code
 * up and refreshes what depends on it; the lookup buttons write the picked code and then go
 * through the same handler. Representative and client lead to a price table, the table to a
 * payment condition, and table, product and condition to the price. An order can open the window
 * with its data handed over in the list, and then most of the fields are filled and locked. The
 * final checks are made by the list when the record is posted.
 */
#include "orders/U_LiberacaoPrecoDetalhe.h"

#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "orders/RegrasLiberacaoPreco.h"
#include "orders/SqlPedido.h"
#include "orders/U_LiberacaoPreco.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::DatasetState;
using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// A code made of blanks counts as empty, so it clears the dependent fields instead of being looked
// up.
bool vazio(const data::Field& f) { return rtl::trim(f.asString()).empty(); }

// Sets the fields to null; callers pass a key together with its display texts so that no stale
// name stays beside an empty key.
void limpa(data::Query& q, std::initializer_list<const char*> campos) {
    for (const char* c : campos) q.fieldByName(c).clear();
}

// The focus moves after the dialog closes, and a null foco leaves it where it is. The exception
// ends the calling handler, so nothing after the call runs.
[[noreturn]] void recusa(const char* texto, MsgType tipo, ui::Control* foco) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    if (foco && foco->canFocus()) foco->setFocus();
    throw rtl::Abort();
}

} // namespace

// Binds the window to the list's data source, so edits here change the list's current record. The
// list is kept by reference and must outlive the window; its FormDestroy releases the window.
TF_LiberacaoPrecoDetalhe::TF_LiberacaoPrecoDetalhe(ui::Component* owner, TF_LiberacaoPreco& lista)
    : TCF_LiberacaoPrecoDetalhe(owner, lista.DS_MainTable), lista_(lista) {
    // A null column in an agreement means it applies to any company, client, representative or
    // condition. The descending NVL order puts specific rows ahead of general ones, with company
    // weighing most, then client. For the same company, a row for client 15 comes before one with
    // no client, and the code reads only the first row.
    qryAcordoComercial->sql = {
        "SELECT CD.DESCONTO_INSTRUCAO DESCONTO_FIXO, CD.DESCONTO_INSTRUCAO_ACRESCIDO DESCONTO_ACRESCIDO,",
        "       CD.CODIGO_EMPRESA, CD.CODIGO_CLIENTE, CD.CODIGO_REPRESENTANTE, CD.ID_ESPECIE_COBRANCA,",
        "       CD.SEQUENCIAL_CONDICAO_PAGAMENTO, CD.ID_SECAO_COMERCIAL",
        "  FROM KALDO_VEN.CONDICAO_DESCONTO CD",
        " WHERE (CD.CODIGO_EMPRESA IS NULL OR CD.CODIGO_EMPRESA = :p_codigo_empresa)",
        "   AND (CD.CODIGO_CLIENTE IS NULL OR CD.CODIGO_CLIENTE = :p_codigo_cliente)",
        "   AND (CD.CODIGO_REPRESENTANTE IS NULL OR CD.CODIGO_REPRESENTANTE = :p_codigo_representante)",
        "   AND (CD.SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR CD.SEQUENCIAL_CONDICAO_PAGAMENTO = :p_condicao_pagamento)",
        " ORDER BY NVL(CD.CODIGO_EMPRESA, 0) DESC, NVL(CD.CODIGO_CLIENTE, 0) DESC, NVL(CD.CODIGO_REPRESENTANTE, 0) DESC,",
        "          NVL(CD.ID_ESPECIE_COBRANCA, 0) DESC, NVL(CD.SEQUENCIAL_CONDICAO_PAGAMENTO, 0) DESC"};

    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    SpeedButton8->onClick = [this] { SpeedButton8Click(); };
    SpeedButton3->onClick = [this] { SpeedButton3Click(); };
    SpeedButton4->onClick = [this] { SpeedButton4Click(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    // F3 in an edit opens its lookup while the lookup is enabled.
    for (auto [edit, botao] : {std::pair{DBEdit3, SpeedButton2}, std::pair{DBEdit1, SpeedButton8},
                               std::pair{DBEdit5, SpeedButton3}, std::pair{DBEdit6, SpeedButton4},
                               std::pair{DBEdit2, SpeedButton1}})
        edit->onKeyDown = [b = botao](int& key, ui::ShiftState) {
            if (key == ui::key::F3 && b->enabled()) b->click();
        };
    DBEdit3->onExit = [this] { DBEdit3Exit(); };
    DBEdit1->onExit = [this] { DBEdit1Exit(); };
    DBEdit5->onExit = [this] { DBEdit5Exit(); };
    DBEdit6->onExit = [this] { DBEdit6Exit(); };
    DBEdit2->onExit = [this] { DBEdit2Exit(); };
    AdrockDBDateTimeEdit1->onExit = [this] { AdrockDBDateTimeEdit1Exit(); };
    DBEdit9->onExit = [this] { DBEdit9Exit(); };
    DBEdit4->onExit = [this] { DBEdit4Exit(); };
    AdrockDBCheckBox1->onClick = [this] { AdrockDBCheckBox1Click(); };
    cxDBCheckBox1->onClick = [this] { cxDBCheckBox1Click(); };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& a) { FormClose(a); };
}

// False without a table and while merely browsing; writing a field needs the edit or insert state.
bool TF_LiberacaoPrecoDetalhe::editando() const {
    return MainTable && (MainTable->state() == DatasetState::Edit || MainTable->state() == DatasetState::Insert);
}

// The same reading as in the list's save rules: no open parameter row means tables are shared. The
// two must agree, or a table accepted here would be refused at save.
bool TF_LiberacaoPrecoDetalhe::descentralizada() {
    data::Query& p = *lista_.Q_Parametros;
    return p.active() && !p.isEmpty() && p.fieldByName("TABELA_PRECO_DESCENTRALIZADA").asInteger() == 1;
}

// Locks an edit by read-only instead of disabling it, so its text can still be reached. The caller
// picks the locked colour, and botao may be null for an edit without a lookup.
void TF_LiberacaoPrecoDetalhe::libera(ui::DbEdit* edit, ui::Button* botao, bool livre, ui::Color cor) {
    edit->setReadOnly(!livre);
    edit->setColor(livre ? ui::clWindow : cor);
    if (botao) botao->setEnabled(livre);
}

// Ties an edit to its check box. Ticking opens the edit and moves the focus there; clearing the
// tick closes it and, during an edit, zeroes the field so that no unused value is saved.
void TF_LiberacaoPrecoDetalhe::segue(ui::DbEdit* edit, ui::CheckBox* caixa, const char* campo) {
    const bool livre = caixa->checked();
    edit->setEnabled(livre);
    edit->setColor(livre ? ui::clWindow : ui::clBtnFace);
    if (livre) {
        if (edit->canFocus()) edit->setFocus();
    } else if (editando()) {
        m().fieldByName(campo).setInteger(0);
    }
}

// Prepares the window for the record at hand, which is already in edit or insert state. The
// controls are reset first, then set by the record, then by an order's data if there is any;
// another sequence would undo the order's locks.
void TF_LiberacaoPrecoDetalhe::FormShow() {
    TF_DetailGrid5::FormShow();
    const bool alterando = m().state() == DatasetState::Edit;
    // The window outlives an opening: an order's lock or a locked condition is undone here.
    for (ui::DbEdit* e : {DBEdit3, DBEdit1, DBEdit5, DBEdit6, DBEdit2, DBEdit9}) {
        e->setEnabled(true);
        e->setColor(ui::clWindow);
        // A stored release keeps its parties, table, condition, product and date, matching the
        // update statement, which does not write them.
        e->setReadOnly(alterando);
    }
    AdrockDBDateTimeEdit1->setEnabled(true);
    AdrockDBDateTimeEdit1->setColor(ui::clWindow);
    AdrockDBDateTimeEdit1->setReadOnly(alterando);
    for (ui::Button* b : {SpeedButton2, SpeedButton8, SpeedButton3, SpeedButton4, SpeedButton1}) b->setEnabled(!alterando);
    segue(DBEdit7, AdrockDBCheckBox1, "COMISSAO");
    segue(DBEdit8, cxDBCheckBox1, "PRECO_CUSTO_LIBERADO");
    // Raised after the two check boxes were handled, so clicks set off while the window is being
    // prepared are ignored by their handlers.
    Ativo = true;
    // A stored release keeps its forecast quantity: only a new one loses it to a table that does not vary.
    const bool varia = m().fieldByName("VARIACAO_UNIDADE_VENDIDA").asInteger() == 1;
    // A stored release only notes whether its table varies, because ExibeQuantidadePrevista would
    // clear the quantity and rewrite the flag.
    if (alterando) variaQuantidade_ = varia;
    else ExibeQuantidadePrevista(varia);
    // A filled vector is the sign that an order opened the window.
    if (!lista_.vLiberacaoTelaPedido.empty()) PreencheDadosPedido();
    // A release made for an order item is changed only from its order.
    const bool doPedido = lista_.visible() && !m().fieldByName("SEQUENCIAL_ITEM_PEDIDO").isNull();
    // The lock applies while the list is on screen. When the order opens the window without
    // showing the list, the panels stay enabled so the price can be changed.
    for (ui::Panel* p : {Panel1, Panel2, Panel3}) p->setEnabled(!doPedido);
    if (DBEdit3->canFocus()) DBEdit3->setFocus();
    // Comes last because the agreement depends on the client, representative and condition that
    // the steps above may have filled.
    CarregaAcordoComercial();
}

void TF_LiberacaoPrecoDetalhe::FormClose(ui::CloseAction& action) {
    TF_DetailGrid5::FormClose(action);
    // The close can be refused, which leaves None in action; the window is then still in use and
    // its check boxes must go on responding.
    if (action != ui::CloseAction::None) Ativo = false;
}

// Common end of the lookup buttons. A null choice means nothing was picked and leaves the record
// alone. Otherwise the code is written and the edit's exit is run, so that a picked code is
// resolved just like a typed one.
void TF_LiberacaoPrecoDetalhe::escolhe(ui::DbEdit* edit, const char* campo, const Value& escolhido) {
    if (escolhido.isNull()) return;
    // The record may be only browsed when a lookup is used, and its fields can't be written before
    // edit.
    if (!editando()) m().edit();
    m().fieldByName(campo).setValue(escolhido);
    edit->exit();
}

void TF_LiberacaoPrecoDetalhe::SpeedButton2Click() {
    if (DBEdit3->canFocus()) DBEdit3->setFocus();
    escolhe(DBEdit3, "CODIGO_ENTIDADE_REPRESENTANTE",
            orders::pesquisa("SELECT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\" FROM KALDO_VEN.V_ENTIDADE E"
                             " JOIN KALDO_FIN.REPRESENTANTE R ON R.ID_ENTIDADE = E.ID_ENTIDADE",
                             1, 3, 2));
}

// Offers only clients tied to the chosen representative. With no representative the bind is null,
// the comparison matches no row and the list is empty, so the representative has to be chosen
// first.
void TF_LiberacaoPrecoDetalhe::SpeedButton8Click() {
    if (DBEdit1->canFocus()) DBEdit1->setFocus();
    escolhe(DBEdit1, "CODIGO_ENTIDADE_CLIENTE",
            orders::pesquisa("SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\","
                             " E.CPF_CNPJ \"CNPJ\" FROM KALDO_FIN.CLIENTE_REPRESENTANTE CR"
                             " JOIN KALDO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE"
                             " JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE"
                             " WHERE CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE ORDER BY 2",
                             1, 3, 2, {{"CODIGO_REPRESENTANTE", m().fieldValue("CODIGO_REPRESENTANTE")}}));
}

// Offers tables that are tied to the representative and not cancelled; a null CANCELADO counts as
// not cancelled. When tables are kept by company, only those of the company in the list's combo
// appear.
void TF_LiberacaoPrecoDetalhe::SpeedButton3Click() {
    if (DBEdit5->canFocus()) DBEdit5->setFocus();
    escolhe(DBEdit5, "Número Tabela",
            orders::pesquisa("SELECT T.NUMERO_TABELA \"Número Tabela\", T.DESCRICAO \"Descrição\""
                             " FROM KALDO_VEN.TABELA_PRECO T JOIN KALDO_VEN.TABELA_PRECO_REPRESENTANTE TR"
                             " ON TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO"
                             " WHERE TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE AND NVL(T.CANCELADO, 0) <> 1"
                             " AND (:DESCENTRALIZADA = 0 OR T.CODIGO_EMPRESA = :CODIGO_EMPRESA)",
                             1, 3, 1,
                             {{"CODIGO_REPRESENTANTE", m().fieldValue("CODIGO_REPRESENTANTE")},
                              {"DESCENTRALIZADA", Value(descentralizada() ? 1 : 0)},
                              {"CODIGO_EMPRESA", lista_.DBLookupComboBox1->keyValue()}}));
}

// Uses the same query as the condition suggestion, so what is offered and what is suggested come
// from one set. Client and table must already be resolved to their keys.
void TF_LiberacaoPrecoDetalhe::SpeedButton4Click() {
    if (DBEdit6->canFocus()) DBEdit6->setFocus();
    escolhe(DBEdit6, "CODIGO_CONDICAO_PAGAMENTO",
            orders::pesquisa(orders::SqlCondicoesPermitidas(), 2, 3, 1,
                             {{"CODIGO_CLIENTE", m().fieldValue("CODIGO_CLIENTE")},
                              {"SEQUENCIAL_TABELA_PRECO", m().fieldValue("SEQUENCIAL_TABELA_PRECO")}}));
}

// Offers only products that have an item in the chosen price table, so the table comes before the
// product.
void TF_LiberacaoPrecoDetalhe::SpeedButton1Click() {
    if (DBEdit2->canFocus()) DBEdit2->setFocus();
    escolhe(DBEdit2, "CODIGO_PRODUTO",
            orders::pesquisa("SELECT DISTINCT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\" FROM KALDO_VEN.PRODUTO P"
                             " JOIN KALDO_VEN.ITEM_PRECO I ON I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO"
                             " WHERE I.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO",
                             1, 1, 2, {{"SEQUENCIAL_TABELA_PRECO", m().fieldValue("SEQUENCIAL_TABELA_PRECO")}}));
}

// Shared by the representative and client edits. It resolves the typed entity code to the party's
// key and name, then refreshes the suggestions and the agreement. A blank code clears key and
// name; a zero code or an unaltered record skips the lookup but still runs the refresh.
void TF_LiberacaoPrecoDetalhe::parte(const char* campoEntidade, const char* tabela, const char* campoChave,
                                     const char* campoNome, const char* naoCadastrado, const char* inativo,
                                     ui::DbEdit* edit) {
    data::Field& codigo = m().fieldByName(campoEntidade);
    if (vazio(codigo)) {
        limpa(m(), {campoChave, campoNome});
    } else if (codigo.asFloat() != 0 && U_KALDO::RegistroAlterado(MainTable)) {
        Value entidade = U_KALDO::RetornaCampo("KALDO_VEN.ENTIDADE", "ID_ENTIDADE", "CODIGO_ENTIDADE", "", codigo.value());
        // The code is resolved in two steps, from code to entity and from entity to the party's
        // key. An entity that exists but is not registered as this kind of party therefore gets
        // the same refusal as an unknown code.
        Value chave = entidade.isNull() ? Value() : U_KALDO::RetornaCampo(tabela, campoChave, "ID_ENTIDADE", "", entidade);
        if (chave.isNull()) recusa(naoCadastrado, MsgType::Warning, edit);
        m().fieldByName(campoChave).setValue(chave);
        m().fieldByName(campoNome).setValue(
            U_KALDO::RetornaCampo("KALDO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", entidade));
        // Key and name are already set at this point, so an inactive party stays visible in the
        // record. The abort skips the suggestions, and the save refuses the same party again.
        if (U_KALDO::EntidadeAtiva(data::valueAsInteger(entidade)) == 0) recusa(inativo, MsgType::Error, nullptr);
    }
    SugereTabelaCondicao();
    CarregaAcordoComercial();
}

void TF_LiberacaoPrecoDetalhe::DBEdit3Exit() {
    parte("CODIGO_ENTIDADE_REPRESENTANTE", "KALDO_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", "Representante",
          "Representante não cadastrado!",
          "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", DBEdit3);
}

void TF_LiberacaoPrecoDetalhe::DBEdit1Exit() {
    parte("CODIGO_ENTIDADE_CLIENTE", "KALDO_FIN.CLIENTE", "CODIGO_CLIENTE", "Cliente", "Cliente não cadastrado!",
          "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", DBEdit1);
}

// Suggestions need both parties. The table comes first because the permitted conditions are
// searched by its key.
void TF_LiberacaoPrecoDetalhe::SugereTabelaCondicao() {
    if (vazio(m().fieldByName("CODIGO_ENTIDADE_REPRESENTANTE")) || vazio(m().fieldByName("CODIGO_ENTIDADE_CLIENTE")))
        return;
    SugereTabelaPreco();
    SugereCondicaoPagamento();
}

// Takes the client's table first and turns to the representative only when no table number is
// filled. Cancelled tables are left out of both searches.
void TF_LiberacaoPrecoDetalhe::SugereTabelaPreco() {
    const Value descentralizada_(descentralizada() ? 1 : 0);
    const Value empresa = m().fieldValue("CODIGO_EMPRESA");
    // Writes key, number and description together so that the three describe the same table.
    auto toma = [this](data::Query& q) {
        m().fieldByName("SEQUENCIAL_TABELA_PRECO").setValue(q.fieldValue("SEQUENCIAL_TABELA_PRECO"));
        m().fieldByName("Número Tabela").setValue(q.fieldValue("NUMERO_TABELA"));
        m().fieldByName("Tabela Preço").setValue(q.fieldValue("DESCRICAO"));
    };
    auto cliente = consulta::abre({"SELECT T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO",
                                   "  FROM KALDO_FIN.CLIENTE_TABELA_PRECO CT JOIN KALDO_VEN.TABELA_PRECO T",
                                   "    ON T.SEQUENCIAL_TABELA_PRECO = CT.SEQUENCIAL_TABELA_PRECO",
                                   " WHERE CT.CODIGO_CLIENTE = :cliente AND NVL(T.CANCELADO, 0) <> 1",
                                   "   AND (:descentralizada = 0 OR T.CODIGO_EMPRESA = :empresa)",
                                   " ORDER BY NVL(CT.PADRAO, 0) DESC"},
                                  {{"cliente", m().fieldValue("CODIGO_CLIENTE")},
                                   {"descentralizada", descentralizada_},
                                   {"empresa", empresa}});
    // The client's default table sorts first and replaces any table already in the record. A
    // client without tables leaves the current one alone.
    if (!cliente->isEmpty()) toma(*cliente);
    // A number from the client or from an earlier entry ends the search here.
    if (!vazio(m().fieldByName("Número Tabela")) || m().fieldByName("CODIGO_REPRESENTANTE").isNull()) return;
    // A representative with a single table lends it.
    auto rep = consulta::abre({"SELECT T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO",
                               "  FROM KALDO_VEN.TABELA_PRECO_REPRESENTANTE TR JOIN KALDO_VEN.TABELA_PRECO T",
                               "    ON T.SEQUENCIAL_TABELA_PRECO = TR.SEQUENCIAL_TABELA_PRECO",
                               " WHERE TR.CODIGO_REPRESENTANTE = :rep AND NVL(T.CANCELADO, 0) <> 1",
                               "   AND (:descentralizada = 0 OR T.CODIGO_EMPRESA = :empresa)"},
                              {{"rep", m().fieldValue("CODIGO_REPRESENTANTE")},
                               {"descentralizada", descentralizada_},
                               {"empresa", empresa}});
    // With two or more tables there is no telling which is meant, so the choice is left to the
    // user.
    if (rep->recordCount() == 1) toma(*rep);
}

// Suggests the sole permitted condition, or else the one marked PRINCIPAL. When neither exists,
// the condition already in the record stays.
void TF_LiberacaoPrecoDetalhe::SugereCondicaoPagamento() {
    const Value cliente = m().fieldValue("CODIGO_CLIENTE"), tabela = m().fieldValue("SEQUENCIAL_TABELA_PRECO");
    auto todas = consulta::abre({orders::SqlCondicoesPermitidas()},
                                {{"CODIGO_CLIENTE", cliente}, {"SEQUENCIAL_TABELA_PRECO", tabela}});
    std::unique_ptr<data::Query> escolhida;
    if (todas->recordCount() == 1) {
        escolhida = std::move(todas);
    } else {
        // The extra test is appended to the shared query text, so that text has to end inside its
        // WHERE clause; an ORDER BY at its end would break this call.
        escolhida = consulta::abre({orders::SqlCondicoesPermitidas(), "   AND CS.PRINCIPAL = 1"},
                                   {{"CODIGO_CLIENTE", cliente}, {"SEQUENCIAL_TABELA_PRECO", tabela}});
        if (escolhida->isEmpty()) return;
    }
    const Value codigo = escolhida->fieldValue("Código");
    m().fieldByName("CODIGO_CONDICAO_PAGAMENTO").setValue(codigo);
    m().fieldByName("Condição Pagamento").setValue(escolhida->fieldValue("Descrição"));
    // The key is looked up by code so that it agrees with the code and description just written.
    m().fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
        .setValue(U_KALDO::RetornaCampo("KALDO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                        "CODIGO_CONDICAO_PAGAMENTO", "", codigo));
}

// Resolves a typed table number to its key and description, and lets the table decide whether a
// condition and a forecast quantity apply. A blank number clears the table, while "0" or an
// unaltered record skips the lookup. The agreement is reloaded in these cases too.
void TF_LiberacaoPrecoDetalhe::DBEdit5Exit() {
    data::Field& numero = m().fieldByName("Número Tabela");
    if (vazio(numero)) {
        limpa(m(), {"SEQUENCIAL_TABELA_PRECO", "Tabela Preço"});
    } else if (rtl::trim(numero.asString()) != "0" && U_KALDO::RegistroAlterado(MainTable)) {
        auto t = consulta::abre({"SELECT SEQUENCIAL_TABELA_PRECO, DESCRICAO, TIPO_PRECO, NVL(VARIACAO_UNIDADE_VENDIDA, 0) VARIA",
                                 "  FROM KALDO_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :numero",
                                 "   AND (:descentralizada = 0 OR CODIGO_EMPRESA = :empresa)"},
                                {{"numero", Value(rtl::trim(numero.asString()))},
                                 {"descentralizada", Value(descentralizada() ? 1 : 0)},
                                 {"empresa", m().fieldValue("CODIGO_EMPRESA")}});
        // Refused before anything is written, so the former key and description stay until a valid
        // number is entered.
        if (t->isEmpty()) recusa("Tabela de preço não cadastrada!", MsgType::Warning, DBEdit5);
        m().fieldByName("SEQUENCIAL_TABELA_PRECO").setValue(t->fieldValue("SEQUENCIAL_TABELA_PRECO"));
        m().fieldByName("Tabela Preço").setValue(t->fieldValue("DESCRICAO"));
        // A "UN" table has no payment condition: the current one is cleared and its edit locked.
        // Any other type opens the edit again.
        HabilitaCondicaoPagamento(t->fieldByName("TIPO_PRECO").asString() != "UN");
        ExibeQuantidadePrevista(t->fieldByName("VARIA").asInteger() == 1);
    }
    CarregaAcordoComercial();
}

void TF_LiberacaoPrecoDetalhe::DBEdit6Exit() {
    data::Field& codigo = m().fieldByName("CODIGO_CONDICAO_PAGAMENTO");
    if (vazio(codigo)) {
        limpa(m(), {"CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"});
    } else {
        if (rtl::trim(codigo.asString()) != "0" && U_KALDO::RegistroAlterado(MainTable)) {
            auto c = consulta::abre({"SELECT SEQUENCIAL_CONDICAO_PAGAMENTO, DESCRICAO FROM KALDO_VEN.CONDICAO_PAGAMENTO",
                                     " WHERE CODIGO_CONDICAO_PAGAMENTO = :codigo"},
                                    {{"codigo", Value(rtl::trim(codigo.asString()))}});
            // An unknown code puts null in both key and description, so the permission test below
            // does not run on the key of the former condition.
            m().fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setValue(c->isEmpty() ? Value() : c->fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO"));
            m().fieldByName("Condição Pagamento").setValue(c->isEmpty() ? Value() : c->fieldValue("DESCRICAO"));
        }
        // Tested even when the code was not retyped, since the client or table it must suit may
        // have changed meanwhile.
        if (!orders::CondicaoPermitida(m().fieldValue("CODIGO_CLIENTE"), m().fieldValue("SEQUENCIAL_TABELA_PRECO"),
                                       m().fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO"))) {
            ui::messageDlg(orders::kCondicaoNaoPermitida, MsgType::Warning, ui::Buttons_OK);
            // The refused condition is removed before the abort, so the record doesn't keep it if
            // the user moves on.
            limpa(m(), {"CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"});
            throw rtl::Abort();
        }
    }
    CarregaAcordoComercial();
}

// Resolves the product code, then fetches the price and redraws the table value. Unlike the other
// code edits, it looks the code up on each exit, whether or not the record was altered.
void TF_LiberacaoPrecoDetalhe::DBEdit2Exit() {
    data::Field& codigo = m().fieldByName("CODIGO_PRODUTO");
    if (vazio(codigo)) {
        limpa(m(), {"SEQUENCIAL_PRODUTO", "Produto"});
    } else {
        auto p = consulta::abre({"SELECT SEQUENCIAL_PRODUTO, DESCRICAO FROM KALDO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :codigo"},
                                {{"codigo", Value(rtl::trim(codigo.asString()))}});
        if (p->isEmpty()) recusa("Produto não cadastrado!", MsgType::Warning, DBEdit2);
        m().fieldByName("SEQUENCIAL_PRODUTO").setValue(p->fieldValue("SEQUENCIAL_PRODUTO"));
        m().fieldByName("Produto").setValue(p->fieldValue("DESCRICAO"));
    }
    // The price is fetched before the label is drawn, because the label reads the previous price
    // that this call may write. The date's exit handler is reused here since it holds the price
    // search.
    AdrockDBDateTimeEdit1Exit();
    // The agreement query may not be open yet, for instance before the first load, and then no
    // discount is applied.
    const bool acordo = qryAcordoComercial->active() && !qryAcordoComercial->isEmpty();
    ExibeValorTabela(m().fieldByName("Preço Anterior").asFloat(),
                     acordo ? qryAcordoComercial->fieldByName("DESCONTO_FIXO").asFloat() : 0,
                     acordo ? qryAcordoComercial->fieldByName("DESCONTO_ACRESCIDO").asInteger() : 0);
}

void TF_LiberacaoPrecoDetalhe::AdrockDBDateTimeEdit1Exit() {
    // A stored release keeps its table price.
    if (m().state() != DatasetState::Insert) return;
    // The price depends on table, product, condition and, for tables that vary, quantity. A
    // missing condition is asked for as 0, and so is the quantity of a table that does not vary.
    auto p = orders::PrecoTabelaProduto(m().fieldValue("SEQUENCIAL_TABELA_PRECO"), m().fieldValue("SEQUENCIAL_PRODUTO"),
                                        U_KALDO::Nvl(m().fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO"), Value(0)),
                                        variaQuantidade_ ? m().fieldByName("PESO_MINIMO_LIBERACAO").asFloat() : 0);
    // Without a price in the table, the previous price, cost and sale flag keep their values.
    if (!p) return;
    m().fieldByName("Preço Anterior").setFloat(p->preco);
    m().fieldByName("PRECO_CUSTO_ANTERIOR").setFloat(p->precoCusto);
    m().fieldByName("VENDA_LIBERADA").setValue(p->vendaLiberada);
}

// Runs the band check as soon as the price is left, and does not use its result. Nothing is
// blocked or marked here; the list repeats the check at save and acts on the answer.
void TF_LiberacaoPrecoDetalhe::DBEdit4Exit() {
    orders::VerificaFaixaLiberacao(m().fieldByName("Preço Anterior").asFloat(), m().fieldByName("Preço Liberado").asFloat(),
                                   orders::ModoFaixa::Aviso);
}

void TF_LiberacaoPrecoDetalhe::AdrockDBCheckBox1Click() {
    // Before the window is ready and after it closes, a change of the box must not move the focus
    // or zero the commission.
    if (Ativo) segue(DBEdit7, AdrockDBCheckBox1, "COMISSAO");
}

void TF_LiberacaoPrecoDetalhe::cxDBCheckBox1Click() {
    if (Ativo) segue(DBEdit8, cxDBCheckBox1, "PRECO_CUSTO_LIBERADO");
}

// Opens or locks the condition edit with its lookup button. Locking first clears the condition,
// which needs the record in edit state, so the record is put there if necessary.
void TF_LiberacaoPrecoDetalhe::HabilitaCondicaoPagamento(bool editavel) {
    if (!editavel) {
        if (!editando()) m().edit();
        limpa(m(), {"CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"});
    }
    libera(DBEdit6, SpeedButton4, editavel, ui::clMenu);
}

// Keeps the flag that decides whether the quantity takes part in the price search. In an edited
// record it also copies the flag to the field the save rules read, and drops the quantity when the
// table does not vary.
void TF_LiberacaoPrecoDetalhe::ExibeQuantidadePrevista(bool varia) {
    variaQuantidade_ = varia;
    if (!editando()) return;
    if (!varia) m().fieldByName("PESO_MINIMO_LIBERACAO").clear();
    m().fieldByName("VARIACAO_UNIDADE_VENDIDA").setInteger(varia ? 1 : 0);
}

// Finds the agreement that suits the record and shows its discount and the resulting table value.
// It is called after any change of client, representative, table or condition, as these decide
// which row comes first.
void TF_LiberacaoPrecoDetalhe::CarregaAcordoComercial() {
    qryAcordoComercial->close();
    // Hidden before the search, so that a failing open does not leave the former agreement on
    // screen.
    gbAcordoComercial->setVisible(false);
    auto inteiro = [this](const char* campo) { return Value(m().fieldByName(campo).asInteger()); };
    qryAcordoComercial->paramByName("p_codigo_cliente").setValue(inteiro("CODIGO_CLIENTE"));
    qryAcordoComercial->paramByName("p_codigo_representante").setValue(inteiro("CODIGO_REPRESENTANTE"));
    qryAcordoComercial->paramByName("p_condicao_pagamento").setValue(inteiro("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    // The company comes from the list's combo, not from the record's own field.
    qryAcordoComercial->paramByName("p_codigo_empresa").setValue(lista_.DBLookupComboBox1->keyValue());
    qryAcordoComercial->open();
    const bool acordo = !qryAcordoComercial->isEmpty();
    gbAcordoComercial->setVisible(acordo);
    // Without an agreement the discount is 0 and not added, so the value shown below is the plain
    // table price.
    const double fixo = acordo ? qryAcordoComercial->fieldByName("DESCONTO_FIXO").asFloat() : 0;
    const int acrescido = acordo ? qryAcordoComercial->fieldByName("DESCONTO_ACRESCIDO").asInteger() : 0;
    lblDescontoFixo->setCaption(rtl::formatFloat("##0.00", fixo) + "%");
    chkDescontoAcrescido->setChecked(acrescido == 1);
    ExibeValorTabela(m().fieldByName("Preço Anterior").asFloat(), fixo, acrescido);
}

// Only a discount with acrescido 1 lowers the shown value, rounded to two decimals: 10.55 less 3
// percent is 10.2335, rounded to 10.23 and shown with four decimals. With any other value 10.55 is
// shown unchanged. Only the label changes, not the record.
void TF_LiberacaoPrecoDetalhe::ExibeValorTabela(double anterior, double descontoFixo, int acrescido) {
    const double valor = acrescido == 1 ? rtl::roundTo(anterior - anterior * descontoFixo / 100, -2) : anterior;
    lblValorTabela->setCaption(rtl::formatFloat("##,###,##0.0000", valor));
}

// Copies an order's data into the record and locks what the order decides. For a new release it
// fills each code and then calls that edit's exit handler, as if the user had typed it, so keys
// and names are resolved by the same rules. A refusal in one of those handlers ends the filling at
// that point.
void TF_LiberacaoPrecoDetalhe::PreencheDadosPedido() {
    // Reads element 0 without a check; FormShow calls this only when the vector is not empty.
    const TLiberacaoTelaPedido t = lista_.vLiberacaoTelaPedido[0];
    data::Query& q = m();
    if (q.state() == DatasetState::Edit) {
        // A stored release takes just the new price from the order; its other data stay as saved.
        q.fieldByName("Preço Liberado").setFloat(t.PRECO_LIBERADO);
    } else if (q.state() == DatasetState::Insert) {
        q.fieldByName("CODIGO_EMPRESA").setFloat(t.CODIGO_EMPRESA);
        // Despite its name in the hand-over, this value goes into the entity code field, and the
        // exit handler derives the representative's key from it. The client below works the same
        // way.
        q.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setFloat(t.CODIGO_REPRESENTANTE);
        DBEdit3Exit();
        q.fieldByName("CODIGO_ENTIDADE_CLIENTE").setFloat(t.CODIGO_CLIENTE);
        DBEdit1Exit();
        // Written after both parties, because their handlers may suggest another table, which the
        // order's own table must replace.
        q.fieldByName("Número Tabela").setString(t.NUMERO_TABELA);
        DBEdit5Exit();
        q.fieldByName("CODIGO_PRODUTO").setString(rtl::floatToStr(t.CODIGO_PRODUTO));
        DBEdit2Exit();
        // Set after the product's handler, which writes the table's own previous price to this
        // field.
        q.fieldByName("Preço Anterior").setFloat(t.PRECO_ANTERIOR);
        q.fieldByName("Preço Liberado").setFloat(t.PRECO_LIBERADO);
        q.fieldByName("Data").setDateTime(t.DATA);
        q.fieldByName("COMISSAO").setFloat(t.COMISSAO);
        q.fieldByName("ALTERA_COMISSAO").setFloat(t.ALTERA_COMISSAO);
        q.fieldByName("PRECO_CUSTO_ANTERIOR").setFloat(t.PRECO_CUSTO_ANTERIOR);
        q.fieldByName("PRECO_CUSTO_LIBERADO").setFloat(t.PRECO_CUSTO_LIBERADO);
        q.fieldByName("ALTERA_PRECO_CUSTO").setFloat(t.ALTERA_PRECO_CUSTO);
        q.fieldByName("VENDA_LIBERADA").setFloat(t.VENDA_LIBERADA);
        q.fieldByName("LIBERADO_PRECO_FORA_ALCADA").setFloat(t.LIBERADO_PRECO_FORA_ALCADA);
        q.fieldByName("SEQUENCIAL_ITEM_PEDIDO").setFloat(t.SEQUENCIAL_ITEM_PEDIDO);
        // A "UN" table has made this edit read-only and cleared the condition, so the order's
        // condition is not brought in.
        if (!DBEdit6->readOnly()) {
            q.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setFloat(t.SEQUENCIAL_CONDICAO_PAGAMENTO);
            q.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setString(t.CODIGO_CONDICAO_PAGAMENTO);
            DBEdit6Exit();
        }
        // The price can depend on the condition, so it is searched again now that the condition is
        // known. A price found replaces the previous price, cost and sale flag taken from the
        // order above.
        AdrockDBDateTimeEdit1Exit();
        q.fieldByName("PESO_MINIMO_LIBERACAO").setFloat(t.PESO_MINIMO_LIBERACAO);
        DBEdit9Exit();
        DBEdit4Exit();
        // An order's release is made one at a time, so starting another from this window is turned
        // off.
        B_Novo->setEnabled(false);
        Novo1->enabled = false;
    }
    // Applies to new and stored releases alike. The edits are disabled here, not just read-only,
    // and FormShow enables them again at the next opening.
    for (ui::DbEdit* e : {DBEdit3, DBEdit1, DBEdit5, DBEdit6, DBEdit2, DBEdit9}) {
        e->setEnabled(false);
        e->setColor(ui::clBtnFace);
    }
    AdrockDBDateTimeEdit1->setEnabled(false);
    AdrockDBDateTimeEdit1->setColor(ui::clBtnFace);
    for (ui::Button* b : {SpeedButton2, SpeedButton8, SpeedButton3, SpeedButton4, SpeedButton1}) b->setEnabled(false);
    // The released price and the sale flag stay open, as they are what the user still decides for
    // an order's release.
    DBEdit4->setEnabled(true);
    DBChk_VendaLiberada->setEnabled(true);
}
