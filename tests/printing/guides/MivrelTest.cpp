/*
 * Runs the duplicata routine against a test database and checks what lands on the window's
 * RDPrintDup printer. The fixture's constructor stubs the index function, seeds one invoice and
 * points the window's queries at simple selects, so the print data comes from one flat table. A
 * test then adds titles with titulo, calls imprime and reads the resulting jobs, pages and
 * database state. The queries and the key list have to be in place before imprime, because the
 * routine gets nothing but the window.
 */
#include <gtest/gtest.h>

#include "Formulario.h"
#include "framework/routines/Chaves.h"
#include "platform/rtl/Text.h"
#include "platform/sqlite/Sqlite.h"
#include "printing/guides/JanelaDuplicata.h"

extern "C" void ex_impressao_duplicata_mivrel(void*);

namespace teste {
namespace {

class Mivrel : public Formulario {
protected:
    Mivrel()
    {
        // Index values by index code: 2 doubles, 9 has none.
        sqlite::Routine r;
        r.name = "KALDO_FIN.VALOR_INDICE";
        r.params = {"P_INDICE", "P_DATA"};
        // Codes other than 2 and 9 answer 1.0, which leaves a value unchanged. P_DATA is not read,
        // so the result is the same for every date.
        r.body = [](sqlite::RoutineCall& c) {
            long long codigo = data::valueAsInteger(c.arg(0));
            return codigo == 2 ? data::Value(2.0) : codigo == 9 ? data::Value() : data::Value(1.0);
        };
        mem.session().addRoutine(r);
        exec("INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, MASCARA) VALUES (2, 'DOLAR', '0.0000')");
        exec("INSERT INTO KALDO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, MASCARA) VALUES (9, 'IGPM', '0.0000')");
        // Invoice 1 belongs to order 1; titulo writes the same two keys into the relation row of
        // each title.
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, DATA_EMISSAO)"
             " VALUES (1, 4471, 1, TO_DATE('15/03/2026', 'DD/MM/YYYY'))");
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)");

