// Loose invoices on the Belvrin form.
#include "FormularioTeste.h"

extern "C" void ex_impressao_nota_avulsa_belvrin(void*, void*);

namespace avulsa_cralvin {
namespace {

class Belvrin : public Avulsa {
protected:
    Belvrin()
    {
        exec("UPDATE KALDO.CONFIG_KALDO SET CONTROLA_FORMULARIO = 0");
        exec("UPDATE KALDO_FIN.CLIENTE SET BAIRRO = 'CENTRO', CIDADE = 'DOURADOS', FONE = '(67) 3411-0000',"
             " ENDERECO = 'RUA DAS PALMEIRAS', NUMERO = '1500', CEP = '79800-000', INSCRICAO_ESTADUAL = '283.555.777'");
    }
};

// 15 item rows and an ICMS-group observation carry to a second form; three titles take
// two lines; the stored number prints and the invoice is marked after the job.
TEST_F(Belvrin, CarriesAfterFourteenItemLines)
{
    rtl::setNow(rtl::DateTime::encode(2026, 12, 16, 9, 30, 15));
    insere({.seq = 1, .numero = 3303});
    exec("UPDATE KALDO_FIN.CLIENTE SET BAIRRO = 'CENTRO', CIDADE = 'DOURADOS', FONE = '(67) 3411-0000',"
         " ENDERECO = 'RUA DAS PALMEIRAS', NUMERO = '1500', CEP = '79800-000', INSCRICAO_ESTADUAL = '283.555.777'");
    itens(1, curtos(15));
    observacaoIcms("ICMS DIFERIDO CONFORME REGULAMENTO ESTADUAL");
    titulo(11, 1, "3303-1", "15/03/2027");
    titulo(12, 1, "3303-2", "15/01/2027");
    titulo(13, 1, "3303-3", "15/02/2027");
    seleciona({1});

    imprime(ex_impressao_nota_avulsa_belvrin);
    rtl::clearNow();

    confereGolden("belvrin.txt");
    EXPECT_FALSE(impressora.jobOpen());
    EXPECT_EQ(situacao(1), "I");
}

} // namespace
} // namespace avulsa_cralvin

namespace avulsa_cralvin {
namespace {

// A run stopped by the second invoice ends the job with the first one, which stays marked.
TEST_F(Belvrin, InvoicesPrintedBeforeAFailureStayMarked)
{
    insere({.seq = 1, .numero = 3303});
    insere({.seq = 2, .numero = 3304});
    itens(1, curtos(1));
    itens(2, curtos(1));
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO, VALOR,"
         " ID_ESPECIE_TITULO) VALUES (21, '3304-1', 'SEM DATA', 10, 1)");
    exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TITULO_RECEBER)"
         " VALUES (2, 21)");
    seleciona({1, 2});
    EXPECT_ANY_THROW(imprime(ex_impressao_nota_avulsa_belvrin));
    EXPECT_FALSE(impressora.jobOpen());
    EXPECT_EQ(situacao(1), "I");
    EXPECT_EQ(situacao(2), "F");
}

} // namespace
} // namespace avulsa_cralvin
