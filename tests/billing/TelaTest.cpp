// The billing window on the demo rows, drawn by the Qt renderer offscreen and driven with
// real key and mouse events.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <set>

#include "billing/BoletosRomaneio.h"
#include "billing/U_DistribuicaoZazadariPeso.h"
#include "billing/U_Faturamento.h"
#include "billing/U_Faturamento_Detalhe_Romaneio.h"
#include "billing/U_Gera_Nota_Saida.h"
#include "database/StandIn.h"
#include "platform/data/Database.h"
#include "platform/qt/QtDriver.h"

// Font caches of the system libraries live for the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

class Tela : public ::testing::Test {
protected:
    Tela()
    {
        db.attach(sqlite::attach(mem.handle()));
        mem.exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        EXPECT_TRUE(standin::seedDemo(mem.connection()));
        w = new TF_Faturamento(nullptr);
        w->show();
        qt.sync();
    }
    ~Tela() override
    {
        w->release();
        EXPECT_FALSE(qt.dialogsPending());
    }
    template <class T> T* widget(ui::Control* c) { return qobject_cast<T*>(qt.widgetOf(c)); }
    QTableView* tabela(ui::Grid* g) { return qt.widgetOf(g)->findChild<QTableView*>(); }
    void clicaCelula(ui::Grid* g, int linha, const char* campo)
    {
        QTableView* t = tabela(g);
        int coluna = 0;
        for (int i = 0; i < t->model()->columnCount(); ++i)
            if (t->model()->headerData(i, Qt::Horizontal).toString().startsWith(
                    QString::fromStdString(g->view()->columnByFieldName(campo)->caption())))
                coluna = i;
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(linha, coluna)).center());
    }
    // The text of the next message box, answered with the button of that caption.
    void responde(QString& texto, const QString& botao)
    {
        qt.onNextDialog([&texto, botao](QWidget* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            ASSERT_NE(box, nullptr);
            texto = box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove('&') == botao) b->click();
        });
    }
    double expedido(int pedido)
    {
        data::Params p;
        p["p"].value = data::Value(pedido);
        return data::valueAsFloat(
            mem.query("SELECT QUANTIDADE_EXPEDIDO FROM KALDO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :p", p).rows.at(0).at(0));
    }

    standin::MemoryDatabase mem = standin::memoryDatabase();
    data::Database db{"Data_Base"};
    qt::QtDriver qt;
    TF_Faturamento* w = nullptr;
};

