// The freight-bill list drawn by the Qt renderer offscreen: "Novo" with the mouse.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include "Fixture.h"
#include "platform/qt/QtDriver.h"
#include "transport/freight/U_Fretes_CTRC.h"
#include "transport/freight/U_Fretes_CTRC_Detalhe.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

class TelaFretes : public Frete {
protected:
    ~TelaFretes() override {
        if (lista) lista->release();
    }
    TF_Fretes_CTRC* lista = nullptr;
    qt::QtDriver qt;
};

} // namespace

// "Novo" on the list opens the new bill numbered after the last (it refused with "É necessário
// Informar o número CTRC!" and opened nothing: the list's grid posted the empty row first).
TEST_F(TelaFretes, NewOnTheListOpensTheNewBillNumbered) {
    exec("UPDATE KALDO_PEC.FRETE_CTRC SET DATA_EMISSAO = DATA_EMISSAO - 400");   // none in the list's period
    lista = new TF_Fretes_CTRC(nullptr);
    lista->show();
    qt.sync();
    std::vector<std::string> caixas;
    std::string janela, numero;
    bool aberta = false;
    std::function<void(QWidget*)> responde = [&](QWidget* d) {
        if (auto* box = qobject_cast<QMessageBox*>(d)) {
            // leaving the new bill: its question is answered "Não"
            if (!aberta) caixas.push_back(box->text().toStdString());
            else qt.onNextDialog(responde);
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove('&') == "Não" || b->text().remove('&') == "OK") {
                    b->click();
                    return;
                }
            box->buttons().front()->click();
            return;
        }
        aberta = true;
        janela = d->windowTitle().toStdString();
        numero = lista->Q_Fretes.fieldByName("NUMERO_CTRC").asString();
        qt.onNextDialog(responde);
        d->close();
    };
    qt.onNextDialog(responde);
    QTest::mouseClick(qobject_cast<QAbstractButton*>(qt.widgetOf(lista->B_Novo)), Qt::LeftButton);
    qt.sync();
    for (const auto& c : caixas) ADD_FAILURE() << c;
    EXPECT_FALSE(janela.empty());
    EXPECT_FALSE(numero.empty());
}
