#pragma once
// Client of the Varquel postal-code SOAP service (RPC style, interface IVQZCep): the
// addresses of a postal code, and the postal codes of an address. The server's address and
// the two texts every call carries are installation settings.
#include <memory>
#include <string>
#include <vector>

namespace integrations {

struct CepStruct {
    std::string cod_munic, cep, endereco, uf, nome_munic, bairro;
};

class IVQZCep {
public:
    virtual ~IVQZCep() = default;
    virtual std::vector<CepStruct> ConsultaCep(const std::string& pHashAut, const std::string& cep,
                                               const std::string& pInfo) = 0;
    virtual std::vector<CepStruct> ConsultaEndereco(const std::string& pHashAut, const std::string& endereco,
                                                    const std::string& bairro, const std::string& nome_munic,
                                                    const std::string& uf, int limit, const std::string& pInfo) = 0;
};

// The service at `addr`, or at the server of the settings (its SOAP address, or with
// `useWSDL` its service description) when `addr` is empty.
std::shared_ptr<IVQZCep> GetIVQZCep(bool useWSDL = false, const std::string& addr = {});

// The two texts of the installation that every call carries.
std::string CepHashAut();
std::string CepInfo();

inline constexpr const char* kCepNamespace = "urn:U_VQZ-IVQZCep";
inline constexpr const char* kCepCaminho = "/WS/ConsultaCepWS.dll/soap/IVQZCep";
inline constexpr const char* kCepCaminhoWsdl = "/WS/ConsultaCepWS.dll/wsdl/IVQZCep";

} // namespace integrations
