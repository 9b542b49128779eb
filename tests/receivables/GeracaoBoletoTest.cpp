// The boleto engine on the demo's billed invoices: files produced and filed, reused, merged
// and opened or printed; the run's refusals; the instruction lines and the placeholders; the
// bank rules of the fill; the bar code read back from the PDF.
#include "BoletoFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <tuple>

#include "framework/routines/Chaves.h"
#include "platform/data/Field.h"
#include "platform/rtl/Format.h"
#include "platform/files/FileIO.h"
#include "platform/report/Barcode.h"
#include "platform/report/Output.h"
#include "platform/rtl/Exceptions.h"

namespace {

constexpr long long NOTA = 10211;   // invoice of load list 1021 with two titles of bank 237

class GeracaoBoleto : public BoletoDemo {};

TEST_F(GeracaoBoleto, RunFilesEachTitlesBoletoAndOpensTheMergedFile) {
    auto& m = motor(NOTA);
    m.Imprimir = 0;
    EXPECT_TRUE(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false));
    const auto t = titulos(NOTA);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "2");
    for (long long titulo : t) {
        const std::string id = std::to_string(titulo);
        EXPECT_NE(valor("SELECT NUMERO_TITULO_BANCO FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " + id),
                  "");
        const std::string linha =
            valor("SELECT LINHA_DIGITAVEL_BOLETO FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " + id);
        EXPECT_EQ(linha.substr(0, 4), "2379") << linha;   // Bradesco, reais
        EXPECT_EQ(valor("SELECT ORIGEM || USUARIO_CRIACAO FROM KALDO_FIN.TITULO_RECEBER_BOLETO "
                        "WHERE SEQUENCIAL_TITULO_RECEBER = " + id),
                  "ADEMO");
        // The bank's observation, its placeholders replaced, cut at its periods.
        EXPECT_EQ(valor("SELECT LINHA_INSTRUCAO_1 FROM KALDO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = " +
                        id)
                      .rfind("NF ", 0),
                  0u);
    }
    const std::string pdf = m.carregarBoleto(double(t[0]));
    ASSERT_FALSE(pdf.empty());
    auto bytes = files::readFile(pdf);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "%PDF");
    // One merged file, opened (not printed) because Imprimir is 0.
    ASSERT_EQ(acoes.size(), 1u);
    EXPECT_NE(acoes[0].back().find("Merge.pdf"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(acoes[0].back()));
}

TEST_F(GeracaoBoleto, StoredBoletoIsListedAgainWithoutANewNumber) {
    auto& m = motor(NOTA);
    m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false);
    const std::string numeros = valor("SELECT SUM(NUMERO_TITULO_BANCO) FROM KALDO_FIN.TITULO_RECEBER");
    acoes.clear();
    EXPECT_TRUE(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "2");
    EXPECT_EQ(valor("SELECT SUM(NUMERO_TITULO_BANCO) FROM KALDO_FIN.TITULO_RECEBER"), numeros);
    ASSERT_EQ(acoes.size(), 1u);   // printed again
    // Regenerating files a new boleto per title, on the numbers the titles already have.
    EXPECT_TRUE(m.GerarBoleto("A", "I", 0, rtl::date(), "Segunda via", true, false, false));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "4");
    EXPECT_EQ(valor("SELECT SUM(NUMERO_TITULO_BANCO) FROM KALDO_FIN.TITULO_RECEBER"), numeros);
}

TEST_F(GeracaoBoleto, BillingRunNeitherMergesNorPrints) {
    auto& m = motor(NOTA);
    m.Faturamento = 1;
    EXPECT_TRUE(m.GerarBoleto("A", "N", 0, rtl::date(), "", false, false, false));
    EXPECT_TRUE(acoes.empty());
}

// Refusals end the run with an error box and a silent abort, or, for the title window, with
// an exception carrying the text; nothing is filed.
TEST_F(GeracaoBoleto, RefusalsEndTheRunAndFileNothing) {
    struct Caso {
        const char* nome;
        const char *preparo, *desfaz;
        const char* texto;
    };
    const Caso casos[] = {
        {"sem titulo", "UPDATE KALDO_FIN.TITULO_RECEBER SET DATA_BAIXA = SYSDATE",
         "UPDATE KALDO_FIN.TITULO_RECEBER SET DATA_BAIXA = NULL", "Não há boletos a serem impressos!"},
        {"sem banco", "UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_BANCO = NULL",
         "UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_BANCO = 237",
         "O título referente a nota  não esta relacionado a nenhum banco!"},   // the invoice has no number yet
        {"sem conta", "UPDATE KALDO_FIN.BANCO SET SEQUENCIAL_CONTA_CORRENTE = NULL WHERE CODIGO_BANCO = 237",
         "UPDATE KALDO_FIN.BANCO SET SEQUENCIAL_CONTA_CORRENTE = 2371 WHERE CODIGO_BANCO = 237",
         "Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!"},
        {"nao aprovado", "UPDATE KALDO_FIN.TITULO_RECEBER SET SITUACAO_APROVACAO = 'P'",
         "UPDATE KALDO_FIN.TITULO_RECEBER SET SITUACAO_APROVACAO = NULL",
         "Atenção! Não é permitido gerar Boleto de Títulos a Receber originados de Notas de Saída não autorizada!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(c.preparo);
        auto& m = motor(NOTA);
        m.ImpressaoBoletoPelaTelaTituloReceber = false;
        const size_t antes = ui.messages().size();
        EXPECT_THROW(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false), rtl::Abort);
        ASSERT_GT(ui.messages().size(), antes);
        EXPECT_EQ(ui.messages().back().text.rfind(c.texto, 0), 0u) << ui.messages().back().text;
        m.ImpressaoBoletoPelaTelaTituloReceber = true;
        try {
            m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false);
            ADD_FAILURE() << "no exception";
        } catch (const rtl::Abort&) {
            ADD_FAILURE() << "silent abort in title-window mode";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.texto, 0), 0u) << e.what();
        }
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "0");
        exec(c.desfaz);
    }
    // A title not approved still gets its typeable line when the caller asks only for that.
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET SITUACAO_APROVACAO = 'P'");
    auto& m = motor(NOTA);
    m.ImpressaoBoletoPelaTelaTituloReceber = false;
    m.Faturamento = 1;
    EXPECT_TRUE(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, true));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "2");
}

