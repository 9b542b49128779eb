// The boletos of a billing run whose company prints the typeable line on the DANFE: the
// receivables' engine files a boleto per title, the titles and the NF-e get the typeable
// line, and a refusal of the engine leaves the list unbilled.
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "billing/BoletosRomaneio.h"
#include "billing/U_Faturamento.h"
#include "edoc/U_eDoc.h"
#include "platform/data/Field.h"
#include "platform/files/Shell.h"
#include "platform/qt/PageRender.h"
#include "platform/rtl/Exceptions.h"
#include "receivables/BoletosFaturamento.h"
#include "receivables/U_EdocImpressaoBoleto.h"
#include "tests/billing/JanelaFaturamento.h"

namespace fs = std::filesystem;
using data::Value;

namespace {

// Each test starts from load list 1 with two orders of client 20, both charged through account
// 2371 of bank 237, and changes a few rows before billing to steer the run to another outcome.
class BoletosFaturamento : public JanelaFaturamento {
protected:
    BoletosFaturamento() {
        // Puts the receivables' engine behind the billing hook; observaConsole later wraps
        // whatever is installed here.
        receber::instalaBoletosFaturamento();
        qt::installPageRendering();
        // The process id keeps the folders of test processes running side by side apart.
        pasta = fs::temp_directory_path() / ("boletos_fat_" + std::to_string(getpid()));
        fs::create_directories(pasta);
        // Set only after pasta was built from the system's own temporary folder. The destructor
        // has to unset it: temp_directory_path reads TMPDIR, and the next fixture would otherwise
        // be pointed at a folder already removed.
        setenv("TMPDIR", pasta.c_str(), 1);
        // Records each launch instead of running it and reports success. The lambda holds this, so
        // the destructor takes it out before the fixture goes.
        files::setShellLauncher([this](const std::vector<std::string>& a) {
            acoes.push_back(a);
            return true;
        });
        // The account's last number is 1000 and its range ends at 99999999999, which leaves far
        // more than the 100 numbers at which the warning starts, so no range dialog interrupts the
        // run. The homologation row joins account 2371 to charge kind 1; without it the run bills
        // but files no boleto. The last statement is an UPDATE, so it relies on the sales
        // parameters of company 1 being there already.
        for (const char* l : {
                 "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, CGC, TIPO_PESSOA, CIDADE) "
                 "VALUES (20, 'MERCADO BOM', 'SP', '60701190000104', 'J', 'CAMPINAS')",
                 "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (1, '100', 'PICANHA')",
                 "INSERT INTO KALDO.CONFIG_KALDO (FORMA_FATURAMENTO, ATIVA_LOG_AUDITORIA) VALUES ('N', 1)",
                 "INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME, SEQUENCIAL_CONTA_CORRENTE, TIPO_NUMERACAO_BOLETO, "
                 "NUMERO_DOCUMENTO_BOLETO) VALUES (237, 'BANCO BRADESCO S.A.', 2371, 'C', 'N')",
                 "INSERT INTO KALDO_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA) "
                 "VALUES (2371, 237, '1234', '5')",
                 "INSERT INTO KALDO_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, CODIGO_BANCO, NUMERO_CONTA, DIGITO, "
                 "CODIGO_CEDENTE, DIGITO_CEDENTE, CARTEIRA, SEQUENCIAL_AGENCIA, NOSSO_NUMERO_INI, NOSSO_NUMERO_FIM, "
                 "NUMERO_BOLETO, FLAG_MENSAGEM, QUANTIDADE_RESTA_MSG, UTILIZA_COBREBEMX, CODIGO_EMPRESA) "
                 "VALUES (2371, 237, '0012345', '6', '1234567', '8', '09', 2371, 1, 99999999999, 1000, 1, 100, 0, 1)",
                 "INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO, CODIGO_BANCO) "
                 "VALUES (1, 'CO', 'Boleto bancário', 237)",
                 "INSERT INTO KALDO_FIN.HOMOLOGACAO_BOLETO (ID_HOMOLOGACAO_BOLETO, ID_ESPECIE_COBRANCA, "
                 "SEQUENCIAL_CONTA_CORRENTE, HOMOLOGADO) VALUES (1, 1, 2371, 1)",
                 "INSERT INTO KALDO_FIN.PARAMETROS (CODIGO_EMPRESA, IMPRIME_COMPROVANTE_ENTREGA) VALUES (1, 0)",
                 "UPDATE KALDO_VEN.PARAMETROS SET INCLUIR_LINHA_DIGITAVEL_DANFE = 1 WHERE CODIGO_EMPRESA = 1"})
            exec(l);
        romaneio({.seq = 1, .placa = "ABC1D23", .uf = "SP", .lacre = "L1"});
        for (int p : {101, 102}) {
            pedido(p, 1, "A");
            // Charge kind 1 is the one homologated for the account, which ties the order to bank
            // 237.
            exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 20, ID_ESPECIE_COBRANCA = 1 WHERE SEQUENCIAL_PEDIDO = :p",
                 binds({{"p", p}}));
            exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 25, TIPO_UNIDADE_MEDIDA = 'U', EXPEDIDO = 1, "
                 "QUANTIDADE_PESO = 10, MODO_EMBARQUE = 'B' WHERE SEQUENCIAL_PEDIDO = :p",
                 binds({{"p", p}}));
        }
    }
    // The error_code form of remove_all reports a failure without throwing, since an exception
    // leaving a destructor would end the test program.
    ~BoletosFaturamento() override {
        files::setShellLauncher(nullptr);
        unsetenv("TMPDIR");
        std::error_code ec;
        fs::remove_all(pasta, ec);
    }
    // For queries that return a row, such as COUNT; with no row, at(0) throws.
    long long conta(const std::string& sql) { return query(sql).rows.at(0).at(0).integer(); }
    // Bills list 1 from a newly opened window. The answer is queued before the click because the
    // question comes up while the click is still running. A run that aborts throws out of here, so
    // the refusal test performs these steps itself.
    void fatura() {
        auto& f = abre();
        marca(f, 1);
        ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_Yes);
        f.b_faturar->click();
    }
    std::string mensagens() {
        std::string s;
        for (const auto& m : ui.messages()) s += m.text + "\n";
        return s;
    }

    fs::path pasta;
    std::vector<std::vector<std::string>> acoes;
};

} // namespace

