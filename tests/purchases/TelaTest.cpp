// The purchase-invoice window drawn by the Qt renderer offscreen, on a clerk's 1600 x 1000 screen.
#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/qt/QtDriver.h"
#include "tests/purchases/Detalhe.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// The offscreen screen of the clerks' trials, set before the application starts.
bool telaDosTestes() {
    static const bool pronto = [] {
        const auto f = std::filesystem::temp_directory_path() / "brenvo-compras-tela.json";
        std::ofstream(f) << "{\"screens\": [{\"name\": \"tela\", \"x\": 0, \"y\": 0, \"width\": 1600, \"height\": 1000, "
                            "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}";
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + f.string()).c_str(), 1);
        return true;
    }();
    return pronto;
}

class Tela : public Detalhe {
protected:
    void titulo(int chave, const std::string& vencimento, double valor) {
        exec("INSERT INTO KALDO_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, DATA_VENCIMENTO, VALOR, "
             "MULTA, MORA_DIARIA, CODIGO_FORNECEDOR, CODIGO_EMPRESA, ORIGEM, SEQUENCIAL_NOTA_ENTRADA) "
             "VALUES (:c, '101-' || :c, TO_DATE(:v, 'YYYY-MM-DD'), :valor, 0, 0, 501, 1, 'M', 1)",
             binds({{"c", chave}, {"v", data::Value(vencimento)}, {"valor", data::Value(valor)}}));
    }
    QTableView* tabela(ui::Grid* g) { return qt.widgetOf(g)->findChild<QTableView*>(); }
    // The financial tab of the window, shown.
    void financeiro() {
        w->show();
        qt.sync();
        auto* a = dynamic_cast<ui::TabSheet*>(w->findComponent("TabSheetFinanceiro"));
        ASSERT_NE(a, nullptr);
        a->pageControl()->selectPage(a);
        qt.sync();
    }
    // Whether a grid's row is drawn whole, above whatever follows the grid in its group.
    bool linhaInteira(ui::Grid* g, int linha, ui::Control* abaixo = nullptr) {
        QTableView* t = tabela(g);
        QRect r = t->visualRect(t->model()->index(linha, 0));
        if (!r.isValid() || !t->viewport()->rect().contains(r)) return false;
        if (!abaixo) return true;
        QWidget* dw = qt.widgetOf(abaixo);
        QPoint pe = t->viewport()->mapTo(t->window(), r.bottomLeft());
        return pe.y() < dw->mapTo(t->window(), QPoint(0, 0)).y();
    }
    bool tela_ = telaDosTestes();
    qt::QtDriver qt;
};

} // namespace

// The invoice's cost distribution and its titles share the financial tab, with no distribution
// line or with many: each grid shows two whole rows, none under the totals below it, and the
// titles' money reads whole (a row cut at its foot showed "1.687,12" as "1.687.12").
TEST_F(Tela, TheTitlesGridKeepsRoomForWholeRowsBelowTheCostDistribution) {
    notaComItem("A", 3374.25);
    exec("UPDATE KALDO.CONFIG_KALDO SET DATA_SISTEMA_CUSTO_NE = TO_DATE('2024-01-01', 'YYYY-MM-DD')");
    titulo(10, "2024-07-10", 1687.12);
    titulo(11, "2024-08-10", 1687.13);
    for (int linhas : {0, 2, 12}) {
        SCOPED_TRACE(linhas);
        exec("DELETE FROM KALDO_MAT.NOTA_ENTRADA_CUSTO");
        for (int i = 1; i <= linhas; ++i)
            exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, VALOR, ORIGEM) "
                 "VALUES (:i, 1, 10, 'M')",
                 binds({{"i", i}}));
        abre();
        financeiro();
        ASSERT_TRUE(tela().GrCusto->visible());
        QTableView* t = tabela(tela().grd_Titulo);
        EXPECT_TRUE(linhaInteira(tela().grd_Titulo, 1));
        if (linhas > 0) { EXPECT_TRUE(linhaInteira(tela().grd_Custo, 1, tela().Panel17)); }
        if (linhas == 12 && std::getenv("BRENVO_TELAS")) qt.screenshot(*w, std::string(std::getenv("BRENVO_TELAS")) + "/financeiro.png");
        EXPECT_EQ(t->model()->index(0, 5).data().toString().toStdString(), "1.687,12");
        EXPECT_EQ(t->model()->index(0, 4).data().toString().toStdString(), "0,00");
        w->Cancela();
        w->hide();
        qt.sync();
        w.reset();
    }
}

