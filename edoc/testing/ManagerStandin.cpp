/*
 * Plays the manager of electronic fiscal documents over HTTP for tests. Each request goes through
 * one handler to trata, which checks the login cookie and picks the operation by path. A lot sent
 * as TX2 text is parsed, each document is judged by an ordered chain of checks and stored in
 * documentos_, and later queries, cancellations, printing and e-mail work on that list; NFS-e uses
 * rps_ instead. Tests script outcomes through the public setters. mutex_ guards this state: trata
 * holds it for the whole request, so the private operations it calls must not take it again.
 */
#include "edoc/testing/ManagerStandin.h"
#include "edoc/testing/NFeEsquema.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <set>

#include "platform/net/Mail.h"
#include "platform/rtl/CpfCnpj.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/rtl/TimeZone.h"

namespace edoc::testing {

namespace {

// Works byte by byte. The cast matters because toupper has undefined behaviour for negative
// values, which the bytes of accented UTF-8 letters can be where char is signed.
std::string maiusculas(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Prefix test that ignores case. A text shorter than the prefix compares unequal by length, so
// "NF" does not start with "NFe".
bool comeca(const std::string& s, const std::string& p) { return maiusculas(s.substr(0, p.size())) == maiusculas(p); }

// The -1 for a character that is no hex digit is what lets decodifica leave a broken escape alone.
int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A form value: %XX bytes and "+" as a blank.
std::string decodifica(const std::string& s) {
    // An incomplete or wrong escape is copied unchanged: "a%2" and "%zz" come out as they went in,
    // while "%C3%A7" gives the two UTF-8 bytes of "ç".
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            r += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            r += char(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        } else {
            r += s[i];
        }
    }
    return r;
}

// "a=b&c=d=e" into names and values (the value after the first "=", kept raw).
std::map<std::string, std::string> pares(const std::string& texto) {
    std::map<std::string, std::string> r;
    size_t i = 0;
    // The bound includes the size, so an empty text makes one pass with an empty pair, which is
    // skipped. At the last pair e is the size, i becomes one more, and the loop ends.
    while (i <= texto.size()) {
        size_t e = texto.find('&', i);
        if (e == std::string::npos) e = texto.size();
        std::string par = texto.substr(i, e - i);
        size_t p = par.find('=');
        // Names are stored in upper case, so lookups must use upper-case keys. "a=b&c=d=e" gives A
        // as "b" and C as "d=e"; a name without "=" gets an empty value but is still found by
        // count(), which modoReq relies on. A repeated name keeps its last value.
        if (!par.empty()) r[maiusculas(p == std::string::npos ? par : par.substr(0, p))] = p == std::string::npos ? "" : par.substr(p + 1);
        i = e + 1;
    }
    return r;
}

// Empty pieces are kept: "a,,b" gives three entries and an empty text gives one empty entry.
// linhaConsulta needs this to return one column for each requested position.
std::vector<std::string> separa(const std::string& s, char d) {
    std::vector<std::string> r;
    size_t i = 0;
    for (;;) {
        size_t p = s.find(d, i);
        r.push_back(s.substr(i, p == std::string::npos ? std::string::npos : p - i));
        if (p == std::string::npos) break;
        i = p + 1;
    }
    return r;
}

// Accepts lines ended by LF or CRLF. Blank lines are kept, so the index plus one is still the line
// number quoted in the grammar errors, and a final line break adds no extra line.
std::vector<std::string> linhasDe(const std::string& s) {
    std::vector<std::string> r;
    std::string l;
    for (char c : s) {
        if (c == '\n') {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            r.push_back(l);
            l.clear();
        } else {
            l += c;
        }
    }
    if (!l.empty()) r.push_back(l);
    return r;
}

// A mail request: one form text of "name=value" lines, URL-encoded whole.
std::map<std::string, std::string> camposDoTexto(const std::string& corpo) {
    std::map<std::string, std::string> c;
    // The whole text is decoded before it is split, because the line breaks between the fields are
    // themselves encoded. An "&" inside a value does no harm here, since it does not separate
    // fields in this form.
    for (const std::string& linha : linhasDe(decodifica(corpo))) {
        size_t p = linha.find('=');
        // Splits at the first "=", so a value may contain others. A line without one is skipped,
        // and a repeated name keeps the later value.
        if (p != std::string::npos) c[maiusculas(linha.substr(0, p))] = linha.substr(p + 1);
    }
    return c;
}

std::string xmlTexto(const std::string& s) {
    std::string r;
    for (char c : s) {
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        default: r += c;
        }
    }
    return r;
}

// Empty text is refused, so a true result means at least one digit. The key checks call it before
// digitoChave, whose arithmetic is meaningful for the characters 0 to 9.
bool soDigitos(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Modulo 11 check digit: the weights run 2 to 9 and start over, beginning at the rightmost digit.
// For "43" the sum is 3*2 + 4*3 = 18, the remainder 7 and the digit 4. Remainders 0 and 1 give
// "0", since 11 minus them would not fit in one digit.
char digitoChave(const std::string& k43) {
    int soma = 0, peso = 2;
    for (size_t i = k43.size(); i-- > 0;) {
        soma += (k43[i] - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    int r = soma % 11;
    return char('0' + (r < 2 ? 0 : 11 - r));
}

// Pads on the left and does not cut: "7" at width 3 gives "007", while "1234" stays as it is and
// so cannot equal the three digits taken from a key.
std::string zeros(const std::string& s, size_t n) { return s.size() >= n ? s : std::string(n - s.size(), '0') + s; }

// One NF-e of a batch as the TX2 text gives it.
struct NFeTx2 {
    std::map<std::string, std::string> cabecalho;                // head fields (tags upper-cased)
    std::vector<std::map<std::string, std::string>> itens;
    std::vector<std::map<std::string, std::string>> pagamentos;  // parts YA
    std::vector<std::string> linhas;
    BlocoTx2 raiz;                                               // the same fields as blocks
    // Set by an IGNORARMODO=TRUE line that follows the note. It lets envia pass over the FSDA and
    // EPEC branches for this one document.
    bool ignorarModo = false;
};

// The batch's documents; throws the grammar fault's text.
std::vector<NFeTx2> leLote(const std::vector<std::string>& linhas, std::string& lote) {
    // Shared by proxima and the main loop, so the loop goes on right after the two header lines
    // and keeps the true line numbers.
    size_t i = 0;
    // Skips blank lines. Past the end it gives empty text, which the header checks below turn into
    // an error.
    auto proxima = [&]() -> std::string {
        while (i < linhas.size() && linhas[i].empty()) ++i;
        return i < linhas.size() ? linhas[i++] : std::string();
    };
    std::string a = proxima(), b = proxima();
    // The two header lines may come in either order; after the swap a should hold the lot number
    // and b the format.
    if (comeca(a, "Formato=")) std::swap(a, b);
    if (!comeca(a, "NumLote=")) throw std::runtime_error("Lote sem a linha NumLote.");
    lote = a.substr(8);
    if (maiusculas(b) != "FORMATO=TX2") throw std::runtime_error("Formato do lote não informado ou diferente de tx2.");

    std::vector<NFeTx2> docs;
    // Points into docs, which may move its elements when it grows. That is harmless because a new
    // note can open only while doc is null, and doc is then set to the new element.
    NFeTx2* doc = nullptr;
    // Names of the blocks open inside the note, innermost last. A closing line must match the top,
    // which is how wrongly nested blocks are found.
    std::vector<std::string> pilha;   // ITEM, COBRANCA, PARTE:<nome>
    std::vector<BlocoTx2*> blocos;    // the note's block, then the open ones inside it
    // The flat map that takes the plain fields at this point. It is null inside a block that has
    // no map of its own, whose fields go to the block tree alone.
    std::map<std::string, std::string>* campos = nullptr;
    // Adds a child to the innermost open block and makes it the innermost. Growing that list can
    // move only its earlier children, which are closed by then, so the pointers to the open blocks
    // stay valid.
    auto abreBloco = [&](const std::string& nome) {
        blocos.back()->blocos.push_back({nome, {}, {}});
        blocos.push_back(&blocos.back()->blocos.back());
    };
    for (; i < linhas.size(); ++i) {
        const std::string& linha = linhas[i];
        if (linha.empty()) continue;
        std::string u = maiusculas(linha);
        std::string n = std::to_string(i + 1);
        if (u == "INCLUIR") {
            if (doc) throw std::runtime_error("Linha " + n + ": INCLUIR dentro de outra NFe.");
            docs.emplace_back();
            doc = &docs.back();
            campos = &doc->cabecalho;
            // Starts again from the new note's own root; pointers into the previous note must not
            // be used, as docs may have moved it.
            blocos = {&doc->raiz};
        } else if (u == "SALVAR") {
            // The stack must be empty, so an item or part left open is reported at the SALVAR line
            // instead of running into the next note.
            if (!doc || !pilha.empty()) throw std::runtime_error("Linha " + n + ": SALVAR sem INCLUIR correspondente.");
            doc = nullptr;
            campos = nullptr;
        } else if (u == "INCLUIRITEM") {
            if (!doc || !pilha.empty()) throw std::runtime_error("Linha " + n + ": INCLUIRITEM fora de uma NFe.");
            pilha.push_back("ITEM");
            abreBloco("ITEM");
            // Each item gets its own map, because all items use the same tags and would overwrite
            // each other in a shared one.
            doc->itens.emplace_back();
            campos = &doc->itens.back();
        } else if (u == "SALVARITEM") {
            if (pilha.empty() || pilha.back() != "ITEM") throw std::runtime_error("Linha " + n + ": SALVARITEM sem INCLUIRITEM.");
            pilha.pop_back();
            blocos.pop_back();
            campos = &doc->cabecalho;
        } else if (u == "INCLUIRCOBRANCA" || u == "SALVARCOBRANCA") {
            if (!doc) throw std::runtime_error("Linha " + n + ": cobrança fora de uma NFe.");
            if (u == "INCLUIRCOBRANCA") {
                pilha.push_back("COBRANCA");
                abreBloco("COBRANCA");
                // Charge fields stay out of the flat header, so a tag repeated in the charge block
                // cannot replace a header value.
                campos = nullptr;
            } else {
                if (pilha.empty() || pilha.back() != "COBRANCA")
                    throw std::runtime_error("Linha " + n + ": SALVARCOBRANCA sem INCLUIRCOBRANCA.");
                pilha.pop_back();
                blocos.pop_back();
                campos = &doc->cabecalho;
            }
        } else if (comeca(linha, "INCLUIRPARTE=")) {
            if (!doc) throw std::runtime_error("Linha " + n + ": parte fora de uma NFe.");
            // Taken from the upper-cased line, so the part name compares without regard to case:
            // "IncluirParte=ya" gives "YA". The 13 is the length of "INCLUIRPARTE=".
            std::string nome = u.substr(13);
            pilha.push_back("PARTE:" + nome);
            abreBloco(nome);
            // Payments are the one kind of part with a flat map of its own, because envia looks at
            // the first payment's TPAG_YA02.
            if (nome == "YA") {
                doc->pagamentos.emplace_back();
                campos = &doc->pagamentos.back();
            } else {
                campos = nullptr;
            }
        } else if (comeca(linha, "SALVARPARTE=")) {
            std::string nome = u.substr(12);
            // Parts close in the reverse order of opening; the name must be that of the innermost
            // open block.
            if (pilha.empty() || pilha.back() != "PARTE:" + nome)
                throw std::runtime_error("Linha " + n + ": SALVARPARTE=" + linha.substr(12) + " sem a parte aberta.");
            pilha.pop_back();
            blocos.pop_back();
            bool noItem = std::find(pilha.begin(), pilha.end(), "ITEM") != pilha.end();
            // Finds where fields go once the part is closed: the header when nothing is open, the
            // current item when the item itself is now innermost, and no flat map when another
            // part or a charge block still surrounds it.
            campos = pilha.empty() ? &doc->cabecalho : noItem && pilha.back() == "ITEM" ? &doc->itens.back() : nullptr;
        } else if (u == "IGNORARMODO=TRUE" && !doc) {
            // Applies to the note saved just before it. Ahead of the first note the line is
            // accepted and has no effect.
            if (!docs.empty()) docs.back().ignorarModo = true;
        } else {
            size_t p = linha.find('=');
            // Position 0 is refused as well, so "=10" counts as a line without a tag.
            if (p == std::string::npos || p == 0) throw std::runtime_error("Linha " + n + ": linha sem tag: " + linha);
            if (!doc) throw std::runtime_error("Linha " + n + ": campo fora de uma NFe: " + linha);
            // In the flat map a repeated tag keeps its last value, while the block below keeps
            // each occurrence in the order of the text.
            if (campos) (*campos)[maiusculas(linha.substr(0, p))] = linha.substr(p + 1);
            blocos.back()->campos.emplace_back(maiusculas(linha.substr(0, p)), linha.substr(p + 1));
        }
        // INCLUIR is stored but SALVAR is not, because doc is already null when SALVAR reaches
        // this point. notaDe adds the missing SALVAR before it parses these lines again.
        if (doc) doc->linhas.push_back(linha);
    }
    if (doc) throw std::runtime_error("NFe sem SALVAR no fim do lote.");
    if (docs.empty()) throw std::runtime_error("Lote sem NFe.");
    return docs;
}

std::string agora() { return rtl::formatDateTime("dd/mm/yyyy hh:nn:ss", rtl::now()); }

// A document's own TX2 lines read back as a note; empty when it has none (put straight into a
// state) or they no longer read.
std::vector<NFeTx2> notaDe(const std::vector<std::string>& tx2) {
    if (tx2.empty()) return {};
    // Builds a one-note lot around the stored lines: the two header lines leLote insists on, and
    // the closing SALVAR it had left out. The lot number is a filler and is dropped after parsing.
    std::vector<std::string> lote = {"NumLote=0", "Formato=TX2"};
    lote.insert(lote.end(), tx2.begin(), tx2.end());
    lote.push_back("SALVAR");
    try {
        std::string numero;
        return leLote(lote, numero);
    } catch (const std::exception&) {
        // Callers treat an empty result as "no readable text" and fall back to the fields kept in
        // the Documento.
        return {};
    }
}

// What the authority refuses by a check digit: a taxpayer number of the issuer, the recipient or
// the carrier, and the access key's own digit. Empty when none.
std::pair<std::string, std::string> digitoRecusado(std::map<std::string, std::string>& c, const std::string& chave) {
    struct Numero {
        const char *tag, *cstat, *motivo;
        bool cnpj;
    };
    static const Numero numeros[] = {
        {"CNPJ_C02", "207", "Rejeição: CNPJ do emitente inválido", true},
        {"CPF_C02A", "401", "Rejeição: CPF do emitente inválido", false},
        {"CNPJ_E02", "208", "Rejeição: CNPJ do destinatário inválido", true},
        {"CPF_E03", "237", "Rejeição: CPF do destinatário inválido", false},
        {"CNPJ_X04", "542", "Rejeição: CNPJ do Transportador inválido", true},
        {"CPF_X05", "543", "Rejeição: CPF do Transportador inválido", false},
    };
    // The first failing number decides the answer, so the table's order matters. Empty values are
    // skipped; looking up a missing tag adds it to the map as empty, which is why the map is not
    // const.
    for (const Numero& n : numeros) {
        const std::string& v = c[n.tag];
        if (!v.empty() && !(n.cnpj ? rtl::isValidCnpj(v) : rtl::isValidCpf(v))) return {n.cstat, n.motivo};
    }
    // Checks the digit of well-formed keys only. A key of another length or with other characters
    // is left to the key check in envia, which refuses it with its own code.
    if (chave.size() == 44 && soDigitos(chave) && digitoChave(chave.substr(0, 43)) != chave[43])
        return {"253", "Rejeição: Digito Verificador da chave de acesso composta inválida"};
    return {};
}

} // namespace

// The order has a visible effect: envia names the first missing tag of this list in its refusal.
const std::vector<std::string>& ManagerStandin::obrigatoriasCabecalho() {
    static const std::vector<std::string> t = {
        "ID_A03",      "CUF_B02",      "NATOP_B04",      "MOD_B06",        "SERIE_B07",     "NNF_B08",
        "DHEMI_B09",   "TPNF_B11",     "IDDEST_B11A",    "CMUNFG_B12",     "TPIMP_B21",     "TPEMIS_B22",
        "CDV_B23",     "TPAMB_B24",    "FINNFE_B25",     "INDFINAL_B25A",  "INDPRES_B25B",  "PROCEMI_B26",
        "VERPROC_B27", "XNOME_C03",    "XLGR_C06",       "NRO_C07",        "XBAIRRO_C09",   "CMUN_C10",
        "XMUN_C11",    "UF_C12",       "IE_C17",         "CRT_C21",        "XNOME_E04",     "INDIEDEST_E16A",
        "XLGR_E06",    "NRO_E07",      "XBAIRRO_E09",    "CMUN_E10",       "XMUN_E11",      "UF_E12",
        "VBC_W03",     "VICMS_W04",    "VPROD_W07",      "VNF_W16",        "MODFRETE_X02"};
    return t;
}

// Must have a value in each item. Tags that may be empty, or that can stand in for each other, are
// not listed here but tested one by one in envia.
const std::vector<std::string>& ManagerStandin::obrigatoriasItem() {
    static const std::vector<std::string> t = {"NITEM_H02", "CPROD_I02",  "XPROD_I04", "NCM_I05",     "CFOP_I08",
                                               "UCOM_I09",  "QCOM_I10",   "VUNCOM_I10A", "VPROD_I11", "UTRIB_I13",
                                               "QTRIB_I14", "VUNTRIB_I14A", "INDTOT_I17B", "ORIG_N11", "CST_Q06",
                                               "CST_S06"};
    return t;
}

// All routes share one handler, so login, locking and dispatch happen in a single place, trata,
// whatever the path.
ManagerStandin::ManagerStandin(Credenciais login, std::string delimitador)
    : login_(std::move(login)), d_(std::move(delimitador)) {
    auto h = [this](const Request& r) {
        // trata takes and releases mutex_ itself. The lock for the delay is therefore taken after
        // it returns; holding it across the call would lock twice in one thread.
        Reply resposta = trata(r);
        std::lock_guard l(mutex_);
        auto atraso = atrasos_.find(r.path);
        if (atraso != atrasos_.end()) {
            resposta.delay = atraso->second;
            // Removed once used, so a delay holds back one reply and later requests to the path
            // are answered at once.
            atrasos_.erase(atraso);
        }
        return resposta;
    };
    for (const char* caminho :
         {"/ManagerAPIWeb/nfe/envia", "/ManagerAPIWeb/nfe/resolve", "/ManagerAPIWeb/nfe/descarta",
          "/ManagerAPIWeb/nfe/cancela", "/ManagerAPIWeb/nfe/email", "/ManagerAPIWeb/nfe/inutiliza",
          "/ManagerAPIWeb/nfce/envia", "/ManagerAPIWeb/nfce/resolve", "/ManagerAPIWeb/nfce/descarta",
          "/ManagerAPIWeb/nfce/cancela", "/ManagerAPIWeb/nfce/inutiliza", "/ManagerAPIWeb/nfce/email",
          "/ManagerAPIWeb/printmanager", "/ManagerAPIWeb/nfse/envia", "/ManagerAPIWeb/nfse/resolve",
          "/ManagerAPIWeb/nfse/descarta", "/ManagerAPIWeb/nfse/email", "/ManagerAPIWeb/nfse/inutiliza",
          "/ManagerAPIWeb/cte/inutiliza"})
        server_.on("POST", caminho, h);
    for (const char* caminho : {"/ManagerAPIWeb/nfce/consulta", "/ManagerAPIWeb/nfce/imprime", "/ManagerAPIWeb/nfe/consulta", "/ManagerAPIWeb/nfe/xml", "/ManagerAPIWeb/nfe/status",
                                "/ManagerAPIWeb/nfce/status", "/ManagerAPIWeb/nfe/modo", "/ManagerAPIWeb/nfce/modo",
                                "/ManagerAPIWeb/cte/modo", "/ManagerAPIWeb/mdfe/modo", "/ManagerAPIWeb/nfse/modo",
                                "/ManagerAPIWeb/nfe/imprime", "/ManagerAPIWeb/nfse/imprime", "/ManagerAPIWeb/nfse/consulta"})
        server_.on("GET", caminho, h);
    // The two document kinds get the same operations, registered as combinations of kind and name.
    // trataCTeMDFe tells them apart and answers 404 for what it does not know.
    for (const char* tipo : {"cte", "mdfe"}) {
        for (const char* op : {"envia", "resolve", "descarta", "cancela", "encerra", "inccond", "email"})
            server_.on("POST", std::string("/ManagerAPIWeb/") + tipo + "/" + op, h);
        for (const char* op : {"consulta", "xml", "status", "imprime", "pdf"})
            server_.on("GET", std::string("/ManagerAPIWeb/") + tipo + "/" + op, h);
    }
}

// Keyed by the exact path without the query. A second call for the same path before the delay is
// used replaces the first.
void ManagerStandin::atrasaProximaResposta(const std::string& caminho, std::chrono::milliseconds atraso) {
    std::lock_guard l(mutex_);
    atrasos_[caminho] = atraso;
}

// Queued results are taken in order by the documents of any kind that reach the authority step in
// envia or recebe. A document refused earlier, for example for a missing tag, leaves the queue
// untouched.
void ManagerStandin::proximoResultado(Resultado r, std::string motivo) {
    std::lock_guard l(mutex_);
    proximos_.push_back({r, std::move(motivo)});
}
void ManagerStandin::resultadoPadrao(Resultado r) {
    std::lock_guard l(mutex_);
    padrao_ = r;
}
// The result given to waiting documents by a resolve request; it is separate from the queue and
// stays in force until changed.
void ManagerStandin::resultadoResolve(Resultado r) {
    std::lock_guard l(mutex_);
    resolve_ = r;
}
// Stores the word in upper case, since the mode is compared with upper-case words such as "FSDA".
// This sets the NF-e mode; CT-e and MDF-e keep their own.
void ManagerStandin::modo(const std::string& palavra) {
    std::lock_guard l(mutex_);
    modo_ = maiusculas(palavra);
}
std::string ManagerStandin::modo() const {
    std::lock_guard l(mutex_);
    return modo_;
}
void ManagerStandin::ambiente(int a) {
    std::lock_guard l(mutex_);
    ambiente_ = a;
}
void ManagerStandin::numeroAutomatico(bool ativo) {
    std::lock_guard l(mutex_);
    numeroAutomatico_ = ativo;
}
void ManagerStandin::vencimentoCertificado(const std::string& dataHora) {
    std::lock_guard l(mutex_);
    vencimento_ = dataHora;
}
void ManagerStandin::certificadoVencido(bool vencido) {
    std::lock_guard l(mutex_);
    certificadoVencido_ = vencido;
}
// Zero means the service is running. With another code, documents that pass the checks are held as
// ENVIADA, and the code becomes their cstat.
void ManagerStandin::servicoParalisado(int codigo) {
    std::lock_guard l(mutex_);
    paralisado_ = codigo;
}
// Returns a copy made under the lock, so a test can look through it while requests go on changing
// the list.
std::vector<ManagerStandin::Documento> ManagerStandin::documentos() const {
    std::lock_guard l(mutex_);
    return documentos_;
}
std::vector<std::string> ManagerStandin::ultimoLote() const {
    std::lock_guard l(mutex_);
    return ultimoLote_;
}

// Faults are told apart by the body: the word "Exception", the kind and the message, joined by the
// configured delimiter.
ManagerStandin::Reply ManagerStandin::erro(const std::string& tipo, const std::string& mensagem) const {
    return Reply::text("Exception" + d_ + tipo + d_ + mensagem);
}

// The cookie's value is itself a list of pairs, so pares reads it after the cookie name. Field
// names ignore case, values must match exactly, and a missing field compares as empty text.
bool ManagerStandin::loginValido(const Request& req) const {
    std::string c = req.header("Cookie");
    const std::string prefixo = "ManagerAPIWeb=";
    size_t p = c.find(prefixo);
    if (p == std::string::npos) return false;
    std::string v = c.substr(p + prefixo.size());
    // A final ";" would otherwise become part of the last field's value and make it differ.
    if (!v.empty() && v.back() == ';') v.pop_back();
    auto campos = pares(v);
    return campos["CNPJ"] == login_.cnpj && campos["GRUPO"] == login_.grupo && campos["USUARIO"] == login_.usuario &&
           campos["SENHA"] == login_.senha;
}

void ManagerStandin::enderecoDocumentos(const std::string& base) {
    std::lock_guard l(mutex_);
    enderecoDocumentos_ = base;
}

// Tries the configured base first, then the Host header of the current request, then the server's
// own URL. The address handed back thus uses the host name by which the client reached the server.
std::string ManagerStandin::enderecoDe(const std::string& caminho) const {
    if (!enderecoDocumentos_.empty()) return enderecoDocumentos_ + caminho;
    return alcancado_.empty() ? server_.url(caminho) : "http://" + alcancado_ + caminho;
}

ManagerStandin::Reply ManagerStandin::trata(const Request& req) {
    std::lock_guard l(mutex_);
    // Remembered for this request, because enderecoDe may need it to build a document address
    // further down.
    alcancado_ = req.header("Host");
    if (!loginValido(req)) return erro("EspdManLoginException", "Usuário, senha ou grupo inválidos.");
    const std::string& p = req.path;
    // CT-e and MDF-e are sorted out before the NF-e paths, since they have their own modes and
    // text format.
    for (const char* tipo : {"cte", "mdfe"}) {
        std::string prefixo = std::string("/ManagerAPIWeb/") + tipo + "/";
        if (p.rfind(prefixo, 0) == 0) {
            std::string operacao = p.substr(prefixo.size());
            auto q = pares(req.query);
            // Two things still go to the common code below: a mode request with neither MODO nor
            // GETCONFIG, such as asking for the certificate's expiry, and the voiding of numbers.
            bool configuracao = operacao == "modo" && !q.count("MODO") && !q.count("GETCONFIG");
            if (!configuracao && operacao != "inutiliza") return trataCTeMDFe(req, tipo, operacao);
        }
    }
    // Split first and decoded later, value by value, so an encoded "&" inside a value does not cut
    // it in two.
    auto corpo = pares(req.body);
    if (p == "/ManagerAPIWeb/nfse/envia" || p == "/ManagerAPIWeb/nfse/resolve" || p == "/ManagerAPIWeb/nfse/descarta" ||
        p == "/ManagerAPIWeb/nfse/consulta")
        return nfse(req);
    const std::string tipo = p.find("/nfce/") != std::string::npos ? "nfce" : "nfe";
    if (p == "/ManagerAPIWeb/nfe/envia" || p == "/ManagerAPIWeb/nfce/envia") return envia(decodifica(corpo["ARQUIVO"]), tipo);
    if (p == "/ManagerAPIWeb/nfe/resolve" || p == "/ManagerAPIWeb/nfce/resolve") return resolve(decodifica(corpo["CHAVENOTA"]));
    if (p == "/ManagerAPIWeb/nfe/descarta" || p == "/ManagerAPIWeb/nfce/descarta")
        return descarta(decodifica(corpo["CHAVENOTA"]));
    if (p == "/ManagerAPIWeb/nfe/consulta" || p == "/ManagerAPIWeb/nfce/consulta") return consulta(req.query);
    if (p == "/ManagerAPIWeb/nfce/cancela") return cancelaNFCe(decodifica(corpo["CHAVENOTA"]), decodifica(corpo["JUSTIFICATIVA"]));
    if (p == "/ManagerAPIWeb/nfe/cancela") return cancela(corpo);
    if (p == "/ManagerAPIWeb/nfe/email" || p == "/ManagerAPIWeb/nfce/email" || p == "/ManagerAPIWeb/nfse/email")
        return email(req.body);
    if (p == "/ManagerAPIWeb/printmanager") {
        // This body is made of lines instead of "&" pairs; turning each CRLF into "&" lets pares
        // read it.
        auto linhas = pares(rtl::stringReplace(decodifica(req.body), "\r\n", "&", rtl::ReplaceAll));
        impressoes_.push_back({"printmanager", linhas["CHAVE"], {}, {}, false});
        return Reply::text("OK" + d_ + "Documento enviado ao gerenciador de impressão");
    }
    // The 15 is the length of "/ManagerAPIWeb/". In "/ManagerAPIWeb/nfce/imprime" the operation
    // starts at 19, so four characters are taken: "nfce".
    if (p == "/ManagerAPIWeb/nfe/imprime" || p == "/ManagerAPIWeb/nfce/imprime" || p == "/ManagerAPIWeb/nfse/imprime")
        return imprime(p.substr(15, p.find("/imprime") - 15), req.query);
    if (p == "/ManagerAPIWeb/nfe/xml") return xml(pares(req.query)["CHAVENOTA"]);
    if (p == "/ManagerAPIWeb/nfe/status" || p == "/ManagerAPIWeb/nfce/status") return status();
    if (p.size() > 10 && p.compare(p.size() - 10, 10, "/inutiliza") == 0)
        return inutiliza(p.substr(15, p.find("/inutiliza") - 15), corpo);
    // Everything not matched above is taken for a mode request. A route added to the constructor
    // needs its own branch before this line, or it ends up here.
    return modoReq(p.substr(15, p.find("/modo") - 15), req.query);
}

// A grammar fault refuses the whole lot. After that each document is judged alone and the reply is
// OK even for refused ones; their outcome is read through consulta.
ManagerStandin::Reply ManagerStandin::envia(const std::string& arquivo, const std::string& tipo) {
    std::string lote;
    std::vector<NFeTx2> docs;
    std::vector<std::string> linhas = linhasDe(arquivo);
    try {
        docs = leLote(linhas, lote);
    } catch (const std::exception& e) {
        return erro("EspdManTx2Exception", e.what());
    }
    // Kept only after the text has parsed, so a malformed lot leaves the previous one in place.
    ultimoLote_ = linhas;
    if (numeroAutomatico_) return erro("EspdManNFeException", "Numeração automática ativa.");
    for (NFeTx2& t : docs) {
        Documento d;
        d.lote = lote;
        d.tx2 = t.linhas;
        std::string id = t.cabecalho["ID_A03"];
        d.tipo = tipo;
        // Strips the prefix of the Id: "NFe" followed by 44 digits leaves the digits. Text with
        // neither prefix is taken as the key itself.
        d.chave = comeca(id, "NFCE") ? id.substr(4) : comeca(id, "NFe") ? id.substr(3) : id;
        d.numero = t.cabecalho["NNF_B08"];
        d.serie = t.cabecalho["SERIE_B07"];
        d.ambiente = t.cabecalho["TPAMB_B24"];

        // What the manager refuses before the authority sees the document.
        std::string falta;
        // A consumer invoice may have no recipient (an anonymous consumer).
        const bool consumidor = tipo == "nfce";
        // Stops at the first missing tag. For a consumer invoice the recipient's tags, recognised
        // by "_E" as in XNOME_E04, and the freight mode may be empty.
        for (const auto& tag : obrigatoriasCabecalho())
            if (t.cabecalho[tag].empty() && !(consumidor && (tag.find("_E") != std::string::npos || tag == "MODFRETE_X02"))) {
                falta = tag;
                break;
            }
        if (falta.empty() && t.cabecalho["CNPJ_C02"].empty() && t.cabecalho["CPF_C02A"].empty()) falta = "CNPJ_C02";
        // For the recipient the mere presence of CNPJ_E02 or IDESTRANGEIRO_E03A is enough, even
        // when empty, while a CPF needs a value.
        if (falta.empty() && !consumidor && !t.cabecalho.count("CNPJ_E02") && t.cabecalho["CPF_E03"].empty() &&
            !t.cabecalho.count("IDESTRANGEIRO_E03A"))
            falta = "CNPJ_E02";
        if (falta.empty() && t.itens.empty()) falta = "INCLUIRITEM";
        // falta is filled once, so the message names the first problem found, across items and in
        // the order of the checks.
        for (auto& item : t.itens) {
            for (const auto& tag : obrigatoriasItem())
                if (falta.empty() && item[tag].empty()) falta = tag;
            // Either tax code will do: an item with CSOSN_N12A needs no CST_N12.
            if (falta.empty() && item["CST_N12"].empty() && item["CSOSN_N12A"].empty()) falta = "CST_N12";
            // The bar code tags must be present but may be empty, so presence is tested here and
            // not content.
            if (falta.empty() && (!item.count("CEAN_I03") || !item.count("CEANTRIB_I12"))) falta = "CEAN_I03";
        }
        // Payment is demanded for layout 4.00 only. Emptiness of the list is tested first, because
        // front() needs an element.
        if (falta.empty() && t.cabecalho["VERSAO_A02"] == "4.00" &&
            (t.pagamentos.empty() || t.pagamentos.front()["TPAG_YA02"].empty()))
            falta = "TPAG_YA02";

        std::string k = d.chave;
        // The key must repeat the header: positions 0-1 the state, 20-21 the model, 22-24 the
        // series, 25-33 the number, 34 the emission form and 43 the digit. The length is tested
        // first, as substr throws when it starts past the end.
        bool chaveOk = k.size() == 44 && soDigitos(k) && digitoChave(k.substr(0, 43)) == k[43] &&
                       k.substr(0, 2) == t.cabecalho["CUF_B02"] && k.substr(20, 2) == t.cabecalho["MOD_B06"] &&
                       k.substr(22, 3) == zeros(t.cabecalho["SERIE_B07"], 3) &&
                       k.substr(25, 9) == zeros(t.cabecalho["NNF_B08"], 9) && k.substr(34, 1) == t.cabecalho["TPEMIS_B22"] &&
                       k.substr(43, 1) == t.cabecalho["CDV_B23"];

        // An NF-e is checked as the document it becomes, against the official schema.
        std::string esquema;
        // The XML is built only when no mandatory tag is missing. Trouble while building it is
        // reported as a schema fault of this document and does not stop the rest of the lot.
        if (falta.empty() && !consumidor && t.cabecalho["MOD_B06"] == "55") {
            try {
                esquema = faltaNoEsquema(edoc::testing::xmlNFe(t.raiz));
            } catch (const std::exception& e) {
                esquema = e.what();
            }
        }
        // Has to run after the presence tests above, because it adds the tags it looks up as empty
        // entries and would make CNPJ_E02 seem to be given.
        const auto digito = digitoRecusado(t.cabecalho, k);

        // Any stored document with this key that was not discarded counts, even a rejected one, so
        // sending a key again needs a descarta first. The iterator is used before the push below,
        // which could invalidate it.
        auto existente = std::find_if(documentos_.begin(), documentos_.end(),
                                      [&](const Documento& x) { return x.chave == d.chave && !x.descartado; });
        // The branches are ordered and the first that applies decides: missing tag, schema, check
        // digits, key, environment, duplicate, contingency mode, stopped service, and only then
        // the scripted result.
        if (!falta.empty()) {
            d.situacao = "REJEITADA";
            d.cstat = "225";
            d.motivo = "Rejeição: Falha no Schema XML da NFe. Campo obrigatório não informado: " + falta;
        } else if (!esquema.empty()) {
            d.situacao = "REJEITADA";
            d.cstat = "225";
            d.motivo = "Rejeição: Falha no Schema XML da NFe. " + esquema;
        } else if (!digito.first.empty()) {
            d.situacao = "REJEITADA";
            d.cstat = digito.first;
            d.motivo = digito.second;
        } else if (!chaveOk) {
            d.situacao = "REJEITADA";
            d.cstat = "502";
            d.motivo = "Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos "
                       "correspondentes";
        } else if (d.ambiente != std::to_string(ambiente_)) {
            d.situacao = "REJEITADA";
            d.cstat = "252";
            d.motivo = "Rejeição: Ambiente informado diverge do Ambiente de recebimento";
        } else if (existente != documentos_.end()) {
            d.situacao = "REJEITADA";
            d.cstat = "204";
            d.motivo = "Rejeição: Duplicidade de NF-e [nProt:" + existente->protocolo + "]";
            // The duplicate is stored so that a query by lot shows the refusal, but lookups by key
            // pass over it and still find the first document.
            d.duplicata = true;
        } else if (!t.ignorarModo && modo_ == "FSDA") {
            // In contingency the document waits without using a scripted result; a later resolve
            // gives it its final state.
            d.situacao = "REGISTRADA";
            d.cstat = "999";
            d.motivo = "NF-e registrada em contingência FS-DA";
        } else if (!t.ignorarModo && modo_ == "EPEC") {
            d.situacao = "RECEBIDA";
            d.cstat = "124";
            d.motivo = "EPEC RECEBIDO pelo Sistema de Registro de Eventos";
        } else if (paralisado_ != 0) {
            // The authority's service is down: the manager holds the document.
            d.situacao = "ENVIADA";
            d.cstat = std::to_string(paralisado_);
            d.motivo = paralisado_ == 108 ? "Serviço Paralisado Momentaneamente" : "Serviço Paralisado sem Previsão";
        } else {
            // Starts from the standing default, which a queued result replaces if there is one.
            Proximo pr{padrao_, {}};
            if (!proximos_.empty()) {
                pr = proximos_.front();
                proximos_.pop_front();
            }
            // Leaves out the push below: the lot is answered as received, yet consulta finds no
            // such document. This simulates a send that left no trace.
            if (pr.r == Resultado::NaoRegistrada) continue;
            aplica(d, pr.r, pr.motivo);
        }
        documentos_.push_back(d);
    }
    return Reply::text("OK" + d_ + "Lote " + lote + " recebido.");
}

// Puts an outcome on a document, for envia, recebe and the resolve operations alike. An empty
// motivo picks the standard text, except for Pendente, where it stays empty.
void ManagerStandin::aplica(Documento& d, Resultado r, const std::string& motivo) {
    switch (r) {
    case Resultado::Autorizada:
        d.situacao = "AUTORIZADA";
        d.cstat = "100";
        d.motivo = motivo.empty() ? "Autorizado o uso da NF-e" : motivo;
        d.protocolo = std::to_string(++protocolo_);
        d.dataAutorizacao = agora();
        // The key's first two digits, the issuer's state code, go along with the moment so that it
        // is written for that state.
        d.recebimento = rtl::fiscalDateTime(rtl::now(), d.chave.substr(0, 2));
        break;
    case Resultado::Rejeitada:
        d.situacao = "REJEITADA";
        d.cstat = "233";
        d.motivo = motivo.empty() ? "Rejeição: IE do destinatário não cadastrada" : motivo;
        break;
    case Resultado::Pendente:
        d.situacao = "ENVIADA";
        // A waiting document has no status code, so one left by an earlier stopped service is
        // removed.
        d.cstat.clear();
        d.motivo = motivo;
        break;
    case Resultado::Denegada:
        d.situacao = "DENEGADA";
        d.cstat = "302";
        d.motivo = motivo.empty() ? "Uso Denegado: Irregularidade fiscal do destinatário" : motivo;
        // A denied document gets a protocol too, and inutiliza later counts its number as used.
        d.protocolo = std::to_string(++protocolo_);
        d.dataAutorizacao = agora();
        break;
    // Changes nothing, so a resolve with this result leaves the document waiting.
    case Resultado::NaoRegistrada: break;
    }
}

// Returns one value for each requested field, in the order asked. HANDLE is 1000 plus the position
// in documentos_, so d must be a reference into that list and not a copy; email turns the handle
// back into the position. Documents are marked as discarded and not removed, which keeps the
// positions stable.
std::string ManagerStandin::linhaConsulta(const Documento& d, const std::vector<std::string>& campos) const {
    std::string r;
    for (size_t i = 0; i < campos.size(); ++i) {
        std::string c = maiusculas(campos[i]);
        std::string v;
        if (c == "NPROTENVIO") v = d.protocolo;
        else if (c == "CHAVE") v = d.chave;
        else if (c == "CSTAT") v = d.cstat;
        else if (c == "XMOTIVO" || c == "MOTIVO") v = d.motivo;
        else if (c == "SITUACAO") v = d.situacao;
        else if (c == "ENVEMAIL") v = "0";
        else if (c == "DTAUTORIZACAO") v = d.dataAutorizacao;
        else if (c == "NNF" || c == "NUMERO") v = d.numero;
        else if (c == "SERIE") v = d.serie;
        else if (c == "XMLDESTINATARIO" && (d.situacao == "AUTORIZADA" || d.situacao == "CANCELADA"))
            v = "<![CDATA[" + xmlProcessado(d) + "]]>";
        else if (c == "DTCANCELAMENTO") v = d.dataCancelamento;
        else if (c == "NPROTCANC") v = d.protocoloCancelamento;
        else if (c == "XMLCANCDESTINATARIO" && d.situacao == "CANCELADA") v = "<![CDATA[" + xmlCancelamento(d) + "]]>";
        else if (c == "HANDLE") v = std::to_string(1000 + (&d - documentos_.data()));
        // An unknown or unavailable field adds an empty value but keeps its delimiter, so the
        // later columns do not shift.
        r += (i ? d_ : "") + v;
    }
    return r;
}

// Reads queries such as "Campos=chave,situacao&Filtro=lote=12+and+situacao=autorizada&Limite=1".
// The filter is one condition on lot, key or integration id, optionally followed by one on the
// situation.
ManagerStandin::Reply ManagerStandin::consulta(const std::string& query) {
    auto q = pares(query);
    std::vector<std::string> campos = separa(q["CAMPOS"], ',');
    std::string filtro = q["FILTRO"];
    std::string situacaoExigida;
    // The query is still undecoded, so the blanks around "and" appear as "+". The 5 used below is
    // the length of this separator.
    size_t e = filtro.find("+and+");
    if (e != std::string::npos) {
        std::string resto = filtro.substr(e + 5);
        filtro = filtro.substr(0, e);
        if (!comeca(resto, "situacao=")) return erro("EspdManFiltroException", "Filtro inválido: " + resto);
        situacaoExigida = maiusculas(resto.substr(9));
    }
    size_t p = filtro.find('=');
    if (p == std::string::npos) return erro("EspdManFiltroException", "Filtro inválido: " + filtro);
    std::string nome = maiusculas(filtro.substr(0, p)), valor = filtro.substr(p + 1);
    if (nome != "LOTE" && nome != "CHAVE" && nome != "IDINTEGRACAO")
        return erro("EspdManFiltroException", "Filtro inválido: " + filtro);
    std::string r;
    for (const Documento& d : documentos_) {
        const std::string& chave = nome == "LOTE" ? d.lote : nome == "CHAVE" ? d.chave : d.idIntegracao;
        // A lot query shows duplicates, since their refusal belongs to the lot. A query by key or
        // id skips them and reaches the real document.
        if (d.descartado || chave != valor || (nome != "LOTE" && d.duplicata)) continue;
        if (!situacaoExigida.empty() && d.situacao != situacaoExigida) continue;
        r += linhaConsulta(d, campos) + "\r\n";
        // Only the presence of the limit counts, whatever its value: one line is returned.
        if (q.count("LIMITE")) break;
    }
    // Nothing found gives an empty body and no error. nfse depends on this when it falls back to
    // this query.
    return Reply::text(r);
}

// Documents in a waiting state get the result set by resultadoResolve. One already decided is left
// unchanged and answered with OK, so repeating the request does no harm.
ManagerStandin::Reply ManagerStandin::resolve(const std::string& chave) {
    for (Documento& d : documentos_) {
        if (d.chave != chave || d.descartado || d.duplicata) continue;
        if (d.situacao == "ENVIADA" || d.situacao == "RECEBIDA" || d.situacao == "REGISTRADA") {
            // A document of the other environment is treated as not found: the break leads to the
            // error after the loop. An empty environment counts as 0, since stoi throws on empty
            // text.
            if (ambiente_ != std::stoi(d.ambiente.empty() ? "0" : d.ambiente)) break;
            aplica(d, resolve_, {});
        }
        return Reply::text("OK" + d_ + "NFe resolvida.");
    }
    return erro("EspdManNFeHandleNotFoundException", "Nenhuma NFe encontrada para a chave " + chave + ".");
}

ManagerStandin::Reply ManagerStandin::descarta(const std::string& chave) {
    for (Documento& d : documentos_)
        if (d.chave == chave && !d.descartado && !d.duplicata) {
            // The entry stays in the list but is hidden from queries and key lookups, so the same
            // key can be sent again without counting as a duplicate.
            d.descartado = true;
            return Reply::text("OK" + d_ + "NFe descartada.");
        }
    return erro("EspdManNFeHandleNotFoundException", "Nenhuma NFe encontrada para a chave " + chave + ".");
}

ManagerStandin::Reply ManagerStandin::xml(const std::string& chave) {
    for (const Documento& d : documentos_)
        if (d.chave == chave && !d.descartado && (d.situacao == "AUTORIZADA" || d.situacao == "CANCELADA"))
            return Reply::xml(xmlProcessado(d));
    return erro("EspdManNFeHandleNotFoundException", "XML não encontrado para a chave " + chave + ".");
}

// Checks the situation, then the justification, and only then registers the event. The reply has
// the protocol first, then code 135 and the text.
ManagerStandin::Reply ManagerStandin::cancelaNFCe(const std::string& chave, const std::string& justificativa) {
    for (Documento& d : documentos_)
        if (d.chave == chave && !d.descartado && !d.duplicata) {
            if (d.situacao != "AUTORIZADA")
                return erro("EspdManNFCeException", "Rejeição: NFC-e não autorizada não pode ser cancelada.");
            if (justificativa.size() < 15)
                return erro("EspdManNFCeException", "Rejeição: Justificativa com menos de 15 caracteres.");
            d.protocoloCancelamento = std::to_string(++protocolo_);
            d.dataCancelamento = agora();
            // While cancellation is set as pending, the reply and the protocol look complete but
            // consulta goes on showing AUTORIZADA.
            if (!cancelamentoPendente_) d.situacao = "CANCELADA";
            d.justificativaCancelamento = justificativa;
            return Reply::text(d.protocoloCancelamento + d_ + "135" + d_ + "Evento registrado e vinculado a NFC-e");
        }
    return erro("EspdManNFCeHandleNotFoundException", "Nenhuma NFCe encontrada para a chave " + chave + ".");
}

void ManagerStandin::cancelamentoPendente(bool pendente) {
    std::lock_guard l(mutex_);
    cancelamentoPendente_ = pendente;
}

std::vector<ManagerStandin::RPS> ManagerStandin::rps() const {
    std::lock_guard l(mutex_);
    return rps_;
}

// Used when an RPS is resolved. Autorizada and Rejeitada change it; any other result leaves it
// REGISTRADA. The reason applies to rejections.
void ManagerStandin::resultadoNFSe(Resultado r, std::string motivo) {
    std::lock_guard l(mutex_);
    resultadoNFSe_ = r;
    motivoNFSe_ = std::move(motivo);
}

// Cancels from outside the protocol, without a request. It goes by number alone, so RPS of
// different series with that number are all cancelled, whatever state they were in.
void ManagerStandin::cancelarRps(const std::string& numero) {
    std::lock_guard l(mutex_);
    for (RPS& x : rps_)
        if (x.numero == numero && !x.descartado) {
            x.situacao = "CANCELADA";
            x.protocoloCancelamento = std::to_string(++protocolo_);
            x.dataCancelamento = agora();
        }
}

// Serves four NFS-e paths. Sending only registers the RPS and gives it a handle; authorisation
// comes with a later resolve, unlike NF-e, which envia decides at once.
ManagerStandin::Reply ManagerStandin::nfse(const Request& req) {
    const std::string& p = req.path;
    if (p == "/ManagerAPIWeb/nfse/envia") {
        std::vector<std::string> ls = linhasDe(decodifica(pares(req.body)["ARQUIVO"]));
        if (ls.empty() || maiusculas(ls[0]) != "FORMATO=TX2")
            return erro("EspdManTx2Exception", "Formato do lote não informado ou diferente de tx2.");
        std::string cidade, r;
        RPS* atual = nullptr;
        std::vector<RPS> novos;
        for (const std::string& l : ls) {
            std::string u = maiusculas(l);
            // The city is read outside the RPS blocks and copied when one opens, so it applies to
            // the blocks that follow it until another city line comes.
            if (comeca(l, "nomecidade=")) cidade = l.substr(11);
            if (u == "INCLUIRRPS") {
                novos.emplace_back();
                // Growing novos may move its elements, so the pointer is taken again for each new
                // RPS.
                atual = &novos.back();
                atual->cidade = cidade;
            } else if (u == "SALVARRPS") {
                atual = nullptr;
            } else if (atual) {
                atual->tx2.push_back(l);
                size_t e = l.find('=');
                // Without "=", substr up to npos takes the whole line as the tag and the value
                // stays empty.
                std::string tag = maiusculas(l.substr(0, e)), v = e == std::string::npos ? "" : l.substr(e + 1);
                if (tag == "NUMERORPS" || tag == "NUMERORT") atual->numero = v;
                else if (tag == "SERIERPS" || tag == "CODIGOSERIERT") atual->serie = v;
                else if (tag == "IDINTEGRACAO") atual->idIntegracao = v;
            }
        }
        if (novos.empty()) return erro("EspdManTx2Exception", "Lote sem RPS.");
        for (RPS& n : novos) {
            // Number and series together identify an RPS among those not discarded. Since accepted
            // ones are stored inside this loop, a repeat within the same lot is found as well.
            auto existe = std::find_if(rps_.begin(), rps_.end(), [&](const RPS& x) {
                return !x.descartado && x.numero == n.numero && x.serie == n.serie;
            });
            if (existe != rps_.end()) {
                // A repeated RPS produces its own fault line, and the others of the lot are still
                // registered. The reply may therefore mix faults and successes, one line for each
                // RPS.
                r += "Exception" + d_ + "EspdManNFSeJaExiste" + d_ + "O RPS rps(" + n.numero + ") série(" + n.serie +
                     ") já existe no Manager.\r\n";
                continue;
            }
            n.handle = std::to_string(++handle_);
            n.situacao = "REGISTRADA";
            n.motivo = "RPS recebido";
            rps_.push_back(n);
            r += n.handle + d_ + n.idIntegracao + d_ + "RPS recebido\r\n";
        }
        return Reply::text(r);
    }
    if (p == "/ManagerAPIWeb/nfse/resolve" || p == "/ManagerAPIWeb/nfse/descarta") {
        // The body is decoded whole and then cut at both "&" and line breaks, so the handle is
        // found in either form.
        std::string corpo = decodifica(req.body);
        std::string handle;
        for (const std::string& l : linhasDe(rtl::stringReplace(corpo, "&", "\n", rtl::ReplaceAll)))
            if (comeca(l, "Handle=")) handle = l.substr(7);
        for (RPS& x : rps_) {
            if (x.handle != handle || x.descartado) continue;
            // The two operations share the search; discarding ends here, so the scripted result
            // below applies to resolve alone.
            if (p.find("descarta") != std::string::npos) {
                x.descartado = true;
                return Reply::text("OK" + d_ + "RPS descartado");
            }
            if (resultadoNFSe_ == Resultado::Autorizada) {
                x.situacao = "AUTORIZADA";
                x.motivo = "NFS-e autorizada pela prefeitura";
                x.protocolo = std::to_string(++protocolo_);
                x.dataAutorizacao = agora();
            } else if (resultadoNFSe_ == Resultado::Rejeitada) {
                x.situacao = "REJEITADA";
                x.motivo = motivoNFSe_.empty() ? "Rejeição da prefeitura" : motivoNFSe_;
            }
            return Reply::text("OK" + d_ + "RPS resolvido");
        }
        return erro("EspdManNFSeHandleNotFoundException", "Handle " + handle + " não encontrado.");
    }
    // nfse/consulta
    auto q = pares(req.query);
    std::vector<std::string> campos = separa(q["CAMPOS"], ',');
    std::map<std::string, std::string> filtro;
    // separa cuts at a single character, so the five-character separator is first replaced by a
    // control byte that filter text is not expected to hold.
    for (const std::string& c : separa(rtl::stringReplace(q["FILTRO"], "+and+", "\x01", rtl::ReplaceAll), '\x01')) {
        size_t e = c.find('=');
        if (e != std::string::npos) filtro[maiusculas(c.substr(0, e))] = c.substr(e + 1);
    }
    std::string r;
    for (const RPS& x : rps_) {
        if (x.descartado) continue;
        // Each condition given must hold, and one that is absent restricts nothing. Names other
        // than those tested here are ignored.
        if (filtro.count("HANDLE") && x.handle != filtro["HANDLE"]) continue;
        if (filtro.count("IDINTEGRACAO") && x.idIntegracao != filtro["IDINTEGRACAO"]) continue;
        if (filtro.count("NRPS") && x.numero != filtro["NRPS"]) continue;
        if (filtro.count("SERIE") && x.serie != filtro["SERIE"]) continue;
        // The RPS does not store its issuer; those in the list belong to the login's CNPJ, so
        // another CNPJ matches none.
        if (filtro.count("CNPJ") && filtro["CNPJ"] != login_.cnpj) continue;
        std::string linha;
        for (size_t i = 0; i < campos.size(); ++i) {
            std::string c = maiusculas(campos[i]), v;
            if (c == "HANDLE") v = x.handle;
            else if (c == "NPROTOCOLO") v = x.protocolo;
            else if (c == "IDINTEGRACAO") v = x.idIntegracao;
            else if (c == "MOTIVO") v = x.motivo;
            else if (c == "SITUACAO") v = x.situacao;
            else if (c == "ENVEMAIL") v = "0";
            else if (c == "DTAUTORIZACAO") v = x.dataAutorizacao;
            else if (c == "NRPS") v = x.numero;
            else if (c == "SERIE") v = x.serie;
            else if (c == "DTCANCELAMENTO") v = x.dataCancelamento;
            else if (c == "NPROTCANC") v = x.protocoloCancelamento;
            linha += (i ? d_ : "") + v;
        }
        r += linha + "\r\n";
        if (q.count("LIMITE")) break;
    }
    // Documents put in place by documento() answer by their integration id (of the login's CNPJ).
    const bool daEmpresa = !filtro.count("CNPJ") || filtro["CNPJ"] == login_.cnpj;
    // The fallback is for a query by integration id alone, or with the CNPJ added; the size test
    // rules out other conditions. Keys are tested with count before they are read, since reading a
    // missing key would add it and change that size.
    if (r.empty() && filtro.count("IDINTEGRACAO") && daEmpresa && filtro.size() == (filtro.count("CNPJ") ? 2u : 1u)) {
        Reply doc = consulta("Campos=" + q["CAMPOS"] + "&Filtro=idintegracao=" + filtro["IDINTEGRACAO"] +
                             (q.count("LIMITE") ? "&limite=" + q["LIMITE"] : std::string()));
        if (!doc.body.empty()) return doc;
    }
    // Here an empty result is answered with a sentence, whereas consulta answers with an empty
    // body.
    return Reply::text(r.empty() ? std::string("Nenhum registro encontrado") : r);
}

// This and the two functions after it give code outside this source access to helpers that live in
// the unnamed namespace.
char digitoChaveAcesso(const std::string& chave43) { return digitoChave(chave43); }
std::string decodificaFormulario(const std::string& s) { return decodifica(s); }
std::vector<std::string> linhasTexto(const std::string& s) { return linhasDe(s); }

std::string chaveAcesso(const std::string& cuf, const std::string& aamm, const std::string& cnpj,
                        const std::string& modelo, const std::string& serie, const std::string& numero, int forma,
                        const std::string& codigo) {
    // The widths 2, 4, 14, 2, 3, 9, 1 and 8 add up to 43 digits, and the check digit makes 44.
    // zeros does not shorten a value, so a field longer than its width would shift the rest; forma
    // is reduced to its last digit.
    std::string k = zeros(cuf, 2) + zeros(aamm, 4) + zeros(cnpj, 14) + zeros(modelo, 2) + zeros(serie, 3) +
                    zeros(numero, 9) + std::to_string(forma % 10) + zeros(codigo, 8);
    return k + digitoChave(k);
}

// Takes the lines of a note with its INCLUIR and SALVAR and adds just the lot header. A text that
// does not parse throws; front() has an element because leLote throws when there is no note.
std::string ManagerStandin::xmlNFe(const std::vector<std::string>& nota) {
    std::vector<std::string> lote = {"NumLote=0", "Formato=TX2"};
    lote.insert(lote.end(), nota.begin(), nota.end());
    std::string numero;
    return edoc::testing::xmlNFe(leLote(lote, numero).front().raiz);
}

std::string ManagerStandin::xmlProcessado(const Documento& d) const {
    // The processed NF-e of its TX2 text, as the authority keeps it.
    std::vector<NFeTx2> nota = d.tipo == "nfe" ? notaDe(d.tx2) : std::vector<NFeTx2>{};
    if (!nota.empty() && nota.front().cabecalho["MOD_B06"] == "55") {
        try {
            // The first choice is the full document built from the stored text. A failure here
            // falls through to the reduced XML below, so a caller still gets something with the
            // key and protocol.
            return xmlNFeProcessada(nota.front().raiz,
                                    {d.ambiente, d.chave,
                                     d.recebimento.empty() ? rtl::fiscalDateTime(rtl::now(), d.chave.substr(0, 2)) : d.recebimento,
                                     d.protocolo, d.cstat, d.motivo});
        } catch (const std::exception&) {
        }
    }
    // Reads the raw lines without the grammar and keeps the first value of each tag, so a header
    // value is not replaced by a later one of the same name.
    std::map<std::string, std::string> c;
    for (const std::string& l : d.tx2) {
        size_t p = l.find('=');
        if (p != std::string::npos && !c.count(maiusculas(l.substr(0, p)))) c[maiusculas(l.substr(0, p))] = l.substr(p + 1);
    }
    auto t = [&](const char* tag, const char* nome) {
        return "<" + std::string(nome) + ">" + xmlTexto(c[tag]) + "</" + nome + ">";
    };
    return "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe" + d.chave +
           "\" versao=\"4.00\"><ide>" + t("CUF_B02", "cUF") + t("NATOP_B04", "natOp") + t("MOD_B06", "mod") +
           t("SERIE_B07", "serie") + t("NNF_B08", "nNF") + t("DHEMI_B09", "dhEmi") + t("TPAMB_B24", "tpAmb") +
           "</ide><emit>" + t("CNPJ_C02", "CNPJ") + t("XNOME_C03", "xNome") + "</emit><dest>" + t("CNPJ_E02", "CNPJ") +
           t("XNOME_E04", "xNome") + "</dest><total><ICMSTot>" + t("VPROD_W07", "vProd") + t("VNF_W16", "vNF") +
           "</ICMSTot></total></infNFe></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>" + d.ambiente +
           "</tpAmb><chNFe>" + d.chave + "</chNFe><nProt>" + d.protocolo + "</nProt><cStat>" + d.cstat +
           "</cStat><xMotivo>" + xmlTexto(d.motivo) + "</xMotivo></infProt></protNFe></nfeProc>";
}

ManagerStandin::Reply ManagerStandin::status() {
    std::string ambiente = ambiente_ == 1 ? "Produção" : "Homologação";
    std::string normal = paralisado_ == 108   ? "108" + d_ + "Serviço Paralisado Momentaneamente"
                         : paralisado_ == 109 ? "109" + d_ + "Serviço Paralisado sem Previsão"
                                              : "107" + d_ + "Serviço em Operação";
    // trataCTeMDFe searches this text for "MODOATUAL=" and replaces the word after it, so that
    // part must keep its form.
    std::string r = "AMBIENTE=" + ambiente + d_ + "MODOATUAL=" + modo_ + d_ + "SCAN=999" + d_ + "Serviço SCAN inativo" +
                    d_ + "NORMAL=" + normal + d_ + "[Estatística]" + d_ + "Documentos=" +
                    std::to_string(documentos_.size());
    // An expired certificate replaces the whole status, so the client gets a fault and no service
    // data.
    if (certificadoVencido_) r = "Exception" + d_ + "EspdManCertificadoException" + d_ + "Certificado vencido em " + vencimento_;
    return Reply::text(r);
}

// The query decides the question, in this order: the certificate's expiry, a printing option that
// is only acknowledged, a change of mode, and otherwise the configuration as lines of
// "name=value".
ManagerStandin::Reply ManagerStandin::modoReq(const std::string& tipo, const std::string& query) {
    auto q = pares(query);
    if (q.count("GETVENCIMENTOCERTIFICADO")) return Reply::text(vencimento_);
    if (q.count("IMPRIMIRUNIDADETRIBUTADA")) return Reply::text("OK");
    if (q.count("MODO")) {
        std::string m = maiusculas(q["MODO"]);
        static const std::set<std::string> validos = {"NORMAL", "FSDA", "SVCAN", "SVCRS", "EPEC"};
        if (!validos.count(m)) return erro("EspdManModoException", "Modo de operação inválido: " + q["MODO"]);
        // Only the NF-e path changes the stored mode. For the other kinds that get here a valid
        // word is acknowledged and nothing changes.
        if (tipo == "nfe") modo_ = m;
        return Reply::text("OK" + d_ + "Modo de operação alterado para " + m);
    }
    std::string m = tipo == "nfe" || tipo == "nfce" ? modo_ : std::string("NORMAL");
    return Reply::text("ModoOperacao=" + m + "\r\nNumeroAutomatico=" + (numeroAutomatico_ ? "1" : "0") +
                       "\r\nAmbiente=" + std::to_string(ambiente_) + "\r\n");
}

// Puts a document straight into a state for a test, without a lot or checks. An existing one with
// the key is updated in place; a new one has no TX2 text, so its XML and printout come from the
// few fields set here.
void ManagerStandin::documento(const std::string& chave, const std::string& situacao, const std::string& numero,
                               const std::string& serie, const std::string& idIntegracao) {
    std::lock_guard l(mutex_);
    Documento* d = procura(chave);
    if (!d) {
        documentos_.emplace_back();
        // Taken after the element was added, since adding can move the list and would invalidate
        // an earlier pointer.
        d = &documentos_.back();
        d->chave = chave;
        d->ambiente = std::to_string(ambiente_);
    }
    d->numero = numero;
    d->serie = serie;
    d->idIntegracao = idIntegracao;
    d->situacao = maiusculas(situacao);
    if (d->situacao == "AUTORIZADA" || d->situacao == "CANCELADA") {
        d->cstat = d->situacao == "AUTORIZADA" ? "100" : "101";
        d->motivo = d->situacao == "AUTORIZADA" ? "Autorizado o uso da NF-e" : "Cancelamento de NF-e homologado";
        // Filled only when empty, so moving a document from AUTORIZADA to CANCELADA keeps its
        // authorisation protocol and date.
        if (d->protocolo.empty()) d->protocolo = std::to_string(++protocolo_);
        if (d->dataAutorizacao.empty()) d->dataAutorizacao = agora();
    }
    if (d->situacao == "CANCELADA" && d->protocoloCancelamento.empty()) {
        d->protocoloCancelamento = std::to_string(++protocolo_);
        d->dataCancelamento = agora();
    }
}

// One refusal for one cancellation, in the order given. NF-e and CT-e cancellations take from the
// same queue; the MDF-e events have their own.
void ManagerStandin::recusarProximoCancelamento(const std::string& motivo) {
    std::lock_guard l(mutex_);
    recusasCancelamento_.push_back(motivo);
}

// Until a host is set, the e-mail operation refuses with a configuration fault.
void ManagerStandin::smtp(const std::string& host, int port) {
    std::lock_guard l(mutex_);
    smtpHost_ = host;
    smtpPort_ = port;
}

std::vector<ManagerStandin::Email> ManagerStandin::emails() const {
    std::lock_guard l(mutex_);
    return emails_;
}

std::vector<ManagerStandin::Impressao> ManagerStandin::impressoes() const {
    std::lock_guard l(mutex_);
    return impressoes_;
}

std::vector<ManagerStandin::Inutilizacao> ManagerStandin::inutilizacoes() const {
    std::lock_guard l(mutex_);
    return inutilizacoes_;
}

// The text is sent back as the entire reply body, so the caller writes the delimiters and codes
// itself.
void ManagerStandin::recusarProximaInutilizacao(const std::string& resposta) {
    std::lock_guard l(mutex_);
    recusasInutilizacao_.push_back(resposta);
}

// Finds the effective document of a key, passing over discarded ones and refused duplicates. The
// pointer leads into documentos_, so it holds until something is added to the list, and mutex_
// must be held.
ManagerStandin::Documento* ManagerStandin::procura(const std::string& chave) {
    for (Documento& d : documentos_)
        if (d.chave == chave && !d.descartado && !d.duplicata) return &d;
    return nullptr;
}

std::string ManagerStandin::xmlCancelamento(const Documento& d) const {
    return "<procCancNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><cancNFe><infCanc><chNFe>" +
           d.chave + "</chNFe><xJust>" + xmlTexto(d.justificativaCancelamento) +
           "</xJust></infCanc></cancNFe><retCancNFe><infCanc><cStat>101</cStat><nProt>" + d.protocoloCancelamento +
           "</nProt></infCanc></retCancNFe></procCancNFe>";
}

// "ChaveNota=<key>&Justificativa=<text>", then CNPJ and Grupo.
ManagerStandin::Reply ManagerStandin::cancela(const std::map<std::string, std::string>& campos) {
    // Values arrive undecoded from trata and are decoded as they are read. The map is const, so
    // find is used instead of the operator that would insert.
    auto valor = [&](const char* nome) {
        auto it = campos.find(nome);
        return it == campos.end() ? std::string() : decodifica(it->second);
    };
    if (valor("CNPJ") != login_.cnpj || valor("GRUPO") != login_.grupo)
        return erro("EspdManLoginException", "CNPJ ou grupo do cancelamento não confere com o login.");
    Documento* d = procura(valor("CHAVENOTA"));
    if (!d) return erro("EspdManNFeHandleNotFoundException", "Nenhuma NFe encontrada para a chave " + valor("CHAVENOTA") + ".");
    std::string just = valor("JUSTIFICATIVA");
    // From here on refusals also begin with "OK": the first field says the request was processed,
    // and the code after it tells whether the cancellation was accepted.
    if (rtl::length(just) < 15) return Reply::text("OK" + d_ + "215" + d_ + "Rejeição: Falha no esquema XML (xJust)");
    if (d->situacao != "AUTORIZADA") return Reply::text("OK" + d_ + "218" + d_ + "Rejeição: NF-e não autorizada ou já cancelada");
    // Tested after the request's own checks, so an invalid cancellation does not use up a scripted
    // refusal.
    if (!recusasCancelamento_.empty()) {
        std::string motivo = recusasCancelamento_.front();
        recusasCancelamento_.pop_front();
        return Reply::text("OK" + d_ + "501" + d_ + motivo);
    }
    d->situacao = "CANCELADA";
    d->cstat = "101";
    d->motivo = "Cancelamento de NF-e homologado";
    d->justificativaCancelamento = just;
    d->protocoloCancelamento = std::to_string(++protocolo_);
    d->dataCancelamento = agora();
    return Reply::text("OK" + d_ + "135" + d_ + "Evento registrado e vinculado a NF-e");
}

// The whole form, URL-encoded into one line: its lines are "name=value".
ManagerStandin::Reply ManagerStandin::email(const std::string& corpo) {
    std::map<std::string, std::string> c = camposDoTexto(corpo);
    // The service taker's address wins as soon as its field is present, even when empty; otherwise
    // the recipient's is used.
    Email e{c["CHAVENOTA"], c.count("EMAILTOMADOR") ? c["EMAILTOMADOR"] : c["EMAILDESTINATARIO"], c["EMAILCC"],
            c["EMAILCCO"], c["ASSUNTO"], c["TEXTO"], c["ANEXAPDF"] == "1"};
    const Documento* d = nullptr;
    Documento doRps;
    if (c.count("HANDLE")) {
        auto rps = std::find_if(rps_.begin(), rps_.end(), [&](const RPS& x) { return x.handle == c["HANDLE"] && !x.descartado; });
        // Reverses the HANDLE of linhaConsulta: "1003" gives position 3. A value under 1000, or
        // one that is no number, turns into a huge unsigned value and fails the size test below.
        size_t i = size_t(std::atoi(c["HANDLE"].c_str()) - 1000);
        if (rps != rps_.end()) {
            // An RPS is no Documento, so a temporary one carries the fields the mail needs. It is
            // declared outside the block because d points to it until the end of the method.
            doRps.chave = "NFSE-" + rps->numero;
            doRps.numero = rps->numero;
            doRps.serie = rps->serie;
            doRps.situacao = rps->situacao;
            doRps.protocolo = rps->protocolo;
            doRps.tx2 = rps->tx2;
            d = &doRps;
        } else if (i < documentos_.size()) {
            d = &documentos_[i];
        }
    } else {
        d = procura(e.chave);
    }
    if (!d) return erro("EspdManNFeHandleNotFoundException", "Documento não encontrado para o e-mail.");
    if (d->situacao != "AUTORIZADA" && d->situacao != "CANCELADA")
        return erro("EspdManEmailException", "Somente documentos autorizados ou cancelados são enviados por e-mail.");
    if (smtpHost_.empty()) return erro("EspdManEmailException", "Servidor de e-mail não configurado no Manager.");
    net::MailSettings s;
    s.host = smtpHost_;
    s.port = smtpPort_;
    // The mail is sent while mutex_ is held, so these limits also bound how long other requests
    // may have to wait for an unresponsive mail server.
    s.connectTimeout = std::chrono::seconds(5);
    s.timeout = std::chrono::seconds(20);
    net::Mail m;
    m.from = "Manager eDoc <nfe@manager.edoc>";
    m.to = net::splitAddresses(e.destinatario);
    m.cc = net::splitAddresses(e.cc);
    m.bcc = net::splitAddresses(e.cco);
    m.subject = e.assunto;
    m.body = e.texto;
    // The XML goes with each message, the PDF only when requested.
    m.attachments.push_back({d->chave + ".xml", "application/xml", xmlProcessado(*d)});
    if (e.anexaPdf)
        m.attachments.push_back({d->chave + ".pdf", "application/pdf",
                                 pdfDocumento("DANFE", {"NF-e " + d->numero + " Serie " + d->serie,
                                                        "Chave de acesso: " + d->chave, "Situacao: " + d->situacao})});
    try {
        net::sendMail(s, m);
    } catch (const std::exception& x) {
        return erro("EspdManEmailException", std::string("Falha ao enviar o e-mail: ") + x.what());
    }
    // Recorded after sendMail has returned without an exception, so emails() lists the messages
    // the mail server took and no failed attempts.
    emails_.push_back(e);
    return Reply::text("OK,Email enviado com sucesso para " + e.destinatario);
}

namespace {

// A TX2 number ("12450.00") as printed ("12.450,00").
std::string numeroImpresso(const std::string& tx2, const char* mascara) {
    double v = 0;
    // from_chars reads the point as decimal sign whatever the locale. Empty or unreadable text
    // leaves v at 0, so a missing field is printed as zero.
    std::from_chars(tx2.data(), tx2.data() + tx2.size(), v);
    return rtl::formatFloat(mascara, v);
}

// The access key in groups of four digits, as the DANFE prints it.
std::string chaveEmGrupos(const std::string& chave) {
    std::string r;
    // Puts a blank before each group but the first, so 44 digits give 11 groups. A last group
    // shorter than four is taken as it is.
    for (size_t i = 0; i < chave.size(); i += 4) r += (r.empty() ? "" : " ") + chave.substr(i, 4);
    return r;
}

} // namespace

// The DANFE's main fields from the document's TX2: number, key and protocol, nature, dates,
// issuer, recipient, items, totals and carrier. A document known only by its key (put
// straight into a state) gets those the manager holds.
std::vector<std::string> ManagerStandin::linhasDanfe(const Documento& d) {
    std::vector<std::string> l = {"NF-e No " + d.numero + " Serie " + d.serie, "Chave de acesso: " + chaveEmGrupos(d.chave),
                                  "Situação: " + d.situacao};
    if (!d.protocolo.empty()) l.push_back("Protocolo de autorização: " + d.protocolo + " " + d.dataAutorizacao);
    std::vector<NFeTx2> docs = notaDe(d.tx2);
    // Without a readable TX2 text only the number, key, situation and protocol lines gathered so
    // far are printed.
    if (docs.empty()) return l;
    auto& c = docs.front().cabecalho;
    auto campo = [&c](const char* tag) { return c.count(tag) ? c[tag] : std::string(); };
    auto endereco = [&](const char* lgr, const char* nro, const char* bairro, const char* mun, const char* uf) {
        return campo(lgr) + ", " + campo(nro) + " - " + campo(bairro) + " - " + campo(mun) + "/" + campo(uf);
    };
    std::string documentoDest = !campo("CNPJ_E02").empty() ? campo("CNPJ_E02") : campo("CPF_E03");
    // "2024-06-12T10:30:00-03:00" as "12/06/2024 10:30:00"
    auto data = [&](const char* tag) {
        std::string v = campo(tag);
        // Takes the parts by position and drops the zone offset. Text under 19 characters, an
        // absent exit date for instance, is returned unchanged, since the positions would not
        // exist.
        return v.size() < 19 ? v : v.substr(8, 2) + "/" + v.substr(5, 2) + "/" + v.substr(0, 4) + " " + v.substr(11, 8);
    };
    l.insert(l.end(), {"Natureza da operação: " + campo("NATOP_B04"),
                       "Emissão: " + data("DHEMI_B09") + "  Saída: " + data("DHSAIENT_B10"),
                       "Emitente: " + campo("XNOME_C03"),
                       "  CNPJ: " + rtl::printedTaxId(campo("CNPJ_C02")) + "  IE: " + campo("IE_C17"),
                       "  " + endereco("XLGR_C06", "NRO_C07", "XBAIRRO_C09", "XMUN_C11", "UF_C12"),
                       "Destinatário: " + campo("XNOME_E04"),
                       "  CNPJ/CPF: " + rtl::printedTaxId(documentoDest) + "  IE: " + campo("IE_E17"),
                       "  " + endereco("XLGR_E06", "NRO_E07", "XBAIRRO_E09", "XMUN_E11", "UF_E12"),
                       "Produtos:"});
    for (auto& item : docs.front().itens)
        l.push_back("  " + item["CPROD_I02"] + "  " + item["XPROD_I04"] + "  " + numeroImpresso(item["QCOM_I10"], "#,##0.000") +
                    " " + item["UCOM_I09"] + " x " + numeroImpresso(item["VUNCOM_I10A"], "#,##0.00") + " = " +
                    numeroImpresso(item["VPROD_I11"], "#,##0.00"));
    l.insert(l.end(), {"Base ICMS: " + numeroImpresso(campo("VBC_W03"), "#,##0.00") + "  ICMS: " +
                           numeroImpresso(campo("VICMS_W04"), "#,##0.00") + "  Frete: " +
                           numeroImpresso(campo("VFRETE_W08"), "#,##0.00"),
                       "Valor dos produtos: " + numeroImpresso(campo("VPROD_W07"), "#,##0.00") +
                           "  Valor total da nota: " + numeroImpresso(campo("VNF_W16"), "#,##0.00")});
    // The carrier's line appears only when there is a name. Its CNPJ is preferred and the CPF used
    // when that is empty.
    if (!campo("XNOME_X06").empty())
        l.push_back("Transportador: " + campo("XNOME_X06") + "  CNPJ/CPF: " +
                    rtl::printedTaxId(!campo("CNPJ_X04").empty() ? campo("CNPJ_X04") : campo("CPF_X05")));
    l.push_back("Modalidade do frete: " + campo("MODFRETE_X02"));
    return l;
}

// Printing on the manager's printer, or the address of a PDF it serves.
ManagerStandin::Reply ManagerStandin::imprime(const std::string& tipo, const std::string& query) {
    auto q = pares(query);
    std::string chave = decodifica(q["CHAVENOTA"]);
    Documento* d = procura(chave);
    // An NFS-e may be asked for by its RPS number when the key finds nothing. The search runs to
    // the end of the list, so of several with that number the latest is printed.
    if (!d && tipo == "nfse") {
        for (Documento& x : documentos_)
            if (!x.descartado && x.numero == decodifica(q["NUMRPS"])) d = &x;
    }
    if (!d) return erro("EspdManNFeHandleNotFoundException", "Nenhum documento encontrado para a chave " + chave + ".");
    if (d->situacao == "REJEITADA" || d->situacao == "DENEGADA")
        return erro("EspdManImpressaoException", "Documento na situação " + d->situacao + " não pode ser impresso.");
    bool pdf = q["URL"] == "1";
    // Both kinds of request are recorded here, with pdf telling them apart. Refused ones have
    // already returned and do not appear.
    impressoes_.push_back({tipo, d->chave, decodifica(q["IMPRESSORA"]), decodifica(q["TEXTOLIVRE"]), pdf});
    if (!pdf) return Reply::text("OK" + d_ + "Documento enviado para impressão.");
    std::string caminho = "/ManagerAPIWeb/pdf/" + d->chave + ".pdf";
    std::string conteudo = pdfDocumento(tipo == "nfse" ? "NFS-e" : "DANFE", linhasDanfe(*d));
    // The PDF is made now and held by value in its own route, so the address keeps serving the
    // state at printing time. The route does not pass through trata and needs no login cookie.
    server_.on("GET", caminho, [conteudo](const Request&) {
        Reply r = Reply::text(conteudo);
        r.contentType = "application/pdf";
        return r;
    });
    return Reply::text(enderecoDe(caminho));
}

// Voids a range of numbers for any document kind. Accepted ranges are kept, because later requests
// are compared with them.
ManagerStandin::Reply ManagerStandin::inutiliza(const std::string& tipo, const std::map<std::string, std::string>& campos) {
    auto valor = [&](const char* nome) {
        auto it = campos.find(nome);
        return it == campos.end() ? std::string() : decodifica(it->second);
    };
    // CT-e names its range CTINI and CTFIN, the other kinds NFINI and NFFIN; from here on the same
    // two fields are used.
    Inutilizacao i{tipo, tipo == "cte" ? valor("CNPJ") : valor("CNPJ"), valor("ANO"), valor("SERIE"),
                   tipo == "cte" ? valor("CTINI") : valor("NFINI"), tipo == "cte" ? valor("CTFIN") : valor("NFFIN"),
                   valor("JUSTIFICATIVA"), {}};
    // A scripted reply comes before the checks, so it is returned and used up even by a request
    // that would have been refused anyway.
    if (!recusasInutilizacao_.empty()) {
        std::string r = recusasInutilizacao_.front();
        recusasInutilizacao_.pop_front();
        return Reply::text(r);
    }
    if (i.cnpj != login_.cnpj) return Reply::text("Exception,EspdManInutilizacaoException,CNPJ não confere com o login.");
    if (rtl::length(i.justificativa) < 15)
        return Reply::text(d_ + "215" + d_ + "Rejeição: Falha no esquema XML: xJust com menos de 15 caracteres");
    // atoll gives 0 for text that is no number, and the test on the next line refuses it as an
    // invalid range.
    long long ini = std::atoll(i.inicio.c_str()), fim = std::atoll(i.fim.c_str());
    if (ini <= 0 || fim < ini) return Reply::text(d_ + "212" + d_ + "Rejeição: Faixa de numeração inválida");
    // Two ranges overlap when each starts no later than the other ends. For 10-20 against a new
    // 20-30 both 10 <= 30 and 20 <= 20 hold, so the shared number 20 is enough to refuse.
    for (const Inutilizacao& x : inutilizacoes_)
        if (x.tipo == tipo && x.serie == i.serie && std::atoll(x.inicio.c_str()) <= fim && ini <= std::atoll(x.fim.c_str()))
            return Reply::text(d_ + "563" + d_ + "Rejeição: Já existe pedido de inutilização com a mesma faixa");
    // A number the authority has seen (authorised, cancelled, denied, closed) cannot be voided.
    for (const Documento& d : documentos_) {
        const bool usado = d.situacao == "AUTORIZADA" || d.situacao == "CANCELADA" || d.situacao == "DENEGADA" ||
                           d.situacao == "ENCERRADA";
        long long n = std::atoll(d.numero.c_str());
        // Series are compared as numbers, so "001" and "1" are the same. Whether a document was
        // discarded is not looked at: once used, its number stays blocked.
        if (usado && d.tipo == tipo && std::atoll(d.serie.c_str()) == std::atoll(i.serie.c_str()) && ini <= n && n <= fim)
            return Reply::text(d_ + "241" + d_ + "Rejeição: Um número da faixa já foi utilizado");
    }
    i.protocolo = std::to_string(++protocolo_);
    inutilizacoes_.push_back(i);
    // CT-e and NFC-e get the plain text; for the other kinds the code 102 is repeated inside the
    // text after a comma.
    if (tipo == "cte" || tipo == "nfce") return Reply::text(i.protocolo + d_ + "102" + d_ + "Inutilização de número homologado");
    return Reply::text(i.protocolo + d_ + "102" + d_ + "102,Inutilização de número homologado");
}

// CT-e and MDF-e ---------------------------------------------------------------------

namespace {

// One CT-e or MDF-e of a lot: its head fields (tags upper-cased) and its lines.
struct DocumentoTx2 {
    std::map<std::string, std::string> cabecalho;
    std::vector<std::string> linhas;
    int grupos = 0;   // groups besides the head
    // Upper-case names of the groups seen, which documentoDoLote compares with those the model
    // requires.
    std::set<std::string> nomesGrupos;
};

// The blocks "incluir<grupo>" ... "salvar<grupo>" of a text; throws the grammar fault.
// `inicio` opens a document (its head block), `cabecalho` is the block whose fields are the head.
std::vector<DocumentoTx2> leDocumentos(const std::vector<std::string>& linhas, const std::string& inicio,
                                       const std::string& cabecalho, std::string& lote) {
    std::vector<DocumentoTx2> docs;
    std::vector<std::string> pilha;
    DocumentoTx2* doc = nullptr;
    // True between the lines that open and close the CT-e lot wrapper. In there only the lot
    // number is read and the rest is skipped.
    bool noLoteCTe = false;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const std::string& linha = linhas[i];
        if (linha.empty()) continue;
        std::string u = maiusculas(linha);
        std::string n = std::to_string(i + 1);
        if (u == "FORMATO=TX2") continue;
        if (u == "INCLUIRENVICTE" && !doc) {
            noLoteCTe = true;
            continue;
        }
        if (u == "SALVARENVICTE" && noLoteCTe) {
            noLoteCTe = false;
            continue;
        }
        if (noLoteCTe) {
            if (comeca(linha, "idLote=")) lote = linha.substr(7);
            continue;
        }
        // The missing "=" marks a group line; a field whose tag merely begins with this word is
        // handled as a field further down.
        if (comeca(linha, "INCLUIR") && linha.find('=') == std::string::npos) {
            std::string grupo = u.substr(7);
            if (u == maiusculas("incluir" + inicio)) {
                // A document may open only when no group is open, so a forgotten closing line is
                // reported here and not hidden in the next document.
                if (!pilha.empty()) throw std::runtime_error("Linha " + n + ": documento aberto dentro de outro grupo.");
                docs.emplace_back();
                doc = &docs.back();
            } else if (!doc) {
                throw std::runtime_error("Linha " + n + ": grupo fora de um documento: " + linha);
            } else if (grupo != maiusculas(cabecalho)) {
                // The head block is left out of the count and of the names; every other group
                // counts each time it opens.
                ++doc->grupos;
                doc->nomesGrupos.insert(grupo);
            }
            pilha.push_back(grupo);
        } else if (comeca(linha, "SALVAR") && linha.find('=') == std::string::npos) {
            std::string grupo = u.substr(6);
            // Groups must close in the reverse order of opening, compared in upper case. The
            // opening block of the document is on the stack as well and needs its own closing
            // line.
            if (pilha.empty() || pilha.back() != grupo)
                throw std::runtime_error("Linha " + n + ": " + linha + " sem o grupo aberto.");
            pilha.pop_back();
        } else {
            size_t p = linha.find('=');
            if (p == std::string::npos || p == 0) throw std::runtime_error("Linha " + n + ": linha sem tag: " + linha);
            if (!doc) throw std::runtime_error("Linha " + n + ": campo fora de um documento: " + linha);
            std::string tag = maiusculas(linha.substr(0, p));
            // The lot number may also stand in the document's opening block, as it does for a lot
            // without the CT-e wrapper.
            if (comeca(linha, "idLote=") && !pilha.empty() && pilha.back() == maiusculas(inicio)) lote = linha.substr(p + 1);
            // Only fields standing directly in the head block enter the map, and the first value
            // of a tag wins. Fields of inner groups remain available in linhas.
            if (!pilha.empty() && pilha.back() == maiusculas(cabecalho) && !doc->cabecalho.count(tag))
                doc->cabecalho[tag] = linha.substr(p + 1);
        }
        // doc stays set after the closing line, so that line is stored too, unlike in leLote.
        if (doc) doc->linhas.push_back(linha);
    }
    if (!pilha.empty()) throw std::runtime_error("Grupo " + pilha.back() + " sem salvar no fim do lote.");
    return docs;
}

// A key of `modelo` that agrees with the document's series and number.
bool chaveValida(const std::string& k, const std::string& modelo, const std::string& serie, const std::string& numero) {
    // The length comes first, since substr throws past the end. Series and number are padded, so
    // series "1" matches "001" in the key.
    return k.size() == 44 && soDigitos(k) && digitoChave(k.substr(0, 43)) == k[43] && k.substr(20, 2) == modelo &&
           k.substr(22, 3) == zeros(serie, 3) && k.substr(25, 9) == zeros(numero, 9);
}

// How the stand-in reads a CT-e or MDF-e of a lot: its prefix and model, the header tags of
// number, series and environment, the tags and groups it requires.
struct ModeloTx2 {
    const char *tipo, *prefixo, *modelo, *nome, *numero, *serie, *ambiente;
    std::vector<const char*> obrigatorias, grupos;
};

// The order of the mandatory tags decides which missing one is named. A CT-e demands no groups.
const ModeloTx2 kCTe{"cte",     "CTe",      "57",       "CT-e",        "NCT_12",   "SERIE_11", "TPAMB_17",
                     {"ID_3",   "CUF_5",    "CFOP_7",   "NATOP_8",     "MOD_10",   "SERIE_11", "NCT_12",
                      "DHEMI_13", "TPEMIS_15", "TPAMB_17", "CNPJ_95", "XNOME_97", "VTPREST_228"},
                     {}};
// Group names are in upper case because they are compared with those leDocumentos stores in that
// form.
const ModeloTx2 kMDFe{"mdfe",     "MDFe",     "58",       "MDF-e",      "NMDF_10",  "SERIE_9",  "TPAMB_6",
                      {"ID_3",    "CUF_5",    "TPAMB_6",  "TPEMIT_7",   "MOD_8",    "SERIE_9",  "NMDF_10",
                       "CMDF_11", "DHEMI_14", "TPEMIS_15", "UFINI_18",  "UFFIM_19", "CNPJ_26",  "XNOME_28",
                       "VCARGA_73", "QCARGA_75"},
                      {"INFMUNCARREGA", "INFMUNDESCARGA", "RODO", "CONDUTOR"}};

// A CT-e or MDF-e of a lot, with the reason it is refused (empty when accepted).
ManagerStandin::Documento documentoDoLote(DocumentoTx2& t, const ModeloTx2& m, const std::string& lote,
                                          std::string& recusa) {
    ManagerStandin::Documento d;
    d.tipo = m.tipo;
    d.lote = lote;
    d.tx2 = t.linhas;
    std::string id = t.cabecalho["ID_3"];
    // Drops the model's prefix from the Id without regard to case; an Id without it is taken as
    // the key itself.
    d.chave = comeca(id, m.prefixo) ? id.substr(std::string(m.prefixo).size()) : id;
    d.numero = t.cabecalho[m.numero];
    d.serie = t.cabecalho[m.serie];
    d.ambiente = t.cabecalho[m.ambiente];
    const std::string falha = std::string("Rejeição: Falha no Schema XML do ") + m.nome + ". ";
    // recusa must come in empty. Each check runs only while it still is, so it keeps the first
    // reason: tags, then groups, then the key.
    for (const char* tag : m.obrigatorias)
        if (recusa.empty() && t.cabecalho[tag].empty()) recusa = falha + "Campo obrigatório não informado: " + tag;
    for (const char* grupo : m.grupos)
        if (recusa.empty() && !t.nomesGrupos.count(grupo)) recusa = falha + "Grupo obrigatório não informado: " + grupo;
    if (recusa.empty() && !chaveValida(d.chave, m.modelo, d.serie, d.numero))
        recusa = "Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes";
    return d;
}

} // namespace

std::string ManagerStandin::modoCTe() const {
    std::lock_guard l(mutex_);
    return modoCTe_;
}
std::string ManagerStandin::modoMDFe() const {
    std::lock_guard l(mutex_);
    return modoMDFe_;
}
std::vector<ManagerStandin::EventoMDFe> ManagerStandin::eventosMDFe() const {
    std::lock_guard l(mutex_);
    return eventosMDFe_;
}
void ManagerStandin::recusarProximoEventoMDFe(const std::string& motivo) {
    std::lock_guard l(mutex_);
    recusasEventoMDFe_.push_back(motivo);
}

// For an existing key only the situation changes. A new document gets series 1, and a protocol
// only when it starts as AUTORIZADA. The situation is stored as given, so it must be in upper case
// to match the comparisons elsewhere.
void ManagerStandin::documentoCTeMDFe(const std::string& tipo, const std::string& chave, const std::string& situacao,
                                      const std::string& numero) {
    std::lock_guard l(mutex_);
    for (Documento& d : documentos_)
        if (d.chave == chave && !d.descartado) {
            d.situacao = situacao;
            return;
        }
    Documento d;
    d.tipo = tipo;
    d.chave = chave;
    d.numero = numero;
    d.serie = "1";
    d.ambiente = std::to_string(ambiente_);
    d.situacao = situacao;
    if (situacao == "AUTORIZADA") {
        d.cstat = "100";
        d.motivo = "Autorizado o uso do " + std::string(tipo == "cte" ? "CT-e" : "MDF-e");
        d.protocolo = std::to_string(++protocolo_);
        d.dataAutorizacao = agora();
    }
    documentos_.push_back(d);
}

// Handles the CT-e and MDF-e operations with mutex_ already held by trata. Operations common to
// both come first; after them the MDF-e events branch off and the CT-e ones remain.
ManagerStandin::Reply ManagerStandin::trataCTeMDFe(const Request& req, const std::string& tipo, const std::string& operacao) {
    auto q = pares(req.query);
    auto corpo = pares(req.body);
    // The pairs are already split, so decoding the values now cannot create false separators.
    for (auto& [k, v] : corpo) v = decodifica(v);
    // An e-mail form is encoded as one text, "=" and line breaks included, so pares cannot split
    // it and the map is read again from the raw body.
    if (operacao == "email") corpo = camposDoTexto(req.body);
    // POST requests carry the key in the body, GET requests in the query.
    std::string chave = corpo.count("CHAVENOTA") ? corpo["CHAVENOTA"] : decodifica(q["CHAVENOTA"]);
    const std::string rotulo = tipo == "cte" ? "CTe" : "MDFe";
    // Within this method the lambda hides the member of the same name and also asks for the right
    // document kind.
    auto procura = [&]() -> Documento* {
        for (Documento& d : documentos_)
            if (d.tipo == tipo && d.chave == chave && !d.descartado && !d.duplicata) return &d;
        return nullptr;
    };
    if (operacao == "envia") {
        if (numeroAutomatico_) return erro("EspdMan" + rotulo + "Exception", "Numeração automática ativa.");
        return tipo == "cte" ? enviaCTe(corpo["ARQUIVO"]) : enviaMDFe(corpo["ARQUIVO"]);
    }
    if (operacao == "consulta") return consultaCTeMDFe(tipo, req.query);
    if (operacao == "status") {
        std::string s = status().body;
        std::string palavra = tipo == "cte" ? modoCTe_ : modoMDFe_;
        std::string escrita = palavra == "NORMAL" ? "Normal" : palavra == "CONTINGENCIA" ? "Contingencia" : palavra;
        size_t p = s.find("MODOATUAL=");
        // status() wrote the NF-e mode after "MODOATUAL=", which is 10 characters long. That many
        // characters of modo_ are replaced by this kind's mode. When the status is a certificate
        // fault the marker is absent and the text stays whole.
        if (p != std::string::npos) s.replace(p + 10, modo_.size(), escrita);
        return Reply::text(s);
    }
    if (operacao == "modo") {
        if (q.count("GETCONFIG"))
            return Reply::text("ModoOperacao=" + (tipo == "cte" ? modoCTe_ : modoMDFe_) + "\r\nNumeroAutomatico=" +
                               (numeroAutomatico_ ? "1" : "0") + "\r\nAmbiente=" + std::to_string(ambiente_) + "\r\n");
        std::string m = maiusculas(decodifica(q["MODO"]));
        static const std::set<std::string> cte = {"NORMAL", "FSDA", "SVCRS", "SVCSP"};
        static const std::set<std::string> mdfe = {"NORMAL", "CONTINGENCIA"};
        // Each kind has its own list, so "CONTINGENCIA" is valid for an MDF-e and refused for a
        // CT-e.
        if (!(tipo == "cte" ? cte : mdfe).count(m)) return erro("EspdManModoException", "Modo de operação inválido: " + q["MODO"]);
        (tipo == "cte" ? modoCTe_ : modoMDFe_) = m;
        return Reply::text("OK" + d_ + "Modo de operação alterado para " + m);
    }
    if (operacao == "resolve") {
        Documento* d = procura();
        if (!d) return erro("EspdManCTeHandleNotFoundException", "Nenhum " + rotulo + " encontrado para a chave " + chave + ".");
        if (d->situacao == "ENVIADA" || d->situacao == "RECEBIDA" || d->situacao == "REGISTRADA") aplica(*d, resolve_, {});
        return Reply::text("OK" + d_ + rotulo + " resolvido.");
    }
    if (operacao == "descarta") {
        Documento* d = procura();
        if (!d) return erro("EspdManCTeHandleNotFoundException", rotulo + " não foi encontrado para a chave " + chave + ".");
        d->descartado = true;
        return Reply::text("OK" + d_ + rotulo + " descartado.");
    }
    if (operacao == "xml") {
        Documento* d = procura();
        if (!d || d->situacao != "AUTORIZADA")
            return erro("EspdManCTeHandleNotFoundException", "XML não encontrado para a chave " + chave + ".");
        return Reply::xml(xmlCTeMDFe(*d, false));
    }
    if (operacao == "imprime") {
        Documento* d = procura();
        if (!d) return erro("EspdManCTeHandleNotFoundException", rotulo + " não foi encontrado para a chave " + chave + ".");
        // The MDF-e address leads to the pdf operation of this handler, where the login is checked
        // and the PDF made at download time. The CT-e one gets a route of its own below.
        if (tipo != "cte") return Reply::text(enderecoDe("/ManagerAPIWeb/" + tipo + "/pdf?ChaveNota=" + chave));
        // the DACTE's address is downloaded without the manager's login
        const std::string caminho = "/ManagerAPIWeb/pdf/" + chave + ".pdf";
        const std::string conteudo =
            pdfDocumento("DACTE " + d->numero, {"Chave de acesso: " + d->chave, "Situação: " + d->situacao});
        // The handler owns a copy of the PDF, so it needs neither the document nor the lock when
        // it is called.
        server_.on("GET", caminho, [conteudo](const Request&) {
            Reply r = Reply::text(conteudo);
            r.contentType = "application/pdf";
            return r;
        });
        return Reply::text(enderecoDe(caminho));
    }
    if (operacao == "pdf") {
        Documento* d = procura();
        if (!d) return Reply::text("não encontrado", 404);
        Reply r = Reply::text(pdfDocumento("DAMDFE " + d->numero, {"Chave de acesso: " + d->chave, "Situação: " + d->situacao}));
        r.contentType = "application/pdf";
        return r;
    }
    // All remaining MDF-e operations end here, so everything below deals with CT-e alone.
    if (tipo == "mdfe") return eventoMDFe(operacao, corpo);
    // email decodes the form itself and therefore gets the raw body, not the map made above.
    if (operacao == "email") return email(req.body);
    if (operacao == "cancela") {
        if (corpo["CNPJ"] != login_.cnpj || corpo["GRUPO"] != login_.grupo)
            return erro("EspdManLoginException", "CNPJ ou grupo do cancelamento não confere com o login.");
        Documento* d = procura();
        if (!d) return erro("EspdManCTeHandleNotFoundException", "CTe não foi encontrado para a chave " + chave + ".");
        if (rtl::length(corpo["JUSTIFICATIVA"]) < 15)
            return erro("EspdManEventoException", "Rejeição: Falha no esquema XML (xJust)");
        if (d->situacao != "AUTORIZADA") return erro("EspdManEventoException", "Rejeição: CT-e não autorizado ou já cancelado");
        // Comes after the checks on login, document, text and situation, so only a valid
        // cancellation uses up a scripted refusal.
        if (!recusasCancelamento_.empty()) {
            std::string motivo = recusasCancelamento_.front();
            recusasCancelamento_.pop_front();
            // Starts with an empty field where an accepted cancellation has the protocol, so the
            // code is the second field in both replies.
            return Reply::text(d_ + "501" + d_ + motivo);
        }
        d->situacao = "CANCELADA";
        d->protocoloCancelamento = std::to_string(++protocolo_);
        d->dataCancelamento = agora();
        d->justificativaCancelamento = corpo["JUSTIFICATIVA"];
        d->fuso = corpo["FUSO"];
        return Reply::text(d->protocoloCancelamento + d_ + "135" + d_ + "Evento registrado e vinculado a CT-e");
    }
    return Reply::text("não encontrado", 404);
}

// The counterpart of the chain in envia for CT-e and MDF-e: refusal, environment, duplicate,
// contingency, stopped service, then the scripted result. d is a copy that is completed here and
// then stored.
void ManagerStandin::recebe(Documento d, const std::string& motivoRecusa, const std::string& modo) {
    auto existente = std::find_if(documentos_.begin(), documentos_.end(), [&](const Documento& x) {
        return x.tipo == d.tipo && x.chave == d.chave && !x.descartado;
    });
    if (!motivoRecusa.empty()) {
        d.situacao = "REJEITADA";
        d.cstat = "225";
        d.motivo = motivoRecusa;
    } else if (d.ambiente != std::to_string(ambiente_)) {
        d.situacao = "REJEITADA";
        d.cstat = "252";
        d.motivo = "Rejeição: Ambiente informado diverge do Ambiente de recebimento";
    } else if (existente != documentos_.end()) {
        d.situacao = "REJEITADA";
        d.cstat = "204";
        d.motivo = "Rejeição: Duplicidade de " + std::string(d.tipo == "cte" ? "CT-e" : "MDF-e");
        d.duplicata = true;
    } else if (modo == "FSDA" || modo == "CONTINGENCIA") {
        d.situacao = "REGISTRADA";
        d.cstat = "999";
        d.motivo = d.tipo == "cte" ? "CT-e registrado em contingência FS-DA" : "MDF-e registrado em Contingência";
    } else if (paralisado_ != 0) {
        d.situacao = "ENVIADA";
        d.cstat = std::to_string(paralisado_);
        d.motivo = paralisado_ == 108 ? "Serviço Paralisado Momentaneamente" : "Serviço Paralisado sem Previsão";
    } else {
        Proximo pr{padrao_, {}};
        if (!proximos_.empty()) {
            pr = proximos_.front();
            proximos_.pop_front();
        }
        // Returns without storing, so the document that was sent cannot be found afterwards.
        if (pr.r == Resultado::NaoRegistrada) return;
        aplica(d, pr.r, pr.motivo);
        // aplica writes the NF-e wording; it is replaced by that of the kind unless the test gave
        // its own reason.
        if (d.situacao == "AUTORIZADA" && pr.motivo.empty())
            d.motivo = d.tipo == "cte" ? "Autorizado o uso do CT-e" : "Autorizado o uso do MDF-e";
    }
    documentos_.push_back(d);
}

ManagerStandin::Reply ManagerStandin::enviaCTe(const std::string& arquivo) {
    std::vector<std::string> linhas = linhasDe(arquivo);
    std::string lote;
    std::vector<DocumentoTx2> docs;
    try {
        docs = leDocumentos(linhas, "CTe", "CTe", lote);
    } catch (const std::exception& e) {
        return erro("EspdManTx2Exception", e.what());
    }
    // Kept for ultimoLote() once the grammar is accepted, so a refused text does not replace the
    // previous lot.
    ultimoLote_ = linhas;
    for (DocumentoTx2& t : docs) {
        std::string recusa;
        Documento d = documentoDoLote(t, kCTe, lote, recusa);
        recebe(d, recusa, modoCTe_);
    }
    return Reply::text("OK" + d_ + "Lote " + lote + " recebido.");
}

ManagerStandin::Reply ManagerStandin::enviaMDFe(const std::string& arquivo) {
    std::vector<std::string> linhas = linhasDe(arquivo);
    std::string lote;
    std::vector<DocumentoTx2> docs;
    try {
        // The same name is passed twice because an MDF-e's opening block is also its head block,
        // the one whose fields are read as the header.
        docs = leDocumentos(linhas, "enviMDFe", "enviMDFe", lote);
    } catch (const std::exception& e) {
        return erro("EspdManTx2Exception", e.what());
    }
    if (docs.empty()) return erro("EspdManTx2Exception", "Lote sem MDFe.");
    ultimoLote_ = linhas;
    std::string resposta;
    for (DocumentoTx2& t : docs) {
        std::string recusa;
        Documento d = documentoDoLote(t, kMDFe, lote, recusa);
        recebe(d, recusa, modoMDFe_);
        // One line for each document, chosen by the mode and not by the outcome. A document
        // refused in recebe still reads "Recebido" here, and its refusal shows in consulta.
        resposta += modoMDFe_ == "CONTINGENCIA" ? d.chave + d_ + "999" + d_ + "MDF-e registrado em Contingência\r\n"
                                                : "OK" + d_ + d.chave + d_ + "Recebido\r\n";
    }
    return Reply::text(resposta);
}

// Answers the fields particular to these kinds and hands any other to linhaConsulta, one at a
// time, so no extra delimiter comes in. d must be an element of documentos_, as the handle is
// computed from its position.
std::string ManagerStandin::linhaConsultaCTeMDFe(const Documento& d, const std::vector<std::string>& campos) const {
    std::string r;
    for (size_t i = 0; i < campos.size(); ++i) {
        std::string c = maiusculas(campos[i]);
        std::string v;
        if (c == "NCT" || c == "NMDF") v = d.numero;
        else if (c == "EMAILTOMADOR" || c == "EMAIL") v = "";
        else if (c == "DTCANCELAMENTO") v = d.dataCancelamento;
        else if (c == "NPROTCANC") v = d.protocoloCancelamento;
        else if (c == "DTENCERRAMENTO") v = d.dataEncerramento;
        else if (c == "NPROTENC") v = d.protocoloEncerramento;
        else if (c == "NLOTE") v = d.lote;
        else if (c == "XMLCTEAUTORIZADO" || c == "XML")
            v = d.situacao == "AUTORIZADA" || d.situacao == "ENCERRADA" ? "<![CDATA[" + xmlCTeMDFe(d, false) + "]]>" : "";
        else if (c == "XMLCTECANCELAMENTO" || c == "XMLCANCDESTINATARIO")
            v = d.situacao == "CANCELADA" ? "<![CDATA[" + xmlCTeMDFe(d, true) + "]]>" : "";
        else v = linhaConsulta(d, {campos[i]});
        r += (i ? d_ : "") + v;
    }
    return r;
}

ManagerStandin::Reply ManagerStandin::consultaCTeMDFe(const std::string& tipo, const std::string& query) {
    auto q = pares(query);
    std::vector<std::string> campos = separa(q["CAMPOS"], ',');
    std::string filtro = decodifica(q["FILTRO"]);
    size_t p = filtro.find('=');
    std::string nome = p == std::string::npos ? std::string() : maiusculas(filtro.substr(0, p));
    // A filter without "=" has an empty name and is refused here too, so p is a real position when
    // the value is cut out below.
    if (nome != "LOTE" && nome != "CHAVE") return erro("EspdManFiltroException", "Filtro inválido: " + filtro);
    std::string valor = filtro.substr(p + 1);
    std::string r;
    for (const Documento& d : documentos_) {
        // Duplicates are hidden when searching by key but shown by lot, the same rule as for NF-e.
        if (d.tipo != tipo || d.descartado || (nome == "LOTE" ? d.lote : d.chave) != valor || (nome == "CHAVE" && d.duplicata))
            continue;
        r += linhaConsultaCTeMDFe(d, campos) + "\r\n";
        if (q.count("LIMITE")) break;
    }
    return Reply::text(r);
}

std::string ManagerStandin::xmlCTeMDFe(const Documento& d, bool cancelamento) const {
    if (d.tipo == "cte")
        return cancelamento ? "<procEventoCTe versao=\"3.00\"><eventoCTe><infEvento><chCTe>" + d.chave +
                                  "</chCTe><tpEvento>110111</tpEvento></infEvento></eventoCTe><retEventoCTe><infEvento>"
                                  "<cStat>135</cStat><nProt>" +
                                  d.protocoloCancelamento + "</nProt></infEvento></retEventoCTe></procEventoCTe>"
                            : "<cteProc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><CTe><infCte Id=\"CTe" +
                                  d.chave + "\"><ide><nCT>" + d.numero + "</nCT></ide></infCte></CTe><protCTe><infProt><chCTe>" +
                                  d.chave + "</chCTe><nProt>" + d.protocolo + "</nProt><cStat>" + d.cstat +
                                  "</cStat></infProt></protCTe></cteProc>";
    return cancelamento ? "<procCancMDFe versao=\"3.00\"><chMDFe>" + d.chave + "</chMDFe><nProt>" + d.protocoloCancelamento +
                              "</nProt></procCancMDFe>"
                        : "<mdfeProc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><MDFe><infMDFe Id=\"MDFe" +
                              d.chave + "\"><ide><nMDF>" + d.numero + "</nMDF></ide></infMDFe></MDFe><protMDFe><infProt>"
                              "<chMDFe>" + d.chave + "</chMDFe><nProt>" + d.protocolo + "</nProt></infProt></protMDFe></mdfeProc>";
}

ManagerStandin::Reply ManagerStandin::eventoMDFe(const std::string& operacao, const std::map<std::string, std::string>& campos) {
    // A working copy, so that missing fields can be read as empty text, which the const map does
    // not allow.
    auto c = campos;
    std::string chave = c["CHAVENOTA"];
    // Recorded before any check, so eventosMDFe() shows refused events and e-mail requests as
    // well.
    eventosMDFe_.push_back({operacao, chave, campos});
    Documento* d = nullptr;
    for (Documento& x : documentos_)
        if (x.tipo == "mdfe" && x.chave == chave && !x.descartado && !x.duplicata) d = &x;
    // Handled before the situation is tested: an e-mail needs an existing document but not an
    // authorised one. The request is acknowledged and no mail is sent.
    if (operacao == "email") {
        if (!d) return erro("EspdManCTeHandleNotFoundException", "MDFe não foi encontrado para a chave " + chave + ".");
        return Reply::text("OK, Email enviado para " + c["EMAILDESTINATARIO"]);
    }
    if (!d) return erro("EspdManCTeHandleNotFoundException", "MDFe não foi encontrado para a chave " + chave + ".");
    if (d->situacao != "AUTORIZADA") return erro("EspdManEventoException", "Rejeição: MDF-e não está autorizado.");
    // Reached only for an authorised document, so a request that fails earlier leaves the queue as
    // it was.
    if (!recusasEventoMDFe_.empty()) {
        std::string motivo = recusasEventoMDFe_.front();
        recusasEventoMDFe_.pop_front();
        return Reply::text(d_ + "501" + d_ + motivo);
    }
    std::string protocolo = std::to_string(++protocolo_);
    if (operacao == "cancela") {
        d->situacao = "CANCELADA";
        d->protocoloCancelamento = protocolo;
        d->dataCancelamento = agora();
        d->justificativaCancelamento = c["JUSTIFICATIVA"];
        return Reply::text(protocolo + d_ + "135" + d_ + "Evento registrado e vinculado a MDF-e");
    }
    if (operacao == "encerra") {
        d->situacao = "ENCERRADA";
        d->protocoloEncerramento = protocolo;
        d->dataEncerramento = agora();
        return Reply::text(protocolo + d_ + "135" + d_ + "Encerramento de MDF-e homologado");
    }
    // What is left is the inclusion of a driver. The document keeps its situation, and the
    // submitted data is found in eventosMDFe_ alone.
    return Reply::text(protocolo + d_ + "135" + d_ + "Evento de inclusão de condutor registrado");
}

// Writes a one-page PDF by hand from a title and lines. The strings inside it must be escaped, and
// the byte positions of the objects must be exact, as readers find objects through the table at
// the end.
std::string ManagerStandin::pdfDocumento(const std::string& titulo, const std::vector<std::string>& linhas) {
    // UTF-8 text as the font's WinAnsi bytes (Latin-1 letters keep their accents)
    auto texto = [](const std::string& t) {
        std::string r;
        for (size_t i = 0; i < t.size(); ++i) {
            unsigned char ch = static_cast<unsigned char>(t[i]);
            // These three characters have a meaning inside a PDF string and need a backslash
            // before them.
            if (ch == '(' || ch == ')' || ch == '\\') r += '\\';
            if (ch < 0x80) {
                r += char(ch);
            } else if ((ch == 0xC2 || ch == 0xC3) && i + 1 < t.size()) {
                // Joins a two-byte UTF-8 letter into its Latin-1 code: "ç" is C3 A7, giving C0 +
                // 27 = E7 in hex, 231 in decimal, written as the octal escape 347.
                unsigned latin = ((ch & 0x03u) << 6) | (static_cast<unsigned char>(t[++i]) & 0x3Fu);
                char oct[8];
                std::snprintf(oct, sizeof oct, "\\%03o", latin);
                r += oct;
            } else {
                // A character outside Latin-1 becomes one question mark; the loop after it skips
                // the continuation bytes, so a three-byte character does not print three.
                r += '?';
                while (i + 1 < t.size() && (static_cast<unsigned char>(t[i + 1]) & 0xC0) == 0x80) ++i;
            }
        }
        return r;
    };
    // The title starts at 50, 790 and each line moves 18 points down from the one before, so the
    // first stands at 772. Long texts are not wrapped or carried to another page.
    std::string conteudo = "BT /F1 16 Tf 50 790 Td (" + texto(titulo) + ") Tj /F1 11 Tf";
    for (const std::string& l : linhas) conteudo += " 0 -18 Td (" + texto(l) + ") Tj";
    conteudo += " ET";
    // The order is fixed: the position in this list plus one is the object number, and the
    // references such as "4 0 R" rely on it.
    std::vector<std::string> objetos = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(conteudo.size()) + " >>\nstream\n" + conteudo + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"};
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> posicoes;
    for (size_t i = 0; i < objetos.size(); ++i) {
        // Taken before the object is added, so it is the byte offset at which the object begins.
        posicoes.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t p : posicoes) {
        std::string n = std::to_string(p);
        // Each entry must be exactly 20 bytes: offset 15 is written as "0000000015", then the
        // generation, the letter n, a blank and the line break. Readers compute an entry's place
        // from this width.
        pdf += std::string(10 - n.size(), '0') + n + " 00000 n \n";
    }
    // The size counts the free entry 0 as well, and the number after startxref is the offset noted
    // before the table was written.
    pdf += "trailer\n<< /Size " + std::to_string(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace edoc::testing
