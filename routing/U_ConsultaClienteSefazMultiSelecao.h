#pragma once
// "Consulta Cliente Sefaz": before an export, the clients of the ticked pending orders
// whose order category asks for it are checked at the state taxpayer registry; a client
// found not enabled is blocked and its orders leave the selection.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/bases/U_Global_Form.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/ui/Grid.h"

namespace routing {

// The registry lookup of the integrations (the registry window's ConsultaCNPJ): 0 when the
// registration is enabled, 1 for another situation, -1 when the call failed or the answer
// holds no usable registration. OUT xml: the registry's answer.
using ConsultaCNPJ =
    std::function<int(const std::string& cnpj, const std::string& uf, std::int64_t empresa, std::string& xml)>;
// The registry window's query unless another lookup is installed (an empty one puts it back).
void instalaConsultaCNPJ(ConsultaCNPJ consulta);
const ConsultaCNPJ& consultaCNPJ();

} // namespace routing

class TF_ConsultaClienteSefazMultiSelecao : public TF_Single_Form5 {
public:
    explicit TF_ConsultaClienteSefazMultiSelecao(ui::Component* owner);
    ~TF_ConsultaClienteSefazMultiSelecao() override;

    data::MemTable* memPedidos;
    data::DataSource* dsPedidos;
    ui::Grid* cxGridConsulta;
    ui::Label* lblConsultandoPedido;
    ui::ProgressBar* pbConsulta;

    // Shows the dialog (which runs the check) when a ticked pending order asks for the
    // check; returns at once otherwise.
    void gerenciaConsultaClienteSefaz();
    void FormShow();
    void limparConsulta();
    void consultarDadosSefaz();

private:
    void resultado(double pedido, const std::string& cliente, const std::string& situacao, const char* cor,
                   const char* bloqueado);
};
