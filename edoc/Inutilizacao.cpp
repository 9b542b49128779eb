/*
 * Takes the voiding of a number range from the dialog's fields to its stored record.
 * executaInutilizacao checks the range and runs the caller's step; solicitaInutilizacao posts,
 * validates and parses the reply; gravaInutilizacao stores the result. The functions are joined by
 * the callbacks the dialogs pass in, so the dialog decides address, form fields and extra columns.
 * A refusal shows its message first and then throws rtl::Abort, which executaInutilizacao lets
 * through unchanged so that it is not reported a second time.
 */
#include "edoc/Inutilizacao.h"

#include "edoc/Manager.h"
#include "platform/data/Field.h"
#include "platform/net/Http.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Text.h"
#include "platform/ui/Driver.h"

namespace edoc {

// Works without ClienteManager: it carries its own connection data and fixed limits of 10 seconds
// to connect and 120 for the call. The fields go into the request's form instead of a body joined
// here.
std::string postarInutilizacao(const ConexaoInutilizacao& c, const std::string& caminho,
                               const std::vector<std::pair<std::string, std::string>>& campos) {
    net::Request r;
    r.method = net::Method::Post;
    r.url = "http://" + c.host + ":" + c.porta + caminho;
    r.service = "Manager eDoc";
    r.accept = "text/html, */*";
    r.userAgent = "Mozilla/3.0 (compatible; Indy Library)";
    r.cookie = "ManagerAPIWeb=cnpj=" + c.cnpj + "&grupo=" + c.grupo + "&usuario=" + c.usuario + "&senha=" + c.senha + ";";
    for (const auto& [nome, valor] : campos) r.form.push_back({nome, valor});
    r.connectTimeout = std::chrono::seconds(10);
    r.timeout = std::chrono::seconds(120);
    try {
        return net::send(r).body;
    } catch (const net::ConnectError&) {
        // The messages name host and port only; the login data stays in the Cookie header.
        throw ErroComunicacao("Não foi possível conectar ao Manager eDoc em http://" + c.host + ":" + c.porta + ".", true);
    } catch (const net::TimeoutError&) {
        throw ErroComunicacao("O Manager eDoc não respondeu a tempo.", true);
    } catch (const net::HttpError& e) {
        throw ErroComunicacao("O Manager eDoc respondeu com o erro HTTP " + std::to_string(e.status()) + ".", false);
    } catch (const net::NetError& e) {
        throw ErroComunicacao("A resposta do Manager eDoc veio incompleta ou inválida (" + e.reason() + ").", true);
    }
}

void validaExceptionInutilizacao(const std::string& retorno) {
    std::string u = rtl::upperAccents(retorno);
    // The success mark alone is not enough, since a reply may hold "|102|" and still report a
    // rejection. "EXCEPTION" is looked for in the raw reply, the rejection words in the
    // upper-cased copy, with and without accents.
    bool erro = retorno.find("|102|") == std::string::npos || retorno.find("EXCEPTION") != std::string::npos ||
                u.find("REJEICAO") != std::string::npos || u.find("REJEIÇÃO") != std::string::npos;
    if (!erro) return;
    std::string resto = retorno;
    // Drops up to two leading comma fields: "a,b,text" leaves "text", "a,text" also leaves "text",
    // and a reply without commas is raised whole.
    for (int i = 0; i < 2; ++i) {
        size_t p = resto.find(',');
        if (p == std::string::npos) break;
        resto = resto.substr(p + 1);
    }
    throw rtl::Exception(resto);
}

namespace {

// Never returns, which lets the callers go on without a return or an else after a refusal.
[[noreturn]] void recusaFaixa(const std::string& texto, ui::MsgType tipo = ui::MsgType::Error) {
    ui::messageDlg(texto, tipo, ui::Buttons_OK);
    throw rtl::Abort();
}

} // namespace

// The first failed check ends the function, so the user sees one message at a time, in the order
// written here. A null `emitenteInformado` skips the issuer check.
void verificaFaixaInutilizacao(const FaixaInutilizacao& f, const bool* emitenteInformado) {
    if (f.inicio.empty()) recusaFaixa("O Campo faixa inicial deve ser preenchido!");
    if (f.fim.empty()) recusaFaixa("O Campo faixa final deve ser preenchido!");
    if (f.serie.empty()) recusaFaixa("O Campo Série deve ser preenchido!");
    if (emitenteInformado && !*emitenteInformado) recusaFaixa("O Emitente deve ser preenchido!");
    // Compared as numbers, because as text "10" would sort before "9". Equal ends pass and void a
    // single number.
    if (rtl::strToInt64Def(f.fim, 0) < rtl::strToInt64Def(f.inicio, 0))
        recusaFaixa("O campo faixa inicial não pode ser maior que o campo faixa final!", ui::MsgType::Warning);
    if (rtl::length(f.motivo) < 15) recusaFaixa("O Campo motivo deve ser preenchido e ter mais de 15 caracteres!");
}

// Traced with "123|102|x,Done": the marks become blanks, the protocol is "123" and "102 x,Done"
// remains. For the NF-e the text after the comma gives "Done"; for the CT-e the text after the
// next blank gives "x,Done". Without that separator the whole remainder is the message, and
// without any blank the message is empty.
RetornoInutilizacao lerRetornoInutilizacao(const std::string& retorno, bool cte) {
    std::string t = rtl::trim(retorno);
    for (char& ch : t)
        if (ch == '|' || ch == ';') ch = ' ';
    RetornoInutilizacao r;
    size_t p = t.find(' ');
    r.protocolo = t.substr(0, p);
    t = p == std::string::npos ? std::string() : t.substr(p + 1);
    size_t q = t.find(cte ? ' ' : ',');
    r.mensagem = rtl::trim(q == std::string::npos ? t : t.substr(q + 1));
    return r;
}

CamposFaixa criaCamposFaixa(ui::Control& dono) {
    CamposFaixa c;
    dono.create<ui::Label>("lblSerie", &dono, "Série");
    c.serie = dono.create<ui::Edit>("edtSerie", &dono);
    dono.create<ui::Label>("lblNumeroInicial", &dono, "Faixa Inicial");
    c.inicial = dono.create<ui::Edit>("edtNumeroInicial", &dono);
    dono.create<ui::Label>("lblNumeroFinal", &dono, "Faixa Final");
    c.final = dono.create<ui::Edit>("edtNumeroFinal", &dono);
    // The two range ends are later converted to integers, by the check and by the record.
    for (ui::Edit* e : {c.serie, c.inicial, c.final}) e->setNumbersOnly(true);
    return c;
}

// `lista` and `fonte` are results: the caller gets the new query and its data source through them.
// No SQL is set here, so the query still has to be given one and opened.
ui::Grid* criaGradeInutilizacoes(ui::Control& dono, data::Query*& lista, data::DataSource*& fonte,
                                 std::initializer_list<std::pair<const char*, const char*>> extras) {
    lista = dono.create<data::Query>("Q_Inutilizacoes");
    fonte = dono.create<data::DataSource>("DS_Inutilizacoes");
    fonte->setDataSet(lista);
    ui::Grid* grade = dono.create<ui::Grid>("cxGridInutilizacao", &dono);
    grade->setAlign(ui::Align::Bottom);
    grade->setDataSource(fonte);
    for (auto [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"SERIE", "Série"}, {"NUMERO_INICIAL", "Faixa Inicial"}, {"NUMERO_FINAL", "Faixa Final"},
             {"MOTIVO", "Motivo"}, {"DATA_CRIACAO", "Data"}, {"NUMERO_PROTOCOLO", "Protocolo"},
             {"USUARIO_CRIACAO", "Usuário"}})
        grade->view()->addColumn(campo, titulo)->readOnly = true;
    // The dialog's own columns follow the common ones. All are read-only, as the grid only
    // displays records that gravaInutilizacao writes.
    for (auto [campo, titulo] : extras) grade->view()->addColumn(campo, titulo)->readOnly = true;
    return grade;
}

