#pragma once
// A received NF-e or CT-e (processed document) read through the fiscal XML models: its
// layout version and the summary the purchase invoices need of it.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "fiscalxml/binding/XmlBinding.h"
#include "platform/rtl/DateTime.h"

namespace purchases {

/// @name Bounds of a received document: what no authority's layout allows is refused before it
/// is read whole (rtl::Exception, in Portuguese).
// The largest document text read: twice the largest message the authorities' services take
// (500 KB), room for the protocol around it.
inline constexpr std::size_t kTamanhoMaximoDocumento = 1024 * 1024;
// A text larger than that, an element's text longer than the layouts' longest field (the
// additional information, 5000 characters; 20000 bytes) or a tag longer than 4096 bytes.
void ConfereTamanhoDocumento(const std::string& xml);
// The text of a document file, refused by its size before it is read.
std::string LeArquivoDocumento(const std::filesystem::path& arquivo);
// A field of the document longer (in characters) than its layout allows, named by its tag.
void ConfereCampoDocumento(const char* tag, const std::string& valor, int maximo);

// The taker of a CT-e (who pays for the freight), named in its ide: toma3 (toma03 in the oldest
// layout) points at a party ("Remetente", "Expedidor", "Recebedor", "Destinatario"; the sender
// when it says nothing), toma4 is a party of its own ("Tomador"). `informado`: the CT-e names it.
struct TomadorCTe {
    std::string cnpj, tipo;
    bool informado = false;
};
TomadorCTe TomadorDoCTe(const fiscalxml::binding::NodePtr& infCte);

// Whether a document of that CNPJ (or CPF) is the company's of that CNPJ: the same characters
// without punctuation (the company's may be stored punctuated).
bool DocumentoDaEmpresa(const std::string& cgcEmpresa, const std::string& documento);
// "" when the document is the company's: an NF-e addressed to it, a CT-e it takes (one that
// names no taker passes); else the refusal that names both documents.
std::string RecusaOutraEmpresa(bool nfe, const std::string& cgcEmpresa, const std::string& destinatario,
                               const TomadorCTe& tomador);

struct DocumentoRecebido {
    std::string especie;            // "NFE" or "CTE"
    std::string versao;             // layout version of the root ("4.00", "3.00" ...)
    std::string chave;              // access key (44 digits)
    std::string cnpjEmitente;       // issuer's CNPJ, else its CPF
    std::string nomeEmitente;
    std::string cnpjDestinatario;   // recipient's CNPJ, else its CPF
    TomadorCTe tomador;             // CT-e: its taker
    std::string serie;
    std::string numero;
    std::optional<rtl::DateTime> emissao;
    double valorTotal = 0;          // NF-e vNF; CT-e vTPrest
};

// VersaoXML of an NF-e: "2.00" when the text holds versao="2.00"; then "3.10" and "4.00"
// in turn, the later match winning; "" when none is there.
std::string VersaoXMLNFe(const std::string& xml);
// VersaoXML of a CT-e: the versao attribute of the root cteProc bound through the CT-e
// model. Raises rtl::Exception when the text is not XML, and the binding's error for a
// document element other than cteProc.
std::string VersaoXMLCTe(const std::string& xml);

// Reads a processed NF-e (layouts 2.00, 3.10, 4.00) or CT-e (1.04 and later). A genuine
// 2.00 NF-e carries its issue date as dEmi, which the model does not bind: it is read from
// the element itself. Raises rtl::Exception for a text that is not one of them.
DocumentoRecebido LeDocumentoRecebido(const std::string& xml);

// "2024-06-10", "2024-06-10T08:15:00-03:00" -> date (and time as written); nothing when
// the text is no date.
std::optional<rtl::DateTime> DataXml(const std::string& texto);

} // namespace purchases

#include <filesystem>

namespace purchases {

// Where the export of received XML writes an invoice's document: the company's base folder,
// a folder named by the digits of its CNPJ, one per entry month ("yyyy-mm"), and the file
// "NF" + key + ".xml". Nothing when the key is not 44 digits or the CNPJ has no digits, so
// that no value read from the database can lead the file elsewhere.
std::optional<std::filesystem::path> ArquivoXmlExportado(const std::string& caminhoBase, const std::string& cnpj,
                                                         rtl::DateTime entrada, const std::string& chave);

} // namespace purchases
