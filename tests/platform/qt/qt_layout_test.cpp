// Windows that fit and hold still, through the Qt renderer offscreen: a text that changes moves
// no control, captions and column heads are never cut, windows open at a size that shows their
// controls within the screen and keep the size the clerk gives them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTextEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <map>

#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/qt/QtDriver.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/rtl/DateTime.h"

namespace {

// A purchase-invoice header as the windows build it: code, search button and description of
// the supplier and of the category, then dates and panels below.
class Cabecalho : public ui::Form {
public:
    Cabecalho() {
        setCaption("Detalhes Nota Entrada");
        ToolBar1 = create<ui::ToolBar>("ToolBar1", this);
        B_Grava = create<ui::Button>("B_Grava", ToolBar1, "&Grava");
        B_Fecha = create<ui::Button>("B_Fecha", ToolBar1, "F&echar Nota");
        B_Fecha->setWidth(60);                      // narrower than its caption
        Panel1 = create<ui::Panel>("Panel1", this);
        create<ui::Label>("L_Fornecedor", Panel1, "Fornecedor");
        E_Fornecedor = create<ui::Edit>("E_Fornecedor", Panel1);
        E_Fornecedor->setWidth(70);
        B_Fornecedor = create<ui::Button>("B_Fornecedor", Panel1, "...");
        L_NomeFornecedor = create<ui::Label>("L_NomeFornecedor", Panel1);
        create<ui::Label>("L_Categoria", Panel1, "Categoria");
        E_Categoria = create<ui::Edit>("E_Categoria", Panel1);
        E_Categoria->setWidth(70);
        B_Categoria = create<ui::Button>("B_Categoria", Panel1, "...");
        L_NomeCategoria = create<ui::Label>("L_NomeCategoria", Panel1);
        create<ui::Label>("L_Entrada", Panel1, "Data Entrada");
        D_Entrada = create<ui::DateEdit>("D_Entrada", Panel1);
        create<ui::Label>("L_Nota", Panel1, "Nota");
        E_Nota = create<ui::Edit>("E_Nota", Panel1);
        Transporte = create<ui::GroupBox>("Transporte", this, "Transporte");
        create<ui::Label>("L_Placa", Transporte, "Placa");
        E_Placa = create<ui::Edit>("E_Placa", Transporte);
        Situacao = create<ui::GroupBox>("Situacao", this, "Situação");
        L_Situacao = create<ui::Label>("L_Situacao", Situacao, "ABERTA");
    }
    ui::ToolBar* ToolBar1;
    ui::Button *B_Grava, *B_Fecha, *B_Fornecedor, *B_Categoria;
    ui::Panel* Panel1;
    ui::Edit *E_Fornecedor, *E_Categoria, *E_Nota, *E_Placa;
    ui::Label *L_NomeFornecedor, *L_NomeCategoria, *L_Situacao;
    ui::DateEdit* D_Entrada;
    ui::GroupBox *Transporte, *Situacao;
};

class QtLayout : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_FALSE(qt.dialogsPending()); }
    // Every control's place in the window.
    std::map<std::string, QRect> places(ui::Form& f) {
        qt.sync();
        std::map<std::string, QRect> r;
        ui::forEachControl(&f, [&](ui::Control* c) {
            if (QWidget* w = qt.widgetOf(c)) r[c->name()] = QRect(w->mapTo(qt.window(f), QPoint(0, 0)), w->size());
        });
        return r;
    }
    qt::QtDriver qt;
};

