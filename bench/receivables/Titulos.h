/*
 * Fills a database with a repeatable set of titles: each column is either fixed or computed from
 * the title's number t, so the same quantos gives the same rows. The master rows go in first, then
 * the weekly dollar quotes and the titles in one transaction, committed at the end. Every write
 * goes through the connection passed in. The caller sets the session's user and pins the clocks to
 * kHoje, as seed does neither.
 */
#pragma once
// A year of a large plant's receivable titles, on either engine: `quantos` titles of 400
// clients over two companies, nine in ten settled, the rest open or overdue; one in four
// billed (tied to its invoice and order), half with a boleto, one in twenty with an
// inconsistency, one in ten in dollars. The list's user is "RECEBEDOR", its day kHoje.
#include <string>

#include "platform/data/Connection.h"
#include "platform/rtl/DateTime.h"

namespace bench::receber {

// Four days after the last issue date, December 16 (349 days from January 1), so no title is
// issued after it.
inline const rtl::DateTime kHoje = rtl::DateTime::encode(2023, 12, 20);

// Keys are literals or loop counters, so a second call on the same database would insert the same
// keys again. With quantos at zero, only the master rows and the quotes are written.
inline void seed(data::Connection& c, int quantos) {
    using data::Value;
    auto exec = [&](const std::string& sql) {
        data::Params none;
        c.execute(sql, none);
    };
    for (int e : {1, 2})
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CODIGO_INDICE) VALUES (" + std::to_string(e) +
             ", 'FRIGORIFICO " + std::to_string(e) + "', 1)");
    // Code 1 is the one CONFIG_KALDO names as MOEDA_NACIONAL below; code 2 is the one that gets
    // quotes.
    exec("INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, MASCARA, CIFRA) VALUES (1, 'Real', ',0.00', 'R$')");
    exec("INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, MASCARA, CIFRA) VALUES (2, 'Dólar', ',0.00', 'US$')");
    exec("INSERT INTO KALDO.CONFIG_KALDO (MOEDA_NACIONAL, UTILIZA_ACADEMICO) VALUES (1, 0)");
    exec("INSERT INTO KALDO_FIN.ESPECIE_TITULO (ID_ESPECIE_TITULO, SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
         "VALUES (1, 1, 'DM', 'DUPLICATA')");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (1, 'CO', 'COBRANCA')");
    exec("INSERT INTO KALDO_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO) VALUES (310, 'VENDAS A PRAZO', 1)");
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BANCO BRADESCO')");
    exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_BANCO, NUMERO_CONTA, NOME, CODIGO_EMPRESA) "
         "VALUES (2371, 237, '23710', 'COBRANCA BRADESCO', 1)");
    exec("INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (5, 'AGENTE SUL')");
    // The same name as the session user in the list's benchmark and as USUARIO_CRIACAO in the
    // titles; the three change together.
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, VISUALIZAR_TITULO_RECEBER) "
         "VALUES (1, 'RECEBEDOR', 1)");
    for (int k = 1; k <= 400; ++k)
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC) VALUES (" + std::to_string(k) +
             ", 'CLIENTE " + std::to_string(k) + "', 'C" + std::to_string(k) + "', '11444777000161')");
    exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
    c.startTransaction();
    data::Params p;
    // One quote a week, d = 0, 7 up to 364, makes 53 rows. The rate moves between 4.80 and 5.09: d
    // = 35 gives 4.8 + 5 / 100 = 4.85.
    for (int d = 0; d < 365; d += 7) {
        p["d"].value = Value(rtl::DateTime::encode(2023, 1, 1).addDays(double(d)));
        p["v"].value = Value(4.8 + d % 30 / 100.0);
        c.execute("INSERT INTO KALDO_FIN.COTACAO_INDICE (CODIGO_INDICE, DATA, VALOR) VALUES (2, :d, :v)", p);
    }
    for (int t = 1; t <= quantos; ++t) {
        const rtl::DateTime emissao = rtl::DateTime::encode(2023, 1, 1).addDays(double(t % 350));
        // The remainders overlap. An open title has t divisible by 10, hence even, so it belongs
        // to company 1, has a boleto and is in reais; it is billed only when t also divides by 20.
        // Title 20 is open and billed, issued January 21 and due February 20, so overdue on kHoje.
        // Title 330 is issued November 27 and due December 27, so it is open but not yet due.
        const bool baixado = t % 10 != 0, faturado = t % 4 == 0;
        // Drops the d of the quotes; every name the title's insert uses is set again below.
        p.clear();
        p["k"].value = Value(t);
        p["n"].value = Value("NF-" + std::to_string(t));
        p["v"].value = Value(100.0 + t % 9000);
        p["c"].value = Value(1 + t % 400);
        p["e"].value = Value(1 + t % 2);
        p["i"].value = Value(t % 10 == 3 ? 2 : 1);
        p["em"].value = Value(emissao);
        p["venc"].value = Value(emissao.addDays(30));
        // A settled title is paid on its due date. An open one has a null here, which the CASE in
        // the insert turns into a received amount of 0.
        p["b"].value = baixado ? Value(emissao.addDays(30)) : Value();
        p["o"].value = Value(std::string(faturado ? "F" : "D"));
        p["ns"].value = faturado ? Value(t) : Value();
        // The literals 1, 310, 1, 237, 2371 and 5 are keys of master rows inserted above, so a key
        // changed there has to change here.
        c.execute(
            "INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, CODIGO_CLIENTE, "
            "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, DATA_EMISSAO, ORIGEM, SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPRESA, "
            "CODIGO_EMPRESA_LOCAL, CODIGO_INDICE, DATA_BAIXA, VALOR_RECEBIDO, CODIGO_EMPENHO, ID_ESPECIE_COBRANCA, "
            "CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE, CODIGO_REPRESENTANTE, SITUACAO_APROVACAO, USUARIO_CRIACAO, "
            "DATA_CRIACAO, MULTA, MORA_DIARIA, SEQUENCIAL_NOTA_SAIDA) VALUES (:k, :n, :v, :c, :venc, :venc, :em, :o, 1, :e, "
            ":e, :i, :b, CASE WHEN :b IS NULL THEN 0 ELSE :v END, 310, 1, 237, 2371, 5, 'A', 'RECEBEDOR', :em, 2, 0.33, :ns)",
            p);
        // The inserts from here on reuse p and name only :k, so the invoice, the order and the
        // title share the number t.
        if (faturado) {
            c.execute("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, ESPECIE, SERIE) "
                                     "VALUES (:k, :k, 'NFE', '1')",
                                     p);
            c.execute("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, "
                                     "SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TITULO_RECEBER) VALUES (:k, :k, :k)",
                                     p);
        }
        if (t % 2 == 0)
            c.execute("INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, "
                                     "SEQUENCIAL_TITULO_RECEBER) VALUES (:k, :k)",
                                     p);
        if (t % 20 == 1)
            c.execute("INSERT INTO KALDO_FIN.TITULO_RECEB_INCONSISTENCIA (ID_TITULO_RECEB_INCONSISTENCIA, "
                                     "SEQUENCIAL_TITULO_RECEBER, MENSAGEM) VALUES (:k, :k, 'SEM CEP')",
                                     p);
    }
    c.commit();
}

} // namespace bench::receber
