#pragma once
// Small rules of the trip-monitoring REST calls, apart from the window: the field search in a
// reply, the texts of HTTP error statuses, the resource pointer's date text and the date and
// decimal texts the providers receive.
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace integrations::monitoramento {

// The first value named `nome` (trimmed, ignoring case), searched depth-first in document
// order: objects are searched inside, arrays in their first element (which must be an
// object). Non-ASCII characters of the text read as "?". Empty when not found or not JSON.
std::string campoJson(const std::string& json, const std::string& nome);

// The text an HTTP error status raises; empty for statuses that pass (2xx, 3xx, 5xx).
std::string textoStatusHttp(int status);

// The resource pointer as written and read back ("dd/mm/yyyy hh:nn:ss").
std::string textoPonteiro(rtl::DateTime quando);
std::optional<rtl::DateTime> lePonteiro(const std::string& texto);

// A reply with the values of "token" and "access_token" replaced by "***".
std::string semSegredos(const std::string& texto);

// "yyyy-mm-ddThh:nn:ss.zzz" followed by the local offset ("+hh:mm", "Z" when zero).
std::string isoComFuso(rtl::DateTime quando);
// "yyyy-mm-ddThh:nn:ss.zzzZ": the local date and time, unconverted.
std::string isoZ(rtl::DateTime quando);
// The stops of a load list (:CODIGO_EMPRESA, :SEQUENCIAL_ROMANEIO): one row per client and
// loading order, the delivery place's address when the order has one, else the client's;
// places abroad ("EX") left out.
std::vector<std::string> sqlLocaisEntrega();
// The trimmed address, "," and the trimmed number; an address too long for 50 characters
// together is cut first, to 49 less the number (menorComprimento: to the shorter of its
// length and 49, less the number).
std::string enderecoComNumero(const std::string& endereco, const std::string& numero, bool menorComprimento = false);

// The URL with every `marcador` replaced by the value, percent-encoded so that a value stays
// one value of the path or query whatever it holds.
std::string naUrl(const std::string& url, const std::string& marcador, const std::string& valor);
// The URL followed by the value, percent-encoded.
std::string comValor(const std::string& url, const std::string& valor);

// The text with its first "," replaced by ".".
std::string decimalPonto(std::string texto);

} // namespace integrations::monitoramento
