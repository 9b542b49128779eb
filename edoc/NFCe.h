#pragma once
// What the point-of-sale documents (NFC-e, the NF-e of a coupon, CF-e SAT) share without
// the window: their types, the reading of the manager's coupon replies, the contingency
// marks of a coupon's result, the status reply and the manager's mode words.
#include <string>
#include <vector>

#include "edoc/Manager.h"

namespace edoc {

// Which connection a point-of-sale operation uses: the data module's ("Data_Base") or
// the point-of-sale connection the calling program opened under kConexaoPDV.
enum class TTipoConexao { tcBDE, tcDBE };
// What a coupon is sent as.
enum class TTipoEnvioNFCe { teNFCE, TeNFE, TeCFE };
// Who sends: decides where the coupon log is stored.
enum class TOrigemEnvio_Log { oePDV, oeGerenciadoreDOC, oeThreadEnvio };

// The database name of the point-of-sale connection. The libraries never open it: the
// calling program registers a data::Database of this name, connected, before any
// point-of-sale operation with tcDBE.
inline constexpr const char* kConexaoPDV = "DBXConnection";

// One coupon being sent.
struct TNFCe {
    double id_NFCe = 0;
    std::vector<std::string> NFCe;
    std::string chave_acesso, situacao, descricao_situacao;
    TTipoEnvioNFCe TipoEnvio = TTipoEnvioNFCe::teNFCE;
};

// The manager's service status: environment, SCAN and authority states, mode
// (0 normal, 1 FS-DA, 2 DPEC, 3 SCAN, 4 SVC-AN or EPEC, 5 SVC-RS).
struct TStatusNFCe {
    std::string Ambiente, SitScan, SitSefaz;
    int Modo = 0;
};

// A coupon consult reply into the record (fields in the order the NFC-e consult asks
// for; the rest after field 12 is the recipient's XML). The state word becomes the
// coupon's letter; the description of the state is left to the caller.
void lerRetornoNFCe(const std::string& retorno, const std::string& delimitador, TRetornoManager& r, double idCupom);

// The reply record of a coupon document: the consult reply read, then the contingency
// marks of the emission mode `descricaoForma` ("FS-DA", "DPEC", "OFFLINE", "FSDA",
// "Contingencia Offline"). `nfe`: the coupon went as an NF-e.
void marcarContingenciaCupom(const std::string& descricaoForma, const std::string& retorno, bool nfe,
                             TRetornoManager& r);

// The XML of a consult reply without its wrapping ("<![CDATA[", "\\linedelimiter]]>", "]]>").
std::string extrairXMLRetorno(const std::string& texto);

// The status reply; the mode keeps `modoAnterior` when its word is not known.
TStatusNFCe lerStatusNFCe(const std::string& retorno, int modoAnterior = 0);
// The NF-e status reply: the coupon's modes and the national contingencies (SVC-AN or EPEC 4, SVC-RS 5).
// Its own cuts: 13 characters skipped after "SCAN=" and after "NORMAL=".
TStatusNFCe lerStatusNFe(const std::string& retorno, int modoAnterior = 0);

// Cancellation reply: protocol, code, the rest as description.
TRetornoManager lerRetornoCancelamentoNFCe(const std::string& retorno, const std::string& delimitador);
// Voiding reply: protocol, code, the rest as description (the whole reply kept too).
void lerRetornoInutilizacaoNFCe(const std::string& retorno, const std::string& delimitador, TRetornoManager& r);
// A voiding reply with "EXCEPTION", a rejection ("REJEICAO", "Rejeição" in any case) or
// "|102|" raises its text after the second delimiter.
void validaRejeicaoInutilizacaoNFCe(const std::string& retorno, const std::string& delimitador);

// The accented letters of the list (and º, ª) as plain letters and ".".
std::string ReplaceCaracteres(const std::string& valor);

// The manager's NFC-e mode for an emission type code ("1", "5" FSDA, "9" "10"); empty otherwise.
std::string modoManagerNFCe(const std::string& codigo);

} // namespace edoc
