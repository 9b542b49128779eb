// The import form drawn by the Qt renderer offscreen and driven with real mouse and key
// events, as a clerk works it.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>

#include "platform/qt/QtDriver.h"
#include "tests/supplierimport/GradeQt.h"
#include "tests/supplierimport/Fixture.h"
#include "supplierimport/AbreImportacao.h"

// Font caches of the system libraries live for the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

class Tela : public Importacao {
protected:
    // The V3 form on a fixture document, shown.
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& mostra(const char* arquivo, const char* especie) {
        f = forma(arquivo, especie);
        f->show();
        qt.sync();
        return *f;
    }
    ~Tela() override {
        if (f) f->close();
        qt.sync();
    }
    // The V3 form on a document's text, shown.
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& mostraTexto(const std::string& xml, const char* especie) {
        f = std::make_unique<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(nullptr);
        f->CodigoEmpresa = 1;
        f->UfEmpresa = "SP";
        f->XMLDocument1.XML = xml;
        f->ExecutaWS(especie);
        f->nEspecie = especie;
        f->show();
        qt.sync();
        return *f;
    }
    template <class T> T* widget(ui::Control* c) { return qobject_cast<T*>(qt.widgetOf(c)); }
    // Every message box until the window's command ends: its text kept, answered with its
    // first button (OK, Yes).
    void respondeMensagens(std::vector<std::string>& textos) {
        qt.onNextDialog([this, &textos](QWidget* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            textos.push_back(box ? box->text().toStdString() : "<" + d->windowTitle().toStdString() + ">");
            respondeMensagens(textos);
            if (box && !box->buttons().isEmpty()) box->buttons().front()->click();
            else d->close();
        });
    }
    // The caption of the next modal window, closed with Esc.
    void fechaProxima(std::string& titulo) {
        qt.onNextDialog([&titulo](QWidget* w) {
            titulo = w->windowTitle().toStdString();
            w->close();
        });
    }

    qt::QtDriver qt;
    GradeQt grade{qt};
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> f;
};

} // namespace

TEST_F(Tela, EverySearchButtonOpensItsSearchWithoutAStartUpDialog) {
    ASSERT_EQ(F_PesquisaGlobal5, nullptr);   // a host that links the code made none
    // two warehouses and two units for the box, so that their searches list rows to choose from
    exec("INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (10, 'CENTRAL', 1), "
         "(11, 'EMBALAGENS', 1)");
    exec("INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (11, 1001)");
    exec("INSERT INTO KALDO_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'CAIXA')");
    exec("INSERT INTO KALDO_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, "
         "UNIDADE_DEFAULT) VALUES (1001, 'CX', 25, 0)");
    auto& w = mostra("nfe400.xml", "NFE");
    categoria(w, "1");
    qt.sync();
    std::string titulo;
    fechaProxima(titulo);
    QTest::mouseClick(widget<QAbstractButton>(w.b_Pesquisa), Qt::LeftButton);
    EXPECT_FALSE(titulo.empty()) << "categoria";
    EXPECT_FALSE(qt.dialogsPending());
    for (const char* campo : {"ProdutoPara", "CodigoAlmoxarifado", "UnidadeMaterial"}) {
        titulo.clear();
        fechaProxima(titulo);
        grade.clica(w.cxGrid1, grade.linha(w.cxGrid1, "ProdutoDe", "CX-100"), campo, true);   // a row of the box
        EXPECT_FALSE(titulo.empty()) << campo;
        EXPECT_FALSE(qt.dialogsPending()) << campo;
    }
    // F3 on the focused column opens it too
    grade.clica(w.cxGrid1, grade.linha(w.cxGrid1, "ProdutoDe", "CX-100"), "ProdutoPara");
    titulo.clear();
    fechaProxima(titulo);
    QTest::keyClick(grade.tabela(w.cxGrid1), Qt::Key_F3);
    qt.sync();
    EXPECT_FALSE(titulo.empty()) << "F3";
    // not in the warehouse column: there the button alone opens the lookup
    grade.clica(w.cxGrid1, grade.linha(w.cxGrid1, "ProdutoDe", "CX-100"), "CodigoAlmoxarifado");
    titulo.clear();
    fechaProxima(titulo);
    QTest::keyClick(grade.tabela(w.cxGrid1), Qt::Key_F3);
    qt.sync();
    EXPECT_TRUE(titulo.empty()) << "F3 no almoxarifado";
    grade.clica(w.cxGrid1, grade.linha(w.cxGrid1, "ProdutoDe", "CX-100"), "CodigoAlmoxarifado", true);
    EXPECT_FALSE(titulo.empty()) << "botão do almoxarifado";
}

