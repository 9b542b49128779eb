#include "orders/DistribuicaoRede.h"

#include <memory>
#include <utility>

#include "platform/data/Query.h"
#include "platform/rtl/Format.h"

namespace orders::rede {

using data::Value;

const char* const kTextoExcedeQuantidade =
    "Operação não permitida! A quantidade total distribuída não pode ultrapassar a quantidade do pedido. Por favor "
    "verifique.";

namespace {

using Binds = std::vector<std::pair<std::string, Value>>;

const char* const kLinhasDoPedido =
    " WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT I.SEQUENCIAL_ITEM_PEDIDO FROM KALDO_VEN.ITEM_PEDIDO I"
    " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

std::unique_ptr<data::Query> prepara(std::vector<std::string> sql, const Binds& binds) {
    auto q = std::make_unique<data::Query>("Data_Base");
    q->sql = sql;
    for (const auto& [nome, v] : binds) q->paramByName(nome).setValue(v);
    return q;
}

void executa(std::vector<std::string> sql, const Binds& binds) { prepara(std::move(sql), binds)->execSql(); }

std::unique_ptr<data::Query> abre(std::vector<std::string> sql, const Binds& binds) {
    auto q = prepara(std::move(sql), binds);
    q->open();
    return q;
}

bool numeroOk(const Value& v) { return !v.isNull() && data::valueAsFloat(v) != 0; }

} // namespace

std::string colunaLoja(int n) { return "CODIGO_CLIENTE_" + std::to_string(n); }
std::string colunaQuantidade(int n) { return "QUANTIDADE_" + std::to_string(n); }

std::map<int, Value> localizaColuna(const Value& pedido) {
    std::string colunas;
    for (int n = 1; n <= kColunas; ++n) colunas += (n > 1 ? ", MIN(D." : "MIN(D.") + colunaLoja(n) + ") C" + std::to_string(n);
    auto q = abre({"/*PRG#270*/ SELECT " + colunas, "  FROM KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE D",
                   "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = D.SEQUENCIAL_ITEM_PEDIDO",
                   " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                  {{"SEQUENCIAL_PEDIDO", pedido}});
    std::map<int, Value> out;
    if (q->isEmpty()) return out;
    for (int n = 1; n <= kColunas; ++n)
        if (Value v = q->field(n - 1).value(); !v.isNull()) out[n] = v;
    return out;
}

int colunaDaLoja(const Value& pedido, const Value& loja) {
    if (loja.isNull()) return 0;
    const double codigo = data::valueAsFloat(loja);
    for (const auto& [n, v] : localizaColuna(pedido))
        if (data::valueAsFloat(v) == codigo) return n;
    return 0;
}

void insereLinhasFaltantes(const Value& pedido, bool confirma) {
    executa({"/*PRG#270*/ BEGIN",
             "  INSERT INTO KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO)",
             "  SELECT KALDO_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL, I.SEQUENCIAL_ITEM_PEDIDO FROM KALDO_VEN.ITEM_PEDIDO I",
             "   WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
             "     AND NOT EXISTS (SELECT 1 FROM KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE D",
             "                      WHERE D.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO);",
             confirma ? "  COMMIT;" : "  NULL;", "END;"},
            {{"SEQUENCIAL_PEDIDO", pedido}});
}

void gravaLojaNaColuna(const Value& pedido, int coluna, const Value& loja) {
    if (coluna < 1 || coluna > kColunas) return;
    executa({"/*PRG#270*/ BEGIN",
             "  UPDATE KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE SET " + colunaLoja(coluna) + " = :CODIGO_CLIENTE" + kLinhasDoPedido + ";",
             "  COMMIT;", "END;"},
            {{"CODIGO_CLIENTE", loja}, {"SEQUENCIAL_PEDIDO", pedido}});
}

int colunaLivre(const Value& pedido) {
    std::string colunas;
    for (int n = 1; n <= kColunas; ++n)
        colunas += std::string(n > 1 ? ", " : "") + "MIN(D." + colunaLoja(n) + "), SUM(ABS(NVL(D." + colunaQuantidade(n) +
                   ", 0)))";
    auto q = abre({"/*PRG#270*/ SELECT " + colunas, "  FROM KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE D",
                   "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = D.SEQUENCIAL_ITEM_PEDIDO",
                   " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"},
                  {{"SEQUENCIAL_PEDIDO", pedido}});
    if (q->isEmpty()) return 1;
    int semLoja = 0;
    for (int n = 1; n <= kColunas; ++n) {
        if (!q->field(2 * (n - 1)).value().isNull()) continue;
        if (!numeroOk(q->field(2 * (n - 1) + 1).value())) return n;
        if (!semLoja) semLoja = n;
    }
    if (semLoja)   // quantities left by a store taken off belong to no store now
        executa({"/*PRG#270*/ UPDATE KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE SET " + colunaQuantidade(semLoja) + " = NULL" +
                 kLinhasDoPedido},
                {{"SEQUENCIAL_PEDIDO", pedido}});
    return semLoja;
}

void excluiDistribuicao(const Value& pedido) {
    executa({"/*PRG#270*/ BEGIN", std::string("  DELETE FROM KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE") + kLinhasDoPedido + ";",
             "  COMMIT;", "END;"},
            {{"SEQUENCIAL_PEDIDO", pedido}});
}

void gravaDistribuicaoItem(const Value& pedido, const Value& item) {
    if (!abre({"/*PRG#270*/ SELECT 1 FROM KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE SEQUENCIAL_ITEM_PEDIDO = :ITEM"},
              {{"ITEM", item}})
             ->isEmpty())
        return;
    std::string lojas, binds;
    for (int n = 1; n <= kColunas; ++n) {
        lojas += ", D." + colunaLoja(n);
        binds += ", :C" + std::to_string(n);
    }
    auto outra = abre({"/*PRG#270*/ SELECT " + lojas.substr(2), "  FROM KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE D",
                       "  JOIN KALDO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_ITEM_PEDIDO = D.SEQUENCIAL_ITEM_PEDIDO",
                       " WHERE I.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND D.SEQUENCIAL_ITEM_PEDIDO <> :ITEM AND ROWNUM = 1"},
                      {{"SEQUENCIAL_PEDIDO", pedido}, {"ITEM", item}});
    std::string colunas;
    for (int n = 1; n <= kColunas; ++n) colunas += ", " + colunaLoja(n);
    Binds valores{{"ITEM", item}};
    for (int n = 1; n <= kColunas; ++n)
        valores.emplace_back("C" + std::to_string(n), outra->isEmpty() ? Value() : outra->field(n - 1).value());
    executa({"/*PRG#270*/ INSERT INTO KALDO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO" +
                 colunas + ")",
             " VALUES (KALDO_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL, :ITEM" + binds + ")"},
            valores);
}

double totalDistribuido(const std::vector<Value>& quantidades, int coluna, const Value& novo) {
    double total = 0;
    for (size_t i = 0; i < quantidades.size(); ++i) {
        const Value& v = int(i) + 1 == coluna ? novo : quantidades[i];
        if (v.isNull()) continue;
        // typed text: an empty cell counts as 0
        total += v.type() == data::ValueType::String ? rtl::strToFloatDef(data::valueAsString(v), 0) : data::valueAsFloat(v);
    }
    return total;
}

} // namespace orders::rede
