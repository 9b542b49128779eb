// Commercial terms of an order: category, price table, payment condition and billing
// species, with their searches and checks; the currency index of the price table; the
// default billing species; the maximum-price rule of the item check.
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"
#include "framework/routines/SqlTexto.h"
#include "orders/RegrasPedido.h"
#include "orders/SqlPedido.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

using data::Value;
using ui::MsgType;
namespace consulta = U_KALDO::detail;

namespace orders {
// Currency index of the order's price table, shared with other units. DBEdit5Exit and
// ValidaIndiceDolar write it, both only when CODIGO_PAIS_EMPRESA is "5860". DBEdit5Exit stores 0
// for a table that has no index.
extern double vIndiceDolar;
}

namespace {

// Shows the message, puts the cursor back on the field at fault and leaves by exception, so no
// line after a call to it runs. Nothing is rolled back: fields and flags the caller set before the
// refusal keep their new values. Focus moves only when the control can take it.
[[noreturn]] void recusa(const std::string& texto, ui::Control* foco = nullptr, MsgType tipo = MsgType::Warning) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    if (foco && foco->canFocus()) foco->setFocus();
    throw rtl::Abort();
}

// Text to number for binds: " 12 " gives 12, while blank or non-numeric text gives 0 instead of
// raising an error.
std::int64_t inteiro(const std::string& texto) { return rtl::strToInt64Def(rtl::trim(texto), 0); }

// Suffix for a WHERE clause that already has a condition. It needs the category table under alias
// C and a bind named :EMPRESA. PERMISSAO_EMPRESA 0 opens the category to every company and 1 only
// to those listed in CATEGORIA_PEDIDO_EMPRESA; a null or other value satisfies neither branch and
// hides the category.
const std::string kPermissaoEmpresa =
    " AND (C.PERMISSAO_EMPRESA = 0 OR (C.PERMISSAO_EMPRESA = 1 AND EXISTS (SELECT 1 FROM KALDO_VEN.CATEGORIA_PEDIDO_EMPRESA CE"
    " WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO = C.SEQUENCIAL_CATEGORIA_PEDIDO AND CE.CODIGO_EMPRESA = :EMPRESA)))";

// The quoted names must match the column aliases of the inner queries in B_CategoriaClick, accents
// and case included. "Principal" can be sorted on though the outer SELECT does not show it,
// because it is still a column of X.
const std::string kOrdemUmaOrigem = " ORDER BY \"Padrão\" DESC, \"Principal\" DESC";

} // namespace

// The four exit handlers below call this after their checks. Because it tests all nine flags each
// time, the user may fill the header in any order: whichever check completes the set clicks
// B_Adiciona. Outside Insert it does nothing, so editing an existing order never triggers the
// button.
void TF_DigitacaoPedidoDetalhe::completaCabecalho() {
    if (registro().state() != data::DatasetState::Insert) return;
    if (Agente_OK && Cliente_OK && Categoria_OK && DataEntrega_OK && TabelaPreco_OK && CondicaoPagamento_OK &&
        EspeciePagamento_OK && NotaDevolucao_Ok && QuantidadePrevista_OK)
        B_Adiciona->click();
}

// ------------------------------------------------------------------ category