// A new invoice's category hides the transport tab: the tab block below keeps its place (it
// jumped 170 px up under the clerk's pointer).
TEST_F(Tela, TheTabBlockKeepsItsPlaceWhenTheCategoryHidesTheTransportTab) {
    browser();
    b->Q_Nota_Entrada->append();
    w = std::make_unique<TF_Nota_Entrada_Detalhe_Novo>(nullptr, *b);
    w->MainTable = b->Q_Nota_Entrada;
    w->show();
    qt.sync();
    ASSERT_TRUE(tela().PageControl2->visible());
    QWidget* abas = qt.widgetOf(tela().PageControl1);
    const QPoint antes = abas->mapTo(abas->window(), QPoint(0, 0));
    QWidget* categoria = qt.widgetOf(tela().DBEdit28);
    QTest::keyClicks(categoria, "1");
    QTest::keyClick(categoria, Qt::Key_Tab);
    qt.sync();
    EXPECT_EQ(b->Q_Nota_Entrada->fieldByName("CODIGO_MODELO_DOCUMENTO").asString(), "55");
    EXPECT_FALSE(tela().tbsTransporte->tabVisible());
    EXPECT_EQ(abas->mapTo(abas->window(), QPoint(0, 0)), antes);
    // the key follows the model the category gave
    EXPECT_TRUE(tela().DBEdit_ChaveAcessoNFe->enabled());
    b->Q_Nota_Entrada->cancel();
    w->hide();
    qt.sync();
}

// The same window on the next invoices: a new one opens as the first did, with the transport tab
// and the tab block where they were; a CT-e shows its transport tab (the category of the
// invoice before had hidden it for good, and the block jumped up).
TEST_F(Tela, EachInvoiceOpensWithTheTransportTabOfItsOwnCategoryAndModel) {
    notaComItem("A");
    exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET ID_MODELO_DOCUMENTO_EFD = 57, ESPECIE = 'CTe'");
    browser();
    w = std::make_unique<TF_Nota_Entrada_Detalhe_Novo>(nullptr, *b);
    w->MainTable = b->Q_Nota_Entrada;
    auto lugar = [&] {
        QWidget* abas = qt.widgetOf(tela().PageControl1);
        return abas->mapTo(abas->window(), QPoint(0, 0));
    };
    auto nova = [&] {
        b->Q_Nota_Entrada->append();
        w->show();
        qt.sync();
    };
    auto sai = [&] {
        b->Q_Nota_Entrada->cancel();
        w->hide();
        qt.sync();
    };
    nova();
    const QPoint antes = lugar();
    QWidget* categoria = qt.widgetOf(tela().DBEdit28);
    QTest::keyClicks(categoria, "1");
    QTest::keyClick(categoria, Qt::Key_Tab);
    qt.sync();
    ASSERT_FALSE(tela().tbsTransporte->tabVisible());
    sai();
    nova();
    EXPECT_TRUE(tela().tbsTransporte->tabVisible());
    EXPECT_TRUE(tela().PageControl2->visible());
    EXPECT_EQ(lugar(), antes);
    sai();
    for (ui::CheckBox* c : {b->tela().CkbFechadas, b->tela().CkbAdvertencia}) c->setChecked(true);
    b->btnLocalizaClick();
    ASSERT_TRUE(b->Q_Nota_Entrada->locate("NOTA_ENTRADA", data::Value(101)));
    b->Q_Nota_Entrada->edit();
    w->show();
    qt.sync();
    EXPECT_TRUE(tela().tbsTransporte->tabVisible());
    EXPECT_EQ(lugar(), antes);
    sai();
}

// The taxes tab's nature selector drops down the natures of the invoice's tax lines and takes a
// typed one too.
TEST_F(Tela, TheNatureSelectorOffersTheInvoicesNatures) {
    notaComItem("A", 100, ", ALIQUOTA_ICMS, CODIGO_NATUREZA_OPERACAO", ", 12, 1102");
    exec("INSERT INTO KALDO_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, DESCRICAO, TIPO_NATUREZA) "
         "VALUES (1102, 'COMPRA PARA COMERCIALIZACAO', 'DE')");
    abre();
    w->show();
    qt.sync();
    tela().PageControl1->selectPage(tela().TabSheetImpostos);
    qt.sync();
    auto* combo = qobject_cast<QComboBox*>(qt.widgetOf(tela().Edit1));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0).toStdString(), "1102");
    EXPECT_EQ(combo->currentText().toStdString(), "1102");
    if (std::getenv("BRENVO_TELAS")) qt.screenshot(*w, std::string(std::getenv("BRENVO_TELAS")) + "/impostos.png");
    w->Cancela();
    w->hide();
    qt.sync();
}
