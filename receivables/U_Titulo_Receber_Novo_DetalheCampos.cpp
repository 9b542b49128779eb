// The codes of the title window: their lookups, and the exits that fill the names and refuse
// unusable codes; the value, discount, index and due dates with what follows from them.
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include <functional>

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Controles.h"
#include "framework/routines/Sessao.h"
#include "payables/DetalheComum.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/EmpenhoTitulo.h"
#include "receivables/U_Titulo_Receber_Novo.h"

using data::Value;
using U_KALDO::detail::abre;
using U_KALDO::detail::valor;

namespace {

// Null counts as 0 here and in num, so an unset code and a stored 0 take the same path.
// ClienteExit relies on that to tell a missing CODIGO_CEDENTE, and the flag columns read a null as
// "no".
long long inteiro(const Value& v) { return v.isNull() ? 0 : data::valueAsInteger(v); }
double num(const Value& v) { return v.isNull() ? 0 : data::valueAsFloat(v); }
std::string texto(const Value& v) { return v.isNull() ? std::string() : data::valueAsString(v); }

// A refused code: the message, the focus back on its editor, the exit cancelled.
[[noreturn]] void recusa(ui::Control* editor, const std::string& texto, ui::MsgType tipo = ui::MsgType::Error) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    // The editor may be hidden or disabled at this moment, so it is asked before it gets the
    // focus.
    if (editor->canFocus()) editor->setFocus();
    // The exception unwinds through the calling exit, so whatever follows a recusa call may assume
    // the check passed. Fields the exit wrote before the refusal keep their new values.
    throw rtl::Abort();
}

// The colour comes second because cor gets nothing but the control and has to find it in its new
// state.
void habilita(ui::Control* c, bool pode) {
    c->setEnabled(pode);
    pagar::detalhe::cor(c);
}

} // namespace

