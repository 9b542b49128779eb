#pragma once
// The Visilog route service (an ASP.NET web service, SOAP 1.1 document style): the routes
// planned in a period come back as a JSON text.
#include <memory>
#include <string>

#include "platform/net/Http.h"

namespace routing {

class VisiLog_Rotas_PRO_WSSoap {
public:
    virtual ~VisiLog_Rotas_PRO_WSSoap() = default;
    virtual std::string getRotas(const std::string& SeacAut, const std::string& Lote, const std::string& status,
                                 const std::string& codRota, const std::string& date) = 0;
    virtual std::string deletePedidosLote(const std::string& SeacAut, const std::string& Lote,
                                          const std::string& Justificativa) = 0;
    virtual std::string getRotasPer(const std::string& SeacAut, const std::string& Lote, const std::string& status,
                                    const std::string& codRota, const std::string& dateI, const std::string& dateF) = 0;
};

/// @name The service as it is registered
inline constexpr const char* kVisilogGuid = "{9077118E-58D1-808B-0617-66BCB229FBDB}";
inline constexpr const char* kVisilogNamespace = "http://tempuri.org/";
inline constexpr const char* kVisilogCaminho = "/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx";
inline constexpr const char* kVisilogServico = "VisiLog_Rotas_PRO_WS";
inline constexpr const char* kVisilogPorta = "VisiLog_Rotas_PRO_WSSoap";

// The HTTP remote interface: endpoint or service description, and the HTTP settings.
struct THTTPRIO {
    std::string URL;
    std::string WSDLLocation;
    std::string Service;
    std::string Port;
    net::Request httpSettings;
};

// The service interface. An empty address means the default: the service address on the
// Visilog server of the installation (setting "VisilogServidor", environment variable
// BRENVO_VISILOG_SERVIDOR, scheme and host), or its description with useWSDL. The remote
// interface given is used (and stays the caller's), else one is made.
std::shared_ptr<VisiLog_Rotas_PRO_WSSoap> GetVisiLog_Rotas_PRO_WSSoap(bool useWSDL, const std::string& addr,
                                                                      std::shared_ptr<THTTPRIO> httpRio);

// The installation's account number and location code at the route service (settings
// "VisilogConta" and "VisilogLocal"); a clear error when they are not set.
long VisilogConta();
std::string VisilogLocal();

} // namespace routing
