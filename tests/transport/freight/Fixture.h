/*
 * Builds, for one test at a time, an in-memory database seeded by plain SQL and a scripted user
 * interface that answers the dialogs. The constructor attaches the database, fixes the session's
 * user and date, inserts the rows and points the printer port at a file; the destructor takes the
 * port and its directory away again. Tests add bills on top of the seeds and read the outcome back
 * as text. Every write made through exec is committed at once, so the windows and the checks work
 * on the same stored state.
 */
#pragma once
// A fresh in-memory stand-in with one company, its freight parameters, two entities, two
// cities, a cargo nature and an outgoing CFOP, and helpers that write freight bills.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "database/StandIn.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/print/Output.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"

class Frete : public ::testing::Test {
protected:
    // gtest calls this before it destroys the fixture, so the check runs with the database still
    // there and before a derived fixture releases its window.
    void TearDown() override { vigia.confere("no fim do teste"); }
    // The seeds refer to one another by key: client 50 is entity 200, supplier 9 is entity 100,
    // and CEP 38180000 leads to city 10, 01000000 to city 20. Tests rely on these numbers.
    Frete() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("FATURISTA", 7);
        // The same day that frete writes in DATA_EMISSAO, so the bills do not age as the machine's
        // clock moves on.
        mem.session().setSysdate(data::Value(rtl::DateTime::encode(2024, 6, 12, 10, 30)));
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, CIDADE, CEP, UF) "
             "VALUES (1, 'FRIGORIFICO UM', '11.222.333/0001-81', 'ARAXA', '38180000', 'MG')");
        exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (10, 'ARAXA', 'MG')");
        exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (20, 'SAO PAULO', 'SP')");
        exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('38180000', 10)");
        exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('01000000', 20)");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, UF, CIDADE, ENDERECO, NUMERO) "
             "VALUES (100, 'FRIGORIFICO UM', '11.222.333/0001-81', 'MG', 'ARAXA', 'RUA A', '1')");
        exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, CPF_CNPJ, UF, CIDADE, ENDERECO, NUMERO, TIPO_ENTIDADE) "
             "VALUES (200, 'MERCADO BOM', '99.888.777/0001-00', 'SP', 'SAO PAULO', 'AV B', '2', 'J')");
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, CEP) VALUES (50, 200, 'MERCADO BOM', '01000000')");
        exec("INSERT INTO KALDO_PEC.NATUREZA_CARGA (ID_NATUREZA_CARGA, DESCRICAO, SITUACAO) VALUES (1, 'CARNE BOVINA', 'A')");
        exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, DESCRICAO, OPERACAO) VALUES (6352, 'FRETE', 'S')");
        exec("INSERT INTO KALDO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE) VALUES (9, 'FRIGORIFICO UM', 100)");
        exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA, FORNECEDOR_FRETE, FORNECEDOR_TITULO_FRETE, "
             "OBSERVACAO_CTRC, ICMS_PAGO_TOMADOR) VALUES (1, 9, 9, 'FRETE PADRAO', 0)");
        exec("INSERT INTO KALDO.CONFIG_KALDO (ATIVA_LOG_AUDITORIA) VALUES (1)");
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        // The printer port writes a file of this process's own.
        pasta = std::filesystem::temp_directory_path() / ("frete_" + std::to_string(getpid()));
        std::filesystem::create_directories(pasta);
        print::configurePort("LPT1", print::Destination{"", "", (pasta / "LPT1.prn").string()});
    }
    ~Frete() override {
        print::clearPorts();
        // With an error code the removal does not throw on a file system error, which would end
        // the process from a destructor.
        std::error_code e;
        std::filesystem::remove_all(pasta, e);
    }

    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    data::ResultSet query(const std::string& sql, data::Params p = {}) { return mem.query(sql, std::move(p)); }
    // First column of the first row. No row gives an empty string, so a comparison with real text
    // fails cleanly instead of indexing an empty result.
    std::string valor(const std::string& sql) {
        auto r = query(sql);
        return r.rows.empty() ? "" : data::valueAsString(r.rows[0][0]);
    }

    // A complete freight bill of company 1, emitted on 12/06/2024.
    struct Bill {
        // Tests fill this by position, so the field order matters: {1, 10, "I", 1, "D"} is key 1,
        // number 10, printed, released, CT-e state D.
        int id;
        int numero;
        const char* situacao = "P";
        int liberado = 0;
        const char* cte = "D";
        int nota = 0;   // SEQUENCIAL_NOTA_SAIDA
    };
    // What Bill does not hold is fixed: sender 100, receiver 200, total 150, no ICMS, no rural
    // property. Other columns, such as the receiver's address, are not written; tests update them
    // afterwards.
    void frete(const Bill& b) {
        data::Params p;
        p["id"].value = b.id;
        p["n"].value = b.numero;
        p["s"].value = b.situacao;
        p["l"].value = b.liberado;
        p["c"].value = b.cte;
        // 0 means no invoice and is stored as NULL, not as a key 0.
        p["ns"].value = b.nota ? data::Value(b.nota) : data::Value();
        p["d"].value = rtl::DateTime::encode(2024, 6, 12);
        exec("INSERT INTO KALDO_PEC.FRETE_CTRC (ID_FRETE_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, SERIE, DATA_EMISSAO, QUEMPAGA, "
             "ID_ENTIDADE_REMETENTE, ID_ENTIDADE_DESTINATARIO, ID_NATUREZA_CARGA, ID_CIDADE_COLETA, ID_CIDADE_ENTREGA, "
             "CODIGO_NATUREZA_OPERACAO, SITUACAO, LIBERADO, SITUACAO_CTE, SEQUENCIAL_NOTA_SAIDA, PESO_FRETE, VALOR_SUBTOTAL, "
             "VALOR_TOTAL, BASE_CALCULO, ALIQUOTA, VALOR_ICMS, PROPRIEDADE_RURAL_REMETENTE, PROPRIEDADE_RURAL_DESTINATARIO) "
             "VALUES (:id, 1, :n, 'U', :d, 0, 100, 200, 1, 10, 20, 6352, :s, :l, :c, :ns, 1000, 150, 150, 150, 0, 0, 0, 0)",
             p);
    }
    // The bill comes first, then the row's own key: (1, 5) puts row 5 on bill 1.
    void notaTransportada(int frete, int id) {
        exec("INSERT INTO KALDO_PEC.FRETE_CTRC_NOTA (ID_FRETE_CTRC_NOTA, ID_FRETE_CTRC, MODELO_NF, NOTA_FISCAL_PROPRIA) "
             "VALUES (" + std::to_string(id) + ", " + std::to_string(frete) + ", '55', 1)");
    }

    std::filesystem::path pasta;
    // Declared before vigia, which takes this connection when it is built and is destroyed before
    // it.
    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
};
