// Boletos of the billed invoices: the nosso-número range warning and the text placeholders,
// the print options dialog (pre-printed and laser), the laser fill, the print-parameter
// dialog and the delivery orders of the farm-supplies company.
#include "NotaFaturadaFixture.h"

#include <filesystem>
#include <fstream>

#include "billing/NossoNumero.h"
#include "billing/U_Faturamento_Impressao_Parametros.h"
#include "billing/U_MensagemNossoNumero.h"
#include "billing/U_Nota_Faturada_Detalhe_Impressao.h"
#include "platform/data/Field.h"
#include "platform/print/Output.h"
#include "platform/report/Output.h"
#include "framework/bases/U_Preview.h"
#include "framework/routines/Sessao.h"

namespace {

constexpr int FRIGORIFICO = 1021, AGRICOLA = 2001;

class Boleto : public NotaFaturadaDemo {
protected:
    std::string mensagens() const {
        std::string t;
        for (const auto& m : ui.messages()) t += m.text + " | ";
        return t;
    }
    // The client's city as its postal code's row gives it.
    void cidadeDoCep(int cliente) {
        auto b = binds({{"c", cliente}});
        exec("DELETE FROM KALDO_FIN.CEP WHERE CEP = (SELECT CEP FROM KALDO_FIN.CLIENTE WHERE CODIGO_CLIENTE = :c)", b);
        exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) SELECT CEP, CODIGO_CIDADE FROM KALDO_FIN.CLIENTE "
             "WHERE CODIGO_CLIENTE = :c",
             b);
    }
    // Laser boletos of the load list's invoices of bank 237, the pages to a stand-in spooler.
    void laser(int romaneio, std::function<void(TF_Nota_Faturada_Detalhe_Impressao&)> fn) {
        report::setBackend(report::Backend{[](const report::Document&, const std::string& caminho) {
                                               std::ofstream(caminho) << "%PDF-1.4\n";
                                           },
                                           {}});
        print::setLpCommand("/bin/true");
        dialogo(romaneio, [&](TF_Nota_Faturada_Detalhe_Impressao& d) {
            d.CurrencyEdit1->setValue(237);
            d.DBGrid1->view()->selectAll();
            d.B_ImpressaoLaser->userClick();
            fn(d);
        });
        report::setBackend({});
        print::setLpCommand("lp");
    }
    // The boleto dialog of the load list, `fn` run in it.
    void dialogo(int romaneio, std::function<void(TF_Nota_Faturada_Detalhe_Impressao&)> fn) {
        auto& w = abre(romaneio);
        ui.onModal<TF_Nota_Faturada_Detalhe_Impressao>([&](TF_Nota_Faturada_Detalhe_Impressao& d) {
            fn(d);
            d.close();
        });
        w.b_imprime_boleto->setEnabled(true);
        w.b_imprime_boleto->userClick();
    }
};