// Each lookup button focuses its code, writes the chosen value and runs the code's exit.
void TF_Titulo_Receber_Novo_Detalhe::CriaPesquisas() {
    // One row per lookup button. abre runs the search and gives null when nothing was chosen;
    // campo is the title field that takes the result; sai is the exit of that code, which reads
    // the field and so must run after the field is written.
    struct Escolha {
        ui::Button* botao;
        ui::DbEdit* edit;
        const char* campo;
        std::function<Value()> abre;
        std::function<void()> sai;
    };
    // The lambdas below that use this text and `clientes` capture by copy, since both strings are
    // gone once CriaPesquisas returns while the buttons live on.
    const std::string empresas = "/*PRG #4050*/ SELECT RAZAO_SOCIAL \"Empresa\", CODIGO_EMPRESA \"Código\" "
                                 "FROM KALDO_FIS.EMPRESA WHERE KALDO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 "
                                 "AND UPPER(RAZAO_SOCIAL) LIKE :WordSearch";
    // Left without its FROM so that each user can add columns: the client search appends CGC as a
    // third column, the issuer search none. The code stays in column 2 for both, which is the
    // column they ask for.
    const std::string clientes = "/*PRG #4050*/ SELECT C.RAZAO_SOCIAL \"Razão Social\", C.CODIGO_CLIENTE \"Código\"";
    std::vector<Escolha> escolhas{
        {btnEmpresa, edtEmpresa, "CODIGO_EMPRESA", [=, this] { return pesquisa(empresas, 2, true); },
         [this] { EmpresaExit(); }},
        {btnLocal, edtLocal, "CODIGO_EMPRESA_LOCAL", [=, this] { return pesquisa(empresas, 2, true); },
         [this] { EmpresaLocalExit(); }},
        {btnEspecie, edtEspecie, "CODIGO_ESPECIE",
         [this] {
             return pesquisa("/*PRG #4050*/ SELECT DESCRICAO \"Descrição\", CODIGO_ESPECIE \"Código\" "
                             "FROM KALDO_FIN.ESPECIE_TITULO ORDER BY DESCRICAO",
                             2, false);
         },
         [this] { EspecieExit(); }},
        {btnCliente, edtCliente, "CODIGO_CLIENTE",
         [=, this] {
             return pesquisa(clientes + ", C.CGC \"CGC\" FROM KALDO_FIN.CLIENTE C "
                                        "WHERE C.ID_ENTIDADE IN (SELECT ID_ENTIDADE FROM KALDO_VEN.V_ENTIDADE) "
                                        "AND UPPER(C.RAZAO_SOCIAL) LIKE :WordSearch",
                             2, true);
         },
         [this] { ClienteExit(); }},
        {btnEmitente, edtEmitente, "CODIGO_CLIENTE_EMITENTE",
         [=, this] {
             return pesquisa(clientes + " FROM KALDO_FIN.CLIENTE C "
                                        "WHERE C.ID_ENTIDADE IN (SELECT ID_ENTIDADE FROM KALDO_VEN.V_ENTIDADE) "
                                        "AND UPPER(C.RAZAO_SOCIAL) LIKE :WordSearch",
                             2, true);
         },
         [this] { EmitenteExit(); }},
        {btnAgente, edtAgente, "CODIGO_REPRESENTANTE",
         [this] {
             // Read at each click, so a changed setting takes effect without reopening the window.
             // When it is 1, the list holds only the representatives linked to the title's client,
             // and the CLIENTE bind is passed only then, because only then does the SQL name it.
             const bool filtra = inteiro(U_KALDO::ConfigValue("FILTRA_AGENTE_TITULO_RECEBER")) == 1;
             return pesquisa(std::string("/*PRG #4050*/ SELECT R.RAZAO_SOCIAL \"Razão Social\", R.CODIGO_REPRESENTANTE "
                                         "\"Código\" FROM KALDO_FIN.REPRESENTANTE R WHERE R.ID_ENTIDADE IS NOT NULL "
                                         "AND UPPER(R.RAZAO_SOCIAL) LIKE :WordSearch") +
                                 (filtra ? " AND R.CODIGO_REPRESENTANTE IN (SELECT CR.CODIGO_REPRESENTANTE FROM "
                                           "KALDO_FIN.CLIENTE_REPRESENTANTE CR WHERE CR.CODIGO_CLIENTE = :CLIENTE)"
                                         : ""),
                             2, true, filtra ? std::initializer_list<std::pair<const char*, Value>>{{"CLIENTE", campo("CODIGO_CLIENTE").value()}}
                                             : std::initializer_list<std::pair<const char*, Value>>{});
         },
         [this] { AgenteExit(); }},
        {btnEmpenho, edtEmpenho, "CODIGO_EMPENHO",
         [this] {
             std::string sql = "/*PRG #4050*/ SELECT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código\" "
                               "FROM KALDO_GER.EMPENHO E JOIN KALDO_GER.GRUPO_EMPENHO G "
                               "ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO "
                               "WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND G.TIPO IN ('R', 'I') "
                               "AND UPPER(E.DESCRICAO) LIKE :WordSearch";
             // The extra condition has to go in before the ORDER BY. It brings the :EMPRESA
             // parameter with it, which is why the same test is repeated below to choose the call
             // with the bind.
             if (plano_contas_unificado == 1)
                 sql += receber::SqlContaContabilDaEmpresa();
             sql += " ORDER BY E.CODIGO_EMPENHO";
             if (plano_contas_unificado == 1) return pesquisa(sql, 2, true, {{"EMPRESA", campo("CODIGO_EMPRESA").value()}});
             return pesquisa(sql, 2, true);
         },
         [this] { EmpenhoExit(); }},
        {btnObjetoCusto, edtObjetoCusto, "CODIGO_OBJETO_CUSTO",
         [this]() -> Value {
             // Refreshes Q_ContaContabil for the account now on the title; the filter below reads
             // that query and would otherwise work from an earlier account.
             if (plano_contas_unificado == 1) verifica_conta_contabil(texto(campo("CODIGO_EMPENHO").value()));
             if (!F_PesquisaGlobal5) return {};
             std::string sql = "/*PRG #4050*/ SELECT O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\" "
                               "FROM KALDO_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1";
             // The search form is shared, so binds from an earlier search are dropped before this
             // SQL, which may have no parameter of its own.
             F_PesquisaGlobal5->Valores.clear();
             // Above 1, the account accepts just the cost objects linked to it, and the list is
             // narrowed to those. With 0, 1 or no account row, all active cost objects are
             // offered.
             if (plano_contas_unificado == 1 && !Q_ContaContabil->isEmpty() &&
                 inteiro(Q_ContaContabil->fieldByName("POSSUI_OBJETO_CUSTO").value()) > 1) {
                 sql += " AND O.CODIGO_OBJETO_CUSTO IN (SELECT CO.CODIGO_OBJETO_CUSTO FROM "
                        "KALDO_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO WHERE CO.CODIGO_CONTA_CONTABIL = :CONTA)";
                 F_PesquisaGlobal5->Valores = {{"CONTA", Q_ContaContabil->fieldByName("CODIGO_CONTA_CONTABIL").value()}};
             }
             return F_PesquisaGlobal5->Open(sql, 2, 1, 3, pgWordSearch, "");
         },
         [this] { ObjetoCustoExit(); }},
        {btnEspecieCobranca, edtEspecieCobranca, "ID_ESPECIE_COBRANCA",
         [this] {
             return pesquisa("/*PRG #4050*/ SELECT ID_ESPECIE_COBRANCA \"Código\", DESCRICAO \"Descrição\" "
                             "FROM KALDO_FIN.ESPECIE_COBRANCA WHERE UPPER(DESCRICAO) LIKE :WordSearch",
                             1, true);
         },
         [this] { EspecieCobrancaExit(); }},
        {btnBanco, edtBanco, "CODIGO_BANCO",
         [this] {
             return pesquisa("/*PRG #4050*/ SELECT NOME \"Nome\", CODIGO_BANCO \"Código\" FROM KALDO_FIN.BANCO "
                             "WHERE UPPER(NOME) LIKE :WordSearch",
                             2, true);
         },
         [this] { BancoExit(); }},
        {btnIndice, edtIndice, "CODIGO_INDICE",
         [this] {
             return pesquisa("/*PRG #4050*/ SELECT DESCRICAO \"Descricao\", CODIGO_INDICE \"Código\" FROM KALDO_FIN.INDICE",
                             2, false);
         },
         [this] { IndiceExit(); }},
    };
    for (const Escolha& e : escolhas) {
        U_KALDO::PesquisaComF3(*e.edit, *e.botao);
        // The row is captured by value: `escolhas` is a local vector and its elements are
        // destroyed when this method ends, long before a click.
        e.botao->onClick = [this, e] {
            if (e.edit->canFocus()) e.edit->setFocus();
            Value v = e.abre();
            // A null result means nothing was picked, and the title is then left as it was, not
            // even put into edit.
            if (v.isNull() || !lista_) return;
            // The order matters: edit state first, then the field, then the exit, which looks up
            // the name from the field and skips its work unless the title is being edited. If the
            // exit refuses the code, its Abort leaves this handler with the code still in the
            // field.
            editaTitulo();
            campo(e.campo).setValue(v);
            e.sai();
        };
    }
    U_KALDO::PesquisaComF3(*edtConta, *btnConta);
    // the read-only invoice fields share the account's change, exit and key handlers
    for (ui::DbEdit* e : {edtNotaSaida, edtEspecieNota, edtSerieNota}) {
        e->onChange = [this] { ContaChange(); };
        e->onExit = [this] { ContaExit(); };
        U_KALDO::PesquisaComF3(*e, *btnConta);
    }
    // The account stands outside the table above because one choice fills three fields, and its
    // values come from a query of its own instead of from ContaExit.
    btnConta->onClick = [this] {
        if (!lista_) return;
        if (edtConta->canFocus()) edtConta->setFocus();
        // Column 5 is the internal ID of the account. The number in column 1 would not do, since
        // several accounts can share one number.
        Value v = pesquisaContaCorrente(5);
        if (v.isNull()) return;
        editaTitulo();
        auto c = abre({"/*PRG #4050*/ SELECT SEQUENCIAL_CONTA_CORRENTE, NUMERO_CONTA, NOME FROM KALDO_FIN.CONTA_CORRENTE",
                       " WHERE SEQUENCIAL_CONTA_CORRENTE = :C"},
                      {{"C", v}});
        // If the account can't be read back, the three fields keep what they had.
        if (c->isEmpty()) return;
        // The fields are taken by position, so the SELECT above must keep its order: ID, number,
        // name.
        campo("SEQUENCIAL_CONTA_CORRENTE").setValue(c->field(0).value());
        campo("NUMERO_CONTA").setValue(c->field(1).value());
        campo("NOME_CONTA_CORRENTE").setValue(c->field(2).value());
        // Lowered last, since writing NUMERO_CONTA can itself count as a change of the account
        // editor. Left raised, the flag would make ContaExit look the account up again by number
        // and replace the one just chosen.
        PesquisarConta = false;
    };
}

