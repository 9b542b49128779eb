/*
 * Builds the host's menu window from a list of entries and opens the windows behind it.
 * entradasMenu pairs each caption with an action, and TF_MenuHost turns the pairs into grouped
 * menu items whose clicks run those actions. Most actions go through abreLista, which shows a form
 * modally; abreNotasFaturadas first asks for a load list number.
 */
#include "host/MenuHost.h"

#include "host/DevolucaoHost.h"

#include "billing/U_Nota_Faturada.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Driver.h"

#include "payables/U_Titulo_Pagar.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "purchases/U_Nota_Entrada_Detalhe_Novo.h"
#include "purchases/U_Nota_Entrada_Novo.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_LiberacaoPreco.h"
#include "returns/U_ExportacaoProdutosExpedidos.h"
#include "transport/freight/U_Fretes_CTRC.h"

namespace host {

namespace {

// The form is created without an owner, so `lista` is what holds it. The call returns once the
// window is closed.
template <class T> void abreLista() {
    ui::Released<T> lista(new T(nullptr));
    lista->showModal();
}

// Drops each '&': "F&inanceiro" becomes "Financeiro".
std::string semAtalho(std::string s) {
    std::string r;
    for (char c : s)
        if (c != '&') r += c;
    return r;
}

} // namespace

void abreNotasFaturadas(const std::string& proposto) {
    ui::runUserAction([&] {
        std::string romaneio = proposto;
        // Cancelling the question ends the action with no message.
        if (!ui::inputQuery("Notas Faturadas", "Romaneio:", romaneio)) return;
        std::int64_t numero = 0;
        // " 1021 " is accepted as 1021; "abc", "0" and "-5" get the warning and open nothing.
        if (!rtl::tryStrToInt64(rtl::trim(romaneio), numero) || numero <= 0) {
            ui::messageDlg("Romaneio inválido!", ui::MsgType::Warning, ui::Buttons_OK);
            return;
        }
        TF_Nota_Faturada::AbreRomaneio(double(numero));
    });
}

TF_MenuHost::TF_MenuHost(ui::Component* owner, const std::vector<EntradaMenu>& entradas) : ui::Form(owner) {
    setName("F_MenuHost");
    setCaption("Brenvo - Menu");
    auto* texto = create<ui::Label>("lblMenu", this,
                                    "Escolha no menu a janela a abrir; ao fechá-la, o menu volta. Fechar esta janela "
                                    "encerra o programa.");
    texto->setAlign(ui::Align::Client);
    MainMenu1 = create<ui::Menu>("MainMenu1");
    MainMenu1->isMainMenu = true;
    std::vector<std::pair<std::string, ui::MenuItem*>> grupos;
    // Entries of one group need not be adjacent: each looks its group up by text and creates it at
    // first sight, so groups appear in order of first use. The text is compared with its '&', so
    // "&Vendas" and "Vendas" would be two groups.
    for (const EntradaMenu& e : entradas) {
        ui::MenuItem* grupo = nullptr;
        for (auto& [nome, g] : grupos)
            if (nome == e.grupo) grupo = g;
        if (!grupo) {
            grupo = MainMenu1->addItem("Grupo" + std::to_string(grupos.size() + 1), e.grupo);
            grupos.emplace_back(e.grupo, grupo);
        }
        auto* it = create<ui::MenuItem>("Item" + std::to_string(itens_.size() + 1));
        it->setCaption(e.item);
        // The action is copied, so `entradas` need not outlive the constructor.
        it->onClick = e.abre;
        grupo->add(it);
        itens_.push_back(it);
    }
    setMainMenu(MainMenu1);
}

// Searches the items, not the groups, and returns the first match. A caption passed with '&' finds
// nothing, since only the items' side is stripped.
ui::MenuItem* TF_MenuHost::item(const std::string& caption) const {
    for (ui::MenuItem* it : itens_)
        if (semAtalho(it->caption()) == caption) return it;
    return nullptr;
}

std::vector<EntradaMenu> entradasMenu(std::function<void()> faturamento) {
    return {
        {"&Faturamento", "Faturamento de &Romaneios", std::move(faturamento)},
        {"&Faturamento", "&Notas Faturadas", [] { abreNotasFaturadas(); }},
        {"&Faturamento", "&Conhecimentos de Transporte (CTRC)", abreLista<TF_Fretes_CTRC>},
        {"&Vendas", "&Pedidos de Venda", abreLista<TF_DigitacaoPedido>},
        {"&Vendas", "&Liberação de Preço", abreLista<TF_LiberacaoPreco>},
        // the return wizard and its follow-ups (instructions, settlement of titles, the
        // replacement order) take the return typed there
        {"&Vendas", "&Devolução de Produtos", abreLista<TF_DevolucaoMercadoria>},
        // shipped boxes moved between orders, of this plant or of the master plant over its link
        {"&Vendas", "&Exportação de Produtos Expedidos", abreLista<TF_ExportacaoProdutosExpedidos>},
        {"&Compras", "&Notas de Entrada",
         [] {
             // Runs at each click, before the window is created.
             RegistraNotaEntradaDetalhe();
             abreLista<TF_Nota_Entrada_Novo>();
         }},
        {"F&inanceiro", "Títulos a &Pagar", abreLista<TF_Titulo_Pagar>},
        {"F&inanceiro", "Títulos a &Receber", abreLista<TF_Titulo_Receber_Novo>},
    };
}

} // namespace host