// The account of bank 237 numbers its boletos itself: the last number, the range's end,
// whether it warns and how early.
TEST_F(Boleto, RangeOfNossoNumeroWarnsAndEnds) {
    struct Caso {
        double numero, fim;
        int flag;
        bool acabou;
        const char* inicio;   // of the message, "" when none
    };
    for (Caso c : {Caso{99, 100, 1, false, "A faixa de nosso-número da conta corrente 0012345-6(COBRANÇA) acabou!"},
                   Caso{100, 100, 1, true, "A faixa de nosso-número da conta corrente 0012345-6(COBRANÇA) acabou!"},
                   Caso{50, 100, 1, false, "A faixa de nosso-número atual da conta corrente 0012345-6(COBRANÇA) está acabando!!"},
                   Caso{50, 100, 0, false, ""},
                   Caso{100, 100, 0, true, "A faixa de nosso-número da conta corrente"},
                   Caso{10, 100, 1, false, ""}}) {
        SCOPED_TRACE(c.numero);
        exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET NUMERO_BOLETO = :n, NOSSO_NUMERO_FIM = :f, FLAG_MENSAGEM = :g, "
             "QUANTIDADE_RESTA_MSG = 60 WHERE SEQUENCIAL_CONTA_CORRENTE = 2371",
             binds({{"n", data::Value(c.numero)}, {"f", data::Value(c.fim)}, {"g", data::Value(c.flag)}}));
        std::string mostrada;
        if (*c.inicio)
            ui.onModal<TF_MensagemNossoNumero>([&](TF_MensagemNossoNumero& m) {
                mostrada = m.lblMensagem->caption();
                m.btnOk->userClick();
            });
        EXPECT_EQ(billing::AcabouFaixaNN(data::Value(237), data::Value(2371)), c.acabou);
        EXPECT_EQ(mostrada.rfind(c.inicio, 0), 0u) << mostrada;
        if (c.numero == 99) {
            EXPECT_NE(mostrada.find("\rNosso-Número: \r Atual  -> 100\r Limite -> 100\r\rEntre em contato com o Banco "
                                    "BANCO BRADESCO S.A., para obter uma nova faixa."),
                      std::string::npos)
                << mostrada;
        }
        EXPECT_TRUE(ui.scriptDone());
    }
    // Without an end the range is never reported.
    exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET NOSSO_NUMERO_FIM = NULL WHERE SEQUENCIAL_CONTA_CORRENTE = 2371");
    EXPECT_FALSE(billing::AcabouFaixaNN(data::Value(237), data::Value(2371)));
}

TEST_F(Boleto, PlaceholdersOfTheInstructionTexts) {
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET NOTA_SAIDA = 1234 WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    data::Value titulo = query("SELECT MIN(SEQUENCIAL_TITULO_RECEBER) FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER "
                               "WHERE SEQUENCIAL_NOTA_SAIDA = 10211")
                             .rows.at(0)
                             .at(0);
    EXPECT_EQ(billing::SubstituiNumeroPedido(billing::SubstituiNumeroNota("NF <numero nota> pedido <numero pedido>", titulo),
                                             titulo),
              "NF 1234 pedido 10211");
    EXPECT_EQ(billing::SubstituiClienteAgente("<codigo cliente>/<codigo agente>", titulo), "201/1");
    EXPECT_EQ(billing::SubstituiNumeroNota("Sem marcadores.", titulo), "Sem marcadores.");
    int substituiu = -1;
    EXPECT_EQ(billing::SubstituiValorAbatimento("A<valor abatimento>B", 0, substituiu), "AB");
    EXPECT_EQ(billing::SubstituiValorAbatimento("<valor abatimento>", 1234.5, substituiu),
              " Conceder Abatimento de R$1.234,50 sobre o Valor do Título");
    EXPECT_EQ(substituiu, 1);
    EXPECT_EQ(billing::SubstituiValorMulta("Multa <valor_multa>", 2.5), "Multa 2,5");
}

// Pre-printed boletos: the first number after the latest eleven-digit bank number, the meat
// plant's eleven digits, and a bank without a layout.
TEST_F(Boleto, PrintOptionsSuggestAndCheckTheFirstNumber) {
    numeraNotas();
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = 12345678901 WHERE SEQUENCIAL_TITULO_RECEBER = "
         "(SELECT MAX(SEQUENCIAL_TITULO_RECEBER) FROM KALDO_FIN.TITULO_RECEBER)");
    dialogo(FRIGORIFICO, [&](TF_Nota_Faturada_Detalhe_Impressao& d) {
        EXPECT_EQ(d.boleto_1->valueOr(0), 12345678902);
        EXPECT_TRUE(d.b_imprime->enabled());
        EXPECT_FALSE(d.B_ImpressaoLaser->visible());
        d.CurrencyEdit1->setValue(237);
        d.DBGrid1->view()->selectAll();
        d.boleto_1->setValue(123456789012);
        d.boleto_2->setValue(123456789012);
        d.b_imprime->userClick();
        EXPECT_NE(mensagens().find("Número de Boleto inválido!"), std::string::npos) << mensagens();
        d.boleto_1->setValue(12346);
        d.boleto_2->setValue(12346);
        for (const char* rotina : {"", "ImprimeBoletoInexistente"}) {
            exec("UPDATE KALDO_FIN.BANCO SET PROCEDURE_IMPRIME_BOLETO = :r WHERE CODIGO_BANCO = 237",
                 binds({{"r", data::Value(rotina)}}));
            d.DBGrid1->view()->selectAll();                // the list was reloaded
            d.b_imprime->userClick();
            EXPECT_EQ(ui.lastMessage()->text, "Não foi possível executar a impressão de boletos do banco") << rotina;
        }
        EXPECT_EQ(d.RDprint.jobs().size(), 0u);
    });
}

