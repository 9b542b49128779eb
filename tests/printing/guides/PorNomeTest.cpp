/*
 * Checks that a print routine can be started from a name known only at run time. A one-title query
 * and a printer are handed to ImprimePorNome, and the effect is read back from the printer's jobs
 * and from the receivable. An unknown name has to raise ErroCarregandoDll.
 */
#include <gtest/gtest.h>

#include "Formulario.h"
#include "framework/shell/Library.h"
#include "platform/data/Query.h"

namespace teste {
namespace {

using PorNome = Formulario;

// Boletos are reached by the bank's configured procedure name, with the titles and the printer.
TEST_F(PorNome, BankProcedureNameRunsTheBoletoForm)
{
    exec("CREATE TABLE KALDO_FIN.TESTE_TITULO (NUMERO_PRIMEIRO_BOLETO NUMBER(10), SEQUENCIAL_TITULO_RECEBER NUMBER(10),"
         " DATA_EMISSAO DATE, NUMERO_TITULO VARCHAR2(20), DATA_VENCIMENTO DATE, VALOR NUMBER(15,2), MORA_DIARIA"
         " NUMBER(15,2), CNPJ VARCHAR2(20), NOME_CGC_CLIENTE VARCHAR2(60), ENDERECO VARCHAR2(60), BAIRRO VARCHAR2(40),"
         " CEP VARCHAR2(10), CIDADE VARCHAR2(40), CODIGO_CLIENTE_REPRESENTANTE VARCHAR2(20))");
    // Title 31 starts at boleto number 5. The same key is inserted into TITULO_RECEBER below,
    // where the 5 is expected as NUMERO_TITULO_BANCO.
    exec("INSERT INTO KALDO_FIN.TESTE_TITULO VALUES (5, 31, TO_DATE('15/12/2026', 'DD/MM/YYYY'), '4471-1',"
         " TO_DATE('14/01/2027', 'DD/MM/YYYY'), 100, 0.5, '12.345.678/0001-95', 'PAMPA', 'RUA A', 'CENTRO',"
         " '79800-000', 'DOURADOS', '3310/27')");
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, SITUACAO) VALUES (31,"
         " '4471-1', 'A')");
    data::Query titulos;
    titulos.sql = {"SELECT * FROM KALDO_FIN.TESTE_TITULO"};
    print::MatrixPrinter RDprint{24, 82, print::Seis, print::S12cpp};

    shell::ImprimePorNome(data::Value("ex_imprime_boletos_nota_saida_banco_do_brasil"), &titulos, &RDprint);
    ASSERT_EQ(RDprint.jobs().size(), 1u);
    EXPECT_EQ(valor("SELECT NUMERO_TITULO_BANCO FROM KALDO_FIN.TITULO_RECEBER").integer(), 5);
    // The arguments are the same as in the call that worked, so the name alone causes the failure.
    EXPECT_THROW(shell::ImprimePorNome(data::Value("ex_imprime_boletos_nota_saida_bb"), &titulos, &RDprint),
                 shell::ErroCarregandoDll);
}

} // namespace
} // namespace teste