// Invoices of the e-document console's own tabs read the loose-invoice record: a title
// without a bank is not selected at all, and the client's CNPJ stays as stored.
TEST_F(GeracaoBoleto, TheConsolesInvoicesReadTheLooseInvoiceRecord) {
    struct Console : ConsoleBoleto {
        bool mostrando() const override { return true; }
        bool abaNFeVisivel() const override { return true; }
        bool abaNFSeVisivel() const override { return false; }
        void exibirLogBoleto(const std::string&, bool) override {}
    } console;
    struct Volta {
        ConsoleBoleto* anterior = ConsoleEdocBoleto;
        ~Volta() { ConsoleEdocBoleto = anterior; }
    } volta;
    const auto t = titulos(NOTA);
    ASSERT_EQ(t.size(), 2u);
    exec("UPDATE KALDO_FIN.CLIENTE SET CGC = '11.444.777/0001-61' WHERE CODIGO_CLIENTE = (SELECT CODIGO_CLIENTE FROM "
         "KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " + std::to_string(t[0]) + ")");
    // the loose record reads the Daycoval codes from the account's collection settings
    exec("INSERT INTO KALDO_FIN.PARAMETROS_COBRANCA (SEQUENCIAL_CONTA_CORRENTE, CODIGO_OPERACAO, CODIGO_CEDENTE, "
         "DIGITO_CEDENTE) SELECT SEQUENCIAL_CONTA_CORRENTE, 'OP-9', '555', '4' FROM KALDO_FIN.BANCO WHERE CODIGO_BANCO = 237");
    for (bool avulso : {false, true}) {
        SCOPED_TRACE(avulso ? "loose" : "billed");
        ConsoleEdocBoleto = avulso ? &console : nullptr;
        auto& m = motor(NOTA);
        m.Faturamento = 1;
        EXPECT_TRUE(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, true));
        auto& q = *m.Q_Impressao_Boleto_Laser;
        q.first();
        EXPECT_EQ(q.fieldByName("CNPJ_CLIENTE").asString(), avulso ? "11.444.777/0001-61" : "11444777000161");
        EXPECT_EQ(q.fieldByName("CODIGO_CEDENTE_DAYCOVAL").asString() + "|" + q.fieldByName("OPERACAO_DAYCOVAL").asString(),
                  avulso ? "555|OP-9"
                         : valor("SELECT C.CODIGO_CEDENTE FROM KALDO_FIN.CONTA_CORRENTE C JOIN KALDO_FIN.BANCO B ON "
                                 "B.SEQUENCIAL_CONTA_CORRENTE = C.SEQUENCIAL_CONTA_CORRENTE WHERE B.CODIGO_BANCO = 237") +
                               "|");
    }
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_BANCO = NULL");
    auto& m = motor(NOTA);
    EXPECT_THROW(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, true), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "Não há boletos a serem impressos!");
}

TEST_F(GeracaoBoleto, CreditBureauItemKeepsTheBoletoInsteadOfTheTitle) {
    const long long titulo = titulos(NOTA).at(0);
    exec("INSERT INTO KALDO_FIN.SERASA_PEFIN_ITEM (ID_SERASA_PEFIN_ITEM, SEQUENCIAL_TITULO_RECEBER) VALUES (7, " +
         std::to_string(titulo) + ")");
    U_KALDO::LimpaClausulaIn(10);
    U_KALDO::InsereClausulaIn(10, data::Value(titulo));
    auto& m = motor(NOTA);
    m.ID_SERASA_PEFIN_ITEM = 7;
    m.Faturamento = 1;
    EXPECT_TRUE(m.GerarBoleto("M", "I", 0, rtl::date(), "", false, false, false));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "0");
    EXPECT_EQ(valor("SELECT LINHA_DIGITAVEL_BOLETO FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " +
                    std::to_string(titulo)),
              "");
    EXPECT_EQ(valor("SELECT SUBSTR(LINHA_DIGITAVEL, 1, 4) || SUBSTR(NOME_ARQUIVO, 1, 3) FROM KALDO_FIN.SERASA_PEFIN_ITEM"),
              "2379Tit");
}