TEST_F(QtLayout, ALongDescriptionFromALookupMovesNoOtherControl) {
    Cabecalho w;
    w.show();
    auto antes = places(w);
    // the clerk types the supplier's code and the lookup fills its description, then the category's
    QTest::keyClicks(qobject_cast<QLineEdit*>(qt.widgetOf(w.E_Fornecedor)), "9101");
    w.L_NomeFornecedor->setCaption("DISTRIBUIDORA DE EMBALAGENS E PRODUTOS DE LIMPEZA CASA DAS EMBALAGENS LTDA");
    w.L_NomeCategoria->setCaption("COMPRA PARA INDUSTRIALIZAÇÃO - MATERIAL DE EMBALAGEM");
    w.L_Situacao->setCaption("FECHADA EM 19/12/2026 POR DEMO");
    auto depois = places(w);
    for (auto& [nome, r] : antes) {
        if (nome == "L_NomeFornecedor" || nome == "L_NomeCategoria" || nome == "L_Situacao") continue;
        EXPECT_EQ(depois[nome], r) << nome << " moved";
    }
    EXPECT_TRUE(qt.widgetOf(w.Transporte)->isVisible());
    EXPECT_TRUE(qt.widgetOf(w.Situacao)->isVisible());
    // a description keeps at least the room of a name
    EXPECT_GE(qt.widgetOf(w.L_NomeFornecedor)->width(), 150);
    // resized and back, the window lays out as it opened
    QWidget* win = qt.window(w);
    QSize tamanho = win->size();
    win->resize(tamanho.width() + 300, tamanho.height());
    win->resize(tamanho);
    auto deNovo = places(w);
    for (auto& [nome, r] : antes) {
        if (nome == "L_NomeFornecedor" || nome == "L_NomeCategoria" || nome == "L_Situacao") continue;
        EXPECT_EQ(deNovo[nome], r) << nome << " moved after a resize";
    }
}

// The instalments dialog's row: a count, a label shown when the count is left, the value, then
// the days. A label that keeps its place moves nothing when it shows; one that does not, does.
class Parcelas : public ui::Form {
public:
    explicit Parcelas(bool guarda) {
        setCaption("Gerar Parcelas");
        Panel1 = create<ui::Panel>("Panel1", this);
        Panel1->setAlign(ui::Align::Client);
        create<ui::Label>("Label1", Panel1, "Parcelas");
        Edit1 = create<ui::Edit>("Edit1", Panel1);
        LabelValor = create<ui::Label>("LabelValor", Panel1, "Valor Parcela");
        LabelValor->setVisible(false);
        LabelValor->setRetainsPlace(guarda);
        create<ui::Label>("Label7", Panel1, "3.000,00");
        create<ui::Label>("Label9", Panel1, "Dias");
        Edit2 = create<ui::Edit>("Edit2", Panel1);
    }
    ui::Panel* Panel1;
    ui::Label* LabelValor;
    ui::Edit *Edit1, *Edit2;
};

TEST_F(QtLayout, AHiddenLabelThatKeepsItsPlaceMovesNothingWhenItShows) {
    for (bool guarda : {true, false}) {
        SCOPED_TRACE(guarda);
        Parcelas w(guarda);
        w.show();
        auto antes = places(w);
        EXPECT_FALSE(qt.widgetOf(w.LabelValor)->isVisible());
        w.LabelValor->setVisible(true);
        auto depois = places(w);
        EXPECT_TRUE(qt.widgetOf(w.LabelValor)->isVisible());
        if (guarda) {
            for (auto& [nome, r] : antes) EXPECT_EQ(depois[nome], r) << nome << " moved";
            EXPECT_GE(depois["LabelValor"].width(), QFontMetrics(qt.widgetOf(w.LabelValor)->font()).horizontalAdvance("Valor Parcela"));
        } else {
            EXPECT_NE(depois["Edit2"], antes["Edit2"]) << "the plain label was expected to take room";
        }
        w.hide();
    }
}

// Lookups in panels whose window places every control: the label of each row has the width
// the window gives it.
class Fretes : public ui::Form {
public:
    Fretes() {
        setCaption("Gerar Frete");
        setBounds(0, 0, 640, 300);
        Natureza = create<ui::Panel>("Natureza", this);
        Natureza->setAlign(ui::Align::Top);
        Natureza->setHeight(24);
        L_Titulo = create<ui::Label>("L_Titulo", Natureza, "Condição Pagamento");
        L_Titulo->setBounds(6, 4, 112, 18);
        E_Natureza = create<ui::Edit>("E_Natureza", Natureza);
        E_Natureza->setBounds(124, 2, 60, 20);
        L_Natureza = create<ui::Label>("L_Natureza", Natureza);
        L_Natureza->setBounds(190, 4, 60, 18);
        E_Peso = create<ui::Edit>("E_Peso", Natureza);
        E_Peso->setBounds(420, 2, 80, 20);
        // a row that flows: a description between two fields, room on the right
        Transporte = create<ui::Panel>("Transporte", this);
        Transporte->setAlign(ui::Align::Top);
        create<ui::Label>("L_Transp", Transporte, "Transportadora");
        E_Transp = create<ui::Edit>("E_Transp", Transporte);
        E_Transp->setWidth(60);
        L_Transportadora = create<ui::Label>("L_Transportadora", Transporte);
        create<ui::Label>("L_Placa", Transporte, "Placa");
        E_Placa = create<ui::Edit>("E_Placa", Transporte);
        E_Placa->setWidth(60);
    }
    ui::Panel *Natureza, *Transporte;
    ui::Label *L_Titulo, *L_Natureza, *L_Transportadora;
    ui::Edit *E_Natureza, *E_Peso, *E_Transp, *E_Placa;
};

