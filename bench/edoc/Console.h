/*
 * Fills a connection with linked rows that need no lookup to join, because their keys are
 * computed. seed() lays down the demo rows, points the parameters at the given port, then writes
 * the lists in one transaction, with the invoices of each list in an inner loop. The list's number
 * r is also the key of its trip and its MDF-e, while the invoice's number s is also the key of its
 * order, NF-e, title and CT-e. binds() makes the named parameters that each statement takes.
 */
#pragma once
// The e-document console's year of a large plant, on either engine (after the demo's rows):
// five invoices on each of `romaneios` load lists (12,000 unless told), with titles, orders
// and their NF-e; each list travels on a trip whose CT-e carry its invoices and has its MDF-e.
// The NF-e parameters point at the manager at `porta` of this machine.
#include <initializer_list>
#include <string>
#include <utility>

#include "database/StandIn.h"
#include "platform/data/Connection.h"

namespace bench::console {

constexpr int kRomaneios = 12000;
constexpr int kNotasPorRomaneio = 5;
constexpr int kPrimeiro = 500000;   // far from the demo's numbers

inline data::Params binds(std::initializer_list<std::pair<const char*, data::Value>> v) {
    data::Params p;
    for (auto& [k, x] : v) p[k].value = x;
    return p;
}

inline void seed(data::Connection& c, int porta, int romaneios = kRomaneios) {
    // p is taken by value, so each statement works on its own copy and one set of parameters can
    // serve several inserts.
    auto exec = [&](const std::string& sql, data::Params p) { c.execute(sql, p); };
    standin::seedDemo(c);
    standin::seedDemoEDoc(c);
    // An UPDATE adds no row, so it has to follow the seeds; having no WHERE, it changes each row
    // the table holds.
    exec("UPDATE KALDO_NFE.PARAMETROS SET EDOC_HOST = '127.0.0.1', EDOC_PORTA = :porta, EDOC_USUARIO = "
         "'faturista', EDOC_GRUPO = 'MATRIZ', EDOC_SENHA = 'bench'",
         binds({{"porta", porta}}));
    c.startTransaction();
    for (int r = kPrimeiro; r < kPrimeiro + romaneios; ++r) {
        // Forty lists a day, going back from today: r 500000 to 500039 give 0, 500040 gives 1, and
        // the default 12,000 lists reach 299 days back.
        int dia = (r - kPrimeiro) / 40;
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO) "
             "VALUES (:r, 1, TRUNC(SYSDATE) - :d, TRUNC(SYSDATE) - :d, 'F')",
             binds({{"r", r}, {"d", dia}}));
        for (int i = 0; i < kNotasPorRomaneio; ++i) {
            // Ten keys are set aside for each list, so r 500001 with i 3 gives 5000013, and
            // kNotasPorRomaneio may not go above 10. The cast comes before the product so that it
            // is worked out in long long.
            long long s = static_cast<long long>(r) * 10 + i;
            // One set serves all seven inserts, though some, such as the title's, name only s.
            auto b = binds({{"s", data::Value(s)}, {"r", r}, {"d", dia}});
            exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, "
                 "SEQUENCIAL_ROMANEIO, SITUACAO, SEQUENCIAL_CATEGORIA_PEDIDO, ID_ESPECIE_COBRANCA) "
                 "VALUES (:s, :s, 1, :r, 'F', 1, 1)", b);
            exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, CODIGO_EMPRESA, MODELO, ESPECIE, SERIE, "
                 "NUMERO_DOCUMENTO, SITUACAO, FORMA_EMISSAO, NOME_DEST, DATA_EMISSAO, DATA_SAIDA_ENTRADA, "
                 "VALOR_TOTAL) VALUES (:s, 1, '55', 'NFE', '1', :s, 'A', 1, 'CLIENTE', TRUNC(SYSDATE) - :d, "
                 "TRUNC(SYSDATE) - :d, 1000)", b);
            exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, "
                 "CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, ID_NOTA_FISCAL, SITUACAO) VALUES (:s, :s, :s, 1, :r, :s, 'G')",
                 b);
            exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, VALOR) VALUES (:s, 1000)", b);
            exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_NOTA_SAIDA, "
                 "SEQUENCIAL_TITULO_RECEBER) VALUES (:s, :s)", b);
            // The CT-e names its trip as r before the trip's row is written, after this loop; both
            // have to keep using the list's number.
            exec("INSERT INTO KALDO_FIS.CTE (ID_CTE, SITUACAO, CODIGO_EMPRESA, NUMERO_DOCUMENTO, SERIE, ESPECIE, "
                 "EMITENTE_ID_ENTIDADE, FECHADO, ID_CTE_VIAGEM, DATA_EMISSAO) VALUES (:s, 'A', 1, :s, '1', 'CTE', "
                 "1030, 1, :r, TRUNC(SYSDATE) - :d)", b);
            exec("INSERT INTO KALDO_FIS.CTE_VIAGEM_PEDIDO (ID_CTE_VIAGEM_PEDIDO, ID_CTE_VIAGEM, ID_CTE, "
                 "SEQUENCIAL_NOTA_SAIDA) VALUES (:s, :r, :s, :s)", b);
        }
        auto b = binds({{"r", r}, {"d", dia}});
        exec("INSERT INTO KALDO_FIS.CTE_VIAGEM (ID_CTE_VIAGEM, EMITENTE_ID_ENTIDADE, CODIGO_EMPRESA) "
             "VALUES (:r, 1030, 1)", b);
        exec("INSERT INTO KALDO_FIS.MDFE (ID_MDFE, SITUACAO_MDFE, NUMERO_MDFE, SERIE, MODELO_CODIGO_DOCUMENTO, "
             "DATA_EMISSAO, FORMA_EMISSAO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO_FECHAMENTO) "
             "VALUES (:r, 'A', :r, 1, '58', TRUNC(SYSDATE) - :d, 1, 1, :r, 'F')", b);
    }
    c.commit();
}

} // namespace bench::console