TEST(LinhasInstrucao, SentencesOfTheObservationElseTheInstructions) {
    struct Caso {
        const char* observacao;
        std::vector<std::string> instrucoes;
        std::array<std::string, 8> linhas;
    };
    const std::string longa(80, 'x');
    const Caso casos[] = {
        {"Juros de 1,50 ao dia.\r\nProtestar em 5 dias. Resto sem ponto", {},
         {"Juros de 1,50 ao dia.", "Protestar em 5 dias."}},
        {"A. B. C. D. E. F. G. H. I. J.", {}, {"A.", "B.", "C.", "D.", "E.", "F.", "G.", "H."}},
        {"Sem ponto algum", {"ignorada"}, {}},
        {"", {"  ", "Linha um", longa}, {"  ", "Linha um", longa.substr(0, 70)}},
    };
    for (const Caso& c : casos) EXPECT_EQ(LinhasInstrucaoBoleto(c.observacao, c.instrucoes), c.linhas) << c.observacao;
}

TEST(MarcadoresBoleto, PlaceholdersByTheAccountsChoice) {
    MarcadoresBoleto m;
    m.moraDiaria = 1.5;
    m.diasProtesto = 5;
    m.descontoAbatimento = 1234.5;
    m.valorMulta = 2.5;
    m.dataDesconto = rtl::DateTime::encode(2026, 1, 31);
    struct Caso {
        int padrao, opcao;
        const char *texto, *esperado;
        int abatimento, protesto;
    };
    const Caso casos[] = {
        {0, 0, "Mora <valor mora diaria>. Protesto <dias protesto>.", "Mora 1,50. Protesto 5.", 0, 1},
        {1, 0, "X<dias protesto>", "XSujeito a Protesto após 5 dias do Vencimento", 0, 1},
        {1, 0, "<valor abatimento>", " Conceder Abatimento de R$1.234,50 sobre o Valor do Título", 1, 0},
        {1, 2, "A<valor abatimento>B", "AB", 1, 0},
        {0, 0, "<valor abatimento>", "1.234,50", 1, 0},
        {0, 0, "Multa <valor_multa> em <data desconto>", "Multa 2,50 em 31/01/2026", 0, 0},
    };
    for (const Caso& c : casos) {
        m.gerarPadraoVariaveis = c.padrao;
        m.opcaoValor = c.opcao;
        int abatimento = -1, protesto = -1;
        EXPECT_EQ(SubstituiMarcadoresBoleto(c.texto, m, abatimento, protesto), c.esperado) << c.texto;
        EXPECT_EQ(abatimento, c.abatimento) << c.texto;
        EXPECT_EQ(protesto, c.protesto) << c.texto;
    }
}

// Bank 741 prints as 237 with wallet 19; Santander keeps a short cedente code at seven digits.
// The record's daily interest: the client's own percentage when it uses one, else the
// species', as a fraction.
TEST_F(GeracaoBoleto, TheDailyInterestIsTheClientsOwnOrTheSpecies) {
    const long long titulo = titulos(NOTA).at(0);
    const std::string cliente = "(SELECT CODIGO_CLIENTE FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " +
                                std::to_string(titulo) + ")";
    exec("UPDATE KALDO_FIN.ESPECIE_COBRANCA SET PERCENTUAL_MORA_DIARIA = 2, MORA = 9");
    exec("UPDATE KALDO_FIN.CLIENTE SET PERCENTUAL_MORA_DIARIA = 5, UTILIZA_MORA_PROPRIA = 1, MORA = 7 "
         "WHERE CODIGO_CLIENTE = " + cliente);
    for (auto [usa, mora] : {std::pair{"1", 0.05}, {"0", 0.02}, {"NULL", 0.02}}) {
        exec(std::string("UPDATE KALDO_FIN.CLIENTE SET UTILIZA_MORA_DIARIA = ") + usa + " WHERE CODIGO_CLIENTE = " + cliente);
        auto& m = motor(NOTA);
        m.Imprimir = 0;
        ASSERT_TRUE(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false));
        auto& q = *m.Q_Impressao_Boleto_Laser;
        ASSERT_TRUE(q.locate("SEQUENCIAL_TITULO_RECEBER", data::Value(titulo))) << usa;
        EXPECT_NEAR(q.fieldByName("MORA").asFloat(), mora, 1e-9) << usa;
    }
}

