/*
 * Interprets the text replies of the e-document manager and translates between its words, codes
 * and letters. Delimited replies go through Leitor, which consumes the text as it reads, so the
 * order of the reads is the reply's layout; status replies are cut at their labels instead.
 * validaException raises a reported error as an ErroManager. lerRetornoManager fills a
 * TRetornoManager, which aplicarContingencia can then overwrite when flagContingencia has
 * recognised a contingency reply. The functions keep no changing state between calls; what they
 * learn leaves through results, parameters or exceptions.
 */
#include "edoc/Manager.h"

#include "framework/routines/CodificaURL.h"
#include "framework/routines/Verificacoes.h"
#include "platform/rtl/Text.h"

namespace edoc {

// Hands back the argument itself so the check can sit inside an expression. The reference lives no
// longer than the string passed in, so do not keep it when passing a temporary.
const std::string& chaveConferida(const std::string& chave) {
    if (!U_KALDO::ChaveAcessoValida(chave)) throw rtl::Exception("Chave de acesso inválida: \"" + chave + "\"");
    return chave;
}

std::string chaveNaUrl(const std::string& chave) { return Rotinas::CodificaURL(chaveConferida(chave)); }

// The parts are joined as they are: `pasta` must end with its separator and `extensao` must bring
// its dot. The key is checked before it becomes part of a file name.
std::string arquivoDaChave(const std::string& pasta, const std::string& chave, const std::string& extensao) {
    return pasta + chaveConferida(chave) + extensao;
}

bool contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Removes only trailing CR and LF, so the last field of a reply does not end in a line break;
// trailing blanks stay.
std::string semQuebraFinal(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

namespace {

// Reads a reply field by field, as the console's reader cuts it.
class Leitor {
public:
    Leitor(std::string texto, std::string delimitador) : resto_(std::move(texto)), d_(std::move(delimitador)) {}
    // Up to the next delimiter; empty (and nothing consumed) when none follows.
    std::string campo() {
        // An empty delimiter counts as missing. Searching for it would match at position 0 and
        // yield empty fields without consuming anything.
        size_t p = d_.empty() ? std::string::npos : resto_.find(d_);
        if (p == std::string::npos) return {};
        std::string v = resto_.substr(0, p);
        resto_.erase(0, p + d_.size());
        return v;
    }
    // Up to the next delimiter, or the whole rest when none follows.
    std::string campoOuResto() {
        // With ";" and the text "a;b", campo gives "a", a second campo gives "" and leaves "b" in
        // place, and campoOuResto then gives "b" and empties the rest.
        size_t p = d_.empty() ? std::string::npos : resto_.find(d_);
        std::string v = resto_.substr(0, p);
        resto_ = p == std::string::npos ? std::string() : resto_.substr(p + d_.size());
        return v;
    }
    const std::string& resto() const { return resto_; }

private:
    std::string resto_, d_;
};

// The text up to `marca` (all of it when the mark is missing), with "|" and ";" as blanks.
std::string ateMarca(const std::string& texto, const std::string& marca) {
    size_t p = texto.find(marca);
    std::string v = texto.substr(0, p);
    for (char& c : v)
        if (c == '|' || c == ';') c = ' ';
    return rtl::trim(v);
}

// The text after `marca` and `pular` more bytes; empty when the mark is missing.
std::string depoisDe(const std::string& texto, const std::string& marca, size_t pular = 0) {
    size_t p = texto.find(marca);
    if (p == std::string::npos) return {};
    p += marca.size() + pular;
    // Guards the end of the text, since substr raises when its start lies beyond it and `pular`
    // can lead there.
    return p >= texto.size() ? std::string() : texto.substr(p);
}

} // namespace

ErroManager::ErroManager(std::string tipo, std::string mensagem)
    : rtl::Exception(tipo + " " + mensagem), tipo_(std::move(tipo)), mensagem_(std::move(mensagem)) {}

// Returns quietly when the reply reports no error. With "|", the reply "0|EAny Exception|text"
// raises the type "EAny Exception" and the message "text": what precedes the first delimiter is
// dropped. Without a second delimiter everything left is the type and the message is empty.
void validaException(const std::string& retorno, const std::string& delimitador) {
    if (!validaExceptionSemRetornarExcecao(retorno)) return;
    std::string texto = semQuebraFinal(retorno);
    size_t p = delimitador.empty() ? std::string::npos : texto.find(delimitador);
    std::string resto = p == std::string::npos ? texto : texto.substr(p + delimitador.size());
    size_t q = delimitador.empty() ? std::string::npos : resto.find(delimitador);
    std::string tipo = rtl::trim(resto.substr(0, q));
    std::string mensagem = q == std::string::npos ? std::string() : rtl::trim(resto.substr(q + delimitador.size()));
    throw ErroManager(tipo, mensagem);
}

// The word counts anywhere in the reply and in any letter case.
bool validaExceptionSemRetornarExcecao(const std::string& retorno) { return contem(rtl::upper(retorno), "EXCEPTION"); }

// Keeps empty fields, so positions stay reliable: "a;;b" gives "a", "" and "b", and an empty line
// gives one empty field.
std::vector<std::string> campos(const std::string& linha, const std::string& delimitador) {
    std::vector<std::string> r;
    // Without this exit the loop below would never end, as an empty delimiter is found at once and
    // `i` would not advance.
    if (delimitador.empty()) {
        r.push_back(linha);
        return r;
    }
    size_t i = 0;
    for (;;) {
        size_t p = linha.find(delimitador, i);
        r.push_back(linha.substr(i, p == std::string::npos ? std::string::npos : p - i));
        if (p == std::string::npos) break;
        i = p + delimitador.size();
    }
    return r;
}

// CR and LF each end a line and empty lines are dropped, so a CR LF pair does not produce an extra
// entry: "a\r\n\r\nb" gives "a" and "b".
std::vector<std::string> linhas(const std::string& retorno) {
    std::vector<std::string> r;
    std::string atual;
    for (char c : retorno) {
        if (c == '\r' || c == '\n') {
            if (!atual.empty()) r.push_back(atual);
            atual.clear();
        } else {
            atual += c;
        }
    }
    if (!atual.empty()) r.push_back(atual);
    return r;
}

void lerRetornoManager(const std::string& retorno, const std::string& delimitador, TRetornoManager& resultado,
                       double id, Aba aba, const std::function<std::string(const std::string&)>& descricao) {
    try {
        // Working on a copy leaves `resultado` as it was when anything below raises. What the
        // reply does not supply, such as the closing data outside the MDF-e, keeps its earlier
        // value.
        TRetornoManager r = resultado;   // taken whole once the reply has been read
        std::string texto = semQuebraFinal(retorno);
        r.id_documento = id;
        // Looked up before the reader starts consuming, over the whole reply and not one field.
        bool epecNoTexto = contem(texto, " EPEC ");
        Leitor l(texto, delimitador);
        // From here the sequence of reads mirrors the reply; adding, removing or swapping one
        // shifts all that follow.
        r.protocolo = l.campo();
        r.chaveAcesso = l.campo();
        // The NFS-e has no 44-digit access key, so its value is not checked. An empty key is
        // accepted for the other documents as well.
        if (aba != Aba::NFSe && !r.chaveAcesso.empty()) chaveConferida(r.chaveAcesso);
        r.digitoChaveAcesso = r.chaveAcesso.empty() ? std::string() : r.chaveAcesso.substr(r.chaveAcesso.size() - 1);
        // Positions count from 1 in the access key: 21 and 22 hold the document model, 35 the form
        // of issue.
        r.formaEmissao = rtl::copy(r.chaveAcesso, 35, 1);
        r.modeloDocumento = rtl::copy(r.chaveAcesso, 21, 2);
        // Only model 55, the NF-e, can be EPEC: either the reply says so or the key has form of
        // issue 4, the code formaEmissaoDoTexto also gives it.
        r.EPEC = r.modeloDocumento == "55" && (epecNoTexto || r.formaEmissao == "4");
        r.codigoRetorno = l.campo();
        r.descricaoRetorno = l.campo();
        r.situacao = l.campo();
        r.eMailEnviado = l.campo();
        r.destinatariosEmail = l.campo();
        r.dataCancelamento = l.campo();
        r.dataAutorizacao = l.campo();
        r.numero_documento = l.campo();
        // From this field on the reply may end without a closing delimiter, so the last piece is
        // taken as it is.
        r.serie_documento = l.campoOuResto();
        r.protocoloCancelamento = l.campoOuResto();
        if (aba == Aba::MDFe) {
            r.dataEncerramento = l.campoOuResto();
            r.protocoloEncerramento = l.campoOuResto();
        } else if (!rtl::trim(l.resto()).empty()) {
            r.xmlDestinatario = extrairXmlProcessado(rtl::trim(l.resto()), aba == Aba::CTe);
        }

        std::string s = rtl::upper(rtl::trim(r.situacao));
        std::string motivo = rtl::upper(r.descricaoRetorno);
        bool autorizado = contem(motivo, "AUTORIZADO");
        // Turns the status word into its letter. A rejection becomes "D" unless the reason
        // mentions an authorization or the note is EPEC, in which case it is "P", still in
        // process. A word that matches no branch stays as received.
        if (s == "ENCERRADA") r.situacao = "E";
        else if (s == "AUTORIZADA") r.situacao = "A";
        else if (s == "CANCELADA") r.situacao = "C";
        else if (s == "DENEGADA") r.situacao = "G";
        else if ((s == "REJEITADA" || s == "INUTILIZADA") && !autorizado && !r.EPEC) r.situacao = "D";
        else if ((s == "REJEITADA" || s == "RECEBIDA") && (autorizado || r.EPEC)) r.situacao = "P";

        // Runs after the mapping and overrides it: "Rejeitada" with a reason containing
        // "Duplicidade" is first "D" and ends as "P".
        if (contem(motivo, "INDEVIDO") || contem(motivo, "EXISTE CT-E JA AUTORIZADO") ||
            contem(motivo, "LOTE EM PROCESSAMENTO") || contem(motivo, "DUPLICIDADE"))
            r.situacao = "P";
        else if (aba == Aba::MDFe && contem(motivo, "POSTERIOR A DATA/HORA"))
            r.situacao = "P";

        // Without a callback, and for the NFS-e, the status itself serves as description; the test
        // also avoids calling an empty std::function.
        if (!r.situacao.empty())
            r.descricaoSituacao = aba == Aba::NFSe || !descricao ? r.situacao : descricao(r.situacao);
        resultado = std::move(r);
    } catch (const std::exception& e) {
        throw rtl::Exception(std::string("Atenção! O Manager eDoc encontrou problemas com este documento! Verifique! ") +
                             "\r" + e.what());
    }
}

// Each mode asks for its own words in the reply, in any letter case; an unknown mode gives false.
// "ENVIAD" is a stem that matches both "enviado" and "enviada".
bool flagContingencia(const std::string& modo, const std::string& retorno) {
    std::string m = rtl::upper(modo);
    std::string u = rtl::upper(retorno);
    if (m == "FS-DA") return contem(u, "REGISTRADA") && contem(u, "999");
    if (m == "CONTINGENCIA") return contem(u, "REGISTRADA");
    if (m == "DPEC") return contem(u, "DPEC") && contem(u, "124") && contem(u, "RECEBIDO");
    if (m == "EPEC") return contem(u, "EPEC") && contem(u, "124") && (contem(u, "RECEBIDO") || contem(u, "ENVIAD"));
    return false;
}

void aplicarContingencia(const std::string& modo, bool flag, TRetornoManager& r) {
    // Independent of `flag`, and tested first because the code it looks at is replaced further
    // down.
    if (r.EPEC && r.codigoRetorno == "468")
        r.descricaoRetorno += "\rPor Favor Aguarde o Compartilhamento do Evento EPEC pela Sefaz Nacional e Realize a "
                              "Trasmissão da NFe Novamente.";
    if (!flag) return;
    std::string m = rtl::upper(modo);
    // Also depends on the mode: FS-DA and CONTINGENCIA get 999, the others 124. These are the
    // numbers flagContingencia looks for, though CONTINGENCIA is recognised without one.
    r.codigoRetorno = m == "FS-DA" || m == "CONTINGENCIA" ? "999" : "124";
    r.situacao = "P";
    r.descricaoSituacao = "Processamento";
    r.descricaoRetorno = m == "CONTINGENCIA" ? std::string("MDFe emitido em Contingência")
                                             : "NFe emitida em Contingência " + modo;
    r.descricaoFormaEmissao = modo;
}

// Skips the first nine characters and returns the text up to and including `fim`: nine characters
// followed by "<a></a>zz" give "<a></a>" for "</a>". If the end tag is missing the result is
// empty, so no half document is handed on.
std::string extrairXml(const std::string& texto, const std::string& fim) {
    std::string resto = rtl::copy(texto, 10, rtl::length(texto));
    size_t p = resto.find(fim);
    if (p == std::string::npos) return {};
    return resto.substr(0, p + fim.size());
}

std::string extrairXmlProcessado(const std::string& texto, bool cte) {
    return extrairXml(texto, cte ? "</cteProc>" : "</nfeProc>");
}

// Differs from extrairXml when the end tag is missing: the remaining text is returned instead of
// nothing.
std::string extrairProcEventoCTe(const std::string& retorno) {
    std::string resto = rtl::copy(retorno, 10, rtl::length(retorno));
    const std::string fim = "</procEventoCTe>";
    size_t p = resto.find(fim);
    return p == std::string::npos ? resto : resto.substr(0, p + fim.size());
}

// Only the first two fields are split off, so the message may contain delimiters: "1|2|a|b" gives
// "1", "2" and "a|b". A reply without delimiters ends up entirely in the protocol.
RetornoCancelamento lerRetornoCancelamento(const std::string& retorno, const std::string& delimitador) {
    RetornoCancelamento r;
    Leitor l(semQuebraFinal(retorno), delimitador);
    r.protocolo = l.campoOuResto();
    r.codigo = l.campoOuResto();
    r.mensagem = l.resto();
    return r;
}

std::string extrairDocumento(const std::string& texto, const std::string& fim) {
    std::string resto = rtl::copy(texto, 10, rtl::length(texto));
    size_t p = resto.find(fim);
    return p == std::string::npos ? std::string() : resto.substr(0, p + fim.size());
}

// The first line with the name wins, compared without regard to case. The line is split at its
// first "=", so "x = a=b" gives "a=b". An empty result stands for a missing name as well as for an
// empty value.
std::string valorConfiguracao(const std::string& retorno, const std::string& nome) {
    for (const std::string& l : linhas(retorno)) {
        size_t p = l.find('=');
        if (p == std::string::npos) continue;
        if (rtl::sameText(rtl::trim(l.substr(0, p)), nome)) return rtl::trim(l.substr(p + 1));
    }
    return {};
}

// Walks the labels from left to right, dropping what has been passed, so they must appear in this
// order. Once a label is missing the text is empty, and so are all fields read after it.
StatusServico lerStatus(const std::string& retorno) {
    std::string t;
    for (char c : retorno) t += (c == '\r' || c == '\n') ? ' ' : c;
    t = rtl::trim(t);
    StatusServico s;
    t = depoisDe(t, "AMBIENTE=");
    s.ambiente = ateMarca(t, "MODOATUAL");
    t = depoisDe(t, "MODOATUAL=");
    s.modo = ateMarca(t, "SCAN=");
    // Four characters after the label are skipped: "SCAN=1234OK NORMAL=" gives "OK".
    t = depoisDe(t, "SCAN=", 4);
    s.scan = ateMarca(t, "NORMAL=");
    t = depoisDe(t, "NORMAL=", 4);
    s.sefaz = ateMarca(t, "[Estatística]");
    return s;
}

namespace {

// Drops the text up to the label and `mais` characters after it (a missing label: its length and `mais`).
void corta(std::string& t, const std::string& rotulo, int mais) {
    // The position counts from 1, so adding the label's length lands on the first character behind
    // it: "xxAB=12" cut at "AB=" leaves "12".
    int p = rtl::pos(rotulo, t);
    t = rtl::copy(t, p + rtl::length(rotulo) + mais, rtl::length(t));
}

// The text before the end label ("" when it is missing), "|" and ";" as blanks, trimmed.
std::string antes(const std::string& t, const std::string& rotulo) {
    int p = rtl::pos(rotulo, t);
    // Here a missing label gives an empty value, where ateMarca would take the whole text.
    std::string v = p > 0 ? rtl::copy(t, 1, p - 1) : std::string();
    for (char& c : v)
        if (c == '|' || c == ';') c = ' ';
    return rtl::trim(v);
}

// The mode is taken by width, not by an end label: a known word among the first ten characters
// decides how many are copied, so "SVCRS SCAN=" gives "SVCRS". For the MDF-e whatever is not
// NORMAL takes 12 characters, the length of "CONTINGENCIA". An unknown CT-e mode gives an empty
// text.
std::string modoDoStatus(const std::string& t, bool mdfe) {
    std::string dez = rtl::upper(rtl::copy(t, 1, 10));
    if (contem(dez, "NORMAL")) return rtl::trim(rtl::copy(t, 1, 6));
    if (mdfe) return rtl::trim(rtl::copy(t, 1, 12));
    if (contem(dez, "FSDA")) return rtl::trim(rtl::copy(t, 1, 4));
    if (contem(dez, "SVCRS") || contem(dez, "SVCSP")) return rtl::trim(rtl::copy(t, 1, 5));
    return {};
}

} // namespace

// Each corta shortens the text for good while antes only reads it, so every value must be read
// before the next cut.
StatusServico lerStatusCTe(const std::string& retorno) {
    StatusServico s;
    std::string t = retorno;
    corta(t, "AMBIENTE=", 0);
    s.ambiente = antes(t, "MODOATUAL");
    corta(t, "MODOATUAL=", 0);
    s.modo = modoDoStatus(t, false);
    corta(t, "SCAN=", 4);
    s.scan = antes(t, "NORMAL=");
    corta(t, "NORMAL=", 4);
    s.sefaz = antes(t, "[Estatística]");
    return s;
}

StatusServico lerStatusMDFe(const std::string& retorno) {
    StatusServico s;
    std::string t = retorno;
    corta(t, "AMBIENTE=", 0);
    s.ambiente = antes(t, "MODOATUAL");
    corta(t, "MODOATUAL=", 0);
    s.modo = modoDoStatus(t, true);
    // There is no SCAN step here, so the text may still start with the mode word NORMAL; the "="
    // in the label keeps that word from matching.
    corta(t, "NORMAL=", 4);
    s.sefaz = antes(t, "[Estatística]");
    return s;
}

// Accepts the code aplicarContingencia assigns to FS-DA and CONTINGENCIA, or the accented word in
// any letter case.
bool contem999OuContingencia(const std::string& linha) {
    return contem(linha, "999") || contem(rtl::upperAccents(linha), "CONTINGÊNCIA");
}

std::optional<std::string> certificadoVencido(const std::string& retorno) {
    int p = rtl::pos("CERTIFICADO VENCIDO EM", rtl::upper(retorno));
    if (p == 0) return std::nullopt;
    // The position found in the upper-cased copy is applied to the original, which relies on both
    // having equal length. Of the 43 characters, 22 are the label and 21 what follows it.
    return "Atenção! " + rtl::copy(retorno, p, 43);
}

// Needs both the word and the code; either one alone gives 0. When both codes occur, 108 wins.
int servicoParalisado(const std::string& retorno) {
    bool paralisado = contem(rtl::upper(retorno), "PARALISADO");
    if (paralisado && contem(retorno, "108")) return 108;
    if (paralisado && contem(retorno, "109")) return 109;
    return 0;
}

bool validarUF(const std::string& uf) {
    if (uf.empty()) return true;
    static const std::string estados = "SPMGRJRSSCPRESDFMTMSGOTOBASEALPBPEMARNCEPIPAAMAPFNACRRRO";
    size_t p = estados.find(rtl::upper(uf));
    // The list is made of two-letter pairs, so a real code starts at an even index: "MG" is found
    // at 2 and accepted, while "PM" is found at 1, across two pairs, and refused.
    return p != std::string::npos && p % 2 == 0;
}

// The text must match exactly, letter case included; anything else gives a default-constructed
// TFormaEmissao.
TFormaEmissao formaEmissaoDoTexto(const std::string& texto) {
    struct Modo {
        const char* texto;
        int codigo;
    };
    static const Modo modos[] = {{"Normal", 1}, {"FS-DA", 5}, {"SVC-AN", 6}, {"SVC-RS", 7}, {"EPEC", 4}};
    for (const Modo& m : modos)
        if (texto == m.texto) return TFormaEmissao{m.codigo, m.texto, {}};
    return TFormaEmissao{};
}

std::string palavraModo(const std::string& descricao) {
    if (descricao == "FS-DA") return "FSDA";
    if (descricao == "SVC-AN") return "SVCAN";
    if (descricao == "SVC-RS") return "SVCRS";
    return descricao;
}

// Understands the words palavraModo produces: "SVC-RS" becomes "SVCRS" there and 2 here, the item
// it shares with SVCAN. The hyphenated form itself gives -1, as does any unknown word.
int itemDoModo(const std::string& palavra) {
    std::string p = rtl::upper(rtl::trim(palavra));
    if (p == "NORMAL") return 0;
    if (p == "FSDA" || p == "FS") return 1;
    if (p == "SVCAN" || p == "SVCRS") return 2;
    if (p == "EPEC") return 3;
    return -1;
}

// Pieces that are empty after trimming are left out: "a; ;b;" gives "a" and "b".
std::vector<std::string> listaSeparada(const std::string& texto) {
    std::vector<std::string> r;
    for (const std::string& parte : campos(texto, ";")) {
        std::string t = rtl::trim(parte);
        if (!t.empty()) r.push_back(t);
    }
    return r;
}

} // namespace edoc
