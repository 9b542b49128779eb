/*
 * Finds the tax rule that fits an item best by running one query over ranked levels of match
 * conditions. Each public lookup lists its levels from most to least specific and hands them, with
 * the bound values, to busca, which reads the first row found. The results are positional, so the
 * column lists here are a contract with the callers that index them. Callers test a result with
 * RegraEncontrada before reading beyond element 0, since a miss holds a single element.
 */
#include "purchases/RegraImpostoEntrada.h"

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"

namespace purchases {

namespace {

using data::Value;

// One priority level: the conditions on the match keys, besides category and validity.
using Nivel = std::vector<std::string>;

// Joins one SELECT per level with UNION ALL and sorts by level, then by rule id. A rule may turn
// up at several levels, which does no harm because only the first row is read; between rules of
// equal level the lowest id wins. Table, columns and conditions are inserted as SQL text and must
// be constants of the code.
TRetornaRegra busca(const std::string& tabela, const std::string& colunas, const std::string& id,
                    const std::vector<Nivel>& niveis, std::initializer_list<U_KALDO::detail::Bind> binds) {
    std::vector<std::string> sql = {"/*PRG# 1754*/ SELECT " + colunas + " FROM ("};
    for (size_t i = 0; i < niveis.size(); ++i) {
        // Level numbers start at 1, the most specific. TRUNC drops the time of day and both limits
        // are inclusive: a rule whose last day is today still fits an entry at 15:00 today. A NULL
        // limit leaves that side open.
        std::string linha = (i ? "UNION ALL SELECT " : "SELECT ") + std::to_string(i + 1) + " NIVEL, R.* FROM " + tabela +
                            " R WHERE R.SEQUENCIAL_CATEGORIA_ENTRADA = :sequencial_categoria_entrada"
                            " AND (R.DATA_INICIAL IS NULL OR TRUNC(:Data_entrada) >= TRUNC(R.DATA_INICIAL))"
                            " AND (R.DATA_FINAL IS NULL OR TRUNC(:Data_entrada) <= TRUNC(R.DATA_FINAL))";
        for (const std::string& c : niveis[i]) linha += " AND " + c;
        sql.push_back(linha);
    }
    // NIVEL serves only the sort; the outer SELECT names the rule's columns alone, which keeps the
    // rule id as element 0.
    sql.push_back(") X ORDER BY NIVEL, " + id);
    try {
        // the statement holds the tables' own names only; every value is bound
        std::string texto;
        for (const std::string& l : sql) texto += l + " ";
        auto q = U_KALDO::detail::abre({texto}, binds);
        if (q->isEmpty()) return {Value(0)};
        TRetornaRegra r;
        // Reads the current row by position, so the vector has the order of colunas.
        for (int i = 0; i < q->fieldCount(); ++i) r.push_back(q->field(i).value());
        return r;
    } catch (const std::exception&) {
        // A database error gives the same result as no match, so callers cannot tell the two
        // apart.
        return {Value(0)};
    }
}

// The parameter is named after the column, so each column used here needs an entry of that name in
// binds. A NULL in the column does not match, whatever the value.
std::string dado(const char* coluna) { return std::string("R.") + coluna + " = :" + coluna; }
// Matches rules that leave the column NULL or 0, the general rules for that key.
std::string semValor(const char* coluna) { return std::string("NVL(R.") + coluna + ", 0) = 0"; }
// Treats NULL and 0 as the same on both sides: a rule with NULL fits an item with 0, but a rule
// with 3 fits only an item with 3.
std::string zeroNulo(const char* coluna) { return std::string("NVL(R.") + coluna + ", 0) = NVL(:" + coluna + ", 0)"; }

} // namespace

// The size and null tests come first because r[0] is read next; the single 0 of a miss gives
// false.
bool RegraEncontrada(const TRetornaRegra& r) { return !r.empty() && !r[0].isNull() && data::valueAsFloat(r[0]) > 0; }

TRetornaRegra RetornaRegraICMS(int categoria, const std::string& uf_origem, const std::string& uf_destino,
                               int natureza, int enquadramento, int classificacao, rtl::DateTime data) {
    const char *N = "NATUREZA_ESTABELECIMENTO", *E = "ENQUADRAMENTO_ESTABELECIMENTO", *C = "ID_CLASSIFICACAO_FISCAL";
    const std::string uf = "R.UF_ORIGEM = :uf_origem AND R.UF_DESTINO = :uf_destino";
    // Both states must match at each level. The other three keys go from all given, through two
    // and one, to none. With two given, a missing classification ranks before a missing framing,
    // and that before a missing nature. So a rule for nature and framing without classification
    // beats one for nature and classification without framing.
    const std::vector<Nivel> niveis = {
        {uf, dado(N), dado(E), dado(C)},         {uf, dado(N), dado(E), semValor(C)},
        {uf, dado(N), semValor(E), dado(C)},     {uf, semValor(N), dado(E), dado(C)},
        {uf, dado(N), semValor(E), semValor(C)}, {uf, semValor(N), semValor(E), dado(C)},
        {uf, semValor(N), dado(E), semValor(C)}, {uf, semValor(N), semValor(E), semValor(C)}};
    // A new column belongs at the end of the list; inserted earlier, it would shift the positions
    // the callers read.
    return busca("KALDO_FIS.PARAMETRO_IMP_ENT_ICMS",
                 "ID_PARAMETRO_IMP_ENT_ICMS, SEQUENCIAL_CATEGORIA_ENTRADA, UF_ORIGEM, UF_DESTINO, "
                 "NATUREZA_ESTABELECIMENTO, ENQUADRAMENTO_ESTABELECIMENTO, DATA_INICIAL, DATA_FINAL, "
                 "CODIGO_NATUREZA_OPERACAO, CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, ALIQUOTA_REDUCAO, PERC_ST_INTERNO, "
                 "PERC_ST_MVA, PERC_ST_REDUCAO, ALIQUOTA_DIFERIMENTO, USUARIO_CRIACAO, DATA_CRIACAO, USUARIO_ALTERACAO, "
                 "DATA_ALTERACAO, ID_CLASSIFICACAO_FISCAL, ALIQUOTA_DIFERENCIAL, CREDITA_ICMS, CREDITA_ICMS_ST, "
                 "CREDITA_DIFERENCIAL_ALIQUOTA, FORMATO_ICMS_ST_RETIDO, ALIQUOTA_ORIGEM, ALIQUOTA_ICMS_INTERNO",
                 "ID_PARAMETRO_IMP_ENT_ICMS", niveis,
                 {{"sequencial_categoria_entrada", Value(categoria)},
                  {"uf_origem", Value(uf_origem)},
                  {"uf_destino", Value(uf_destino)},
                  {"NATUREZA_ESTABELECIMENTO", Value(natureza)},
                  {"ENQUADRAMENTO_ESTABELECIMENTO", Value(enquadramento)},
                  {"ID_CLASSIFICACAO_FISCAL", Value(classificacao)},
                  {"Data_entrada", Value(data)}});
}

// Tries classification with entity, then classification with no test on the entity, then rules
// without a classification.
TRetornaRegra RetornaRegraIPI(int categoria, int classificacao, int entidade, rtl::DateTime data) {
    const char *C = "ID_CLASSIFICACAO_FISCAL", *E = "ID_ENTIDADE";
    return busca("KALDO_FIS.PARAMETRO_IMP_ENT_IPI",
                 "ID_PARAMETRO_IMP_ENT_IPI, SEQUENCIAL_CATEGORIA_ENTRADA, ID_ENTIDADE, DATA_INICIAL, DATA_FINAL, "
                 "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA, USUARIO_CRIACAO, DATA_CRIACAO, USUARIO_ALTERACAO, DATA_ALTERACAO, "
                 "ID_CLASSIFICACAO_FISCAL, CREDITA_IPI, DEBITA_IPI",
                 "ID_PARAMETRO_IMP_ENT_IPI", {{dado(C), dado(E)}, {dado(C)}, {semValor(C)}},
                 {{"sequencial_categoria_entrada", Value(categoria)},
                  {"ID_CLASSIFICACAO_FISCAL", Value(classificacao)},
                  {"ID_ENTIDADE", Value(entidade)},
                  {"Data_entrada", Value(data)}});
}

// Five levels, each but the last requiring the item's classification. The first two compare
// framing with NULL equal to 0, the third takes rules without framing for the given entity, and
// the fourth tests classification alone. The last accepts rules without a classification.
TRetornaRegra RetornaRegraPISCOFINS(int categoria, int classificacao, int enquadramento, int entidade,
                                    rtl::DateTime data) {
    const char *C = "ID_CLASSIFICACAO_FISCAL", *Q = "ENQUADRAMENTO_ESTABELECIMENTO", *E = "ID_ENTIDADE";
    return busca("KALDO_FIS.PARAMETRO_IMP_ENT_PISCOFINS",
                 "ID_PARAMETRO_IMP_ENT_PISCOFINS, SEQUENCIAL_CATEGORIA_ENTRADA, ENQUADRAMENTO_ESTABELECIMENTO, "
                 "ID_ENTIDADE, DATA_INICIAL, DATA_FINAL, CODIGO_BASE_CREDITO, CODIGO_TIPO_CREDITO, "
                 "CODIGO_SITUACAO_TRIBUTARIA, ALIQUOTA_PIS, ALIQUOTA_COFINS, CREDITO_PRESUMIDO, USUARIO_CRIACAO, "
                 "DATA_CRIACAO, USUARIO_ALTERACAO, DATA_ALTERACAO, ID_CLASSIFICACAO_FISCAL, CREDITA_PIS, CREDITA_COFINS",
                 "ID_PARAMETRO_IMP_ENT_PISCOFINS",
                 {{dado(C), zeroNulo(Q), zeroNulo(E)}, {dado(C), zeroNulo(Q), semValor(E)}, {dado(C), semValor(Q), dado(E)},
                  {dado(C)}, {semValor(C)}},
                 {{"sequencial_categoria_entrada", Value(categoria)},
                  {"ID_CLASSIFICACAO_FISCAL", Value(classificacao)},
                  {"ENQUADRAMENTO_ESTABELECIMENTO", Value(enquadramento)},
                  {"ID_ENTIDADE", Value(entidade)},
                  {"Data_entrada", Value(data)}});
}

} // namespace purchases
