/*
 * Talks to the boleto service in three flows: registering titles, printing them one by one, and
 * printing a batch into one PDF. Sending posts one boleto per request and writes the returned id
 * into the title row. Both print flows start from that stored id, so a title has to be sent before
 * it can be printed. Printing checks what the service knows of the ids, asks for a print protocol,
 * waits a fixed time and downloads the PDF under that protocol. Requests are built by
 * CabecalhoPlugBoleto and leave through envia, and each step judges the HTTP status itself. The
 * configuration is looked up anew on each use.
 */
#include "receivables/U_PlugBoleto.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "framework/routines/Consulta.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/files/FileIO.h"
#include "platform/files/Folders.h"
#include "platform/files/Settings.h"
#include "platform/files/Shell.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"
#include "receivables/RespostaPlugBoleto.h"
#include "receivables/U_MapeamentoDadosPlugBoleto.h"

using data::Value;
using nlohmann::json;

namespace {

// Borrowed, not owned: whoever sets it must keep the object alive until it is replaced or reset to
// null. While it is null the settings of the installation are read.
const ConfiguracaoPlugBoleto* configuracaoDefinida = nullptr;
const char kServico[] = "PlugBoleto";

// An absent column and a NULL both give "", so callers need just an empty() test and a dataset
// without the column raises nothing.
std::string campo(const data::Dataset& d, const char* nome) {
    const data::Field* f = d.findField(nome);
    return !f || f->isNull() ? std::string() : f->asString();
}

// Common exit for requests. Callers look at resp.status because the same code means different
// things per step: a 400 is an outcome of one title when sending but an HttpError when printing.
net::Response envia(net::Request r) {
    r.service = kServico;
    r.errorFromStatus = 0;
    r.timeout = std::chrono::milliseconds(configuracaoPlugBoleto().tempoLimiteMs);
    return net::send(r);
}

// The body as the service reads it: one byte per character.
std::string corpo(const std::string& utf8) {
    // Expects valid UTF-8 and shrinks it to one byte per character.
    std::string latin1;
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = utf8[i];
        if (c < 0x80) latin1 += char(c);
        else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            // Two-byte sequence: five bits of the lead byte and six of the next. "ç" is C3 A7, so
            // 03 shifted by six gives C0, and adding 27 gives E7, its Latin-1 code.
            latin1 += char(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            // Longer sequences have no one-byte form. The loop then skips their continuation bytes
            // (those of the form 10xxxxxx), so the three bytes of a euro sign give one "?" and not
            // three.
            latin1 += '?';
            while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) ++i;
        }
    }
    return latin1;
}

std::string numeroNosso(const data::Dataset& t) { return campo(t, "NUMERO_TITULO_BANCO"); }

// A status no step answers: a refused access (a wrong token), the service down or another
// error. Every title would fail alike, so the run stops here with the reason.
[[noreturn]] void falhaServico(int status, const std::string& quando) {
    // quando is a phrase that begins with "ao", such as "ao imprimir o boleto 77", so it reads on
    // directly after the status.
    const std::string http = " (HTTP " + std::to_string(status) + ") " + quando;
    if (status == 401)
        throw rtl::Exception("O serviço de boletos recusou o acesso desta instalação" + http +
                             ": confira o CNPJ e o token da software house nas configurações do PlugBoleto.");
    // The order of the tests matters little for 401, but what is neither 401 nor 5xx, for instance
    // 302 or 404, falls through to the general message below.
    if (status >= 500)
        throw rtl::Exception("O serviço de boletos está indisponível no momento" + http +
                             ". Tente novamente mais tarde.");
    throw rtl::Exception("O serviço de boletos respondeu com um erro inesperado" + http + ".");
}

// A reply of the service the client cannot read, said with the step it answered.
[[noreturn]] void respostaIlegivel(const std::exception& e, const std::string& quando) {
    // The final full stop is taken off so the step can be joined to the sentence, and one is put
    // back at the end.
    std::string t = e.what();
    if (!t.empty() && t.back() == '.') t.pop_back();
    throw rtl::Exception(t + " " + quando + ".");
}

