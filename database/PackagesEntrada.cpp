// Package routines the purchase invoices call: the supply-flow flag, the captions and
// colours of the situations, the chart of accounts' leaves, and the recipient's
// manifestation package, which talks to the tax authority's event, protocol and
// distribution services at the company's MDE_URL (KALDO_NFE.PARAMETROS).
#include <chrono>
#include <cmath>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "database/Rotina.h"
#include "database/StandIn.h"
#include "platform/data/Field.h"
#include "platform/files/Gzip.h"
#include "platform/net/Base64.h"
#include "platform/net/Errors.h"
#include "platform/net/Http.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TimeZone.h"

namespace standin {

namespace {

using data::ParamDir;
using data::Value;
using sqlite::RoutineCall;

// Gives any value as text. Null becomes an empty string, so callers can test for "absent" with
// empty(), and a null and an empty text look the same to them. Blob bytes are copied unchanged,
// with no character-set conversion.
std::string texto(const Value& v) {
    if (v.isNull()) return {};
    if (v.type() == data::ValueType::Blob) return std::string(v.blob().begin(), v.blob().end());
    return data::valueAsString(v);
}

// Caption and colour of each situation check box of the purchase-invoice browser.
const std::map<std::string, std::pair<const char*, const char*>>& situacoesTelas() {
    // Built on the first call and kept for the life of the program, so the reference returned, and
    // iterators into the map, stay valid after the call.
    static const std::map<std::string, std::pair<const char*, const char*>> m = {
        {"D", {"Abertas", "clBlack"}},           {"I", {"Divergentes", "clRed"}},
        {"V", {"Advertências", "clOlive"}},      {"C", {"Canceladas", "clGray"}},
        {"R", {"Denegadas", "clPurple"}},        {"F", {"Fechadas", "clGreen"}},
        {"O", {"* Ag. Análise", "clTeal"}},      {"L", {"* Analisado", "clNavy"}},
    };
    return m;
}

// What the manifestation package needs of the company: the service's address, the
// environment, the CNPJ and the answer's field delimiter.
struct ServicoMDe {
    // The "|" stays in force when the company has no parameters row or its EDOC_DELIMITADOR is
    // blank, so answers can be split into fields in either case.
    std::string url, cnpj, uf, delimitador = "|";
    // The same fallback as the NVL in the query of servico. It is written as tpAmb in each
    // request, so the two defaults have to change together.
    int ambiente = 2;
};

// Reads the company's service settings afresh on each call. An empty url in the result is the sign
// of "not configured": the three routines that call this test it before they build a request, so a
// missing row raises no error here.
ServicoMDe servico(sqlite::Session& s, const Value& empresa) {
    auto r = select(s,
                    "SELECT P.MDE_URL, KALDO.SO_NUMERO(E.CGC), P.EDOC_DELIMITADOR, NVL(P.IDENTIFICACAO_AMBIENTE_NFE, 2), E.UF "
                    "FROM KALDO_NFE.PARAMETROS P JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
                    "WHERE P.CODIGO_EMPRESA = :e",
                    {{"e", empresa}});
    ServicoMDe m;
    // No parameters row, or no matching company: the defaults go back with an empty url, which
    // stops the callers before any request.
    if (r.rows.empty()) return m;
    m.url = texto(r.rows[0][0]);
    m.cnpj = texto(r.rows[0][1]);
    // A blank delimiter must not replace the default, or the fields of an answer would run
    // together.
    if (!texto(r.rows[0][2]).empty()) m.delimitador = texto(r.rows[0][2]);
    m.ambiente = int(data::valueAsInteger(r.rows[0][3]));
    // The state goes with the event's date in manifesto. The loop that follows strips trailing
    // slashes from the address because envia appends paths that begin with one: "host/ws//"
    // becomes "host/ws", and the path then joins with a single slash.
    m.uf = texto(r.rows[0][4]);
    while (!m.url.empty() && m.url.back() == '/') m.url.pop_back();
    return m;
}

// The match is exact, so "cte" in lower case, an empty text or any other value is handled as an
// NF-e in all the request building below.
bool ehCTe(const std::string& tipo) { return tipo == "CTE"; }
// Namespace of the inner message. It differs from the wsdl namespace that prepara puts on the
// element around it.
const char* nsDocumento(const std::string& tipo) {
    return ehCTe(tipo) ? "http://www.portalfiscal.inf.br/cte" : "http://www.portalfiscal.inf.br/nfe";
}

// A SOAP 1.2 request whose body holds the message `corpo` (already a child of the
// returned node's document) and its reply's document; transport errors pass.
struct Chamada {
    // Owns the nodes of the request. `mensagem` is only a handle into it, so it must not be used
    // after the Chamada is gone.
    pugi::xml_document doc;
    // Empty until prepara has run; nodes appended to an empty pugixml handle are silently lost.
    pugi::xml_node mensagem;
};

// First step of a request: builds envelope, body and nfeDadosMsg and leaves `mensagem` pointing at
// the last. The caller then appends its own message there and passes the Chamada to envia. Call it
// once per Chamada, since a second call would add a second envelope to the same document.
void prepara(Chamada& c, const std::string& wsdl) {
    pugi::xml_node env = c.doc.append_child("soap12:Envelope");
    env.append_attribute("xmlns:soap12") = "http://www.w3.org/2003/05/soap-envelope";
    pugi::xml_node dados = env.append_child("soap12:Body").append_child("nfeDadosMsg");
    // pugixml copies the text into the document, so `wsdl` may be a temporary.
    dados.append_attribute("xmlns") = wsdl.c_str();
    c.mensagem = dados;
}

// Serialises the request, posts it and parses the reply into `resposta`, replacing what that held.
// Exceptions from the transport are not caught here; the routines that call it catch them and
// decide what a failure means for their own caller.
void envia(const ServicoMDe& m, const std::string& caminho, Chamada& c, pugi::xml_document& resposta) {
    net::Request r;
    r.method = net::Method::Post;
    // `caminho` must start with a slash, because servico has removed the ones at the end of the
    // address.
    r.url = m.url + caminho;
    r.service = "SEFAZ";
    std::ostringstream os;
    // Raw format adds no indentation or line breaks, so the message goes out with no whitespace
    // between elements.
    c.doc.save(os, "", pugi::format_raw);
    r.body = os.str();
    r.contentType = "application/soap+xml; charset=utf-8";
    // Separate limits: 10 seconds to connect, 60 for the request's timeout. The calling routine
    // waits meanwhile, so these bound how long a window can be held up by one call.
    r.connectTimeout = std::chrono::seconds(10);
    r.timeout = std::chrono::seconds(60);
    net::Response resp = net::send(r);
    // The parse result converts to false when the body is not well-formed XML, such as an empty
    // body. The error carries the address only in its redacted form, because its text can end up
    // in the manifestation history or on screen.
    if (!resposta.load_string(resp.body.c_str()))
        throw net::ReplyError("SEFAZ", net::redactUrl(r.url), "resposta inválida");
}

// The first element of that local name at any depth (prefixes ignored).
pugi::xml_node procura(pugi::xml_node n, const char* local) {
    // Searches depth first below `n`, not `n` itself, and gives an empty node when nothing
    // matches. When a name occurs more than once, the first in document order wins, so callers
    // that need a nested one must narrow the search first.
    return n.find_node([local](pugi::xml_node x) {
        // Only the part after the colon is compared: "ns2:cStat" and "cStat" both match "cStat".
        // The prefixes a server chooses therefore do not matter.
        std::string nome = x.name();
        auto p = nome.find(':');
        return (p == std::string::npos ? nome : nome.substr(p + 1)) == local;
    });
}
// A missing element and an empty one both give an empty string, because pugixml returns "" for the
// text of an empty node. No null check is needed after procura.
std::string filho(pugi::xml_node n, const char* local) { return procura(n, local).text().get(); }

// Event type of the tax authority for the manifestation type sent by the window.
std::string tipoEventoSefaz(const std::string& tipo, const std::string& manifesto) {
    // A CT-e knows two events here: "2" is the cancellation, and any other value, an empty one
    // included, gives 610110. The empty result that means "invalid type" can therefore come only
    // from an NF-e.
    if (ehCTe(tipo)) return manifesto == "2" ? "610111" : "610110";
    // Keys are the window's types, values the event codes sent as tpEvento. A code added here also
    // needs its text in descricaoEvento, which is looked up by the code.
    static const std::map<std::string, std::string> nfe = {
        {"1", "210200"}, {"2", "210210"}, {"3", "210220"}, {"4", "210240"}};
    // An unknown type gives an empty code, which manifesto turns into an EXCEPTION text without
    // calling the service.
    auto it = nfe.find(manifesto);
    return it == nfe.end() ? std::string() : it->second;
}
const char* descricaoEvento(const std::string& tpEvento) {
    // Covers each code that tipoEventoSefaz can return, so the empty fallback is not reached from
    // manifesto. The texts are sent as descEvento and are written without accents; keep them so.
    static const std::map<std::string, const char*> d = {
        {"210200", "Confirmacao da Operacao"}, {"210210", "Ciencia da Operacao"},
        {"210220", "Desconhecimento da Operacao"}, {"210240", "Operacao nao Realizada"},
        {"610110", "Prestacao do Servico em Desacordo"}, {"610111", "Cancelamento Prestacao do Servico em Desacordo"}};
    auto it = d.find(tpEvento);
    return it == d.end() ? "" : it->second;
}

// The answer kept in the manifestation history, as the windows read it.
std::string respostaEvento(const ServicoMDe& m, pugi::xml_node retorno) {
    // The reply to a batch has a cStat of its own, ahead of the event's. Searching inside
    // infEvento picks the event's result; without an infEvento, as when the whole batch is
    // refused, the search falls back to the complete reply.
    pugi::xml_node inf = procura(retorno, "infEvento");
    pugi::xml_node base = inf ? inf : retorno;
    std::string cStat = filho(base, "cStat"), motivo = filho(base, "xMotivo");
    // Accepted events give three fields, for example "AUTORIZADA|<nProt>|<motivo>" with the
    // default delimiter. manifesto tests for this leading word, so it must stay first.
    if (cStat == "135" || cStat == "136")
        return "AUTORIZADA" + m.delimitador + filho(base, "nProt") + m.delimitador + motivo;
    // A fixed text without delimiter or code. It does not begin with AUTORIZADA, so a repeated
    // event is recorded but does not mark the received document.
    if (cStat == "573") return "Rejeição: Duplicidade de evento";
    // Two fields: a cStat of 215 gives "REJEITADA|215 - <motivo>". If the reply holds neither
    // element, the code and the reason are just empty.
    return "REJEITADA" + m.delimitador + cStat + " - " + motivo;
}

// Sends one manifestation event and records its outcome. An unusable configuration, an invalid
// type and a failure while building or sending the request all become an EXCEPTION text in the
// history instead of an error to the caller. Arguments by position: manifestation type, document
// type, access key, company, justification.
Value manifesto(RoutineCall& c) {
    sqlite::Session& s = c.session;
    std::string manifestoTipo = texto(c.arg(0)), tipo = texto(c.arg(1)), chave = texto(c.arg(2)),
                justificativa = texto(c.arg(4));
    // Kept as a Value, not text, because it is bound again in the history insert.
    Value empresa = c.arg(3);
    ServicoMDe m = servico(s, empresa);
    std::string tpEvento = tipoEventoSefaz(tipo, manifestoTipo);
    std::string resposta;
    // The address is tested before the type, so an unconfigured company gets this message even
    // when the type is invalid too.
    if (m.url.empty()) {
        resposta = "EXCEPTION: serviço de manifestação não configurado para a empresa " + texto(empresa);
    } else if (tpEvento.empty()) {
        resposta = "EXCEPTION: tipo de manifestação inválido (" + manifestoTipo + ")";
    } else {
        // Covers transport errors and unreadable replies as well as building the message. The
        // history insert stays outside, so a database error there reaches the caller.
        try {
            Chamada ch;
            // Must come before the first append, because it sets ch.mensagem. The wsdl namespace
            // chosen here and the path passed to envia below have to name the same service.
            prepara(ch, ehCTe(tipo) ? "http://www.portalfiscal.inf.br/cte/wsdl/CTeRecepcaoEventoV4"
                                    : "http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4");
            // The two layouts differ in depth. An NF-e event travels in a batch, envEvento /
            // evento / infEvento with an idLote; a CT-e event is eventoCTe / infEvento, with no
            // batch around it.
            pugi::xml_node env = ch.mensagem.append_child(ehCTe(tipo) ? "eventoCTe" : "envEvento");
            env.append_attribute("xmlns") = nsDocumento(tipo);
            env.append_attribute("versao") = ehCTe(tipo) ? "4.00" : "1.00";
            if (!ehCTe(tipo)) env.append_child("idLote").text() = "1";
            // For an NF-e this also creates the evento element, after idLote. The children are
            // written in the order of these statements, and the official schemas fix the order, so
            // do not rearrange them.
            pugi::xml_node inf = (ehCTe(tipo) ? env : env.append_child("evento")).append_child("infEvento");
            // "ID", the six-digit event code, the key and a two-digit sequence: with a 44-digit
            // key that is 2 + 6 + 44 + 2 = 54 characters. The closing "01" is nSeqEvento padded to
            // two digits, so the two must change together.
            inf.append_attribute("Id") = ("ID" + tpEvento + chave + "01").c_str();
            // A CT-e event goes to the state whose code is the first two digits of the access key;
            // NF-e events use a fixed 91. An empty key gives an empty cOrgao, not an exception,
            // since substr accepts position 0 of an empty string.
            inf.append_child("cOrgao").text() = ehCTe(tipo) ? chave.substr(0, 2).c_str() : "91";
            inf.append_child("tpAmb").text() = m.ambiente;
            inf.append_child("CNPJ").text() = m.cnpj.c_str();
            inf.append_child(ehCTe(tipo) ? "chCTe" : "chNFe").text() = chave.c_str();
            // Uses the session's date, the same source the database side works with, together with
            // the company's state.
            inf.append_child("dhEvento").text() = rtl::fiscalDateTime(s.sysdate(), m.uf).c_str();
            inf.append_child("tpEvento").text() = tpEvento.c_str();
            // Fixed at the first occurrence, in step with the "01" that ends the Id.
            inf.append_child("nSeqEvento").text() = "1";
            pugi::xml_node det = inf.append_child("detEvento");
            det.append_attribute("versaoEvento") = "1.00";
            det.append_child("descEvento").text() = descricaoEvento(tpEvento);
            // The element is left out altogether when there is no justification, rather than sent
            // empty. CT-e and NF-e use different names for it.
            if (!justificativa.empty()) det.append_child(ehCTe(tipo) ? "xObs" : "xJust").text() = justificativa.c_str();
            pugi::xml_document r;
            envia(m, ehCTe(tipo) ? "/CTeRecepcaoEventoV4" : "/NFeRecepcaoEvento4", ch, r);
            resposta = respostaEvento(m, r);
        } catch (const std::exception& e) {
            // The failure's text takes the place of the answer, so the history row written below
            // shows why the event did not go through.
            resposta = std::string("EXCEPTION: ") + e.what();
        }
    }
    // History code of the event. An NF-e keeps the window's own number; a CT-e gets "X", or "CX"
    // for its cancellation, so its types "1" and "2" cannot be mistaken for those of an NF-e in
    // the same column.
    std::string evento = ehCTe(tipo) ? (manifestoTipo == "2" ? "CX" : "X") : manifestoTipo;
    // Reached on each of the paths above, so an event that was never sent also leaves a row. An
    // empty justification is stored as null, and the answer is cut to its first 4000 bytes. The
    // caller gets no result from the routine itself and has to read it here.
    exec(s,
         "INSERT INTO KALDO_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, EVENTO, DATA_EVENTO, "
         "USUARIO, JUSTIFICATIVA, WEBSERVICE_RETORNO, CODIGO_EMPRESA) VALUES (KALDO_NFE.SQ_HISTORICO_MANIFESTO.NEXTVAL, "
         ":chave, :evento, SYSDATE, USER, :just, :resposta, :empresa)",
         {{"chave", chave},
          {"evento", evento},
          {"just", justificativa.empty() ? Value() : Value(justificativa)},
          {"resposta", resposta.substr(0, 4000)},
          {"empresa", empresa}});
    // Tests the uncut answer for the prefix respostaEvento writes. Rejections, duplicates and
    // EXCEPTION texts leave the flag as it was.
    if (resposta.rfind("AUTORIZADA", 0) == 0)
        exec(s, "UPDATE KALDO_FIS.MDE_CONSULTARETORNO SET CIENCIAOPERACAO_CONFIRMADA = 'S' WHERE CHAVE = :chave",
             {{"chave", chave}});
    return Value();
}

// The situation of a key at the tax authority: "cStat|motivo|AUTORIZADA" (or CANCELADA,
// DENEGADA); any other answer is the authority's reason, a failure an EXCEPTION text.
Value situacaoChave(RoutineCall& c) {
    // Asks the authority about one key and gives the answer as text; a missing address and a
    // failed request are answered the same way, not raised. Nothing is written to the database.
    // The company is argument 0 here, while manifesto has it at 3.
    std::string tipo = texto(c.arg(1)), chave = texto(c.arg(2));
    ServicoMDe m = servico(c.session, c.arg(0));
    if (m.url.empty())
        return Value("EXCEPTION: serviço de consulta da SEFAZ não configurado para a empresa " + texto(c.arg(0)) +
                     ": informe o endereço do serviço (MDE_URL) nos parâmetros de NF-e da empresa");
    try {
        Chamada ch;
        // The type decides the wsdl namespace, the message's element, its namespace, the key's
        // element and the path below. They belong together, so a change for one kind of document
        // must cover all five.
        prepara(ch, ehCTe(tipo) ? "http://www.portalfiscal.inf.br/cte/wsdl/CTeConsultaV4"
                                : "http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4");
        pugi::xml_node cons = ch.mensagem.append_child(ehCTe(tipo) ? "consSitCTe" : "consSitNFe");
        cons.append_attribute("xmlns") = nsDocumento(tipo);
        cons.append_attribute("versao") = "4.00";
        cons.append_child("tpAmb").text() = m.ambiente;
        cons.append_child("xServ").text() = "CONSULTAR";
        cons.append_child(ehCTe(tipo) ? "chCTe" : "chNFe").text() = chave.c_str();
        pugi::xml_document r;
        envia(m, ehCTe(tipo) ? "/CTeConsultaV4" : "/NFeConsultaProtocolo4", ch, r);
        // Takes the first cStat and xMotivo in document order, so the reply's own status comes
        // before those of a protocol or event nested after it.
        std::string cStat = filho(r, "cStat"), motivo = filho(r, "xMotivo");
        // Only these codes get a situation word. 101, 135 and 155 all count as cancelled; 110, 301
        // and 302 as denied. Any other code leaves the word empty.
        std::string situacao = cStat == "100" ? "AUTORIZADA"
                               : (cStat == "101" || cStat == "135" || cStat == "155") ? "CANCELADA"
                               : (cStat == "110" || cStat == "301" || cStat == "302") ? "DENEGADA"
                                                                                        : std::string();
        // The third field exists only for a known situation: 100 gives "100|<motivo>|AUTORIZADA",
        // while 217 gives "217|<motivo>" with no trailing delimiter. The separator is the
        // company's, so a reader must split on the same setting.
        return Value(cStat + m.delimitador + motivo + (situacao.empty() ? "" : m.delimitador + situacao));
    } catch (const std::exception& e) {
        // Starts with the same word as the not-configured answer above, so a caller can recognise
        // both failures by one prefix.
        return Value(std::string("EXCEPTION: ") + e.what());
    }
}

// Asks the distribution service for the document of a key; when it comes, keeps its XML
// and marks the received document downloaded. Nothing changes otherwise.
Value exportaXml(RoutineCall& c) {
    // Only the company, the document type and the key are read, at positions 0, 1 and 4; the other
    // declared parameters have no effect.
    sqlite::Session& s = c.session;
    std::string tipo = texto(c.arg(1)), chave = texto(c.arg(4));
    ServicoMDe m = servico(s, c.arg(0));
    // Without an address or a key the routine ends quietly. The caller learns of success only from
    // the stored XML and the XML_DOWNLOAD flag.
    if (m.url.empty() || chave.empty()) return Value();
    // Declared outside the try so that the database work can follow it: request and decoding
    // errors are swallowed, while errors in the statements below reach the caller.
    std::string xml;
    try {
        Chamada ch;
        prepara(ch, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe");
        pugi::xml_node dist = ch.mensagem.append_child("distDFeInt");
        dist.append_attribute("xmlns") = "http://www.portalfiscal.inf.br/nfe";
        dist.append_attribute("versao") = "1.01";
        dist.append_child("tpAmb").text() = m.ambiente;
        dist.append_child("CNPJ").text() = m.cnpj.c_str();
        // The key query is the one part of this message that depends on the document type; the
        // service, the namespace and the version are the same for both.
        dist.append_child(ehCTe(tipo) ? "consChCTe" : "consChNFe")
            .append_child(ehCTe(tipo) ? "chCTe" : "chNFe")
            .text() = chave.c_str();
        pugi::xml_document r;
        envia(m, "/NFeDistribuicaoDFe", ch, r);
        // 138 is the status for "document found"; with any other there is nothing to store. The
        // first docZip of the reply is then decoded from base64 and only afterwards unzipped, the
        // reverse of how it was packed.
        if (filho(r, "cStat") != "138") return Value();
        // docZip: the document in gzip, in base64
        xml = files::descompactaGzip(net::base64Decode(filho(r, "docZip")));
    } catch (const std::exception&) {
        return Value();
    }
    // An empty result must stop here, or the statements below would replace a stored XML with
    // nothing and still mark it downloaded.
    if (xml.empty()) return Value();
    // Delete before insert, so that fetching a key again leaves one row for it instead of two.
    exec(s, "DELETE FROM KALDO_FIS.MDE_XMLNFE WHERE CHAVE = :chave", {{"chave", chave}});
    // Stored as a blob, byte for byte, so the document keeps its own encoding and its signature is
    // not disturbed by a text conversion.
    exec(s,
         "INSERT INTO KALDO_FIS.MDE_XMLNFE (ID_MDE_XMLNFE, CHAVE, ARQUIVO_XML) "
         "VALUES (KALDO_FIS.SQ_MDE_XMLNFE.NEXTVAL, :chave, :xml)",
         {{"chave", chave}, {"xml", data::Blob(xml.begin(), xml.end())}});
    // Last, so that the flag is set only once the XML has been inserted; an error in the insert
    // leaves it unchanged.
    exec(s, "UPDATE KALDO_FIS.MDE_CONSULTARETORNO SET XML_DOWNLOAD = 'S' WHERE CHAVE = :chave", {{"chave", chave}});
    return Value();
}

} // namespace

// Registers the routines on the session under the names the callers' SQL uses. The bodies read
// arguments by position, so the order of each parameter list has to match the c.arg indexes of its
// body. The flag after the list is true where the caller uses the returned value; bodies
// registered with false hand back an empty Value and work through tables, session variables or
// output parameters.
void installPackagesEntrada(sqlite::Session& s) {
    // The supply-flow flag of the session, raised while the purchase-invoice browser lives.
    s.addRoutine(routine("KALDO_MAT.PKG_NOTA_ENTRADA.SET_NOTA_SUPRIMENTO", {{"P_VALOR", ParamDir::In}}, false,
                         [](RoutineCall& c) {
                             // Kept as a session variable under the package's name, so it lasts
                             // between calls and each session has its own.
                             c.session.set("PKG_NOTA_ENTRADA.NOTA_SUPRIMENTO", c.arg(0));
                             return Value();
                         }));
    // The caption (in SITUACAO) and colour name (COR_LABEL) of a situation's check box.
    s.addRoutine(routine("KALDO_NFE.DESCRICAO_SITUACAO_TELAS",
                         {{"SITUACAO", ParamDir::InOut}, {"COR_LABEL", ParamDir::Out}}, false, [](RoutineCall& c) {
                             // The first argument is both input and output: "F" comes back as
                             // "Fechadas", with "clGreen" in the second. The letter is lost after
                             // the call, so a caller that still needs it must keep a copy.
                             auto it = situacoesTelas().find(texto(c.arg(0)));
                             if (it == situacoesTelas().end()) {
                                 // An unknown or null situation leaves the first argument as it
                                 // came and sets only a neutral colour.
                                 c.arg(1) = Value("clBlack");
                             } else {
                                 c.arg(0) = Value(it->second.first);
                                 c.arg(1) = Value(it->second.second);
                             }
                             return Value();
                         }));
    s.addRoutine(routine("KALDO_FIS.PKG_MDE.MANIFESTO_MDE_INDIVIDUAL",
                         {{"PV_MANIFESTO_TIPO", ParamDir::In},
                          {"PV_TIPO_CONSULTA", ParamDir::In},
                          {"PV_CHAVE", ParamDir::In},
                          {"PV_CODIGO_EMPRESA", ParamDir::In},
                          {"PV_JUSTIFICATIVA", ParamDir::In, true}},
                         false, manifesto));
    // The invoice's validation: the divergences it wrote before (open ones) are replaced by
    // what it finds now. A warning: an entry date before the emission. Obligatory: an invoice without items (also one not stored yet),
    // items whose goods value (their total where they have none) differs from the products and
    // services total, a zero total (but for an asset-credit category, whose invoices carry no
    // values), an electronic model without its access key (but for an invoice the company
    // issues), and, when its category requires payable titles, titles missing or not making the
    // invoice's total. Resolved divergences stay.
    s.addRoutine(routine("KALDO_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA", {{"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In}}, false,
                         [](RoutineCall& c) {
                             Value nota = c.arg(0);
                             // Runs before the null test and the checks, so each validation starts
                             // from the resolved rows alone. A null SITUACAO counts as pending
                             // through the NVL and is removed too.
                             exec(c.session, "DELETE FROM KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE SEQUENCIAL_NOTA_ENTRADA = :n "
                                             "AND NVL(SITUACAO, 'P') <> 'R'", {{"n", nota}});
                             if (nota.isNull()) return Value();
                             // Writes one divergence with the two values compared, as text. The
                             // type defaults to "O", obligatory; the one warning passes "A". Rows
                             // start as 'P', which is what lets the next validation delete them.
                             auto diverge = [&](const char* descricao, const std::string& a, const std::string& b,
                                                const char* tipo = "O") {
                                 exec(c.session, "INSERT INTO KALDO_MAT.NOTA_ENTRADA_DIVERGENCIA (ID_NOTA_ENTRADA_DIVERGENCIA, "
                                                 "SEQUENCIAL_NOTA_ENTRADA, DESCRICAO, VALOR_A, VALOR_B, TIPO, SITUACAO) VALUES "
                                                 "(KALDO_MAT.SQ_NOTA_ENTRADA_DIVERGENCIA.NEXTVAL, :n, :d, :a, :b, :t, 'P')",
                                      {{"n", nota}, {"d", Value(descricao)}, {"a", Value(a)}, {"b", Value(b)},
                                       {"t", Value(tipo)}});
                             };
                             // One row with all the figures the checks need, read below by
                             // position. The left joins keep an invoice that has no category or
                             // model, and the NVLs then turn their flags to 0, which switches off
                             // the checks that depend on them. VALOR_MERCADORIA falls back to
                             // VALOR_TOTAL item by item. TRUNC compares days only, so an entry
                             // earlier on the day of emission is no warning, nor is a missing
                             // date.
                             auto r = select(c.session,
                                             "SELECT NVL(N.TOTAL_PRODUTOS, 0) + NVL(N.VALOR_SERVICO, 0), (SELECT COUNT(*) FROM KALDO_MAT.ITEM_ENTRADA I "
                                             "WHERE I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA), "
                                             "(SELECT NVL(SUM(NVL(I.VALOR_MERCADORIA, I.VALOR_TOTAL)), 0) FROM KALDO_MAT.ITEM_ENTRADA I "
                                             "WHERE I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA), NVL(N.VALOR_TOTAL, 0), "
                                             "NVL(C.CREDITO_ICMS_ATIVO_PERMANENTE, 0), NVL(M.ELETRONICO, 0), NVL(C.IMPRIME_NOTA_DEVOLUCAO, 0), "
                                             "N.CHAVE_ACESSO_NFE, NVL(C.OBRIGATORIO_TITULO_PAGAR, 0), "
                                             "(SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_NOTA_ENTRADA = "
                                             "N.SEQUENCIAL_NOTA_ENTRADA), (SELECT NVL(SUM(T.VALOR), 0) FROM KALDO_FIN.TITULO_PAGAR T "
                                             "WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA), "
                                             "CASE WHEN TRUNC(N.DATA_ENTRADA) < TRUNC(N.DATA_EMISSAO) THEN 1 ELSE 0 END "
                                             "FROM KALDO_MAT.NOTA_ENTRADA N LEFT JOIN KALDO_MAT.CATEGORIA_NOTA_ENTRADA C "
                                             "ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA "
                                             "LEFT JOIN KALDO_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = N.ID_MODELO_DOCUMENTO_EFD "
                                             "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :n",
                                             {{"n", nota}});
                             // a header being saved for the first time is not stored yet: it has no items
                             if (r.rows.empty()) {
                                 // With no header there is nothing else to compare, so this is the
                                 // only divergence written.
                                 diverge("Nota de entrada sem itens", "0", "0");
                                 return Value();
                             }
                             const auto& l = r.rows[0];
                             // Money is compared as double, so equality is judged to half a cent:
                             // 100.004 against 100.00 passes, 100.01 against 100.00 is reported.
                             // An index here must follow any change to the SELECT list.
                             const double total = data::valueAsFloat(l[0]), soma = data::valueAsFloat(l[2]),
                                          valor = data::valueAsFloat(l[3]), titulos = data::valueAsFloat(l[10]);
                             const long long itens = data::valueAsInteger(l[1]);
                             // The sums are compared only when there are items; otherwise an empty
                             // invoice would be reported twice for the same cause.
                             if (itens == 0)
                                 diverge("Nota de entrada sem itens", "0", "0");
                             else if (std::abs(soma - total) >= 0.005)
                                 diverge("Total dos itens diferente do total dos produtos", rtl::formatFloat("0.00", soma),
                                         rtl::formatFloat("0.00", total));
                             // Exempts the invoice from the zero-total check only; the items, key
                             // and title checks still apply to it.
                             const bool ativo = data::valueAsInteger(l[4]) == 1;
                             // The limit of half a cent treats a rounding remainder as zero, and
                             // also catches a negative total.
                             if (!ativo && valor < 0.005) diverge("Valor total da nota igual a zero", "0,00", "0,00");
                             // All three must hold: an electronic model, a category whose
                             // IMPRIME_NOTA_DEVOLUCAO is 0, and a blank key. An invoice without a
                             // model passes, as its flag reads 0.
                             if (data::valueAsInteger(l[5]) == 1 && data::valueAsInteger(l[6]) == 0 && texto(l[7]).empty())
                                 diverge("Chave de acesso da nota eletrônica não informada", "", "");
                             // a warning: entered before it was issued
                             if (data::valueAsInteger(l[11]) == 1)
                                 diverge("Data de entrada anterior à data de emissão", "", "", "A");
                             // a category that requires payable titles: the invoice's titles make its total
                             if (data::valueAsInteger(l[8]) == 1) {
                                 // As with the items, a missing set and a wrong sum exclude each
                                 // other, so one problem gives one divergence. The first value is
                                 // what the titles make, the second the invoice's total.
                                 if (data::valueAsInteger(l[9]) == 0)
                                     diverge("Nota de entrada sem títulos a pagar", "0,00", rtl::formatFloat("0.00", valor));
                                 else if (std::abs(titulos - valor) >= 0.005)
                                     diverge("Total dos títulos diferente do total da nota", rtl::formatFloat("0.00", titulos),
                                             rtl::formatFloat("0.00", valor));
                             }
                             return Value();
                         }));
    // The item list in the titles' remarks is not kept by the stand-in.
    for (const char* nome : {"KALDO_FIN.PKG_TITULO_PAGAR.CONCATENA_ITENS_OBS_TITULO",
                             "KALDO_FIN.PKG_TITULO_PAGAR.APAGAR_ITENS_OBS_TITULO"})
        s.addRoutine(routine(nome, {{"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In}}, false,
                             [](RoutineCall&) { return Value(); }));
    // The automatic tax lines of an invoice: one ICMS line over its items at the invoice's
    // ICMS rate, when it has one.
    s.addRoutine(routine("KALDO_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM", {{"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In}},
                         false, [](RoutineCall& c) {
                             // Joins the invoice to its items and groups, so an invoice without
                             // items, or with a null or zero rate, produces no line. Items of
                             // 100.00 and 50.00 at a rate of 12 give a base of 150.00 and a
                             // credited tax of 18.00. The tax is rounded once, on the sum, not per
                             // item.
                             exec(c.session,
                                  "INSERT INTO KALDO_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, "
                                  "CODIGO_TIPO_TRIBUTACAO, CODIGO_NATUREZA_OPERACAO, BASE_CALCULO, ALIQUOTA, IMPOSTO_CREDITADO, ORIGEM) "
                                  "SELECT N.SEQUENCIAL_NOTA_ENTRADA, 1, 1, N.CODIGO_NATUREZA_OPERACAO, SUM(I.VALOR_TOTAL), "
                                  "N.ALIQUOTA_ICMS, ROUND(SUM(I.VALOR_TOTAL) * N.ALIQUOTA_ICMS / 100, 2), 'A' "
                                  "FROM KALDO_MAT.NOTA_ENTRADA N JOIN KALDO_MAT.ITEM_ENTRADA I "
                                  "ON I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA "
                                  "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :n AND NVL(N.ALIQUOTA_ICMS, 0) > 0 "
                                  "GROUP BY N.SEQUENCIAL_NOTA_ENTRADA, N.CODIGO_NATUREZA_OPERACAO, N.ALIQUOTA_ICMS",
                                  {{"n", c.arg(0)}});
                             // Oracle does not allow a sequence's NEXTVAL in a grouped SELECT, so
                             // the insert leaves the key null and this step fills it. The IS NULL
                             // condition keeps the keys that the invoice's other lines already
                             // have.
                             exec(c.session,
                                  "UPDATE KALDO_MAT.TRIBUTACAO_ENTRADA SET SEQUENCIAL_TRIBUTACAO_ENTRADA = "
                                  "KALDO_MAT.SQ_TRIBUTACAO_ENTRADA.NEXTVAL WHERE SEQUENCIAL_NOTA_ENTRADA = :n "
                                  "AND SEQUENCIAL_TRIBUTACAO_ENTRADA IS NULL",
                                  {{"n", c.arg(0)}});
                             return Value();
                         }));
    // Invoice items from a delivered purchase order: one item per order item still to be
    // received, for the quantity left; the order items count it as received. Without an
    // order, from every order the invoice delivers.
    s.addRoutine(routine("KALDO_MAT.PKG_ITEM_ENTRADA.GERA_ITEM_ENTRADA",
                         {{"P_SEQUENCIAL_NOTA", ParamDir::In},
                          {"P_ANO", ParamDir::In, true, Value()},
                          {"P_ORDEM", ParamDir::In, true, Value()}},
                         false, [](RoutineCall& c) {
                             // Either part missing means "all orders": the routine lists the
                             // orders delivered to the invoice and runs itself once for each, with
                             // the year and number filled in.
                             if (c.arg(1).isNull() || c.arg(2).isNull()) {
                                 data::ResultSet ordens =
                                     select(c.session,
                                            "SELECT ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE "
                                            "WHERE SEQUENCIAL_NOTA_ENTRADA = :n ORDER BY ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA",
                                            {{"n", c.arg(0)}});
                                 // Looks up its own registration, so the name must be spelled
                                 // exactly as in the addRoutine above.
                                 const sqlite::Routine* r =
                                     c.session.findRoutine("KALDO_MAT.PKG_ITEM_ENTRADA.GERA_ITEM_ENTRADA");
                                 for (const auto& linha : ordens.rows) {
                                     // Declared before the call object, so that the arguments are
                                     // still there while the body runs.
                                     std::vector<Value> args{c.arg(0), linha.at(0), linha.at(1)};
                                     RoutineCall uma{c.session, args};
                                     // The null test stops endless recursion: a row lacking the
                                     // year or the number would enter the listing branch again and
                                     // find the same rows.
                                     if (!args[1].isNull() && !args[2].isNull()) r->body(uma);
                                 }
                                 return Value();
                             }
                             // Binds for the insert only; the update below has no :n and gets its
                             // own pair.
                             Binds chave{{"n", c.arg(0)}, {"a", c.arg(1)}, {"o", c.arg(2)}};
                             // Takes just what is still open: 10 ordered and 4 received give an
                             // item of 6, and at 2.50 a total of 15.00. Items already received in
                             // full are skipped. The warehouse comes from the material's record,
                             // not from the order.
                             exec(c.session,
                                  "INSERT INTO KALDO_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
                                  "CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) "
                                  "SELECT KALDO_MAT.SQ_ITEM_ENTRADA.NEXTVAL, :n, I.CODIGO_MATERIAL, "
                                  "(SELECT M.CODIGO_ALMOXARIFADO FROM KALDO_MAT.MATERIAL M "
                                  "WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL), "
                                  "I.QUANTIDADE - NVL(I.QUANTIDADE_RECEBIDA, 0), I.VALOR_UNITARIO, "
                                  "ROUND((I.QUANTIDADE - NVL(I.QUANTIDADE_RECEBIDA, 0)) * I.VALOR_UNITARIO, 2) "
                                  "FROM KALDO_MAT.ITEM_COMPRA I WHERE I.ANO_ORDEM_COMPRA = :a "
                                  "AND I.NUMERO_ORDEM_COMPRA = :o AND NVL(I.QUANTIDADE_RECEBIDA, 0) < I.QUANTIDADE",
                                  chave);
                             // Has to follow the insert, which works out the open quantity from
                             // the old QUANTIDADE_RECEBIDA; in the other order no item would be
                             // left to insert. It also means that a second run for the same order
                             // adds nothing.
                             exec(c.session,
                                  "UPDATE KALDO_MAT.ITEM_COMPRA SET QUANTIDADE_RECEBIDA = QUANTIDADE "
                                  "WHERE ANO_ORDEM_COMPRA = :a AND NUMERO_ORDEM_COMPRA = :o",
                                  {{"a", c.arg(1)}, {"o", c.arg(2)}});
                             return Value();
                         }));
    // An item's cost distribution follows a new share of the invoice's discount and expenses:
    // the change of the item's value goes to its last cost object.
    s.addRoutine(routine("KALDO_MAT.PKG_ITEM_ENTRADA.ATUALIZAR_DISTRIBUICAO_FINANC",
                         {{"P_SEQUENCIAL_ITEM_ENTRADA", ParamDir::In},
                          {"P_OLD_DESCONTO_NOTA", ParamDir::In},
                          {"P_OLD_DESPESAS_ACESSORIAS", ParamDir::In},
                          {"P_NEW_DESCONTO_NOTA", ParamDir::In},
                          {"P_NEW_DESPESAS_ACESSORIAS", ParamDir::In}},
                         false, [](RoutineCall& c) {
                             // A null amount counts as zero, so an item that had no discount or
                             // expenses before gives the full new amount as the change.
                             auto num = [](const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); };
                             // Expenses raise the item's cost and a discount lowers it. Discount
                             // from 10 to 4 and expenses from 5 to 8 give (8 - 5) - (4 - 10) = 9
                             // to add.
                             double delta = (num(c.arg(4)) - num(c.arg(2))) - (num(c.arg(3)) - num(c.arg(1)));
                             // Nothing to move when both are unchanged or cancel out, for example
                             // when both rise by 5.
                             if (delta == 0) return Value();
                             // Cost objects are tied to an item by invoice, material and
                             // warehouse, hence the join. "Last" is the highest id. When the item
                             // has no cost object the subquery is null, no row matches and the
                             // change is not recorded anywhere.
                             exec(c.session,
                                  "UPDATE KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET VALOR = NVL(VALOR, 0) + :d "
                                  "WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = (SELECT MAX(O.ID_OBJETO_CUSTO_ITEM_ENTRADA) "
                                  "FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA O JOIN KALDO_MAT.ITEM_ENTRADA I "
                                  "ON I.SEQUENCIAL_NOTA_ENTRADA = O.SEQUENCIAL_NOTA_ENTRADA AND I.CODIGO_MATERIAL = O.CODIGO_MATERIAL "
                                  "AND I.CODIGO_ALMOXARIFADO = O.CODIGO_ALMOXARIFADO WHERE I.SEQUENCIAL_ITEM_ENTRADA = :i)",
                                  {{"d", Value(delta)}, {"i", c.arg(0)}});
                             return Value();
                         }));
    // A material's average unit cost in a company up to a date: its closed entries' value over
    // their stock quantity (0 without entries).
    s.addRoutine(routine("KALDO_MAT.CUSTO_MEDIO",
                         {{"P_CODIGO_MATERIAL", ParamDir::In}, {"P_DATA", ParamDir::In}, {"P_CODIGO_EMPRESA", ParamDir::In}},
                         true, [](RoutineCall& c) {
                             // A weighted average: 100.00 for 10 units and 150.00 for 5 give 250 /
                             // 15, not the mean of the two prices. NULLIF turns a zero quantity
                             // into null instead of a division error. The limit date itself is
                             // included.
                             Value v = first(select(c.session,
                                                    "SELECT SUM(I.VALOR_TOTAL) / NULLIF(SUM(I.QUANTIDADE_UND), 0) "
                                                    "FROM KALDO_MAT.ITEM_ENTRADA I JOIN KALDO_MAT.NOTA_ENTRADA N "
                                                    "ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA "
                                                    "WHERE I.CODIGO_MATERIAL = :m AND N.CODIGO_EMPRESA = :e "
                                                    "AND N.SITUACAO = 'F' AND N.DATA_ENTRADA <= :d",
                                                    {{"m", c.arg(0)}, {"d", c.arg(1)}, {"e", c.arg(2)}}));
                             // Null stands both for no closed entries and for a quantity of zero;
                             // callers get a number in either case.
                             return v.isNull() ? Value(0.0) : v;
                         }));
    // The value of a material's items in an invoice less their share of the invoice's discount.
    s.addRoutine(routine("KALDO_MAT.CALCULA_VALOR_UNITARIO",
                         {{"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In},
                          {"P_CODIGO_MATERIAL", ParamDir::In},
                          {"P_DESCONTOS", ParamDir::In},
                          {"P_TOTAL_PRODUTOS", ParamDir::In}},
                         true, [](RoutineCall& c) {
                             auto num = [](const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); };
                             // Sums all the lines of the material in the invoice, so a material
                             // entered twice counts as one value. Despite the routine's name,
                             // nothing is divided by a quantity.
                             double valor = num(first(select(c.session,
                                                             "SELECT NVL(SUM(VALOR_TOTAL), 0) FROM KALDO_MAT.ITEM_ENTRADA "
                                                             "WHERE SEQUENCIAL_NOTA_ENTRADA = :n AND CODIGO_MATERIAL = :m",
                                                             {{"n", c.arg(0)}, {"m", c.arg(1)}})));
                             double total = num(c.arg(3));
                             // The discount is shared in proportion to value: 200.00 of a 600.00
                             // total with a discount of 30.00 gives 200 - 10 = 190.00. A null,
                             // zero or negative total returns the value undiscounted, which also
                             // avoids dividing by zero. The result is not rounded.
                             return Value(total > 0 ? valor - valor * num(c.arg(2)) / total : valor);
                         }));
    // The invoice's automatic financial distribution: its items' cost distribution summed by
    // budget item and cost object replaces the rows of origin 'A'.
    s.addRoutine(routine("KALDO_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_NOTA_FRETE", {{"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In}},
                         false, [](RoutineCall& c) {
                             // The same bind serves both statements, and :n appears twice in the
                             // insert.
                             Binds nota{{"n", c.arg(0)}};
                             // Clears the earlier automatic rows first, so the routine can be
                             // repeated without doubling them. Rows of any other origin stay.
                             exec(c.session,
                                  "DELETE FROM KALDO_MAT.NOTA_ENTRADA_CUSTO WHERE SEQUENCIAL_NOTA_ENTRADA = :n "
                                  "AND ORIGEM = 'A'",
                                  nota);
                             // The grouping sits in the inner query because Oracle refuses NEXTVAL
                             // beside a GROUP BY. X.* is matched to the insert's columns by
                             // position, so the order inside must stay SEQ, CODIGO_EMPENHO,
                             // CODIGO_OBJETO_CUSTO, VALOR, ORIGEM.
                             exec(c.session,
                                  "INSERT INTO KALDO_MAT.NOTA_ENTRADA_CUSTO (ID_NOTA_ENTRADA_CUSTO, SEQUENCIAL_NOTA_ENTRADA, "
                                  "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR, ORIGEM) "
                                  "SELECT KALDO_MAT.SQ_NOTA_ENTRADA_CUSTO.NEXTVAL, X.* FROM (SELECT :n SEQ, O.CODIGO_EMPENHO, "
                                  "O.CODIGO_OBJETO_CUSTO, SUM(O.VALOR) VALOR, 'A' ORIGEM "
                                  "FROM KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA O WHERE O.SEQUENCIAL_NOTA_ENTRADA = :n "
                                  "GROUP BY O.CODIGO_EMPENHO, O.CODIGO_OBJETO_CUSTO) X",
                                  nota);
                             return Value();
                         }));
    // The stand-in keeps no payment forms of the orders.
    s.addRoutine(routine("KALDO_MAT.PKG_ORDEM_COMPRA.CONCATENA_FORMA_PAGAMENTO",
                         {{"P_NUMERO_ORDEM_COMPRA", ParamDir::In}, {"P_ANO_ORDEM_COMPRA", ParamDir::In}}, true,
                         [](RoutineCall&) { return Value(); }));
    // The purchase conversion factor of a material's unit: its conversion's factor, 1 without one.
    s.addRoutine(routine("KALDO_MAT.F_FATOR_CONVERSAO_COMPRA", {{"P_CODIGO_MATERIAL", ParamDir::In}, {"P_UNIDADE", ParamDir::In}},
                         true, [](RoutineCall& c) {
                             // MAX yields one row even when nothing matches, and takes the largest
                             // factor if a unit has several conversions.
                             Value f = first(select(c.session,
                                                    "SELECT MAX(FATOR_CONVERSAO) FROM KALDO_MAT.CONVERSAO_UNIDADE "
                                                    "WHERE CODIGO_MATERIAL = :m AND UNIDADE_MEDIDA_CONVERSAO = :u",
                                                    {{"m", c.arg(0)}, {"u", c.arg(1)}}));
                             // Without a conversion the quantity is to stay as it is, hence 1 and
                             // not 0.
                             return f.isNull() ? Value(1.0) : f;
                         }));
    // The purchase unit of a material on an invoice: its default purchase conversion, else
    // the material's own unit.
    s.addRoutine(routine("KALDO_MAT.F_UNIDADE_COMPRA",
                         {{"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In}, {"P_CODIGO_MATERIAL", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             // The material alone decides; the invoice argument is not read. If
                             // several conversions are flagged as default, MIN always picks the
                             // first in text order, so the answer does not vary from call to call.
                             Value u = first(select(c.session,
                                                    "SELECT MIN(UNIDADE_MEDIDA_CONVERSAO) FROM KALDO_MAT.CONVERSAO_UNIDADE "
                                                    "WHERE CODIGO_MATERIAL = :m AND UNIDADE_DEFAULT = 1",
                                                    {{"m", c.arg(1)}}));
                             if (!u.isNull()) return u;
                             // Reached only when the aggregate above gave null, that is, when the
                             // material has no default conversion with a unit.
                             return first(select(c.session,
                                                 "SELECT CODIGO_UNIDADE_MEDIDA FROM KALDO_MAT.MATERIAL WHERE CODIGO_MATERIAL = :m",
                                                 {{"m", c.arg(1)}}));
                         }));
    // Received quantities of the orders delivered to an invoice: per order item, what the
    // invoices of that order hold of its material, at most the ordered quantity. Running it
    // again gives the same quantities.
    s.addRoutine(routine("KALDO_MAT.PKG_NOTA_ENTRADA.ATUALIZAORDEMCOMPRA", {{"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In}},
                         false, [](RoutineCall& c) {
                             // Recomputes the quantity from the stored items instead of adding to
                             // it. The EXISTS limits the update to orders delivered to this
                             // invoice, but the sum covers all invoices of those orders: 10
                             // ordered, with 6 on one invoice and 7 on another, gives 13 and is
                             // held at 10. An order item whose material is on no such invoice goes
                             // back to 0.
                             exec(c.session,
                                  "UPDATE KALDO_MAT.ITEM_COMPRA I SET QUANTIDADE_RECEBIDA = (SELECT CASE WHEN "
                                  "NVL(SUM(IE.QUANTIDADE), 0) > I.QUANTIDADE THEN I.QUANTIDADE ELSE NVL(SUM(IE.QUANTIDADE), 0) END "
                                  "FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE E JOIN KALDO_MAT.ITEM_ENTRADA IE "
                                  "ON IE.SEQUENCIAL_NOTA_ENTRADA = E.SEQUENCIAL_NOTA_ENTRADA "
                                  "WHERE E.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA AND E.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA "
                                  "AND IE.CODIGO_MATERIAL = I.CODIGO_MATERIAL) "
                                  "WHERE EXISTS (SELECT 1 FROM KALDO_MAT.ORDEM_COMPRA_ENTREGUE E WHERE E.SEQUENCIAL_NOTA_ENTRADA = :n "
                                  "AND E.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA AND E.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA)",
                                  {{"n", c.arg(0)}});
                             return Value();
                         }));
    // DIFAL of an entry item: the base is the goods value (or the typed base when released);
    // the value is the rate differential on the base, in cents.
    s.addRoutine(routine("KALDO_MAT.PKG_ITEM_ENTRADA.CALCULA_BASE_DIF_ALIQUOTA",
                         {{"P_FORMA_CALCULO_DIFAL", ParamDir::In, true},
                          {"P_VALOR_MERCADORIA", ParamDir::In},
                          {"P_DIFERENCIAL_ALIQUOTA", ParamDir::In},
                          {"P_ALIQUOTA_ESTADO_ORIGEM", ParamDir::In},
                          {"P_ALIQUOTA_ICMS_INTERNO", ParamDir::In},
                          {"P_LIBERA_BASE_DIF_ALIQUOTA", ParamDir::In},
                          {"P_BASE_DIFERENCIAL_ALIQUOTA", ParamDir::In, true}},
                         true, [](RoutineCall& c) {
                             auto num = [](const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); };
                             // Reads three of the seven arguments: the release flag at 5, the
                             // typed base at 6 and the goods value at 1. With the flag at 1 a null
                             // typed base gives 0; it does not fall back to the goods value.
                             return Value(num(c.arg(5)) == 1 ? num(c.arg(6)) : num(c.arg(1)));
                         }));
    s.addRoutine(routine("KALDO_MAT.PKG_ITEM_ENTRADA.CALCULA_VALOR_DIF_ALIQUOTA",
                         {{"P_FORMA_CALCULO_DIFAL", ParamDir::In, true},
                          {"P_VALOR_MERCADORIA", ParamDir::In},
                          {"P_BASE_DIFERENCIAL_ALIQUOTA", ParamDir::In},
                          {"P_DIFERENCIAL_ALIQUOTA", ParamDir::In},
                          {"P_ALIQUOTA_ICMS_INTERNO", ParamDir::In},
                          {"P_ALIQUOTA_ESTADO_ORIGEM", ParamDir::In}},
                         true, [](RoutineCall& c) {
                             auto num = [](const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); };
                             // The differential comes ready in argument 3; the two rates and the
                             // calculation form are accepted but not used. A base of 1000.00 with
                             // a differential of 6 gives 60.00. The -2 rounds to two decimals.
                             return Value(rtl::roundTo(num(c.arg(2)) * num(c.arg(3)) / 100, -2));
                         }));
    // An apportionment table applied to an entry item (invoice, material, warehouse): one
    // distribution line per table entry, its percentage of the item's total in cents, the
    // last entry taking what rounding left.
    s.addRoutine(routine("KALDO_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_DISTRIBUICAO_ENTRADA",
                         {{"P_ID_TABELA_RATEIO", ParamDir::In},
                          {"P_CODIGO_ALMOXARIFADO", ParamDir::In},
                          {"P_CODIGO_MATERIAL", ParamDir::In},
                          {"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In}},
                         false, [](RoutineCall& c) {
                             auto num = [](const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); };
                             // The amount to share out includes the expenses and the freight as
                             // well as the item's total. SUM makes one value of several matching
                             // items, and null when there is none.
                             auto t = select(c.session,
                                             "SELECT SUM(NVL(VALOR_TOTAL, 0) + NVL(DESPESAS_ACESSORIAS, 0) + "
                                             "NVL(VALOR_FRETE, 0)) FROM KALDO_MAT.ITEM_ENTRADA WHERE "
                                             "SEQUENCIAL_NOTA_ENTRADA = :n AND CODIGO_MATERIAL = :m AND "
                                             "CODIGO_ALMOXARIFADO = :a",
                                             {{"n", c.arg(3)}, {"m", c.arg(2)}, {"a", c.arg(1)}});
                             // An item that is not found counts as 0, so the lines are still
                             // written, each with a value of zero.
                             double total = t.rows.empty() ? 0 : num(t.rows[0][0]);
                             // The order is part of the result, because the last row receives the
                             // remainder.
                             auto r = select(c.session,
                                             "SELECT CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, NVL(PERCENTUAL, 0) FROM "
                                             "KALDO_GER.TABELA_RATEIO_ITEM WHERE ID_TABELA_RATEIO = :r "
                                             "ORDER BY ID_TABELA_RATEIO_ITEM",
                                             {{"r", c.arg(0)}});
                             // Raised before the first insert, so an empty table leaves no partial
                             // distribution behind.
                             if (r.rows.empty()) throw data::DatabaseError("ORA-20001", "Tabela de rateio sem itens.");
                             double resto = total;
                             for (size_t i = 0; i < r.rows.size(); ++i) {
                                 // The last entry ignores its own percentage and takes what is
                                 // left, so the lines add up to the total. With 100.00 and three
                                 // entries of 33.33, the lines are 33.33, 33.33 and 33.34. If the
                                 // percentages make only 80, as in 50 and 30, the second line
                                 // still gets 50.00.
                                 double v = i + 1 == r.rows.size()
                                                ? rtl::simpleRoundTo(resto, -2)
                                                : rtl::simpleRoundTo(total * num(r.rows[i][2]) / 100, -2);
                                 // Subtracts the rounded value, not the exact share; that is how
                                 // the rounding differences gather for the last entry.
                                 resto -= v;
                                 // The query returns CODIGO_EMPENHO first and the cost object
                                 // second, while the insert names them the other way round; the
                                 // binds :e and :o put each in its place.
                                 exec(c.session,
                                      "INSERT INTO KALDO_MAT.OBJETO_CUSTO_ITEM_ENTRADA (ID_OBJETO_CUSTO_ITEM_ENTRADA, "
                                      "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, "
                                      "CODIGO_EMPENHO, VALOR) VALUES (KALDO_MAT.SQ_OBJETO_CUSTO_ITEM_ENTRADA.NEXTVAL, :n, "
                                      ":m, :a, :o, :e, :v)",
                                      {{"n", c.arg(3)}, {"m", c.arg(2)}, {"a", c.arg(1)}, {"o", r.rows[i][1]},
                                       {"e", r.rows[i][0]}, {"v", Value(v)}});
                             }
                             return Value();
                         }));
    // The social-security withholding of an entry item: the principal retention (base x rate)
    // and the additional one (the three special-retirement bases x their rates), each in cents.
    s.addRoutine(routine("KALDO_MAT.PKG_ITEM_ENTRADA.CALCULAR_IMPOSTOS_PREVIDENCIA",
                         {{"P_PREV_BASE_CALCULO"}, {"P_PREV_ALIQUOTA"}, {"P_PREV_BASE_15_ANOS"},
                          {"P_PREV_ALIQUOTA_15_ANOS"}, {"P_PREV_BASE_20_ANOS"}, {"P_PREV_ALIQUOTA_20_ANOS"},
                          {"P_PREV_BASE_25_ANOS"}, {"P_PREV_ALIQUOTA_25_ANOS"}, {"P_VALOR_PRINCIPAL", ParamDir::InOut},
                          {"P_VALOR_ADICIONAL", ParamDir::InOut}},
                         false, [](RoutineCall& c) {
                             auto num = [](const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); };
                             // `b` and `a` are the argument positions of a base and its rate; a
                             // null in either gives 0. Each product is rounded to cents by itself.
                             auto parte = [&](int b, int a) {
                                 return rtl::simpleRoundTo(num(c.arg(b)) * num(c.arg(a)) / 100, -2);
                             };
                             // Both outputs are overwritten whatever they held before. A base of
                             // 1000.00 at a rate of 11 gives a principal of 110.00.
                             c.arg(8) = Value(parte(0, 1));
                             // The three parts are rounded before they are added, so the sum can
                             // differ from rounding once: three parts of 0.004 give 0.00, not
                             // 0.01.
                             c.arg(9) = Value(parte(2, 3) + parte(4, 5) + parte(6, 7));
                             return Value();
                         }));
    // The lots of an entry item when it has none: one lot of quantity 0 for the material's
    // product in its own unit, when there is exactly one such product.
    s.addRoutine(routine("KALDO_MAT.PKG_LOTE_VALIDADE.GERA_LOTE_VALIDADE",
                         {{"P_SEQUENCIAL_ITEM_ENTRADA"}, {"P_CODIGO_MATERIAL"}}, false, [](RoutineCall& c) {
                             // The join keeps only products sold in the same unit as the
                             // material's, so a boxed product of the same material does not count
                             // as a candidate.
                             auto r = select(c.session,
                                             "SELECT P.SEQUENCIAL_PRODUTO FROM KALDO_VEN.PRODUTO P JOIN KALDO_MAT.MATERIAL M "
                                             "ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL AND M.CODIGO_UNIDADE_MEDIDA = "
                                             "P.CODIGO_UNIDADE_MEDIDA WHERE P.CODIGO_MATERIAL = :m",
                                             {{"m", c.arg(1)}});
                             // With no product, or with several, there is no clear choice and no
                             // lot is created.
                             if (r.rows.size() != 1) return Value();
                             // The NOT EXISTS makes the insert do nothing when the item already
                             // has a lot, so the routine can be called again without adding a
                             // second one.
                             exec(c.session,
                                  "INSERT INTO KALDO_MAT.LOTE_VALIDADE (ID_LOTE_VALIDADE, SEQUENCIAL_ITEM_ENTRADA, "
                                  "SEQUENCIAL_PRODUTO, QUANTIDADE) SELECT KALDO_MAT.SQ_LOTE_VALIDADE.NEXTVAL, :i, :p, 0 "
                                  "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KALDO_MAT.LOTE_VALIDADE "
                                  "WHERE SEQUENCIAL_ITEM_ENTRADA = :i)",
                                  {{"i", c.arg(0)}, {"p", r.rows[0][0]}});
                             return Value();
                         }));
    // A product's quantity in its material's stock unit: boxes count their contents.
    s.addRoutine(routine("KALDO_VEN.PKG_CONTA_CORRENTE_PRODUTO.QUANTIDADE_CONVERTIDA",
                         {{"P_SEQUENCIAL_PRODUTO"}, {"P_QUANTIDADE"}}, true, [](RoutineCall& c) {
                             auto num = [](const Value& v) { return v.isNull() ? 0.0 : data::valueAsFloat(v); };
                             // The factor is 1 when the product's unit is the material's, else the
                             // box quantity, or 1 when that is not filled in. With the left join a
                             // product whose material is not found still gives a row and takes the
                             // box quantity, as a null unit matches nothing.
                             auto r = select(c.session,
                                             "SELECT CASE WHEN P.CODIGO_UNIDADE_MEDIDA = M.CODIGO_UNIDADE_MEDIDA THEN 1 "
                                             "ELSE NVL(P.QUANTIDADE_CAIXA, 1) END FROM KALDO_VEN.PRODUTO P "
                                             "LEFT JOIN KALDO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL "
                                             "WHERE P.SEQUENCIAL_PRODUTO = :p",
                                             {{"p", c.arg(0)}});
                             // An unknown product leaves the quantity unchanged.
                             double fator = r.rows.empty() ? 1 : num(r.rows[0][0]);
                             // 3 boxes of 12 give 36; a null quantity gives 0.
                             return Value(num(c.arg(1)) * fator);
                         }));
    // A CT-e owes DIFAL when its issuer is in another state than the company: 1, else 0.
    s.addRoutine(routine("KALDO_MAT.PKG_ITEM_ENTRADA.CALCULA_DIFAL_CTE", {{"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In}}, true,
                         [](RoutineCall& c) {
                             // The count is 1 or 0 for an invoice with its supplier and company.
                             // If either state is null, the <> is not true and the row is not
                             // counted, so the answer is 0. The document's model is not tested
                             // here, so the caller has to know that it is a CT-e.
                             auto r = select(c.session,
                                             "SELECT COUNT(*) FROM KALDO_MAT.NOTA_ENTRADA N "
                                             "JOIN KALDO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "
                                             "JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                                             "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :n AND F.UF <> E.UF",
                                             {{"n", c.arg(0)}});
                             return Value(r.rows.empty() || data::valueAsInteger(r.rows[0][0]) == 0 ? 0 : 1);
                         }));
    // The number of a purchase invoice's payable title: the invoice number, with the
    // complement number when the invoice has one, and "/" and the title's order when the
    // company numbers the titles of an invoice.
    s.addRoutine(routine("KALDO_FIN.COMPLEMENTO_TITULO",
                         {{"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In},
                          {"P_COMPLEMENTO_TITULO", ParamDir::In, true},
                          {"P_NUMERO_COMPLEMENTO", ParamDir::In, true},
                          {"P_COMPLEMENTO_TITULO_NUMERO", ParamDir::Out}},
                         false, [](RoutineCall& c) {
                             // The second column counts the titles already stored for the invoice;
                             // the numbering below depends on it.
                             auto r = select(c.session,
                                             "SELECT N.NOTA_ENTRADA, (SELECT COUNT(*) FROM KALDO_FIN.TITULO_PAGAR T "
                                             "WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) "
                                             "FROM KALDO_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = :n",
                                             {{"n", c.arg(0)}});
                             // Without the invoice there is no number to build on, so the routine
                             // raises instead of returning an empty one.
                             if (r.rows.empty()) throw std::runtime_error("ORA-20002: Nota de entrada não encontrada");
                             std::string numero = texto(r.rows[0][0]);
                             // A complement of 0 is treated like a missing one, and no dash is
                             // added.
                             if (!c.arg(2).isNull() && data::valueAsInteger(c.arg(2)) != 0)
                                 numero += "-" + texto(c.arg(2));
                             // Stored titles plus one, so the number must be asked for before the
                             // new title is inserted. Invoice 1234 with complement 2 and two
                             // stored titles gives "1234-2/3"; without numbering it is "1234-2".
                             if (!c.arg(1).isNull() && data::valueAsInteger(c.arg(1)) == 1)
                                 numero += "/" + std::to_string(data::valueAsInteger(r.rows[0][1]) + 1);
                             // The result goes out through the fourth parameter; the return value
                             // carries nothing.
                             c.arg(3) = Value(numero);
                             return Value();
                         }));
    // The payment date of a withheld tax's title follows its invoice's titles; the stand-in
    // keeps no such dates.
    s.addRoutine(routine("KALDO_FIN.PKG_TITULO_PAGAR.ATUALIZAIMPOSTOTITULODATAPGTO",
                         {{"P_SEQUENCIAL_NOTA_ENTRADA", ParamDir::In},
                          {"P_SEQUENCIAL_TRIBUTACAO_ENTRADA", ParamDir::In, true},
                          {"P_CODIGO_EMPRESA", ParamDir::In, true}},
                         false, [](RoutineCall&) { return Value(); }));
    // situacaoChave reads company, type and key at positions 0, 1 and 2, in this order.
    s.addRoutine(routine("KALDO_FIS.PKG_MDE.FN_SITUACAO_CHAVE",
                         {{"PN_COD_EMPRESA", ParamDir::In}, {"PV_TIPO_CONSULTA", ParamDir::In}, {"PV_CHAVE", ParamDir::In}},
                         true, situacaoChave));
    // exportaXml depends on the key being the fifth parameter. The date, number, NSU and handle
    // are there for the callers' signature, and removing one placed before PV_CHAVE would shift
    // the key's position.
    s.addRoutine(routine("KALDO_FIS.PKG_MDE.PR_EXPORTA_XML",
                         {{"PN_CODIGO_EMPRESA", ParamDir::In},
                          {"PV_TIPO_CONSULTA", ParamDir::In},
                          {"PV_DHEMI", ParamDir::In, true},
                          {"PV_NNF", ParamDir::In, true},
                          {"PV_CHAVE", ParamDir::In},
                          {"PV_NSU", ParamDir::In, true},
                          {"PV_HANDLE", ParamDir::In, true}},
                         false, exportaXml));
}

} // namespace standin