// The accounts of the title's bank (with the local-company rule); `coluna` is the result column.
Value TF_Titulo_Receber_Novo_Detalhe::pesquisaContaCorrente(int coluna) {
    std::string sql = "/*PRG #4050*/ SELECT C.NUMERO_CONTA \"Conta\", C.NOME \"Nome\", B.NOME \"Banco\", "
                      "A.CODIGO_AGENCIA \"Agência\", C.SEQUENCIAL_CONTA_CORRENTE \"ID\" FROM KALDO_FIN.CONTA_CORRENTE C "
                      "JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
                      "JOIN KALDO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO WHERE A.CODIGO_BANCO = :BANCO "
                      "AND UPPER(C.NOME) LIKE :WordSearch";
    // With local companies in use, an account qualifies if it belongs to the local company or to a
    // company that lists it as a branch. For example, if FILIAL has 12 as a branch of 1, a title
    // with local company 12 is offered the accounts of 12 and of 1.
    if (nUtilizaEmpresaLocal == 1) {
        sql += " AND (C.CODIGO_EMPRESA = :LOCAL OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F "
               "WHERE F.CODIGO_EMPRESA_FILIAL = :LOCAL))";
        return pesquisa(sql, coluna, true,
                        {{"BANCO", campo("CODIGO_BANCO").value()}, {"LOCAL", campo("CODIGO_EMPRESA_LOCAL").value()}});
    }
    return pesquisa(sql, coluna, true, {{"BANCO", campo("CODIGO_BANCO").value()}});
}

// Runs a search on the shared form and returns the value of result column `coluna`, counted from
// 1, or null if the form does not exist. Callers here pass `palavra` as true exactly when their
// SQL contains :WordSearch, and list every other parameter in `binds`.
Value TF_Titulo_Receber_Novo_Detalhe::pesquisa(const std::string& sql, int coluna, bool palavra,
                                               std::initializer_list<std::pair<const char*, Value>> binds) {
    if (!F_PesquisaGlobal) return {};
    // The text goes in before the binds because paramByName can only find parameters of the
    // current SQL.
    F_PesquisaGlobal->Query->sql.setText(sql);
    for (const auto& [nome, v] : binds) F_PesquisaGlobal->Query->paramByName(nome).setValue(v);
    F_PesquisaGlobal->ResultField = coluna;
    F_PesquisaGlobal->WordSearch = palavra;
    return F_PesquisaGlobal->Open();
}

// Reloads Q_ContaContabil for the account and the title's company and sets up the cost object from
// it. POSSUI_CENTRO_CUSTO 1 with a linked object fills that object in and locks the editor; any
// other nonzero value leaves the choice to the user; 0 or no row empties the fields and locks
// them. Note the side effect: the title is put into edit even if nothing changes.
void TF_Titulo_Receber_Novo_Detalhe::verifica_conta_contabil(const std::string& conta) {
    Q_ContaContabil->close();
    Q_ContaContabil->paramByName("CONTA").setString(conta);
    Q_ContaContabil->paramByName("EMPRESA").setValue(campo("CODIGO_EMPRESA").value());
    Q_ContaContabil->open();
    editaTitulo();
    const bool centro = !Q_ContaContabil->isEmpty() && inteiro(Q_ContaContabil->fieldByName("POSSUI_CENTRO_CUSTO").value()) != 0;
    // Taken from the row the query stands on after opening. It can be null although the account
    // has a cost centre; the second branch then opens the editor so that the user can choose.
    const Value unico = Q_ContaContabil->isEmpty() ? Value() : Q_ContaContabil->fieldByName("CODIGO_OBJETO_CUSTO").value();
    if (centro && inteiro(Q_ContaContabil->fieldByName("POSSUI_CENTRO_CUSTO").value()) == 1 && !unico.isNull()) {
        campo("CODIGO_OBJETO_CUSTO").setValue(unico);
        campo("DESCRICAO_OBJETO_CUSTO").setValue(Q_ContaContabil->fieldByName("DESCRICAO").value());
        edtObjetoCusto->setReadOnly(true);
        btnObjetoCusto->setEnabled(false);
    } else if (centro) {
        edtObjetoCusto->setReadOnly(false);
        btnObjetoCusto->setEnabled(true);
    } else {
        campo("CODIGO_OBJETO_CUSTO").clear();
        campo("DESCRICAO_OBJETO_CUSTO").clear();
        edtObjetoCusto->setReadOnly(true);
        btnObjetoCusto->setEnabled(false);
    }
}