void TF_DigitacaoPedidoDetalhe::B_CategoriaClick() {
    if (DBEdit3->canFocus()) DBEdit3->setFocus();
    data::Query& q = registro();
    // The agent's and the client's query must return the same five columns in the same order,
    // since cases 2 and 3 join them with UNION and sort by position: 3 is the link's default, 4
    // the category's, 5 the origin.
    const std::string rep = "SELECT C.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", C.DESCRICAO \"Descrição\","
                            " NVL(CR.\"DEFAULT\", 0) \"Padrão\", NVL(C.CATEGORIA_DEFAULT, 0) \"Principal\", 'R' TIPO"
                            " FROM KALDO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE CR JOIN KALDO_VEN.CATEGORIA_PEDIDO C"
                            " ON C.SEQUENCIAL_CATEGORIA_PEDIDO = CR.SEQUENCIAL_CATEGORIA_PEDIDO"
                            " WHERE CR.CODIGO_REPRESENTANTE = :REPRESENTANTE AND C.ATIVA = 1" + kPermissaoEmpresa;
    const std::string cli = "SELECT C.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", C.DESCRICAO \"Descrição\","
                            " NVL(CC.\"DEFAULT\", 0) \"Padrão\", NVL(C.CATEGORIA_DEFAULT, 0) \"Principal\", 'C' TIPO"
                            " FROM KALDO_VEN.CATEGORIA_PEDIDO_CLIENTE CC JOIN KALDO_VEN.CATEGORIA_PEDIDO C"
                            " ON C.SEQUENCIAL_CATEGORIA_PEDIDO = CC.SEQUENCIAL_CATEGORIA_PEDIDO"
                            " WHERE CC.CODIGO_CLIENTE = :CLIENTE AND C.ATIVA = 1" + kPermissaoEmpresa;
    std::string sql;
    switch (vFiltroCategoriaVenda) {
    // Three columns shown, ordered by the link's default, then the category's.
    case 0: sql = "SELECT \"Código\", \"Descrição\", \"Padrão\" FROM (" + rep + ") X" + kOrdemUmaOrigem; break;
    case 1: sql = "SELECT \"Código\", \"Descrição\", \"Padrão\" FROM (" + cli + ") X" + kOrdemUmaOrigem; break;
    // TIPO is 'R' or 'C', so descending order lists the agent's categories first, and the
    // ascending order of case 3 the client's. TIPO also keeps rows apart: a category linked to
    // both agent and client appears twice, as neither UNION nor DISTINCT sees equal rows.
    case 2: sql = "SELECT DISTINCT * FROM (" + rep + " UNION " + cli + ") X ORDER BY 5 DESC, 3 DESC, 4 DESC"; break;
    case 3: sql = "SELECT DISTINCT * FROM (" + rep + " UNION " + cli + ") X ORDER BY 5, 3 DESC, 4 DESC"; break;
    // A filter outside 0 to 3 has no query, so the search does not open.
    default: return;
    }
    // The same three values go with all four forms of the query, although filter 0 has no :CLIENTE
    // and filter 1 no :REPRESENTANTE.
    Value v = orders::pesquisa(sql, 1, 3, 2,
                               {{"REPRESENTANTE", Value(inteiro(q.fieldByName("CODIGO_REPRESENTANTE").asString()))},
                                {"CLIENTE", Value(inteiro(q.fieldByName("CODIGO_CLIENTE").asString()))},
                                {"EMPRESA", q.fieldValue("CODIGO_EMPRESA")}});
    // A search closed without a choice returns before editaRegistro, which leaves the record as it
    // was.
    if (v.isNull()) return;
    editaRegistro();
    q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(v);
    // The chosen code goes through the same validation as a typed one; writing the field alone
    // would leave Categoria_OK and the description behind.
    DBEdit3Exit();
}

// Validates the category and refreshes what depends on it. The full check runs only for a non-zero
// category on a changed record; the steps after that block run for any non-empty text, so the
// panels are adjusted even when nothing is revalidated.
void TF_DigitacaoPedidoDetalhe::DBEdit3Exit() {
    data::Query& q = registro();
    data::Field& categoria = q.fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO");
    if (rtl::trim(DBEdit3->text()).empty()) {
        if (editando()) q.fieldByName("DESCRICAO_CATEGORIA").clear();
        return;
    }
    if (!categoria.isNull() && categoria.asFloat() != 0 && U_KALDO::RegistroAlterado(MainTable)) {
        configuraAbasCategoria();                                                                        // 1
        q.fieldByName("DESCRICAO_CATEGORIA")                                                             // 2
            .setValue(U_KALDO::RetornaCampo("KALDO_VEN.CATEGORIA_PEDIDO", "DESCRICAO", "SEQUENCIAL_CATEGORIA_PEDIDO",
                                            "ativa = 1", categoria.value()));
        // :MODO switches each half of the union on or off. With filter 0, "0 <> 1" keeps this half
        // and "0 <> 0" empties the client's; with 2 or 3 both stay on. FALTA comes from the
        // category itself, so when both links exist the two rows carry the same value and reading
        // the first is enough.
        const std::string rep = "SELECT NVL(C.FATURAMENTO_PRODUTO_FALTA, 0) FALTA FROM KALDO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE CR"
                                " JOIN KALDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = CR.SEQUENCIAL_CATEGORIA_PEDIDO"
                                " WHERE :MODO <> 1 AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE"
                                " AND CR.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA AND C.ATIVA = 1";
        const std::string cli = "SELECT NVL(C.FATURAMENTO_PRODUTO_FALTA, 0) FALTA FROM KALDO_VEN.CATEGORIA_PEDIDO_CLIENTE CC"
                                " JOIN KALDO_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = CC.SEQUENCIAL_CATEGORIA_PEDIDO"
                                " WHERE :MODO <> 0 AND CC.CODIGO_CLIENTE = :CLIENTE AND CC.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA"
                                " AND C.ATIVA = 1";
        // The filter picks the agent's links (0), the client's (1) or both.
        auto c = consulta::abre({"/*PRG#270*/ " + rep + " UNION ALL " + cli},                           // 3
                                {{"MODO", Value(vFiltroCategoriaVenda)},
                                 {"REPRESENTANTE", Value(inteiro(q.fieldByName("CODIGO_REPRESENTANTE").asString()))},
                                 {"CLIENTE", Value(inteiro(q.fieldByName("CODIGO_CLIENTE").asString()))},
                                 {"CATEGORIA", categoria.value()}});
        // Set before the refusal further down, so a category without a link leaves the flag false
        // and completaCabecalho cannot complete the header with it.
        Categoria_OK = !c->isEmpty();
        atualizaCreditoCliente();                                                                        // 4
        // The return note is asked for only when the category has FALTA = 1. Otherwise any note
        // already entered is cleared and its flag is set to true, since a hidden panel could never
        // satisfy completaCabecalho.
        if (c->isEmpty() || c->fieldByName("FALTA").asInteger() != 1) {                                  // 5
            q.fieldByName("NOTA_DEVOLUCAO").clear();
            pnlNotaDevolucao->setVisible(false);
            NotaDevolucao_Ok = true;
        } else {
            pnlNotaDevolucao->setVisible(true);
            NotaDevolucao_Ok = false;
        }
        // The refusal waits until the credit data and the return note panel have been updated,
        // because it throws and would skip them. The steps below it, reopening Q_Categoria and
        // completing the header, are meant for an accepted category only.
        if (c->isEmpty())                                                                                // 6
            recusa("Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou Representante, ou se está "
                   "ativa!",
                   DBEdit3);
        // The parameter is changed while the query is closed and takes effect on open, so
        // Q_Categoria then holds the row of the category just accepted.
        Q_Categoria->close();                                                                            // 7
        Q_Categoria->paramByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(categoria.value());
        Q_Categoria->open();
        gbConsultaSefaz->setVisible(ativaConsultaSEFAZ(categoria.asFloat()));                           // 8
        completaCabecalho();
    }
    exibeNumeroNotaReservada();
    ajustaAlturaPaineis();
    // With this parameter at 1 the system picks the species itself: it is worked out again for the
    // new category, and the field and its search button are locked against manual choice.
    // B_EspeciePagamentoClick returns at once in that mode too.
    if (lista().parametroInt("BUSCA_ESPECIE_COBRANCA_VENDA") == 1 && U_KALDO::RegistroAlterado(MainTable)) {
        double especie = buscaEspecieCobrancaPadrao(q.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").asFloat(),
                                                    rtl::strToFloatDef(DBEdit3->text(), 0),
                                                    q.fieldByName("CODIGO_CLIENTE").asFloat(),
                                                    q.fieldByName("CODIGO_EMPRESA").asFloat());
        q.fieldByName("ID_ESPECIE_COBRANCA").setFloat(especie);
        q.fieldByName("DESCRICAO_ESPECIE_COBRANCA")
            .setValue(U_KALDO::RetornaCampo("KALDO_FIN.ESPECIE_COBRANCA", "DESCRICAO", "ID_ESPECIE_COBRANCA", "", Value(especie)));
        DBEdit11->setReadOnly(true);
        B_EspeciePagamento->setEnabled(false);
    }
}