TEST_F(Tela, EveryTabShowsCaptionsGlyphsAndTitlesWithNothingRaw)
{
    // maximised: the screen's free area
    EXPECT_EQ(qt.window(*w)->size(), QGuiApplication::primaryScreen()->availableGeometry().size());
    w->pgcPrincipal->selectPage(w->tbsRomaneio);
    qt.sync();
    // the dispatched orders take half the tab
    EXPECT_NEAR(qt.widgetOf(w->pnlPedidosExpedidos)->width(), qt.window(*w)->width() / 2, 24);
    w->MarcaPedidosExpedidos(1);
    w->btnAdicionarClick();
    qt.sync();
    // the new list's number shows whole beside its label
    QString numero = widget<QLabel>(w->lblNumeroRomaneio)->text();
    EXPECT_TRUE(numero.endsWith(" - " + QString::fromStdString(w->sequencial_romaneio))) << numero.toStdString();
    for (ui::TabSheet* aba : {w->tbsExpedicao, w->tbsRomaneio, w->tbsFaturamento, w->tbsMDFe}) {
        w->pgcPrincipal->selectPage(aba);
        qt.sync();
        std::string nome = aba->caption();
        for (ui::Component* c : w->components()) {
            auto* b = dynamic_cast<ui::Button*>(c);
            if (b && b->showing()) {
                auto* botao = widget<QAbstractButton>(b);
                ASSERT_NE(botao, nullptr) << b->name();
                EXPECT_FALSE(botao->text().isEmpty() && botao->icon().isNull()) << nome << ": " << b->name();
            }
            // a key mark shows only where it leads somewhere (then Qt underlines its letter)
            auto* l = dynamic_cast<ui::Label*>(c);
            if (l && l->showing() && widget<QLabel>(l)->text().contains('&')) {
                EXPECT_NE(widget<QLabel>(l)->buddy(), nullptr) << nome << ": " << l->name();
            }
            auto* g = dynamic_cast<ui::Grid*>(c);
            if (!g || !g->showing()) continue;
            QHeaderView* h = tabela(g)->horizontalHeader();
            for (int i = 0; i < h->count(); ++i) {
                ui::GridColumn* col = g->view()->visibleColumns().at(size_t(i));
                QString titulo = h->model()->headerData(i, Qt::Horizontal).toString();
                EXPECT_NE(titulo.toStdString(), col->fieldName) << nome << ": " << g->name();
                EXPECT_GE(h->sectionSize(i), h->fontMetrics().horizontalAdvance(titulo)) << nome << ": " << titulo.toStdString();
            }
        }
        auto png = std::filesystem::temp_directory_path() / ("brenvo_faturamento_" + std::to_string(aba->pageIndex()) + ".png");
        EXPECT_TRUE(qt.screenshot(*w, png.string()));
        EXPECT_GT(std::filesystem::file_size(png), 1000u);
        std::filesystem::remove(png);
    }
    w->pgcPrincipal->selectPage(w->tbsFaturamento);
    for (auto* cb : {w->cbAptos, w->cbFaturados, w->cbAutorizados}) cb->setChecked(true);
    EXPECT_EQ(w->Q_Romaneio->recordCount(), 7);

    // The carcass trader's list: its hand-made invoices and its distribution by weight.
    ASSERT_TRUE(w->Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", data::Value(std::int64_t(1008))));
    auto* g = new TF_Gera_Nota_Saida(w, *w);
    g->show();
    qt.sync();
    EXPECT_EQ(g->Edit2->text(), "1024");
    EXPECT_EQ(g->Q_Item_Pedido->recordCount(), 1);
    EXPECT_TRUE(qt.screenshot(*g, (std::filesystem::temp_directory_path() / "brenvo_gera_nota.png").string()));
    g->release();
    auto* d = new TF_DistribuicaoZazadariPeso(w, *w);
    d->show();
    qt.sync();
    EXPECT_EQ(d->Q_Produto->recordCount(), 1);
    EXPECT_TRUE(qt.screenshot(*d, (std::filesystem::temp_directory_path() / "brenvo_distribuicao.png").string()));
    d->release();
}

TEST_F(Tela, TheClerkDispatchesAnOrderWithTheKeyboard)
{
    auto* pedido = widget<QLineEdit>(w->edtPedidoExpedicao);
    QTest::mouseClick(pedido, Qt::LeftButton);
    QTest::keyClicks(pedido, "10121");
    QTest::keyClick(pedido, Qt::Key_Return);
    ASSERT_TRUE(w->Q_Item_Pedido->active());
    EXPECT_EQ(qt.window(*w)->focusWidget(), pedido);     // the next keys still go to the order

    // a click on the quantity, typing, Enter: the dataset takes it
    QTableView* itens = tabela(w->grdItemPedido);
    auto editorAberto = [itens] { return qobject_cast<QLineEdit*>(itens->indexWidget(itens->currentIndex())); };
    clicaCelula(w->grdItemPedido, 0, "QUANTIDADE_EXPEDIDO");
    QTest::keyClicks(itens, "4");
    QPointer<QLineEdit> editor = editorAberto();
    ASSERT_FALSE(editor.isNull());
    QTest::keyClicks(editor, "80");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(w->Q_Item_Pedido->fieldByName("QUANTIDADE_EXPEDIDO").asFloat(), 480);

    // Esc in the next cell's editor drops it and nothing more
    EXPECT_EQ(qt.window(*w)->focusWidget(), itens);
    QTest::keyClicks(itens, "1");
    editor = editorAberto();
    ASSERT_FALSE(editor.isNull());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(w->grdItemPedido->editing());
    EXPECT_TRUE(qt.window(*w)->isVisible());

    // leaving the grid saves the row through the tab's own path
    QTest::mouseClick(pedido, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(expedido(10121), 480);
    EXPECT_EQ(w->Q_Item_Pedido->state(), data::DatasetState::Browse);
}

// Quantity, Tab, weight: Tab goes to the weight's cell, the weight typed there is saved with
// the quantity (typed with its thousands), and the footer sums them with their decimals.
TEST_F(Tela, TabGoesFromTheDispatchedQuantityToItsWeight)
{
    auto* pedido = widget<QLineEdit>(w->edtPedidoExpedicao);
    QTest::mouseClick(pedido, Qt::LeftButton);
    QTest::keyClicks(pedido, "10121");
    QTest::keyClick(pedido, Qt::Key_Return);
    ASSERT_TRUE(w->Q_Item_Pedido->active());
    QTableView* itens = tabela(w->grdItemPedido);
    auto editorAberto = [itens] { return qobject_cast<QLineEdit*>(itens->indexWidget(itens->currentIndex())); };
    clicaCelula(w->grdItemPedido, 0, "QUANTIDADE_EXPEDIDO");
    QTest::keyClicks(itens, "1");
    QPointer<QLineEdit> editor = editorAberto();
    ASSERT_FALSE(editor.isNull());
    QTest::keyClicks(editor, ".234,5");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(w->grdItemPedido->view()->focusedColumn()->fieldName, "QUANTIDADE_PESO");
    qt.sync();
    QTest::keyClicks(itens, "5");
    editor = editorAberto();
    ASSERT_FALSE(editor.isNull());
    QTest::keyClicks(editor, "10");
    QTest::keyClick(editor, Qt::Key_Tab);              // the last cell: the grid is left, the row saved
    EXPECT_DOUBLE_EQ(expedido(10121), 1234.5);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(mem.query("SELECT QUANTIDADE_PESO FROM KALDO_VEN.ITEM_PEDIDO "
                                                  "WHERE SEQUENCIAL_PEDIDO = 10121").rows.at(0).at(0)),
                     510);
    ui::GridView* v = w->grdItemPedido->view();
    EXPECT_EQ(v->footerText(v->columnByFieldName("QUANTIDADE_EXPEDIDO")), "1.235");   // in whole units
}

TEST_F(Tela, DatesTypedAfterAClickAndEscInAComboAskBeforeClosing)
{
    w->pgcPrincipal->selectPage(w->tbsRomaneio);
    w->MarcaPedidosExpedidos(1);
    w->btnAdicionarClick();
    qt.sync();
    auto* data = qt.widgetOf(w->deDataSaida)->findChild<QLineEdit*>();
    ASSERT_NE(data, nullptr);
    QTest::mouseClick(data, Qt::LeftButton);
    QTest::keyClicks(data, "31022026");
    EXPECT_EQ(data->text(), "31/02/2026");
    QString texto;
    responde(texto, "OK");
    QTest::keyClick(data, Qt::Key_Tab);
    EXPECT_EQ(texto, "'31/02/2026' não é uma data válida");
    EXPECT_TRUE(w->deDataSaida->focused());
    QTest::keyClick(data, Qt::Key_Escape);               // the typed date goes, the field's comes back
    EXPECT_NE(data->text(), "31/02/2026");

    // Esc with the list being assembled and not released asks first
    w->ComboRomaneio->setFocus();
    responde(texto, "Cancelar");
    QTest::keyClick(qt.widgetOf(w->ComboRomaneio), Qt::Key_Escape);
    EXPECT_EQ(texto, "Dados alterados. Deseja gravar o registro?");
    EXPECT_TRUE(w->visible());
}

// The billing run's message line keeps its room: nothing on the window moves while it runs.
TEST_F(Tela, BillingAListMovesNothingOnTheWindow)
{
    mem.exec("UPDATE KALDO_VEN.PARAMETROS SET INCLUIR_LINHA_DIGITAVEL_DANFE = 1");
    mem.connection().commit();
    billing::setGeracaoBoletos([](ui::Component*, double, bool) {});   // the receivables' part, not here
    w->Q_Parametros->close();
    w->Q_Parametros->open();
    w->pgcPrincipal->selectPage(w->tbsFaturamento);
    w->cbAptos->setChecked(true);
    ASSERT_TRUE(w->Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", data::Value(std::int64_t(1002))));
    qt.sync();
    QWidget* abas = qt.widgetOf(w->pgcPrincipal);
    const QPoint antes = abas->mapTo(abas->window(), QPoint());
    QPoint durante;
    QStringList vistas;
    std::function<void(QWidget*)> responde = [&](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr);
        vistas << box->text();
        durante = abas->mapTo(abas->window(), QPoint());
        if (box->text() != "Processamento Concluído!") qt.onNextDialog(responde);
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove('&') == "Sim" || b->text().remove('&') == "OK") {
                b->click();
                break;
            }
    };
    qt.onNextDialog(responde);
    EXPECT_TRUE(w->faturar());
    ASSERT_FALSE(vistas.isEmpty());
    EXPECT_EQ(vistas.back().toStdString(), "Processamento Concluído!");
    EXPECT_EQ(durante, antes);
    qt.sync();
    EXPECT_EQ(abas->mapTo(abas->window(), QPoint()), antes);
    billing::setGeracaoBoletos(nullptr);
}