TEST_F(BoletosFaturamento, EachTitleGetsItsBoletoAndTheInvoiceItsTypeableLine) {
    fatura();
    EXPECT_NE(mensagens().find("Processamento Concluído!"), std::string::npos) << mensagens();
    EXPECT_EQ(mensagens().find("ainda não está disponível"), std::string::npos) << mensagens();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 1"), 2);
    // one filed boleto per title, each with its typeable line on the title
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO B JOIN KALDO_FIN.TITULO_RECEBER T "
                    "ON T.SEQUENCIAL_TITULO_RECEBER = B.SEQUENCIAL_TITULO_RECEBER WHERE B.ORIGEM = 'A' "
                    "AND T.LINHA_DIGITAVEL_BOLETO IS NOT NULL AND T.NUMERO_TITULO_BANCO IS NOT NULL"),
              2);
    // One row per pair of invoice and title, so two rows for two invoices also show that neither
    // has a second title.
    auto l = query("SELECT NF.LINHA_DIGITAVEL, T.LINHA_DIGITAVEL_BOLETO FROM KALDO_MAT.NOTA_SAIDA NS "
                   "JOIN KALDO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL "
                   "JOIN KALDO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA "
                   "WHERE NS.SEQUENCIAL_ROMANEIO = 1");
    ASSERT_EQ(l.rows.size(), 2u);
    for (const auto& r : l.rows) {
        // Checked apart from the equality below, which two nulls would satisfy.
        EXPECT_FALSE(r[0].isNull());
        EXPECT_EQ(r[0], r[1]);
    }
    // Both orders have the same client, price and quantity, so this catches one title's line being
    // written to both invoices.
    EXPECT_NE(l.rows[0][0], l.rows[1][0]);
    EXPECT_TRUE(acoes.empty());   // billing mode: nothing opened nor printed
    // The key lists are working rows of the run and must not stay behind for the next one.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE IN (7, 9)"), 0);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(ui.scriptDone());
}

// What the engine finds of the e-document console while it runs.
struct ConsoleVista {
    // The starting values are the opposite of what the test expects, so an engine that is never
    // called fails every check.
    int chamadas = 0;
    bool console = false, vistaPeloMotor = false, mostrando = true;
};

// Wraps the installed engine: notes the state of the console, then lets the real one run so that
// boletos are still filed. v is held by reference and must outlive every run made through the
// wrapper.
void observaConsole(ConsoleVista& v) {
    billing::GeracaoBoletos real = billing::geracaoBoletos();
    billing::setGeracaoBoletos([&v, real](ui::Component* dono, double empresa, bool somenteLinha) {
        ++v.chamadas;
        v.console = F_eDoc != nullptr;
        v.vistaPeloMotor = ConsoleEdocBoleto != nullptr;
        v.mostrando = (F_eDoc && F_eDoc->showing()) || (ConsoleEdocBoleto && ConsoleEdocBoleto->mostrando());
        real(dono, empresa, somenteLinha);
    });
}