TEST_F(QtLayout, ALabelWhoseTextIsCutTakesTheRoomUpToTheNextControl) {
    Fretes w;
    w.show();
    auto antes = places(w);
    auto* natureza = qobject_cast<QLabel*>(qt.widgetOf(w.L_Natureza));
    EXPECT_EQ(natureza->width(), 60);                  // the window's width while its text fits
    w.L_Natureza->setCaption("CARNE BOVINA RESFRIADA");
    auto depois = places(w);
    for (auto& [nome, r] : antes)
        if (nome != "L_Natureza") { EXPECT_EQ(depois[nome], r) << nome << " moved"; }
    // the whole text, and no further than the next control
    EXPECT_GE(natureza->width(), natureza->fontMetrics().horizontalAdvance(natureza->text()));
    EXPECT_LT(depois["L_Natureza"].right(), depois["E_Peso"].left());
    EXPECT_EQ(natureza->font().stretch(), QFont::Unstretched);
    // a text longer than all the room is drawn condensed, still before the next control
    w.L_Natureza->setCaption("CARNE BOVINA RESFRIADA DE DIANTEIRO COM OSSO");
    qt.sync();
    EXPECT_LT(natureza->font().stretch(), QFont::Unstretched);
    EXPECT_LT(places(w)["L_Natureza"].right(), depois["E_Peso"].left());
    // one that not even condensed fits ends in "…", whole in the label's hint
    const std::string longa(120, 'X');
    w.L_Natureza->setCaption(longa);
    qt.sync();
    EXPECT_TRUE(natureza->text().endsWith(QChar(0x2026))) << natureza->text().toStdString();
    EXPECT_EQ(natureza->toolTip().toStdString(), longa);
    EXPECT_LT(places(w)["L_Natureza"].right(), depois["E_Peso"].left());
    EXPECT_TRUE(qt.layoutFaults(w).empty());
    // and a short one is back at the window's width, in the window's font
    w.L_Natureza->setCaption("SEBO");
    qt.sync();
    EXPECT_EQ(natureza->width(), 60);
    EXPECT_EQ(natureza->font().stretch(), QFont::Unstretched);
    // a caption longer than the width the window gives, with no room before its field: condensed
    auto* titulo = qobject_cast<QLabel*>(qt.widgetOf(w.L_Titulo));
    EXPECT_LT(titulo->x() + titulo->width(), qt.widgetOf(w.E_Natureza)->x());
    EXPECT_LE(titulo->fontMetrics().horizontalAdvance(titulo->text()), titulo->width() + 1);
    // in a row that flows, a description has a share of the row's free width
    auto* transportadora = qobject_cast<QLabel*>(qt.widgetOf(w.L_Transportadora));
    int largura = transportadora->width();
    w.L_Transportadora->setCaption("TRANSPORTES RÁPIDO SUL LTDA");
    auto fluxo = places(w);
    EXPECT_EQ(fluxo["E_Placa"], antes["E_Placa"]);
    EXPECT_EQ(transportadora->width(), largura);
    EXPECT_GE(largura, transportadora->fontMetrics().horizontalAdvance(transportadora->text()));
    EXPECT_TRUE(qt.layoutFaults(w).empty());
}

TEST_F(QtLayout, AButtonIsAtLeastAsWideAsItsCaption) {
    Cabecalho w;
    w.show();
    qt.sync();
    for (ui::Button* b : {w.B_Grava, w.B_Fecha, w.B_Fornecedor}) {
        auto* qb = qobject_cast<QAbstractButton*>(qt.widgetOf(b));
        int texto = qb->fontMetrics().horizontalAdvance(qb->text().remove('&'));
        EXPECT_GE(qb->width(), texto + 8) << b->name();
    }
    // a search button stays small
    EXPECT_LT(qt.widgetOf(w.B_Fornecedor)->width(), 40);
    // a caption that grows past its button takes more room; one that fits moves nothing
    int x = qt.widgetOf(w.B_Grava)->x();
    w.B_Fecha->setCaption("&Reabrir Nota Fiscal de Entrada");
    qt.sync();
    auto* qb = qobject_cast<QAbstractButton*>(qt.widgetOf(w.B_Fecha));
    EXPECT_GE(qb->width(), qb->fontMetrics().horizontalAdvance("Reabrir Nota Fiscal de Entrada") + 8);
    EXPECT_EQ(qt.widgetOf(w.B_Grava)->x(), x);
}