// Laser boletos: the pre-printed button and numbers are off; each title is filled with the
// bank's payment place (the client's city for 237), its observation with the invoice and
// order, and the daily interest by the configured method.
TEST_F(Boleto, LaserFillTakesTheTitlesBankTextsAndInterest) {
    numeraNotas();
    exec("UPDATE KALDO_FIN.PARAMETROS SET IMPRIME_BOLETO_LASER = 1 WHERE CODIGO_EMPRESA = 1");
    exec("UPDATE KALDO.CONFIG_KALDO SET CALCULO_MORA = 'METODO_C'");
    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET NOTA_SAIDA = 1234 WHERE SEQUENCIAL_NOTA_SAIDA = 10211");
    exec("UPDATE KALDO_FIN.BANCO SET LOCAL_PAGAMENTO = NULL WHERE CODIGO_BANCO = 237");   // no place of its own
    cidadeDoCep(201);
    exec("UPDATE KALDO_FIN.TITULO_RECEBER SET VALOR = 1000, MORA_DIARIA = 0.033 WHERE SEQUENCIAL_TITULO_RECEBER IN "
         "(SELECT SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 10211)");
    // The page goes to the printer as PDF: here to a file, the spooler a stand-in.
    std::vector<std::string> paginas;
    report::setBackend(report::Backend{[&](const report::Document& doc, const std::string& caminho) {
                                           std::string t;
                                           for (const auto& p : doc.pages)
                                               for (const auto& e : p.elements) t += e.text + "\n";
                                           paginas.push_back(t);
                                           std::ofstream(caminho) << "%PDF-1.4\n";
                                       },
                                       {}});
    print::setLpCommand("/bin/true");
    dialogo(FRIGORIFICO, [&](TF_Nota_Faturada_Detalhe_Impressao& d) {
        EXPECT_FALSE(d.b_imprime->enabled());
        EXPECT_TRUE(d.B_ImpressaoLaser->visible());
        EXPECT_FALSE(d.boleto_1->enabled());
        EXPECT_EQ(d.boleto_1->valueOr(-1), 0);
        d.CurrencyEdit1->setValue(237);
        d.DBGrid1->view()->selectAll();
        d.B_ImpressaoLaser->userClick();
        const report::TituloBoleto& t = d.gbBoleto;
        EXPECT_EQ(t.LocalPagamento, "SÃO PAULO");
        EXPECT_NEAR(t.ValorMoraJuros, 0.33, 1e-9);
        ASSERT_GE(t.Instrucoes.size(), 2u);
        EXPECT_EQ(t.Instrucoes[1], "NF 1234 pedido 10211. Não receber após 30 dias do vencimento.");
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo, "237");
        EXPECT_FALSE(t.NossoNumero.empty());
    });
    report::setBackend({});
    print::setLpCommand("lp");
    ASSERT_EQ(paginas.size(), 2u) << mensagens();   // the invoice's two titles
    EXPECT_NE(paginas[0].find("Mercado Central Paulista"), std::string::npos) << paginas[0];
    // Each title took its bank number.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO_BANCO IS NOT NULL AND "
                    "SEQUENCIAL_TITULO_RECEBER IN (SELECT SEQUENCIAL_TITULO_RECEBER FROM "
                    "KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 10211)"),
              "2");
}