// Derives two flags from the category row. Both fall back to off when the query finds nothing, so
// values of a previous category do not linger. The auxiliary quantity is taken from the category
// only under "METODO_M"; any other billing method gives 0 whatever the category says.
void TF_DigitacaoPedidoDetalhe::Q_CategoriaAfterOpen() {
    const bool achou = !Q_Categoria->isEmpty();
    vExigeInfQtdeAuxiliar = achou && lista().vCalculoFaturamento == "METODO_M"
                                ? int(Q_Categoria->fieldByName("INFORMAR_QTDE_AUX_MOV_ESTOQUE").asInteger())
                                : 0;
    vValidarCotaEstoqueComercial = achou && Q_Categoria->fieldByName("UTILIZA_COTA_ESTOQUE").asInteger() == 1;
}

// ------------------------------------------------------------------ price table

void TF_DigitacaoPedidoDetalhe::alimentaSqlTabelaPreco(const std::string& pTipo, std::string& sql) {
    // Builds the search SQL in one of two ways. If the client has price tables of its own, the
    // text of the query that found them becomes the SQL and pTipo plays no part. Otherwise the
    // agent's tables that are not cancelled are used, limited to one company when tables are
    // decentralised.
    data::Query& q = registro();
    Q_VerificaTabelaPrecoCliente->close();
    Q_VerificaTabelaPrecoCliente->paramByName("CODIGO_CLIENTE").setValue(q.fieldValue("CODIGO_CLIENTE"));
    Q_VerificaTabelaPrecoCliente->open();
    if (!Q_VerificaTabelaPrecoCliente->isEmpty()) {
        sql = rtl::upperAccents(Q_VerificaTabelaPrecoCliente->text());
        return;
    }
    const bool descentralizada = lista().parametroInt("TABELA_PRECO_DESCENTRALIZADA") == 1;
    const std::string origem = " FROM KALDO_VEN.TABELA_PRECO_REPRESENTANTE TR JOIN KALDO_VEN.TABELA_PRECO T"
                               " ON T.SEQUENCIAL_TABELA_PRECO = TR.SEQUENCIAL_TABELA_PRECO"
                               " WHERE TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE AND NVL(TR.CANCELADO, 0) <> 1" +
                               std::string(descentralizada ? " AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA" : "");
    // "L" gives the two captioned columns shown in the search window; any other type gives the
    // plain columns, including the table's sequence and quantity rules.
    if (pTipo == "L")
        sql = "/*PRG#270*/ SELECT T.DESCRICAO \"Descrição\", T.NUMERO_TABELA \"Número\"" + origem;
    else
        sql = "SELECT T.DESCRICAO, T.NUMERO_TABELA, T.SEQUENCIAL_TABELA_PRECO, T.VARIACAO_UNIDADE_VENDIDA, T.TIPO_QTDE_NEGOCIADA" +
              origem;
}

