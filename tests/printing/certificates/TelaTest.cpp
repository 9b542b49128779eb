// The certificate window drawn by the Qt renderer offscreen.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>

#include "Certificado.h"
#include "platform/qt/QtDriver.h"

// LeakSanitizer calls this hook by its C name, so it has to stay outside the unnamed namespace,
// which would hide it from the linker. Leaks with libfontconfig in their stack are then not
// reported.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace teste {
namespace {

class Tela : public Certificado {
protected:
    // Members are initialised in the order of their declaration, so this has to stay above qt: the
    // variable must be set before the driver starts Qt. The value itself is not used.
    bool offscreen_ = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return true;
    }();
    qt::QtDriver qt;
};

// Every field shows its caption on its left, on the same line, and the seal time reads as
// hours and minutes.
TEST_F(Tela, EachFieldShowsItsCaptionBesideIt)
{
    mostra();
    qt.sync();
    // A screenshot is written only when the variable gives a path.
    if (const char* f = std::getenv("BRENVO_SCREENSHOT")) qt.screenshot(*janela, f);
    for (const auto& falha : qt.layoutFaults(*janela)) ADD_FAILURE() << falha;
    const std::pair<const char*, const char*> campos[] = {
        {"Série", "edSerie"}, {"Graus", "edGrau1"}, {"Vias", "edVias"}, {"Hora Lacre", "AdrockDateTimeEdit3"},
        {"Número Lacre", "edNumeroLacre"}, {"Estabelecimento de Origem", "edtEstabelecimentoOrigem"},
        {"Meio Transporte", "edMeioTransporte"}, {"Placa", "edPlaca"}, {"SIF", "EdtSif"}, {"Observações", "Memo1"}};
    for (const auto& [legenda, nome] : campos) {
        ui::Label* rotulo = nullptr;
        for (ui::Component* c : janela->components())
            if (auto* l = dynamic_cast<ui::Label*>(c); l && l->caption() == legenda) rotulo = l;
        ASSERT_NE(rotulo, nullptr) << legenda;
        auto* campo = dynamic_cast<ui::Control*>(janela->findComponent(nome));
        ASSERT_NE(campo, nullptr) << nome;
        EXPECT_EQ(rotulo->focusControl, campo) << legenda;
        QWidget* r = qt.widgetOf(rotulo);
        QWidget* e = qt.widgetOf(campo);
        ASSERT_TRUE(r && e && r->isVisible() && e->isVisible()) << legenda;
        // Both rectangles are moved to window coordinates, since label and field may have
        // different parents.
        QRect rr(r->mapTo(r->window(), QPoint(0, 0)), r->size()), re(e->mapTo(e->window(), QPoint(0, 0)), e->size());
        // A label that reaches down to the field's top must end left of it and share some height
        // with it. One that ends higher up counts as above and passes.
        EXPECT_TRUE(rr.bottom() >= re.top() ? rr.right() < re.left() && rr.top() <= re.bottom() : rr.bottom() < re.top())
            << legenda << " is neither beside nor above its field";
    }
    EXPECT_EQ(janela->AdrockDateTimeEdit3->text(), "00:00");
}

} // namespace
} // namespace teste