// What the service answered is stored at once, between its calls. A title gone meanwhile
// stops the run: its boleto, registered, must be written off at the service.
void GravarIntegracaoPlugBoleto(const std::string& id, const Value& titulo, const std::string& remessa) {
    // Declared outside the lambda because the row count is judged after the update has finished.
    long long gravados = 0;
    U_KALDO::detail::semTransacao([&] {
        data::Query q;
        q.sql = {"UPDATE KALDO_FIN.TITULO_RECEBER SET ID_INTEGRACAO_PLUGBOLETO = :ID, TIPO_REMESSA = :REMESSA",
                 " WHERE SEQUENCIAL_TITULO_RECEBER = :TITULO"};
        q.paramByName("ID").setValue(Value(id));
        q.paramByName("REMESSA").setValue(Value(remessa));
        q.paramByName("TITULO").setValue(titulo);
        q.execSql();
        gravados = q.rowsAffected();
    });
    // No row matched the key. The id goes into the message because no title row holds it now, and
    // without it the user could not name the boleto to the service.
    if (gravados == 0)
        throw rtl::Exception("O boleto " + id + " foi registrado no serviço de boletos, mas o título dele não existe "
                             "mais (o faturamento foi desfeito ou o título foi excluído em outra estação): peça a baixa "
                             "do boleto no serviço.");
}

// The states of the ids, "" when the service knows none.
json situacoes(const std::vector<std::string>& ids) {
    // Ids are joined by commas without a leading one: "12" and "34" give "12,34".
    std::string lista;
    for (const auto& id : ids) lista += (lista.empty() ? "" : ",") + id;
    net::Request r = CabecalhoPlugBoleto(net::Method::Get, UrlBoletosPlugBoleto());
    r.query = {{"IdIntegracao", TFMXUtils::ReplaceCommaText(lista)}};
    net::Response resp = envia(r);
    // Thrown as HttpError, not as a finished message, so that each print flow can translate the
    // status its own way.
    if (resp.status >= 400) throw net::HttpError(kServico, UrlBoletosPlugBoleto(), resp.status, resp.body);
    try {
        return LeSituacoesPlugBoleto(resp.body, resp.status);
    } catch (const rtl::Exception& e) {
        respostaIlegivel(e, "ao consultar a situação dos boletos");
    }
}

// Returns the protocol and hands the raw reply back in texto, since the two print flows treat a
// reply containing "FALHA" differently. The dataset must stand on a row, because the print type is
// taken from the current one.
std::string pedeImpressao(data::Dataset* titulo, const std::vector<std::string>& ids, std::string& texto) {
    net::Request r = CabecalhoPlugBoleto(net::Method::Post, UrlImpressaoLotePlugBoleto());
    r.body = corpo(MontarImpressaoPlugBoleto(titulo, MapaImpressaoPlugBoleto(), ids));
    net::Response resp = envia(r);
    if (resp.status >= 400) throw net::HttpError(kServico, UrlImpressaoLotePlugBoleto(), resp.status, resp.body);
    texto = resp.body;
    // a failed boleto among those asked for does not stop a batch: its protocol still holds the others
    if (texto.find("FALHA") != std::string::npos) {
        // With "FALHA" in the reply an unreadable protocol is tolerated and returned empty. The
        // single print relies on this: it looks at texto first and goes on to explain the failure
        // instead of stopping on a parse error.
        try {
            return LeProtocoloPlugBoleto(resp.body, resp.status);
        } catch (const rtl::Exception&) {
            return {};
        }
    }
    try {
        return LeProtocoloPlugBoleto(resp.body, resp.status);
    } catch (const rtl::Exception& e) {
        respostaIlegivel(e, "ao pedir a impressão dos boletos");
    }
}