// Binds for either form of SQL that alimentaSqlTabelaPreco can produce, which is why client, agent
// and company are all supplied. The company is the one selected in lista(), not the record's.
std::vector<std::pair<std::string, Value>> TF_DigitacaoPedidoDetalhe::valoresTabelaPreco() {
    data::Query& q = registro();
    return {{"CODIGO_CLIENTE", Value(inteiro(q.fieldByName("CODIGO_CLIENTE").asString()))},
            {"CODIGO_REPRESENTANTE", Value(inteiro(q.fieldByName("CODIGO_REPRESENTANTE").asString()))},
            {"CODIGO_EMPRESA", Value(inteiro(data::valueAsString(lista().empresaSelecionada())))}};
}

void TF_DigitacaoPedidoDetalhe::B_TabelaPrecoClick() {
    if (DBEdit5->canFocus()) DBEdit5->setFocus();
    std::string sql;
    alimentaSqlTabelaPreco("L", sql);
    Value v = orders::pesquisa(sql, 2, 3, 1, valoresTabelaPreco());
    if (v.isNull()) return;
    editaRegistro();
    registro().fieldByName("NUMERO_TABELA").setValue(v);
    DBEdit5Exit();
}

// Checks run from cheapest to most specific: blank, "0" or an unchanged record, blocked table,
// then ownership. Only a table that passes them all is applied, and TabelaPreco_OK is set once the
// description and the currency index are in place.
void TF_DigitacaoPedidoDetalhe::DBEdit5Exit() {
    data::Query& q = registro();
    Value numero = q.fieldValue("NUMERO_TABELA");
    if (rtl::trim(DBEdit5->text()).empty()) {
        if (editando()) q.fieldByName("DESCRICAO_TABELA_PRECO").clear();
        return;
    }
    if (rtl::trim(data::valueAsString(numero)) == "0" || !U_KALDO::RegistroAlterado(MainTable)) return;
    if (orders::tabelaBloqueada(numero)) recusa("Não é possível realizar esta operação com uma Tabela Bloqueada!", DBEdit5);
    const bool descentralizada = lista().parametroInt("TABELA_PRECO_DESCENTRALIZADA") == 1;
    Value empresa = q.fieldValue("CODIGO_EMPRESA");
    // Having a single table of its own is enough to switch the client to its own list. If the
    // client is linked to table 10 and the agent to table 20, typing 20 is refused; without the
    // link to 10, 20 would be accepted.
    const bool tabelasDoCliente =
        !consulta::abre({"SELECT 1 FROM KALDO_FIN.CLIENTE_TABELA_PRECO WHERE CODIGO_CLIENTE = :C"},
                        {{"C", q.fieldValue("CODIGO_CLIENTE")}})
             ->isEmpty();
    const std::string colunas = "SELECT T.DESCRICAO, T.NUMERO_TABELA, T.TIPO_PRECO, NVL(T.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA,"
                                " NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA";
    // The flags are bound as 0 or 1 so that one statement covers every case. With :DESC = 0 the
    // company condition is true for all rows, so the same table number in another company can
    // match as well.
    auto t = consulta::abre(
        {"/*PRG#270*/ " + colunas + " FROM KALDO_VEN.TABELA_PRECO T WHERE T.NUMERO_TABELA = :NUMERO",
         "   AND (:DESC = 0 OR T.CODIGO_EMPRESA = :EMPRESA)",
         // A client with tables of its own takes only those; any other the agent's.
         "   AND ((:DO_CLIENTE = 1 AND EXISTS (SELECT 1 FROM KALDO_FIN.CLIENTE_TABELA_PRECO CT",
         "          WHERE CT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND CT.CODIGO_CLIENTE = :CLIENTE))",
         "     OR (:DO_CLIENTE = 0 AND EXISTS (SELECT 1 FROM KALDO_VEN.TABELA_PRECO_REPRESENTANTE TR",
         "          WHERE TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND TR.CODIGO_REPRESENTANTE = :REPRESENTANTE)))"},
        {{"NUMERO", numero},
         {"DO_CLIENTE", Value(tabelasDoCliente ? 1 : 0)},
         {"DESC", Value(descentralizada ? 1 : 0)},
         {"EMPRESA", empresa},
         {"CLIENTE", q.fieldValue("CODIGO_CLIENTE")},
         {"REPRESENTANTE", q.fieldValue("CODIGO_REPRESENTANTE")}});
    if (t->isEmpty()) recusa("Essa Tabela de Preço não pertence ao Cliente ou ao Representante!", DBEdit5);
    aplicaTabela(*t);
    if (data::valueAsString(U_KALDO::ConfigValue("CODIGO_PAIS_EMPRESA")) == "5860") {
        // The inner join returns nothing for a table without an index, so an empty result here
        // does not mean the table is missing.
        auto indice = consulta::abre({"/*PRG#270*/ SELECT T.DESCRICAO, I.DESCRICAO DESCRICAO_INDICE, I.CODIGO_INDICE,",
                                      "       NVL(T.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA,",
                                      "       NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA, T.NUMERO_TABELA",
                                      "  FROM KALDO_VEN.TABELA_PRECO T JOIN KALDO_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE",
                                      " WHERE T.NUMERO_TABELA = :NUMERO AND T.CODIGO_EMPRESA = :EMPRESA"},
                                     {{"NUMERO", numero}, {"EMPRESA", empresa}});
        // Written first as the fallback. When the table has an index this text is replaced below
        // by both names: table "A" with index "B" reads "A - B".
        q.fieldByName("DESCRICAO_TABELA_PRECO")
            .setValue(consulta::valor({"SELECT DESCRICAO FROM KALDO_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :NUMERO",
                                       "   AND CODIGO_EMPRESA = :EMPRESA"},
                                      {{"NUMERO", numero}, {"EMPRESA", empresa}}));
        orders::vIndiceDolar = indice->isEmpty() ? 0 : indice->fieldByName("CODIGO_INDICE").asFloat();
        if (!indice->isEmpty()) {
            // Applied again because this row is always the record's own company, while the first
            // one is tied to it only when tables are decentralised.
            aplicaTabela(*indice);
            q.fieldByName("DESCRICAO_TABELA_PRECO")
                .setString(indice->fieldByName("DESCRICAO").asString() + " - " + indice->fieldByName("DESCRICAO_INDICE").asString());
        }
    } else {
        q.fieldByName("DESCRICAO_TABELA_PRECO")
            .setValue(consulta::valor({"SELECT DESCRICAO FROM KALDO_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :NUMERO",
                                       "   AND (:DESC = 0 OR CODIGO_EMPRESA = :EMPRESA)"},
                                      {{"NUMERO", numero}, {"DESC", Value(descentralizada ? 1 : 0)}, {"EMPRESA", empresa}}));
    }
    TabelaPreco_OK = true;
    atualizaPainelMixProduto();
    completaCabecalho();
}

