#include "orders/ConsultaCadastro.h"

#include "integrations/U_SEFAZ.h"
#include "platform/data/Field.h"

namespace orders {

namespace {

// The registry window's query, on a hidden window of its own.
class ConsultaSefaz : public ConsultaCadastro {
public:
    ConsultaSefaz() : janela_(new TF_SEFAZ(nullptr)) {}
    ~ConsultaSefaz() override { janela_->release(); }
    int ConsultaCNPJ(const std::string& cnpj, const std::string& uf, const data::Value& empresa) override {
        return janela_->ConsultaCNPJ(data::valueAsFloat(empresa), cnpj, uf);
    }
    std::string XMLCadastro() const override { return janela_->XMLCadastro.XML; }

private:
    TF_SEFAZ* janela_;
};

FabricaConsultaCadastro& fabrica() {
    static FabricaConsultaCadastro f;
    return f;
}

} // namespace

void setFabricaConsultaCadastro(FabricaConsultaCadastro f) { fabrica() = std::move(f); }

std::unique_ptr<ConsultaCadastro> criaConsultaCadastro(ui::Component* owner) {
    return fabrica() ? fabrica()(owner) : std::make_unique<ConsultaSefaz>();
}

} // namespace orders
