/*
 * Finds a free dated name for a remittance file and writes a text buffered in memory to its
 * destination.
 */
#include "routing/ArquivoTexto.h"

#include "platform/files/FileIO.h"
#include "platform/rtl/Format.h"

namespace routing {

std::filesystem::path NomeRemessa(const std::filesystem::path& pasta, const std::string& prefixo, rtl::DateTime data) {
    const std::string base = prefixo + "-" + rtl::formatDateTime("dd-mm-yyyy", data);
    std::filesystem::path nome = pasta / (base + ".txt");
    std::error_code ec;
    // A failing test counts as no file: the loop ends there.
    for (int i = 1; std::filesystem::exists(nome, ec); ++i) nome = pasta / (base + "_" + std::to_string(i) + ".txt");
    return nome;
}

void CanalTexto::concluir() {
    files::writeFile(destino_, files::Bytes(conteudo_.begin(), conteudo_.end()));
}

} // namespace routing
