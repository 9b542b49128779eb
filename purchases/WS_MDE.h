#pragma once
// Client of the outside XML-document server (SOAP, RPC/encoded, interface IVQZ of
// "urn:U_VQZ-IVQZ"): the NF-e it keeps for the plant's companies. GetIVQZ binds the
// interface to an HTTP SOAP transport (net::soap::Client). The server's address is the
// configuration value SERVIDOR_XML_DOCUMENTOS (no address is built in).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Value.h"
#include "platform/net/Soap.h"
#include "platform/rtl/DateTime.h"

namespace WS_MDE {

inline constexpr const char* kNamespace = "urn:U_VQZ";
inline constexpr const char* kInterfaceNamespace = "urn:U_VQZ-IVQZ";
inline constexpr const char* kSoapAction = "urn:U_VQZ-IVQZ#%operationName%";

// One NF-e addressed to a company (XML type "NFeStruct" of "urn:U_VQZ").
struct NFeStruct {
    std::string chave;
    std::string situacao;           // "AUTORIZADA" for an authorised document
    std::string serie;
    std::string dtautorizacao;
    std::string dtemissao;
    std::string dtcancelamento;
    std::string docdestinatario;
    std::string nomedestinatario;
    std::string cnpj;
    int nnf = 0;
    int codnf = 0;
    std::string xmldestinatario;
    int eventos = 0;
    std::string email;
};
using NFeStructArray = std::vector<NFeStruct>;

class IVQZ {
public:
    virtual ~IVQZ() = default;
    /// @name The server's generic data-provider operations (declared, not used here)
    /// OUT: OwnerData, ErrorCount, Params, RecsOut as the server writes them back.
    virtual data::Value AS_ApplyUpdates(const std::string& ProviderName, const data::Value& Delta, int MaxErrors,
                                        data::Value& OwnerData, int& ErrorCount) = 0;
    virtual data::Value AS_GetRecords(const std::string& ProviderName, int Count, int Options,
                                      const std::string& CommandText, data::Value& Params, data::Value& OwnerData,
                                      int& RecsOut) = 0;
    virtual data::Value AS_DataRequest(const std::string& ProviderName, const data::Value& Data) = 0;
    virtual data::Value AS_GetProviderNames() = 0;
    virtual data::Value AS_GetParams(const std::string& ProviderName, data::Value& OwnerData) = 0;
    virtual data::Value AS_RowRequest(const std::string& ProviderName, const data::Value& Row, int RequestType,
                                      data::Value& OwnerData) = 0;
    virtual void AS_Execute(const std::string& ProviderName, const std::string& CommandText, data::Value& Params,
                            data::Value& OwnerData) = 0;
    /// @name The XML documents
    virtual std::uint8_t XmlArmazenado(const std::string& grupo, const std::string& chave) = 0;
    // Documents addressed to `cnpj` of `grupo` between the two dates ("dd/mm/yyyy"), at
    // most `limit`, restricted by `customwhere`.
    virtual NFeStructArray ConsultaNotasDestinadas(const std::string& grupo, const std::string& cnpj,
                                                   const std::string& datainicial, const std::string& datafinal,
                                                   int limit, const std::string& customwhere) = 0;
};

// Binds IVQZ to the transport (or to one created here and owned by the result). An empty
// address takes the configured server: "/XmlDbWS.dll/wsdl/IVQZ" with the WSDL flag
// ("IVQZservice", port "IVQZPort"), "/XmlDbWS.dll/soap/IVQZ" without.
std::shared_ptr<IVQZ> GetIVQZ(bool UseWSDL = false, const std::string& Addr = {}, net::soap::Client* HTTPRIO = nullptr);

// What the purchase-invoice window asks: the states at the server of the documents of an
// invoice's key (nullopt when the server lists no document at all). The period runs from
// the issue to the entry date, or from 15 days before the entry date when either is
// missing. A key that is not a valid access key is refused (rtl::Exception) before
// anything is sent.
std::optional<std::vector<std::string>> SituacaoNFe(IVQZ& ws, const std::string& grupo, const std::string& cnpj,
                                                    const std::string& chave, std::optional<rtl::DateTime> emissao,
                                                    rtl::DateTime entrada);

} // namespace WS_MDE
