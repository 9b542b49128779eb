/*
 * Covers the Velmora_Ombrel form and the parts that several loose-invoice forms share: marking
 * from the preview, the SQL builders, the header query and the choice of layout by company code.
 * The form tests insert and select invoices, print, and compare pages and database status. The SQL
 * text test needs no database, while the header test runs its query on one selected invoice. The
 * hand-over test calls the shared function directly, with a small table of its own.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "NotaAvulsaTeste.h"
#include "framework/shell/EntryPoints.h"
#include "platform/rtl/Exceptions.h"

extern "C" void ex_impressao_nota_avulsa_velmora_ombrel(void*, void*);
extern "C" void ex_ImpressaoNotaAvulsaQuistal(void*, void*);
extern "C" void ex_ImpressaoNotaAvulsaSardionsTravuna(void*, void*);

namespace avulsa_teste {
namespace {

class VelmoraOmbrel : public NotaAvulsaTeste {
protected:
    void imprime() { ex_impressao_nota_avulsa_velmora_ombrel(&owner, &printer); }
};

TEST_F(VelmoraOmbrel, EntryPointIsTheTablesLooseInvoiceEntry)
{
    const auto* e = shell::entradaImpressao("ex_impressao_nota_avulsa_velmora_ombrel");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tipo, shell::TipoImpressao::NotaAvulsa);
    EXPECT_EQ(e->rotina, "Impressao_Nota_Avulsa_Velmora_Ombrel");
}

TEST_F(VelmoraOmbrel, PrintsEachInvoiceOnItsFormAndMarksIt)
{
    duasNotas();
    imprime();
    ASSERT_EQ(printer.lastJob().pages.size(), 2u);
    confereGolden("velmora_ombrel.txt");
    // Four due-date slots: the fifth title is not printed.
    auto p = pagina();
    EXPECT_EQ(p[18], "");
    EXPECT_EQ(campo("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SITUACAO = 'I'"), "2");
    // Titles are renumbered whether or not they have a slot: the form shows four, yet instalment 6
    // also takes the number 1501.
    EXPECT_EQ(campo("SELECT MAX(NUMERO_TITULO) FROM KALDO_FIN.TITULO_RECEBER"), "1501-6");
}

// A preview chosen in the set-up marks the invoices printed from it; a preview closed marks nothing.
TEST_F(VelmoraOmbrel, PreviewMarksWhatIsPrintedFromIt)
{
    // The three entry points have the same signature and run over the same two invoices, which
    // makes six passes in all.
    for (auto entrada : {ex_impressao_nota_avulsa_velmora_ombrel, ex_ImpressaoNotaAvulsaQuistal,
                         ex_ImpressaoNotaAvulsaSardionsTravuna}) {
        for (bool imprimeDaPrevia : {false, true}) {
            // The status goes back to F before each pass; otherwise the marks left by one
            // routine's printed preview would spoil the next routine's closed one. On the first
            // pass the table is still empty and this changes nothing.
            exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'F'");
            if (campo("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA") == "0") duasNotas();
            seleciona({1, 2});
            setupConfirma(true);
            suporte::PreviaDeTeste previa(imprimeDaPrevia);
            entrada(&owner, &printer);
            EXPECT_EQ(previa.mostradas(), 1);
            EXPECT_EQ(campo("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SITUACAO = 'I'"), imprimeDaPrevia ? "2" : "0");
        }
    }
}

TEST_F(VelmoraOmbrel, EightTaxationRowsReachTheNcmLine)
{
    insere({.seq = 1});
    itens(1, {{}});
    // Row i = 3, for example, has code 5103, base 300, rate 12 and tax 36.
    for (int i = 1; i <= 8; ++i) tributacao(1, "510" + std::to_string(i), 100 * i, 12, 12 * i, "LINHA");
    seleciona({1});
    imprime();
    auto p = pagina();
    for (int linha = 52; linha <= 59; ++linha) EXPECT_NE(p[linha - 1].find("LINHA"), std::string::npos) << linha;
    EXPECT_NE(p[58].find("A-02013000"), std::string::npos);
}

TEST(NotaAvulsaSql, ProgramNumberFollowsTheFirstWord)
{
    using namespace printing::avulsa;
    // rfind with position 0 can only match at the start of the text, so this is a prefix test. The
    // tag must directly follow SELECT and one blank.
    for (const std::string& sql : {sqlCabecalho("/*PRG#7919*/"), sqlItens("/*PRG#7919*/"),
                                   sqlVencimentos("/*PRG#7919*/"), sqlObservacoesIcms("/*PRG#7919*/"),
                                   sqlTributacao("/*PRG#7919*/"), sqlNcm("/*PRG#7919*/")})
        EXPECT_EQ(sql.rfind("SELECT /*PRG#7919*/", 0), 0u) << sql;
    // The marking statement is a BEGIN block, not a query; its tag comes after two blanks and ends
    // the line.
    EXPECT_EQ(sqlMarcacao("/*PRG#7919*/").rfind("BEGIN  /*PRG#7919*/\n", 0), 0u);
}

class NotaAvulsaCabecalho : public NotaAvulsaTeste {};