// True only when the setting reads exactly "1". A null, any other value or a failure while reading
// it counts as price tables not being used, so callers need no error handling of their own for
// that.
bool TF_DigitacaoPedidoDetalhe::ValidaTabelaPreco() {
    try {
        Value v = U_KALDO::ConfigValue("UTILIZA_TABELA_PRECO");
        return !v.isNull() && data::valueAsString(v) == "1";
    } catch (const std::exception&) {
        return false;
    }
}

// Reloads the shared index from the table number already in the record, without the checks and
// field changes of DBEdit5Exit. For any other country code the previous value stays untouched.
void TF_DigitacaoPedidoDetalhe::ValidaIndiceDolar() {
    if (data::valueAsString(U_KALDO::ConfigValue("CODIGO_PAIS_EMPRESA")) != "5860") return;
    orders::vIndiceDolar = data::valueAsFloat(consulta::valor(
        {"SELECT T.CODIGO_INDICE FROM KALDO_VEN.TABELA_PRECO T WHERE T.NUMERO_TABELA = :NUMERO AND T.CODIGO_EMPRESA = :EMPRESA"},
        {{"NUMERO", registro().fieldValue("NUMERO_TABELA")}, {"EMPRESA", lista().empresaSelecionada()}}));
}

// ------------------------------------------------------------------ payment condition

void TF_DigitacaoPedidoDetalhe::B_CondicaoPagamentoClick() {
    if (DBEdit6->canFocus()) DBEdit6->setFocus();
    data::Query& q = registro();
    // Offers only conditions that meet the three requirements DBEdit6Exit tests one by one:
    // allowed for the client's situation, having instalments, and fitting the price table. Change
    // both places together, or the search will offer what the exit check refuses. DISTINCT is
    // needed because a condition may match through both a row without company and a row of this
    // company.
    Value v = orders::pesquisa(
        "SELECT DISTINCT CP.DESCRICAO \"Descrição\", CP.CODIGO_CONDICAO_PAGAMENTO \"Código\""
        "  FROM KALDO_VEN.CONDICAO_PAGAMENTO CP"
        "  JOIN KALDO_FIN.CONDICAO_SITUACAO CS ON CS.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO"
        "  JOIN KALDO_FIN.CLIENTE C ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE"
        " WHERE C.CODIGO_CLIENTE = :CLIENTE AND (CS.CODIGO_EMPRESA IS NULL OR CS.CODIGO_EMPRESA = :EMPRESA)"
        "   AND EXISTS (SELECT 1 FROM KALDO_VEN.PARCELA_CONDICAO P WHERE P.SEQUENCIAL_CONDICAO_PAGAMENTO = CP.SEQUENCIAL_CONDICAO_PAGAMENTO)"
        "   AND " + orders::condicaoCabeNaTabela("CP.SEQUENCIAL_CONDICAO_PAGAMENTO"),
        2, 3, 1,
        {{"CLIENTE", q.fieldValue("CODIGO_CLIENTE")}, {"EMPRESA", q.fieldValue("CODIGO_EMPRESA")}, {"NUMERO_TABELA", q.fieldValue("NUMERO_TABELA")}});
    if (v.isNull()) return;
    editaRegistro();
    q.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setValue(v);
    DBEdit6Exit();
}

