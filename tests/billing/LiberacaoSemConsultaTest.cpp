// A load list whose clients the taxpayer registry could not answer (its server down): the
// clerk is asked whether to go on, and only a user allowed to release orders without the
// registry goes on, after confirming a database login.
#include <algorithm>

#include "billing/U_ExpedicaoLogin.h"
#include "billing/U_Faturamento.h"
#include "framework/bases/U_Login_Confirmacao.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/sqlite/Sqlite.h"
#include "tests/billing/JanelaFaturamento.h"

namespace {

constexpr const char* kPergunta =
    "Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para Faturar?";

struct Caso {
    const char* nome;
    bool continua;        // the answer to the question
    int permissao;        // LIBERA_PEDIDO_SEM_SINTEGRA of the clerk
    const char* senha;    // typed in the login dialog by a colleague; null: cancelled
    bool fatura;
};

class LiberacaoSemConsulta : public JanelaFaturamento {
protected:
    LiberacaoSemConsulta() {
        data::Driver d;
        d.attach = [](void* h) { return sqlite::attach(static_cast<sqlite3*>(h)); };
        d.login = [](const data::LoginRequest& r) -> std::unique_ptr<data::Connection> {
            return sqlite::openSession(static_cast<sqlite3*>(r.peerHandle), r.user, r.password);
        };
        data::setDriver(d);
        standin::createUser(mem.connection(), "CONFERENTE", "pa55", 60);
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
    // The case's colleague at the expedition login, when the case reaches it: the clerk's
    // name offered, nothing written yet; a refused password is given up.
    void loginDoColega(const Caso& c, bool& mostrado) {
        if (!c.continua || c.permissao != 1) return;
        ui.onModal<TF_ExpedicaoLogin>([this, c, &mostrado](TF_ExpedicaoLogin& l) {
            mostrado = true;
            EXPECT_EQ(l.Usuario->text(), "FATURISTA") << c.nome;
            EXPECT_FALSE(db.inTransaction()) << c.nome;
            if (!c.senha) return l.B_Cancela->click();
            l.Usuario->setText("conferente");
            l.Senha->setText(c.senha);
            l.B_OK->click();
            if (!l.Conectou) l.B_Cancela->click();
        });
    }
    long long notas() { return query("SELECT COUNT(*) FROM KALDO_MAT.NOTA_SAIDA").rows.at(0).at(0).integer(); }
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
        loginDoColega(c, loginMostrado);
        auto& f = abre();
        marca(f, 1);
        ui.answerNext(kPergunta, c.continua ? ui::Result_Yes : ui::Result_No);
        if (c.fatura) ui.answerNext("Confirma a geração do Faturamento ?", ui::Result_Yes);
        if (c.fatura) f.b_faturar->click();
        else EXPECT_THROW(f.b_faturar->click(), rtl::Abort) << c.nome;
        EXPECT_EQ(loginMostrado, c.continua && c.permissao == 1) << c.nome;
        if (c.continua && c.permissao != 1) {
            EXPECT_EQ(ui.lastMessage()->text, "Usuário sem permissão para Liberar Romaneio") << c.nome;
        }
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

// The release of an assembled load list to the expedition ("Grava" of the assembly tab): the
// questions and the colleague's login come before the save's first write, so the login's
// second session does not wait on it.
class LiberacaoExpedicao : public LiberacaoSemConsulta {
protected:
    LiberacaoExpedicao() {
        exec("UPDATE KALDO_VEN.PARAMETROS SET EXPEDICAO_MANUAL_SIMPLIFICADA = 1, UTILIZA_ORDEM_ENTREGA = 0");
        query("SELECT KALDO_VEN.SQ_ROMANEIO.NEXTVAL FROM DUAL");   // past the fixture's list 1
        romaneio({.seq = 50, .placa = "ABC1D23", .uf = "SP"});
        exec("UPDATE KALDO_VEN.ROMANEIO SET LOCAL_EXPEDICAO = 'L', EXPEDIDO = 0 WHERE SEQUENCIAL_ROMANEIO = 50");
        pedido(250, 50, "A");
        pedido(201, 0, "A");
        exec("UPDATE KALDO_VEN.PEDIDO SET CODIGO_CLIENTE = 20, CODIGO_MODALIDADE_FRETE = 0 "
             "WHERE SEQUENCIAL_PEDIDO IN (201, 250)");
        exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO = 201");
        exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1 WHERE SEQUENCIAL_PEDIDO IN (201, 250)");
        ui.onEveryModal("TF_ExpedicaoNovoConsultaClienteSefaz", [](ui::Form& d) { d.close(); });
    }
    // The assembly tab with order 201 ticked, on list `lista` ("Novo" or a number).
    TF_Faturamento& monta(const std::string& lista) {
        auto& f = abre();
        f.pgcPrincipal->selectPage(f.tbsRomaneio);
        const auto& itens = f.ComboRomaneio->items();
        auto it = std::find(itens.begin(), itens.end(), lista);
        EXPECT_NE(it, itens.end()) << lista;
        if (it != itens.end()) f.ComboRomaneio->select(int(it - itens.begin()));
        auto& q = *f.Q_PedidosExpedidos;
        EXPECT_TRUE(q.locate("SEQUENCIAL_PEDIDO", data::Value(201)));
        q.edit();
        q.fieldByName("SELECIONA").setInteger(1);
        q.post();
        f.btnAdicionarClick();
        return f;
    }
    void confirmaLogin(TF_Login_Confirmacao& l) {
        l.Usuario->setText("CONFERENTE");
        l.Senha->setText("pa55");
        l.B_OK->click();
    }
    long long valor(const std::string& sql) { return query(sql).rows.at(0).at(0).integer(); }
};

TEST_F(LiberacaoExpedicao, OnlyAPermittedUserWithAConfirmedLoginReleasesTheList) {
    const Caso casos[] = {
        {"declined", false, 1, "pa55", false},
        {"no permission", true, 0, "pa55", false},
        {"login cancelled", true, 1, nullptr, false},
        {"wrong password", true, 1, "errada", false},
        {"confirmed", true, 1, "pa55", true},
    };
    for (const Caso& c : casos) {
        ui.clearRecords();
        exec("UPDATE KALDO_RH.FUNCIONARIO SET LIBERA_PEDIDO_SEM_SINTEGRA = :p", binds({{"p", c.permissao}}));
        exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO = 201");
        bool loginMostrado = false;
        loginDoColega(c, loginMostrado);
        auto& f = monta("50");
        ui.answerNext("Deseja liberar o Romaneio para o Faturamento?", ui::Result_Yes);
        ui.answerNext("Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para "
                      "Expedição?",
                      c.continua ? ui::Result_Yes : ui::Result_No);
        if (c.fatura) f.btnGravaRomaneioClick();
        else EXPECT_THROW(f.btnGravaRomaneioClick(), rtl::Abort) << c.nome;
        EXPECT_EQ(loginMostrado, c.continua && c.permissao == 1) << c.nome;
        if (c.continua && c.permissao != 1) {
            EXPECT_EQ(ui.lastMessage()->text, "Usuário sem permissão para Liberar Romaneio") << c.nome;
        }
        EXPECT_EQ(valor("SELECT NVL(EXPEDIDO, 0) FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 50"),
                  c.fatura ? 1 : 0)
            << c.nome;
        EXPECT_EQ(f.Q_Pedido_RomaneioTMP->active(), !c.fatura) << c.nome;   // kept to release again
        EXPECT_EQ(f.btnGravaRomaneio->enabled(), !c.fatura) << c.nome;
        EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 50"), 2) << c.nome;
        EXPECT_FALSE(db.inTransaction()) << c.nome;
        EXPECT_TRUE(ui.scriptDone()) << c.nome;
        w->release();
        w = nullptr;
    }
}

// An overdue client's order goes on a new list once a colleague allowed to include it confirms
// the login; the release writes the colleague as the one who included it.
TEST_F(LiberacaoExpedicao, AnOverdueClientsOrderGoesOnANewListWithTheColleaguesLogin) {
    exec("UPDATE KALDO_VEN.PARAMETROS SET VALIDA_CLIENTE_DEV_ROMANEIO = 1");
    exec("INSERT INTO KALDO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, USERNAME, PERMITE_CLIENTE_DEV_ROMANEIO) "
         "VALUES (60, 'CONFERENTE', 1)");
    exec("INSERT INTO KALDO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) VALUES (1, 'CO', 'Boleto')");
    exec("INSERT INTO KALDO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, VALOR, CODIGO_CLIENTE, "
         "ID_ESPECIE_COBRANCA, CODIGO_EMPRESA_LOCAL, DATA_VENCIMENTO) VALUES (1, '77-1', 10, 20, 1, 1, SYSDATE - 30)");
    exec("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = 0");
    bool loginMostrado = false;
    ui.onModal<TF_Login_Confirmacao>([&](TF_Login_Confirmacao& l) {
        loginMostrado = true;
        EXPECT_FALSE(db.inTransaction());
        confirmaLogin(l);
    });
    auto& f = monta("Novo");
    std::int64_t numero = f.Q_RomaneioTMP->fieldByName("SEQUENCIAL_ROMANEIO").asInteger();
    ui.answerNext("Deseja liberar o Romaneio para o Faturamento?", ui::Result_Yes);
    ui.answerNext("possui título vencido desde", ui::Result_Yes);
    f.btnGravaRomaneioClick();
    EXPECT_TRUE(loginMostrado);
    auto r = query("SELECT SEQUENCIAL_ROMANEIO, USUARIO_INCLUSAO_ROMANEIO FROM KALDO_VEN.PEDIDO "
                   "WHERE SEQUENCIAL_PEDIDO = 201");
    EXPECT_EQ(r.rows.at(0).at(0).integer(), numero);
    EXPECT_EQ(r.rows.at(0).at(1), data::Value("CONFERENTE"));
    EXPECT_EQ(valor("SELECT NVL(EXPEDIDO, 0) FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " +
                    std::to_string(numero)),
              1);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(ui.scriptDone());
}

// A new list's clients the registry could not answer are asked about before anything of the
// list is written; declined, nothing of it stays.
TEST_F(LiberacaoExpedicao, ANewListWhoseClientsWentUnansweredIsAskedAbout) {
    auto& f = monta("Novo");
    ui.answerNext("Deseja liberar o Romaneio para o Faturamento?", ui::Result_Yes);
    ui.answerNext("Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio para Expedição?",
                  ui::Result_No);
    EXPECT_THROW(f.btnGravaRomaneioClick(), rtl::Abort);
    EXPECT_TRUE(ui.scriptDone());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO <> 50 AND SEQUENCIAL_ROMANEIO <> 1"),
              0);
    EXPECT_TRUE(query("SELECT SEQUENCIAL_ROMANEIO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 201").rows.at(0).at(0).isNull());
    EXPECT_EQ(f.Q_Pedido_RomaneioTMP->recordCount(), 1);
    EXPECT_FALSE(db.inTransaction());
}