// The shared header query returns every column of the invoice, client and carrier, also the
// ones no layout prints.
TEST_F(NotaAvulsaCabecalho, ReturnsEveryColumnOfTheSharedList)
{
    insere({.seq = 1});
    seleciona({1});
    std::vector<std::string> nomes;
    // The names are taken from the result's column list, so the test sees what the query returns,
    // not what its text says. Extra columns do not fail it.
    for (const auto& c : mem.query(printing::avulsa::sqlCabecalho("")).columns) nomes.push_back(c.name);
    for (const char* c :
         {"SEQUENCIAL_NOTA_SAIDA", "NOTA_SAIDA", "SEQUENCIAL_PEDIDO", "CODIGO_FORNECEDOR", "ESPECIE", "SERIE",
          "DATA_SAIDA", "HORA_SAIDA", "DATA_EMISSAO", "TOTAL_PRODUTOS", "VALOR_TOTAL", "OBSERVACOES", "DESCONTO",
          "FRETE", "DESPESAS_ACESSORIAS", "OBSERVACOES_LIVROS_FISCAIS", "OBSERVACOES_CORPO",
          "OBSERVACOES_ADICIONAIS", "QUANTIDADE_VOLUMES", "ESPECIE_VOLUMES", "MARCA", "SITUACAO",
          "PRORROGACAO_VENCIMENTO", "DESCONTO_VALOR", "SEQUENCIAL_ROMANEIO", "TIPO_FRETE", "SEQUENCIAL_LANCAMENTO",
          "PESO_BRUTO", "PESO_LIQUIDO", "CODIGO_EMPRESA", "RAZAO_SOCIAL_EMPRESA", "SIF", "NOME_CLIENTE",
          "CODIGO_CLIENTE", "SEQUENCIAL_MODELO_ROTULO", "SEQUENCIAL_REGIAO_VENDA", "RAZAO_SOCIAL_CLIENTE",
          "NOME_FANTAZIA", "ENDERECO_CLIENTE", "BAIRRO_CLIENTE", "CGC_CLIENTE", "INSCRICAO_ESTADUAL_CLIENTE",
          "E_MAIL", "FONE_CLIENTE", "FAX_CLIENTE", "CEP_COBRANCA", "CIDADE_CLIENTE", "CIDADE_COBRANCA",
          "CAIXA_POSTAL", "ENDERECO_COBRANCA", "BAIRRO_COBRANCA", "UF_COBRANCA", "CEP_CLIENTE", "E_MAIL_COBRANCA",
          "FONE_COBRANCA", "FAX_COBRANCA", "CAIXA_POSTAL_COBRANCA", "TIPO_PESSOA", "UF_CLIENTE", "CGC_MATRIZ",
          "CODIGO_CONTA_CONTABIL", "SUFRAMA", "LIMITE_CREDITO", "PONTO_REFERENCIA", "RAMO_ATIVIDADE",
          "SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL_TRANSPORTADORA", "ENDERECO_TRANSPORTADORA",
          "BAIRRO_TRANSPORTADORA", "CIDADE_TRANSPORTADORA", "CEP_TRANSPORTADORA", "UF_TRANSPORTADORA",
          "CGC_TRANSPORTADORA", "INSCRICAO_ESTADUAL_TRANSP", "FONE_TRANSPORTADORA", "FAX_TRANSPORTADORA",
          "PLACA_VEICULO", "OBSERVACAO_NOTA", "DESCRICAO_CATEGORIA", "CODIGO_NATUREZA_OPERACAO",
          "DESCRICAO_NATUREZA_OPERACAO", "ALIQUOTA_ICMS", "BASE_ICMS", "IMPOSTO_ICMS", "BASE_ICMS_SUBSTITUICAO",
          "IMPOSTO_ICMS_SUBSTITUICAO", "VALOR_TOTAL_IPI"})
        EXPECT_NE(std::find(nomes.begin(), nomes.end(), c), nomes.end()) << c;
}

// The hand-over of the Velmora routines: the largest company code of key 0 decides.
class Transferencia : public NotaAvulsaTeste {
protected:
    // Counts how often the caller's own layout would have printed, that is, how often transfere()
    // came back.
    int proprio = 0;
    void roda()
    {
        // When a table entry matches, transfere() prints on that layout and then throws
        // rtl::Abort, so the increment below is skipped. Without a match it returns normally and
        // the caller goes on.
        printing::avulsa::transfere(&owner, &printer,
                                    {{4, printing::Impressao_Nota_Avulsa_Velmora_Kestov},
                                     {5, printing::Impressao_Nota_Avulsa_Velmora_Ombrel}});
        ++proprio;
    }
};

TEST_F(Transferencia, LargestCompanyCodeChoosesTheLayoutForEveryInvoice)
{
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (5, 'OMBREL')");
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (7, 'OUTRA')");
    insere({.seq = 1, .empresa = 1});
    insere({.seq = 2, .numero = 1502, .empresa = 5});
    seleciona({1, 2});
    // Companies 1 and 5 are selected, so the larger code, 5, is the key to the table.
    EXPECT_EQ(printing::avulsa::empresaDaChave(), 5);
    EXPECT_THROW(roda(), rtl::Abort);
    EXPECT_EQ(proprio, 0);
    // Invoice 1 belongs to company 1 but is printed on the Ombrel form too: the choice is made
    // once for the whole selection.
    ASSERT_EQ(printer.lastJob().pages.size(), 2u);
    EXPECT_EQ(pagina()[1].substr(119, 6), "001501");   // Ombrel's number on line 2

    insere({.seq = 3, .numero = 1503, .empresa = 7});
    // Now the codes are 5 and 7. The largest, 7, has no entry, so nothing is handed over, although
    // 5 alone would have matched.
    seleciona({2, 3});
    roda();
    EXPECT_EQ(proprio, 1);
}

} // namespace
} // namespace avulsa_teste