// The laser title row: the billing address whole when the client has one, the city of the
// postal code printed, the cedente code by the bank's numbering and the cedente's complement
// whole from one company.
TEST_F(Boleto, LaserTitleRowTakesEachGroupOfColumnsFromOneSource) {
    numeraNotas();
    exec("UPDATE KALDO_FIN.PARAMETROS SET IMPRIME_BOLETO_LASER = 1 WHERE CODIGO_EMPRESA = 1");
    exec("UPDATE KALDO_FIN.CLIENTE SET ENDERECO_COBRANCA = 'RUA DA COBRANCA 10', BAIRRO_COBRANCA = NULL, "
         "CEP_COBRANCA = '96010-000' WHERE CODIGO_CLIENTE = 201");
    exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (99001, 'PELOTAS', 'RS')");
    exec("INSERT INTO KALDO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('96010-000', 99001)");
    exec("UPDATE KALDO_FIN.BANCO SET TIPO_NUMERACAO_BOLETO = NULL WHERE CODIGO_BANCO = 237");
    exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET CODIGO_CEDENTE = '7654321', DIGITO_CEDENTE = '3', CODIGO_EMPRESA = 77 "
         "WHERE SEQUENCIAL_CONTA_CORRENTE = 2371");
    exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CIDADE, UF) VALUES (77, 'FILIAL', 'OSASCO', 'SP')");
    const std::string complemento =
        valor("SELECT CEP || ' ' || CIDADE || ' ' || UF FROM KALDO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
    laser(FRIGORIFICO, [&](TF_Nota_Faturada_Detalhe_Impressao& d) {
        auto& q = *d.Q_Impressao_Boleto_Laser;
        ASSERT_TRUE(q.active()) << mensagens();
        ASSERT_TRUE(q.locate("SEQUENCIAL_NOTA_SAIDA", 10211));
        const std::pair<const char*, data::Value> esperado[] = {
            {"ENDERECO", data::Value("RUA DA COBRANCA 10")}, {"BAIRRO", data::Value()},
            {"CEP", data::Value("96010000")},                {"CIDADE", data::Value("PELOTAS")},
            {"UF", data::Value("RS")},                       {"CODIGO_CEDENTE", data::Value("7654321")},
            {"DIGITO_CEDENTE", data::Value("3")},            {"COMPLEMENTO_CEDENTE", data::Value(complemento)}};
        for (const auto& [campo, v] : esperado) EXPECT_EQ(q.fieldValue(campo), v) << campo;
    });
}

