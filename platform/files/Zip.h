#pragma once
// ZIP archives in memory (the containers of OpenDocument and Office Open XML files):
// stored and deflated entries, no ZIP64, no encryption.
#include <string>
#include <vector>

namespace files {

struct EntradaZip {
    std::string nome;
    std::string dados;
};

// The entries in archive order; FileError when the bytes are no ZIP archive this reads.
std::vector<EntradaZip> lerZip(const std::string& arquivo);
// The archive of the entries; an entry named "mimetype" is stored uncompressed, as
// OpenDocument requires of its first entry.
std::string gravarZip(const std::vector<EntradaZip>& entradas);

} // namespace files
