// Saves of the billing window that tell the clerk "done", on both engines, read back from
// another workstation's session: "Concluir Expedição", "Gerar MDFe" and the clean-up of the
// pending file sends after a billing are committed when the command returns, and the other
// session can change the same rows at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "billing/U_Faturamento.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/platform/postgres/Engines.h"

using namespace engines;
using data::Value;

namespace {

const rtl::DateTime kAgora = rtl::DateTime::encode(2024, 6, 12, 10, 30);

class Gravacoes : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        if (IsSkipped()) return;
        espera = std::make_unique<LockWait>(1500);   // another session's lock is met at once
        rtl::setNow(kAgora);
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE, CGC) "
             "VALUES (1, 'FRIGORIFICO UM', 'FRIG', '11.222.333/0001-81')");
        exec("INSERT INTO KALDO_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (1)");
        exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO) VALUES (1, 'VENDA')");
        exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF) VALUES (20, 'MERCADO BOM', 'SP')");
        exec("INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (1, '100', 'PICANHA')");
        exec("INSERT INTO KALDO.CONFIG_KALDO (FORMA_FATURAMENTO, ATIVA_LOG_AUDITORIA) VALUES ('N', 1)");
        // the windows' session, as the host hands it to the library
        ligaJanelasDoFaturista(*db, janelas, Value(kAgora));
        outra = db->another();
        ui.acknowledgeOkBoxes();
    }
    void TearDown() override {
        if (w) w->release();
        janelas.close();
        outra.reset();
        espera.reset();
        rtl::clearNow();
        StandInTest::TearDown();
    }

    // Rows as the plant left them: saved.
    void exec(const std::string& sql, data::Params p = {}) {
        db->exec(sql, std::move(p));
        db->conn().commit();
    }
    // What the other workstation reads.
    long long conta(const std::string& sql) {
        data::Params p;
        data::ResultSet r;
        outra->execute(sql, p, &r);
        return data::valueAsInteger(r.rows.at(0).at(0));
    }
    // The other workstation changes `sql`'s rows at once (nothing of this session holds them);
    // "" when it could, else its error.
    std::string outraGrava(const std::string& sql) {
        std::string erro = errorOf(*outra, sql);
        outra->rollback();
        return erro;
    }

    // A load list of today ready to bill, each order approved with one item of 10 at 25.0 for
    // client 20.
    void lista(int seq, std::initializer_list<int> pedidos, int transportadora = 0) {
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, PLACA_VEICULO, UF_PLACA, "
             "NUMERO_LACRE, CODIGO_MODALIDADE_FRETE, SEQUENCIAL_TRANSPORTADORA, EXPEDIDO) "
             "VALUES (:s, 1, :d, 'A', 'ABC1D23', 'SP', 'L1', 0, :t, 1)",
             params({{"s", Value(seq)},
                     {"d", Value(rtl::DateTime::encode(2024, 6, 12, 8, 0))},
                     {"t", transportadora ? Value(transportadora) : Value()}}));
        for (int p : pedidos) {
            exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, "
                 "SITUACAO, SEQUENCIAL_CATEGORIA_PEDIDO, REENTREGA, EXPEDIDO, CODIGO_CLIENTE) "
                 "VALUES (:p, :p, 1, :r, 'A', 1, 0, 1, 20)",
                 params({{"p", Value(p)}, {"r", Value(seq)}}));
            exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                 "QUANTIDADE, QUANTIDADE_FATURAR, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO, QUANTIDADE_PESO, "
                 "MODO_EMBARQUE) VALUES (:p, :p, 1, 10, 10, 25, 'U', 1, 10, 'B')",
                 params({{"p", Value(p)}}));
        }
    }

    TF_Faturamento& abre() {
        w = new TF_Faturamento(nullptr);
        w->show();
        for (auto* cb : {w->cbAptos, w->cbFaturados, w->cbAutorizados}) cb->setChecked(true);
        return *w;
    }

    std::unique_ptr<LockWait> espera;
    data::Database janelas{"Data_Base"};
    std::unique_ptr<data::Connection> outra;
    ui::testing::ScriptedDriver ui;
    TF_Faturamento* w = nullptr;
};

} // namespace