// "Situação do Cliente": each figure's caption is a row of its own, beside its figures.
TEST_F(Tela, TheClientsCreditFiguresStandBesideTheirCaptions)
{
    w->pgcPrincipal->selectPage(w->tbsFaturamento);
    ASSERT_TRUE(w->Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", data::Value(std::int64_t(1001))));
    auto* d = new TF_Faturamento_Detalhe_Romaneio(w, *w);
    d->show();
    qt.sync();
    auto* grupo = dynamic_cast<ui::Control*>(d->findComponent("GroupBox4"));
    ASSERT_NE(grupo, nullptr);
    QWidget* caixa = qt.widgetOf(grupo);
    const QList<QLabel*> rotulos = caixa->findChildren<QLabel*>();
    auto meio = [caixa](QLabel* l) { return l->mapTo(caixa, QPoint(0, l->height() / 2)); };
    std::set<int> alturas;
    for (const char* texto : {"Limite Crédito", "Tolerância Categ.", "Débito", "Pedidos Pendentes", "Saldo", "Limite p/ Pedido"}) {
        QLabel* rotulo = nullptr;
        for (QLabel* l : rotulos)
            if (l->text().remove('&') == texto) rotulo = l;
        ASSERT_NE(rotulo, nullptr) << texto;
        const QPoint p = meio(rotulo);
        alturas.insert(p.y());
        bool aoLado = false;   // a figure on its row, right of it
        for (QLabel* l : rotulos)
            if (l != rotulo && l->isVisibleTo(caixa) && std::abs(meio(l).y() - p.y()) <= 2 && meio(l).x() > p.x())
                aoLado = true;
        EXPECT_TRUE(aoLado) << texto;
    }
    EXPECT_EQ(alturas.size(), 6u);
    d->release();
}

// The demo's authorised list without a manifest gets one: its invoices name where they unload.
TEST_F(Tela, TheDemoListWithoutAManifestGetsOneFromItsTab)
{
    ASSERT_TRUE(standin::seedDemoEDoc(mem.connection()));   // the municipalities
    w->pgcPrincipal->selectPage(w->tbsMDFe);
    qt.sync();
    ASSERT_TRUE(w->Q_MDFe->locate("SEQUENCIAL_ROMANEIO", data::Value(std::int64_t(1005))));
    qt.sync();
    clicaCelula(w->grdMDFe, w->Q_MDFe->recNo() - 1, "SELECAO");
    qt.sync();
    ASSERT_EQ(w->ContaMDFeSelecionados(), 1);
    ASSERT_EQ(w->Q_MDFe->fieldByName("SEQUENCIAL_ROMANEIO").asInteger(), 1005);
    QString texto;
    responde(texto, "OK");
    QTest::mouseClick(widget<QAbstractButton>(w->btnGerarMDFe), Qt::LeftButton);
    qt.sync();
    EXPECT_EQ(texto.toStdString(), "Operação concluída.");
    EXPECT_EQ(data::valueAsInteger(mem.query("SELECT COUNT(*) FROM KALDO_FIS.MDFE_DOCUMENTO D JOIN KALDO_FIS.MDFE M "
                                             "ON M.ID_MDFE = D.ID_MDFE WHERE M.SEQUENCIAL_ROMANEIO = 1005")
                                      .rows.at(0).at(0)),
              1);
}

// "Detalhes Romaneio": the vehicle chosen in its lookup brings its description and, on a list
// without a crew, its crew and its plate; a crew already on the list keeps the list's plate
// as it is.
TEST_F(Tela, TheVehicleChosenInItsLookupBringsItsPlate)
{
    for (bool comEquipe : {true, false}) {   // the demo list has a crew until the second round
        SCOPED_TRACE(comEquipe ? "com equipe" : "sem equipe");
        mem.exec(std::string("UPDATE KALDO_VEN.ROMANEIO SET PLACA_VEICULO = NULL, UF_PLACA = 'SP', CODIGO_VEICULO = NULL, "
                             "NUMERO_LACRE = NULL") +
                 (comEquipe ? "" : ", CODIGO_MOTORISTA = NULL, CODIGO_ENTREGADOR = NULL") +
                 " WHERE SEQUENCIAL_ROMANEIO = 1001");
        mem.connection().commit();
        w->pgcPrincipal->selectPage(w->tbsFaturamento);
        w->Q_Romaneio->close();
        w->Q_Romaneio->open();
        ASSERT_TRUE(w->Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", data::Value(std::int64_t(1001))));
        qt.sync();
        ui::Released<TF_Faturamento_Detalhe_Romaneio> d(new TF_Faturamento_Detalhe_Romaneio(w, *w));
        QString placa, descricao;
        qt.onNextDialog([&](QWidget*) {
            qt.clickInNextDialog("OK");   // the lookup's first vehicle
            auto* botao = dynamic_cast<ui::Control*>(d->findComponent("b_veiculo"));
            QTest::mouseClick(widget<QAbstractButton>(botao), Qt::LeftButton);
            qt.sync();
            placa = qobject_cast<QLineEdit*>(qt.widgetOf(dynamic_cast<ui::Control*>(d->findComponent("DBEdit1"))))->text();
            descricao = QString::fromStdString(w->Q_Romaneio->fieldByName("VEICULO_DESCRICAO").asString());
            qt.clickInNextDialog("Não");   // "Dados alterados": not saved
            d->setModalResult(ui::Result_Cancel);
        });
        d->AlteraRegistro(*w->Q_Romaneio);
        qt.sync();
        EXPECT_EQ(descricao.toStdString(), "CAMINHÃO VOLVO FH 540 BAÚ FRIG");
        EXPECT_EQ(placa.toStdString(), comEquipe ? "___ ____" : "FRZ 2A19");
    }
}
