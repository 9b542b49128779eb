/*
 * Turns the manager's delimited coupon replies and its labelled status texts into records. The
 * reply readers share one path: trailing line breaks go, campos splits the text, campo picks
 * fields by position, and restoDesde rebuilds a last field that may itself hold the delimiter.
 * Nothing is kept between calls; results live in the returned or the caller's record. For a
 * consult, lerRetornoNFCe has to run before marcarContingenciaCupom, which reads the state left by
 * the first and replaces its description.
 */
#include "edoc/NFCe.h"

#include "platform/rtl/Text.h"

namespace edoc {

namespace {

// A reply with too few fields is read as empty texts instead of indexing past the end.
std::string campo(const std::vector<std::string>& c, size_t i) { return i < c.size() ? c[i] : std::string(); }

// Fields from `inicio` to the end joined again by the delimiter.
std::string restoDesde(const std::vector<std::string>& c, size_t inicio, const std::string& d) {
    // Fields a, b, x, y with start 2 and "|" give "x|y"; a start past the last field gives an
    // empty text.
    std::string r;
    for (size_t i = inicio; i < c.size(); ++i) r += (i > inicio ? d : "") + c[i];
    return r;
}

} // namespace

void lerRetornoNFCe(const std::string& retorno, const std::string& delimitador, TRetornoManager& r, double idCupom) {
    std::vector<std::string> c = campos(semQuebraFinal(retorno), delimitador);
    r.id_documento = idCupom;
    r.protocolo = campo(c, 0);
    r.chaveAcesso = campo(c, 1);
    // The check digit is the key's last character; on an empty key size() - 1 would wrap and
    // substr would throw.
    r.digitoChaveAcesso = r.chaveAcesso.empty() ? std::string() : r.chaveAcesso.substr(r.chaveAcesso.size() - 1);
    r.codigoRetorno = campo(c, 2);
    r.descricaoRetorno = campo(c, 3);
    r.situacao = campo(c, 4);
    r.eMailEnviado = campo(c, 5);
    r.destinatariosEmail = campo(c, 6);
    r.dataCancelamento = campo(c, 7);
    r.dataAutorizacao = campo(c, 8);
    r.numero_documento = campo(c, 9);
    r.serie_documento = campo(c, 10);
    r.protocoloCancelamento = campo(c, 11);
    std::string xml = restoDesde(c, 12, delimitador);
    // The fields above are overwritten even with empty texts, but an XML already in the record
    // survives a reply that brings none.
    if (!rtl::trim(xml).empty()) r.xmlDestinatario = xml;

    // Only letter case is ignored here; a word outside the list stays in the record as it came.
    std::string s = rtl::upper(r.situacao);
    if (s == "AUTORIZADA") r.situacao = "A";
    else if (s == "CANCELADA") r.situacao = "C";
    else if (s == "DENEGADA") r.situacao = "G";
    else if (s == "REJEITADA" || s == "INUTILIZADA") r.situacao = "D";

    // Accented letters too: the authority writes "não consta".
    std::string m = rtl::upperAccents(r.descricaoRetorno);
    // These texts in the description outrank the state word: "AUTORIZADA" with a description
    // holding "DUPLICIDADE" ends as "P", not "A".
    static const char* const emProcessamento[] = {"INDEVIDO",
                                                  "EXISTE NFE JA AUTORIZADO",
                                                  "LOTE EM PROCESSAMENTO",
                                                  "DUPLICIDADE",
                                                  "INVALIDCONTENTTYPE",
                                                  "OPERATION TIMED OUT",
                                                  "NAO CONSTA NA BASE DE DADOS DA SEFAZ",
                                                  "NÃO CONSTA NA BASE DE DADOS DA SEFAZ",
                                                  "ENVIADA",
                                                  "ENVIADO"};
    bool processando = false;
    for (const char* t : emProcessamento)
        if (contem(m, t)) processando = true;
    const std::string inicio = r.situacao.substr(0, 1);
    // "NULL" is weaker evidence than the list: it leaves states beginning with A, C or G alone,
    // while "D" or an empty state becomes "P".
    if (!processando && contem(m, "NULL") && inicio != "A" && inicio != "C" && inicio != "G") processando = true;
    if (processando) r.situacao = "P";
}

void marcarContingenciaCupom(const std::string& forma, const std::string& retorno, bool nfe, TRetornoManager& r) {
    const std::string u = rtl::upper(retorno);
    bool flag = false;
    // "FS-DA", "DPEC" and "OFFLINE" need their words in the reply; "FSDA" and "Contingencia
    // Offline" are marked whatever it says. Another mode leaves the record untouched.
    if (forma == "FS-DA") flag = contem(u, "REGISTRADA") && contem(u, "999");
    else if (forma == "DPEC") flag = contem(u, "DPEC") && contem(u, "124") && contem(u, "RECEBIDO");
    else if (forma == "OFFLINE") flag = contem(u, "REGISTRADA");
    else if (forma == "FSDA" || forma == "Contingencia Offline") flag = true;
    if (!flag) return;
    if (forma == "FS-DA") r.codigoRetorno = "999";
    else if (forma == "DPEC") r.codigoRetorno = "124";
    // "FS-DA" and "DPEC" match neither branch, so they keep the state already read and change only
    // code and texts.
    if (forma == "OFFLINE") {
        r.situacao = "R";
        r.descricaoSituacao = "Em Digitação";
    } else if ((forma == "FSDA" || forma == "Contingencia Offline") && rtl::upper(r.situacao) != "REGISTRADA") {
        r.situacao = "P";
        r.descricaoSituacao = "Processamento";
    }
    r.descricaoRetorno = (nfe ? "NFe emitida em Contingência " : "NFCe emitida em Contingência ") + forma;
    r.descricaoFormaEmissao = forma;
}

std::string extrairXMLRetorno(const std::string& texto) {
    std::string t = texto;
    // The test includes the "<" that opens the XML, but only the nine characters of "<![CDATA["
    // are erased, so that "<" stays.
    if (contem(rtl::upper(t), "<![CDATA[<")) t.erase(0, 9);
    // The longer mark goes first: it ends in "]]>", and removing that alone would leave
    // "\\linedelimiter" behind. Only the first occurrence of each mark is erased.
    for (const std::string& marca : {std::string("\\\\linedelimiter]]>"), std::string("]]>")}) {
        size_t p = t.find(marca);
        if (p != std::string::npos) t.erase(p, marca.size());
    }
    return t;
}

TStatusNFCe lerStatusNFCe(const std::string& retorno, int modoAnterior) {
    StatusServico s = lerStatus(retorno);
    TStatusNFCe r;
    r.Ambiente = s.ambiente;
    r.SitScan = s.scan;
    r.SitSefaz = s.sefaz;
    // Set before the search, so an unknown or empty word keeps the previous mode. The comparison
    // below is exact, letter case included.
    r.Modo = modoAnterior;
    struct Palavra {
        const char* texto;
        int modo;
    };
    static const Palavra palavras[] = {{"Normal", 0}, {"FSDA", 1}, {"FS", 1}, {"DPEC", 2}, {"SCAN", 3}};
    for (const Palavra& p : palavras)
        if (s.modo == p.texto) r.Modo = p.modo;
    return r;
}

TStatusNFCe lerStatusNFe(const std::string& retorno, int modoAnterior) {
    // The labels are cut from one running text, so their order matters: each search sees only what
    // the earlier cuts left.
    std::string t = rtl::trim(rtl::stringReplace(retorno, "\r\n", " ", rtl::ReplaceAll));
    // Drops the first pos(rotulo) + mais characters.
    auto corta = [&t](const char* rotulo, int mais) { t = rtl::deleteChars(t, 1, rtl::pos(rotulo, t) + mais); };
    // Reads up to the label without consuming it, so the next cut can still find it. Separators
    // become blanks before trimming, which lets "FSDA;" match "FSDA" in the mode table.
    auto antes = [&t](const char* rotulo) {
        std::string v = rtl::copy(t, 1, rtl::pos(rotulo, t) - 1);
        for (char& c : v)
            if (c == '|' || c == ';') c = ' ';
        return rtl::trim(v);
    };
    TStatusNFCe r;
    r.Modo = modoAnterior;
    // The second argument is the label's length less one: with "AMBIENTE=" at position 1, 1 + 8
    // drops exactly its nine characters.
    corta("AMBIENTE=", 8);
    r.Ambiente = antes("MODOATUAL");
    corta("MODOATUAL=", 9);
    const std::string modo = antes("SCAN=");
    // "SCAN=" has five characters, so 17 is 4 to finish the label plus the 13 skipped; for
    // "NORMAL=" it is 6 + 13 = 19.
    corta("SCAN=", 17);
    r.SitScan = antes("NORMAL=");
    corta("NORMAL=", 19);
    r.SitSefaz = antes("[Estatística]");
    struct Palavra {
        const char* texto;
        int modo;
    };
    static const Palavra palavras[] = {{"Normal", 0}, {"FSDA", 1}, {"FS", 1},    {"DPEC", 2},
                                       {"SCAN", 3},   {"SVCAN", 4}, {"EPEC", 4}, {"SVCRS", 5}};
    for (const Palavra& p : palavras)
        if (modo == p.texto) r.Modo = p.modo;
    return r;
}

TRetornoManager lerRetornoCancelamentoNFCe(const std::string& retorno, const std::string& delimitador) {
    std::vector<std::string> c = campos(semQuebraFinal(retorno), delimitador);
    // A fresh record: everything but the three fields below keeps its default.
    TRetornoManager r;
    r.protocoloCancelamento = campo(c, 0);
    r.codigoRetorno = campo(c, 1);
    r.descricaoRetorno = restoDesde(c, 2, delimitador);
    return r;
}

void lerRetornoInutilizacaoNFCe(const std::string& retorno, const std::string& delimitador, TRetornoManager& r) {
    std::vector<std::string> c = campos(semQuebraFinal(retorno), delimitador);
    // Writes into the caller's record, so fields not set here keep their earlier values.
    r.protocolo = campo(c, 0);
    r.codigoRetorno = campo(c, 1);
    r.descricaoRetorno = restoDesde(c, 2, delimitador);
    r.retorno_completo = retorno;
}

void validaRejeicaoInutilizacaoNFCe(const std::string& retorno, const std::string& delimitador) {
    // Upper-casing with accents lets "Rejeição" match; "|102|" is looked for with literal bars,
    // whatever the delimiter is.
    std::string u = rtl::upperAccents(retorno);
    bool rejeitada = contem(u, "EXCEPTION") || contem(u, "REJEICAO") || contem(u, "REJEIÇÃO") || contem(retorno, "|102|");
    if (!rejeitada) return;
    throw rtl::Exception(restoDesde(campos(semQuebraFinal(retorno), delimitador), 2, delimitador));
}

std::string ReplaceCaracteres(const std::string& valor) {
    static const std::u32string de = U"áçéíóúàèìòùâêîôûãõËÜÁÇÉÍÓÚÀÈÌÒÙÂÊÎÔÛÃÕËÜºª";
    static const std::u32string para = U"aceiouaeiouaeiouaoeuACEIOUAEIOUAEIOUAOEU..";
    std::u32string t = rtl::toUtf32(valor);
    // Works on whole code points because position p in one list must be the same letter's position
    // in the other; a letter added to one list needs its partner in the other. "São nº" becomes
    // "Sao n.".
    for (char32_t& c : t) {
        size_t p = de.find(c);
        if (p != std::u32string::npos) c = para[p];
    }
    return rtl::toUtf8(t);
}

std::string modoManagerNFCe(const std::string& codigo) {
    if (codigo == "1") return "1";
    if (codigo == "5") return "FSDA";
    if (codigo == "9") return "10";
    return {};
}

} // namespace edoc
