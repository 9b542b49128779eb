#pragma once
// What the stand-in e-document manager makes of a TX2 note, as the real manager does before it
// signs and sends: the NF-e 4.00 document (each tag put in its element, in the order of the
// official schema), the processed document it answers with once authorised, and the check of
// either against the official NF-e 4.00 schema (libxml2; the schema files are those kept with
// the tests, tests/edoc/schemas/nfe_v4.00).
#include <string>
#include <utility>
#include <vector>

namespace edoc::testing {

// A block of a TX2 note: the note itself ("", between INCLUIR and SALVAR), an item ("ITEM"),
// a billing row ("COBRANCA") or a part ("INCLUIRPARTE=<name>"), with its fields in order
// (tags upper-cased) and the blocks inside it.
struct BlocoTx2 {
    std::string nome;
    std::vector<std::pair<std::string, std::string>> campos;
    std::vector<BlocoTx2> blocos;
};

// The <NFe> element of the note (with the stand-in's placeholder signature). Tags without a
// layout id ("Assunto", "IMPRESSORA") are the manager's own and make no element; a tag of the
// layout the manager does not know throws std::runtime_error with its name.
std::string xmlNFe(const BlocoTx2& nota);
// The <nfeProc> of an authorised note: the document and the authority's protocol.
struct Protocolo {
    std::string ambiente, chave, dataHoraRecebimento, numero, cstat, motivo;
};
std::string xmlNFeProcessada(const BlocoTx2& nota, const Protocolo& protocolo);

// "" when the document (an <NFe> or an <nfeProc>) is valid for the schema; else the first
// fault, as the validator words it without the namespaces.
std::string faltaNoEsquema(const std::string& xml);

} // namespace edoc::testing