// Fetches the rendered file once, without retrying, so the caller must have waited before calling.
std::string baixa(const std::string& protocolo) {
    net::Response resp = envia(CabecalhoPlugBoleto(net::Method::Get, UrlDownloadImpressaoPlugBoleto(protocolo)));
    if (resp.status >= 400)
        throw net::HttpError(kServico, UrlDownloadImpressaoPlugBoleto(protocolo), resp.status, resp.body);
    // A success status alone does not prove that a PDF came. rfind from position 0 tests just the
    // start of the body, and anything else is refused before it can be stored or opened.
    if (resp.body.rfind("%PDF", 0) != 0)
        throw rtl::Exception("O serviço de boletos não devolveu um PDF (HTTP " + std::to_string(resp.status) +
                             ") ao baixar os boletos do protocolo " + protocolo + ".");
    return resp.body;
}

// Adds a new row on each call and does not look for an earlier one; the caller decides whether a
// second copy is wanted.
void GravarBoletoPlugBoleto(double titulo, double valor, const std::string& nome, const std::string& pdf,
                            const std::string& sistema, const std::string& justificativa) {
    const bool conhecido = sistema == "FINANCEIRO" || sistema == "GESTAO_VENDAS";
    data::Query q;
    q.sql = {"INSERT INTO KALDO_FIN.TITULO_RECEBER_BOLETO (ID_TITULO_RECEBER_BOLETO, SEQUENCIAL_TITULO_RECEBER,",
             "       NOME_ARQUIVO, BOLETO_IMPRESSO, USUARIO_CRIACAO, DATA_CRIACAO, ORIGEM, VALOR_BOLETO, JUSTIFICATIVA)",
             "VALUES (KALDO_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL, :TITULO, :NOME, :PDF, USER, SYSDATE, :ORIGEM, :VALOR,",
             "        :JUSTIFICATIVA)"};
    q.paramByName("TITULO").setFloat(titulo);
    q.paramByName("NOME").setString(nome);
    q.paramByName("PDF").setBlob(data::Blob(pdf.begin(), pdf.end()));
    // FINANCEIRO is stored as M and GESTAO_VENDAS as A. For another system the origin stays empty
    // and the justification is dropped, even if one was given.
    q.paramByName("ORIGEM").setString(sistema == "FINANCEIRO" ? "M" : sistema == "GESTAO_VENDAS" ? "A" : "");
    q.paramByName("VALOR").setFloat(valor);
    q.paramByName("JUSTIFICATIVA").setString(conhecido ? justificativa : std::string());
    U_KALDO::detail::semTransacao([&] { q.execSql(); });
}

} // namespace

// Returns a copy, so changing the result affects nobody else.
ConfiguracaoPlugBoleto configuracaoPlugBoleto() {
    if (configuracaoDefinida) return *configuracaoDefinida;
    files::Settings s;
    const std::string chave = "Software\\Varquel\\Brenvo\\PlugBoleto";
    // The settings fill just the five strings. The time limit of 30000 ms and the waits of 5000
    // and 6000 ms keep their defaults unless a configuration was set by
    // defineConfiguracaoPlugBoleto.
    ConfiguracaoPlugBoleto c;
    c.urlBase = s.readString(chave, "UrlBase");
    c.urlDownload = s.readString(chave, "UrlDownload");
    c.cnpjSh = s.readString(chave, "CnpjSoftwareHouse");
    c.tokenSh = s.readString(chave, "TokenSoftwareHouse");
    c.cnpjCedente = s.readString(chave, "CnpjCedente");
    return c;
}

// Keeps the pointer itself, without copying what it points to; null goes back to the settings.
void defineConfiguracaoPlugBoleto(const ConfiguracaoPlugBoleto* c) { configuracaoDefinida = c; }

// Builds a request without a body, which posting callers add afterwards. A missing base address is
// refused here, before anything is sent.
net::Request CabecalhoPlugBoleto(net::Method metodo, const std::string& url) {
    const ConfiguracaoPlugBoleto c = configuracaoPlugBoleto();
    if (c.urlBase.empty()) throw rtl::Exception("O endereço do serviço de boletos não está configurado nesta instalação.");
    net::Request r;
    r.method = metodo;
    r.url = url;
    r.contentType = "application/json";
    r.headers = {{"cnpj-sh", c.cnpjSh}, {"token-sh", c.tokenSh}, {"cnpj-cedente", c.cnpjCedente}};
    return r;
}

