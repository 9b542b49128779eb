// Fuzz target: arbitrary bytes as replies of the boleto registration service, read by each of
// its readers (registration, states, print protocol, failure reason). A reply of another
// shape may be refused only with rtl errors.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "receivables/RespostaPlugBoleto.h"

namespace {

template <class F>
void recusavel(F&& f) {
    try {
        f();
    } catch (const rtl::Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string r(reinterpret_cast<const char*>(data), size);
    recusavel([&] { (void)LeInclusaoPlugBoleto(r, 200); });
    recusavel([&] {
        const auto situacoes = LeSituacoesPlugBoleto(r, 200);
        (void)situacoes.empty();
        (void)IdsSituacoesPlugBoleto(situacoes);
    });
    recusavel([&] { (void)LeProtocoloPlugBoleto(r, 200); });
    recusavel([&] { (void)LeMotivoPlugBoleto(r, 200); });
    return 0;
}
