// Package routines of item pricing and stock for sale: the price-list line of a product for
// an order, the table price, the average weight of a unit, the stock available for sale and
// the sales quota.
#include "database/Rotina.h"
#include "platform/data/Field.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

double num(const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); }

std::vector<sqlite::RoutineParam> entradas(std::initializer_list<const char*> nomes) {
    std::vector<sqlite::RoutineParam> p;
    for (const char* n : nomes) p.push_back({n, ParamDir::In});
    return p;
}

// The price row of a product in a table: the payment condition's own row first; no
// maximum set is no limit.
data::ResultSet linhaPreco(sqlite::Session& s, const Value& tabela, const Value& produto, const Value& condicao) {
    return select(s,
                  "SELECT NVL(PRECO, 0), NVL(PRECO_MINIMO, 0), NVL(PRECO_PROMOCAO, 0), NVL(PRECO_MAXIMO, 999999999),"
                  "       NVL(PRECO_ACORDO, 0), NVL(VENDA_LIBERADA, 1)"
                  "  FROM KALDO_VEN.ITEM_PRECO"
                  " WHERE SEQUENCIAL_TABELA_PRECO = :t AND SEQUENCIAL_PRODUTO = :p"
                  "   AND NVL(SEQUENCIAL_CONDICAO_PAGAMENTO, :c) = :c"
                  " ORDER BY SEQUENCIAL_CONDICAO_PAGAMENTO",
                  {{"t", tabela}, {"p", produto}, {"c", condicao.isNull() ? Value(0) : condicao}});
}

const std::vector<std::string> kColunasPauta = {
    "VENDA_LIBERADA", "PRECO_FIFO",         "PRECO_TABELA",       "PRECO_LIBERADO",      "PRECO_ACORDO",
    "PRECO_MAXIMO",   "PRECO_MINIMO",       "PRECO_MINIMO_TABELA", "PRECO_BASE",         "PRECO_PROMOCAO",
    "TABELA_PRECO_BASE", "SEQUENCIAL_PRODUTO_BASE", "NUMERO_TABELA_BASE", "PESO_MINIMO_NEGOCIADO"};

} // namespace