std::string UrlBoletosPlugBoleto() { return configuracaoPlugBoleto().urlBase + "/api/v1/boletos"; }
std::string UrlLotePlugBoleto() { return configuracaoPlugBoleto().urlBase + "/api/v1/boletos/lote"; }
std::string UrlImpressaoLotePlugBoleto() { return configuracaoPlugBoleto().urlBase + "/api/v1/boletos/impressao/lote"; }
// Uses urlDownload, unlike the other addresses, which are built on urlBase. The protocol is text
// from the service, so it is checked and encoded before it becomes part of a path.
std::string UrlDownloadImpressaoPlugBoleto(const std::string& protocolo) {
    // the service's protocol is one segment of the address
    if (net::isDotSegment(protocolo))
        throw rtl::Exception("O serviço de boletos devolveu um protocolo inválido: \"" + protocolo + "\".");
    return configuracaoPlugBoleto().urlDownload + "/api/v1/boletos/impressao/lote/" + net::urlEncode(protocolo);
}

// Sending copies this value into the title beside the id, so a later change to the account leaves
// titles already sent as they were.
std::string TipoRemessaConta(const Value& conta) {
    return data::valueAsString(U_KALDO::detail::valor(
        {"SELECT TIPO_REMESSA FROM KALDO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :CONTA"}, {{"CONTA", conta}}));
}

// The query selects the constant 1, so a null result can only mean that no row exists for the
// title.
bool BoletoNaoArquivado(double titulo) {
    return U_KALDO::detail::valor({"SELECT 1 FROM KALDO_FIN.TITULO_RECEBER_BOLETO WHERE SEQUENCIAL_TITULO_RECEBER = :T"},
                                  {{"T", Value(titulo)}})
        .isNull();
}