// The drawee's city and state are those of the CEP of the address the boleto prints: the
// billing one when the client has it, else the main one.
TEST_F(GeracaoBoleto, TheDraweesCityIsThatOfThePrintedAddressesCep) {
    const long long titulo = titulos(NOTA).at(0);
    const std::string cliente = "(SELECT CODIGO_CLIENTE FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " +
                                std::to_string(titulo) + ")";
    exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (97001, 'CIDADE PRINCIPAL', 'MG')");
    exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (97002, 'CIDADE COBRANCA', 'SC')");
    exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('97000001', 97001)");
    exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('97000002', 97002)");
    exec("UPDATE KALDO_FIN.CLIENTE SET CEP = '97000001', CEP_COBRANCA = '97000002', ENDERECO_COBRANCA = 'Rua da Cobrança', "
         "NUMERO_COBRANCA = '10' WHERE CODIGO_CLIENTE = " + cliente);
    for (auto [endereco, cidade, uf] : {std::tuple{"'Rua da Cobrança'", "CIDADE COBRANCA", "SC"},
                                        {"NULL", "CIDADE PRINCIPAL", "MG"}}) {
        exec(std::string("UPDATE KALDO_FIN.CLIENTE SET ENDERECO_COBRANCA = ") + endereco +
             ", NUMERO_COBRANCA = DECODE(" + endereco + ", NULL, NULL, '10') WHERE CODIGO_CLIENTE = " + cliente);
        auto& m = motor(NOTA);
        m.Imprimir = 0;
        ASSERT_TRUE(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false));
        auto& q = *m.Q_Impressao_Boleto_Laser;
        ASSERT_TRUE(q.locate("SEQUENCIAL_TITULO_RECEBER", data::Value(titulo))) << endereco;
        EXPECT_EQ(q.fieldByName("CIDADE").asString(), cidade) << endereco;
        EXPECT_EQ(q.fieldByName("UF").asString(), uf) << endereco;
    }
    // A CEP the CEP table does not know gives no city, whatever the client's own city column.
    exec("UPDATE KALDO_FIN.CLIENTE SET CEP = '97000009', CIDADE = 'CIDADE DO CADASTRO', UF = 'PR', BAIRRO = 'Centro', "
         "CIDADE_COBRANCA = 'CIDADE COBRANCA' WHERE CODIGO_CLIENTE = " + cliente);
    auto& m = motor(NOTA);
    m.Imprimir = 0;
    ASSERT_TRUE(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false));
    auto& q = *m.Q_Impressao_Boleto_Laser;
    ASSERT_TRUE(q.locate("SEQUENCIAL_TITULO_RECEBER", data::Value(titulo)));
    EXPECT_TRUE(q.fieldByName("CIDADE").isNull());
    EXPECT_TRUE(q.fieldByName("UF").isNull());
    EXPECT_EQ(q.fieldByName("CEP_CIDADE_CLIENTE").asString(), "CEP: 97000002 - CIDADE COBRANCA");
    EXPECT_EQ(q.fieldByName("DATA_VENCIMENTO_HSBC").asString(),
              rtl::formatDateTime("ddmmyy", q.fieldByName("DATA_VENCIMENTO").asDateTime()));
    EXPECT_EQ(q.fieldByName("INSTRUCAO").asString(), " ");
}

// The cedente's address and complement come whole from the company of the title's own
// account when it has them, else whole from the title's company.
TEST_F(GeracaoBoleto, TheCedentesAddressIsOneCompanysWhole) {
    const long long titulo = titulos(NOTA).at(0);
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CEP, UF, ENDERECO, BAIRRO) "
         "VALUES (77, 'FILIAL', '88000000', 'SC', 'Rua da Filial', 'Porto')");
    exec("UPDATE KALDO_FIS.EMPRESA SET CEP = '01000000', CIDADE = 'SAO PAULO', UF = 'SP', ENDERECO = 'Av. Matriz', "
         "NUMERO = '100', BAIRRO = 'Centro' WHERE CODIGO_EMPRESA = 1");
    exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET CODIGO_EMPRESA = 77, IMPRIME_ENDERECO_CEDENTE = 0 "
         "WHERE SEQUENCIAL_CONTA_CORRENTE = 2371");
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET SEQUENCIAL_CONTA_CORRENTE = 2371, CODIGO_EMPRESA = 1 "
         "WHERE SEQUENCIAL_TITULO_RECEBER = " + std::to_string(titulo));
    auto& m = motor(NOTA);
    m.Imprimir = 0;
    ASSERT_TRUE(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false));
    auto& q = *m.Q_Impressao_Boleto_Laser;
    ASSERT_TRUE(q.locate("SEQUENCIAL_TITULO_RECEBER", data::Value(titulo)));
    EXPECT_EQ(q.fieldByName("COMPLEMENTO_CEDENTE").asString(), "88000000  SC");
    EXPECT_EQ(q.fieldByName("ENDERECO_CEDENTE").asString(), "Rua da Filial  Porto");
}

