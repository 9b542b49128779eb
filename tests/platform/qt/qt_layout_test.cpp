// Windows that fit and hold still, through the Qt renderer offscreen: a text that changes moves
// no control, captions and column heads are never cut, windows open at a size that shows their
// controls within the screen and keep the size the clerk gives them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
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

