// Fuzz target: arbitrary bytes as REST replies of the integrations, read by their readers
// without the windows: the trip-monitoring providers' field search, the reply with its
// secrets hidden and the resource pointer, the card acquirer's field search, payment status,
// ISO dates and token reply. The readers may refuse a reply only with rtl errors.
#include <cstddef>
#include <cstdint>
#include <string>

#include "integrations/CieloCheckout.h"
#include "integrations/MonitoramentoViagemJson.h"
#include "platform/rtl/Exceptions.h"

namespace {

template <class F>
void recusavel(F&& f) {
    try {
        f();
    } catch (const rtl::Exception&) {
    }
}

const char* const kCampos[] = {"codigo", "success", "data", "id", "status", "error", "cod_viagem", "access_token"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace integrations;
    const std::string r(reinterpret_cast<const char*>(data), size);
    for (const char* campo : kCampos) {
        recusavel([&] { (void)monitoramento::campoJson(r, campo); });
        recusavel([&] { (void)TCieloCheckout::getCamposJsonString(r, campo); });
    }
    recusavel([&] { (void)monitoramento::semSegredos(r); });
    recusavel([&] { (void)monitoramento::lePonteiro(r); });
    recusavel([&] { (void)CodigoStatusPagamento(r); });
    recusavel([&] { (void)LeDataIso(r); });
    recusavel([&] { (void)LeDataIso(TCieloCheckout::getCamposJsonString(r, "createdDate")); });
    recusavel([&] { (void)LeTokenCheckout(r); });
    return 0;
}
