/*
 * Cuts a weight file into lines and passes each box on as soon as it is read, so boxes before a
 * bad line have already been handled.
 */
#include "billing/PesosExpedicao.h"

#include "platform/rtl/Text.h"

namespace billing {

void LeArquivoExpedicao(const std::string& texto, const std::string& arquivo,
                        const std::function<void(CaixaExpedicao&& caixa, int linha)>& caixa) {
    int numero = 0;
    size_t i = 0;
    while (i < texto.size()) {
        size_t f = texto.find('\n', i);
        if (f == std::string::npos) f = texto.size();
        std::string linha = texto.substr(i, f - i);
        i = f + 1;
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        // Counted before blank lines are skipped, keeping numbers equal to the file's.
        ++numero;
        if (rtl::trim(linha).empty()) continue;
        caixa(LeLinhaExpedicao(linha, numero, arquivo), numero);
    }
}

} // namespace billing
