// A load list whose clients the taxpayer registry could not answer (its server down): the
// clerk is asked whether to go on, and only a user allowed to release orders without the
// registry goes on, after confirming a database login.
#include "billing/U_ExpedicaoLogin.h"
#include "billing/U_Faturamento.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sqlite/Sqlite.h"
#include "tests/billing/JanelaFaturamento.h"

namespace {

constexpr const char* kPergunta =
    "Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para Faturar?";

class LiberacaoSemConsulta : public JanelaFaturamento {
protected:
    LiberacaoSemConsulta() {
        data::Driver d;
        d.attach = [](void* h) { return sqlite::attach(static_cast<sqlite3*>(h)); };
        d.login = [](const data::LoginRequest& r) -> std::unique_ptr<data::Connection> {
            return sqlite::openSession(static_cast<sqlite3*>(r.peerHandle), r.user, r.password);
        };
        data::setDriver(d);
        standin::createUser(mem.connection(), "CONFERENTE", "Pa55", 60);
        for (const char* l : {
                 "INSERT INTO KALDO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA, UF, CGC, TIPO_PESSOA) "
                 "VALUES (20, 'MERCADO BOM', 'BOM', 'SP', '60701190000104', 'J')",
                 "INSERT INTO KALDO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (1, '100', 'PICANHA')",
                 "INSERT INTO KALDO.CONFIG_KALDO (FORMA_FATURAMENTO, ATIVA_LOG_AUDITORIA) VALUES ('N', 1)",
                 "UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = 1",
                 // the manager that answers the registry is not there
                 "INSERT INTO KALDO_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO, "
                 "EDOC_SENHA) VALUES (1, '127.0.0.1', 1, 'MATRIZ', 'gerente', 's3nh@')",
                 "INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, LIBERA_PEDIDO_SEM_SINTEGRA) "
                 "VALUES (7, 'FATURISTA', 0)"})
            exec(l);
        romaneio({.seq = 1, .placa = "ABC1D23", .uf = "SP", .lacre = "L1"});
        pedido(101, 1, "A");
        exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 20 WHERE SEQUENCIAL_PEDIDO = 101");
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET VALOR_UNITARIO = 25, TIPO_UNIDADE_MEDIDA = 'U', EXPEDIDO = 1, "
             "QUANTIDADE_PESO = 10, MODO_EMBARQUE = 'B'");
        ui.onEveryModal("TF_FaturamentoConsultaClienteSefaz", [](ui::Form& d) { d.close(); });
    }
    ~LiberacaoSemConsulta() override { data::setDriver({}); }
    long long notas() { return query("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA").rows.at(0).at(0).integer(); }
};

struct Caso {
    const char* nome;
    bool continua;        // the answer to the question
    int permissao;        // LIBERA_PEDIDO_SEM_SINTEGRA of the clerk
    const char* senha;    // typed in the login dialog by a colleague; null: cancelled
    bool fatura;
};

} // namespace

TEST_F(LiberacaoSemConsulta, OnlyAPermittedUserWithAConfirmedLoginBillsTheList) {
    const Caso casos[] = {
        {"declined", false, 1, "Pa55", false},
        {"no permission", true, 0, "Pa55", false},
        {"login cancelled", true, 1, nullptr, false},
        {"confirmed", true, 1, "Pa55", true},
    };
    for (const Caso& c : casos) {
        ui.clearRecords();
        exec("UPDATE KALDO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = :p", binds({{"p", c.permissao}}));
        bool loginMostrado = false;
        if (c.continua && c.permissao == 1) ui.onModal<TF_ExpedicaoLogin>([&](TF_ExpedicaoLogin& l) {
            loginMostrado = true;
            EXPECT_EQ(l.Usuario->text(), "FATURISTA") << c.nome;
            if (!c.senha) return l.B_Cancela->click();
            l.Usuario->setText("conferente");
            l.Senha->setText(c.senha);
            l.B_OK->click();
        });
        auto& f = abre();
        marca(f, 1);
        ui.answerNext(kPergunta, c.continua ? ui::Result_Yes : ui::Result_No);
        if (c.fatura) ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_Yes);
        if (c.fatura) f.b_faturar->click();
        else EXPECT_THROW(f.b_faturar->click(), rtl::Abort) << c.nome;
        EXPECT_EQ(loginMostrado, c.continua && c.permissao == 1) << c.nome;
        if (c.continua && c.permissao != 1)
            EXPECT_EQ(ui.lastMessage()->text, "Usuário sem permissão para Liberar Romaneio") << c.nome;
        EXPECT_EQ(notas(), c.fatura ? 1 : 0) << c.nome;
        // the order is marked not consulted, the client's occurrence says why
        EXPECT_EQ(query("SELECT SITUACAO_SEFAZ_FATURAMENTO FROM KALDO_VEN.PEDIDO").rows.at(0).at(0), data::Value("N"))
            << c.nome;
        EXPECT_FALSE(db.inTransaction()) << c.nome;
        EXPECT_TRUE(ui.scriptDone()) << c.nome;
        w->release();
        w = nullptr;
    }
    EXPECT_EQ(query("SELECT COUNT(*) FROM KALDO_FIN.OCORRENCIA_CLIENTE WHERE HISTORICO LIKE 'Não foi possível efetuar "
                    "a consulta na Sefaz%'")
                  .rows.at(0)
                  .at(0)
                  .integer(),
              4);
}