TEST_F(Tela, TheClerkTypesTheMaterialAndItsWarehouseWhichDefaultsToTheMaterials) {
    exec("INSERT INTO KALDO_MAT.ALMOXARIFADO (ID_ALMOXARIFADO, DESCRICAO, CODIGO_EMPRESA) VALUES (1, 'CENTRAL', 1), "
         "(11, 'EMBALAGENS', 1)");
    exec("UPDATE KALDO_MAT.MATERIAL SET CODIGO_ALMOXARIFADO = 1 WHERE CODIGO_MATERIAL = 1002");
    exec("INSERT INTO KALDO_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL) VALUES (1, 1002), (11, 1002)");
    auto& w = mostra("nfe400.xml", "NFE");
    categoria(w, "1");
    qt.sync();
    QTableView* t = grade.tabela(w.cxGrid1);
    const int fita = grade.linha(w.cxGrid1, "ProdutoDe", "FT-7");
    grade.clica(w.cxGrid1, fita, "ProdutoPara");
    grade.digita(w.cxGrid1, "1002");
    // the row stays under the pointer (the grid re-sorted by material after each one)
    EXPECT_EQ(grade.linha(w.cxGrid1, "ProdutoDe", "FT-7"), fita);
    ASSERT_TRUE(w.RxMemoryData->locate("ProdutoDe", Value("FT-7")));
    EXPECT_EQ(w.RxMemoryData->fieldByName("ProdutoPara").asString(), "1002");
    EXPECT_EQ(w.RxMemoryData->fieldByName("CodigoAlmoxarifado").asString(), "1");
    // the clerk books it in the other warehouse that stocks it
    grade.clica(w.cxGrid1, fita, "CodigoAlmoxarifado");
    grade.digita(w.cxGrid1, "11");
    ASSERT_TRUE(w.RxMemoryData->locate("ProdutoDe", Value("FT-7")));
    EXPECT_EQ(w.RxMemoryData->fieldByName("CodigoAlmoxarifado").asString(), "11");
    EXPECT_EQ(t->model()->index(fita, grade.coluna(w.cxGrid1, "CodigoAlmoxarifado")).data().toString().toStdString(), "11");
}

