#include "payables/Anexos.h"

#include "platform/files/FileIO.h"
#include "platform/files/Folders.h"
#include "platform/files/Shell.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

namespace pagar {

std::string NomeSemPasta(const std::string& caminho) {
    size_t p = caminho.find_last_of("/\\");
    return p == std::string::npos ? caminho : caminho.substr(p + 1);
}

std::string NomeArquivoAnexo(const std::string& nomeGuardado) {
    std::string nome = files::safeFileName(rtl::trim(NomeSemPasta(nomeGuardado)));
    std::string semNul;
    for (char c : nome)
        if (c != '\0') semNul += c;
    return files::isPlainFileName(semNul) ? semNul : std::string();
}

void AbreAnexo(const std::string& nomeGuardado, const data::Blob& conteudo) {
    std::string nome = NomeArquivoAnexo(nomeGuardado);
    if (nome.empty()) throw rtl::Exception("Nome de arquivo inválido: \"" + nomeGuardado + "\"");
    std::filesystem::path destino = files::tempFolder() / nome;
    files::writeFile(destino, conteudo);
    if (!files::openFile(destino)) throw rtl::Exception("Não foi possível abrir o arquivo " + destino.string());
}

} // namespace pagar
