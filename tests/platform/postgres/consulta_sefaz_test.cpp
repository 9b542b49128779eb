// The registry check of a load list's clients before billing, on both engines, while another
// workstation holds an order of the list: the order's line says what the database said (the
// rows held past the lock wait), not that the registry query failed, and the check goes on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "integrations/ConsultaClienteSefaz.h"
#include "integrations/testing/CadastroStandin.h"
#include "platform/data/Database.h"
#include "platform/net/testing/StandinServer.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/platform/postgres/Engines.h"

using namespace engines;
using data::Value;

namespace {

class ConsultaComTrava : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        if (IsSkipped()) return;
        espera = std::make_unique<LockWait>(300);
        rtl::setNow(rtl::DateTime::encode(2024, 6, 12, 10, 31));
        auto exec = [&](const std::string& sql, data::Params p = {}) {
            db->exec(sql, std::move(p));
            db->conn().commit();
        };
        exec("INSERT INTO KALDO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (1, 'FRIGORIFICO UM', '11222333000181')");
        exec("INSERT INTO KALDO_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO, EDOC_SENHA) "
             "VALUES (1, '127.0.0.1', :porta, 'MATRIZ', 'gerente', 's3nh@')",
             params({{"porta", Value(servidor.port())}}));
        exec("INSERT INTO KALDO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, CONSULTA_SIT_CLIENTE_SEFAZ, "
             "GERAR_NOTA_REMESSA) VALUES (1, 'VENDA', 1, 0)");
        exec("INSERT INTO KALDO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, SITUACAO, LOCAL_EXPEDICAO) "
             "VALUES (500, 1, 'A', 'L')");
        for (int c : {10, 20}) {
            exec("INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, CGC, UF, TIPO_PESSOA) "
                 "VALUES (:c, 'CLIENTE', :f, :cgc, 'SP', 'J')",
                 params({{"c", Value(c)}, {"f", Value("FANTASIA " + std::to_string(c))},
                         {"cgc", Value(c == 10 ? "60701190000104" : "22333444000181")}}));
            exec("INSERT INTO KALDO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, SEQUENCIAL_ROMANEIO, "
                 "SEQUENCIAL_CATEGORIA_PEDIDO, SITUACAO) VALUES (:s, 1, :c, 500, 1, 'A')",
                 params({{"s", Value(c / 10)}, {"c", Value(c)}}));
        }
        cadastro.registra("60701190000104", "SP", integrations::testing::Registro{.nome = "ALFA"});
        ligaJanelasDoFaturista(*db, janelas);
        ui.onEveryModal("TF_FaturamentoConsultaClienteSefaz", [](ui::Form& f) { f.close(); });
    }
    void TearDown() override {
        janelas.close();
        espera.reset();
        rtl::clearNow();
        StandInTest::TearDown();
    }

    std::unique_ptr<LockWait> espera;
    net::testing::StandinServer servidor;
    integrations::testing::CadastroStandin cadastro{servidor, "gerente", "s3nh@"};
    data::Database janelas{"Data_Base"};
    ui::testing::ScriptedDriver ui;
};

} // namespace

TEST_P(ConsultaComTrava, AnOrderHeldByAnotherWorkstationShowsTheLocksOwnMessage) {
    // the other workstation changed order 1 and has not ended its transaction
    auto outra = db->another();
    data::Params p;
    outra->execute("UPDATE KALDO_VEN.PEDIDO SET SITUACAO = 'A' WHERE SEQUENCIAL_PEDIDO = 1", p);

    std::unique_ptr<TF_FaturamentoConsultaClienteSefaz, void (*)(TF_FaturamentoConsultaClienteSefaz*)> d(
        new TF_FaturamentoConsultaClienteSefaz(nullptr), [](TF_FaturamentoConsultaClienteSefaz* x) { x->release(); });
    d->gerenciaConsultaClienteSefaz(500);
    outra->rollback();

    const auto& l = d->redtResultado->lines();
    ASSERT_GE(l.size(), 5u) << d->redtResultado->text();
    EXPECT_EQ(d->redtResultado->text().find("***ERRO NA CONSULTA A SEFAZ***"), std::string::npos)
        << d->redtResultado->text();
    // the order's line is the lock's message, in red
    EXPECT_EQ(l[3].rfind("ORA-00054: ", 0), 0u) << l[3];
    EXPECT_NE(l[3].find(postgres() ? "os registros estão em uso por outra estação de trabalho"
                                   : "base de dados ocupada: outra sessão está gravando"),
              std::string::npos)
        << l[3];
    EXPECT_EQ(d->redtResultado->lineColor(3), ui::rgb(255, 0, 0));
    // the check went on with the next order: on the server its row was free
    if (postgres()) { EXPECT_EQ(l[4], "|       2|      20-FANTASIA 20           | ISENTO          |     NÃO    |"); }
}

BRENVO_BOTH_ENGINES(ConsultaComTrava);