TEST_F(GeracaoBoleto, FillFollowsTheBanksRules) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME, SEQUENCIAL_CONTA_CORRENTE, TIPO_NUMERACAO_BOLETO) "
         "VALUES (741, 'BANCO RIBEIRAO PRETO', 2371, 'C')");
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME, SEQUENCIAL_CONTA_CORRENTE, TIPO_NUMERACAO_BOLETO) "
         "VALUES (33, 'SANTANDER', 2371, 'C')");
    exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET CODIGO_CEDENTE = '123456' WHERE SEQUENCIAL_CONTA_CORRENTE = 2371");
    const long long titulo = titulos(NOTA).at(0);
    U_KALDO::LimpaClausulaIn(10);
    U_KALDO::InsereClausulaIn(10, data::Value(titulo));
    auto& m = motor(NOTA);
    m.Faturamento = 1;
    struct Caso {
        int banco;
        const char *codigo, *carteira, *cedente;
    };
    for (Caso c : {Caso{741, "237", "19", "000123456"}, Caso{33, "33", "09", "0123456"}}) {
        exec("UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_BANCO = " + std::to_string(c.banco));
        ASSERT_TRUE(m.GerarBoleto("M", "I", 0, rtl::date(), "", true, false, false));
        EXPECT_EQ(m.gbBoleto.Cedente.ContaBancaria.Banco.Codigo, c.codigo);
        EXPECT_EQ(m.gbBoleto.Carteira, c.carteira);
        EXPECT_EQ(m.gbBoleto.Cedente.CodigoCedente, c.cedente);
    }
}

// The account's own boleto settings reach the component; a responsibility not set is the bank's.
TEST_F(GeracaoBoleto, TheAccountsBoletoSettingsReachTheComponent) {
    U_KALDO::LimpaClausulaIn(10);
    U_KALDO::InsereClausulaIn(10, data::Value(titulos(NOTA).at(0)));
    auto& m = motor(NOTA);
    m.Faturamento = 1;
    struct Caso {
        const char *posto, *responsabilidade, *empresaBanco;
        int regraPadrao;
        const char *esperada;
    };
    for (Caso c : {Caso{"'07'", "'C'", "'4455'", 1, "C"}, Caso{"NULL", "NULL", "NULL", 0, "B"}}) {
        exec(std::string("UPDATE KALDO_FIN.CONTA_CORRENTE SET POSTO_AGENCIA = ") + c.posto +
             ", BOLETO_RESPONSABILIDADE = " + c.responsabilidade + ", CODIGO_EMPRESA_BANCO = " + c.empresaBanco +
             ", NOSSO_NUMERO_REGRA_PADRAO = " + std::to_string(c.regraPadrao));
        ASSERT_TRUE(m.GerarBoleto("M", "I", 0, rtl::date(), "", true, false, false));
        const auto& conta = m.gbBoleto.Cedente.ContaBancaria;
        EXPECT_EQ(conta.PostoAgencia, c.regraPadrao ? "07" : "") << c.posto;
        EXPECT_EQ(conta.BoletoResponsabilidade, c.esperada) << c.posto;
        EXPECT_EQ(conta.NossoNumeroRegraPadrao, c.regraPadrao) << c.posto;
        EXPECT_EQ(m.gbBoleto.Cedente.CodigoEmpresaBanco, c.regraPadrao ? "4455" : "") << c.posto;
    }
}

// The hidden direct print fills the component its own way: the cedente code always of nine
// digits, no protest line on the "METODO_B" lines, and the protest line before the
// payment-order line on the "METODO_E" ones; the engine's run keeps the bank rules.
TEST_F(GeracaoBoleto, DirectPrintFillsItsOwnWay) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME, SEQUENCIAL_CONTA_CORRENTE, TIPO_NUMERACAO_BOLETO) "
         "VALUES (33, 'SANTANDER', 2371, 'C')");
    exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET CODIGO_CEDENTE = '123456', UTILIZA_OBSERVACAO_BOLETO = 0");
    exec("UPDATE KALDO_FIN.BANCO SET OBSERVACAO_BOLETO = NULL");
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET CODIGO_BANCO = 33, CODIGO_EMPRESA_LOCAL = 1");
    int previas = 0;
    const report::Backend anterior = report::currentBackend();
    report::Backend b = anterior;
    b.preview = [&](const report::Document&) { ++previas; };
    report::setBackend(b);
    struct Repoe {
        report::Backend b;
        ~Repoe() { report::setBackend(b); }
    } repoe{anterior};
    auto& m = motor(NOTA);
    m.Imprimir = 0;
    m.Faturamento = 1;
    auto linhas = [&m] {
        std::string t;
        for (const auto& l : m.gbBoleto.Instrucoes) t += (l.rfind("Apos o vencimento cobrar ", 0) == 0 ? "multa" : l) + "|";
        return t;
    };
    m.Metodo_Faturamento = "METODO_E";
    m.B_ImpressaoLaserClick();
    EXPECT_EQ(m.gbBoleto.Cedente.CodigoCedente, "000123456");
    EXPECT_EQ(linhas(), "multa|Sujeito a protesto apos 03 dias do vencimento|***Ordem de pagamento nao quita o boleto***|");
    m.Metodo_Faturamento = "METODO_B";
    m.B_ImpressaoLaserClick();
    ASSERT_EQ(m.gbBoleto.Instrucoes.size(), 6u);
    EXPECT_EQ(m.gbBoleto.Instrucoes[1].rfind("C.N.P.J./CEDENTE - ", 0), 0u) << linhas();
    EXPECT_EQ(linhas().find("PROTESTAR"), std::string::npos) << linhas();
    EXPECT_EQ(previas, 4);   // each title previewed, twice

    U_KALDO::LimpaClausulaIn(10);
    U_KALDO::InsereClausulaIn(10, data::Value(titulos(NOTA).at(0)));
    m.Metodo_Faturamento = "METODO_E";
    ASSERT_TRUE(m.GerarBoleto("M", "I", 0, rtl::date(), "", true, false, false));
    EXPECT_EQ(m.gbBoleto.Cedente.CodigoCedente, "0123456");
    EXPECT_EQ(linhas(), "multa|***Ordem de pagamento nao quita o boleto***|Sujeito a protesto apos 03 dias do vencimento|");
    m.Metodo_Faturamento = "METODO_B";
    ASSERT_TRUE(m.GerarBoleto("M", "I", 0, rtl::date(), "", true, false, false));
    EXPECT_NE(linhas().find("|PROTESTAR APOS "), std::string::npos) << linhas();
}

