// Choosing the client of an order and what it brings: region, representative, category, price
// table, payment condition, billing species, delivery places; the registry status of the
// client and the manual release of an order it held back.
#include <memory>
#include <set>

#include "framework/bases/U_Login_Confirmacao.h"
#include "framework/routines/Chaves.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "orders/SqlPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_MotivoSintegra.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace {

// Clients with representative links, their entity code first, by trade name.
const std::string kPesquisaClientes =
    "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\", E.CPF_CNPJ \"CNPJ\""
    "  FROM KALDO_FIN.CLIENTE C"
    "  JOIN KALDO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE"
    "  JOIN KALDO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE";
// Starts with AND and names the alias CR, so it can only follow a WHERE condition in a query that
// calls CLIENTE_REPRESENTANTE by that alias.
const std::string kVinculoAtivo = " AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL";

void avisa(const std::string& texto, MsgType tipo = MsgType::Warning) { ui::messageDlg(texto, tipo, ui::Buttons_OK); }

const char* kSemRegiao = " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou "
                         "informe uma região \r na tela de seleção de pedidos.";

// Key list 2 holds the representative's regions (0 alone when he has none).
void regioesRepresentante(const Value& representante) {
    // The list is emptied first, since regions left from an earlier representative would widen the
    // searches that read key 2.
    U_KALDO::LimpaClausulaIn(2);
    auto r = consulta::abre({"SELECT SEQUENCIAL_REGIAO_VENDA FROM KALDO_FIN.REGIAO_REPRESENTANTE WHERE CODIGO_REPRESENTANTE = :R"},
                            {{"R", representante}});
    if (r->isEmpty()) U_KALDO::InsereClausulaIn(2, Value(0));
    for (r->first(); !r->eof(); r->next()) U_KALDO::InsereClausulaIn(2, r->fieldValue("SEQUENCIAL_REGIAO_VENDA"));
}

} // namespace

// Builds the client search from what the order already holds. With a representative on the order,
// his active links limit the list; under filter "R" the region limits it too. Without a
// representative every linked client is offered, whatever the filter.
void TF_DigitacaoPedidoDetalhe::B_ClienteClick() {
    if (DBEdit4->canFocus()) DBEdit4->setFocus();
    data::Query& q = registro();
    std::string sql = kPesquisaClientes;
    std::vector<std::pair<std::string, Value>> binds;
    bool comRegras = false;   // the client field's exit rules follow the choice
    if (vFiltro_digitacao_pedido != "R") {
        if (!q.fieldByName("CODIGO_REPRESENTANTE").isNull()) {
            sql += " WHERE CR.CODIGO_REPRESENTANTE = :REPRESENTANTE" + kVinculoAtivo;
            // A representative code that is not a number becomes 0, so the search is still limited
            // instead of failing.
            binds.push_back({"REPRESENTANTE", Value(rtl::strToInt64Def(q.fieldByName("CODIGO_REPRESENTANTE").asString(), 0))});
        }
    } else if (!q.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").isNull()) {
        comRegras = true;
        Value regiao = q.fieldValue("SEQUENCIAL_REGIAO_VENDA");
        sql += " WHERE CR.CODIGO_REPRESENTANTE = :REPRESENTANTE" + kVinculoAtivo;
        binds.push_back({"REPRESENTANTE", q.fieldValue("CODIGO_REPRESENTANTE")});
        // A region of 0 counts as no region, as null does. The order's own region is then replaced
        // by all the representative's regions, which must be in key list 2 before the search text
        // that reads them is run.
        if (!regiao.isNull() && data::valueAsFloat(regiao) != 0) {
            sql += " AND C.SEQUENCIAL_REGIAO_VENDA = :REGIAO";
            binds.push_back({"REGIAO", regiao});
        } else {
            regioesRepresentante(q.fieldValue("CODIGO_REPRESENTANTE"));
            sql += " AND C.SEQUENCIAL_REGIAO_VENDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 2)";
        }
    }
    // Ordering is by column position, 2 being the trade name. The bound values are moved into the
    // search, so binds must not be used after this line.
    Value escolhido = orders::pesquisa(sql + " ORDER BY 2", 1, 3, 2, std::move(binds));
    if (escolhido.isNull()) return;
    editaRegistro();
    q.fieldByName("CODIGO_ENTIDADE_CLIENTE").setValue(escolhido);
    // Only the search limited under "R" goes straight to the exit rules. The other path loads the
    // client and its region first, and reaches those rules from carregaClienteEntidade when a
    // single representative is found.
    if (comRegras) DBEdit4Exit();
    else carregaClienteEntidade();
}

void TF_DigitacaoPedidoDetalhe::DBEdit4KeyDown(int& key) {
    if (key == ui::key::F3 && B_Cliente->enabled()) {
        B_Cliente->click();
    } else if (key == ui::key::Escape) {
        // Escape steps back to the representative's field, or to the panel around both when that
        // field cannot take the focus.
        if (DBEdit1->canFocus()) DBEdit1->setFocus();
        else if (Panel_AgenteCliente->canFocus()) Panel_AgenteCliente->setFocus();
    }
}

// DBEdit4Exit compares this code with the one it finds on leaving; a difference makes it take the
// region from the new client, reload the freight mode and allow a new credit refresh.
void TF_DigitacaoPedidoDetalhe::DBEdit4Enter() { vcodClienteAntigo = registro().fieldByName("CODIGO_ENTIDADE_CLIENTE").asFloat(); }