void installPackagesPrecoItem(sqlite::Session& s) {
    // One line of the price list: the table's prices of the product, the campaign's floor
    // price and whether the product may be sold; no line when the product is not in the table.
    sqlite::Routine pauta = routine("KALDO_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO",
                                    entradas({"SEQ_TABELA_PRECO", "SEQ_PRODUTO", "CODIGO_EMPRESA", "CODIGO_CLIENTE",
                                              "SEQ_CONDICAO_PAGAMENTO", "DATA", "SEQUENCIAL_LINHA",
                                              "SEQUENCIAL_REGIAO_VENDA", "CODIGO_REPRESENTANTE", "SEQ_ESPECIE_COBRANCA",
                                              "ID_SECAO_COMERCIAL", "PESO"}),
                                    true, nullptr);
    // The order window also passes the negotiated quantity, the item and the FIFO campaign.
    for (const char* n : {"QUANTIDADE_PREVISTA", "SEQUENCIAL_ITEM_PEDIDO", "ID_CAMPANHA_FIFO"})
        pauta.params.push_back({n, ParamDir::In, true, Value()});
    pauta.columns = kColunasPauta;
    pauta.table = [](RoutineCall& c) {
        data::ResultSet out;
        for (const auto& n : kColunasPauta) out.columns.push_back({n});
        auto l = linhaPreco(c.session, c.arg(0), c.arg(1), c.arg(4));
        if (l.rows.empty()) return out;
        const auto& p = l.rows[0];
        double fifo = 0;
        if (num(c.arg(14)) > 0)
            fifo = num(first(select(c.session,
                                    "SELECT NVL(MAX(PRECO), 0) FROM KALDO_VEN.CAMPANHA_FIFO_ITEM"
                                    " WHERE ID_CAMPANHA_FIFO = :f AND SEQUENCIAL_PRODUTO = :p",
                                    {{"f", c.arg(14)}, {"p", c.arg(1)}})));
        // A table derived from a base table: the base's number, price and whether it has the product.
        Value tabelaBase(0), produtoBase, numeroBase, precoBase = p[0];
        auto base = select(c.session,
                           "SELECT B.SEQUENCIAL_TABELA_PRECO, B.NUMERO_TABELA FROM KALDO_VEN.TABELA_PRECO T"
                           "  JOIN KALDO_VEN.TABELA_PRECO B ON B.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_BASE"
                           " WHERE T.SEQUENCIAL_TABELA_PRECO = :t",
                           {{"t", c.arg(0)}});
        if (!base.rows.empty()) {
            tabelaBase = base.rows[0][0];
            numeroBase = base.rows[0][1];
            auto lb = linhaPreco(c.session, tabelaBase, c.arg(1), c.arg(4));
            precoBase = lb.rows.empty() ? Value(0.0) : lb.rows[0][0];
            if (!lb.rows.empty()) produtoBase = c.arg(1);
        }
        out.rows.push_back({p[5], Value(fifo), p[0], Value(0.0), p[4], p[3], p[1], p[0], precoBase, p[2], tabelaBase,
                            produtoBase, numeroBase, Value(0.0)});
        return out;
    };
    s.addRoutine(std::move(pauta));
    s.addRoutine(routine("KALDO_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA",
                         entradas({"P_SEQUENCIAL_TABELA_PRECO", "P_SEQUENCIAL_PRODUTO", "P_SEQUENCIAL_LINHA",
                                   "P_SEQUENCIAL_CONDICAO_PAGAMENTO", "P_CODIGO_CLIENTE", "P_SEQUENCIAL_REGIAO_VENDA"}),
                         true, [](RoutineCall& c) {
                             auto l = linhaPreco(c.session, c.arg(0), c.arg(1), c.arg(3));
                             return l.rows.empty() ? Value(0.0) : l.rows[0][0];
                         }));
    // The product's minimum price in the table for the condition (0 when it is not in the table).
    {
        auto p = entradas({"P_SEQUENCIAL_TABELA_PRECO", "P_SEQUENCIAL_PRODUTO", "P_CODIGO_EMPRESA", "P_CODIGO_CLIENTE",
                           "P_SEQUENCIAL_CONDICAO_PAGAMENTO", "P_DATA", "P_SEQUENCIAL_LINHA", "P_SEQUENCIAL_REGIAO_VENDA"});
        p.push_back({"P_CODIGO_REPRESENTANTE", ParamDir::In, true, Value()});
        s.addRoutine(routine("KALDO_VEN.PKG_TABELA_PRECO.PRECO_MINIMO", p, true, [](RoutineCall& c) {
            auto l = linhaPreco(c.session, c.arg(0), c.arg(1), c.arg(4));
            return l.rows.empty() ? Value(0.0) : l.rows[0][1];
        }));
    }
    // Standard commission of an item: the percentage of the agent's commission type.
    s.addRoutine(routine("KALDO_VEN.PKG_PEDIDO.COMISSAO",
                         entradas({"P_SEQUENCIAL_PEDIDO", "P_SEQUENCIAL_PRODUTO", "P_SEQUENCIAL_TABELA_PRECO"}), true,
                         [](RoutineCall& c) {
                             return first(select(c.session,
                                                 "SELECT MAX(T.PERCENTUAL) FROM KALDO_VEN.PEDIDO P"
                                                 "  JOIN KALDO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE"
                                                 "  JOIN KALDO_FIN.TIPO_COMISSAO T ON T.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO"
                                                 " WHERE P.SEQUENCIAL_PEDIDO = :p",
                                                 {{"p", c.arg(0)}}));
                         }));
    // Stock available for sale of a company on a day, per product of the material (null:
    // all); the commercial balance is the same stock of every company. The shipping date
    // may be left out.
    auto saldo = [](const char* nome, std::vector<std::string> colunas, bool comEmpresa) {
        std::vector<sqlite::RoutineParam> p;
        if (comEmpresa) p.push_back({"P_CODIGO_EMPRESA", ParamDir::In});
        for (const char* n : {"P_CODIGO_ALMOXARIFADO", "P_CODIGO_MATERIAL", "P_DATA"}) p.push_back({n, ParamDir::In});
        p.push_back({"P_DATA_EMBARQUE", ParamDir::In, true, Value()});
        sqlite::Routine r = routine(nome, p, true, nullptr);
        r.columns = colunas;
        r.table = [comEmpresa](RoutineCall& c) {
            const size_t k = comEmpresa ? 1 : 0;
            return select(c.session,
                          "SELECT S.SEQUENCIAL_PRODUTO, SUM(S.QTDE_DISPONIVEL_PRODUCAO), SUM(S.PESO_DISPONIVEL_PRODUCAO)"
                          "  FROM KALDO_MAT.SALDO_DISPONIVEL_PRODUCAO S"
                          "  JOIN KALDO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = S.SEQUENCIAL_PRODUTO"
                          " WHERE (:e IS NULL OR S.CODIGO_EMPRESA = :e) AND TRUNC(S.DATA) = TRUNC(:d)"
                          "   AND (:m IS NULL OR P.CODIGO_MATERIAL = :m)"
                          " GROUP BY S.SEQUENCIAL_PRODUTO",
                          {{"e", comEmpresa ? c.arg(0) : Value()}, {"m", c.arg(k + 1)}, {"d", c.arg(k + 2)}});
        };
        return r;
    };
    s.addRoutine(saldo("KALDO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL",
                       {"SEQUENCIAL_PRODUTO", "QTDE_DISPONIVEL_PRODUCAO", "PESO_DISPONIVEL_PRODUCAO"}, true));
    s.addRoutine(saldo("KALDO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_COMERCIAL_DISPONIVEL",
                       {"SEQUENCIAL_PRODUTO", "QUANTIDADE_DISPONIVEL", "PESO_DISPONIVEL"}, false));
    // Sales quota left of a product in a region on the order's day: allocated plus
    // reallocated less sold.
    s.addRoutine(routine("KALDO_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA",
                         entradas({"P_CODIGO_EMPRESA", "P_SEQUENCIAL_PRODUTO", "P_SEQUENCIAL_REGIAO_VENDA",
                                   "P_SEQUENCIAL_SETOR_VENDA", "P_DATA", "P_ID_CAMPANHA_FIFO"}),
                         true, [](RoutineCall& c) {
                             return first(select(c.session,
                                                 "SELECT NVL(SUM(NVL(R.QUANTIDADE_INICIAL, 0) + NVL(R.QUANTIDADE_REALOCADA, 0)"
                                                 "       - NVL(R.VENDIDO, 0)), 0)"
                                                 "  FROM KALDO_VEN.DISPONIBILIDADE_VENDA V"
                                                 "  JOIN KALDO_VEN.DISPONIBILIDADE_PRODUTO P"
                                                 "    ON P.ID_DISPONIBILIDADE_VENDA = V.ID_DISPONIBILIDADE_VENDA"
                                                 "  JOIN KALDO_VEN.DISPONIBILIDADE_REGIAO R"
                                                 "    ON R.ID_DISPONIBILIDADE_PRODUTO = P.ID_DISPONIBILIDADE_PRODUTO"
                                                 " WHERE V.CODIGO_EMPRESA = :e AND TRUNC(V.DATA) = TRUNC(:d)"
                                                 "   AND P.SEQUENCIAL_PRODUTO = :p AND R.SEQUENCIAL_REGIAO_VENDA = :r",
                                                 {{"e", c.arg(0)}, {"p", c.arg(1)}, {"r", c.arg(2)}, {"d", c.arg(4)}}));
                         }));
    // Average weight of a unit in stock: the product's net weight here.
    s.addRoutine(routine("KALDO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO",
                         entradas({"P_SEQUENCIAL_PRODUTO", "P_CODIGO_EMPRESA", "P_DATA", "P_CODIGO_ALMOXARIFADO"}), true,
                         [](RoutineCall& c) {
                             return first(select(c.session,
                                                 "SELECT NVL(PESO_LIQUIDO, 0) FROM KALDO_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :p",
                                                 {{"p", c.arg(0)}}));
                         }));
}

} // namespace standin
