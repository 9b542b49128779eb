/*
 * Answers questions the order rules ask about price tables, clients, agents and grouped orders by
 * reading the database through consulta::abre, consulta::valor and U_KALDO::RetornaCampo. Nothing
 * is cached here, so an answer holds for the moment of the call. Codes travel as bind values,
 * while condicaoCabeNaTabela returns SQL text for a caller's larger statement. pesquisa is the odd
 * one out: it shows a dialog and leaves its parameters in the object shared through
 * PesquisaGlobal5().
 */
#include "orders/SqlPedido.h"

#include "framework/bases/U_Pesquisa.h"
#include "framework/routines/Consulta.h"
#include "framework/routines/Sessao.h"

namespace orders {

namespace consulta = U_KALDO::detail;
using data::Value;

// cond is pasted in twice and :NUMERO_TABELA appears three times, so both binds must be filled by
// name. A column given as cond must not be qualified with T, TC or IP, which the subqueries use
// for themselves. The outer parentheses keep the ORs together after a caller's AND.
std::string condicaoCabeNaTabela(const std::string& cond) {
    return "(EXISTS (SELECT 1 FROM KALDO_VEN.TABELA_PRECO T JOIN KALDO_VEN.TABELA_PRECO_CONDICAO TC"
           " ON TC.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO WHERE T.NUMERO_TABELA = :NUMERO_TABELA"
           " AND T.TIPO_PRECO = 'CA' AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = " + cond + ")"
           " OR EXISTS (SELECT 1 FROM KALDO_VEN.TABELA_PRECO T JOIN KALDO_VEN.ITEM_PRECO IP"
           " ON IP.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO WHERE T.NUMERO_TABELA = :NUMERO_TABELA"
           " AND T.TIPO_PRECO = 'CO' AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = " + cond + ")"
           " OR EXISTS (SELECT 1 FROM KALDO_VEN.TABELA_PRECO T WHERE T.NUMERO_TABELA = :NUMERO_TABELA"
           " AND T.TIPO_PRECO = 'UN'))";
}

std::optional<std::string> recusaEnderecoCliente(const Value& codigoCliente) {
    if (codigoCliente.isNull()) return std::nullopt;
    // The code is matched with CODIGO_ENTIDADE here and with CODIGO_CLIENTE in the second query.
    auto entidade = consulta::abre(
        {"/*PRG# 0263*/ SELECT E.CEP, CI.ID_CIDADE, CI.DESCRICAO, CI.CODIGO_MUNICIPIO_IBGE FROM KALDO_VEN.ENTIDADE E",
         "  LEFT JOIN KALDO_FIN.CEP C ON C.CEP = E.CEP",
         "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = C.CODIGO_CIDADE",
         " WHERE E.CODIGO_ENTIDADE = :CLIENTE",
         "   AND EXISTS (SELECT 1 FROM KALDO_FIN.CLIENTE CL WHERE CL.ID_ENTIDADE = E.ID_ENTIDADE)"},
        {{"CLIENTE", codigoCliente}});
    // Works on either query, as both select ID_CIDADE and DESCRICAO under the same names.
    auto cidade = [](data::Query& q) {
        return "Verifique o cadastro de cidade!\rCódigo do município no IBGE não informado!\rCidade: " +
               q.fieldByName("ID_CIDADE").asString() + " - " + q.fieldByName("DESCRICAO").asString();
    };
    // Without an entity row these tests are skipped and the client's own address is still checked.
    if (!entidade->isEmpty()) {
        // The order of the tests matters: the left joins leave ID_CIDADE null for a missing postal
        // code as well as for an unregistered one, so the missing code is ruled out first.
        if (entidade->fieldByName("CEP").isNull())
            return "Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!";
        if (entidade->fieldByName("ID_CIDADE").isNull())
            return "Verifique o cadastro de CEP!\rCidade não informada para o CEP da entidade do cliente!\rCEP: " +
                   entidade->fieldByName("CEP").asString();
        if (entidade->fieldByName("CODIGO_MUNICIPIO_IBGE").isNull()) return cidade(*entidade);
    }
    auto cliente = consulta::abre(
        {"/*PRG# 0263*/ SELECT CL.CEP, CI.ID_CIDADE, CI.DESCRICAO, CI.CODIGO_MUNICIPIO_IBGE FROM KALDO_FIN.CLIENTE CL",
         "  LEFT JOIN KALDO_FIN.CEP C ON C.CEP = CL.CEP",
         "  LEFT JOIN KALDO_FIN.CIDADE CI ON CI.ID_CIDADE = C.CODIGO_CIDADE",
         " WHERE CL.CODIGO_CLIENTE = :CLIENTE"},
        {{"CLIENTE", codigoCliente}});
    if (cliente->isEmpty()) return std::nullopt;
    if (cliente->fieldByName("CEP").isNull())
        return "Verifique o detalhe do cliente no cadastro de entidade!\rCEP do cliente não informado!";
    if (cliente->fieldByName("ID_CIDADE").isNull())
        return "Verifique o cadastro de CEP!\rCidade não informada para o CEP do cliente!\rCEP: " +
               cliente->fieldByName("CEP").asString();
    if (cliente->fieldByName("CODIGO_MUNICIPIO_IBGE").isNull()) return cidade(*cliente);
    return std::nullopt;
}

bool tabelaBloqueada(const Value& numeroTabela) {
    // The sort puts the newest dated occurrence first, undated ones last, and the higher id first
    // within one date.
    Value s = consulta::valor({"/*PRG#270*/ SELECT O.SITUACAO FROM KALDO_VEN.OCORRENCIA_TABELA_PRECO O",
                               "  JOIN KALDO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = O.SEQUENCIAL_TABELA_PRECO",
                               " WHERE T.NUMERO_TABELA = :NUMERO_TABELA",
                               " ORDER BY O.DATA DESC NULLS LAST, O.ID_OCORRENCIA_TABELA_PRECO DESC"},
                              {{"NUMERO_TABELA", numeroTabela}});
    return data::valueAsString(s) == "B";
}

bool tabelaSequencialBloqueada(const Value& sequencialTabela) {
    Value s = consulta::valor({"/*PRG# 0263*/ SELECT O.SITUACAO FROM KALDO_VEN.OCORRENCIA_TABELA_PRECO O",
                               " WHERE O.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO",
                               " ORDER BY O.DATA DESC NULLS LAST, O.ID_OCORRENCIA_TABELA_PRECO DESC"},
                              {{"SEQUENCIAL_TABELA_PRECO", sequencialTabela}});
    return data::valueAsString(s) == "B";
}

bool pedidoAgrupado(const Value& sequencialPedido) {
    const std::string grupos = "  FROM KALDO_VEN.DISTRIBUICAO_PEDIDO D"
                               "  JOIN KALDO_VEN.ITEM_DISTRIBUICAO_PEDIDO I ON I.ID_DISTRIBUICAO_PEDIDO = D.ID_DISTRIBUICAO_PEDIDO";
    if (data::valueAsInteger(consulta::valor({"SELECT COUNT(*)" + grupos, " WHERE I.SEQUENCIAL_PEDIDO = :P"},
                                             {{"P", sequencialPedido}})) == 0)
        return false;
    // A grouping row without an invoice counts 1 and gives true; with a single cancelled invoice
    // it counts 0, and with two live invoices 2, both false.
    return data::valueAsInteger(consulta::valor(
               {"SELECT COUNT(*)" + grupos,
                "  LEFT JOIN KALDO_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = D.SEQUENCIAL_PEDIDO",
                " WHERE I.SEQUENCIAL_PEDIDO = :P AND NVL(N.SITUACAO, 'X') <> 'C'"},
               {{"P", sequencialPedido}})) == 1;
}

bool clienteInativo(const Value& codigoCliente) {
    // A null or zero code stands for no client and is answered without a query.
    if (codigoCliente.isNull() || data::valueAsFloat(codigoCliente) == 0) return false;
    Value entidade = U_KALDO::RetornaCampo("KALDO_FIN.CLIENTE", "ID_ENTIDADE", "CODIGO_CLIENTE", "", codigoCliente);
    return U_KALDO::EntidadeAtiva(data::valueAsInteger(entidade)) == 0;
}

bool representanteInativo(const Value& codigoRepresentante) {
    if (codigoRepresentante.isNull() || data::valueAsFloat(codigoRepresentante) == 0) return false;
    Value entidade = U_KALDO::RetornaCampo("KALDO_FIN.REPRESENTANTE", "ID_ENTIDADE", "CODIGO_REPRESENTANTE", "",
                                           codigoRepresentante);
    return U_KALDO::EntidadeAtiva(data::valueAsInteger(entidade)) == 0;
}

Value pesquisa(const std::string& sql, int resultado, int operador, int campo,
               std::vector<std::pair<std::string, Value>> valores, pgStyle estilo) {
    // Set before Open, and also when empty, so that values from an earlier lookup do not linger.
    // Open takes campo before operador, the reverse of this function's own parameters.
    PesquisaGlobal5().Valores = std::move(valores);
    return PesquisaGlobal5().Open(sql, resultado, campo, operador, estilo, "");
}

} // namespace orders