TEST_F(QtLayout, GridColumnsShowTheirHeadAndValuesAndShareTheFreeWidth) {
    ui::Form f;
    f.setBounds(0, 0, 900, 400);
    data::MemTable t;
    t.addField("DOCUMENTO", data::FieldType::Integer);
    t.addField("EMISSAO", data::FieldType::Date);
    t.addField("VALOR", data::FieldType::Float);
    t.addField("FANTASIA", data::FieldType::String, 40);
    t.addField("DESTINATARIO", data::FieldType::String, 60);
    t.createTable();
    t.appendRecord({11052, rtl::DateTime::encodeDate(2026, 12, 19), 10661.25, "AÇOUGUE", "AÇOUGUE BOM CORTE LTDA"});
    t.appendRecord({11053, rtl::DateTime::encodeDate(2026, 12, 19), 1234567.5, "MERCADO", "MERCADO CENTRAL PAULISTA"});
    data::DataSource ds(&t);
    auto* g = f.create<ui::Grid>("Grid1", &f);
    g->setAlign(ui::Align::Client);
    g->setDataSource(&ds);
    ui::GridView* v = g->view();
    // widths as a window gives them: narrower than heads and values
    v->addColumn("DOCUMENTO", "Documento")->width = 40;
    auto* emissao = v->addColumn("EMISSAO", "Emissão");
    emissao->width = 35;
    auto* valor = v->addColumn("VALOR", "Valor Total");
    valor->width = 30;
    valor->displayFormat = ",0.00";
    v->addColumn("FANTASIA", "Fantasia")->width = 0;     // hidden by its window
    v->addColumn("DESTINATARIO", "Destinatário")->width = 50;
    f.show();
    qt.sync();
    auto* table = qt.widgetOf(g)->findChild<QTableView*>();
    QHeaderView* h = table->horizontalHeader();
    QFontMetrics fm = table->fontMetrics(), hm = h->fontMetrics();
    int soma = 0;
    for (int i = 0; i < table->model()->columnCount(); ++i) {
        if (h->isSectionHidden(i)) continue;
        soma += h->sectionSize(i);
        QString head = table->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_GE(h->sectionSize(i), hm.horizontalAdvance(head) + 8) << head.toStdString();
        for (int r = 0; r < table->model()->rowCount(); ++r) {
            QString cell = table->model()->index(r, i).data().toString();
            EXPECT_GE(h->sectionSize(i), fm.horizontalAdvance(cell) + 6) << cell.toStdString();
        }
    }
    EXPECT_TRUE(h->isSectionHidden(3));
    EXPECT_EQ(table->model()->index(1, 2).data().toString(), "1.234.567,50");
    EXPECT_EQ(soma, table->viewport()->width());          // no empty space on the right
    // a column the clerk widens keeps his width
    h->resizeSection(4, 500);
    t.first();
    t.edit();
    t.fieldByName("DESTINATARIO").setString("OUTRO");
    t.post();
    qt.sync();
    EXPECT_EQ(h->sectionSize(4), 500);
}

// The rows of the next record (another order's items) do not move the columns: a column that
// had to widen for a long value stays as wide when shorter values come.
TEST_F(QtLayout, GridColumnsKeepTheirWidthWhenTheNextRowsAreShorter) {
    ui::Form f;
    f.setBounds(0, 0, 900, 400);
    data::MemTable t;
    t.addField("PRODUTO", data::FieldType::String, 60);
    t.addField("PESO", data::FieldType::Float);
    t.createTable();
    t.appendRecord({"CONTRAFILE EMBALADO A VACUO PECA INTEIRA RESFRIADA", 12345.5});
    data::DataSource ds(&t);
    auto* g = f.create<ui::Grid>("Grid1", &f);
    g->setAlign(ui::Align::Client);
    g->setDataSource(&ds);
    g->view()->addColumn("PRODUTO", "Produto")->width = 40;
    g->view()->addColumn("PESO", "Peso")->width = 40;
    f.show();
    qt.sync();
    QHeaderView* h = qt.widgetOf(g)->findChild<QTableView*>()->horizontalHeader();
    const int produto = h->sectionSize(0), peso = h->sectionSize(1);
    t.close();
    t.createTable();
    t.appendRecord({"PICANHA", 7.0});
    t.appendRecord({"ACEM", 8.0});
    qt.sync();
    EXPECT_EQ(h->sectionSize(0), produto);
    EXPECT_EQ(h->sectionSize(1), peso);
}