void confirmaInutilizacao(const std::function<void()>& inutiliza) {
    if (ui::messageDlg("Deseja realmente Inutilizar essa faixa de numeração?", ui::MsgType::Confirmation,
                       ui::Buttons_YesNo) == ui::Result_Yes)
        inutiliza();
}

void executaInutilizacao(const FaixaInutilizacao& f, const bool* emitenteInformado, const std::function<void()>& enviar) {
    verificaFaixaInutilizacao(f, emitenteInformado);
    try {
        enviar();
    } catch (const rtl::Abort&) {
        throw;
    } catch (const std::exception& e) {
        throw rtl::Exception("Problemas ao Inutilizar numeração!\r" + std::string(e.what()));
    }
}

RetornoInutilizacao solicitaInutilizacao(const std::function<std::string()>& postar, bool cte) {
    try {
        std::string retorno = postar();
        // Validation has to come before the parsing, because lerRetornoInutilizacao accepts any
        // text and would read a rejection as a protocol and a message.
        validaExceptionInutilizacao(retorno);
        return lerRetornoInutilizacao(retorno, cte);
    } catch (const std::exception& e) {
        // Transport, rejection and parsing failures all end here. As recusaFaixa does not return,
        // a caller that gets a result may treat the voiding as confirmed.
        recusaFaixa("Problemas ao inutilizar faixa de numeração!\r" + std::string(e.what()));
    }
}

// Expects `registro` to be open with the columns named below. The confirmation is shown last, so a
// failure while storing raises before the user reads a success message.
void gravaInutilizacao(data::Query& registro, const FaixaInutilizacao& f, const RetornoInutilizacao& r,
                       const std::function<void(data::Query&)>& demais) {
    registro.append();
    registro.fieldByName("SERIE").setString(f.serie);
    // Stored as numbers, so "007" is recorded as 7.
    registro.fieldByName("NUMERO_INICIAL").setInteger(rtl::strToInt64Def(f.inicio, 0));
    registro.fieldByName("NUMERO_FINAL").setInteger(rtl::strToInt64Def(f.fim, 0));
    registro.fieldByName("MOTIVO").setString(f.motivo);
    registro.fieldByName("NUMERO_PROTOCOLO").setString(r.protocolo);
    // Runs between append and post, so what the caller sets lands in the same new row.
    demais(registro);
    registro.post();
    // The posted row is still a cached change: it is applied first, and only then is the cache
    // told that its changes are done.
    registro.applyUpdates();
    registro.commitUpdates();
    ui::messageDlg(r.mensagem, ui::MsgType::Information, ui::Buttons_OK);
}

// All three pointers must be set, as criaCamposFaixa leaves them; they are used without a test.
void limpaCamposFaixa(const CamposFaixa& c, ui::Memo& motivo) {
    for (ui::Edit* e : {c.serie, c.inicial, c.final}) e->setText("");
    motivo.clear();
}

} // namespace edoc
