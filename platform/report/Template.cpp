/*
 * Saves a report's design as lines of text and loads it back, and resolves dotted field names
 * among several pipelines. saveTemplate writes a REPORT line, then a BAND line for each band
 * followed by its items. loadTemplate splits each line with tokens, groups the name=value parts
 * with atributos and reads numbers with num, which falls back to defaults. Items belong to the
 * latest BAND line, so the order of lines carries meaning. NamedPipelines sends a field to the
 * pipeline its prefix names, or else to the main one.
 */
#include "platform/report/Template.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace report {

namespace {

// Indexed by the enum value when saving and turned back into it when loading, so both tables must
// keep the order of BandKind and ItemKind. A new kind also needs the loops up to 8 in loadTemplate
// extended.
const char* const kBandas[] = {"Title", "PageHeader", "ColumnHeader", "GroupHeader", "Detail", "GroupFooter", "Summary", "PageFooter"};
const char* const kItens[] = {"LABEL", "DATA", "MEMO", "LINE", "SHAPE", "IMAGE", "BARCODE", "SYSDATA"};

// Escapes line breaks as well as quotes and backslashes, because the loader reads line by line and
// a raw break would split the text.
std::string aspas(const std::string& s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') r += '\\';
        if (c == '\n') r += "\\n";
        else if (c == '\r') r += "\\r";
        else r += c;
    }
    return r + "\"";
}

