/*
 * Checks the Lustav duplicata print from stored titles to finished jobs and the mark left on the
 * titles. The constructor stores the customers, bank, invoice and order that the titles refer to;
 * titulo adds a title and puts its id in selection list 2, and imprime runs the exported routine
 * on the window. That list lives outside the fixture, so tests clear it before adding titles.
 * Dialog answers have to be queued before the run that asks for them.
 */
#include <gtest/gtest.h>

#include "Formulario.h"
#include "framework/routines/Chaves.h"
#include "printing/guides/JanelaDuplicata.h"

// The parameter is untyped, so the compiler cannot check what a caller passes; see imprime for the
// form used here.
extern "C" void ex_impressao_duplicata_lustav(void*);

namespace teste {
namespace {

class Lustav : public Formulario {
protected:
    Lustav()
    {
        exec("INSERT INTO KALDO.CONFIG_KALDO (IMPRESSAO_VENCIMENTO_FAT) VALUES ('N')");
        // Customer 3310 has a collection address of its own besides the main one, while 3311 below
        // is stored without one, so both forms of the address block can be printed.
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, TIPO_PESSOA, INSCRICAO_ESTADUAL,"
             " ENDERECO, NUMERO, CEP, CIDADE, UF, BAIRRO, ENDERECO_COBRANCA, NUMERO_COBRANCA, CEP_COBRANCA,"
             " CIDADE_COBRANCA, UF_COBRANCA) VALUES (3310, 'CASA DE CARNES PAMPA LTDA', '98765432000198', 'J',"
             " '283.111.222', 'RUA DAS PALMEIRAS', '1500', '79800-000', 'DOURADOS', 'MS', 'CENTRO',"
             " 'AV. MARCELINO PIRES', '300', '79801-000', 'DOURADOS', 'MS')");
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, TIPO_PESSOA, INSCRICAO_ESTADUAL,"
             " ENDERECO, NUMERO, CEP, CIDADE, UF) VALUES (3311, 'JOAO DA SILVA', '12345678901', 'F', 'ISENTO',"
             " 'SITIO BOA VISTA', 'S/N', '79900-000', 'ITAPORA', 'MS')");
        exec("INSERT INTO KALDO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES (27,"
             " 'REPRESENTACOES SUL')");
        exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'BRADESCO')");
        exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (1, 'CA',"
             " 'CARTEIRA')");
        exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, DATA_SAIDA)"
             " VALUES (1, 4471, 1, TO_DATE('16/03/2026', 'DD/MM/YYYY'))");
        exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)");
    }

    // Stores a title in state G and selects it for the next run. Ids start at 21 because the
    // number printed is built from id - 20: 21 becomes 4471-1.
    void titulo(long long id, long long cliente, const char* vencimento, double valor, double desconto,
                double abatimento, bool comNota = true)
    {
        exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_EMISSAO,"
             " DATA_VENCIMENTO, VALOR, DESCONTO, DATA_DESCONTO, ABATIMENTO, CODIGO_CLIENTE, CODIGO_REPRESENTANTE,"
             " CODIGO_BANCO, ID_ESPECIE_COBRANCA, SITUACAO_DUPLICATA) VALUES (:id, :numero,"
             " TO_DATE('15/03/2026', 'DD/MM/YYYY'), TO_DATE(:venc, 'DD/MM/YYYY'), :valor, :desconto,"
             " TO_DATE('10/04/2026', 'DD/MM/YYYY'), :abatimento, :cliente, 27, 237, 1, 'G')",
             binds({{"id", id}, {"numero", "4471-" + std::to_string(id - 20)}, {"venc", std::string(vencimento)},
                    {"valor", valor}, {"desconto", desconto}, {"abatimento", abatimento}, {"cliente", cliente}}));
        if (comNota)
            exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_NOTA_SAIDA,"
                 " SEQUENCIAL_TITULO_RECEBER) VALUES (1, 1, :id)",
                 binds({{"id", id}}));
        // Without this the title would be in the table but not in the list of titles chosen for
        // printing.
        U_KALDO::InsereClausulaIn(2, data::Value(id));
    }

    std::string situacoes()
    {
        std::string r;
        for (auto& l : query("SELECT SITUACAO_DUPLICATA FROM KALDO_FIN.TITULO_RECEBER ORDER BY 1 DESC").rows)
            r += data::valueAsString(l[0]);
        return r;
    }

    // Passes the address of the pointer, not of the window itself; passing the window directly
    // would compile just as well through void*.
    void imprime() { ex_impressao_duplicata_lustav(&F_Nota_Faturada); }

    printing::JanelaDuplicata janela;
    // Kept as a pointer to the base type, so the conversion from JanelaDuplicata happens here,
    // before the type is lost in the call.
    printing::NotaFaturada* F_Nota_Faturada = &janela;
};