TEST_F(Tela, TheClerkCorrectsAnNFeTitleWhoseValueDoesNotMatchTheTotal) {
    std::string xml = fixture("nfe400.xml");
    xml.replace(xml.find("<vDup>74.50</vDup>"), 18, "<vDup>70.00</vDup>");
    auto& w = mostraTexto(xml, "NFE");
    categoria(w, "1");
    completaFita(w);
    qt.sync();
    std::vector<std::string> textos;
    respondeMensagens(textos);
    QTest::mouseClick(widget<QAbstractButton>(w.B_Grava), Qt::LeftButton);
    qt.sync();
    // the refusal's box, then the booking's failure
    EXPECT_EQ(textos, (std::vector<std::string>{"Valor dos Títulos não confere com os itens da nota.",
                                                "Erro ao importar nota 4567 - Operação cancelada"}));
    textos.clear();
    // the NF-e's own titles: no button adds or drops one, but the clerk types the right value
    EXPECT_FALSE(widget<QWidget>(w.sbInserirTitulo)->isVisible());
    const int segundo = grade.linha(w.cxGrid2, "Valor", "70,00");
    grade.clica(w.cxGrid2, segundo, "Valor");
    grade.digita(w.cxGrid2, "74,50");
    ASSERT_TRUE(w.RxMTitulos->locate("NumeroDuplicata", Value("002")));
    EXPECT_EQ(w.RxMTitulos->fieldByName("Valor").asFloat(), 74.5);
    // the supplier's name is the registry's, not typed
    grade.clica(w.cxGrid2, segundo, "RazaoSocial");
    EXPECT_FALSE(w.cxGrid2->view()->canEdit(w.cxGrid2->view()->focusedDataRow(), w.cxGrid2->view()->focusedColumn()));
    QTest::mouseClick(widget<QAbstractButton>(w.B_Grava), Qt::LeftButton);
    qt.sync();
    EXPECT_EQ(textos, std::vector<std::string>{"Documento 4567 - Dados Importados com sucesso."});
    EXPECT_EQ(linhas("SELECT NUMERO_TITULO, VALOR FROM KALDO_FIN.TITULO_PAGAR ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"4567-1", "100"}, {"4567-2", "74,5"}}));
}

// The category shows its "Ordem Compra" group beside the header: the header's fields stay
// where they are ("Categoria Entrada" jumped a line under the clerk's pointer).
TEST_F(Tela, TheCategorysGroupsMoveNoFieldOfTheHeader) {
    auto& w = mostra("nfe400.xml", "NFE");
    ASSERT_FALSE(w.gbOrdemCompra->visible());
    QWidget* campo = qt.widgetOf(w.edt_CategoriaEntrada);
    const QPoint antes = campo->mapTo(campo->window(), QPoint(0, 0));
    QTest::keyClicks(qt.widgetOf(w.edt_Data), "12062024");
    QTest::keyClicks(campo, "1");
    QTest::keyClick(campo, Qt::Key_Tab);
    qt.sync();
    ASSERT_TRUE(w.gbOrdemCompra->visible());
    EXPECT_EQ(campo->mapTo(campo->window(), QPoint(0, 0)), antes);
    EXPECT_TRUE(qt.widgetOf(w.gbOrdemCompra)->isVisible());
}

// The transport platform's CT-e booked unattended, refused and then booked: no window of the
// import is left behind (shown or hidden), and the refusal comes back as its text.
TEST_F(Tela, TheUnattendedBookingLeavesNoWindowBehind) {
    exec("UPDATE KALDO_MAT.CATEGORIA_NOTA_ENTRADA SET RELACIONAR_DOCUMENTOS = 0 WHERE SEQUENCIAL_CATEGORIA_ENTRADA = 3");
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, SITUACAO, CHAVE_ACESSO_NFE) VALUES "
         "(52, 1, 'F', '35240611222333000181550020000099991000099995')");
    supplierimport::ImportacaoOculta o = cteDaPlataforma();
    qt.sync();
    const QWidgetList antes = QApplication::topLevelWidgets();
    auto janelasNovas = [&] {
        qt.sync();
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) n += !antes.contains(w);
        return n;
    };
    // the NF-e it carries not booked yet
    EXPECT_THROW(supplierimport::ImportaCTeOculto(nullptr, o), rtl::Exception);
    EXPECT_EQ(janelasNovas(), 0);
    exec("INSERT INTO KALDO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, SITUACAO, CHAVE_ACESSO_NFE) VALUES "
         "(51, 1, 'F', '35240611222333000181550010000077771000077777')");
    supplierimport::ImportaCTeOculto(nullptr, o);
    EXPECT_EQ(janelasNovas(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA WHERE NOTA_ENTRADA = 888"), "1");
    EXPECT_TRUE(ui.messages().empty());
}
