// A clerk books a supplier's NF-e 4.00 from another state and its carrier's CT-e 4.00 through
// the import form drawn by the Qt renderer offscreen, on the demo database: typed entry date
// and category, typed own materials, the titles of the documents, and the purchase invoices
// and payable titles they leave.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>

#include "database/StandIn.h"
#include "framework/bases/U_Pesquisa.h"
#include "host/Seed.h"
#include "platform/data/Database.h"
#include "platform/files/FileIO.h"
#include "platform/qt/QtDriver.h"
#include "platform/rtl/DateTime.h"
#include "supplierimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "tests/support/StandInTest.h"
#include "tests/supplierimport/GradeQt.h"

namespace {

using data::Value;

std::string fixture(const char* nome) { return files::readTextFile(std::string(SUPPLIERIMPORT_FIXTURES) + "/" + nome); }

class Lancamento : public StandInTest {
protected:
    Lancamento() {
        host::completaStandIn(mem.connection());
        host::semeiaDemo(mem.connection());
        for (auto semeia : {standin::seedDemo, standin::seedDemoNotasEntrada, standin::seedDemoImportacao,
                            standin::seedDemoCadastroFiscal})
            semeia(mem.connection());
        standin::advanceSequences(mem.connection());
        mem.session().setUser("DEMO", 100);
        mem.session().set("PKG_KALDO.EMPRESA", Value(1));
        mem.session().setSysdate(Value(rtl::DateTime::encode(2024, 6, 12, 9, 30)));
        mem.connection().commit();
    }
    ~Lancamento() override {
        if (f) f->close();
        qt.sync();
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
    }
    // The import form on a document, as the purchase-invoice browser opens it for the key.
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo& abre(const char* arquivo, const char* especie, double fornecedor) {
        f = std::make_unique<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(nullptr);
        f->CodigoEmpresa = 1;
        f->UfEmpresa = "SP";
        f->XMLDocument1.XML = fixture(arquivo);
        f->ExecutaWS(especie);
        f->codigo_fornecedor = fornecedor;
        f->nEspecie = especie;
        f->show();
        qt.sync();
        return *f;
    }
    template <class T> T* widget(ui::Control* c) { return qobject_cast<T*>(qt.widgetOf(c)); }
    // Keys into an edit of the form, then Tab to leave it.
    void digita(ui::Control* c, const QString& texto) {
        auto* e = widget<QWidget>(c);
        QLineEdit* le = qobject_cast<QLineEdit*>(e);
        if (!le) le = e->findChild<QLineEdit*>();
        ASSERT_NE(le, nullptr) << c->name();
        QTest::mouseClick(le, Qt::LeftButton);
        le->selectAll();
        QTest::keyClicks(le, texto);
        QTest::keyClick(le, Qt::Key_Tab);
        qt.sync();
    }
    // The form's own messages while a click runs, each answered with its first button.
    void respondeMensagens() {
        qt.onNextDialog([this](QWidget* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            mensagens.push_back(box ? box->text().toStdString() : "<" + d->windowTitle().toStdString() + ">");
            respondeMensagens();
            if (box && !box->buttons().isEmpty()) box->buttons().front()->click();
            else d->close();
        });
    }
    void importa() {
        mensagens.clear();
        respondeMensagens();
        QTest::mouseClick(widget<QAbstractButton>(f->B_Grava), Qt::LeftButton);
        qt.sync();
    }
    qt::QtDriver qt;   // over the scripted driver: the real windows
    GradeQt grade{qt};
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> f;
    std::vector<std::string> mensagens;
};

} // namespace