// A list window as the system builds them: a filter panel and a grid of many columns.
class Lista : public ui::Form {
public:
    explicit Lista(int colunas) {
        setCaption("Títulos a Pagar");
        Panel1 = create<ui::Panel>("Panel1", this);
        Panel1->setAlign(ui::Align::Top);
        for (int i = 0; i < 6; ++i) {
            create<ui::Label>("L" + std::to_string(i), Panel1, "Filtro número " + std::to_string(i));
            create<ui::Edit>("E" + std::to_string(i), Panel1)->setWidth(120);
        }
        T.addField("A", data::FieldType::String, 10);
        T.createTable();
        DS = create<data::DataSource>("DS", &T);
        Grid1 = create<ui::Grid>("Grid1", this);
        Grid1->setAlign(ui::Align::Client);
        Grid1->setDataSource(DS);
        for (int i = 0; i < colunas; ++i) Grid1->view()->addColumn("A", "Coluna " + std::to_string(i))->width = 40;
    }
    data::MemTable T;
    data::DataSource* DS;
    ui::Panel* Panel1;
    ui::Grid* Grid1;
};

TEST_F(QtLayout, AWindowOpensAtASizeThatShowsItsControlsWithinTheScreen) {
    QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    {
        Lista w(6);                              // no size of its own: what its controls need
        w.show();
        QWidget* win = qt.window(w);
        auto* grade = qt.widgetOf(w.Grid1)->findChild<QTableView*>();
        int colunas = 0;
        for (int i = 0; i < 6; ++i) colunas += grade->horizontalHeader()->sectionSize(i);
        EXPECT_LE(colunas, grade->viewport()->width());       // every column in view
        EXPECT_GE(grade->height(), 100);
        EXPECT_LE(win->width(), tela.width());
        EXPECT_LE(win->height(), tela.height());
    }
    {
        Lista w(60);                             // more than the screen can show
        w.show();
        QWidget* win = qt.window(w);
        EXPECT_LE(win->width(), tela.width());
        EXPECT_LE(win->height(), tela.height());
        EXPECT_TRUE(tela.contains(win->geometry())) << win->geometry().x() << "," << win->geometry().y() << " " << win->width() << "x" << win->height() << " in " << tela.width() << "x" << tela.height();
    }
    {
        Lista w(3);
        w.setHeight(150);                        // the window's height, too low for its fields at 640
        w.show();
        QWidget* win = qt.window(w);
        EXPECT_GE(win->height(), 150);
        // the filters all show: none below the window's bottom
        for (int i = 0; i < 6; ++i) {
            QWidget* e = qt.widgetOf(static_cast<ui::Control*>(w.findComponent("E" + std::to_string(i))));
            EXPECT_LE(e->mapTo(win, QPoint(0, e->height())).y(), win->height()) << i;
        }
    }
}

TEST_F(QtLayout, TheGridTakesTheFreeHeightFromPanelsOfFields) {
    // an order's header: a group of the client's figures at the top, a panel that fills it,
    // then the items on a page control; and a panel of totals beside a grid without height
    ui::Form f;
    f.setBounds(0, 0, 700, 500);
    auto* situacao = f.create<ui::GroupBox>("gbSituacaoCliente", &f, "Situação do Cliente");
    situacao->setAlign(ui::Align::Top);
    situacao->setHeight(64);
    auto* credito = f.create<ui::Panel>("pnlCreditoCliente", situacao);
    credito->setAlign(ui::Align::Client);
    f.create<ui::Label>("L_Limite", credito, "Limite Crédito")->setBounds(4, 4, 100, 18);
    auto* pagina = f.create<ui::PageControl>("PageControl1", &f);
    pagina->setAlign(ui::Align::Client);
    auto* produtos = f.create<ui::TabSheet>("tsProdutos", pagina, "&Produtos");
    auto* totais = f.create<ui::Panel>("pnlTotais", produtos);
    totais->setAlign(ui::Align::Client);
    f.create<ui::Label>("L_Total", totais, "Valor Total Pedido");
    data::MemTable t;
    t.addField("A", data::FieldType::String, 10);
    t.createTable();
    data::DataSource ds(&t);
    auto* grade = f.create<ui::Grid>("DBGrid1", produtos);
    grade->setDataSource(&ds);
    grade->view()->addColumn("A", "Produto");
    f.show();
    qt.sync();
    EXPECT_EQ(qt.widgetOf(situacao)->height(), 64);
    EXPECT_LT(qt.widgetOf(totais)->height(), 60);
    // the items get what the header and the totals leave
    EXPECT_GE(qt.widgetOf(grade)->height(), 500 - 64 - qt.widgetOf(totais)->height() - 90);
}

