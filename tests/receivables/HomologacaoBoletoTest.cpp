// The homologation check of the account of the demo's boletos, run by the engine for the
// title window: the key stored while in homologation, then compared once homologated.
#include "BoletoFixture.h"

#include "framework/bases/U_Preview.h"
#include "framework/routines/Chaves.h"
#include "receivables/U_Rel_DivergenciaHomologacao.h"
#include "receivables/U_ValidacaoHomologacaoBoleto.h"

namespace {

class HomologacaoBoleto : public BoletoDemo {
protected:
    HomologacaoBoleto() {
        exec("UPDATE KALDO_FIN.HOMOLOGACAO_BOLETO SET ID_HOMOLOGACAO_BOLETO = 1, HOMOLOGADO = NULL");
        titulo = std::to_string(titulos(10211).at(0));
        U_KALDO::LimpaClausulaIn(10);
        U_KALDO::InsereClausulaIn(10, data::Value(std::stoll(titulo)));
        ui.onEveryModal("TF_Preview", [this](ui::Form& p) {
            ++relatorios;
            p.close();
        });
    }
    // One run for the title window; whether it filed a boleto.
    bool gera() {
        auto& m = motor(10211);
        m.ImpressaoBoletoPelaTelaTituloReceber = true;
        m.Faturamento = 1;
        const std::string antes = boletos();
        m.GerarBoleto("M", "I", 0, rtl::date(), "Justificativa", true, false, false);
        return boletos() != antes;
    }
    std::string boletos() { return valor("SELECT COUNT(*) FROM KALDO_FIN.TITULO_RECEBER_BOLETO"); }
    std::string divergencias() {
        std::string t;
        for (const auto& r : mem.query("SELECT CAMPO_ALTERADO, VALOR_ANTIGO, VALOR_NOVO FROM "
                                       "KALDO_FIN.DIVERGENCIA_HOMOLOGACAO_BOLETO ORDER BY 1")
                                 .rows)
            t += data::valueAsString(r[0]) + ":" + data::valueAsString(r[1]) + ">" + data::valueAsString(r[2]) + ";";
        return t;
    }
    bool mostrou(const std::string& texto) const {
        for (const auto& m : ui.messages())
            if (m.text == texto) return true;
        return false;
    }
    std::string titulo;
    int relatorios = 0;
};

TEST_F(HomologacaoBoleto, AccountInHomologationStoresItsKey) {
    EXPECT_TRUE(gera());
    EXPECT_TRUE(mostrou("ATENÇÃO! Conta Corrente em Homologação!"));
    EXPECT_EQ(valor("SELECT HOMOLOGADO || '/' || VERSAO_CHAVE_BOLETO || '/' || USUARIO_CHAVE_BOLETO "
                    "FROM KALDO_FIN.HOMOLOGACAO_BOLETO"),
              "0/1/DEMO");
    EXPECT_EQ(valor("SELECT TIPO || SEQUENCIAL_TITULO_RECEBER FROM KALDO_FIN.HISTORICO_HOMOLOGACAO"), "B" + titulo);
    // Enciphered: the plain values do not show.
    const std::string chave = valor("SELECT CHAVE_BOLETO FROM KALDO_FIN.HOMOLOGACAO_BOLETO");
    EXPECT_FALSE(chave.empty());
    EXPECT_EQ(chave.find("COBRAN"), std::string::npos);
}

TEST_F(HomologacaoBoleto, HomologatedAccountComparesEveryValue) {
    ASSERT_TRUE(gera());
    exec("UPDATE KALDO_FIN.HOMOLOGACAO_BOLETO SET HOMOLOGADO = 1");
    // Unchanged: no divergence and a new boleto.
    EXPECT_TRUE(gera());
    EXPECT_EQ(divergencias(), "");
    EXPECT_EQ(relatorios, 0);
    EXPECT_FALSE(motor(10211).VDivergenciaHomologacao);

    // One value changed: one divergence, the refusal and the report; no boleto.
    exec("UPDATE KALDO_FIN.ESPECIE_COBRANCA SET CARTEIRA = '10' WHERE ID_ESPECIE_COBRANCA = 1");
    EXPECT_FALSE(gera());
    EXPECT_EQ(divergencias(), "Carteira:>10;");
    EXPECT_TRUE(mostrou("Chave inválida! Não é possível gerar o boleto porque a parametrização homologada foi "
                        "alterada!"));
    EXPECT_EQ(relatorios, 1);
    // on letter paper with margins of a quarter inch
    {
        TF_Rel_DivergenciaHomologacao rel(nullptr);
        const report::PageSetup& pagina = rel.ppR_DivergenciaHomologacao.page;
        EXPECT_DOUBLE_EQ(pagina.width, 215.9);
        for (double m : {pagina.marginLeft, pagina.marginTop, pagina.marginRight, pagina.marginBottom})
            EXPECT_DOUBLE_EQ(m, 6.35);
    }
    EXPECT_TRUE(motor(10211).VDivergenciaHomologacao);
    EXPECT_FALSE(db.inTransaction());   // the divergences are written for good
    // The stored key stays frozen: the same difference again.
    EXPECT_FALSE(gera());
    EXPECT_EQ(divergencias(), "Carteira:>10;");

    // The agency post of the account belongs to the key too.
    exec("UPDATE KALDO_FIN.ESPECIE_COBRANCA SET CARTEIRA = NULL WHERE ID_ESPECIE_COBRANCA = 1");
    exec("UPDATE KALDO_FIN.CONTA_CORRENTE SET POSTO_AGENCIA = '07' WHERE SEQUENCIAL_CONTA_CORRENTE = 2371");
    EXPECT_FALSE(gera());
    EXPECT_EQ(divergencias(), "Posto Agência:>07;");
}

TEST_F(HomologacaoBoleto, HomologatedWithoutKeyOrOtherVersion) {
    exec("UPDATE KALDO_FIN.HOMOLOGACAO_BOLETO SET HOMOLOGADO = 1, CHAVE_BOLETO = NULL");
    EXPECT_FALSE(gera());
    EXPECT_EQ(divergencias(), "ALTERAÇÃO NA QUANTIDADE DE REGISTRO QUE COMPÕEM A CHAVE:-1>57;");
    bool erro = false;
    for (const auto& m : ui.messages())
        if (m.text == "Houve Alteração na quantidade de registro que compõem a chave de homologação!")
            erro = m.title == ".:: Erro ::.";
    EXPECT_TRUE(erro);
    // A key of another version is not compared.
    exec("UPDATE KALDO_FIN.HOMOLOGACAO_BOLETO SET VERSAO_CHAVE_BOLETO = 2");
    EXPECT_TRUE(gera());
    EXPECT_EQ(divergencias(), "");
}

TEST_F(HomologacaoBoleto, NoRowNoCheck) {
    exec("DELETE FROM KALDO_FIN.HOMOLOGACAO_BOLETO");
    EXPECT_TRUE(gera());
    EXPECT_FALSE(mostrou("ATENÇÃO! Conta Corrente em Homologação!"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_FIN.HISTORICO_HOMOLOGACAO"), "0");
}

TEST(ChaveHomologacao, FiftyEightLabelsTwoSharingOne) {
    const auto& r = RotulosChaveHomologacao();
    ASSERT_EQ(r.size(), 58u);
    EXPECT_EQ(r[44], "Conta Correspondente");
    EXPECT_EQ(r[50], "Conta Correspondente");
    EXPECT_EQ(r[57], "Exibir Aviso de Término da Faixa");
}

} // namespace
