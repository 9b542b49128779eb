#include "billing/PesosExpedicao.h"

#include "platform/rtl/Text.h"

namespace billing {

void LeArquivoExpedicao(const std::string& texto, const std::string& arquivo,
                        const std::function<void(CaixaExpedicao&& caixa, int linha)>& caixa) {
    rtl::forEachLine(texto, [&](const std::string& linha, int numero) {
        caixa(LeLinhaExpedicao(linha, numero, arquivo), numero);
    });
}

} // namespace billing