TEST_F(QtLayout, AHeaderAtTheTopShowsItsFieldsAndItsGroupsWithItsGridAtItsLeast) {
    // a purchase invoice's header: fields on the left; on the right the orders' group, whose
    // grid fills it, and the situation below it; the items' tabs fill the rest
    ui::Form f;
    f.setBounds(0, 0, 1000, 700);
    auto* topo = f.create<ui::Panel>("Panel1", &f);
    topo->setAlign(ui::Align::Top);
    auto* esquerdo = f.create<ui::Panel>("pnTopoEsquerdo", topo);
    esquerdo->setAlign(ui::Align::Left);
    esquerdo->setWidth(400);
    for (int i = 0; i < 8; ++i) {
        f.create<ui::Label>("L" + std::to_string(i), esquerdo, "Campo " + std::to_string(i));
        f.create<ui::Edit>("E" + std::to_string(i), esquerdo)->setWidth(260);
    }
    auto* direito = f.create<ui::Panel>("pnTopoDireito", topo);
    direito->setAlign(ui::Align::Client);
    auto* ordens = f.create<ui::GroupBox>("GroupBox1", direito, "Ordem Compra");
    data::MemTable t;
    t.addField("A", data::FieldType::String, 10);
    t.createTable();
    data::DataSource ds(&t);
    auto* grade = f.create<ui::Grid>("grd_OrdemCompra", ordens);
    grade->setAlign(ui::Align::Client);
    grade->setDataSource(&ds);
    grade->view()->addColumn("A", "Ordem");
    auto* situacao = f.create<ui::GroupBox>("GroupBox5", direito, "Situação");
    f.create<ui::Label>("lbDescricaoSituacao", situacao, "FECHADA");
    auto* abas = f.create<ui::PageControl>("PageControl1", &f);
    abas->setAlign(ui::Align::Client);
    auto* itens = f.create<ui::TabSheet>("TabSheetItens", abas, "Itens");
    auto* itensGrade = f.create<ui::Grid>("grd_Itens", itens);
    itensGrade->setAlign(ui::Align::Client);
    itensGrade->setDataSource(&ds);
    itensGrade->view()->addColumn("A", "Material");
    f.show();
    auto p = places(f);
    // every field of the left and the situation inside the header
    EXPECT_LE(p["E7"].bottom(), p["Panel1"].bottom());
    EXPECT_LE(p["GroupBox5"].bottom(), p["Panel1"].bottom());
    EXPECT_GE(p["grd_OrdemCompra"].height(), 60);
    // and the items have the room the header leaves
    EXPECT_GE(p["grd_Itens"].height(), 300);
}

TEST_F(QtLayout, ToolbarsAndSpacersKeepTheHeightsTheirWindowGives) {
    // the top of the system's windows: a white strip, then the toolbar's buttons
    ui::Form f;
    f.setBounds(0, 0, 640, 300);
    auto* barra = f.create<ui::Panel>("Panel_ToolBar", &f);
    barra->setAlign(ui::Align::Top);
    barra->setHeight(37);
    auto* faixa = f.create<ui::Panel>("Panel_TopToolBar", barra);
    faixa->setAlign(ui::Align::Top);
    faixa->setHeight(5);
    auto* tb = f.create<ui::ToolBar>("ToolBar1", barra);
    tb->setAlign(ui::Align::Top);
    tb->setHeight(30);
    tb->buttonHeight = 26;
    auto* sair = f.create<ui::Button>("B_Sair", tb, "&Sair");
    f.show();
    qt.sync();
    EXPECT_EQ(qt.widgetOf(faixa)->height(), 5);
    // the buttons' own height and the toolbar's edges, no more
    EXPECT_LE(qt.widgetOf(tb)->height(), std::max(30, qt.widgetOf(sair)->height() + 6));
    EXPECT_LE(qt.widgetOf(barra)->height(), 5 + qt.widgetOf(tb)->height() + 2);
}