namespace {

// Registers the boleto `b` of the current title; the outcome goes to the lines of the log
// (`comLog`) or to messages.
void IncluirBoletoPlugBoleto(const json& b, data::Dataset& titulos, bool comLog, std::vector<std::string>& falhas,
                             std::vector<std::string>& sucessos) {
    const std::string numero = numeroNosso(titulos);
    const std::string quando = "ao incluir o boleto do título nosso número " + numero;
    net::Request r = CabecalhoPlugBoleto(net::Method::Post, UrlLotePlugBoleto());
    // The address takes a batch, so the single boleto is wrapped in an array. One per request ties
    // the status and the id in the reply to the current title.
    r.body = corpo("[" + b.dump() + "]");
    net::Response resp = envia(r);
    if (resp.status == 200) {
        InclusaoPlugBoleto inclusao;
        try {
            inclusao = LeInclusaoPlugBoleto(resp.body, resp.status);
        } catch (const rtl::Exception& e) {
            respostaIlegivel(e, quando);
        }
        // A 200 may still carry a refusal: without an id the reason becomes a failure line and the
        // run goes on to the next title.
        if (!inclusao.id) {
            falhas.push_back("Ocorreu um erro:" + inclusao.erro);
        } else {
            // Noted before the id is stored. If storing throws, the log still tells that the
            // boleto exists at the service, which is true by then.
            sucessos.push_back("Boleto com título nosso número " + numero + " foi incluído.");
            GravarIntegracaoPlugBoleto(*inclusao.id, titulos.fieldValue("SEQUENCIAL_TITULO_RECEBER"),
                                       TipoRemessaConta(titulos.fieldValue("SEQ_CONTA_CORRENTE_DEFAULT")));
        }
    } else if (resp.status == 400) {
        // A 400 concerns this title alone, so the run continues. The log gets two lines, or the
        // raw reply is shown when there is no log; the dialog below appears in both cases.
        if (comLog) {
            falhas.push_back("Boleto com o título nosso número " + numero + " não foi incluído. ");
            falhas.push_back("Verifique os campos Cedente Conta Número, Cedente Código Banco e/ou Cedente Convenio "
                             "Número. Campos Obrigatórios. ");
        } else {
            ui::showMessage(resp.body);
        }
        ui::messageDlg(" Boleto " + numero + " não Gerado, Verifique os campos Cedente Conta Número, " +
                           "Cedente Código Banco e/ou Cedente Convenio Número. Campos Obrigatórios.",
                       ui::MsgType::Warning, ui::Buttons_OK);
    } else if (resp.status == 403) {
        // Here the dialog replaces the log lines, whereas for a 400 it comes in addition to them.
        if (comLog) {
            falhas.push_back("Boleto com título nosso número " + numero + " não foi incluído.");
            falhas.push_back("Número do Banco, Conta e/ou Dígito Verificador Inválidos. ");
        } else {
            ui::messageDlg(" Boleto " + numero + " não Gerado, Número do Banco, Conta e/ou Dígito Verificador Inválidos. ",
                           ui::MsgType::Warning, ui::Buttons_OK);
        }
    } else if (resp.status >= 300) {
        // Reached for 3xx, 401, 404 or 5xx, for example. It does not return, so later titles are
        // not sent.
        falhaServico(resp.status, quando);
    }
    // another 2xx registers nothing
}

// Prints the boleto `id` of the current title and files its PDF.
void ImprimirTituloPlugBoleto(data::Dataset& titulos, const std::string& id, const std::string& sistema,
                              const std::string& origem, const std::string& justificativa) {
    // An id unknown to the service is passed over without a message, and the caller moves to the
    // next title.
    if (situacoes({id}).empty()) return;
    std::string texto;
    const std::string protocolo = pedeImpressao(&titulos, {id}, texto);
    // Has to come before the download, because the protocol may be empty in this case. A second
    // query fetches the reason for the user.
    if (texto.find("FALHA") != std::string::npos) {
        net::Request r = CabecalhoPlugBoleto(net::Method::Get, UrlBoletosPlugBoleto());
        r.query = {{"idIntegracao", id}};
        const net::Response resposta = envia(r);
        if (resposta.status >= 400) falhaServico(resposta.status, "ao consultar o motivo da falha do boleto " + id);
        const std::string motivo = LeMotivoPlugBoleto(resposta.body, resposta.status);
        ui::messageDlg("Atenção! Boleto em situação de Falha, por favor, verifique os dados do título.",
                       ui::MsgType::Warning, ui::Buttons_OK);
        ui::messageDlg(motivo, ui::MsgType::Error, ui::Buttons_OK);
        // The caller's loop catches HttpError and not this, so a failed boleto ends the printing
        // of the remaining titles too.
        throw rtl::Abort();
    }
    // A single fixed pause while the service renders; if the PDF is not there afterwards, baixa
    // throws.
    rtl::sleep(configuracaoPlugBoleto().esperaImpressaoMs);
    const std::string pdf = baixa(protocolo);
    const double titulo = titulos.fieldByName("SEQUENCIAL_TITULO_RECEBER").asFloat();
    // From E-DOC a title already filed is not filed twice. Other origins add a further row at each
    // print.
    if (origem == "E-DOC" && !BoletoNaoArquivado(titulo)) return;
    try {
        GravarBoletoPlugBoleto(titulo, titulos.fieldByName("VALOR").asFloat(),
                               "pb_" + rtl::formatDateTime("dd-mm-yyyy", rtl::date()) + "_" + id + ".pdf", pdf, sistema,
                               justificativa);
    } catch (const data::DatabaseError& e) {
        // A database error in filing is shown and the run carries on with the next title.
        ui::showMessage(e.what());
    }
}

} // namespace