// Requires CODIGO_CLIENTE to be already on the record, as the region is looked up by it. A client
// without a region stops the whole chain of calls: the message is shown here and the Abort keeps
// later steps from running with the region of another client.
void TF_DigitacaoPedidoDetalhe::setaRegiaoCliente() {
    data::Query& q = registro();
    Value regiao = U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_CLIENTE", "",
                                         q.fieldValue("CODIGO_CLIENTE"));
    if (regiao.isNull()) {
        avisa(kSemRegiao, MsgType::Information);
        throw rtl::Abort();
    }
    q.fieldByName("SEQUENCIAL_REGIAO_VENDA").setValue(regiao);
    q.fieldByName("REGIAO_VENDA")
        .setValue(U_KALDO::RetornaCampo("KALDO_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", "", regiao));
}

void TF_DigitacaoPedidoDetalhe::carregaClienteEntidade() {
    data::Query& q = registro();
    // The client is reread only for a typed code on a changed record while the window is not being
    // left. Otherwise the steps below work with the client the record already has.
    if (!rtl::trim(DBEdit4->text()).empty() && U_KALDO::RegistroAlterado(MainTable) && !sair) {
        Q_Entidade->close();
        Q_Entidade->paramByName("CODIGO_ENTIDADE").setValue(q.fieldValue("CODIGO_ENTIDADE_CLIENTE"));
        Q_Entidade->open();
        Q_Cliente->close();
        Q_Cliente->paramByName("CODIGO_ENTIDADE").setValue(q.fieldValue("CODIGO_ENTIDADE_CLIENTE"));
        Q_Cliente->paramByName("CODIGO_EMPRESA").setValue(q.fieldValue("CODIGO_EMPRESA"));
        Q_Cliente->open();
        editaRegistro();
        q.fieldByName("CODIGO_CLIENTE").setValue(Q_Cliente->fieldValue("CODIGO_CLIENTE"));
        q.fieldByName("NOME_CLIENTE").setValue(Q_Cliente->fieldValue("NOME"));
        v_UF_Cliente = Q_Cliente->fieldByName("UF").asString();
    }
    setaRegiaoCliente();
    // A representative qualifies when his link to the client is active, he covers the client's
    // region and that region is assigned to at least one user. DISTINCT folds repeated links into
    // one row, which the count of exactly one below relies on.
    auto reps = consulta::abre(
        {"/*PRG#270*/ SELECT DISTINCT E.CODIGO_ENTIDADE FROM KALDO_FIN.CLIENTE_REPRESENTANTE CR",
         "  JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE",
         "  JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE",
         "  JOIN KALDO_FIN.REGIAO_REPRESENTANTE RR ON RR.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE",
         " WHERE CR.CODIGO_CLIENTE = :CLIENTE AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL",
         "   AND RR.SEQUENCIAL_REGIAO_VENDA = :REGIAO",
         "   AND EXISTS (SELECT 1 FROM KALDO_FIN.REGIAO_USUARIO RU WHERE RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA)"},
        {{"CLIENTE", q.fieldValue("CODIGO_CLIENTE")}, {"REGIAO", q.fieldValue("SEQUENCIAL_REGIAO_VENDA")}});
    if (reps->isEmpty()) {
        avisa("Não existe Representante relacionado com este cliente!");
        if (DBEdit4->canFocus()) DBEdit4->setFocus();
        else if (Panel_AgenteCliente->canFocus()) Panel_AgenteCliente->setFocus();
        throw rtl::Abort();
    }
    // With several candidates nothing is chosen. With one, his entity is filled before DBEdit4Exit
    // runs, because that method calls this one back while the representative's entity is null.
    if (!rtl::trim(DBEdit1->text()).empty() && reps->recordCount() == 1) {
        q.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(reps->fieldValue("CODIGO_ENTIDADE"));
        DBEdit1Exit();
        DBEdit4Exit();
    }
}