// A stream's default precision keeps six significant digits: 123.4567 is written as 123.457.
std::string numero(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

std::string maiusculas(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Tokens of a line: words, "quoted texts" and name=value pairs split at '='.
struct Token {
    std::string texto;
    // Tells a quoted "=" or "," from the separator, so texts may contain both.
    bool citado = false;
};

// Separators become tokens of their own and blanks are dropped: at=1,2 gives at, =, 1, a comma and
// 2. n is the line number, used in the error for a quote left open.
std::vector<Token> tokens(const std::string& linha, int n) {
    std::vector<Token> r;
    size_t i = 0;
    auto erro = [&] { throw rtl::Exception("Modelo de relatório inválido na linha " + std::to_string(n) + "."); };
    while (i < linha.size()) {
        char c = linha[i];
        if (c == ' ' || c == '\t' || c == '=' || c == ',') {
            if (c == '=' || c == ',') r.push_back({std::string(1, c), false});
            ++i;
            continue;
        }
        if (c == '"') {
            std::string t;
            ++i;
            for (;; ++i) {
                if (i >= linha.size()) erro();
                if (linha[i] == '"') break;
                // Undoes aspas: n and r become line breaks, and any other escaped character stands
                // for itself.
                if (linha[i] == '\\' && i + 1 < linha.size()) {
                    char e = linha[++i];
                    t += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
                } else {
                    t += linha[i];
                }
            }
            ++i;
            r.push_back({t, true});
            continue;
        }
        size_t f = i;
        while (f < linha.size() && linha[f] != ' ' && linha[f] != '\t' && linha[f] != '=' && linha[f] != ',') ++f;
        r.push_back({linha.substr(i, f - i), false});
        i = f;
    }
    return r;
}

// name=v1,v2,... after the leading words.
std::map<std::string, std::vector<std::string>> atributos(const std::vector<Token>& t, size_t inicio) {
    std::map<std::string, std::vector<std::string>> r;
    for (size_t i = inicio; i < t.size(); ++i) {
        // A word with no "=" after it is passed over.
        if (i + 1 >= t.size() || t[i + 1].texto != "=" || t[i + 1].citado) continue;
        std::string nome = t[i].texto;
        std::vector<std::string> valores;
        i += 2;
        for (; i < t.size(); ++i) {
            valores.push_back(t[i].texto);
            // A comma means another value follows; without one, i stays on the last value and the
            // outer loop moves to the next name.
            if (i + 1 < t.size() && t[i + 1].texto == "," && !t[i + 1].citado) ++i;
            else break;
        }
        // A name given twice keeps its last values.
        r[nome] = valores;
    }
    return r;
}

// A missing or unreadable value gives def, so a damaged number does not reject the template. stod
// stops at the first character it can't use: "12mm" reads as 12.
double num(const std::vector<std::string>& v, size_t i, double def = 0) {
    try {
        return i < v.size() ? std::stod(v[i]) : def;
    } catch (const std::exception&) {
        return def;
    }
}

} // namespace

std::string saveTemplate(const Report& r, const std::string& pipelineName) {
    std::string t = "REPORT " + aspas(r.title) + " page=" + numero(r.page.width) + "," + numero(r.page.height) +
                    " margins=" + numero(r.page.marginLeft) + "," + numero(r.page.marginTop) + "," +
                    numero(r.page.marginRight) + "," + numero(r.page.marginBottom) +
                    (r.page.orientation == Orientation::Landscape ? " landscape=1" : "") +
                    (pipelineName.empty() ? "" : " pipeline=" + aspas(pipelineName)) + "\n";
    // Attributes such as hidden, text, field, format and align are written only when they differ
    // from the default, which the loader restores when they are absent.
    for (const auto& b : r.bands()) {
        t += "BAND " + std::string(kBandas[int(b->kind)]) + " " + aspas(b->name) + " height=" + numero(b->height) +
             " copies=" + std::to_string(b->printCount) + (b->visible ? "" : " hidden=1") + "\n";
        for (const auto& it : b->items()) {
            t += "  " + std::string(kItens[int(it->kind)]) + " " + aspas(it->name) + " at=" + numero(it->left) + "," +
                 numero(it->top) + "," + numero(it->width) + "," + numero(it->height);
            if (!it->text.empty()) t += " text=" + aspas(it->text);
            if (!it->field.empty()) t += " field=" + aspas(it->field);
            if (!it->displayFormat.empty()) t += " format=" + aspas(it->displayFormat);
            // The closing "-" keeps the style from being empty: bold gives "B-", plain gives "-".
            // With nothing after the last comma, the loader would take the next attribute's name
            // as the style.
            t += " font=" + aspas(it->font.family) + "," + numero(it->font.size) + "," +
                 (it->font.bold ? "B" : "") + (it->font.italic ? "I" : "") + (it->font.underline ? "U" : "") + "-";
            if (it->align != Align::Left) t += std::string(" align=") + (it->align == Align::Center ? "C" : "R");
            if (!it->visible) t += " hidden=1";
            if (it->kind == ItemKind::SysData) t += " sys=" + std::to_string(int(it->sysData));
            t += "\n";
        }
    }
    return t;
}

// Collects the bands in novo first, so a bad line throws before the bands of r are touched.
// Returns the pipeline name from the REPORT line, empty when it has none.
std::string loadTemplate(Report& r, const std::string& text) {
    std::istringstream in(text);
    std::string linha, pipeline;
    int n = 0;
    Report novo;
    Band* banda = nullptr;
    bool temCabecalho = false;
    while (std::getline(in, linha)) {
        ++n;
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        auto t = tokens(linha, n);
        if (t.empty() || t[0].texto[0] == '#') continue;
        auto erro = [&] { throw rtl::Exception("Modelo de relatório inválido na linha " + std::to_string(n) + "."); };
        std::string tipo = maiusculas(t[0].texto);
        if (tipo == "REPORT") {
            if (t.size() < 2 || !t[1].citado) erro();
            auto a = atributos(t, 2);
            r.title = t[1].texto;
            // Page sizes that are absent fall back to 210 x 297, and margins to 10. The fresh
            // PageSetup also resets the orientation and the header and footer distances.
            r.page = PageSetup{num(a["page"], 0, 210), num(a["page"], 1, 297)};
            r.page.marginLeft = num(a["margins"], 0, 10);
            r.page.marginTop = num(a["margins"], 1, 10);
            r.page.marginRight = num(a["margins"], 2, 10);
            r.page.marginBottom = num(a["margins"], 3, 10);
            if (num(a["landscape"], 0) == 1) r.page.orientation = Orientation::Landscape;
            pipeline = a["pipeline"].empty() ? std::string() : a["pipeline"][0];
            temCabecalho = true;
        } else if (tipo == "BAND") {
            if (t.size() < 3 || !t[2].citado) erro();
            int k = -1;
            for (int i = 0; i < 8; ++i)
                if (maiusculas(kBandas[i]) == maiusculas(t[1].texto)) k = i;
            if (k < 0) erro();
            auto a = atributos(t, 3);
            // The pointer stays good while further bands are added, since each band is allocated
            // on its own.
            banda = &novo.addBand(BandKind(k), t[2].texto, num(a["height"], 0, 10));
            // At least one copy: copies=0 loads as 1.
            banda->printCount = std::max(1, int(num(a["copies"], 0, 1)));
            banda->visible = num(a["hidden"], 0) != 1;
        } else {
            int k = -1;
            for (int i = 0; i < 8; ++i)
                if (kItens[i] == tipo) k = i;
            // An unknown item word, an item before the first BAND line or a missing quoted name
            // rejects the template.
            if (k < 0 || !banda || t.size() < 2 || !t[1].citado) erro();
            auto a = atributos(t, 2);
            Item it;
            it.kind = ItemKind(k);
            it.name = t[1].texto;
            it.left = num(a["at"], 0);
            it.top = num(a["at"], 1);
            it.width = num(a["at"], 2);
            it.height = num(a["at"], 3);
            if (!a["text"].empty()) it.text = a["text"][0];
            if (!a["field"].empty()) it.field = a["field"][0];
            if (!a["format"].empty()) it.displayFormat = a["format"][0];
            if (!a["font"].empty()) {
                it.font.family = a["font"][0];
                it.font.size = num(a["font"], 1, 10);
                std::string estilo = a["font"].size() > 2 ? a["font"][2] : "";
                it.font.bold = estilo.find('B') != std::string::npos;
                it.font.italic = estilo.find('I') != std::string::npos;
                it.font.underline = estilo.find('U') != std::string::npos;
            }
            if (!a["align"].empty()) it.align = a["align"][0] == "C" ? Align::Center : a["align"][0] == "R" ? Align::Right : Align::Left;
            it.visible = num(a["hidden"], 0) != 1;
            if (it.kind == ItemKind::Memo) it.wordWrap = true;
            if (it.kind == ItemKind::SysData) it.sysData = SysDataKind(int(num(a["sys"], 0)));
            banda->add(std::move(it));
        }
    }
    if (!temCabecalho) throw rtl::Exception("Modelo de relatório inválido: falta a linha REPORT.");
    // The designed bands replace the report's.
    std::string titulo = r.title;
    PageSetup pagina = r.page;
    // Destroys the old bands, items and groups, so pointers to them obtained before loading must
    // not be used afterwards.
    r.clearBands();
    for (const auto& b : novo.bands()) {
        Band& c = r.addBand(b->kind, b->name, b->height);
        c.printCount = b->printCount;
        c.visible = b->visible;
        for (const auto& it : b->items()) c.add(*it);
    }
    r.title = titulo;
    r.page = pagina;
    return pipeline;
}

// "Orders.total" looks for a pipeline named Orders, ignoring case, and asks it for "total". Only
// the first dot splits, so "a.b.c" asks a for "b.c". When no name matches, the main pipeline gets
// the whole text, which keeps its own dotted field names working.
std::pair<const Pipeline*, std::string> NamedPipelines::resolve(const std::string& field) const {
    auto p = field.find('.');
    if (p != std::string::npos) {
        std::string nome = maiusculas(field.substr(0, p));
        for (const auto& [n, pipe] : named_)
            if (maiusculas(n) == nome) return {pipe, field.substr(p + 1)};
    }
    return {&main_, field};
}

data::Value NamedPipelines::value(const std::string& field) const {
    auto [p, f] = resolve(field);
    return p->value(f);
}

std::string NamedPipelines::displayText(const std::string& field) const {
    auto [p, f] = resolve(field);
    return p->displayText(f);
}

} // namespace report