TEST_F(BoletosFaturamento, TheEngineRunsBesideAHiddenConsoleReleasedAfterIt) {
    ConsoleVista v;
    observaConsole(v);
    fatura();
    EXPECT_EQ(v.chamadas, 1);
    EXPECT_TRUE(v.console);
    EXPECT_TRUE(v.vistaPeloMotor);
    EXPECT_FALSE(v.mostrando);
    EXPECT_EQ(F_eDoc, nullptr);
    EXPECT_EQ(ConsoleEdocBoleto, nullptr);
    // Looks at the open windows too, since a cleared pointer alone would not show that the window
    // is gone.
    for (const auto& w : ui.windows()) EXPECT_NE(w.className, "TF_eDoc") << w.caption;
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO WHERE ORIGEM = 'A'"), 2);
}

TEST_F(BoletosFaturamento, AnAccountNotHomologatedBillsWithoutBoletos) {
    exec("DELETE FROM KALDO_FIN.HOMOLOGACAO_BOLETO");
    fatura();
    EXPECT_NE(mensagens().find("ATENÇÃO: Não está homologada a impressão de boleto para a conta 0012345-6"),
              std::string::npos)
        << mensagens();
    EXPECT_NE(mensagens().find("Processamento Concluído!"), std::string::npos);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 1"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), 0);
    // The NF-e keep their typeable line empty, as there is no boleto to take it from.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_NFE.NOTA_FISCAL WHERE LINHA_DIGITAVEL IS NOT NULL"), 0);
}

TEST_F(BoletosFaturamento, ARefusalOfTheEngineLeavesTheListUnbilled) {
    // Leaves the account without a number, which the engine refuses.
    exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET NUMERO_CONTA = NULL");
    auto& f = abre();
    marca(f, 1);
    ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_Yes);
    EXPECT_THROW(f.b_faturar->click(), rtl::Abort);
    EXPECT_EQ(F_eDoc, nullptr);   // the console of the run is released also on a refusal
    EXPECT_EQ(ConsoleEdocBoleto, nullptr);
    EXPECT_NE(mensagens().find("Não existe Conta Corrente cadastrada no título e nenhuma conta default neste banco!"),
              std::string::npos)
        << mensagens();
    // Counted over the whole table: the invoices and titles made before the refusal are undone
    // with it.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE IN (7, 9)"), 0);
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(BoletosFaturamento, AListPaidThroughTheBoletoServiceLeavesItToTheConsole) {
    exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET TIPO_REMESSA = 'PM'");
    exec("INSERT INTO KALDO_FIN.CONTA_CORRENTE_ESPECIE (ID_ESPECIE_COBRANCA, SEQUENCIAL_CONTA_CORRENTE, CODIGO_EMPRESA) "
         "VALUES (1, 2371, 1)");
    fatura();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 1"), 2);
    // Counts boletos of every origin, not just 'A', so nothing at all was filed during billing.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"), 0);
}

// Invoices without an NF-e are listed under key 9 only: the engine still runs on them.
TEST_F(BoletosFaturamento, InvoicesWithoutAnNFeStillGoToTheEngine) {
    // A normal run with the real engine creates the two invoices that are then cut off from their
    // NF-e.
    fatura();
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET ID_NOTA_FISCAL = NULL");
    int chamadas = 0;
    long long notas = -1;
    double empresa = -1;
    // The list under key 9 is counted inside the call because its rows are deleted by the time
    // GeraBoletosRomaneio returns.
    billing::setGeracaoBoletos([&](ui::Component*, double e, bool) {
        ++chamadas;
        empresa = e;
        notas = conta("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE = 9");
    });
    w->GeraBoletosRomaneio(true, 1);
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(notas, 2);
    // The variable starts at -1, so the 0 can only have come from the call.
    EXPECT_EQ(empresa, 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO.CLAUSULA_IN WHERE CHAVE IN (7, 9)"), 0);

    // a list without invoices does not start it
    w->GeraBoletosRomaneio(true, 99);
    EXPECT_EQ(chamadas, 1);
    // Replaces the lambda above, which refers to this test's local variables, before they go out
    // of scope.
    receber::instalaBoletosFaturamento();
}