// An account printing through the CobreBemX component: each title goes out on the laser page
// with the account's cedente code, the logo of its image folder, the top margin and the bank's
// own receipt text, and the print goes on with the next title; a company without the image
// folder ends the print.
TEST_F(Boleto, CobreBemXAccountsPrintEveryTitleOnTheLaserPage) {
    numeraNotas();
    exec("UPDATE KALDO_FIN.PARAMETROS SET IMPRIME_BOLETO_LASER = 1 WHERE CODIGO_EMPRESA = 1");
    exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET UTILIZA_COBREBEMX = 1 WHERE SEQUENCIAL_CONTA_CORRENTE = 2371");
    exec("UPDATE KALDO_FIN.BANCO SET HTML_BOLETO_COBREBEMX = '<html><body><p><b>Recibo</b> do Pagador &amp; Cia</p>"
         "\n<br/>Pague em  qualquer banco</body></html>' WHERE CODIGO_BANCO = 237");
    const std::string pasta = ::testing::TempDir() + "cobrebemx/";
    std::filesystem::create_directories(pasta);
    std::ofstream(pasta + "BannerCBX.gif", std::ios::binary) << "GIF89a";
    std::vector<std::string> paginas;
    report::setBackend(report::Backend{[&](const report::Document& doc, const std::string& caminho) {
                                           std::string t;
                                           for (const auto& p : doc.pages)
                                               for (const auto& e : p.elements) t += e.text + "\n";
                                           paginas.push_back(t);
                                           std::ofstream(caminho) << "%PDF-1.4\n";
                                       },
                                       {}});
    print::setLpCommand("/bin/true");
    struct Caso {
        const char* caminho;
        size_t paginas;
    };
    for (Caso c : {Caso{nullptr, 0}, Caso{pasta.c_str(), 2}}) {
        SCOPED_TRACE(c.caminho ? c.caminho : "sem pasta");
        paginas.clear();
        ui.clearRecords();
        data::Params p;
        p["c"].value = c.caminho ? data::Value(c.caminho) : data::Value();
        exec("UPDATE KALDO_FIN.PARAMETROS SET CAMINHO_IMAGENS_COBREBEMX = :c WHERE CODIGO_EMPRESA = 1", p);
        dialogo(FRIGORIFICO, [&](TF_Nota_Faturada_Detalhe_Impressao& d) {
            d.CurrencyEdit1->setValue(237);
            d.DBGrid1->view()->selectAll();
            d.B_ImpressaoLaser->userClick();
            if (!c.caminho) return;
            const report::TituloBoleto& t = d.CobreBemX;
            EXPECT_EQ(t.Cedente.DigitoCodigoCedente, "");
            EXPECT_FALSE(t.Logotipo.empty());
            EXPECT_EQ(t.MargemSuperior, 3);
            EXPECT_EQ(t.DataDocumento, rtl::date());
            EXPECT_TRUE(d.gbBoleto.Logotipo.empty());   // the laser page stays as the laser fill left it
        });
        EXPECT_EQ(paginas.size(), c.paginas) << mensagens();
        // The bank's own receipt, as its text.
        for (const auto& pg : paginas) {
            EXPECT_NE(pg.find("\nRecibo do Pagador & Cia\nPague em qualquer banco\n"), std::string::npos) << pg;
            EXPECT_EQ(pg.find("<p>"), std::string::npos) << pg;
        }
        EXPECT_EQ(mensagens().find("ainda não está disponível"), std::string::npos) << mensagens();
        EXPECT_EQ(mensagens().find("É necessário informar o caminho das imagens nos Parâmetros Financeiro!") !=
                      std::string::npos,
                  c.caminho == nullptr)
            << mensagens();
    }
    report::setBackend({});
    print::setLpCommand("lp");
}

// The range of load lists: accepted when both ends are given in order.
TEST_F(Boleto, PrintParametersCheckTheRange) {
    abre(AGRICOLA);
    auto* p = F_Faturamento_Impressao_Parametros;
    ASSERT_NE(p, nullptr);
    struct Caso {
        double inicial, final_;
        const char* mensagem;
        ui::ModalResult resultado;
    };
    for (Caso c : {Caso{10, 10, "", ui::Result_OK},
                   Caso{0, 10, "Romaneio inicial e/ou final deve ser maior que ZERO !", ui::Result_Cancel},
                   Caso{12, 10, "Romaneio inicial não pode ser maior que o final !", ui::Result_Cancel}}) {
        SCOPED_TRACE(c.inicial);
        ui.clearRecords();
        ui.onModal<TF_Faturamento_Impressao_Parametros>([&](TF_Faturamento_Impressao_Parametros& f) {
            f.Romaneio_Inicial->setValue(c.inicial);
            f.Romaneio_Final->setValue(c.final_);
            f.B_OK->userClick();
            if (f.modalResult() == ui::Result_None) f.B_Cancela->userClick();
        });
        EXPECT_EQ(p->showModal(), c.resultado);
        if (*c.mensagem) EXPECT_NE(mensagens().find(c.mensagem), std::string::npos) << mensagens();
        else EXPECT_TRUE(ui.messages().empty()) << mensagens();
    }
}

