// Fuzz target: arbitrary bytes as the planners' answers, read by every reader: the Pathfind
// file in both layouts, the Roadnet file and the Visilog service's routes. A reader may refuse
// a text only with its own errors.
#include <cstddef>
#include <cstdint>
#include <string>

#include "routing/LeituraRetorno.h"

namespace {

template <class F>
void recusavel(F&& f) {
    try {
        f();
    } catch (const routing::ArquivoInvalido&) {
    } catch (const routing::CabecalhoInvalido&) {
    } catch (const routing::JsonInvalido&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto linhas = routing::LinhasArquivo(bytes);
    recusavel([&] { (void)routing::LeRetornoPathfind(linhas, false); });
    recusavel([&] { (void)routing::LeRetornoPathfind(linhas, true); });
    recusavel([&] { (void)routing::LeRetornoRoadnet(linhas); });
    recusavel([&] { (void)routing::LeRotasVisilog(bytes); });
    return 0;
}