// The name is filled only during editing, while the parameters and the visibility of the cost
// object follow the company when merely browsing too.
void TF_Titulo_Receber_Novo_Detalhe::EmpresaExit() {
    if (!lista_) return;
    if (editando())
        campo("RAZAO_SOCIAL_EMPRESA")
            .setValue(U_KALDO::RetornaCampo("KALDO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", campo("CODIGO_EMPRESA").value()));
    // Must precede the test below, which reads the parameters of the company now on the title, not
    // of the previous one.
    ReabreParametrosEmpresa();
    const bool obrigatorio = !Q_Parametros->isEmpty() && inteiro(Q_Parametros->fieldByName("OBRIGATORIO_OBJETO_CUSTO").value()) == 1;
    // The parent of the editor is switched along with the controls, so the surrounding container
    // does not stay behind empty.
    for (ui::Control* c : std::initializer_list<ui::Control*>{edtObjetoCusto, lblObjetoCusto, btnObjetoCusto,
                                                              edtNomeObjetoCusto, edtObjetoCusto->parent()})
        c->setVisible(obrigatorio);
}

void TF_Titulo_Receber_Novo_Detalhe::EmpresaLocalExit() {
    if (!editando()) return;
    campo("RAZAO_SOCIAL_EMPRESA_ORIGEM")
        .setValue(U_KALDO::RetornaCampo("KALDO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "",
                                        campo("CODIGO_EMPRESA_LOCAL").value()));
}

// Fills the description only; a species code is not refused here.
void TF_Titulo_Receber_Novo_Detalhe::EspecieExit() {
    if (!editando()) return;
    campo("DESCRICAO_ESPECIE_TITULO")
        .setValue(U_KALDO::RetornaCampo("KALDO_FIN.ESPECIE_TITULO", "DESCRICAO", "CODIGO_ESPECIE", "", campo("CODIGO_ESPECIE").value()));
}

