/*
 * Fills merge tags in a document held in memory as a list of parts. abrir tells an archive from
 * plain text by its first bytes, substituir edits the parts in place and salvar writes them out
 * again. In XML parts the text is first turned into letters that remember their byte ranges, so a
 * tag is matched as the reader sees it and then cut out of the raw markup. A match is replaced
 * only when the markup lost with it is balanced.
 */
#include "platform/files/ModeloDocumento.h"

#include <cctype>

#include "platform/files/Errors.h"
#include "platform/files/FileIO.h"

namespace files {
namespace {

bool parteDeTexto(const std::string& nome) {
    if (nome == "content.xml" || nome == "styles.xml" || nome == "word/document.xml") return true;
    return nome.starts_with("word/header") || nome.starts_with("word/footer") || nome.starts_with("word/footnotes") ||
           nome.starts_with("word/endnotes");
}

char maiuscula(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }

std::string escapaXml(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == '&') r += "&amp;";
        else if (c == '<') r += "&lt;";
        else if (c == '>') r += "&gt;";
        else r += c;
    }
    return r;
}

// A character of the text the reader sees and the bytes of the XML that write it.
struct Letra {
    char c;
    size_t inicio, fim;
};

// Tags yield no letter and a listed entity yields one: <<NOME>> written with four 4-byte entities
// becomes 8 letters over 20 bytes. An entity outside the table is taken byte by byte, and an
// unclosed tag ends the scan with the letters found so far.
std::vector<Letra> textoVisivel(const std::string& xml) {
    static const std::pair<const char*, char> entidades[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&#60;", '<'}, {"&#62;", '>'}};
    std::vector<Letra> r;
    for (size_t p = 0; p < xml.size();) {
        if (xml[p] == '<') {
            size_t f = xml.find('>', p);
            if (f == std::string::npos) break;
            p = f + 1;
            continue;
        }
        if (xml[p] == '&') {
            bool achou = false;
            for (auto& [ent, c] : entidades) {
                size_t n = std::char_traits<char>::length(ent);
                if (xml.compare(p, n, ent) == 0) {
                    r.push_back({c, p, p + n});
                    p += n;
                    achou = true;
                    break;
                }
            }
            if (achou) continue;
        }
        r.push_back({xml[p], p, p + 1});
        ++p;
    }
    return r;
}

// Markup that may be dropped with the tag: what it closes it opens again in mirror order
// (the run boundaries a word processor puts inside a word), so the XML stays well formed.
bool marcacaoRemovivel(const std::string& xml, size_t inicio, size_t fim) {
    // fechados collects closings whose opening lies before the range, abertos the openings still
    // unclosed in it. Closing t, closing r, opening r, opening t leaves t, r against r, t, which
    // mirror each other; an element that opens and closes inside cancels out.
    std::vector<std::string> abertos, fechados;
    for (size_t p = xml.find('<', inicio); p < fim && p != std::string::npos; p = xml.find('<', p + 1)) {
        size_t f = xml.find('>', p);
        if (f == std::string::npos || f >= fim) return false;
        std::string t = xml.substr(p + 1, f - p - 1);
        // Self-closing elements, comments and declarations need no partner, so they cannot
        // unbalance the XML.
        if (t.empty() || t[0] == '?' || t[0] == '!' || t.back() == '/') continue;
        bool fecha = t[0] == '/';
        std::string nome = t.substr(fecha ? 1 : 0);
        nome = nome.substr(0, nome.find_first_of(" \t\r\n"));
        if (!fecha) abertos.push_back(nome);
        else if (!abertos.empty() && abertos.back() == nome) abertos.pop_back();
        else if (abertos.empty()) fechados.push_back(nome);
        else return false;
    }
    if (abertos.size() != fechados.size()) return false;
    for (size_t k = 0; k < fechados.size(); ++k)
        if (fechados[k] != abertos[abertos.size() - 1 - k]) return false;
    return true;
}

int substituirTexto(std::string& s, const std::string& marca, const std::string& valor, bool xml) {
    if (marca.empty()) return 0;
    std::vector<Letra> letras;
    if (xml) letras = textoVisivel(s);
    else
        for (size_t p = 0; p < s.size(); ++p) letras.push_back({s[p], p, p + 1});
    std::string saida;
    size_t copiado = 0;
    int n = 0;
    for (size_t i = 0; i + marca.size() <= letras.size();) {
        bool igual = true;
        for (size_t k = 0; k < marca.size() && igual; ++k) igual = maiuscula(letras[i + k].c) == maiuscula(marca[k]);
        // The cut runs from the first byte of the first letter to the last byte of the last one.
        // Markup between them goes and markup around them stays, so the value takes the formatting
        // in force where the tag begins.
        size_t inicio = letras[i].inicio, fim = igual ? letras[i + marca.size() - 1].fim : 0;
        if (!igual || (xml && !marcacaoRemovivel(s, inicio, fim))) {
            ++i;
            continue;
        }
        saida.append(s, copiado, inicio - copiado);
        // A raw & or < in the value would break the XML part; plain text takes the value as it is.
        saida += xml ? escapaXml(valor) : valor;
        copiado = fim;
        i += marca.size();
        ++n;
    }
    if (n == 0) return 0;
    saida.append(s, copiado, std::string::npos);
    s = std::move(saida);
    return n;
}

} // namespace

DocumentoModelo DocumentoModelo::abrir(const std::filesystem::path& arquivo) {
    Bytes b = readFile(arquivo);
    std::string dados(b.begin(), b.end());
    DocumentoModelo d;
    // These four bytes open the first entry of a zip archive, so the file's extension plays no
    // part.
    d.zip_ = dados.size() >= 4 && dados.compare(0, 4, "PK\x03\x04") == 0;
    if (d.zip_) d.partes_ = lerZip(dados);
    else d.partes_.push_back({arquivo.filename().string(), std::move(dados)});
    return d;
}

int DocumentoModelo::substituir(const std::string& marca, const std::string& valor) {
    int n = 0;
    for (auto& p : partes_)
        if (!zip_ || parteDeTexto(p.nome)) n += substituirTexto(p.dados, marca, valor, zip_);
    return n;
}

void DocumentoModelo::salvar(const std::filesystem::path& arquivo) const {
    // front() relies on the single part abrir stores for a plain file.
    std::string dados = zip_ ? gravarZip(partes_) : partes_.front().dados;
    writeFile(arquivo, Bytes(dados.begin(), dados.end()));
}

} // namespace files
