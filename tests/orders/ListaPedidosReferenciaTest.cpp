// The order list's query against the query it replaced (kept in ListaPedidosReferencia.cpp):
// the same orders and the same values in every column, on a small plant year, over the
// searches a clerk makes (the opening day, this month, a typed year, billed orders, an order
// number, a load list, one order opened for editing).
#include <gtest/gtest.h>

#include <set>

#include "bench/billing/PlantYear.h"
#include "database/StandIn.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/data/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/testing/ScriptedDriver.h"
#include "tests/orders/ListaPedidosReferencia.h"
#include "tests/support/MesmasLinhas.h"
#include "tests/support/PlanoConsulta.h"

using data::Value;
using rtl::DateTime;

namespace {

struct Busca {
    const char* nome;
    int periodo = 0;     // ComboPeriodo's item
    int data = 0;        // ComboData's item ("Emitidos", "Faturados")
    int campo = -1;      // ComboCampo's item, -1 for none
    std::string texto;
};

class PedidosComoAntes : public ::testing::Test {
protected:
    PedidosComoAntes() {
        db.attach(sqlite::attach(mem.handle()));
        mem.session().setUser("VENDAS", 9);
        mem.session().setSysdate(Value(bench::serverClock()));
        rtl::setNow(bench::serverClock());
        bench::generatePlantYear(mem.connection(), 0.01);
        bench::completeOrderList(mem.connection());
        mem.exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        mem.connection().commit();
        ui.acknowledgeOkBoxes();
    }
    ~PedidosComoAntes() override { rtl::clearNow(); }

    // The rows of the search `b` on the list's own query, or on `texto` in its place.
    support::Linhas procura(const Busca& b, const std::vector<std::string>* texto = nullptr) {
        auto* l = new TF_DigitacaoPedido(nullptr);
        l->show();
        if (texto) {
            data::Strings t;
            t = *texto;
            l->MainTableOriginal = t.text();
        }
        l->ComboData->setItemIndex(b.data);
        l->ComboPeriodo->select(b.periodo);
        if (b.periodo == 6) {
            l->edtData->setDate(bench::yearStart());
            l->edtDataFinal->setDate(bench::yearEnd());
        }
        if (b.campo >= 0) {
            l->ComboCampo->select(b.campo);
            l->Word_Search->setText(b.texto);
        }
        l->Localiza();
        support::Linhas r = support::linhasDe(*l->MainTable);
        l->release();
        return r;
    }
    std::string algum(const std::string& sql) {
        auto r = mem.query(sql);
        return r.rows.empty() ? std::string() : data::valueAsString(r.rows[0][0]);
    }

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    ui::testing::ScriptedDriver ui;
};

} // namespace