// Applies the client rules in a fixed order, as later steps read what earlier ones wrote: the
// payment condition is filtered by the price table, and the billing species by the condition and
// the category. An Abort in the middle skips the remaining steps but does not undo fields already
// set.
void TF_DigitacaoPedidoDetalhe::DBEdit4Exit() {
    data::Query& q = registro();
    if (rtl::trim(DBEdit4->text()).empty()) {                                           // 1
        if (editando()) {
            q.fieldByName("CODIGO_CLIENTE").clear();
            q.fieldByName("NOME_CLIENTE").clear();
            v_UF_Cliente.clear();
        }
        return;
    }
    // Read once, before the steps below write to the record, so that the decisions made in this
    // method follow the state found on entry.
    const bool alterado = U_KALDO::RegistroAlterado(MainTable);
    // a code that is no client's entity is said to be unknown, and emptied, before any rule reads its client
    if (alterado && !sair &&
        consulta::abre({"SELECT 1 FROM KALDO_FIN.CLIENTE C JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE",
                        " WHERE E.CODIGO_ENTIDADE = :E"},
                       {{"E", q.fieldValue("CODIGO_ENTIDADE_CLIENTE")}})
            ->isEmpty()) {
        avisa("Cliente não cadastrado!");
        // The unknown code is removed before the Abort, so it cannot stay on the record and be
        // taken later for a valid client.
        q.fieldByName("CODIGO_ENTIDADE_CLIENTE").clear();
        if (DBEdit4->canFocus()) DBEdit4->setFocus();
        throw rtl::Abort();
    }
    if (q.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").isNull()) {                      // 2
        if (alterado) carregaClienteEntidade();
    }
    // Read after step 2, and the representative is tested again below, because
    // carregaClienteEntidade may have filled him in the meantime.
    vcodClienteNovo = q.fieldByName("CODIGO_ENTIDADE_CLIENTE").asFloat();               // 3
    const bool temRepresentante = !q.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").isNull();
    if (temRepresentante && alterado) {                                                 // 4
        Value representante = q.fieldValue("CODIGO_REPRESENTANTE");
        Value entidade = q.fieldValue("CODIGO_ENTIDADE_CLIENTE");
        // The query only proves that an active link joins this representative to the typed entity;
        // each branch below adds its own region condition or none.
        const std::string base = "SELECT 1 FROM KALDO_FIN.CLIENTE_REPRESENTANTE CR JOIN KALDO_FIN.CLIENTE C"
                                 " ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE JOIN KALDO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE"
                                 " WHERE CR.CODIGO_REPRESENTANTE = :R AND E.CODIGO_ENTIDADE = :E" +
                                 kVinculoAtivo;
        if (vFiltro_digitacao_pedido != "R") {
            if (consulta::abre({base}, {{"R", representante}, {"E", entidade}})->isEmpty()) {
                avisa("Este Cliente não é deste Representante!");
                if (DBEdit4->canFocus()) DBEdit4->setFocus();
                throw rtl::Abort();
            }
        } else {
            Value regiao = q.fieldValue("SEQUENCIAL_REGIAO_VENDA");
            bool achou;
            // The order's region is a fair test only while the client is the same. For a changed
            // client it still belongs to the previous one, so any region of the representative is
            // accepted. For instance, going from client 100 in region 7 to client 200 in region 9
            // passes if he covers region 9, and step 8 then replaces the 7.
            if (!regiao.isNull() && data::valueAsFloat(regiao) != 0 && vcodClienteAntigo == vcodClienteNovo) {
                achou = !consulta::abre({base + " AND C.SEQUENCIAL_REGIAO_VENDA = :REGIAO"},
                                        {{"R", representante}, {"E", entidade}, {"REGIAO", regiao}})
                             ->isEmpty();
            } else {
                regioesRepresentante(representante);
                achou = !consulta::abre({base + " AND C.SEQUENCIAL_REGIAO_VENDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN"
                                                " WHERE CHAVE = 2)"},
                                        {{"R", representante}, {"E", entidade}})
                             ->isEmpty();
            }
            if (!achou) {
                avisa("Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda informada!");
                q.fieldByName("CODIGO_ENTIDADE_CLIENTE").clear();
                if (DBEdit4->canFocus()) DBEdit4->setFocus();
                throw rtl::Abort();
            }
        }
    }
    if (temRepresentante && alterado && !sair) {
        editaRegistro();
        // Cleared so that the previous client's species does not survive when steps 12 and 13 find
        // none for the new client.
        q.fieldByName("ID_ESPECIE_COBRANCA").clear();                                   // 5
        Q_Entidade->close();
        Q_Entidade->paramByName("CODIGO_ENTIDADE").setValue(q.fieldValue("CODIGO_ENTIDADE_CLIENTE"));
        Q_Entidade->open();
        Q_Cliente->close();
        Q_Cliente->paramByName("CODIGO_ENTIDADE").setValue(q.fieldValue("CODIGO_ENTIDADE_CLIENTE"));
        Q_Cliente->paramByName("CODIGO_EMPRESA").setValue(q.fieldValue("CODIGO_EMPRESA"));
        Q_Cliente->open();
        q.fieldByName("CODIGO_CLIENTE").setValue(Q_Cliente->fieldValue("CODIGO_CLIENTE"));
        q.fieldByName("NOME_CLIENTE").setValue(Q_Cliente->fieldValue("NOME"));
        v_UF_Cliente = Q_Cliente->fieldByName("UF").asString();
        // UF "EX" is the code Brazilian fiscal documents use for an address abroad; the tab
        // holding the port is shown for such clients.
        Tab_Exp->setTabVisible(v_UF_Cliente == "EX");
        // Cliente_OK is raised only for a row that really carries a client code. The first-pending
        // search and the inactive-client test further down depend on it.
        if (!Q_Cliente->isEmpty() && !Q_Cliente->fieldByName("CODIGO_CLIENTE").isNull()) {  // 6
            configuraColunasCreditoRede();
            lblLimitePedido->setCaption(Q_Cliente->fieldByName("TIPO_LIMITE_PEDIDO").asString() == "D" ? "Limite p/ Dia"
                                                                                                      : "Limite p/ Pedido");
            Visualiza_Descontos();
            Cliente_OK = true;
        }
        carregaLocalEntrega();                                                          // 7
        Value regiao = q.fieldValue("SEQUENCIAL_REGIAO_VENDA");                         // 8
        // The region is kept only when it is filled and the client did not change. A null or 0
        // region, or another client, takes the client's own region, and a client without one
        // aborts here.
        if (regiao.isNull() || data::valueAsFloat(regiao) == 0 || vcodClienteAntigo != vcodClienteNovo) setaRegiaoCliente();
        // These four calls must keep this order. The condition search binds NUMERO_TABELA, and the
        // species search binds SEQUENCIAL_CONDICAO_PAGAMENTO; moved earlier, each would filter by
        // the previous client's terms.
        configuraCategoriasCliente();                                                   // 9
        configuraTabelaPrecoCliente();                                                  // 10
        configuraCondicaoCliente();                                                     // 11
        configuraEspecieCliente();                                                      // 12, 13
        // A refused address comes after the commercial terms were filled, so they stay on the
        // record while the steps from here on, credit included, are not run.
        if (!validaEnderecoCliente()) throw rtl::Abort();                               // 14
        pnlSituacaoPagamento->setVisible(q.fieldByName("TIPO_ESPECIE_COBRANCA").asString() == "CT");   // 15
        ajustaPainelSituacaoCliente();
        // Limited to an order being inserted whose representative is settled, because this call
        // may open the item window by itself; an existing order should not do that on a change of
        // client.
        if (q.state() == data::DatasetState::Insert && Agente_OK) focaPrimeiroPendente();   // 16
    }
    if (temRepresentante && alterado) atualizaPainelMixProduto();                      // 17
    Visualiza_Descontos();                                                              // 18
    // A credit refresh done for the previous client says nothing about this one, so the flag is
    // lowered before the credit is read again below.
    if (vcodClienteAntigo != vcodClienteNovo) {
        vExecutouAtualizacaoLimiteCredCliente = false;
        carregaModalidadeFrete();
    }
    if (!rtl::trim(q.fieldByName("CODIGO_ENTIDADE_CLIENTE").asString()).empty()) atualizaCreditoCliente();
    // Tested last, so the user sees the client's data and credit behind the message. The Abort
    // refuses the exit, but the client stays on the record.
    if (Cliente_OK && orders::clienteInativo(q.fieldValue("CODIGO_CLIENTE"))) {
        avisa("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", MsgType::Error);
        throw rtl::Abort();
    }
}

