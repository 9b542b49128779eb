#pragma once
// Exchange files of the route planners: names and the text channel they are written with.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"

namespace routing {

// Remittance name: the folder, the prefix, "-", the date as dd-mm-yyyy and ".txt"; while
// that file exists, "_1", "_2", ... before ".txt".
std::filesystem::path NomeRemessa(const std::filesystem::path& pasta, const std::string& prefixo, rtl::DateTime data);

// A text file written field by field (UTF-8, no byte-order mark), lines ending in CR LF.
// Nothing reaches the disk before concluir(), which puts the whole file in place at once:
// a writer that fails half-way leaves no partial file behind.
class CanalTexto {
public:
    explicit CanalTexto(std::filesystem::path destino) : destino_(std::move(destino)) {}
    void campo(std::string_view texto) { conteudo_ += texto; }
    void fimLinha() { conteudo_ += "\r\n"; }
    void concluir();
    const std::filesystem::path& destino() const { return destino_; }

private:
    std::filesystem::path destino_;
    std::string conteudo_;
};

} // namespace routing