TEST_F(PedidosComoAntes, TheSearchesReturnTheOrdersAndValuesOfTheQueryTheyReplaced) {
    mem.exec("UPDATE KALDO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = 'B', ID_CONTRATO = 7 WHERE MOD(SEQUENCIAL_ITEM_PEDIDO, 9) = 0");
    mem.exec("UPDATE KALDO_VEN.PEDIDO SET QUANTIDADE_PREVISTA = 40 WHERE MOD(SEQUENCIAL_PEDIDO, 4) = 0");
    mem.exec("UPDATE KALDO_VEN.PEDIDO SET SEQUENCIAL_TABELA_PRECO = NULL WHERE MOD(SEQUENCIAL_PEDIDO, 13) = 0");
    mem.exec("DELETE FROM KALDO_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 3");   // items of a product no longer registered
    // sales teams: one whose orders the user sees, one where only the user's own, one the user is not in
    for (const char* t : {"INSERT INTO KALDO_VEN.EQUIPE_VENDA VALUES (1, 11, 'EQUIPE NORTE')",
                          "INSERT INTO KALDO_VEN.EQUIPE_VENDA VALUES (2, 12, 'EQUIPE SUL')",
                          "INSERT INTO KALDO_VEN.EQUIPE_VENDA VALUES (3, 13, 'EQUIPE LESTE')",
                          "INSERT INTO KALDO_VEN.EQUIPE_VENDA_USUARIO VALUES (1, 'VENDAS', 1)",
                          "INSERT INTO KALDO_VEN.EQUIPE_VENDA_USUARIO VALUES (2, 'VENDAS', 0)",
                          "UPDATE KALDO_VEN.PEDIDO SET ID_EQUIPE_VENDA = 1 + MOD(SEQUENCIAL_PEDIDO, 3)"
                          " WHERE MOD(SEQUENCIAL_PEDIDO, 5) = 0",
                          "UPDATE KALDO_VEN.PEDIDO SET USUARIO_DIGITACAO = 'VENDAS' WHERE MOD(SEQUENCIAL_PEDIDO, 10) = 0"})
        mem.exec(t);
    mem.connection().commit();
    const std::string pedido = algum("SELECT MAX(NUMERO_PEDIDO) FROM KALDO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1");
    const std::string romaneio = algum("SELECT MAX(SEQUENCIAL_ROMANEIO) FROM KALDO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1");
    const Busca buscas[] = {
        {"Hoje"},
        {"Este Mês", 4},
        {"the year", 6},
        {"billed in the year", 6, 1},
        {"order number", 6, 0, 0, pedido},
        {"load list", 6, 0, 2, romaneio},
    };
    const auto antigo = orders::referencia::SqlListaPedidos();
    for (const Busca& b : buscas) {
        support::Linhas antes = procura(b, &antigo);
        if (std::string(b.nome) != "Hoje") EXPECT_FALSE(antes.linhas.empty()) << b.nome;
        if (std::string(b.nome) == "the year") {
            // the year's orders hold orders of each team the user sees and none of the other
            std::set<std::string> equipes;
            size_t c = 0;
            while (antes.colunas[c] != "DESCRICAO_EQUIPE_VENDA") ++c;
            for (const auto& l : antes.linhas) equipes.insert(data::valueAsString(l[c]));
            EXPECT_EQ(equipes, (std::set<std::string>{"", "EQUIPE NORTE", "EQUIPE SUL"}));
        }
        support::esperaMesmasLinhas(procura(b), antes, b.nome);
    }
}

TEST_F(PedidosComoAntes, AnOrderOpenedForEditingIsReadAsBefore) {
    auto r = mem.query("SELECT MAX(SEQUENCIAL_PEDIDO) FROM KALDO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1");
    const Value chave = r.rows[0][0];
    r = mem.query("SELECT DATA_EMISSAO FROM KALDO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + data::valueAsString(chave));
    const DateTime dia = r.rows[0][0].dateTime().dateOnly();
    auto abre = [&](const std::vector<std::string>* texto) {
        auto* l = new TF_DigitacaoPedido(nullptr);
        l->origem = "CA";
        if (texto) {
            data::Strings t;
            t = *texto;
            l->MainTableOriginal = t.text();
        }
        EXPECT_TRUE(l->AbrePedido(Value(1), chave, dia));
        support::Linhas linhas = support::linhasDe(*l->MainTable);
        l->release();
        return linhas;
    };
    const auto antigo = orders::referencia::SqlListaPedidos();
    support::Linhas antes = abre(&antigo);
    ASSERT_EQ(antes.linhas.size(), 1u);
    support::esperaMesmasLinhas(abre(nullptr), antes, "Editar Pedido");
}

TEST_F(PedidosComoAntes, TheYearsSearchReadsNoLargeTableWhole) {
    auto* l = new TF_DigitacaoPedido(nullptr);
    l->show();
    l->ComboPeriodo->select(6);
    l->edtData->setDate(bench::yearStart());
    l->edtDataFinal->setDate(bench::yearEnd());
    l->Localiza();
    EXPECT_EQ(support::varreduras(mem.session(), *l->MainTable), std::vector<std::string>{})
        << support::planoDe(mem.session(), l->MainTable->text());
    l->release();
}
