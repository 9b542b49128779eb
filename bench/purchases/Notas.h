/*
 * Fills a database with repeatable test data by deriving every row from its loop counter, with no
 * random values. The demo rows go in first, then suppliers, invoices and received documents are
 * inserted in one transaction. Invoices point back to suppliers through the same number range, so
 * the ranges must change together. Ids start from fixed bases, so a second call on the same
 * database would insert the same ids again.
 */
#pragma once
// The purchase invoices of a year of a large plant, on either engine (after the demo's rows):
// at scale 1, 40,000 purchase invoices of 400 suppliers and 30,000 received documents, one in
// three with its manifestation.
#include <initializer_list>
#include <string>
#include <utility>

#include "database/StandIn.h"
#include "platform/data/Connection.h"

namespace bench::compras {

constexpr int kFornecedores = 400;

inline void seed(data::Connection& c, double escala) {
    // The product is truncated: 0.5 gives 20,000 invoices and 15,000 documents. The supplier count
    // does not scale.
    const int kNotas = int(40000 * escala), kRecebidos = int(30000 * escala);
    // Binds values by name, without the colon that the SQL text uses, and builds fresh parameters
    // for each row.
    auto exec = [&](const std::string& sql, std::initializer_list<std::pair<const char*, data::Value>> v) {
        data::Params p;
        for (auto& [k, x] : v) p[k].value = x;
        c.execute(sql, p);
    };
    standin::seedDemo(c);
    standin::seedDemoNotasEntrada(c);
    data::Params none;
    c.execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;", none);
    c.startTransaction();
    for (int f = 1; f <= kFornecedores; ++f)
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, UF, SITUACAO) "
             "VALUES (:f, :n, :c, 'SP', 'A')",
             {{"f", 20000 + f}, {"n", data::Value("FORNECEDOR " + std::to_string(f))},
              {"c", data::Value(std::to_string(30000000000000LL + f))}});
    // The index is n % 7, so the length must stay 7; the repeated F gives it three invoices in
    // seven.
    const char* situacoes[] = {"A", "F", "F", "F", "D", "V", "C"};
    // The supplier code runs from 20001 to 20400, exactly the codes inserted above. Every fifth
    // invoice goes to company 2, and n % 365 spreads entry dates over the year ending today, with
    // issue one day earlier.
    for (int n = 1; n <= kNotas; ++n)
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, CODIGO_FORNECEDOR, "
             "NOTA_ENTRADA, SERIE, ESPECIE, DATA_EMISSAO, DATA_ENTRADA, SEQUENCIAL_CATEGORIA_ENTRADA, SITUACAO, "
             "ORIGEM, CODIGO_INDICE, VALOR_TOTAL, ID_MODELO_DOCUMENTO_EFD, CHAVE_ACESSO_NFE) VALUES (:s, :e, :f, "
             ":s, '1', 'NFE', TRUNC(SYSDATE) - :d - 1, TRUNC(SYSDATE) - :d, 9001, :sit, 'M', 1, 1000, 55, :k)",
             {{"s", 100000 + n}, {"e", n % 5 ? 1 : 2}, {"f", 20001 + n % kFornecedores},
              {"d", n % 365}, {"sit", data::Value(situacoes[n % 7])},
              {"k", data::Value("3524" + std::to_string(10000000000LL + n) + std::string(29, '0'))}});
    for (int r = 1; r <= kRecebidos; ++r) {
        // 4 + 11 + 29 digits make a 44-digit key; the 2 that starts the middle part keeps it
        // distinct from the invoice keys, which have a 1 there.
        std::string k = "3524" + std::to_string(20000000000LL + r) + std::string(29, '1');
        exec("INSERT INTO KALDO_FIS.MDE_CONSULTARETORNO (ID_MDECONSULTARETORNO, CODIGO_EMPRESA, CHAVE, SERIE, NNF, "
             "SITUACAO_NFE, TIPO_CONSULTA, DHEMI, CNPJ_EMITENTE, VALOR_TOTAL, XML_DOWNLOAD, "
             "CIENCIAOPERACAO_CONFIRMADA) VALUES (:id, 1, :k, '1', :id, 'AUTORIZADA', 'NFE', SYSDATE - :d, :c, 10, "
             "'N', 'N')",
             {{"id", 100000 + r}, {"k", data::Value(k)}, {"d", r % 365},
              {"c", data::Value(std::to_string(30000000000000LL + r % kFornecedores))}});
        // Reuses the document's key, which links the two rows; r = 3, 6, 9 and so on gives 10,000
        // at scale 1.
        if (r % 3 == 0)
            exec("INSERT INTO KALDO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO) "
                 "VALUES (:id, :k, '2')",
                 {{"id", 100000 + r}, {"k", data::Value(k)}});
    }
    c.commit();
}

} // namespace bench::compras