TEST_F(Lustav, OneJobPerTitleMarkedAfterItPrinted)
{
    U_KALDO::LimpaClausulaIn(2);
    titulo(21, 3310, "15/03/2026", 4283.47, 0, 0);        // cash
    titulo(22, 3310, "14/04/2026", 4283.47, 85.67, 0);    // discount
    titulo(23, 3311, "14/05/2026", 1500, 30, 150);        // abatement under an agreement; rural property
    exec("INSERT INTO KALDO_FIN.INSTRUCAO_COBRANCA (CODIGO_INSTRUCAO_COBRANCA, DESCRICAO, CAMPO_MODIFICACAO) VALUES (5, 'ACORDO', 'A')");
    exec("INSERT INTO KALDO_FIN.INSTRUCAO_TITULO (SEQUENCIAL_TITULO_RECEBER, CODIGO_INSTRUCAO_COBRANCA) VALUES (23, 5)");
    exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, DESCONTO_CONTRATUAL)"
         " VALUES (1, 1, 2.5)");
    exec("INSERT INTO KALDO_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, ENDERECO, CIDADE, CEP, UF,"
         " INSCRICAO_PRODUTOR) VALUES (8, 'ESTRADA DO CERRADO KM 12', 'ITAPORA', '79890-000', 'MS', '28.300.111-9')");
    exec("INSERT INTO KALDO_FIN.VENDA_PDV VALUES (40, 8)");
    // Leads from title 23 through sale 40 to rural property 8. It must come after titulo, which
    // inserts the relation row; earlier, the update would match nothing.
    exec("UPDATE KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER SET ID_VENDA_PDV = 40 WHERE SEQUENCIAL_TITULO_RECEBER = 23");
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER_OBSERVACAO VALUES (1, 22, 'A', 'PARCELA', 'X', 12.5)");
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER_OBSERVACAO VALUES (2, 22, 'B', 'FRETE', 'Y', 3)");
    // The answer typed here ends up inside the sentence kept in CondEspeciais.
    ui.answerInput("2,00%");
    imprime();

    ASSERT_EQ(janela.RDPrintDup.jobs().size(), 3u);
    confereGolden(janela.RDPrintDup, "duplicata_lustav.txt");
    EXPECT_EQ(janela.CondEspeciais, "APOS VCTO COBRAR COMIS.DE PERMANEN.DE 2,00% AO MES");
    EXPECT_EQ(situacoes(), "III");

    // The conditions are asked once per run: a second call asks nothing.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET SITUACAO_DUPLICATA = 'G'");
    imprime();
    // The count covers both runs, so 1 means that the second asked nothing.
    EXPECT_EQ(ui.inputs().size(), 1u);
}

TEST_F(Lustav, CancelledSetUpOrPreviewLeavesTheTitleUnmarked)
{
    U_KALDO::LimpaClausulaIn(2);
    titulo(21, 3310, "14/04/2026", 4283.47, 0, 0);
    // An answer of blanks counts as no conditions: CondEspeciais stays empty.
    ui.answerInput("  ");
    setupCancela();
    imprime();
    EXPECT_EQ(janela.CondEspeciais, "");
    // A cancelled set-up still leaves a job in the list, so the number of jobs does not tell
    // whether a title was printed; the mark does.
    EXPECT_EQ(janela.RDPrintDup.jobs().size(), 1u);
    EXPECT_EQ(situacoes(), "G");

    // No second answer is queued, as the conditions were already asked in the run above. This time
    // the set-up is confirmed, but for preview, which must not mark the title either.
    setupConfirma(true);
    imprime();
    EXPECT_EQ(janela.RDPrintDup.lastJob().end, print::JobEnd::Previewed);
    EXPECT_EQ(situacoes(), "G");
}

TEST_F(Lustav, TitleOfTwoInvoicesPrintsTwice)
{
    U_KALDO::LimpaClausulaIn(2);
    titulo(21, 3310, "14/04/2026", 4283.47, 0, 0);
    // Adds a second relation row for the same title, this one without an outgoing invoice. One
    // selected title with two such rows gives two jobs.
    exec("INSERT INTO KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_PEDIDO, SEQUENCIAL_TITULO_RECEBER)"
         " VALUES (1, 21)");
    // Treats the conditions as already asked, so the run does not wait for an answer that this
    // test never queues.
    janela.VerificouCondEspeciais = true;
    imprime();
    EXPECT_EQ(janela.RDPrintDup.jobs().size(), 2u);
}

} // namespace
} // namespace teste
