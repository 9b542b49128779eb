#pragma once
// Files attached to payable titles and purchase invoices: written to the user's temporary
// folder and opened with the desktop's program for them.
#include <string>

#include "platform/data/Value.h"

namespace pagar {

// The stored name reduced to a plain file name: its last part (after "/" or "\"), with the
// characters a file name may not hold replaced; empty when nothing usable is left.
std::string NomeArquivoAnexo(const std::string& nomeGuardado);

// Writes the bytes as that file of the temporary folder (replacing it) and opens it;
// rtl::Exception when the name is not usable, the file cannot be written or opened.
void AbreAnexo(const std::string& nomeGuardado, const data::Blob& conteudo);

// The file name without its folder.
std::string NomeSemPasta(const std::string& caminho);

} // namespace pagar
