// Fuzz target: arbitrary bytes as a dispatch weight file of the weighing station, and each of
// their lines as a line of a warehouse return file cut by two layouts. The readers may refuse
// a text only with rtl errors.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "billing/PesosExpedicao.h"
#include "billing/RegrasDetalheRomaneio.h"
#include "platform/rtl/Exceptions.h"

namespace {

const std::vector<billing::CampoLayout> kLayouts[] = {
    {{"SEQUENCIAL_PEDIDO", 1, 6}, {"CODIGO_PRODUTO", 7, 6}, {"QUANTIDADE", 13, 5}, {"PESO", 18, 8}, {"CARGA", 26, 4}},
    {{"CODIGO_BARRA", 1, 20}, {"SEQUENCIAL_PEDIDO", 21, 10}, {"CODIGO_PRODUTO", 31, 8}, {"UNIDADE", 39, 2},
     {"PESO", 41, 12}, {"QUANTIDADE", 53, 9}, {"LINHA_ENTREGA", 62, 3}, {"CARGA", 0, 0}},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string texto(reinterpret_cast<const char*>(data), size);
    try {
        billing::LeArquivoExpedicao(texto, "000101.EXP", [](billing::CaixaExpedicao&&, int) {});
    } catch (const rtl::Exception&) {
    }
    int numero = 0;
    for (size_t i = 0; i <= texto.size(); ++i) {
        size_t f = texto.find('\n', i);
        if (f == std::string::npos) f = texto.size();
        const std::string linha = texto.substr(i, f - i);
        ++numero;
        for (const auto& layout : kLayouts) {
            try {
                (void)billing::LeLinhaArmazem(layout, linha, numero);
            } catch (const rtl::Exception&) {
            }
        }
        i = f;
    }
    return 0;
}
