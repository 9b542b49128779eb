// The payment modality window drawn by the Qt renderer offscreen and worked with real keys,
// as a clerk types a boleto.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QMessageBox>
#include <QTest>
#include <QTextEdit>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "Fixture.h"
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/qt/QtDriver.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

namespace {

// The offscreen screen of the clerks' trials, set before the application starts.
bool telaDosTestes() {
    static const bool pronto = [] {
        const auto f = std::filesystem::temp_directory_path() / "brenvo-pagar-tela.json";
        std::ofstream(f) << "{\"screens\": [{\"name\": \"tela\", \"x\": 0, \"y\": 0, \"width\": 1600, \"height\": 1000, "
                            "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}";
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + f.string()).c_str(), 1);
        return true;
    }();
    return pronto;
}

// A Banco do Brasil slip of R$ 1,00: its typeable line and its bar code.
const char* const kLinha = "00190500954014481606906809350314337370000000100";
const char* const kBoleto = "00193373700000001000500940144816060680935031";

class Tela : public Pagar {
protected:
    Tela() {
        exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO) "
             "VALUES (1, 'BANCO DO BRASIL', 'CNAB 240', 'PAGFOR')");
        exec("INSERT INTO KALDO_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO) "
             "VALUES (5, 1, 'BOLETO BB', 1)");
        int seq = 100;
        for (auto [tipo, ordem, nome, descricao, posicao, tamanho] :
             std::initializer_list<std::tuple<int, int, const char*, const char*, int, int>>{
                 {0, 1, "VALOR_DOCUMENTO", "Valor", 10, 10}, {0, 2, "NOSSO_NUMERO", "Nosso Número", 20, 11},
                 {1, 1, "VALOR_DOCUMENTO", "Valor", 38, 10}})
            exec("INSERT INTO KALDO_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, TIPO, ORDEM, NOME_CAMPO, "
                 "DESCRICAO, POSICAO, TAMANHO) VALUES (:s, 5, :t, :o, :n, :d, :p, :m)",
                 binds({{"s", seq++}, {"t", tipo}, {"o", ordem}, {"n", nome}, {"d", descricao}, {"p", posicao},
                        {"m", tamanho}}));
        titulo({.chave = 101, .valor = 1});
    }
    QWidget* widget(ui::Form& f, const char* nome) {
        auto* c = controle<ui::Control>(f, nome);
        return c ? qt.widgetOf(c) : nullptr;
    }
    void digita(ui::Form& f, const char* nome, const QString& texto) {
        QWidget* w = widget(f, nome);
        ASSERT_NE(w, nullptr) << nome;
        QTest::keyClicks(w, texto);
        QTest::keyClick(w, Qt::Key_Tab);
        qt.sync();
    }
    void clica(ui::Form& f, const char* nome) {
        QWidget* w = widget(f, nome);
        ASSERT_NE(w, nullptr) << nome;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        qt.sync();
    }
    // Opens the editor on title 101, a new modality in it, and works the modality with fn.
    void naModalidade(const std::function<void(Janela&)>& fn) {
        naChave(101);
        qt.onNextDialog([&](QWidget*) {
            TF_Titulo_Pagar_Detalhe& d = editor();
            qt.onNextDialog([&](QWidget*) {
                fn(*dynamic_cast<Janela*>(d.F_Titulo_Pagar_Detalhe_Modalidade));
                if (d.F_Titulo_Pagar_Detalhe_Modalidade->visible()) d.F_Titulo_Pagar_Detalhe_Modalidade->close();
            });
            controle<ui::Button>(d, "SpeedButton1")->click();
            d.close();
        });
        lista->B_AlteraClick();
    }
    bool tela_ = telaDosTestes();
    qt::QtDriver qt;
};

} // namespace

