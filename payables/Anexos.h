#pragma once
// Files attached to payable titles and purchase invoices: written to the user's temporary
// folder and opened with the desktop's program for them.
#include <string>
#include <vector>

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

// The attachments of the purchase invoice :SEQUENCIAL_NOTA_ENTRADA ("N", "Nota Entrada") and
// of the payable titles that pay it ("T", "Título - " + number): TIPO, ORIGEM, DESCRICAO,
// NOME_ARQUIVO, ID_NOTA_ENTRADA_ANEXOS, SEQUENCIAL_NOTA_ENTRADA (null for a title's), ID_ANEXO.
std::vector<std::string> SqlAnexosNotaEntrada();
// Opens the stored file of one of those rows (tipo "N": the invoice's, else a title's).
void AbreAnexoNotaEntrada(const std::string& tipo, const data::Value& idAnexo);

} // namespace pagar