// Step 9: the categories offered to the client, by the company's category filter.
void TF_DigitacaoPedidoDetalhe::configuraCategoriasCliente() {
    data::Query& q = registro();
    // Skipped while leaving the window, and for an unchanged record that already has a category,
    // so that merely passing through the client field does not replace it.
    if (!(q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").isNull() || U_KALDO::RegistroAlterado(MainTable)) || sair) return;
    // Both halves of the union must keep the same five columns in the same order, since they are
    // read by position: field(2) counts from zero and is the flag that the sort calls column 3,
    // and column 5 tells the halves apart.
    const std::string rep = "SELECT C.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", C.DESCRICAO \"Descrição\","
                            " NVL(CR.\"DEFAULT\", 0) \"Padrão\", NVL(C.CATEGORIA_DEFAULT, 0) PRINCIPAL, 'R' ORIGEM"
                            " FROM KALDO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE CR JOIN KALDO_VEN.CATEGORIA_PEDIDO C"
                            " ON C.SEQUENCIAL_CATEGORIA_PEDIDO = CR.SEQUENCIAL_CATEGORIA_PEDIDO"
                            " WHERE :MODO <> 1 AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE AND NVL(C.ATIVA, 0) = 1";
    // MODO switches the halves on and off inside the SQL: 0 leaves only the representative's rows,
    // 1 only the client's, and 2 or 3 both. All three values can therefore be bound in every mode.
    const std::string cli = "SELECT C.SEQUENCIAL_CATEGORIA_PEDIDO, C.DESCRICAO, NVL(CC.\"DEFAULT\", 0),"
                            " NVL(C.CATEGORIA_DEFAULT, 0), 'C' FROM KALDO_VEN.CATEGORIA_PEDIDO_CLIENTE CC"
                            " JOIN KALDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = CC.SEQUENCIAL_CATEGORIA_PEDIDO"
                            " WHERE :MODO <> 0 AND CC.CODIGO_CLIENTE = :CLIENTE AND NVL(C.ATIVA, 0) = 1";
    // The filter picks the agent's links (0), the client's (1) or both, the agent's first (2) or last (3).
    std::string ordem;
    // 'R' sorts after 'C', so a descending column 5 puts the representative's rows first and an
    // ascending one puts them last. A filter outside 0 to 3 returns at once and leaves
    // Categoria_OK as it was.
    switch (vFiltroCategoriaVenda) {
    case 0:
    case 1: ordem = " ORDER BY 3 DESC, 4 DESC"; break;
    case 2: ordem = " ORDER BY 5 DESC, 3 DESC, 4 DESC"; break;
    case 3: ordem = " ORDER BY 5, 3 DESC, 4 DESC"; break;
    default: return;
    }
    auto c = consulta::abre({"/*PRG#270*/ SELECT * FROM (" + rep + " UNION ALL " + cli + ") X" + ordem},
                            {{"MODO", Value(vFiltroCategoriaVenda)},
                             {"REPRESENTANTE", q.fieldValue("CODIGO_REPRESENTANTE")},
                             {"CLIENTE", q.fieldValue("CODIGO_CLIENTE")}});
    // Counts category codes, not rows: a category linked to both the representative and the client
    // comes back twice in modes 2 and 3, yet still counts as the single choice.
    std::set<std::string> distintas;
    for (c->first(); !c->eof(); c->next()) distintas.insert(c->field(0).asString());
    c->first();
    const bool semCategoria = q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").isNull() ||
                              q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").asFloat() == 0;
    // A category is filled in without asking when it is the only one or when the first sorted row
    // is flagged as default. With codes 4 and 9 and no flag nothing is chosen; with 9 flagged, 9
    // comes first in mode 0 and is taken. An existing order that has a category keeps it.
    if (!c->isEmpty() && (distintas.size() == 1 || c->field(2).asInteger() == 1) &&
        (q.state() == data::DatasetState::Insert || semCategoria)) {
        q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(c->field(0).value());
        q.fieldByName("DESCRICAO_CATEGORIA").setValue(c->field(1).value());
        DBEdit3Exit();
    }
    // Recomputed even when nothing was chosen, so a category already on the order counts as
    // settled.
    Categoria_OK = q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").asFloat() != 0;
}

// Step 10: the client's price table, else the representative's only one.
void TF_DigitacaoPedidoDetalhe::configuraTabelaPrecoCliente() {
    data::Query& q = registro();
    // For a client with sections the table is not decided here, and Secao_OK is not raised either,
    // so the section stays pending unless it was settled before.
    if (!Q_Cliente->isEmpty() && Q_Cliente->fieldByName("TEM_SECAO").asInteger() != 0) return;
    Secao_OK = true;
    if (!(q.fieldByName("NUMERO_TABELA").isNull() || U_KALDO::RegistroAlterado(MainTable))) return;
    const bool descentralizada = lista().parametroInt("TABELA_PRECO_DESCENTRALIZADA") == 1;
    const std::string colunas = "SELECT T.NUMERO_TABELA, T.DESCRICAO, T.TIPO_QTDE_NEGOCIADA, T.VARIACAO_UNIDADE_VENDIDA,"
                                " T.TIPO_PRECO";
    // The default table sorts first and aplicaTabela reads the current row, so the ORDER BY
    // decides which table is applied when the client has several. DESC = 0 switches off the
    // company condition for centralised price tables.
    auto tabelas = consulta::abre(
        {"/*PRG#270*/ " + colunas + " FROM KALDO_FIN.CLIENTE_TABELA_PRECO CT",
         "  JOIN KALDO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = CT.SEQUENCIAL_TABELA_PRECO",
         " WHERE CT.CODIGO_CLIENTE = :CLIENTE AND NVL(CT.CANCELADO, 0) <> 1",
         "   AND (:DESC = 0 OR CT.CODIGO_EMPRESA = :EMPRESA)",
         " ORDER BY NVL(CT.PADRAO, 0) DESC"},
        {{"CLIENTE", q.fieldValue("CODIGO_CLIENTE")}, {"DESC", Value(descentralizada ? 1 : 0)}, {"EMPRESA", q.fieldValue("CODIGO_EMPRESA")}});
    auto bloqueiaTabela = [this](bool bloqueia) {
        DBEdit5->setEnabled(!bloqueia);
        B_TabelaPreco->setEnabled(!bloqueia);
        DBEdit5->setColor(bloqueia ? ui::clMenu : ui::clWindow);
    };
    if (!tabelas->isEmpty()) {
        aplicaTabela(*tabelas);
        // A single table leaves nothing to choose, so the field is locked. With two or more the
        // default is applied but the user may still change it.
        bloqueiaTabela(tabelas->recordCount() < 2);
        TabelaPreco_OK = true;
    } else {
        bloqueiaTabela(false);
    }
    // The representative's tables are a fallback for an order still without a table; one already
    // on the record is kept even when the new client has none of his own.
    if (!q.fieldByName("NUMERO_TABELA").isNull()) return;
    auto rep = consulta::abre(
        {"/*PRG#270*/ " + colunas + " FROM KALDO_VEN.TABELA_PRECO_REPRESENTANTE TR",
         "  JOIN KALDO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = TR.SEQUENCIAL_TABELA_PRECO",
         " WHERE TR.CODIGO_REPRESENTANTE = :REPRESENTANTE AND NVL(TR.CANCELADO, 0) <> 1",
         "   AND (:DESC = 0 OR T.CODIGO_EMPRESA = :EMPRESA)"},
        {{"REPRESENTANTE", q.fieldValue("CODIGO_REPRESENTANTE")},
         {"DESC", Value(descentralizada ? 1 : 0)},
         {"EMPRESA", q.fieldValue("CODIGO_EMPRESA")}});
    // Only a single table is applied and locked. With several none is picked, and the field stays
    // open as the client's branch above left it.
    if (rep->recordCount() == 1) {
        aplicaTabela(*rep);
        bloqueiaTabela(true);
        TabelaPreco_OK = true;
    } else if (rep->isEmpty()) {
        bloqueiaTabela(false);
    }
}

// Copies the table from the current row of linha, so the caller must leave the cursor on the
// wanted row. The two variation flags go to the order list window, where they are shared beyond
// this order window.
void TF_DigitacaoPedidoDetalhe::aplicaTabela(data::Dataset& linha) {
    data::Query& q = registro();
    TF_DigitacaoPedido& l = lista();
    q.fieldByName("NUMERO_TABELA").setValue(linha.fieldValue("NUMERO_TABELA"));
    q.fieldByName("DESCRICAO_TABELA_PRECO").setValue(linha.fieldValue("DESCRICAO"));
    q.fieldByName("TIPO_QTDE_NEGOCIADA").setValue(linha.fieldValue("TIPO_QTDE_NEGOCIADA"));
    q.fieldByName("VARIACAO_UNIDADE_VENDIDA").setValue(linha.fieldValue("VARIACAO_UNIDADE_VENDIDA"));
    // The price type is optional in the source row: when the column is absent the order keeps its
    // present type instead of failing.
    if (data::Field* t = linha.findField("TIPO_PRECO")) q.fieldByName("TIPO_PRECO").setValue(t->value());
    const bool variacao = linha.fieldByName("VARIACAO_UNIDADE_VENDIDA").asInteger() == 1;
    const std::string tipo = linha.fieldByName("TIPO_QTDE_NEGOCIADA").asString();
    // The two flags need a variation of exactly 1 and exclude each other: "P" negotiates the
    // quantity for the mix and "I" for each item. The columns below need only a value above 0, so
    // a variation of 2 shows them with both flags off.
    l.vExibirQtdeNegociadaMixProduto = variacao && tipo == "P";
    l.vQtdeNegociadaPorItem = variacao && tipo == "I";
    // Both column pointers start null and are used here without a test, so the item grid columns
    // must exist before a table is applied.
    for (ui::GridColumn* col : {colNumeroItens, colPrecoMinimo})
        col->visible = linha.fieldByName("VARIACAO_UNIDADE_VENDIDA").asInteger() > 0;
}

// Step 11: the payment condition of the client's situation that fits the price table.
void TF_DigitacaoPedidoDetalhe::configuraCondicaoCliente() {
    data::Query& q = registro();
    if (!(q.fieldByName("CODIGO_CONDICAO_PAGAMENTO").isNull() || U_KALDO::RegistroAlterado(MainTable))) return;
    // The same search serves twice, with and without the PRINCIPAL condition. It reads the client
    // and the table number from the record at the moment of the call, so step 10 must have run by
    // then.
    auto busca = [&](bool principal) {
        return consulta::abre(
            {"/*PRG#270*/ SELECT DISTINCT CP.CODIGO_CONDICAO_PAGAMENTO, CP.DESCRICAO, CP.SEQUENCIAL_CONDICAO_PAGAMENTO",
             "  FROM KALDO_FIN.CONDICAO_SITUACAO CS",
             "  JOIN KALDO_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = CS.SEQUENCIAL_CONDICAO_PAGAMENTO",
             "  JOIN KALDO_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE",
             " WHERE C.CODIGO_CLIENTE = :CLIENTE" + std::string(principal ? " AND CS.PRINCIPAL = 1" : ""),
             "   AND " + orders::condicaoCabeNaTabela("CP.SEQUENCIAL_CONDICAO_PAGAMENTO")},
            {{"CLIENTE", q.fieldValue("CODIGO_CLIENTE")}, {"NUMERO_TABELA", q.fieldValue("NUMERO_TABELA")}});
    };
    auto aplica = [&](data::Query& c) {
        q.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setValue(c.fieldValue("CODIGO_CONDICAO_PAGAMENTO"));
        q.fieldByName("DESCRICAO_CONDICAO_PAGAMENTO").setValue(c.fieldValue("DESCRICAO"));
        q.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
            .setValue(U_KALDO::RetornaCampo("KALDO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                            "CODIGO_CONDICAO_PAGAMENTO", "", c.fieldValue("CODIGO_CONDICAO_PAGAMENTO")));
    };
    auto condicoes = busca(false);
    // One fitting condition is applied and locked. With none or several the principal one, if it
    // fits the table, is only a suggestion: the field stays open and CondicaoPagamento_OK is not
    // raised here.
    if (condicoes->recordCount() == 1) {
        aplica(*condicoes);
        DBEdit6->setEnabled(false);
        B_CondicaoPagamento->setEnabled(false);
        DBEdit6->setColor(ui::clMenu);
        CondicaoPagamento_OK = true;
        return;
    }
    auto principal = busca(true);
    if (!principal->isEmpty()) aplica(*principal);
    DBEdit6->setEnabled(true);
    B_CondicaoPagamento->setEnabled(true);
    DBEdit6->setColor(ui::clWhite);
}

// Fills the species and its descriptive fields, but neither locks the controls nor raises
// EspeciePagamento_OK; each caller decides that.
void TF_DigitacaoPedidoDetalhe::especieDoPedido(const Value& especie) {
    data::Query& q = registro();
    auto e = consulta::abre({"/*PRG#270*/ SELECT ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, VALIDA_MINIMO_PARCELAS, VALOR_MINIMO_PARCELA",
                             "  FROM KALDO_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :E"},
                            {{"E", especie}});
    q.fieldByName("ID_ESPECIE_COBRANCA").setValue(especie);
    q.fieldByName("DESCRICAO_ESPECIE_COBRANCA").setValue(e->fieldValue("DESCRICAO"));
    q.fieldByName("TIPO_ESPECIE_COBRANCA").setValue(e->fieldValue("TIPO"));
    // The minimum instalment is shown only when the species validates it; 1250.5 then appears with
    // a thousands separator and two decimals, and otherwise the text says there is none.
    q.fieldByName("DESCR_VALOR_MIN_PARCELA")
        .setString(e->fieldByName("VALIDA_MINIMO_PARCELAS").asString() == "1"
                       ? rtl::formatFloat(",0.00", e->fieldByName("VALOR_MINIMO_PARCELA").asFloat())
                       : "Não há");
}

// Steps 12 and 13: the billing species of the client, else the default rule, else the
// representative's only one.
void TF_DigitacaoPedidoDetalhe::configuraEspecieCliente() {
    data::Query& q = registro();
    TF_DigitacaoPedido& l = lista();
    // The client of the entity typed, not the entity's code.
    const Value cliente = q.fieldValue("CODIGO_CLIENTE");
    auto travaEspecie = [this](bool trava) {
        DBEdit11->setReadOnly(trava);
        DBEdit11->setEnabled(!trava);
        B_EspeciePagamento->setEnabled(!trava);
        DBEdit11->setColor(trava ? ui::clMenu : ui::clWindow);
    };
    // First pass, by registered links alone: the client's single species wins; with none, the
    // default rule applies if the parameter is on, else the representative's single species. A
    // client with several species matches no branch and is left to the second pass.
    if (editando()) {
        auto doCliente = consulta::abre({"SELECT ID_ESPECIE_COBRANCA FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = :C"},
                                        {{"C", cliente}});
        if (doCliente->recordCount() == 1) {
            q.fieldByName("ID_ESPECIE_COBRANCA").setValue(doCliente->fieldValue("ID_ESPECIE_COBRANCA"));
            DBEdit11Exit();
            travaEspecie(true);
        } else if (doCliente->isEmpty() && l.parametroInt("BUSCA_ESPECIE_COBRANCA_VENDA") != 0) {
            // The rule takes the condition set in step 11 and the category shown in its field, a
            // category text that is not a number counting as 0.
            double especie = buscaEspecieCobrancaPadrao(q.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").asFloat(),
                                                        rtl::strToFloatDef(DBEdit3->text(), 0), data::valueAsFloat(cliente),
                                                        q.fieldByName("CODIGO_EMPRESA").asFloat());
            especieDoPedido(Value(especie));
            travaEspecie(true);
        } else if (doCliente->isEmpty()) {
            auto doRep = consulta::abre(
                {"SELECT ID_ESPECIE_COBRANCA FROM KALDO_FIN.ESPECIE_COBRANCA_REPRES WHERE CODIGO_REPRESENTANTE = :R"},
                {{"R", Value(rtl::strToFloatDef(q.fieldByName("CODIGO_REPRESENTANTE").asString(), 0))}});
            if (doRep->recordCount() == 1) {
                q.fieldByName("ID_ESPECIE_COBRANCA").setValue(doRep->fieldValue("ID_ESPECIE_COBRANCA"));
                DBEdit11Exit();
                travaEspecie(true);
            }
        }
    }
    if (!(q.fieldByName("ID_ESPECIE_COBRANCA").isNull() || U_KALDO::RegistroAlterado(MainTable))) return;
    especie_pagamento_cliente_padrao = 0;
    // Second pass, now counting only species permitted for the order's payment condition. A client
    // with three linked species of which one is permitted has a count of 1 here, so that one is
    // applied and locked although the first pass had left it open.
    auto permitidas = consulta::abre(
        {"/*PRG#270*/ SELECT ID_ESPECIE_COBRANCA, NVL(PADRAO, 0) PADRAO FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE",
         " WHERE CODIGO_CLIENTE = :C",
         "   AND KALDO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(ID_ESPECIE_COBRANCA, :CONDICAO) = 1",
         " ORDER BY NVL(PADRAO, 0) DESC"},
        {{"C", q.fieldValue("CODIGO_CLIENTE")}, {"CONDICAO", q.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO")}});
    especie_pagamento_cliente = permitidas->recordCount();
    Value padrao;
    for (permitidas->first(); !permitidas->eof(); permitidas->next())
        if (permitidas->fieldByName("PADRAO").asInteger() == 1) {
            ++especie_pagamento_cliente_padrao;
            padrao = permitidas->fieldValue("ID_ESPECIE_COBRANCA");
        }
    // The loop above leaves the cursor at the end, so it must go back to the first row before the
    // single species is read.
    permitidas->first();
    if (especie_pagamento_cliente == 1) {
        especieDoPedido(permitidas->fieldValue("ID_ESPECIE_COBRANCA"));
        travaEspecie(true);
        EspeciePagamento_OK = true;
    } else {
        // A default is used only when it is unique; two species flagged as default leave the
        // order's species untouched. The representative's single species is tried only when
        // several are permitted and none is flagged.
        if (especie_pagamento_cliente_padrao == 1) especieDoPedido(padrao);
        travaEspecie(l.parametroInt("BUSCA_ESPECIE_COBRANCA_VENDA") != 0);
        if (especie_pagamento_cliente > 1 && especie_pagamento_cliente_padrao == 0) {
            auto doRep = consulta::abre(
                {"SELECT ID_ESPECIE_COBRANCA FROM KALDO_FIN.ESPECIE_COBRANCA_REPRES WHERE CODIGO_REPRESENTANTE = :R"},
                {{"R", q.fieldValue("CODIGO_REPRESENTANTE")}});
            if (doRep->recordCount() == 1) especieDoPedido(doRep->fieldValue("ID_ESPECIE_COBRANCA"));
        }
    }
}

// Step 14.
bool TF_DigitacaoPedidoDetalhe::validaEnderecoCliente() {
    // The check returns a text only when it refuses the address, so an empty result means
    // acceptance.
    if (auto r = orders::recusaEnderecoCliente(registro().fieldValue("CODIGO_CLIENTE"))) {
        avisa(*r);
        return false;
    }
    return true;
}

// Step 16: the item window opens by itself when the header is settled; else the focus goes to
// the field before the first unsettled one.
void TF_DigitacaoPedidoDetalhe::focaPrimeiroPendente() {
    // Each flag is paired with the control that precedes the field it vouches for. With client and
    // section settled and the category pending, the focus goes to DBEdit9, the section, and not to
    // DBEdit3.
    const std::pair<bool, ui::Control*> ordem[] = {{Cliente_OK, DBEdit1},         {Secao_OK, DBEdit4},
                                                   {Categoria_OK, DBEdit9},       {TabelaPreco_OK, DBEdit3},
                                                   {CondicaoPagamento_OK, DBEdit5}, {EspeciePagamento_OK, DBEdit6},
                                                   {NotaDevolucao_Ok, DBEdit11},  {DataEntrega_OK, DBNotaDevolucao},
                                                   {QuantidadePrevista_OK, AdrockDBDateTimeEdit1}};
    // The first pending flag ends the search even when its control cannot take the focus, so the
    // item window opens only if all nine flags are true.
    for (auto [ok, campo] : ordem)
        if (!ok) {
            if (campo->canFocus()) campo->setFocus();
            return;
        }
    B_Adiciona->click();
}

// The section panel changes only while editing, and the table field only on a new order: a client
// with sections has it locked until the section decides the table. The purchase-order requirement
// is refreshed in any state and falls back to 0 without a client row.
void TF_DigitacaoPedidoDetalhe::Q_ClienteAfterOpen() {
    if (editando()) {
        const bool secoes = !Q_Cliente->isEmpty() && Q_Cliente->fieldByName("TEM_SECAO").asInteger() > 0;
        Panel_Secao->setVisible(secoes);
        if (registro().state() == data::DatasetState::Insert) {
            DBEdit5->setEnabled(!secoes);
            B_TabelaPreco->setEnabled(!secoes);
            DBEdit5->setColor(secoes ? ui::clMenu : ui::clWhite);
        }
    }
    vExigeInfPedidoCompraXML = Q_Cliente->isEmpty() ? 0 : int(Q_Cliente->fieldByName("EXIGE_INF_PEDIDO_COMPRA_XML").asInteger());
}

// ------------------------------------------------------------------ registry status

bool TF_DigitacaoPedidoDetalhe::ativaConsultaSEFAZ(double categoria) {
    // No category yet means the registry is consulted. For a real one, a null setting also counts
    // as 1, so only an explicit other value turns the consultation off; a code that does not exist
    // gives false.
    if (categoria == 0) return true;
    return !consulta::abre({"/*PRG#270*/ SELECT 1 FROM KALDO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                            "   AND NVL(CONSULTA_SIT_CLIENTE_SEFAZ, 1) = 1"},
                           {{"C", Value(categoria)}})
                ->isEmpty();
}

void TF_DigitacaoPedidoDetalhe::mostraSituacaoSintegra() {
    // Only an order held with "N" can be released by hand; any other situation leaves the button
    // disabled.
    btnHabilitaPedido->setEnabled(registro().fieldByName("SITUACAO_SINTEGRA").asString() == "N");
    txtSituacaoConsultaSefaz->setCaption(registro().fieldByName("DESCRICAO_SITUACAO_SINTEGRA").asString());
}

void TF_DigitacaoPedidoDetalhe::gravaOcorrenciaCliente(const std::string& historico, double codigoCliente) {
    // The database supplies the key, both dates and the user, so the occurrence carries the
    // server's clock and the connected database user, not values from this workstation.
    consulta::executa({"/*PRG#270*/ INSERT INTO KALDO_FIN.OCORRENCIA_CLIENTE (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE,",
                       "  DATA, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, DATA_CRIACAO, USUARIO)",
                       "VALUES (KALDO_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :CLIENTE, SYSDATE, 'O', 0, :HISTORICO, SYSDATE, USER)"},
                      {{"CLIENTE", Value(codigoCliente)}, {"HISTORICO", Value(historico)}});
}

// The release passes three gates: the permission on the employee's record, a confirmed login and
// an accepted reason. The first two end the method before the record is touched.
void TF_DigitacaoPedidoDetalhe::btnHabilitaPedidoClick() {
    // The user name is trimmed on both sides of the comparison, so padding in the column or in the
    // session name does not deny a permitted user.
    if (data::valueAsInteger(U_KALDO::RetornaCampo("KALDO_RH.FUNCIONARIO", "NVL(LIBERA_PEDIDO_SEM_SINTEGRA, 0)",
                                                   "TRIM(USERNAME)", "", Value(rtl::trim(U_KALDO::UsuarioAtual())))) != 1) {
        ui::messageDlg("Usuário sem permissão para Habilitar o Pedido", MsgType::Warning, ui::Buttons_OK);
        return;
    }
    std::unique_ptr<TF_Login_Confirmacao> login(new TF_Login_Confirmacao(nullptr));
    try {
        login->showModal();
        if (!login->conectou) return;
        {
            // This inner block destroys the reason window before the save below; its text must
            // therefore be copied out while the window still exists.
            std::unique_ptr<TF_MotivoSintegra> motivo(new TF_MotivoSintegra(nullptr));
            motivo->showModal();
            if (motivo->ok) {
                txtSituacaoConsultaSefaz->setCaption("HABILITADO PELO USUÁRIO");
                editaRegistro();
                // "F" replaces the "N" that held the order, and has to be on the record before the
                // save so that it is stored together with the reason.
                registro().fieldByName("SITUACAO_SINTEGRA").setString("F");
                // recorded by the save, so no box of its checks waits over it
                motivoHabilitacao_ = motivo->Memo1->text();
                btnHabilitaPedido->setEnabled(false);
            }
        }
        // The save runs even when the reason window was cancelled, in which case the situation is
        // unchanged. An Abort raised by the save ends the click quietly, while other errors go on
        // to the caller.
        gravaRegistro();
    } catch (const rtl::Abort&) {
    }
}