// A boleto typed by keyboard in the modality window: shown whole, split into its type's fields
// on Enter and stored with them.
TEST_F(Tela, ABoletoTypedInTheModalityWindowIsShownWholeAndStoredWithItsFields) {
    std::vector<std::string> faltas;
    naModalidade([&](Janela& m) {
        digita(m, "DBEdit2", "1");
        auto* forma = qobject_cast<QComboBox*>(widget(m, "dbFormaLancamento"));
        ASSERT_NE(forma, nullptr);
        for (int i = 0; i < 8; ++i) QTest::keyClick(forma, Qt::Key_Down);
        qt.sync();
        ASSERT_EQ(forma->currentText().toStdString(), "Pagamento de Títulos de outros Bancos");
        faltas = qt.layoutFaults(m);
        digita(m, "dbtCodBancoFornBB", "1");   // the payee bank brings its default type
        EXPECT_EQ(m.MainTable->fieldByName("ID_TIPO_CODBAR").asInteger(), 5);
        QWidget* cod = widget(m, "edtCodBarBB");
        ASSERT_NE(cod, nullptr);
        QTest::keyClicks(cod, kBoleto);
        QTest::keyClick(cod, Qt::Key_Return);
        qt.sync();
        clica(m, "B_Grava");
    });
    for (const auto& f : faltas) ADD_FAILURE() << f;
    auto r = query("SELECT ID_TIPO_CODBAR, VALOR_DOCUMENTO, NOSSO_NUMERO, MODALIDADE_PAGAMENTO, CODIGO_BARRA_BOLETO "
                   "FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(data::valueAsInteger(r.rows[0][0]), 5);
    EXPECT_DOUBLE_EQ(data::valueAsFloat(r.rows[0][1]), 1);
    EXPECT_EQ(data::valueAsString(r.rows[0][2]), std::string(kBoleto).substr(19, 11));
    EXPECT_EQ(data::valueAsString(r.rows[0][3]), "31");
    EXPECT_TRUE(r.rows[0][4].isNull());   // only Santander keeps the code itself
    EXPECT_FALSE(qt.dialogsPending());
}

// Itaú's PIX transfer: an e-mail key refused on leaving, the right one typed over it and "Grava"
// pressed at once, the focus still in the key: that key is the one checked and stored.
TEST_F(Tela, APixKeyTypedOverARefusedOneIsTheOneGravaStores) {
    exec("INSERT INTO KALDO_FIN.BANCO (CODIGO_BANCO, NOME, LEIAUTE_PAGFOR, REMESSA_PAGAMENTO_ELETRONICO) "
         "VALUES (341, 'ITAU', 'CNAB 240', 'PAGFOR')");
    std::vector<std::string> mensagens;
    std::function<void()> responde = [&] {
        qt.onNextDialog([&](QWidget* d) {
            responde();
            if (auto* box = qobject_cast<QMessageBox*>(d)) {
                mensagens.push_back(box->text().toStdString());
                for (QAbstractButton* b : box->buttons())   // a question at the close: "Não"
                    if (box->buttons().size() == 1 || b->text().remove('&') == "Não") {
                        b->click();
                        break;
                    }
            } else {
                d->close();
            }
        });
    };
    naModalidade([&](Janela& m) {
        responde();
        digita(m, "DBEdit2", "341");
        auto* forma = controle<ui::DbComboBox>(m, "dbFormaLancamentoItau");
        ASSERT_NE(forma, nullptr);
        ui::runUserAction([&] { forma->select(21); });   // "PIX TRANSFERÊNCIA"
        qt.sync();
        ASSERT_EQ(m.MainTable->fieldByName("MODALIDADE_PAGAMENTO").asString(), "45");
        auto* paginas = controle<ui::PageControl>(m, "pgFormaLancItau");
        paginas->setActivePage(controle<ui::TabSheet>(m, "tbPIX"));
        m.MainTable->fieldByName("TIPO_CHAVE").setString("02");   // "E-mail"
        qt.sync();
        auto* chave = qobject_cast<QTextEdit*>(widget(m, "memoChave"));
        ASSERT_NE(chave, nullptr);
        mensagens.clear();
        chave->setFocus();
        QTest::keyClicks(chave, "financeiro.alfa");
        QTest::keyClick(chave, Qt::Key_Tab);
        qt.sync();
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_TRUE(controle<ui::DbMemo>(m, "memoChave")->focused());
        QTest::keyClick(chave, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(chave, "financeiro@alfa.com.br");
        clica(m, "B_Grava");
    });
    EXPECT_EQ(mensagens, std::vector<std::string>{"O padrão do Tipo Chave E-mail está incorreto\nFavor verificar."});
    EXPECT_EQ(data::valueAsString(valor("SELECT CHAVE_PIX FROM KALDO_FIN.TITULO_PAGAR_MODALIDADE")), "FINANCEIRO@ALFA.COM.BR");
}

// The payment history's totals: the legend and the currency columns side by side, every line shown.
TEST_F(Tela, TheHistoryTotalsStandSideBySide) {
    titulo({.chave = 102, .numero = "102", .valor = 1000, .indice = 2});
    std::vector<std::string> faltas;
    std::map<std::string, QRect> caixas;
    naChave(102);
    qt.onNextDialog([&](QWidget*) {
        TF_Titulo_Pagar_Detalhe& d = editor();
        ui::runUserAction([&] { controle<ui::PageControl>(d, "PageControl1")->selectPage(controle<ui::TabSheet>(d, "TabSheet3")); });
        qt.sync();
        faltas = qt.layoutFaults(d);
        for (const char* n : {"pLegenda", "pMoedaNacional", "pCotacao", "pMoedaEstrangeira", "Label42", "LbEstrangeira1"})
            if (QWidget* w = widget(d, n)) caixas[n] = QRect(w->mapTo(widget(d, "Panel3"), QPoint(0, 0)), w->size());
        if (const char* png = std::getenv("BRENVO_TELA_PNG")) qt.screenshot(d, png);
        d.close();
    });
    lista->B_AlteraClick();
    for (const auto& f : faltas) ADD_FAILURE() << f;
    // side by side: one row, left to right
    EXPECT_EQ(caixas["pLegenda"].top(), caixas["pMoedaNacional"].top());
    EXPECT_LT(caixas["pLegenda"].right(), caixas["pMoedaNacional"].left());
    EXPECT_LT(caixas["pMoedaNacional"].right(), caixas["pCotacao"].left());
    EXPECT_LT(caixas["pCotacao"].right(), caixas["pMoedaEstrangeira"].left());
    EXPECT_EQ(caixas["pCotacao"].top(), caixas["pMoedaNacional"].top());
}

// The company list folded up on screen with the same company, or with Esc, re-reads the titles.
TEST_F(Tela, FoldingTheCompanyListUpReopensTheList) {
    auto& l = mostra();
    qt.sync();
    auto* cb = qobject_cast<QComboBox*>(widget(l, "Combo_Empresa"));
    ASSERT_NE(cb, nullptr);
    long long esperado = l.Q_TituloPagar->recordCount();
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Escape}) {
        titulo({.chave = int(200 + esperado), .valor = 1});
        cb->setFocus();
        cb->showPopup();
        ASSERT_TRUE(cb->view()->isVisible());
        QTest::keyClick(cb->view(), tecla);
        EXPECT_TRUE(QTest::qWaitFor([&] { return l.Q_TituloPagar->recordCount() == esperado + 1; }, 2000)) << tecla;
        EXPECT_EQ(controle<ui::ComboBox>(l, "Combo_Empresa")->value(), "0");
        ++esperado;
    }
    l.close();
}