void TF_DigitacaoPedidoDetalhe::DBEdit6Exit() {
    data::Query& q = registro();
    std::string codigo = rtl::trim(DBEdit6->text());
    if (codigo.empty()) {
        if (editando()) {
            q.fieldByName("DESCRICAO_CONDICAO_PAGAMENTO").clear();
            q.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").clear();
        }
        return;
    }
    auto c = consulta::abre({"SELECT SEQUENCIAL_CONDICAO_PAGAMENTO, DESCRICAO FROM KALDO_VEN.CONDICAO_PAGAMENTO",
                             " WHERE CODIGO_CONDICAO_PAGAMENTO = :CODIGO"},
                            {{"CODIGO", q.fieldValue("CODIGO_CONDICAO_PAGAMENTO")}});
    // An unknown code 0 is left alone without a message. Any other unknown code, say 99, goes on
    // with a null sequence; comparing with null matches no row, so the first check below refuses
    // it as not authorised for the client.
    if ((c->isEmpty() && codigo == "0") || !U_KALDO::RegistroAlterado(MainTable)) return;
    q.fieldByName("DESCRICAO_CONDICAO_PAGAMENTO").setValue(c->isEmpty() ? Value() : c->fieldValue("DESCRICAO"));
    q.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setValue(c->isEmpty() ? Value() : c->fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    Value condicao = q.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO");
    auto recusaCondicao = [](const char* texto, MsgType tipo) {
        ui::messageDlg(texto, tipo, ui::Buttons_OK);
        throw rtl::Abort();
    };
    if (consulta::abre({"SELECT 1 FROM KALDO_FIN.CONDICAO_SITUACAO CS JOIN KALDO_FIN.CLIENTE C",
                        "    ON C.SEQUENCIAL_SITUACAO_CLIENTE = CS.SEQUENCIAL_SITUACAO_CLIENTE",
                        " WHERE C.CODIGO_CLIENTE = :CLIENTE AND CS.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO",
                        "   AND (CS.CODIGO_EMPRESA IS NULL OR CS.CODIGO_EMPRESA = :EMPRESA)"},
                       {{"CLIENTE", q.fieldValue("CODIGO_CLIENTE")}, {"CONDICAO", condicao}, {"EMPRESA", q.fieldValue("CODIGO_EMPRESA")}})
            ->isEmpty())
        recusaCondicao("Esta Condição de Pagamento não é autorizada para este Cliente!", MsgType::Error);
    if (consulta::abre({"SELECT 1 FROM KALDO_VEN.PARCELA_CONDICAO WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO"},
                       {{"CONDICAO", condicao}})
            ->isEmpty())
        recusaCondicao("Esta Condição de Pagamento não possui parcelas cadastradas !", MsgType::Warning);
    // Selecting from DUAL turns the shared rule into a yes or no: one row when it holds, none when
    // it does not.
    if (consulta::abre({"SELECT 1 FROM DUAL WHERE " + orders::condicaoCabeNaTabela()},
                       {{"SEQUENCIAL_CONDICAO_PAGAMENTO", condicao}, {"NUMERO_TABELA", q.fieldValue("NUMERO_TABELA")}})
            ->isEmpty())
        recusaCondicao("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", MsgType::Warning);
    CondicaoPagamento_OK = true;
    completaCabecalho();
    Visualiza_Descontos();
    atualizaCreditoCliente();
}

// Once the order has items the payment condition is frozen: field and search button are disabled
// and the field takes the menu colour. Removing the last item and calling this again releases
// them.
void TF_DigitacaoPedidoDetalhe::HabilitaCondicaoPagamento() {
    const bool temItens = TF_DigitacaoPedido::QuantidadeItensPedido(registro().fieldByName("SEQUENCIAL_PEDIDO").asFloat()) > 0;
    DBEdit6->setEnabled(!temItens);
    B_CondicaoPagamento->setEnabled(!temItens);
    DBEdit6->setColor(temItens ? ui::clMenu : ui::clWindow);
}

// ------------------------------------------------------------------ billing species

void TF_DigitacaoPedidoDetalhe::B_EspeciePagamentoClick() {
    if (lista().parametroInt("BUSCA_ESPECIE_COBRANCA_VENDA") != 0) return;
    data::Query& q = registro();
    const bool doCliente = especie_pagamento_cliente != 0;
    // Table and filter are kept in one string and cut at " WHERE" further down, so that the ON
    // clause can go between them. Both variants must contain that exact text, as the second substr
    // would throw without it.
    const std::string origem = doCliente ? "KALDO_FIN.ESPECIE_COBRANCA_CLIENTE L WHERE L.CODIGO_CLIENTE = :DONO"
                                         : "KALDO_FIN.ESPECIE_COBRANCA_REPRES L WHERE L.CODIGO_REPRESENTANTE = :DONO";
    const std::string sql =
        "SELECT DISTINCT E.DESCRICAO \"Descrição\", E.ID_ESPECIE_COBRANCA \"Código\","
        " DECODE(E.TIPO, 'CO', 'Cobrança', 'CA', 'Carteira', 'CH', 'Cheque-Pré', 'AV', 'À Vista', 'CT', 'Cartão de Crédito',"
        " E.TIPO) \"Tipo\" FROM KALDO_FIN.ESPECIE_COBRANCA E JOIN " +
        origem.substr(0, origem.find(" WHERE")) + " ON L.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA" +
        origem.substr(origem.find(" WHERE")) +
        " AND KALDO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA, :CONDICAO) = 1";
    Value dono = doCliente ? q.fieldValue("CODIGO_CLIENTE") : q.fieldValue("CODIGO_REPRESENTANTE");
    Value condicao = q.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO");
    // The same SQL is run once beforehand, so that a mismatch between the permitted species and
    // the condition is explained to the user instead of showing an empty search.
    if (consulta::abre({sql}, {{"DONO", dono}, {"CONDICAO", condicao}})->isEmpty())
        recusa(doCliente ? "As Espécies de Cobrança permitidas neste Cliente não estão cadastradas na Condição, verifique!"
                         : "As Espécies de Cobrança permitidas neste Representante não estão cadastradas na Condição, verifique!");
    if (DBEdit11->canFocus()) DBEdit11->setFocus();
    Value v = orders::pesquisa(sql, 2, 3, 1, {{"DONO", dono}, {"CONDICAO", condicao}});
    if (v.isNull()) return;
    editaRegistro();
    q.fieldByName("ID_ESPECIE_COBRANCA").setValue(v);
    DBEdit11Exit();
}

// Blank text alone is not enough to clear the descriptions; the field must be null too. For a
// changed record the species is then checked against the condition and, in manual mode, against
// the client's or agent's list.
void TF_DigitacaoPedidoDetalhe::DBEdit11Exit() {
    data::Query& q = registro();
    data::Field& especie = q.fieldByName("ID_ESPECIE_COBRANCA");
    if (rtl::trim(DBEdit11->text()).empty() && especie.isNull()) {
        if (editando())
            for (const char* c : {"DESCRICAO_ESPECIE_COBRANCA", "TIPO_ESPECIE_COBRANCA", "DESCR_VALOR_MIN_PARCELA"})
                q.fieldByName(c).clear();
        return;
    }
    if (especie.isNull() || especie.asFloat() == 0 || !U_KALDO::RegistroAlterado(MainTable)) return;
    // Without a payment condition there is nothing to test the species against, so this check and
    // the filling of description, type and minimum instalment are skipped.
    if (q.fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO").asFloat() > 0) {
        auto e = consulta::abre({"SELECT DESCRICAO, TIPO, VALIDA_MINIMO_PARCELAS, VALOR_MINIMO_PARCELA FROM KALDO_FIN.ESPECIE_COBRANCA",
                                 " WHERE ID_ESPECIE_COBRANCA = :E",
                                 "   AND KALDO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(:E, :CONDICAO) = 1"},
                                {{"E", especie.value()}, {"CONDICAO", q.fieldValue("SEQUENCIAL_CONDICAO_PAGAMENTO")}});
        if (e->isEmpty()) {
            ui::messageDlg("Essa Espécie Cobrança não localizada ou não permitida para a Condição de Pagamento!",
                           MsgType::Warning, ui::Buttons_OK);
            q.fieldByName("DESCRICAO_ESPECIE_COBRANCA").clear();
            q.fieldByName("DESCR_VALOR_MIN_PARCELA").clear();
            throw rtl::Abort();
        }
        q.fieldByName("DESCRICAO_ESPECIE_COBRANCA").setValue(e->fieldValue("DESCRICAO"));
        q.fieldByName("TIPO_ESPECIE_COBRANCA").setValue(e->fieldValue("TIPO"));
        // Shows the minimum only when the species enforces one: with the flag at "1" a value of 50
        // appears with two decimals, and with any other flag the text is "Não há".
        q.fieldByName("DESCR_VALOR_MIN_PARCELA")
            .setString(e->fieldByName("VALIDA_MINIMO_PARCELAS").asString() != "1"
                           ? "Não há"
                           : rtl::formatFloat(",0.00", e->fieldByName("VALOR_MINIMO_PARCELA").asFloat()));
    }
    // Ownership is tested only when the user picks the species. An automatic one may come from an
    // earlier order or the general parameter, and so need not be linked to the client or agent.
    if (lista().parametroInt("BUSCA_ESPECIE_COBRANCA_VENDA") == 0) {
        if (especie_pagamento_cliente != 0) {
            if (consulta::abre({"SELECT 1 FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = :C AND ID_ESPECIE_COBRANCA = :E"},
                               {{"C", q.fieldValue("CODIGO_CLIENTE")}, {"E", especie.value()}})
                    ->isEmpty())
                recusa("Essa Espécie Cobrança não é autorizada para este Cliente!");
        } else if (consulta::abre({"SELECT 1 FROM KALDO_FIN.ESPECIE_COBRANCA_REPRES WHERE CODIGO_REPRESENTANTE = :R",
                                   "   AND ID_ESPECIE_COBRANCA = :E"},
                                  {{"R", q.fieldValue("CODIGO_REPRESENTANTE")}, {"E", especie.value()}})
                       ->isEmpty()) {
            recusa("Essa Espécie Cobrança não é deste Representante!");
        }
    }
    EspeciePagamento_OK = true;
    // "CT" is the credit card type, as in the DECODE of the species search. The initial status
    // text is written only while editing and only into a null field, so a status already recorded
    // is not overwritten.
    const bool cartao = q.fieldByName("TIPO_ESPECIE_COBRANCA").asString() == "CT";
    pnlSituacaoPagamento->setVisible(cartao);
    if (cartao && q.state() == data::DatasetState::Edit && q.fieldByName("DESCRICAO_CARTAO_SITUACAO").isNull())
        q.fieldByName("DESCRICAO_CARTAO_SITUACAO").setString("Aguardando geração do link.");
    ajustaPainelSituacaoCliente();
    completaCabecalho();
    if (CheckBox1->canFocus()) CheckBox1->setFocus();
}

// Looks in three places and stops at the first hit: the client's species permitted for the
// condition, with the one marked PADRAO first; the newest order in situation 'F' for the same
// client, category and company; and the general parameter. For a client with no species and a last
// such order using 7, the result is 7.
double TF_DigitacaoPedidoDetalhe::buscaEspecieCobrancaPadrao(double sequencialCondicaoPagamento, double codigoCategoria,
                                                           double codigoCliente, double codigoEmpresa) {
    Value especie = consulta::valor(
        {"SELECT ID_ESPECIE_COBRANCA FROM KALDO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = :C",
         "   AND KALDO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(ID_ESPECIE_COBRANCA, :CONDICAO) = 1",
         " ORDER BY NVL(PADRAO, 0) DESC"},
        {{"C", Value(codigoCliente)}, {"CONDICAO", Value(sequencialCondicaoPagamento)}});
    // NULLS LAST matters here: in a descending sort Oracle puts nulls first, so an order without a
    // creation date would otherwise win over the newest one.
    if (especie.isNull())
        especie = consulta::valor({"SELECT ID_ESPECIE_COBRANCA FROM KALDO_VEN.PEDIDO WHERE CODIGO_CLIENTE = :C AND SITUACAO = 'F'",
                                   "   AND SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA AND CODIGO_EMPRESA = :EMPRESA",
                                   " ORDER BY DATA_CRIACAO DESC NULLS LAST"},
                                  {{"C", Value(codigoCliente)}, {"CATEGORIA", Value(codigoCategoria)}, {"EMPRESA", Value(codigoEmpresa)}});
    double r = especie.isNull() ? 0 : data::valueAsFloat(especie);
    // A stored species of 0 counts as none, so the parameter covers that case as well as an empty
    // search.
    if (r == 0) r = data::valueAsFloat(lista().parametro("ID_ESPECIE_COBRANCA_PADRAO"));
    return r;
}

// ------------------------------------------------------------------ maximum price

void TF_DigitacaoPedidoDetalhe::validaPrecoMaximo(double unitario, double tabela, double liberado, double maximo) {
    // Reopened for the category now in the record, so the approval rule does not depend on what
    // the query held before.
    Q_Categoria->close();
    Q_Categoria->paramByName("SEQUENCIAL_CATEGORIA_PEDIDO").setValue(registro().fieldValue("SEQUENCIAL_CATEGORIA_PEDIDO"));
    Q_Categoria->open();
    // Recomputed on each call, before the price is judged, so it also changes when the price turns
    // out to be acceptable. No category row means no approval.
    necessitaAprovacao = !Q_Categoria->isEmpty() && Q_Categoria->fieldByName("NECESSITA_APROVACAO").asString() == "S";
    // The order of the tests matters: the item query must be open and have a row before a field is
    // read, and findField covers a result set without the campaign column. A campaign of 0 counts
    // as none.
    const bool fifo = Q_Item_Pedido->active() && !Q_Item_Pedido->isEmpty() &&
                      Q_Item_Pedido->findField("ID_CAMPANHA_FIFO") &&
                      Q_Item_Pedido->fieldByName("ID_CAMPANHA_FIFO").asFloat() != 0;
    auto d = orders::precoMaximo(unitario, tabela, liberado, maximo, fifo, necessitaAprovacao,
                                 data::valueAsString(U_KALDO::ConfigValue("CALCULO_FATURAMENTO")));
    if (d.decisao == orders::PrecoMaximo::Aceita) return;
    // Approval only warns and returns normally, so the caller carries on with the item. The
    // remaining outcome ends in recusa, whose exception stops the caller. Both messages quote the
    // limit that precoMaximo worked out.
    if (d.decisao == orders::PrecoMaximo::Aprovacao) {
        ui::messageDlg(orders::textoPrecoMaximo(d.limite) + ". O Pedido será enviado para Aprovação!", MsgType::Warning,
                       ui::Buttons_OK);
        return;
    }
    recusa(orders::textoPrecoMaximo(d.limite));
}
