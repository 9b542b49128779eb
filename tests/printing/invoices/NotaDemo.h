#pragma once
// Fixture of the layouts tested on the demo's billed load list through the billed-invoice
// window's own design texts: the demo rows, one invoice of the list under key 0, a port
// that writes to a file and golden pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/StandIn.h"
#include "framework/routines/Chaves.h"
#include "platform/data/Database.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/support/VigiaEscrita.h"
#include "printing/invoices/ConsultasNota.h"
#include "printing/invoices/NotaFaturada.h"
#include "tests/printing/support/Suporte.h"

namespace teste {

class NotaDemo : public ::testing::Test {
protected:
    void TearDown() override { vigia.confere("no fim do teste"); }
    // The meat plant's billed list and its first invoice (three products).
    static constexpr long long kRomaneio = 1021, kNota = 10211;

    NotaDemo()
    {
        db.attach(sqlite::attach(mem.handle()));
        standin::seedDemo(mem.connection());
        standin::seedDemoNotasFaturadas(mem.connection());
        mem.session().setUser("DEMO", 100);
        mem.session().setSysdate(data::Value(rtl::DateTime::encode(2026, 12, 16, 8, 45)));
        rtl::setNow(rtl::DateTime::encode(2026, 12, 16, 8, 47));
        exec("UPDATE KALDO_MAT.NOTA_SAIDA SET DATA_EMISSAO = TO_DATE('15/12/2026', 'DD/MM/YYYY'),"
             " DATA_SAIDA = TO_DATE('16/12/2026', 'DD/MM/YYYY')");
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        printing::preencheConsultasJanela(janela);
        seleciona({kNota});
    }

    ~NotaDemo() override { rtl::clearNow(); }

    // Rows a test prepares are committed, as another workstation's would be.
    long long exec(const std::string& sql, data::Params p = {}) {
        long long n = mem.exec(sql, std::move(p));
        mem.connection().commit();
        return n;
    }
    data::Value valor(const std::string& sql) { return mem.query(sql).rows.at(0).at(0); }

    // Key 0, the window's comma list and its invoice list.
    void seleciona(const std::vector<long long>& seqs)
    {
        U_KALDO::LimpaClausulaIn(0);
        janela.clausula_in.clear();
        for (long long s : seqs) {
            U_KALDO::InsereClausulaIn(0, data::Value(s));
            janela.clausula_in += (janela.clausula_in.empty() ? "" : ",") + std::to_string(s);
        }
        janela.Q_Nota_Fiscal.close();
        janela.Q_Nota_Fiscal.paramByName("romaneio").setValue(data::Value(kRomaneio));
        janela.Q_Nota_Fiscal.open();
    }

    // `n` more product rows on the invoice, copies of its first item.
    void maisItens(long long seq, int n)
    {
        for (int k = 1; k <= n; ++k)
            exec("INSERT INTO KALDO_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_SAIDA_PRODUTO, SEQUENCIAL_NOTA_SAIDA,"
                 " SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, DESCONTO, PESO,"
                 " CODIGO_SITUACAO_TRIBUTARIA, CODIGO_NATUREZA_OPERACAO, VALOR_IPI, ALIQUOTA_ICMS)"
                 " SELECT 900000 + :k, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO,"
                 " TIPO_UNIDADE_MEDIDA, DESCONTO, PESO, CODIGO_SITUACAO_TRIBUTARIA, CODIGO_NATUREZA_OPERACAO,"
                 " VALOR_IPI, ALIQUOTA_ICMS FROM KALDO_VEN.ITEM_SAIDA_PRODUTO WHERE ID_ITEM_SAIDA_PRODUTO ="
                 " (SELECT MIN(ID_ITEM_SAIDA_PRODUTO) FROM KALDO_VEN.ITEM_SAIDA_PRODUTO WHERE SEQUENCIAL_NOTA_SAIDA = :s)",
                 suporte::binds({{"k", data::Value(seq * 100 + k)}, {"s", data::Value(seq)}}));
    }

    void imprime(void (*entrada)(void*))
    {
        mem.connection().commit();
        printing::NotaFaturada* variavel = &janela;
        entrada(&variavel);
    }

    std::string linha(const print::MatrixPrinter& p, std::size_t pagina, int l) const
    {
        return rtl::trimRight(p.lastJob().pages.at(pagina - 1).grid().at(std::size_t(l - 1)));
    }

    void confereGolden(const print::MatrixPrinter& p, const std::string& nome)
    {
        suporte::confereGolden(suporte::paginas(p.jobs()), std::string(BRENVO_TEST_DIR) + "/golden/" + nome, nome);
    }

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
    VigiaEscrita vigia{mem.connection()};
    printing::NotaFaturada janela;
    suporte::PortaDeTeste porta{"porta_demo"};
};

} // namespace teste
