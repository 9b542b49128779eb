// The purchase-invoice window drawn by the Qt renderer offscreen on a clerk's 1366 x 768 screen.
#include <QAbstractButton>
#include <QHeaderView>
#include <QTableView>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/qt/QtDriver.h"
#include "tests/purchases/Detalhe.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

bool telaPequena() {
    static const bool pronto = [] {
        const auto f = std::filesystem::temp_directory_path() / "brenvo-compras-tela-1366.json";
        std::ofstream(f) << "{\"screens\": [{\"name\": \"tela\", \"x\": 0, \"y\": 0, \"width\": 1366, \"height\": 768, "
                            "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}";
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + f.string()).c_str(), 1);
        return true;
    }();
    return pronto;
}

class TelaPequena : public Detalhe {
protected:
    // The control's rectangle in its window's coordinates, and the part of it its parents leave
    // in sight.
    QRect naJanela(const ui::Control* c) {
        QWidget* x = qt.widgetOf(c);
        return QRect(x->mapTo(x->window(), QPoint(0, 0)), x->size());
    }
    QRect visivel(const ui::Control* c) {
        QWidget* x = qt.widgetOf(c);
        QRect r = naJanela(c);
        for (QWidget* p = x->parentWidget(); p; p = p->parentWidget())
            r &= QRect(p->mapTo(x->window(), QPoint(0, 0)), p->size());
        return r;
    }
    bool tela_ = telaPequena();
    qt::QtDriver qt;
};

} // namespace

// A CT-e (its transport tab shown) on the items tab: at the screen's size the item grid shows
// three whole rows across the window's width and every item button whole; under a title bar the
// grid and the buttons still lie in the window (the tab was left with its search box only, the
// buttons a column 640 wide beside the grid).
TEST_F(TelaPequena, TheItemsGridAndItsButtonsFitA1366x768Screen) {
    notaComItem("A");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ID_MODELO_DOCUMENTO_EFD = 57, ESPECIE = 'CTe'");
    for (int i = 2; i <= 6; ++i)
        exec("INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
             "CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) VALUES (:i, 1, 7, 1, 1, 1, 1)",
             binds({{"i", i}}));
    abre();
    w->show();
    qt.sync();
    ASSERT_TRUE(tela().tbsTransporte->tabVisible());
    tela().PageControl1->selectPage(tela().TabSheetItens);
    qt.sync();
    QWidget* janela = qt.widgetOf(tela().grd_ItensEntrada)->window();
    for (auto [altura, linhas] : {std::pair{768, 3}, std::pair{738, 1}}) {
        SCOPED_TRACE(altura);
        janela->resize(1366, altura);
        qt.sync();
        const QRect dentro(QPoint(0, 0), janela->size());
        const QRect grade = visivel(tela().grd_ItensEntrada);
        EXPECT_EQ(grade, naJanela(tela().grd_ItensEntrada));
        EXPECT_TRUE(dentro.contains(grade));
        EXPECT_GT(grade.width(), 1300);
        for (const char* nome : {"b_add_item", "b_modifica_item", "b_exclui_item", "b_MarcarTodos", "b_DesmarcarTodos"}) {
            auto* b = dynamic_cast<ui::Button*>(w->findComponent(nome));
            ASSERT_NE(b, nullptr);
            SCOPED_TRACE(nome);
            ASSERT_TRUE(qt.widgetOf(b)->isVisible());
            const QRect r = visivel(b);
            EXPECT_EQ(r, naJanela(b)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            EXPECT_GE(r.height(), 20);
        }
        auto* t = qt.widgetOf(tela().grd_ItensEntrada)->findChild<QTableView*>();
        ASSERT_NE(t, nullptr);
        const QRect linha = t->visualRect(t->model()->index(linhas - 1, 0));
        EXPECT_TRUE(linha.isValid() && t->viewport()->rect().contains(linha));
        if (std::getenv("BRENVO_TELAS"))
            qt.screenshot(*w, std::string(std::getenv("BRENVO_TELAS")) + "/itens-" + std::to_string(altura) + ".png");
    }
    w->Cancela();
    w->hide();
    qt.sync();
}

// The financial tab on that screen: the cost distribution and the titles each show a whole row
// with their buttons in sight (the distribution was left with no row at all and the titles with
// their header only).
TEST_F(TelaPequena, TheFinancialTabShowsTheDistributionAndTheTitlesOnA1366x768Screen) {
    notaComItem("A", 200);
    exec("UPDATE KALDO.CONFIG_KALDO SET DATA_SISTEMA_CUSTO_NE = TO_DATE('2024-01-01', 'YYYY-MM-DD')");
    for (int i = 1; i <= 2; ++i) {
        exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, DATA_VENCIMENTO, VALOR, MULTA, "
             "MORA_DIARIA, CODIGO_FORNECEDOR, CODIGO_EMPRESA, ORIGEM, SEQUENCIAL_NOTA_ENTRADA) "
             "VALUES (:c, '101-' || :c, TO_DATE('2024-07-10', 'YYYY-MM-DD') + 30 * :c, 100, 0, 0, 501, 1, 'M', 1)",
             binds({{"c", i}}));
        exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, VALOR, ORIGEM) "
             "VALUES (:i, 1, 100, 'M')",
             binds({{"i", i}}));
    }
    abre();
    w->show();
    qt.sync();
    tela().PageControl1->selectPage(dynamic_cast<ui::TabSheet*>(w->findComponent("TabSheetFinanceiro")));
    qt.sync();
    ASSERT_TRUE(tela().GrCusto->visible());
    QWidget* janela = qt.widgetOf(tela().grd_Titulo)->window();
    janela->resize(1366, 768);
    qt.sync();
    for (ui::Grid* g : {tela().grd_Custo, tela().grd_Titulo}) {
        SCOPED_TRACE(g->name());
        auto* t = qt.widgetOf(g)->findChild<QTableView*>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(visivel(g), naJanela(g));
        const QRect linha = t->visualRect(t->model()->index(1, 0));
        EXPECT_TRUE(linha.isValid() && t->viewport()->rect().contains(linha));
    }
    for (const char* nome : {"b_add_vencimento", "b_modifica_vencimento", "b_exclui_vencimento"}) {
        SCOPED_TRACE(nome);
        auto* b = dynamic_cast<ui::Button*>(w->findComponent(nome));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(visivel(b), naJanela(b));
        EXPECT_GE(naJanela(b).height(), 20);
    }
    if (std::getenv("BRENVO_TELAS")) qt.screenshot(*w, std::string(std::getenv("BRENVO_TELAS")) + "/financeiro-768.png");
    w->Cancela();
    w->hide();
    qt.sync();
}