TEST_F(Lancamento, TheSuppliersNFeFromMinasGeraisIsBookedWithItsTitles) {
    auto& w = abre("nfe400_embalagens_mg.xml", "NFE", 9104);
    digita(w.edt_Data, "12/06/2024");
    digita(w.edt_CategoriaEntrada, "9001");
    ASSERT_EQ(w.RxMemoryData->recordCount(), 2);
    // the supplier's codes are new: the clerk types the company's materials
    for (auto [codigo, material] : {std::pair{"CX-604030-KR", "9503"}, {"FT-48100-TR", "9504"}}) {
        grade.clica(w.cxGrid1, grade.linha(w.cxGrid1, "ProdutoDe", codigo), "ProdutoPara");
        grade.digita(w.cxGrid1, material);
        ASSERT_TRUE(w.RxMemoryData->locate("ProdutoDe", Value(codigo)));
        EXPECT_EQ(w.RxMemoryData->fieldByName("ProdutoPara").asString(), material);
        EXPECT_EQ(w.RxMemoryData->fieldByName("CodigoAlmoxarifado").asString(), "1") << codigo;
    }
    // the registry maps the interstate operations and the situation codes
    EXPECT_EQ(w.RxMemoryData->fieldByName("CfopPara").asString(), "2102");
    importa();
    EXPECT_EQ(mensagens, std::vector<std::string>{"Documento 23871 - Dados Importados com sucesso."});
    EXPECT_FALSE(db.inTransaction());
    const std::string nota = std::to_string(std::int64_t(w.SequencialNotaEntrada));
    EXPECT_EQ(linhas("SELECT ESPECIE, NOTA_ENTRADA, CODIGO_FORNECEDOR, VALOR_TOTAL, VALOR_IPI, TOTAL_PRODUTOS, UF, "
                     "CHAVE_ACESSO_NFE FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " + nota),
              (std::vector<std::vector<std::string>>{{"NFe", "23871", "9104", "3374,25", "121,25", "3253", "MG",
                                                      "31240618765432000159550010000238711408172630"}}));
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, CODIGO_NATUREZA_OPERACAO, QUANTIDADE, VALOR_MERCADORIA, "
                     "SITUACAO_TRIBUTARIA_IPI, SITUACAO_TRIBUTARIA_PIS, CODIGO_ALMOXARIFADO FROM KALDO_MAT.ITEM_ENTRADA "
                     "WHERE SEQUENCIAL_NOTA_ENTRADA = " + nota + " ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"9503", "2101", "500", "2425", "000", "50", "1"},
                                                     {"9504", "2102", "120", "828", "053", "50", "1"}}));
    EXPECT_EQ(linhas("SELECT NUMERO_TITULO, VALOR, TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY'), CODIGO_FORNECEDOR FROM "
                     "KALDO_FIN.TITULO_PAGAR WHERE SEQUENCIAL_NOTA_ENTRADA = " + nota + " ORDER BY 1"),
              (std::vector<std::vector<std::string>>{{"23871-1", "1687,12", "03/07/2024", "9104"},
                                                     {"23871-2", "1687,13", "31/07/2024", "9104"}}));
    // the database's validation finds the goods, their IPI apart, making the products' total
    mem.exec("BEGIN KALDO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(" + nota + "); END;");
    EXPECT_EQ(linhas("SELECT DESCRICAO FROM KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE SEQUENCIAL_NOTA_ENTRADA = " + nota),
              (std::vector<std::vector<std::string>>{}));
    mem.connection().rollback();   // the validation the test ran itself
    // the first import taught the supplier's codes: the next document of theirs comes mapped
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL_FORNECEDOR, CODIGO_MATERIAL FROM KALDO_MAT.MATERIAL_FORNECEDOR WHERE "
                     "CODIGO_FORNECEDOR = 9104 ORDER BY 2"),
              (std::vector<std::vector<std::string>>{{"CX-604030-KR", "9503"}, {"FT-48100-TR", "9504"}}));
    auto& outra = abre("nfe400_embalagens_mg.xml", "NFE", 9104);
    digita(outra.edt_Data, "12/06/2024");
    digita(outra.edt_CategoriaEntrada, "9001");
    ASSERT_TRUE(outra.RxMemoryData->locate("ProdutoDe", Value("CX-604030-KR")));
    EXPECT_EQ(outra.RxMemoryData->fieldByName("ProdutoPara").asString(), "9503");
}