// "Concluir Expedição" → Sim: the other workstation reads the order dispatched and can change
// its items at once (before, on the server, it waited for them and read them not dispatched).
TEST_P(Gravacoes, ConcluirExpedicaoIsReadDispatchedByAnotherSession) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET EXPEDICAO_MANUAL_SIMPLIFICADA = 1");
    exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, EXPEDIDO) VALUES (7, 1, 'A', 0)");
    for (int item : {71, 72})
        exec("INSERT INTO KALDO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
             "MODO_EMBARQUE, EXPEDIDO) VALUES (:i, 7, 1, 5, 'B', 0)",
             params({{"i", Value(item)}}));
    auto& f = abre();
    f.edtPedidoExpedicao->setText("7");
    f.btnLocalizaPedidosClick();
    ASSERT_EQ(f.Q_Item_Pedido->recordCount(), 2);
    ui.answerNext("Deseja concluir a expedição do pedido?", ui::Result_Yes);
    f.sendKey(ui::key::F5);
    EXPECT_EQ(f.edtPedidoExpedicao->text(), "");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = 7 AND EXPEDIDO = 1"), 2);
    EXPECT_EQ(conta("SELECT EXPEDIDO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 7"), 1);
    EXPECT_EQ(outraGrava("UPDATE KALDO_VEN.ITEM_PEDIDO SET QUANTIDADE = 6 WHERE SEQUENCIAL_PEDIDO = 7"), "");
    EXPECT_FALSE(janelas.transactionActive());
    EXPECT_TRUE(ui.scriptDone());
}

// "Gerar MDFe" says "Operação concluída." once the manifest is there for everyone.
TEST_P(Gravacoes, GerarMDFeIsReadByAnotherSession) {
    exec("INSERT INTO KALDO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC, ID_ENTIDADE, "
         "GERAR_CONHECIMENTO_TRANSPORTE) VALUES (5, 'TRANSPORTES SUL', '99.888.777/0001-00', 50, 1)");
    exec("INSERT INTO KALDO_VEN.ENTIDADE (ID_ENTIDADE, NOME, ATIVA) VALUES (50, 'TRANSPORTES SUL', 1)");
    exec("INSERT INTO KALDO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF, CODIGO_IBGE) VALUES (9001, 'São Paulo', 'SP', '3550308')");
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME) VALUES (30, 'ZE DA ESTRADA')");
    lista(1, {101}, 5);
    exec("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'F'");
    exec("UPDATE KALDO_VEN.ROMANEIO SET CODIGO_MOTORISTA = 30");
    exec("INSERT INTO KALDO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SITUACAO, VALOR_TOTAL, DEST_CODIGO_MUNICIPIO, DEST_UF) "
         "VALUES (501, 'A', 1234.5, '3550308', 'SP')");
    exec("INSERT INTO KALDO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
         "DATA_SAIDA, SEQUENCIAL_ROMANEIO, ORIGEM, ID_NOTA_FISCAL, PESO_BRUTO) VALUES (1, 1, 101, 1, 'I', :d, 1, 'A', 501, 321)",
         params({{"d", Value(rtl::DateTime::encode(2024, 6, 12))}}));
    auto& f = abre();
    f.pgcPrincipal->selectPage(f.tbsMDFe);
    ASSERT_EQ(f.Q_MDFe->recordCount(), 1);
    f.Q_MDFe->edit();
    f.Q_MDFe->fieldByName("SELECAO").setInteger(1);
    f.Q_MDFe->post();
    f.btnGerarMDFe->click();
    ASSERT_EQ(ui.lastMessage()->text, "Operação concluída.");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = 1"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_FIS.MDFE_DOCUMENTO"), 1);
    EXPECT_EQ(outraGrava("UPDATE KALDO_FIS.MDFE SET SITUACAO_MDFE = SITUACAO_MDFE WHERE SEQUENCIAL_ROMANEIO = 1"), "");
    EXPECT_FALSE(janelas.transactionActive());
}

// After a billing its orders' pending file sends are deleted for everyone, and their rows are
// free at once.
TEST_P(Gravacoes, TheCleanUpAfterABillingIsReadByAnotherSession) {
    lista(1, {101, 102});
    exec("INSERT INTO KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO VALUES (1, 101, 0)");
    exec("INSERT INTO KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO VALUES (2, 102, 1)");
    auto& f = abre();
    ASSERT_TRUE(f.Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", Value(1)));
    f.Q_Romaneio->edit();
    f.Q_Romaneio->fieldByName("SELECAO_EDOC").setInteger(1);
    f.Q_Romaneio->post();
    ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_Yes);
    f.b_faturar->click();
    ASSERT_EQ(ui.lastMessage()->text, "Processamento Concluído!");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = 1"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO"), 1);   // the pending send went
    EXPECT_EQ(outraGrava("UPDATE KALDO_VEN.ENVIO_ARQUIVO_FATURAMENTO SET SITUACAO_ENVIO = 1"), "");
    EXPECT_FALSE(janelas.transactionActive());
}

BRENVO_BOTH_ENGINES(Gravacoes);
