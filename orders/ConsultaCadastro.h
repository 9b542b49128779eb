#pragma once
// The taxpayer-registry lookup of a client that the order rules call: the registry window's
// query unless another lookup is installed (tests install their own).
#include <functional>
#include <memory>
#include <string>

#include "platform/data/Value.h"

namespace ui {
class Component;
}

namespace orders {

class ConsultaCadastro {
public:
    virtual ~ConsultaCadastro() = default;
    // 0: the registration found is enabled; 1: it has another situation; -1: the call failed
    // or gave no usable registration. Errors raise.
    virtual int ConsultaCNPJ(const std::string& cnpj, const std::string& uf, const data::Value& empresa) = 0;
    // The reply document of the last lookup.
    virtual std::string XMLCadastro() const = 0;
};

using FabricaConsultaCadastro = std::function<std::unique_ptr<ConsultaCadastro>(ui::Component* owner)>;
// Installs the lookup the order lists create (an empty function puts the registry's back).
void setFabricaConsultaCadastro(FabricaConsultaCadastro f);
std::unique_ptr<ConsultaCadastro> criaConsultaCadastro(ui::Component* owner);

} // namespace orders