TEST_F(Lancamento, TheCarriersCTeIsBookedWithTheTitleTheClerkKeeps) {
    // the goods it carried are booked first
    {
        auto& n = abre("nfe400_embalagens_mg.xml", "NFE", 9104);
        digita(n.edt_Data, "12/06/2024");
        digita(n.edt_CategoriaEntrada, "9001");
        for (auto [codigo, material] : {std::pair{"CX-604030-KR", "9503"}, {"FT-48100-TR", "9504"}}) {
            grade.clica(n.cxGrid1, grade.linha(n.cxGrid1, "ProdutoDe", codigo), "ProdutoPara");
            grade.digita(n.cxGrid1, material);
        }
        importa();
        ASSERT_EQ(mensagens, std::vector<std::string>{"Documento 23871 - Dados Importados com sucesso."});
        // and closed in the purchase-invoice window ("Fechar Nota")
        mem.exec("UPDATE KALDO_MAT.NOTA_ENTRADA SET SITUACAO = 'F' WHERE "
                 "SEQUENCIAL_NOTA_ENTRADA = " + std::to_string(std::int64_t(n.SequencialNotaEntrada)));
        mem.connection().commit();
    }
    auto& w = abre("cte400_serra_do_curral.xml", "CTE", 0);
    digita(w.edt_Data, "12/06/2024");
    digita(w.edt_CategoriaEntrada, "9002");
    ASSERT_EQ(w.RxMemoryData->recordCount(), 1);
    EXPECT_EQ(w.RxMemoryData->fieldByName("ProdutoPara").asString(), "9505");
    EXPECT_EQ(w.RxMemoryData->fieldByName("CfopPara").asString(), "2352");
    // the bill's fatura and its duplicata both became titles, the duplicata without a value of
    // its own; the clerk drops it with the title button
    ASSERT_EQ(w.RxMTitulos->recordCount(), 2);
    const int vazio = grade.linha(w.cxGrid2, "Valor", "");
    ASSERT_GE(vazio, 0);
    grade.clica(w.cxGrid2, vazio, "Valor");
    QTest::mouseClick(widget<QAbstractButton>(w.sbExcluirTitulo), Qt::LeftButton);
    qt.sync();
    ASSERT_EQ(w.RxMTitulos->recordCount(), 1);
    EXPECT_EQ(w.RxMTitulos->fieldByName("Valor").asFloat(), 486.9);
    importa();
    EXPECT_EQ(mensagens, std::vector<std::string>{"Documento 4518 - Dados Importados com sucesso."});
    EXPECT_FALSE(db.inTransaction());
    const std::string nota = std::to_string(std::int64_t(w.SequencialNotaEntrada));
    // its route's cities, which closing a freight document asks for, found by their IBGE codes
    EXPECT_EQ(linhas("SELECT ESPECIE, NOTA_ENTRADA, CODIGO_FORNECEDOR, VALOR_TOTAL, ORIGEM_FRETE, DESTINO_FRETE FROM "
                     "KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " + nota),
              (std::vector<std::vector<std::string>>{{"CTe", "4518", "9105", "486,9", "3106200", "3550308"}}));
    EXPECT_EQ(linhas("SELECT CODIGO_MATERIAL, CODIGO_NATUREZA_OPERACAO, VALOR_TOTAL FROM KALDO_MAT.ITEM_ENTRADA WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = " + nota),
              (std::vector<std::vector<std::string>>{{"9505", "2352", "486,9"}}));
    EXPECT_EQ(linhas("SELECT NUMERO_TITULO, VALOR, CODIGO_FORNECEDOR FROM KALDO_FIN.TITULO_PAGAR WHERE "
                     "SEQUENCIAL_NOTA_ENTRADA = " + nota),
              (std::vector<std::vector<std::string>>{{"4518-1", "486,9", "9105"}}));
    // freight is a service: its value is the services total, which its item makes
    EXPECT_EQ(linhas("SELECT TOTAL_PRODUTOS, VALOR_SERVICO FROM KALDO_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " +
                     nota),
              (std::vector<std::vector<std::string>>{{"0", "486,9"}}));
    mem.exec("BEGIN KALDO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(" + nota + "); END;");
    EXPECT_EQ(linhas("SELECT DESCRICAO FROM KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE SEQUENCIAL_NOTA_ENTRADA = " + nota),
              (std::vector<std::vector<std::string>>{}));
    mem.connection().rollback();   // the validation the test ran itself
}
