#pragma once
// The insurer's endorsement web service ATMWebSvr (port ATMWebSvrPort): SOAP 1.1 in RPC style
// under the namespace "urn:ATMWebSvr", ISO-8859-1, the action "urn:ATMWebSvr#" + operation.
// Every operation answers one text (the insurer's XML reply for the endorsements).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/Soap.h"

namespace edoc {

inline constexpr const char* kATMNamespace = "urn:ATMWebSvr";
inline constexpr const char* kATMEncoding = "ISO-8859-1";
inline constexpr const char* kATMSoapAction = "urn:ATMWebSvr#%operationName%";

class ATMWebSvrPortType {
public:
    virtual ~ATMWebSvrPortType() = default;
    virtual std::string averbaCTe(const std::string& usuario, const std::string& senha, const std::string& codatm,
                                  const std::string& xmlCTe) = 0;
    virtual std::string averbaCTe20(const std::string& usuario, const std::string& senha, const std::string& codatm,
                                    const std::string& xmlCTe) = 0;
    virtual std::string averbaNFe(const std::string& usuario, const std::string& senha, const std::string& codatm,
                                  const std::string& xmlNFe) = 0;
    virtual std::string averbaNFe20(const std::string& usuario, const std::string& senha, const std::string& codatm,
                                    const std::string& xmlNFe) = 0;
    // A manual endorsement: the login and the named fields of the document, from "Serie" to "TipoDeViagem".
    virtual std::string averbaATM(const std::string& usuario, const std::string& senha, const std::string& codatm,
                                  const std::vector<std::pair<std::string, std::string>>& campos) = 0;
    virtual std::string listaErros(const std::string& usuario, const std::string& senha, const std::string& codatm) = 0;
    virtual std::string AddBackMail(const std::string& usuario, const std::string& senha, const std::string& codatm,
                                    const std::string& aplicacao, const std::string& assunto,
                                    const std::string& remetentes, const std::string& destinatarios,
                                    const std::string& corpo, const std::string& chave, const std::string& chaveresp) = 0;
};

// The insurer's address (scheme and host): the installation setting "AverbacaoSeguroEndereco"
// of the section "Software\Varquel\Brenvo"; empty when not configured.
std::string enderecoServicoAverbacao();

// The interface over a SOAP transport. `usarWSDL`: the endpoint from the service description
// (service ATMWebSvr, port ATMWebSvrPort) at the address; otherwise the address is the
// endpoint. An empty address takes the setting's host with "/index.soap?wsdl/averbaCTeRequest"
// or "/index.soap". A transport given is used (not owned); otherwise the interface has its own.
std::unique_ptr<ATMWebSvrPortType> GetATMWebSvrPortType(bool usarWSDL = false, const std::string& endereco = {},
                                                        net::soap::Client* transporte = nullptr);

} // namespace edoc
