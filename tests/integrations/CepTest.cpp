// The registry window used by a clerk, and the postal-code lookup behind it.
#include "Fixture.h"

#include <cstdlib>

#include "integrations/U_CEP.h"
#include "integrations/U_SEFAZ.h"
#include "integrations/testing/CepStandin.h"
#include "platform/ui/Form.h"

namespace {

using integrations::testing::Registro;

class Cep : public Integracoes {
protected:
    Cep() {
        setenv("BRENVO_CEP_SERVIDOR", servico.servidor().c_str(), 1);
        setenv("BRENVO_CEP_HASH", "hash-da-instalacao", 1);
        servico.conhece({"3550308", "01001000", "PRAÇA DA SÉ", "SP", "SÃO PAULO", "SÉ"});
        cadastro.registra("60701190000104", "SP",
                          Registro{.nome = "ALFA", .logradouro = "PC DA SE", .numero = "1", .bairro = "CENTRO",
                                   .municipio = "SAO PAULO", .cep = "01001000"});
        cadastro.registra("99888777000100", "SP", Registro{.nome = "BETA", .cep = "09999000"});
    }
    ~Cep() override {
        // The environment belongs to the whole process, so the values would otherwise carry over
        // into later tests.
        unsetenv("BRENVO_CEP_SERVIDOR");
        unsetenv("BRENVO_CEP_HASH");
    }
    // Runs the clerk's query: the state chosen and "Prosseguir"; `depois` sees the window.
    int consultaNova(const std::string& cnpj, std::function<void(TF_SEFAZ&)> depois) {
        // The handler must be in place before ConsultaNovoCNPJ, which shows the window and returns
        // only once it is closed.
        ui.onModal<TF_SEFAZ>([depois](TF_SEFAZ& s) {
            s.cmbUF->setItemIndex(25);   // SP
            s.btnProsseguir->click();
            depois(s);
        });
        return janela->ConsultaNovoCNPJ(1, cnpj);
    }
    integrations::testing::CepStandin servico;
    ui::Released<TF_SEFAZ> janela{new TF_SEFAZ(nullptr)};
};

TEST_F(Cep, TheClerkMayTakeTheAddressOfThePostalCode) {
    bool painel = false;
    std::string segundo;
    int r = consultaNova("60701190000104", [&](TF_SEFAZ& s) {
        painel = s.pnlResultado->visible() && s.btnConfirmar->enabled();
        segundo = s.R_endereco2->caption();
        s.R_endereco2->setChecked(true);
        s.btnConfirmar->click();
    });
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(painel);
    EXPECT_EQ(segundo, "PRAÇA DA SÉ SÉ SÃO PAULO-SP");
    EXPECT_EQ(janela->XMLCadastro.Endereco, "PRAÇA DA SÉ");
    // The registry's number 1 is not carried over: a postal code describes a street, not a
    // building.
    EXPECT_EQ(janela->XMLCadastro.Numero, "");
    EXPECT_EQ(janela->XMLCadastro.Cidade, "SÃO PAULO");
    // The postal code and its town went into the ERP's tables.
    EXPECT_EQ(linhas("SELECT C.CEP, C.LOGRADOURO, C.BAIRRO, D.DESCRICAO, D.UF, D.CODIGO_MUNICIPIO_IBGE FROM KALDO_FIN.CEP C "
                     "JOIN KALDO_FIN.CIDADE D ON D.ID_CIDADE = C.CODIGO_CIDADE"),
              (std::vector<std::vector<std::string>>{{"01001-000", "PRAÇA DA SÉ", "SÉ", "SÃO PAULO", "SP", "3550308"}}));
    EXPECT_EQ(servico.chamadas().front(),
              (std::vector<std::string>{"ConsultaCep", "pHashAut=hash-da-instalacao", "cep=01001000", "pInfo="}));
}

TEST_F(Cep, AnUnknownPostalCodeLeavesOnlyTheRegistryAddress) {
    bool segundoHabilitado = true;
    int r = consultaNova("99888777000100", [&](TF_SEFAZ& s) {
        segundoHabilitado = s.R_endereco2->enabled();
        s.btnConfirmar->click();
    });
    // 3 is the result with the registry's address kept; taking the postal code's address gave 0
    // above.
    EXPECT_EQ(r, 3);
    EXPECT_FALSE(segundoHabilitado);
    EXPECT_EQ(janela->XMLCadastro.Nome, "BETA");
}

TEST_F(Cep, AServiceThatFailsOffersANewQuery) {
    servico.falha(true);
    // Answering No ends the query with result 9.
    ui.answerNext("Deseja efetuar nova consulta?", ui::Result_No);
    EXPECT_EQ(consultaNova("60701190000104", [](TF_SEFAZ&) {}), 9);
}

TEST_F(Cep, TheLookupFindsAddressesAndAKnownTownIsReused) {
    // Same name and state as the service's town, so the lookup must take ID 77 and not add a
    // second town.
    exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (77, 'SÃO PAULO', 'SP')");
    ui::Released<TF_CEP> cep(new TF_CEP(nullptr));
    ui.onModal<TF_CEP>([](TF_CEP& c) {
        // Part of the town's name is enough to find it.
        c.edtMunic->setText("PAULO");
        c.B_Localizar->click();
        EXPECT_EQ(c.CDS->recordCount(), 1);
        c.B_OK->click();
    });
    EXPECT_EQ(cep->Pesquisa(), 0);
    EXPECT_EQ(cep->Dados.IDCidade, 77);
    EXPECT_EQ(valor("SELECT CODIGO_CIDADE FROM KALDO_FIN.CEP"), "77");
    EXPECT_EQ(cep->Consulta("01001000"), -1);   // not "#####-###"
    ui.onModal<TF_CEP>([](TF_CEP& c) { c.B_Cancela->click(); });
    // Cancelling gives -2, distinct from the -1 of a badly formatted code.
    EXPECT_EQ(cep->Pesquisa(), -2);
}

} // namespace
