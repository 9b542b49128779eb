/*
 * Turns the XML of a processed NF-e or CT-e into a DocumentoRecebido and decides whether it
 * belongs to the selected company. LeDocumentoRecebido measures the raw text, picks the layout
 * from the root element and version, copies the fields through that layout's classes and finally
 * checks their lengths. Each stage throws on refusal, so a caller gets either a whole document or
 * an exception. The company check is separate: the caller passes the recipient or tomador to
 * RecusaOutraEmpresa and reads its text. No state is kept between calls, apart from a constant
 * number format.
 */
#include "purchases/DocumentoRecebido.h"

#include <cstdio>

#include <pugixml.hpp>

#include "fiscalxml/binding/XmlBinding.h"
#include "fiscalxml/procCTe_v104/procCTe_v104.h"
#include "fiscalxml/procCTe_v200/procCTe_v200.h"
#include "fiscalxml/procNFe_v200/procNFe_v200.h"
#include "fiscalxml/procNFe_v310/procNFe_v310.h"
#include "fiscalxml/procNFe_v400/procNFe_v400.h"
#include "platform/files/FileIO.h"
#include "platform/rtl/CpfCnpj.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"

namespace purchases {

namespace {

namespace binding = fiscalxml::binding;

binding::DocumentPtr documento(const std::string& xml) {
    auto doc = binding::Document::create();
    doc->setXml(xml);
    return doc;
}

// Local name of the document element; "" when the text is not XML.
std::string raiz(const std::string& xml) {
    pugi::xml_document d;
    if (!d.load_string(xml.c_str())) return {};
    std::string n = d.document_element().name();
    // A namespace prefix is dropped, so "ns:nfeProc" is recognised as "nfeProc".
    auto p = n.find(':');
    return p == std::string::npos ? n : n.substr(p + 1);
}

std::string semPrefixo(std::string id, const char* prefixo) {
    // rfind with position 0 matches only at the start; an id without the prefix comes back whole.
    return id.rfind(prefixo, 0) == 0 ? id.substr(std::string(prefixo).size()) : id;
}

// XML numbers use the point as decimal separator.
double numero(const std::string& s) {
    static const rtl::FormatSettings ponto = [] {
        rtl::FormatSettings f = rtl::brazilianFormatSettings();
        f.decimalSeparator = '.';
        f.thousandSeparator = ',';
        return f;
    }();
    double v = 0;
    // Missing or unreadable text counts as 0 and does not stop the reading.
    if (!rtl::tryStrToFloat(s, v, ponto)) v = 0;
    return v;
}

// A template because each layout version has its own classes with the same getter names; whatever
// is used here must exist in all of them.
template <class Raiz>
void leNFe(Raiz root, DocumentoRecebido& d, bool dataSemHora) {
    auto inf = root->Get_NFe()->Get_InfNFe();
    auto ide = inf->Get_Ide();
    auto emit = inf->Get_Emit();
    auto dest = inf->Get_Dest();
    d.chave = root->Get_ProtNFe()->Get_InfProt()->Get_ChNFe();
    // Without a key in the protocol, the key comes from the Id attribute, which carries "NFe"
    // before it.
    if (d.chave.empty()) d.chave = semPrefixo(inf->Get_Id(), "NFe");
    d.cnpjEmitente = emit->Get_CNPJ();
    if (d.cnpjEmitente.empty()) d.cnpjEmitente = emit->Get_CPF();
    d.nomeEmitente = emit->Get_XNome();
    d.cnpjDestinatario = dest->Get_CNPJ();
    if (d.cnpjDestinatario.empty()) d.cnpjDestinatario = dest->Get_CPF();
    d.serie = ide->Get_Serie();
    d.numero = ide->Get_NNF();
    std::string emissao;
    // dEmi is looked up by name and holds a date without time; when it is absent or empty, dhEmi
    // is used.
    if (dataSemHora)
        if (auto dEmi = ide->findChild("dEmi")) emissao = dEmi->text();
    if (emissao.empty()) emissao = ide->Get_DhEmi();
    d.emissao = DataXml(emissao);
    d.valorTotal = numero(inf->Get_Total()->Get_ICMSTot()->Get_VNF());
}

// Follows leNFe's pattern, with the protocol's key first and the Id as fallback, and also finds
// who pays for the transport.
template <class Raiz>
void leCTe(Raiz root, DocumentoRecebido& d) {
    auto inf = root->Get_CTe()->Get_InfCte();
    auto ide = inf->Get_Ide();
    d.chave = root->Get_ProtCTe()->Get_InfProt()->Get_ChCTe();
    if (d.chave.empty()) d.chave = semPrefixo(inf->Get_Id(), "CTe");
    d.cnpjEmitente = inf->Get_Emit()->Get_CNPJ();
    d.nomeEmitente = inf->Get_Emit()->Get_XNome();
    d.cnpjDestinatario = inf->Get_Dest()->Get_CNPJ();
    d.serie = ide->Get_Serie();
    d.numero = ide->Get_NCT();
    d.emissao = DataXml(ide->Get_DhEmi());
    d.valorTotal = numero(inf->Get_VPrest()->Get_VTPrest());
    d.tomador = TomadorDoCTe(binding::NodePtr(inf.get()));
}

// Accepts a null node and returns "", so lookups can be chained through optional elements without
// a test at each level.
std::string texto(const binding::NodePtr& n, const char* nome) {
    binding::NodePtr c = n ? n->findChild(nome) : nullptr;
    return c ? c->text() : std::string();
}
binding::NodePtr filho(const binding::NodePtr& n, const char* nome) { return n ? n->findChild(nome) : nullptr; }

} // namespace

// Works on the raw text, before any parser sees it. It measures each run of bytes between angle
// brackets: "<a>12</a>" has the runs "a", "12" and "/a", plus empty ones at both ends. A run
// exactly at its limit passes.
void ConfereTamanhoDocumento(const std::string& xml) {
    auto recusa = [](const std::string& o) {
        throw rtl::Exception("O documento não segue o leiaute da SEFAZ e não foi lido: " + o + ".");
    };
    if (xml.size() > kTamanhoMaximoDocumento)
        recusa("tem " + std::to_string(xml.size()) + " bytes, e nenhum documento passa de " +
               std::to_string(kTamanhoMaximoDocumento) + " bytes");
    constexpr std::size_t kTexto = 20000, kMarca = 4096;
    std::size_t inicio = 0;
    bool marca = false;
    // Goes one step past the last byte so that the final run, which no bracket closes, is measured
    // too.
    for (std::size_t i = 0; i <= xml.size(); ++i) {
        const bool fim = i == xml.size();
        if (!fim && xml[i] != '<' && xml[i] != '>') continue;
        const std::size_t tamanho = i - inicio;
        if (marca && tamanho > kMarca)
            recusa("uma marca tem " + std::to_string(tamanho) + " bytes, e o leiaute não passa de " + std::to_string(kMarca));
        if (!marca && tamanho > kTexto)
            recusa("um campo tem " + std::to_string(tamanho) + " bytes, e o leiaute não passa de " + std::to_string(kTexto));
        if (fim) break;
        marca = xml[i] == '<';
        inicio = i + 1;
    }
}

std::string LeArquivoDocumento(const std::filesystem::path& arquivo) {
    std::error_code ec;
    const auto tamanho = std::filesystem::file_size(arquivo, ec);
    // The size is asked first so that an oversized file is not loaded. If it can't be obtained,
    // reading goes on and the text check below still applies the limit.
    if (!ec && tamanho > kTamanhoMaximoDocumento)
        throw rtl::Exception("O arquivo " + arquivo.string() + " não segue o leiaute da SEFAZ e não foi lido: tem " +
                             std::to_string(tamanho) + " bytes, e nenhum documento passa de " +
                             std::to_string(kTamanhoMaximoDocumento) + " bytes.");
    std::string texto = files::readTextFile(arquivo);
    ConfereTamanhoDocumento(texto);
    return texto;
}

void ConfereCampoDocumento(const char* tag, const std::string& valor, int maximo) {
    // Only the maximum is checked; an empty value passes.
    const int n = rtl::length(valor);
    if (n > maximo)
        throw rtl::Exception(std::string("O documento não segue o leiaute da SEFAZ: o campo ") + tag + " tem " +
                             std::to_string(n) + " caracteres, e o leiaute permite até " + std::to_string(maximo) + ".");
}

// The payer is either named by a code that points to one of the document's parties or described in
// full in toma4. The code is looked for under both element names, toma3 and toma03, before toma4.
TomadorCTe TomadorDoCTe(const binding::NodePtr& infCte) {
    TomadorCTe t;
    binding::NodePtr ide = filho(infCte, "ide");
    binding::NodePtr toma4 = filho(ide, "toma4");
    std::string toma = texto(filho(ide, "toma3"), "toma");
    if (toma.empty()) toma = texto(filho(ide, "toma03"), "toma");
    if (toma.empty() && toma4) toma = texto(toma4, "toma");
    // Stays false when the document has neither a code nor toma4; RecusaOutraEmpresa then has
    // nothing to compare and accepts it.
    t.informado = !toma.empty() || toma4;
    // A toma4 without its code still counts as code 4.
    if (toma == "4" || (toma.empty() && toma4)) {
        t.cnpj = texto(toma4, "CNPJ");
        if (t.cnpj.empty()) t.cnpj = texto(toma4, "CPF");
        t.tipo = "Tomador";
        return t;
    }
    static const std::pair<const char*, const char*> partes[] = {
        {"rem", "Remetente"}, {"exped", "Expedidor"}, {"receb", "Recebedor"}, {"dest", "Destinatario"}};
    // The code is the index into partes, so the order of that table matters: "3" gives dest. An
    // empty or unknown code falls to 0, the sender.
    const int i = toma.size() == 1 && toma[0] >= '0' && toma[0] <= '3' ? toma[0] - '0' : 0;
    binding::NodePtr parte = filho(infCte, partes[i].first);
    t.cnpj = texto(parte, "CNPJ");
    if (t.cnpj.empty()) t.cnpj = texto(parte, "CPF");
    t.tipo = partes[i].second;
    return t;
}

bool DocumentoDaEmpresa(const std::string& cgcEmpresa, const std::string& documento) {
    const std::string empresa = rtl::taxIdCharacters(cgcEmpresa);
    // An empty company id matches nothing; without that test it would equal an empty document id.
    return !empresa.empty() && empresa == rtl::taxIdCharacters(documento);
}

// An empty result means accepted; otherwise it is the message to show.
std::string RecusaOutraEmpresa(bool nfe, const std::string& cgcEmpresa, const std::string& destinatario,
                               const TomadorCTe& tomador) {
    if (nfe) {
        // An NF-e without a recipient id is refused, since an empty id never matches.
        if (DocumentoDaEmpresa(cgcEmpresa, destinatario)) return {};
        return "CNPJ do Destinatário da Nota não confere com a Empresa selecionada.\rDestinatário: " +
               rtl::printedTaxId(destinatario) + " - Empresa: " + rtl::printedTaxId(cgcEmpresa);
    }
    // A CT-e is more lenient than an NF-e: with no payer stated it passes. A payer stated without
    // an id is refused.
    if (!tomador.informado || DocumentoDaEmpresa(cgcEmpresa, tomador.cnpj)) return {};
    return "CNPJ do Tomador do CT-e não confere com a Empresa selecionada: o serviço é de outra empresa.\rTomador (" +
           tomador.tipo + "): " + rtl::printedTaxId(tomador.cnpj) + " - Empresa: " + rtl::printedTaxId(cgcEmpresa);
}

// Searches the text without parsing it, and only for the attribute written with double quotes.
// 2.00 wins over the others and 4.00 over 3.10; with none of them the result is "", which le()
// reads with the 4.00 layout.
std::string VersaoXMLNFe(const std::string& xml) {
    std::string versao;
    if (xml.find("versao=\"2.00\"") != std::string::npos) return "2.00";
    if (xml.find("versao=\"3.10\"") != std::string::npos) versao = "3.10";
    if (xml.find("versao=\"4.00\"") != std::string::npos) versao = "4.00";
    return versao;
}

std::string VersaoXMLCTe(const std::string& xml) {
    // Repeated here because this function can also be called without going through
    // LeDocumentoRecebido.
    ConfereTamanhoDocumento(xml);
    pugi::xml_document d;
    if (!d.load_string(xml.c_str())) throw rtl::Exception("O texto do documento não é um XML válido.");
    // The version is read through the 2.00 classes whatever the document's own version, because
    // the layout is chosen only afterwards.
    return fiscalxml::procCTe_v200::GetcteProc(documento(xml))->Get_Versao();
}

namespace {
// What the purchase invoices take of a document, within its layout.
DocumentoRecebido conferido(DocumentoRecebido d) {
    // The kind only selects the tag named in the message; the limits are the same for both.
    ConfereCampoDocumento(d.especie == "CTE" ? "chCTe" : "chNFe", d.chave, 44);
    ConfereCampoDocumento(d.especie == "CTE" ? "nCT" : "nNF", d.numero, 9);
    ConfereCampoDocumento("serie", d.serie, 3);
    ConfereCampoDocumento("CNPJ", d.cnpjEmitente, 14);
    ConfereCampoDocumento("CNPJ", d.cnpjDestinatario, 14);
    return d;
}

DocumentoRecebido le(const std::string& xml) {
    DocumentoRecebido d;
    std::string r = raiz(xml);
    // Only the processed envelopes are accepted; a bare NFe or CTe element ends in the exception
    // at the bottom.
    if (r == "nfeProc") {
        d.especie = "NFE";
        d.versao = VersaoXMLNFe(xml);
        if (d.versao == "2.00") leNFe(fiscalxml::procNFe_v200::GetnfeProc(documento(xml)), d, true);
        else if (d.versao == "3.10") leNFe(fiscalxml::procNFe_v310::GetnfeProc(documento(xml)), d, false);
        else leNFe(fiscalxml::procNFe_v400::GetnfeProc(documento(xml)), d, false);
        return d;
    }
    if (r == "cteProc") {
        d.especie = "CTE";
        d.versao = VersaoXMLCTe(xml);
        // Every version other than 1.04 is read with the 2.00 classes.
        if (d.versao == "1.04") leCTe(fiscalxml::procCTe_v104::GetcteProc(documento(xml)), d);
        else leCTe(fiscalxml::procCTe_v200::GetcteProc(documento(xml)), d);
        return d;
    }
    throw rtl::Exception(r.empty() ? "O texto do documento não é um XML válido."
                                   : "O documento XML não é uma NF-e nem um CT-e processado (" + r + ").");
}
} // namespace

DocumentoRecebido LeDocumentoRecebido(const std::string& xml) {
    // Must come before le(), which parses the text more than once.
    ConfereTamanhoDocumento(xml);
    return conferido(le(xml));
}

// "2024-03-05T14:30:00-03:00" gives 5 March 2024 at 14:30:00, with the offset ignored;
// "2024-03-05" gives midnight. Text under 10 characters or an impossible date gives no value.
std::optional<rtl::DateTime> DataXml(const std::string& texto) {
    int a = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    if (texto.size() < 10 || std::sscanf(texto.c_str(), "%4d-%2d-%2d", &a, &m, &d) != 3) return std::nullopt;
    if (texto.size() >= 19 && texto[10] == 'T') std::sscanf(texto.c_str() + 11, "%2d:%2d:%2d", &h, &mi, &s);
    rtl::DateTime data;
    if (!rtl::DateTime::tryEncodeDate(a, m, d, data)) return std::nullopt;
    // The remainders keep the time within encodeTime's ranges: a second of 60 becomes 0, with no
    // carry to the minute.
    return rtl::DateTime(data.value + rtl::DateTime::encodeTime(h % 24, mi % 60, s % 60).value);
}

} // namespace purchases

namespace purchases {

// Only composes the path, as base / CNPJ digits / entry year and month / "NF" + key + ".xml"; it
// does not look whether the file exists. A CNPJ "12.345.678/0001-90" and an entry in March 2024
// give the folders 12345678000190 and 2024-03.
std::optional<std::filesystem::path> ArquivoXmlExportado(const std::string& caminhoBase, const std::string& cnpj,
                                                         rtl::DateTime entrada, const std::string& chave) {
    std::string digitos;
    for (char c : cnpj)
        if (c >= '0' && c <= '9') digitos += c;
    // The key becomes part of the file name, so anything but exactly 44 digits yields no path.
    bool chaveValida = chave.size() == 44;
    for (char c : chave) chaveValida = chaveValida && c >= '0' && c <= '9';
    if (!chaveValida || digitos.empty() || caminhoBase.empty()) return std::nullopt;
    return std::filesystem::path(caminhoBase) / digitos / rtl::formatDateTime("yyyy-mm", entrada) / ("NF" + chave + ".xml");
}

} // namespace purchases
