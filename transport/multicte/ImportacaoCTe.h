#pragma once
// How the transport-platform window books an authorised CT-e as a purchase invoice: the
// supplier-document import registers its unattended booking here when the library loads.
#include <functional>
#include <string>

namespace ui {
class Component;
}

namespace multicte {

// What the booking is given: the load list's company and state, the CT-e and the entry
// parameters of the transport platform (category, account and cost object).
struct CTeParaImportar {
    double empresa = 0;
    std::string ufEmpresa, chave, xml;
    double categoria = 0, conta = 0, objetoCusto = 0;
    std::string descricaoConta, descricaoObjetoCusto;
};

// Books the CT-e without showing a window; every refusal arrives as an exception.
using ImportacaoCTe = std::function<void(ui::Component* dono, const CTeParaImportar&)>;
ImportacaoCTe& ImportacaoCTeRegistrada();

} // namespace multicte