// Leaving the last list asks for the base date only when an order of the range is priced in
// an index other than the national currency.
TEST_F(Boleto, PrintParametersAskTheBaseDateForAForeignIndex) {
    abre(AGRICOLA);
    auto* p = F_Faturamento_Impressao_Parametros;
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_INDICE) VALUES (9001, 1)");
    exec("INSERT INTO KALDO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_INDICE) VALUES (9002, 2)");
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, SEQUENCIAL_TABELA_PRECO) VALUES (90001, 90001, 9001)");
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, SEQUENCIAL_TABELA_PRECO) VALUES (90002, 90002, 9002)");
    p->AdrockDateTimeEdit1->setDate(rtl::DateTime::encode(2020, 1, 1));
    p->Romaneio_Inicial->setValue(90001);
    p->Romaneio_Final->setValue(90001);
    p->Romaneio_FinalExit();
    EXPECT_FALSE(p->AdrockDateTimeEdit1->enabled());
    EXPECT_EQ(p->AdrockDateTimeEdit1->date(), rtl::DateTime::encode(2020, 1, 1));   // kept
    p->Romaneio_Final->setValue(90002);
    p->Romaneio_FinalExit();
    EXPECT_TRUE(p->AdrockDateTimeEdit1->enabled());
    EXPECT_EQ(p->AdrockDateTimeEdit1->date(), U_KALDO::ServerDateTime().dateOnly());
}

// The delivery order of the farm-supplies list previews the report; a range without live
// invoices says so.
TEST_F(Boleto, DeliveryOrderOfARangeOfLoadLists) {
    abre(AGRICOLA);
    auto intervalo = [&](double de, double ate) {
        ui.onModal<TF_Faturamento_Impressao_Parametros>([=](TF_Faturamento_Impressao_Parametros& f) {
            EXPECT_FALSE(f.boleto_1->visible());
            f.Romaneio_Inicial->setValue(de);
            f.Romaneio_Final->setValue(ate);
            f.B_OK->userClick();
        });
    };
    std::string previa;
    int linhas = 0, assinaturas = 0;
    ui.onModal<TF_Preview>([&](TF_Preview& v) {
        v.ProduzRelatorio();
        ASSERT_NE(v.Documento(), nullptr);
        for (const auto& pg : v.Documento()->pages)
            for (const auto& e : pg.elements) {
                previa += e.text + "\n";
                linhas += e.kind == report::Element::Line;
                assinaturas += e.text == "Responsável pela Entrega";
            }
        v.close();
    });
    intervalo(AGRICOLA, AGRICOLA);
    faturamento->b_ordem_entrega->setVisible(true);
    faturamento->b_ordem_entrega->setEnabled(true);
    faturamento->b_ordem_entrega->userClick();
    for (const char* t : {"Ordem de Entrega", "Mercado Central Paulista Ltda", "Herbicida Glifosato 480 - 20 L",
                          "ESTRADA MUNICIPAL LIM-040, KM 8", "Entrada pela porteira azul", "Pedro Entregas",
                          "Declaro para os devidos fins, que retirei os produtos acima discriminados em perfeito estado e "
                          "condições de uso."})
        EXPECT_NE(previa.find(t), std::string::npos) << t << "\n" << previa;
    EXPECT_GT(assinaturas, 0);
    EXPECT_EQ(linhas, 3 * assinaturas);   // a line to sign for the deliverer, the company and the client

    exec("UPDATE KALDO_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_ROMANEIO = 2001");
    intervalo(AGRICOLA, AGRICOLA);
    faturamento->b_ordem_entrega->userClick();
    EXPECT_NE(mensagens().find("Não há ordens de entrega a serem impressas !"), std::string::npos) << mensagens();
}

} // namespace
