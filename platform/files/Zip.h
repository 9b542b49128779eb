#pragma once
// ZIP archives in memory (the containers of OpenDocument and Office Open XML files), on
// libzip: stored, deflated and bzip2 entries read; UTF-8 names flagged as such, every entry
// dated with the workstation's clock and a regular file of mode 0644.
#include <string>
#include <vector>

namespace files {

struct EntradaZip {
    std::string nome;                   // UTF-8
    std::string dados;
};

// The entries in archive order; FileError when the bytes are no ZIP archive this reads
// (encrypted, an unknown compression, a wrong checksum).
std::vector<EntradaZip> lerZip(const std::string& arquivo);
// The archive of the entries; an entry named "mimetype" is stored uncompressed, as
// OpenDocument requires of its first entry. FileError on a name given twice.
std::string gravarZip(const std::vector<EntradaZip>& entradas);

} // namespace files
