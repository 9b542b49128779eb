#pragma once
// The billing window over the fixture's database, for the tests of its commands: shown on
// today's lists in every state, with the load lists ticked as the clerk ticks them.
#include "billing/U_Faturamento.h"
#include "tests/billing/Fixture.h"

class JanelaFaturamento : public Faturamento {
protected:
    JanelaFaturamento() {
        exec("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(1); END;");
        ui.acknowledgeOkBoxes();
    }
    ~JanelaFaturamento() override {
        if (w) w->release();
    }
    TF_Faturamento& abre() {
        w = new TF_Faturamento(nullptr);
        w->show();
        for (auto* cb : {w->cbAptos, w->cbFaturados, w->cbAutorizados}) cb->setChecked(true);
        return *w;
    }
    void marca(TF_Faturamento& f, int romaneio) {
        ASSERT_TRUE(f.Q_Romaneio->locate("SEQUENCIAL_ROMANEIO", romaneio));
        f.Q_Romaneio->edit();
        f.Q_Romaneio->fieldByName("SELECAO_EDOC").setInteger(1);
        f.Q_Romaneio->post();
    }
    TF_Faturamento* w = nullptr;
};