// A title tied to its order (the relation names no invoice) of an order billed twice: the
// boleto of the billed invoice prints that invoice, not the order's earlier one.
TEST_F(GeracaoBoleto, ATitleOfTheOrderPrintsTheBilledInvoice) {
    const long long titulo = titulos(NOTA).at(0);
    const std::string pedido = valor("SELECT SEQUENCIAL_PEDIDO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = " +
                                     std::to_string(NOTA));
    ASSERT_FALSE(pedido.empty());
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO) VALUES (10001, 9001, " +
         pedido + ")");
    exec("UPDATE KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER SET SEQUENCIAL_NOTA_SAIDA = NULL, SEQUENCIAL_PEDIDO = " + pedido +
         " WHERE SEQUENCIAL_TITULO_RECEBER = " + std::to_string(titulo));
    auto& m = motor(NOTA);
    m.Imprimir = 0;
    ASSERT_TRUE(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false));
    auto& q = *m.Q_Impressao_Boleto_Laser;
    ASSERT_TRUE(q.locate("SEQUENCIAL_TITULO_RECEBER", data::Value(titulo)));
    EXPECT_EQ(q.fieldByName("SEQUENCIAL_NOTA_SAIDA").asInteger(), NOTA);
}

// The document number by the bank's choice: NUMERO_TITULO takes the billed invoice or its
// order, NUMERO_DOCUMENTO what the title's relation rows name (here an order, no invoice).
TEST_F(GeracaoBoleto, TheDocumentNumberFollowsTheBanksChoice) {
    const long long titulo = titulos(NOTA).at(0);
    const std::string pedido = valor("SELECT SEQUENCIAL_PEDIDO FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = " +
                                     std::to_string(NOTA));
    exec("UPDATE KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER SET SEQUENCIAL_NOTA_SAIDA = NULL, SEQUENCIAL_PEDIDO = " + pedido +
         " WHERE SEQUENCIAL_TITULO_RECEBER = " + std::to_string(titulo));
    const std::string nota = valor("SELECT NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = " +
                                   std::to_string(NOTA));
    const std::string numeroPedido = valor("SELECT NUMERO_PEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + pedido);
    const std::string numeroTitulo = valor("SELECT NUMERO_TITULO FROM KALDO_FIN.TITULO_RECEBER WHERE "
                                           "SEQUENCIAL_TITULO_RECEBER = " + std::to_string(titulo));
    struct Caso {
        const char* escolha;
        std::string numeroTitulo, numeroDocumento;
    } casos[] = {{"'N'", nota, ""}, {"'P'", numeroPedido, numeroPedido}, {"NULL", numeroTitulo, numeroTitulo}};
    for (const Caso& c : casos) {
        exec(std::string("UPDATE KALDO_FIN.BANCO SET NUMERO_DOCUMENTO_BOLETO = ") + c.escolha + " WHERE CODIGO_BANCO = 237");
        auto& m = motor(NOTA);
        m.Imprimir = 0;
        ASSERT_TRUE(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false));
        auto& q = *m.Q_Impressao_Boleto_Laser;
        ASSERT_TRUE(q.locate("SEQUENCIAL_TITULO_RECEBER", data::Value(titulo)));
        EXPECT_EQ(q.fieldByName("NUMERO_TITULO").asString(), c.numeroTitulo) << c.escolha;
        EXPECT_EQ(q.fieldByName("NUMERO_DOCUMENTO").asString(), c.numeroDocumento) << c.escolha;
    }
}

