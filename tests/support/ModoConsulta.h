/*
 * Shows which of the named buttons a window's own FormActivate leaves enabled, by switching them
 * on beforehand and reading their state after it returns.
 */
#pragma once
// Consult mode of a record window: the named buttons it leaves enabled.
#include <initializer_list>
#include <string>
#include <vector>

#include "framework/bases/U_DetailGrid.h"
#include "platform/ui/Controls.h"

inline std::vector<std::string> habilitadosEmConsulta(TF_DetailGridBase& w, std::initializer_list<const char*> nomes) {
    std::vector<ui::Button*> botoes;
    std::vector<std::string> habilitados;
    for (const char* n : nomes) {
        auto* b = dynamic_cast<ui::Button*>(w.findComponent(n));
        if (!b) {
            // A name without a button is reported ahead of the enabled ones, so a misspelt one
            // cannot pass for a disabled button.
            habilitados.push_back(std::string("(sem ") + n + ")");
            continue;
        }
        b->setEnabled(true);
        botoes.push_back(b);
    }
    w.SaveObjectsNow = true;
    w.FormActivate();
    for (ui::Button* b : botoes)
        if (b->enabled()) habilitados.push_back(b->name());
    return habilitados;
}
