#pragma once
// Word-processor templates with merge tags ("<<NOME>>"): an OpenDocument text (.odt),
// an Office Open XML document (.docx) or a plain text file. Tags are found in the text
// the reader sees, also where the program split them over formatting runs.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/Zip.h"

namespace files {

class DocumentoModelo {
public:
    // FileError when the file cannot be read or is a damaged archive.
    static DocumentoModelo abrir(const std::filesystem::path& arquivo);
    // Replaces every occurrence of the tag, without regard to case, by the value (one pass:
    // a value holding its own tag is not merged again); the number replaced.
    int substituir(const std::string& marca, const std::string& valor);
    void salvar(const std::filesystem::path& arquivo) const;

private:
    bool zip_ = false;
    std::vector<EntradaZip> partes_;   // a plain file is one part
};

} // namespace files