        // The order of these columns matters: titulo inserts without a column list, so its values
        // are matched by position.
        exec("CREATE TABLE KALDO_MAT.TESTE_MIVREL (SEQUENCIAL_TITULO_RECEBER NUMBER(10), DATA_EMISSAO DATE,"
             " NUMERO_TITULO VARCHAR2(20), DATA_VENCIMENTO DATE, DESCONTO NUMBER(15,2), VALOR_DUPLICATA NUMBER(15,2),"
             " DATA_DESCONTO DATE, MORA_DIARIA NUMBER(15,2), SEQUENCIAL_NOTA_SAIDA NUMBER(10), NOTA_SAIDA NUMBER(10),"
             " VALOR_NOTA_SAIDA NUMBER(15,2), RAZAO_SOCIAL VARCHAR2(60), ENDERECO VARCHAR2(60), CEP VARCHAR2(10),"
             " CGC VARCHAR2(20), INSCRICAO_ESTADUAL VARCHAR2(20), TIPO_PESSOA VARCHAR2(1), DESCRICAO VARCHAR2(40),"
             " UF VARCHAR2(2), ENDERECO_COBRANCA VARCHAR2(60), PRACA_PAGAMENTO VARCHAR2(40), UF_COBRANCA VARCHAR2(2),"
             " CEP_COBRANCA VARCHAR2(10))");
        // The ORDER BY fixes the order of the jobs: 4471-1, 4471-2 and 4471-3 become jobs 0, 1 and
        // 2, which the test reads by index.
        janela.Q_Impressao_Duplicata_Mivrel.sql = {"SELECT * FROM KALDO_MAT.TESTE_MIVREL",
                                                   " WHERE SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN"
                                                   " WHERE CHAVE = 1) ORDER BY NUMERO_TITULO"};
        // This query supplies the SEQUENCIAL_ROMANEIO that the next one takes as a parameter. With
        // 5 bound that one returns a row holding 0; with null bound it would return no row at all.
        janela.Q_Nota_Fiscal.sql = {"SELECT 5 SEQUENCIAL_ROMANEIO FROM DUAL"};
        janela.Q_Nota_Fiscal.open();
        janela.Q_VerificaZazadari.sql = {"SELECT 0 QUANTIDADE FROM DUAL WHERE :SEQUENCIAL_ROMANEIO IS NOT NULL"};
        // Key list 1 has to hold invoice 1, the SEQUENCIAL_NOTA_SAIDA that titulo gives its rows,
        // or the IN filter above selects no title.
        U_KALDO::LimpaClausulaIn(1);
        U_KALDO::InsereClausulaIn(1, data::Value(1));
    }

    // Writes one title as three rows that share the id: the flat print row, the receivable and its
    // relation to invoice 1. The index code goes to the receivable alone, so the print row always
    // carries the value before indexing.
    void titulo(long long id, const std::string& numero, const char* vencimento, double valor, int indice,
                const char* tipoPessoa = "J", const char* cgc = "98765432000198")
    {
        exec("INSERT INTO KALDO_MAT.TESTE_MIVREL VALUES (:id, TO_DATE('15/03/2026', 'DD/MM/YYYY'), :numero,"
             " TO_DATE(:venc, 'DD/MM/YYYY'), 12.5, :valor, TO_DATE('10/04/2026', 'DD/MM/YYYY'), 1.43, 1, 4471, 8566.94,"
             " 'CASA DE CARNES PAMPA LTDA', 'RUA DAS PALMEIRAS, 1500', '79800-000', :cgc, '283.111.222', :tipo,"
             " 'DOURADOS', 'MS', 'AV. MARCELINO PIRES, 300', 'DOURADOS', 'MS', '79801-000')",
             binds({{"id", id}, {"numero", numero}, {"venc", std::string(vencimento)}, {"valor", valor},
                    {"cgc", std::string(cgc)}, {"tipo", std::string(tipoPessoa)}}));
        // An indice of 0 is stored as NULL, meaning a title without index. The state 'G' is what
        // the test counts again after printing.
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, CODIGO_INDICE,"
             " SITUACAO_DUPLICATA) VALUES (:id, :numero, :valor, :indice, 'G')",
             binds({{"id", id}, {"numero", numero}, {"valor", valor},
                    {"indice", indice ? data::Value(indice) : data::Value()}}));
        exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA,"
             " SEQUENCIAL_TITULO_RECEBER) VALUES (1, 1, :id)",
             binds({{"id", id}}));
    }

    // The routine receives the address of the pointer, not of the window, so F_Nota_Faturada has
    // to be a real variable of the base pointer type.
    void imprime() { ex_impressao_duplicata_mivrel(&F_Nota_Faturada); }

    printing::JanelaDuplicata janela;
    printing::NotaFaturada* F_Nota_Faturada = &janela;
};

TEST_F(Mivrel, OneJobPerTitleWithTheIndexedValue)
{
    titulo(21, "4471-1", "15/03/2026", 4283.47, 0);         // cash: "C/Apresen.", no index
    titulo(22, "4471-2", "14/04/2026", 2141.74, 2);         // index 2 doubles the value
    titulo(23, "4471-3", "14/05/2026", 1500, 9, "F", "12345678901");   // index without a value
    imprime();

    ASSERT_EQ(janela.RDPrintDup.jobs().size(), 3u);
    confereGolden(janela.RDPrintDup, "duplicata_mivrel.txt");
    // Jobs and grid rows count from zero, so row 11 is the twelfth printed line; rtl::copy counts
    // characters from one.
    auto pagina = [&](int job) { return janela.RDPrintDup.jobs()[size_t(job)].pages.at(0).grid(); };
    // 2141.74 at index value 2 gives 4,283.48. The title of index 9, which has no value, keeps its
    // 1,500.00.
    EXPECT_EQ(rtl::copy(pagina(1)[11], 30, 10), "  4.283,48");
    EXPECT_EQ(rtl::copy(pagina(2)[11], 30, 10), "  1.500,00");
    // Nothing is marked.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE SITUACAO_DUPLICATA = 'G'").integer(), 3);
}

} // namespace
} // namespace teste