// Does nothing for an empty editor, so a blank client can be left without a message. Otherwise the
// client must exist and its entity must be active, and the tax number label changes only after
// both checks pass.
void TF_Titulo_Receber_Novo_Detalhe::ClienteExit() {
    if (!editando() || rtl::trim(edtCliente->text()).empty()) return;
    auto c = abre({"/*PRG #4050*/ SELECT RAZAO_SOCIAL, ID_ENTIDADE, CGC FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C"},
                  {{"C", campo("CODIGO_CLIENTE").value()}});
    // an unknown client is refused here, not as a failed conversion of its missing entity
    if (c->isEmpty()) recusa(edtCliente, "Cliente não cadastrado!");
    // Written before the activity check, so the name of an inactive client is already on screen
    // when the message appears.
    campo("RAZAO_SOCIAL_CLIENTE").setValue(c->fieldByName("RAZAO_SOCIAL").value());
    if (c->fieldByName("ID_ENTIDADE").isNull() || U_KALDO::EntidadeAtiva(c->fieldByName("ID_ENTIDADE").asInteger()) != 1)
        recusa(edtCliente, "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
    lblCgc->setCaption(texto(c->fieldByName("CGC").value()));
    // The assignor defaults to the client only while it is null or 0. With client 120 and no
    // assignor, the assignor becomes 120; if the client is later changed to 340, the assignor
    // stays 120, so a deliberate choice is not overwritten.
    if (num(campo("CODIGO_CEDENTE").value()) == 0) {
        campo("CODIGO_CEDENTE").setValue(campo("CODIGO_CLIENTE").value());
        // Called by hand because setting the field does not run the exit that fills the assignor's
        // name and checks its entity. A refusal there also ends ClienteExit, with the focus on the
        // assignor.
        CedenteExit();
    }
}

void TF_Titulo_Receber_Novo_Detalhe::CedenteExit() {
    if (!editando() || campo("CODIGO_CEDENTE").isNull()) return;
    auto c = abre({"/*PRG #4050*/ SELECT RAZAO_SOCIAL, ID_ENTIDADE FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C"},
                  {{"C", campo("CODIGO_CEDENTE").value()}});
    if (c->isEmpty()) recusa(edtCedente, "Cedente não cadastrado!");
    campo("RAZAO_SOCIAL_CEDENTE").setValue(c->fieldByName("RAZAO_SOCIAL").value());
    if (c->fieldByName("ID_ENTIDADE").isNull() || U_KALDO::EntidadeAtiva(c->fieldByName("ID_ENTIDADE").asInteger()) != 1)
        recusa(edtCedente, "Atenção! Esse Cedente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
}

// Unlike the client, an unknown issuer is not refused: its name is just emptied. A null code ends
// the same way, since a comparison with NULL matches no row. Only an issuer that exists with a
// missing or inactive entity is refused.
void TF_Titulo_Receber_Novo_Detalhe::EmitenteExit() {
    if (!editando()) return;
    auto c = abre({"/*PRG #4050*/ SELECT RAZAO_SOCIAL, ID_ENTIDADE FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C"},
                  {{"C", campo("CODIGO_CLIENTE_EMITENTE").value()}});
    campo("EMITENTE").setValue(c->isEmpty() ? Value() : c->fieldByName("RAZAO_SOCIAL").value());
    if (!c->isEmpty() && (c->fieldByName("ID_ENTIDADE").isNull() ||
                          U_KALDO::EntidadeAtiva(c->fieldByName("ID_ENTIDADE").asInteger()) != 1))
        recusa(edtEmitente, "Atenção! Esse Emitente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
}

// Follows the same rule as EmitenteExit: an unknown code empties the name, an inactive one is
// refused.
void TF_Titulo_Receber_Novo_Detalhe::AgenteExit() {
    if (!editando()) return;
    auto c = abre({"/*PRG #4050*/ SELECT RAZAO_SOCIAL, ID_ENTIDADE FROM KALDO_FIN.REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :C"},
                  {{"C", campo("CODIGO_REPRESENTANTE").value()}});
    campo("RAZAO_SOCIAL_REPRESENTANTE").setValue(c->isEmpty() ? Value() : c->fieldByName("RAZAO_SOCIAL").value());
    if (!c->isEmpty() && (c->fieldByName("ID_ENTIDADE").isNull() ||
                          U_KALDO::EntidadeAtiva(c->fieldByName("ID_ENTIDADE").asInteger()) != 1))
        recusa(edtAgente, "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");
}

// Checks the code in one of two ways. With a unified chart of accounts it must match an accounting
// account of the title's company, or of a company that has it as a branch; otherwise its own row
// in EMPENHO decides.
void TF_Titulo_Receber_Novo_Detalhe::EmpenhoExit() {
    if (!editando() || rtl::trim(edtEmpenho->text()).empty()) return;
    const Value codigo = campo("CODIGO_EMPENHO").value();
    campo("DESCRICAO_EMPENHO").setValue(U_KALDO::RetornaCampo("KALDO_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", "", codigo));
    // Also sets or clears the cost object, and does so before the checks below can refuse the
    // code.
    if (plano_contas_unificado == 1) verifica_conta_contabil(texto(codigo));
    if (plano_contas_unificado != 0) {
        auto c = abre({"/*PRG #4050*/ SELECT KALDO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) FILHOS,",
                       "       E.ATIVO, E.TIPO_EMPENHO_FINANCEIRO",
                       "  FROM KALDO_GER.EMPENHO E JOIN KALDO_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO",
                       " WHERE E.CODIGO_EMPENHO = :E AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN",
                       "       (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))"},
                      {{"E", codigo}, {"EMPRESA", campo("CODIGO_EMPRESA").value()}});
        // Accounts with children only group others, so entries are accepted on the lowest level
        // alone. This test comes first to give such an account its own message instead of one of
        // the general ones.
        if (!c->isEmpty() && inteiro(c->fieldByName("FILHOS").value()) == 1)
            recusa(edtEmpenho, "Não pode haver lançamentos para conta " + texto(codigo) + " porque ela não é do Ultimo Nível",
                   ui::MsgType::Warning);
        // No row means the code has no account in this company and gets the same message as an
        // inactive one. Since recusa throws, the next test can count on having a row.
        if (c->isEmpty() || inteiro(c->fieldByName("ATIVO").value()) == 0)
            recusa(edtEmpenho, "Conta Contábil Desativada!!", ui::MsgType::Warning);
        if (inteiro(c->fieldByName("TIPO_EMPENHO_FINANCEIRO").value()) == 0)
            recusa(edtEmpenho, "Conta Contábil não ativada para Financeiro!!", ui::MsgType::Warning);
        return;
    }
    // Reached only when plano_contas_unificado is 0; the branch above always returns or throws.
    auto e = abre({"/*PRG #4050*/ SELECT ATIVO, TIPO_EMPENHO_FINANCEIRO FROM KALDO_GER.EMPENHO WHERE CODIGO_EMPENHO = :E"},
                  {{"E", codigo}});
    if (e->isEmpty() || inteiro(e->fieldByName("ATIVO").value()) == 0)
        recusa(edtEmpenho, "Empenho Desativado!!", ui::MsgType::Warning);
    if (inteiro(e->fieldByName("TIPO_EMPENHO_FINANCEIRO").value()) == 0)
        recusa(edtEmpenho, "Empenho não ativado para Financeiro!!", ui::MsgType::Warning);
}

// An unknown code just empties the description, while an existing but inactive cost object is
// refused.
void TF_Titulo_Receber_Novo_Detalhe::ObjetoCustoExit() {
    if (!editando() || rtl::trim(edtObjetoCusto->text()).empty()) return;
    auto o = abre({"/*PRG #4050*/ SELECT DESCRICAO, ATIVO FROM KALDO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :O"},
                  {{"O", campo("CODIGO_OBJETO_CUSTO").value()}});
    campo("DESCRICAO_OBJETO_CUSTO").setValue(o->isEmpty() ? Value() : o->fieldByName("DESCRICAO").value());
    if (!o->isEmpty() && inteiro(o->fieldByName("ATIVO").value()) == 0)
        recusa(edtObjetoCusto, "Objeto de Custo Desativado!!", ui::MsgType::Warning);
}

// For titles whose ORIGEM is "D", the collection species dictates the bank and the late-payment
// rates. It leaves the rates in `mora` and `multa`, and ValorExit turns them into amounts and
// locks their editors. For other origins the editors are opened and no bank, account or rate is
// touched.
void TF_Titulo_Receber_Novo_Detalhe::EspecieCobrancaExit() {
    if (!editando()) return;
    const Value especie = campo("ID_ESPECIE_COBRANCA").value();
    campo("DESCRICAO_ESPECIE_COBRANCA")
        .setValue(especie.isNull() ? Value(std::string("< Todos >"))
                                   : U_KALDO::RetornaCampo("KALDO_FIN.ESPECIE_COBRANCA", "DESCRICAO", "ID_ESPECIE_COBRANCA", "", especie));
    if (campo("ORIGEM").asString() != "D") {
        habilita(edtBanco, true);
        btnBanco->setEnabled(true);
        habilita(edtMora, true);
        habilita(edtMulta, true);
        PageControl1Change();
        return;
    }
    auto e = abre({"/*PRG #4050*/ SELECT TIPO, CODIGO_BANCO, PERCENTUAL_MORA_DIARIA, MULTA FROM KALDO_FIN.ESPECIE_COBRANCA",
                   " WHERE ID_ESPECIE_COBRANCA = :E"},
                  {{"E", especie}});
    // Cleared before the bank changes, so that an account of the former bank does not stay beside
    // the new one. BancoExit may then fill in the default account of the new bank.
    LimpaContaCorrente();
    if (!e->isEmpty() && e->fieldByName("TIPO").asString() == "CO") {
        campo("CODIGO_BANCO").setValue(e->fieldByName("CODIGO_BANCO").value());
        // BancoExit compares with the bank noted by the last BancoEnter, so it has to run first.
        // The BancoEnter after it notes the imposed bank as the starting point, and a later exit
        // then sees no change.
        BancoExit();
        BancoEnter();
        habilita(edtBanco, false);
        btnBanco->setEnabled(false);
        mora = num(e->fieldByName("PERCENTUAL_MORA_DIARIA").value());
        multa = num(e->fieldByName("MULTA").value());
    } else {
        habilita(edtBanco, true);
        btnBanco->setEnabled(true);
        // Zero tells ValorExit that the species imposes nothing, so the editors stay open to the
        // user.
        mora = multa = 0;
        habilita(edtMora, true);
        habilita(edtMulta, true);
    }
    // the open tab follows the species (the boleto buttons do)
    PageControl1Change();
}

// Notes the bank on entry so that BancoExit can tell a real change from a mere pass through the
// editor. No open title and a null bank both count as 0.
void TF_Titulo_Receber_Novo_Detalhe::BancoEnter() {
    OldCodBanco = lista_ && T().active() ? num(campo("CODIGO_BANCO").value()) : 0;
}

// Fills the bank's name and, if the setting asks for it, the bank's default account.
void TF_Titulo_Receber_Novo_Detalhe::BancoExit() {
    if (!lista_ || !T().active()) return;
    NewCodBanco = num(campo("CODIGO_BANCO").value());
    if (!editando() || campo("CODIGO_BANCO").isNull()) return;
    campo("NOME_BANCO").setValue(U_KALDO::RetornaCampo("KALDO_FIN.BANCO", "NOME", "CODIGO_BANCO", "", campo("CODIGO_BANCO").value()));
    // The default account is applied only when the bank changed. Entering with 1 and leaving with
    // 33 looks it up; entering and leaving with 33 keeps whatever account the user has chosen.
    if (inteiro(U_KALDO::ConfigValue("conta_corrente_titulo_receber")) != 1 || NewCodBanco == OldCodBanco) return;
    // The bank's own row points to its default account. Binding LOCAL as 0 makes the first
    // alternative true and so switches the company condition off, which lets one SQL text serve
    // both modes.
    auto c = abre({"/*PRG #4050*/ SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, C.CODIGO_EMPRESA",
                   "  FROM KALDO_FIN.BANCO B JOIN KALDO_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE",
                   " WHERE B.CODIGO_BANCO = :B",
                   "   AND (:LOCAL = 0 OR C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN",
                   "        (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))"},
                  {{"B", campo("CODIGO_BANCO").value()},
                   {"LOCAL", Value(nUtilizaEmpresaLocal == 1 ? 1 : 0)},
                   {"EMPRESA", campo("CODIGO_EMPRESA").value()}});
    // A bank without a suitable default account leaves the account fields untouched.
    if (c->isEmpty()) return;
    campo("SEQUENCIAL_CONTA_CORRENTE").setValue(c->fieldByName("SEQUENCIAL_CONTA_CORRENTE").value());
    campo("NUMERO_CONTA").setValue(c->fieldByName("NUMERO_CONTA").value());
}

void TF_Titulo_Receber_Novo_Detalhe::LimpaContaCorrente() {
    for (const char* c : {"SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "NOME_CONTA_CORRENTE"}) campo(c).clear();
}

// Only raises a flag; the lookup waits for ContaExit, so it does not run on each keystroke.
// Changes outside editing, such as moving to another title, do not count.
void TF_Titulo_Receber_Novo_Detalhe::ContaChange() {
    if (editando()) PesquisarConta = true;
}

// Resolves a typed account number into the account's ID and name. An empty number empties both.
void TF_Titulo_Receber_Novo_Detalhe::ContaExit() {
    if (!PesquisarConta || !lista_) return;
    // Lowered before the work starts, so one change leads to one lookup even if that lookup fails
    // or is cancelled.
    PesquisarConta = false;
    try {
        const std::string numeroConta = rtl::trim(campo("NUMERO_CONTA").asString());
        if (numeroConta.empty()) {
            campo("SEQUENCIAL_CONTA_CORRENTE").clear();
            campo("NOME_CONTA_CORRENTE").clear();
            return;
        }
        Value n = valor({"/*PRG #4050*/ SELECT COUNT(*) FROM KALDO_FIN.CONTA_CORRENTE C",
                         "  JOIN KALDO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
                         " WHERE C.NUMERO_CONTA = :N AND A.CODIGO_BANCO = :B",
                         "   AND (:LOCAL = 0 OR C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN",
                         "        (SELECT F.CODIGO_EMPRESA FROM KALDO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))"},
                        {{"N", Value(numeroConta)},
                         {"B", campo("CODIGO_BANCO").value()},
                         {"LOCAL", Value(nUtilizaEmpresaLocal == 1 ? 1 : 0)},
                         {"EMPRESA", campo("CODIGO_EMPRESA_LOCAL").value()}});
        if (inteiro(n) < 2) {
            campo("SEQUENCIAL_CONTA_CORRENTE")
                .setValue(U_KALDO::RetornaCampo("KALDO_FIN.CONTA_CORRENTE", "SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "",
                                                Value(numeroConta)));
            campo("NOME_CONTA_CORRENTE")
                .setValue(U_KALDO::RetornaCampo("KALDO_FIN.CONTA_CORRENTE", "NOME", "NUMERO_CONTA", "", Value(numeroConta)));
            return;
        }
        // Two or more accounts of this bank carry the number, so the number alone can't identify
        // one and the user has to pick.
        ui::messageDlg("Existem várias contas correntes com o número informado..\r Informe a conta corrente desejada na "
                       "pesquisa a seguir!",
                       ui::MsgType::Warning, ui::Buttons_OK);
        Value escolhida = pesquisaContaCorrente(5);
        // Without a choice all three fields are emptied, so no number remains that points to no
        // particular account.
        if (escolhida.isNull()) {
            LimpaContaCorrente();
            return;
        }
        campo("SEQUENCIAL_CONTA_CORRENTE").setValue(escolhida);
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception&) {
        // After a failed lookup the number, ID and name go together, so the title never keeps a
        // partly resolved account.
        LimpaContaCorrente();
    }
}

// The currency signs and the number formats also follow the index while browsing; the description,
// the quotation and its panel change only during editing.
void TF_Titulo_Receber_Novo_Detalhe::IndiceExit() {
    if (!lista_) return;
    const Value nacional = U_KALDO::ConfigValue("MOEDA_NACIONAL");
    const Value indice = campo("CODIGO_INDICE").value();
    // A title without an index counts as home currency. If MOEDA_NACIONAL is 1, index 2 is
    // foreign, while index 1 and null are not.
    const bool estrangeira = !indice.isNull() && num(indice) != num(nacional);
    lblCifra1->setVisible(estrangeira);
    lblCifra2->setVisible(estrangeira);
    if (editando()) {
        campo("DESCRICAO_INDICE").setValue(U_KALDO::RetornaCampo("KALDO_FIN.INDICE", "DESCRICAO", "CODIGO_INDICE", "", indice));
        // Builds a ready-made text of today's date and quotation. The mask keeps five decimals, so
        // a quotation of 5.1 shows as 5,10000, with the decimal sign taken from the database
        // session.
        if (estrangeira)
            campo("COTACAO_DIA")
                .setValue(valor({"/*PRG #4050*/ SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY') || ' - R$ ' ||",
                                 "       TO_CHAR(KALDO_FIN.VALOR_INDICE(:I, TRUNC(SYSDATE)), 'FM9999D00000') FROM DUAL"},
                                {{"I", indice}}));
        pnlCotacaoDia->setVisible(estrangeira);
    }
    // The other amounts take over the format of VALOR, so they show the same decimals. findField
    // allows for a field the dataset does not have, which is skipped.
    const std::string formato = campo("VALOR").displayFormat();
    for (const char* c : {"MULTA", "VALOR_ATUALIZADO", "VALOR_CONVERTIDO", "VALOR_ABERTO", "DESPESAS", "ABATIMENTO"})
        if (data::Field* f = T().findField(c)) f->setDisplayFormat(formato);
}

// Derives the other amounts from the value typed. The conversions are made only for a new title;
// the currency display is refreshed on each exit during editing, and the late-payment amounts are
// set only when ORIGEM is "D".
void TF_Titulo_Receber_Novo_Detalhe::ValorExit() {
    if (!editando()) return;
    const double v = num(campo("VALOR").value());
    // An existing title keeps its converted, updated and open amounts when its value is edited;
    // they are set here only on insertion.
    if (inserindo()) {
        const Value indice = campo("CODIGO_INDICE").value();
        // Without a quotation for today the rate becomes 1, and the amounts below then equal the
        // typed value.
        double taxa = num(valor({"/*PRG #4050*/ SELECT NVL(KALDO_FIN.VALOR_INDICE(:I, TRUNC(SYSDATE)), 1) FROM DUAL"},
                                   {{"I", indice}}));
        if (num(indice) != 1) {
            // With a value of 100 and a rate of 5.2, the open, converted and updated amounts
            // become 520, while VALOR_TOTAL_CONVERTIDO keeps the 100 in the title's own currency.
            campo("VALOR_ABERTO").setFloat(v * taxa);
            campo("VALOR_TOTAL_CONVERTIDO").setFloat(v);
        }
        campo("VALOR_CONVERTIDO").setFloat(v * taxa);
        campo("VALOR_ATUALIZADO").setFloat(v * taxa);
        // :HOJE is bound to the issue date, not to today. For ORIGEM 'F' the invoice's own
        // exchange rate wins, and the index on the issue date is used only if that rate is null.
        // COTACAO_HOJE falls back to yesterday's quotation only when the one for the issue date is
        // 0; a null one stays null.
        auto c = abre({"/*PRG #4050*/ SELECT DECODE(:ORIGEM, 'F', NVL(:VALOR, KALDO_FIN.VALOR_INDICE(:I, :HOJE)),",
                       "                     KALDO_FIN.VALOR_INDICE(:I, :HOJE)) VALOR_CAMBIO,",
                       "       DECODE(KALDO_FIN.VALOR_INDICE(:I, :HOJE), 0, KALDO_FIN.VALOR_INDICE(:I, TRUNC(SYSDATE) - 1),",
                       "              KALDO_FIN.VALOR_INDICE(:I, :HOJE)) COTACAO_HOJE FROM DUAL"},
                      {{"ORIGEM", campo("ORIGEM").value()},
                       {"VALOR", campo("VALOR_CAMBIO_FATURAMENTO").value()},
                       {"I", indice},
                       {"HOJE", campo("DATA_EMISSAO").value()}});
        // Read without a test for an empty result, because a SELECT from DUAL without a condition
        // gives exactly one row.
        campo("VALOR_CAMBIO").setValue(c->fieldByName("VALOR_CAMBIO").value());
        campo("COTACAO_HOJE").setValue(c->fieldByName("COTACAO_HOJE").value());
    }
    {
        const Value indice = campo("CODIGO_INDICE").value();
        const bool estrangeira = !indice.isNull() && num(indice) != num(U_KALDO::ConfigValue("MOEDA_NACIONAL"));
        MostraMoedaTitulo(estrangeira, estrangeira ? texto(U_KALDO::RetornaCampo("KALDO_FIN.INDICE", "CIFRA",
                                                                                  "CODIGO_INDICE", "", indice))
                                                   : std::string());
    }
    if (campo("ORIGEM").asString() != "D") return;
    // A nonzero rate was left by EspecieCobrancaExit and takes the place of typing, so the editor
    // is locked. With a value of 1000 and a rate of 0.033, METODO_C stores 0.033 as it stands; any
    // other setting stores 1000 * 0.033 / 100 = 0.33 per day.
    if (mora != 0) {
        const bool metodoC = rtl::upper(texto(U_KALDO::ConfigValue("CALCULO_MORA"))) == "METODO_C";
        campo("MORA_DIARIA").setFloat(metodoC ? mora : v * mora / 100);
        habilita(edtMora, false);
    } else {
        habilita(edtMora, true);
    }
    // The fine has its own setting. With a value of 1000 and a rate of 2, METODO_C stores 1000 * 2
    // / 100 = 20; any other setting stores the 2 itself.
    if (multa != 0) {
        const bool metodoC = rtl::upper(texto(U_KALDO::ConfigValue("CALCULO_MULTA"))) == "METODO_C";
        campo("MULTA").setFloat(metodoC ? v * multa / 100 : multa);
        habilita(edtMulta, false);
    } else {
        habilita(edtMulta, true);
    }
}

// The discount date opens as soon as the discount is entered, before any amount is known;
// DescontoExit locks it again if the discount stays at zero.
void TF_Titulo_Receber_Novo_Detalhe::DescontoEnter() {
    dtDesconto->setReadOnly(false);
    dtDesconto->setColor(ui::clWindow);
}

void TF_Titulo_Receber_Novo_Detalhe::DescontoExit() {
    // A discount left blank is stored as 0, so the field holds a number after editing.
    if (editando() && campo("DESCONTO").isNull()) campo("DESCONTO").setFloat(0);
    AjustaDataDesconto();
}

// Matches the discount date to the discount. A nonzero discount in an enabled editor leaves the
// date as it is; a zero or null one empties the date and locks it. If the discount editor is
// disabled, the date is locked but keeps its value.
void TF_Titulo_Receber_Novo_Detalhe::AjustaDataDesconto() {
    if (!lista_ || !T().active()) return;
    const bool habilitado = edtDesconto->enabled();
    if (habilitado && num(campo("DESCONTO").value()) != 0) return;
    // Emptied only while editing, since merely viewing a title must not change its data.
    if (habilitado && editando()) campo("DATA_DESCONTO").clear();
    dtDesconto->setReadOnly(true);
    dtDesconto->setColor(ui::clMenu);
}

// The due date follows the original due date only while the title is being inserted or when
// gerou_parcela is 1; at other times an edited title keeps its own due date.
void TF_Titulo_Receber_Novo_Detalhe::VencimentoOriginalExit() {
    if (!editando() || (!inserindo() && gerou_parcela != 1)) return;
    campo("DATA_VENCIMENTO").setValue(campo("DATA_VENCIMENTO_ORIGINAL").value());
    dtVencimento->setEnabled(false);
    // The due date was just disabled and can't take the focus, so the focus is sent on to the
    // index.
    if (edtIndice->canFocus()) edtIndice->setFocus();
}