// A page that a choice shows after the window opened: the window grows to show it, within the
// screen, and a later call with nothing new keeps its size (it never shrinks).
TEST_F(QtLayout, AWindowGrowsToShowControlsThatAppearAfterItOpened) {
    ui::Form w;
    w.setCaption("Modalidade");
    auto* topo = w.create<ui::Panel>("Topo", &w);
    topo->setAlign(ui::Align::Top);
    w.create<ui::Label>("L", topo, "Banco");
    w.create<ui::Edit>("E", topo);
    auto* pagina = w.create<ui::Panel>("Pagina", &w);
    for (int i = 0; i < 12; ++i) {
        w.create<ui::Label>("LP" + std::to_string(i), pagina, "Campo do boleto " + std::to_string(i));
        w.create<ui::Edit>("EP" + std::to_string(i), pagina)->setWidth(300);
    }
    pagina->setVisible(false);
    w.show();
    QWidget* win = qt.window(w);
    const QSize antes = win->size();
    pagina->setVisible(true);
    EXPECT_FALSE(qt.layoutFaults(w).empty());   // cut at the foot
    w.fitToContents();
    EXPECT_TRUE(qt.layoutFaults(w).empty()) << qt.layoutFaults(w).front();
    EXPECT_GE(win->height(), antes.height());
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(win->frameGeometry().topLeft()));
    const QSize depois = win->size();
    pagina->setVisible(false);
    w.fitToContents();
    EXPECT_EQ(win->size(), depois);
}

// A block that keeps its place keeps the room it showed with: while its pages' tabs go and
// when it hides, the grid below it does not move.
TEST_F(QtLayout, AHiddenBlockThatKeepsItsPlaceKeepsTheRoomItShowedWith) {
    ui::Form w;
    w.setCaption("Detalhes Nota Entrada");
    auto* abas = w.create<ui::PageControl>("PageControl2", &w);
    abas->setAlign(ui::Align::Top);
    abas->setHeight(40);   // lower than its page's fields
    auto* pagina = w.create<ui::TabSheet>("tbsTransporte", abas, "Transporte");
    for (int i = 0; i < 8; ++i) {
        w.create<ui::Label>("L" + std::to_string(i), pagina, "Cidade " + std::to_string(i));
        w.create<ui::Edit>("E" + std::to_string(i), pagina)->setWidth(260);
    }
    auto* abaixo = w.create<ui::Panel>("PageControl1", &w);
    abaixo->setAlign(ui::Align::Client);
    w.create<ui::Edit>("Item", abaixo);
    w.show();
    qt.sync();
    QWidget* b = qt.widgetOf(abaixo);
    const int y = b->mapTo(qt.window(w), QPoint(0, 0)).y();
    abas->setRetainsPlace(true);
    pagina->setTabVisible(false);
    qt.sync();
    EXPECT_EQ(b->mapTo(qt.window(w), QPoint(0, 0)).y(), y);
    abas->setVisible(false);
    qt.sync();
    EXPECT_EQ(b->mapTo(qt.window(w), QPoint(0, 0)).y(), y);
}

TEST_F(QtLayout, AWindowKeepsTheSizeTheClerkGaveIt) {
    Lista w(3);
    w.setBounds(0, 0, 700, 400);
    w.show();
    QWidget* win = qt.window(w);
    EXPECT_EQ(win->size(), QSize(700, 400));
    win->resize(760, 520);                      // the clerk's size
    qt.sync();
    w.setHeight(400);                           // the window's code sets its height again
    EXPECT_EQ(win->size(), QSize(760, 520));
    qt.clickInNextDialog("OK");
    ui::messageDlg("Informe o lacre!", ui::MsgType::Warning, ui::Buttons_OK);
    EXPECT_EQ(win->size(), QSize(760, 520));
    w.setHeight(600);                           // it may grow
    EXPECT_EQ(win->height(), 600);
}