void EnviarBoletosPlugBoleto(data::Dataset& titulos, data::Dataset* observacao, const LogPlugBoleto& log) {
    // The array is built from the whole dataset first and then walked in step with it: element n
    // belongs to row n. Changing the order or the rows between the two would store ids in the
    // wrong titles.
    const json boletos = json::parse(GerarJSONBoletos(&titulos, MapaEnvioPlugBoleto(), observacao));
    std::vector<std::string> sucessos, falhas;
    // The lines so far reach the log also when the run stops half-way.
    auto registraLog = [&] {
        if (!log) return;
        std::string f, s;
        // Lines are joined with line breaks into one text per colour, failures first. An empty
        // list produces no entry.
        for (const auto& l : falhas) f += (f.empty() ? "" : "\r\n") + l;
        for (const auto& l : sucessos) s += (s.empty() ? "" : "\r\n") + l;
        if (!f.empty()) log(f, ui::clRed);
        if (!s.empty()) log(s, ui::clGreen);
    };
    try {
        titulos.first();
        for (const json& b : boletos) {
            // Stops if the dataset has fewer rows than the array, since there would be no title to
            // receive the id.
            if (titulos.eof()) break;
            IncluirBoletoPlugBoleto(b, titulos, bool(log), falhas, sucessos);
            titulos.next();
        }
    } catch (...) {
        // Titles handled before the error keep the ids already stored; the log is written and the
        // same exception continues to the caller.
        registraLog();
        throw;
    }
    registraLog();
}

void ImprimirBoletoPlugBoleto(data::Dataset& titulos, const std::string& sistema, const std::string& origem,
                              const std::string& justificativa) {
    for (titulos.first(); !titulos.eof(); titulos.next()) {
        const std::string id = campo(titulos, "ID_INTEGRACAO_PLUGBOLETO");
        // No id means the title was never registered, so there is nothing to print.
        if (id.empty()) continue;
        try {
            ImprimirTituloPlugBoleto(titulos, id, sistema, origem, justificativa);
        } catch (const net::HttpError& e) {
            // Turns a status raised by the query, the print request or the download into a
            // readable message, and ends the loop.
            falhaServico(e.status(), "ao imprimir o boleto " + id);
        }
    }
}

void ImprimirBoletosLotePlugBoleto(data::Dataset& titulos, const std::string& acao, const LogPlugBoleto& log,
                                   const std::string& pasta) {
    // The name is fixed, so each batch replaces the file of the previous one in the same folder.
    const std::filesystem::path arquivo =
        (pasta.empty() ? files::tempFolder() : std::filesystem::path(pasta)) / "VARQUELPlugBoleto.pdf";
    try {
        // Reopening runs the query again, so ids stored after the dataset was first opened are
        // included.
        titulos.close();
        titulos.open();
        std::vector<std::string> ids;
        for (titulos.first(); !titulos.eof(); titulos.next())
            if (!campo(titulos, "ID_INTEGRACAO_PLUGBOLETO").empty()) ids.push_back(campo(titulos, "ID_INTEGRACAO_PLUGBOLETO"));
        const json dados = situacoes(ids);
        if (log && dados.empty()) log("Não foi possível solicitar os Boletos", ui::clRed);
        // The print request is made from the ids in the service's answer, not from the list read
        // from the titles.
        const std::vector<std::string> pedidos = IdsSituacoesPlugBoleto(dados);
        // The loop has run past the last row, and the print type is read from the current one. One
        // request covers the batch, so the last title's type applies to it as a whole.
        if (!titulos.isEmpty()) titulos.last();
        std::string texto;
        const std::string protocolo = pedeImpressao(&titulos, pedidos, texto);
        rtl::sleep(configuracaoPlugBoleto().esperaLoteMs);
        const std::string pdf = baixa(protocolo);
        std::error_code ec;
        // With an error_code a file that does not exist yet raises nothing.
        std::filesystem::remove(arquivo, ec);
        files::writeFile(arquivo, files::Bytes(pdf.begin(), pdf.end()));
    } catch (const net::HttpError& e) {
        // These four statuses give one general warning and a quiet stop. Others, such as 500, go
        // to falhaServico, which also never returns, so the file below is opened only after it has
        // been written.
        if (e.status() == 400 || e.status() == 401 || e.status() == 403 || e.status() == 404) {
            ui::messageDlg("Ocorreu algum Erro ao Solicitar o Processo de Geração de Boletos. ", ui::MsgType::Warning,
                           ui::Buttons_OK);
            throw rtl::Abort();
        }
        falhaServico(e.status(), "ao gerar o PDF dos boletos");
    }
    // Just the exact text "Print" sends the file to the printer; another action opens it.
    if (acao == "Print") files::printFile(arquivo);
    else files::openFile(arquivo);
}
