// A box that waits on the clerk holds nothing another workstation needs, on both engines: while
// the titles list's "Boleto" tells why a title cannot have its boleto, another session writes the
// same title at once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "database/StandIn.h"
#include "framework/bases/U_Pesquisa.h"
#include "platform/data/Database.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "tests/platform/postgres/Engines.h"
#include "tests/receivables/CadastroReceber.h"

using namespace engines;

namespace {

// The scripted driver that runs `enquantoEspera` while a box is up.
class Espera : public ui::testing::ScriptedDriver {
public:
    std::function<void(const ui::MessageRequest&)> enquantoEspera;
    ui::ModalResult messageBox(ui::MessageRequest& req) override {
        if (enquantoEspera) enquantoEspera(req);
        return ScriptedDriver::messageBox(req);
    }
};

class CaixaComGravacaoAberta : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        if (!db) return;
        const rtl::DateTime hoje = rtl::DateTime::encode(2024, 6, 12);
        for (const char* sql : cadastroReceber()) db->exec(sql);
        db->exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (6, 'CA', 'CARTEIRA')");
        db->exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, CODIGO_CLIENTE, "
                 "DATA_VENCIMENTO, DATA_VENCIMENTO_ORIGINAL, DATA_EMISSAO, ORIGEM, SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPRESA, "
                 "CODIGO_EMPRESA_LOCAL, CODIGO_EMPENHO, CODIGO_INDICE, SITUACAO_APROVACAO, USUARIO_CRIACAO, DATA_CRIACAO, "
                 "ID_ESPECIE_COBRANCA, MANUAL) VALUES (1, '1', 1000, 10, :venc, :venc, :em, 'D', 1, 1, 1, 310, 1, 'P', "
                 "'RECEBEDOR', :em, 6, 1)",
                 params({{"venc", data::Value(rtl::DateTime::encode(2024, 6, 20))}, {"em", data::Value(hoje.addDays(-5))}}));
        db->conn().commit();
        auto c = db->another();
        dialect::Session* s = standin::sessionOf(*c);
        s->setUser("RECEBEDOR", 7);
        s->setSysdate(data::Value(hoje.addDays(10.5 / 24)));
        janelas.attach(std::move(c));
        data::Params empresa;
        empresa["e"].value = data::Value(1);
        janelas.execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(:e); END;", empresa);
        janelas.commitActive();   // as the host hands the session over
        rtl::setNow(hoje.addDays(10.5 / 24));
        F_PesquisaGlobal = new TF_PesquisaGlobal(nullptr);
        ui.acknowledgeOkBoxes();
    }
    void TearDown() override {
        if (lista) lista->release();
        if (F_PesquisaGlobal) F_PesquisaGlobal->release();
        F_PesquisaGlobal = nullptr;
        janelas.close();
        rtl::clearNow();
        StandInTest::TearDown();
    }
    data::Database janelas{"Data_Base"};
    Espera ui;
    TF_Titulo_Receber_Novo* lista = nullptr;
};

// The batch records a title's reason and shows no box of its own: when it returns, another
// clerk saves the same title at once and reads the reason.
TEST_P(CaixaComGravacaoAberta, TheBoletoBatchLeavesTheTitleFreeForAnotherClerk) {
    lista = new TF_Titulo_Receber_Novo(nullptr);
    lista->show();
    lista->CheckBox2->setChecked(true);
    lista->B_PesquisaClick();
    lista->btnSelecionarTodosClick();
    ui.answerNext("Confirma a geração do boleto do Título selecionado?", ui::Result_Yes);
    LockWait curta(1000);
    auto outra = db->another();
    lista->B_Boleto->click();
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(errorOf(*outra, "UPDATE KALDO_FIN.TITULO_RECEBER SET OBSERVACAO = 'outra estação' "
                              "WHERE SEQUENCIAL_TITULO_RECEBER = 1"),
              "");
    outra->commit();
    data::ResultSet r;
    data::Params p;
    outra->execute("SELECT MENSAGEM FROM KALDO_FIN.TITULO_RECEB_INCONSISTENCIA WHERE SEQUENCIAL_TITULO_RECEBER = 1", p, &r);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(data::valueAsString(r.rows[0][0]),
              "Somente é permitido gerar boletos para títulos de Espécie Cobrança do Tipo Cobrança!");
    EXPECT_EQ(data::valueAsString(db->one("SELECT OBSERVACAO FROM KALDO_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 1")),
              "outra estação");
}

BRENVO_BOTH_ENGINES(CaixaComGravacaoAberta);

} // namespace
