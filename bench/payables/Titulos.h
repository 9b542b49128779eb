/*
 * Writes the same rows on every run and every engine, because each title's fields come by modulo
 * from its number and nothing is random. `seed` first inserts the rows the titles refer to
 * (companies, currency, title kind, user, payment type, suppliers), then the titles and their
 * payments in one transaction. Callers set the session's clock to `kHoje`, which decides which
 * unpaid titles count as overdue.
 */
#pragma once
// A year of a large plant's payable titles, on either engine: `quantos` titles of 400
// suppliers over two companies, nine in ten settled with their payment, the rest open or
// overdue; the list's user is "PAGADOR" and its day kHoje.
#include <string>

#include "platform/data/Connection.h"
#include "platform/rtl/DateTime.h"

namespace bench::pagar {

// Issue days run from 1 January to 16 December 2023 (offset 349), so no title is issued after this
// day.
inline const rtl::DateTime kHoje = rtl::DateTime::encode(2023, 12, 20);

// Keys are fixed and start at 1, so it expects tables without these rows: a second call would
// insert the same keys again.
inline void seed(data::Connection& c, int quantos) {
    using data::Value;
    auto exec = [&](const std::string& sql) {
        data::Params p;
        c.execute(sql, p);
    };
    for (int e : {1, 2})
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CODIGO_INDICE) VALUES (" + std::to_string(e) +
             ", 'FRIGORIFICO " + std::to_string(e) + "', 1)");
    exec("INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, MASCARA, CIFRA) VALUES (1, 'Real', ',0.00', 'R$')");
    exec("INSERT INTO KALDO.CONFIG_KALDO (MOEDA_NACIONAL, CONTA_MOEDA_INTERNACIONAL) VALUES (1, 0)");
    exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
         "VALUES (1, 1, 'DUP', 'DUPLICATA')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) VALUES (1, 'PAGADOR')");
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, VISUALIZAR_TITULO_PAGAR) VALUES (1, 'PAGADOR', 1)");
    exec("INSERT INTO KALDO_FIN.TIPO_BAIXA (CODIGO_TIPO_BAIXA, DESCRICAO, PAGAR, TIPO) VALUES (1, 'Pagamento', 1, 'B')");
    for (int f = 1; f <= 400; ++f)
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA, CGC, SITUACAO, TIPO_PESSOA) "
             "VALUES (" + std::to_string(f) + ", 'FORNECEDOR " + std::to_string(f) + "', 'F" + std::to_string(f) +
             "', '11444777000161', 'A', 'J')");
    // One commit covers all the titles, instead of one for each insert.
    c.startTransaction();
    data::Params p;
    for (int t = 1; t <= quantos; ++t) {
        rtl::DateTime emissao = rtl::DateTime::encode(2023, 1, 1).addDays(double(t % 350));
        // Unpaid titles are the multiples of 10. As those are even, they all fall to company 1,
        // and to suppliers 1, 11, 21 up to 391. Title 320 is due on 17 December, so overdue at
        // `kHoje`; title 330 is due on the 27th, so still open.
        bool baixado = t % 10 != 0;
        p["k"].value = Value(t);
        p["n"].value = Value("NF-" + std::to_string(t));
        p["v"].value = Value(100.0 + t % 9000);
        p["f"].value = Value(1 + t % 400);
        p["e"].value = Value(1 + t % 2);
        p["em"].value = Value(emissao);
        p["venc"].value = Value(emissao.addDays(30));
        // An empty Value is stored as null, which marks the title as unpaid.
        p["b"].value = baixado ? Value(emissao.addDays(30)) : Value();
        c.execute("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, VALOR, CODIGO_FORNECEDOR, "
                  "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, DATA_EMISSAO, ORIGEM, SEQUENCIAL_ESPECIE_TITULO, SITUACAO_APROVACAO, "
                  "USUARIO_CRIACAO, DATA_BAIXA, CODIGO_EMPRESA, CODIGO_EMPRESA_LOCAL, CODIGO_INDICE, MODALIDADE_PAGAMENTO, "
                  "TIPO_DESCONTO, MULTA, MORA_DIARIA, DESCONTO, ABATIMENTO, DESPESAS, DESCONTO_DIARIO, JUROS_MULTA, JUROS_MORA, "
                  "VALOR_JUROS, NUMERO_TITULO_BANCO, DATA_CRIACAO) VALUES (:k, :n, :v, :f, :venc, :venc, :em, 'D', 1, 'A', "
                  "'PAGADOR', :b, :e, :e, 1, '00', 'P', 2, 0.33, 0, 0, 0, 0, 0, 0, 0, '.', :em)",
                  p);
        // Reuses the title's parameters: the payment takes the title's number as its own key, and
        // pays the full value on the due day.
        if (baixado)
            c.execute("INSERT INTO KALDO_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, CODIGO_TIPO_BAIXA, "
                      "DATA, VALOR_BRUTO, VALOR_LIQUIDO, MOEDA_PAGAMENTO, DATA_CRIACAO, USUARIO) VALUES (:k, :k, 1, :b, :v, :v, "
                      "1, :b, 'PAGADOR')",
                      p);
    }
    c.commit();
}

} // namespace bench::pagar
