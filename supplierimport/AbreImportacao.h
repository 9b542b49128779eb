#pragma once
// The purchase-invoice browser's "Gerar Nota Entrada" opens the V3 import form on the
// checked document; after a booking the browser lists the new invoice.
#include <optional>
#include <string>

#include "platform/data/Value.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class Component;
}

namespace supplierimport {

// What the hidden booking of a transport-platform CT-e is given.
struct ImportacaoOculta {
    double empresa = 0;
    std::string ufEmpresa, chave, xml;
    double categoria = 0;
    double conta = 0, objetoCusto = 0;
    std::string descricaoConta, descricaoObjetoCusto;
    // the CT-e's emission day for edt_DataEmi (else the XML's) and the entry day (else the
    // server's day)
    std::optional<rtl::DateTime> emissao, entrada;
};

// Books the CT-e through the import form of its layout (V3 for 3.00, V2 otherwise) without
// showing it: load, the dates, the category, the V3 form's cost row of the parameters and the
// booking; every refusal arrives as an exception.
void ImportaCTeOculto(ui::Component* dono, const ImportacaoOculta& d);

// Registers the import form with the purchase-invoice browser (done once at load).
void RegistraImportacao();

} // namespace supplierimport