// The local company of the record is the title's CODIGO_EMPRESA_LOCAL, the column the title
// window writes: a manual title of local company 1 gets the "METODO_B" lines and that
// company's CNPJ.
TEST_F(GeracaoBoleto, LocalCompanyIsTheTitlesLocalCompanyCode) {
    const long long titulo = titulos(NOTA).at(0);
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET EMPRESA_LOCAL = NULL, CODIGO_EMPRESA_LOCAL = 1");
    U_KALDO::LimpaClausulaIn(10);
    U_KALDO::InsereClausulaIn(10, data::Value(titulo));
    auto& m = motor(NOTA);
    m.Faturamento = 1;
    m.Metodo_Faturamento = "METODO_B";
    ASSERT_TRUE(m.GerarBoleto("M", "I", 0, rtl::date(), "", true, false, false));
    const std::string cgc = valor("SELECT CGC FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
    ASSERT_FALSE(cgc.empty());
    const auto& l = m.gbBoleto.Instrucoes;
    EXPECT_NE(std::find(l.begin(), l.end(), "C.N.P.J./CEDENTE - " + cgc), l.end());
}

// Option 2 charges the updated value on the base date: no discount nor interest, and the two
// fixed lines close the instructions.
TEST_F(GeracaoBoleto, UpdatedValueOptionDuesOnTheBaseDate) {
    const long long titulo = titulos(NOTA).at(0);
    U_KALDO::LimpaClausulaIn(10);
    U_KALDO::InsereClausulaIn(10, data::Value(titulo));
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET MORA_DIARIA = 0.5, DESCONTO = 10");
    auto& m = motor(NOTA);
    m.Faturamento = 1;
    const rtl::DateTime base = rtl::date().addDays(40);
    ASSERT_TRUE(m.GerarBoleto("M", "I", 2, base, "Valor atualizado", true, false, false));
    EXPECT_EQ(m.gbBoleto.DataVencimento.value, base.value);
    EXPECT_EQ(m.gbBoleto.ValorDesconto + m.gbBoleto.ValorMoraJuros + m.gbBoleto.ValorAbatimento, 0);
    ASSERT_GE(m.gbBoleto.Instrucoes.size(), 2u);
    EXPECT_EQ(m.gbBoleto.Instrucoes.back(), "VALOR COBRADO ATUALIZADO COM JUROS, MULTA E DEDUÇÕES DEVIDOS.");
    EXPECT_EQ(valor("SELECT JUSTIFICATIVA FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "Valor atualizado");
}

} // namespace

namespace {

// The digits of the Interleaved 2 of 5 bar code found in a grey image: the row with the most
// bars, its runs split into narrow and wide, start and stop patterns dropped.
std::string leCodigoBarras(const std::string& pgm) {
    std::ifstream f(pgm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    f >> magic >> w >> h >> max;
    f.get();
    std::vector<unsigned char> px(size_t(w) * h);
    f.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
    if (magic != "P5" || !f) return "imagem inválida";
    std::vector<int> melhor;
    for (int y = 0; y < h; ++y) {
        std::vector<int> runs;
        int x = 0;
        while (x < w && px[size_t(y) * w + x] >= 128) ++x;   // quiet zone
        bool escuro = true;
        int n = 0, ultimoEscuro = x;
        for (; x < w; ++x) {
            bool e = px[size_t(y) * w + x] < 128;
            if (e) ultimoEscuro = x;
            if (e == escuro) {
                ++n;
            } else {
                runs.push_back(n);
                n = 1;
                escuro = e;
            }
            if (!e && x - ultimoEscuro > 60) break;   // past the last bar
        }
        if (escuro) runs.push_back(n);
        if (runs.size() > melhor.size()) melhor = runs;
    }
    if (melhor.size() < 10) return "sem barras";
    const auto [mi, ma] = std::minmax_element(melhor.begin(), melhor.end());
    const double limite = (*mi + *ma) / 2.0;
    static const char* padroes[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                      "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    auto digito = [](const std::string& p) {
        for (int d = 0; d < 10; ++d)
            if (p == padroes[d]) return char('0' + d);
        return '?';
    };
    std::string digitos;
    for (size_t i = 4; i + 10 <= melhor.size() - 2; i += 10) {   // after the start, before the stop
        std::string barras, espacos;
        for (int k = 0; k < 5; ++k) {
            barras += melhor[i + 2 * k] > limite ? 'w' : 'n';
            espacos += melhor[i + 2 * k + 1] > limite ? 'w' : 'n';
        }
        digitos += digito(barras);
        digitos += digito(espacos);
    }
    return digitos;
}

// The boleto filed for a demo title carries a bar code that reads back as the title's code.
TEST_F(GeracaoBoleto, BarCodeOfTheFiledPdfReadsBack) {
    auto& m = motor(NOTA);
    m.Faturamento = 1;
    ASSERT_TRUE(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false));
    const std::string codigo = m.gbBoleto.CodigoBarras();
    const std::string pdf = m.carregarBoleto(double(titulos(NOTA).back()));
    ASSERT_FALSE(pdf.empty());
    // The slip's lower part at 600 dpi, grey.
    const std::string base = (pasta / "barras").string();
    const std::string cmd = "pdftoppm -r 600 -gray -f 1 -l 1 -y 2800 -H 2600 '" + pdf + "' '" + base + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string pgm;
    for (const auto& e : std::filesystem::directory_iterator(pasta))
        if (e.path().extension() == ".pgm") pgm = e.path().string();
    ASSERT_FALSE(pgm.empty());
    EXPECT_EQ(leCodigoBarras(pgm), codigo);
    EXPECT_EQ(codigo.size(), 44u);
}

} // namespace

namespace {

// A title whose account prints through the CobreBemX component: printed at once without
// preview on the laser page with what of the component's settings the page honours (its
// cedente code, top margin and the bank's own receipt text), nothing filed for it, and the run
// ends there silently.
TEST_F(GeracaoBoleto, CobreBemXAccountPrintsItsTitleAndEndsTheRun) {
    exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_BANCO, NUMERO_CONTA, DIGITO, "
         "CODIGO_CEDENTE, DIGITO_CEDENTE, SEQUENCIAL_AGENCIA, NOME, UTILIZA_COBREBEMX, NOSSO_NUMERO_FIM) "
         "VALUES (2372, 237, '0054321', '1', '7654321', '2', 2371, 'COBREBEMX', 1, 99999999999)");
    exec("UPDATE KALDO_FIN.BANCO SET HTML_BOLETO_COBREBEMX = 'Recibo do Pagador<br>Banco Bradesco' "
         "WHERE CODIGO_BANCO = 237");
    const auto t = titulos(NOTA);
    ASSERT_EQ(t.size(), 2u);
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET SEQUENCIAL_CONTA_CORRENTE = 2372 WHERE SEQUENCIAL_TITULO_RECEBER = " +
         std::to_string(t[0]));
    std::vector<report::Document> impressos;
    const report::Backend anterior = report::currentBackend();
    report::Backend b = anterior;
    b.print = [&](const report::Document& d, const std::string&) { impressos.push_back(d); };
    report::setBackend(b);
    auto& m = motor(NOTA);
    auto numero = [&](long long titulo) {
        return valor("SELECT NUMERO_TITULO_BANCO FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = " +
                     std::to_string(titulo));
    };
    // Without the component's image folder the run stops at that title, before any other.
    EXPECT_THROW(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false), rtl::Abort);
    EXPECT_EQ(ui.messages().back().text, "É necessário informar o caminho das imagens nos Parâmetros Financeiro! ");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "0");
    EXPECT_TRUE(impressos.empty());
    EXPECT_EQ(numero(t[0]), "");   // not printed: no number written

    exec("UPDATE KALDO_FIN.PARAMETROS SET CAMINHO_IMAGENS_COBREBEMX = '/opt/cobrebemx' WHERE CODIGO_EMPRESA = 1");
    exec("UPDATE KALDO_FIN.BANCO SET NUMERO_DOCUMENTO_BOLETO = NULL WHERE CODIGO_BANCO = 237");
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO = '10211/1:A' WHERE SEQUENCIAL_TITULO_RECEBER = " +
         std::to_string(t[0]));
    const size_t mensagens = ui.messages().size();
    EXPECT_THROW(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false), rtl::Abort);
    EXPECT_EQ(ui.messages().size(), mensagens);
    ASSERT_EQ(impressos.size(), 1u);
    EXPECT_EQ(m.CobreBemX.NumeroDocumento, "10211-1-A");   // the characters a file name cannot hold become "-"
    EXPECT_EQ(m.CobreBemX.Cedente.CodigoCedente, "7654321-2");   // the code as the bank prints it
    EXPECT_EQ(m.CobreBemX.MargemSuperior, 3);
    EXPECT_EQ(m.CobreBemX.ReciboPersonalizado, (std::vector<std::string>{"Recibo do Pagador", "Banco Bradesco"}));
    std::string textos;
    for (const auto& p : impressos[0].pages)
        for (const auto& e : p.elements) textos += e.text + "\n";
    EXPECT_NE(textos.find("\nRecibo do Pagador\nBanco Bradesco\n"), std::string::npos) << textos;
    EXPECT_FALSE(numero(t[0]).empty());
    // The next title is never reached and nothing is merged or opened.
    EXPECT_EQ(numero(t[1]), "");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "0");
    EXPECT_TRUE(acoes.empty());
    report::setBackend(anterior);
}

} // namespace

namespace {

// A boleto that cannot be written leaves its title without a number, and the account's
// counter where it was.
TEST_F(GeracaoBoleto, NumberIsWrittenOnlyWithItsBoleto) {
    const report::Backend anterior = report::currentBackend();
    report::Backend b = anterior;
    b.writePdf = [](const report::Document&, const std::string&) { throw rtl::Exception("Disco cheio"); };
    report::setBackend(b);
    const std::string contador = valor("SELECT NUMERO_BOLETO FROM KALDO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = 2371");
    auto& m = motor(NOTA);
    EXPECT_THROW(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false), rtl::Exception);
    report::setBackend(anterior);
    EXPECT_EQ(valor("SELECT COUNT(*) || '/' || COUNT(NUMERO_TITULO_BANCO) FROM KALDO_FIN.TITULO_RECEBER"), "7/0");
    EXPECT_EQ(valor("SELECT NUMERO_BOLETO FROM KALDO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = 2371"), contador);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "0");
    // Once it can, the same number goes to the first title with its boleto.
    EXPECT_TRUE(m.GerarBoleto("A", "I", 0, rtl::date(), "", false, false, false));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), "2");
}

} // namespace