TEST_F(QtLayout, DialogsAreCentredOnTheWindowThatRaisedThem) {
    Lista w(3);
    w.setBounds(0, 0, 700, 500);
    w.show();
    QWidget* win = qt.window(w);
    win->move(40, 30);
    QPoint centro = win->frameGeometry().center();
    ui::Form dlg(&w);
    dlg.setCaption("Senha");
    dlg.position = ui::FormPosition::ScreenCenter;
    dlg.create<ui::Edit>("E_Senha", &dlg);
    QPoint dlgCentro, boxCentro;
    QString titulo;
    qt.onNextDialog([&](QWidget* d) {
        dlgCentro = d->frameGeometry().center();
        qt.onNextDialog([&](QWidget* box) {
            boxCentro = box->frameGeometry().center();
            titulo = box->windowTitle();
            qobject_cast<QMessageBox*>(box)->buttons().front()->click();
        });
        ui::messageDlg("Senha inválida!", ui::MsgType::Warning, ui::Buttons_OK);
        dlg.setModalResult(ui::Result_Cancel);
    });
    dlg.showModal();
    EXPECT_LE((dlgCentro - centro).manhattanLength(), 4);
    EXPECT_LE((boxCentro - dlgCentro).manhattanLength(), 40);
    EXPECT_EQ(titulo, "Aviso");
    // a search dialog's caption ends in a blank: its title bar does not
    ui::Form pesquisa;
    pesquisa.setCaption("Pesquisa ");
    pesquisa.borderStyle = ui::BorderStyle::None;
    EXPECT_EQ(qt.window(pesquisa)->windowTitle(), "Pesquisa");
    EXPECT_TRUE(qt.window(pesquisa)->windowFlags() & Qt::FramelessWindowHint);
}

} // namespace


namespace {

// A warning whose message fills the window: centred, broken at its carriage returns and
// wrapped in the width it has.
class Aviso : public ui::Form {
public:
    Aviso() {
        setCaption("Aviso");
        Mensagem = create<ui::Label>("Mensagem", this);
        Mensagem->setAlign(ui::Align::Client);
        Mensagem->setAlignment(ui::TextAlign::Center);
        Mensagem->setWordWrap(true);
        Mensagem->setCaption("A faixa acabou!\rAtual  -> 1001\rLimite -> 1000\r\rEntre em contato com o Banco "
                             "para obter uma nova faixa de números, que chega em alguns dias.");
    }
    ui::Label* Mensagem;
};

} // namespace

TEST_F(QtLayout, AWordWrappedLabelBreaksAtItsCarriageReturnsAndIsCentred) {
    Aviso w;
    w.show();
    qt.sync();
    auto* l = qobject_cast<QLabel*>(qt.widgetOf(w.Mensagem));
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->wordWrap());
    EXPECT_TRUE(l->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(l->text().count(QChar('\n')), 4);
    EXPECT_FALSE(l->text().contains(QChar('\r')));
    EXPECT_GE(l->height(), 5 * l->fontMetrics().height());
    EXPECT_TRUE(qt.layoutFaults(w).empty());
}

namespace {
class Paginas : public ui::Form {
public:
    Paginas() {
        Valor = create<ui::NumberEdit>("Valor", this);
        Pagina = create<ui::NumberEdit>("Pagina", this);
        Pagina->setAlign(ui::Align::Bottom);
        Pagina->setAlignment(ui::TextAlign::Center);
    }
    ui::NumberEdit* Valor;
    ui::NumberEdit* Pagina;
};
} // namespace

TEST_F(QtLayout, ANumberEditStandsRightUnlessCentred) {
    Paginas w;
    w.show();
    qt.sync();
    auto* a = qobject_cast<QLineEdit*>(qt.widgetOf(w.Valor));
    auto* b = qobject_cast<QLineEdit*>(qt.widgetOf(w.Pagina));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->alignment() & Qt::AlignRight);
    EXPECT_TRUE(b->alignment() & Qt::AlignHCenter);
}

namespace {
class Observacao : public ui::Form {
public:
    Observacao() {
        Texto = create<ui::Memo>("Texto", this);
        Texto->setAlign(ui::Align::Client);
        Texto->setText("primeira linha\r\nsegunda");
    }
    ui::Memo* Texto;
};
} // namespace

TEST_F(QtLayout, AMemoAskedToPutItsCaretAtTheEndTypesOnAfterItsText) {
    Observacao w;
    w.show();
    qt.sync();
    auto* t = qobject_cast<QTextEdit*>(qt.widgetOf(w.Texto));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->textCursor().position(), 0);
    w.Texto->moveCaretToEnd();
    qt.sync();
    EXPECT_EQ(t->textCursor().position(), t->toPlainText().size());
}
