#include "orders/ConsultaCadastro.h"

namespace orders {

namespace {
FabricaConsultaCadastro& fabrica() {
    static FabricaConsultaCadastro f;
    return f;
}
} // namespace

void setFabricaConsultaCadastro(FabricaConsultaCadastro f) { fabrica() = std::move(f); }

std::unique_ptr<ConsultaCadastro> criaConsultaCadastro(ui::Component* owner) {
    return fabrica() ? fabrica()(owner) : nullptr;
}

} // namespace orders
