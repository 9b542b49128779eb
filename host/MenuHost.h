#pragma once
// The host's own menu ("--menu"), as the ERP's main menu reaches the windows of these libraries:
// the billing window through the library's entry point, and the windows no entry point opens (the
// billed invoices of a load list, the freight bills, the purchase invoices, the payables and
// receivables, the sales orders), opened by the host itself.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace host {

struct EntradaMenu {
    std::string grupo;   // the main menu's entry, e.g. "&Faturamento"
    std::string item;    // its item, e.g. "Conhecimentos de Transporte (CTRC)"
    std::function<void()> abre;
};

class TF_MenuHost : public ui::Form {
public:
    TF_MenuHost(ui::Component* owner, const std::vector<EntradaMenu>& entradas);
    // The item of that caption (without its '&'), or null.
    ui::MenuItem* item(const std::string& caption) const;

private:
    ui::Menu* MainMenu1;
    std::vector<ui::MenuItem*> itens_;
};

// "Notas Faturadas": the billed-invoice window on the load list the clerk types (`proposto`
// offered), as the ERP's menu opens it where no billing window is up.
void abreNotasFaturadas(const std::string& proposto = {});

// The entries of the host's menu; `faturamento` opens the billing window through the library.
std::vector<EntradaMenu> entradasMenu(std::function<void()> faturamento);

} // namespace host
