// Every invoice and duplicata layout of the library printed from the billed-invoice window
// on the demo data, as a clerk would: the configured name, the invoices selected, the button.
#include "NotaFaturadaFixture.h"

#include "framework/shell/EntryPoints.h"
#include "framework/shell/Library.h"
#include "billing/U_Nota_Faturada_Detalhe_Impressao.h"
#include "platform/rtl/Text.h"

namespace {

using shell::TipoImpressao;

// The meat plant's load list (key 0) and the farm-supplies company's (the comma list).
constexpr int FRIGORIFICO = 1021, AGRICOLA = 2001;

struct Caso {
    std::string_view nome;
    TipoImpressao tipo;
};

std::vector<Caso> casos(TipoImpressao tipo) {
    std::vector<Caso> r;
    for (const auto& e : shell::EntradasImpressao)
        if (e.tipo == tipo) r.push_back({e.nome, e.tipo});
    return r;
}

class Impressao : public NotaFaturadaDemo {
protected:
    // Prints with the layout from the window and returns what was printed; a layout that
    // cannot print must say why in Portuguese.
    std::string imprime(const Caso& c, int romaneio) {
        auto& w = abre(romaneio);
        selecionaTodas();
        exec(std::string("UPDATE KALDO.CONFIG_KALDO SET ") +
                 (c.tipo == TipoImpressao::NotaSaida ? "IMPRIME_NOTA_SAIDA" : "IMPRIME_DUPLICATA") + " = :n",
             binds({{"n", data::Value(std::string(c.nome))}}));
        limpaImpressoras();
        ui.clearRecords();
        w.PrintDialog1.onExecute = [] { return true; };   // the clerk confirms the printer
        if (c.nome == "ex_impressao_duplicata_lustav") ui.answerInput("5,00%");
        ui::Button* b = c.tipo == TipoImpressao::NotaSaida ? w.b_imprime_nota : w.b_imprime_duplicata;
        b->setEnabled(true);
        try {
            b->userClick();
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.nome << ": " << e.what();
        }
        std::string texto = impresso();
        faturamento->release();
        faturamento = nullptr;
        return texto;
    }
};

bool temRotina(std::string_view nome) {
    try {
        shell::EntradaPorNome(std::string(nome), 1);
        return true;
    } catch (const shell::ErroCarregandoDll&) {
        return false;
    }
}

TEST_F(Impressao, EveryInvoiceAndDuplicataLayoutPrintsTheDemoInvoicesOrSaysWhy) {
    for (TipoImpressao tipo : {TipoImpressao::NotaSaida, TipoImpressao::Duplicata})
        for (const Caso& c : casos(tipo)) {
            SCOPED_TRACE(c.nome);
            bool comLista = shell::usaListaDaJanela(c.nome);
            std::string texto = imprime(c, comLista ? AGRICOLA : FRIGORIFICO);
            std::string mensagens;
            for (const auto& m : ui.messages()) mensagens += m.text + " | ";
            if (!temRotina(c.nome)) {
                EXPECT_TRUE(texto.empty()) << c.nome;
                EXPECT_NE(mensagens.find("ainda não está disponível"), std::string::npos) << c.nome << ": " << mensagens;
                continue;
            }
            // The invoices of both lists are the supermarket's; the duplicatas the steakhouse's.
            const char* cliente = tipo == TipoImpressao::NotaSaida ? "Mercado Central Paulista" : "Churrascaria Ga";
            EXPECT_NE(texto.find(cliente), std::string::npos) << c.nome << " printed: " << texto << mensagens;
            EXPECT_EQ(mensagens.find("Parameter"), std::string::npos) << c.nome << ": " << mensagens;
            EXPECT_EQ(mensagens.find("Field"), std::string::npos) << c.nome << ": " << mensagens;
        }
}

// A duplicata of an invoice not yet printed would carry its title's provisional number
// ("PROV-1"): it waits for the invoice.
TEST_F(Impressao, ADuplicataWaitsForItsInvoicesNumber) {
    auto& w = abre(FRIGORIFICO);
    selecionaTodas();
    exec("UPDATE KALDO.CONFIG_KALDO SET IMPRIME_DUPLICATA = 'ex_impressao_duplicata_drubix'");
    limpaImpressoras();
    ui.clearRecords();
    w.b_imprime_duplicata->setEnabled(true);
    w.b_imprime_duplicata->userClick();
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_NE(ui.messages().back().text.find("ainda não tem número: imprima a nota antes da duplicata."), std::string::npos)
        << ui.messages().back().text;
    EXPECT_TRUE(impresso().empty());
}

// A boleto of an invoice not yet printed would carry no invoice number and its title's
// provisional one ("PROV-1"): both prints of the boleto dialog wait for the invoice.
TEST_F(Impressao, ABoletoWaitsForItsInvoicesNumber) {
    auto& w = abre(FRIGORIFICO);
    for (bool laser : {false, true}) {
        SCOPED_TRACE(laser ? "laser" : "pré-impresso");
        exec("UPDATE KALDO_FIN.PARAMETROS SET IMPRIME_BOLETO_LASER = :l WHERE CODIGO_EMPRESA = 1",
             binds({{"l", data::Value(laser ? 1 : 0)}}));
        ui.clearRecords();
        const std::string antes = valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO_BANCO IS NOT NULL");
        ui.onModal<TF_Nota_Faturada_Detalhe_Impressao>([&](TF_Nota_Faturada_Detalhe_Impressao& d) {
            d.CurrencyEdit1->setValue(237);
            d.CurrencyEdit1Exit();
            d.DBGrid1->view()->selectAll();
            d.boleto_1->setValue(12345);
            d.boleto_2->setValue(12345);
            (laser ? d.B_ImpressaoLaser : d.b_imprime)->userClick();
            d.b_Sair->userClick();
        });
        w.b_imprime_boleto->setEnabled(true);
        w.b_imprime_boleto->userClick();
        ASSERT_FALSE(ui.messages().empty());
        EXPECT_EQ(ui.messages().back().text,
                  "A nota fiscal do(s) pedido(s) 10211 ainda não tem número: imprima a nota antes do boleto.");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER WHERE NUMERO_TITULO_BANCO IS NOT NULL"), antes);
    }
}

// The pre-printed boleto layouts: the bank's layout name, the boleto dialog of the load list,
// every invoice chosen, the first boleto number typed twice.
TEST_F(Impressao, EveryBoletoLayoutPrintsTheDemoTitlesFromTheBoletoDialog) {
    numeraNotas();
    for (const Caso& c : casos(TipoImpressao::BoletoPreImpresso)) {
        SCOPED_TRACE(c.nome);
        exec("UPDATE KALDO_FIN.BANCO SET PROCEDURE_IMPRIME_BOLETO = :n WHERE CODIGO_BANCO = 237",
             binds({{"n", data::Value(std::string(c.nome))}}));
        auto& w = abre(FRIGORIFICO);
        ui.clearRecords();
        std::string texto;
        ui.onModal<TF_Nota_Faturada_Detalhe_Impressao>([&](TF_Nota_Faturada_Detalhe_Impressao& d) {
            d.CurrencyEdit1->setValue(237);
            d.CurrencyEdit1Exit();
            d.DBGrid1->view()->selectAll();
            d.boleto_1->setValue(12345);
            d.boleto_2->setValue(12345);
            size_t antes = d.RDprint.jobs().size();
            d.b_imprime->userClick();
            for (size_t j = antes; j < d.RDprint.jobs().size(); ++j)
                for (const print::Page& pagina : d.RDprint.jobs()[j].pages)
                    for (const std::string& l : pagina.grid())
                        if (l.find_first_not_of(' ') != std::string::npos) texto += l + "\n";
            d.b_Sair->userClick();
        });
        w.b_imprime_boleto->setEnabled(true);
        w.b_imprime_boleto->userClick();
        std::string mensagens;
        for (const auto& m : ui.messages()) mensagens += m.text + " | ";
        EXPECT_NE(texto.find("Mercado Central Paulista"), std::string::npos) << c.nome << " printed: " << texto << mensagens;
        faturamento->release();
        faturamento = nullptr;
    }
}

} // namespace
