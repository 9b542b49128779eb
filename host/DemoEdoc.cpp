#include "host/DemoEdoc.h"
#include "host/DemoJanelas.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/data/Field.h"
#include "platform/files/FileIO.h"
#include "platform/files/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

namespace host {

namespace {

// The password is made once and kept in the settings, so later runs on this machine read the same
// one.
std::string senhaManager() {
    files::Settings s;
    std::string senha = s.readString("Software\\Varquel\\Brenvo", "ManagerEdocSenhaDemo");
    if (!senha.empty()) return senha;
    std::random_device rd;
    const char* alfabeto = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // 56 is the length of alfabeto: 24 small letters, 24 capitals and 8 digits. A change to the
    // alphabet needs this number changed with it.
    for (int i = 0; i < 16; ++i) senha += alfabeto[rd() % 56];
    s.writeString("Software\\Varquel\\Brenvo", "ManagerEdocSenhaDemo", senha);
    return senha;
}

// Gives null both for a name the form lacks and for a component of another type, so callers test
// the result.
template <class T> T* componente(ui::Form& f, const char* nome) { return dynamic_cast<T*>(f.findComponent(nome)); }

// A missing button is passed over in silence and the walk goes on to its next step.
void clica(ui::Form& f, const char* nome) {
    if (auto* b = componente<ui::Button>(f, nome)) b->userClick();
}

} // namespace

// Tells a manager of the CT-e and MDF-e that company 1 already has authorised in the database. The
// constant in the first column becomes the document's type, and rows without an access key are
// left out because the key is what a document is registered under.
void conheceAutorizados(data::Connection& c, edoc::testing::ManagerStandin& manager) {
    data::Params p;
    data::ResultSet autorizados;
    c.execute("SELECT 'cte', CHAVE_ACESSO, NUMERO_DOCUMENTO FROM KALDO_FIS.CTE "
              "WHERE SITUACAO = 'A' AND CODIGO_EMPRESA = 1 AND CHAVE_ACESSO IS NOT NULL "
              "UNION ALL SELECT 'mdfe', CHAVE_ACESSO, NUMERO_MDFE FROM KALDO_FIS.MDFE "
              "WHERE SITUACAO_MDFE = 'A' AND CODIGO_EMPRESA = 1 AND CHAVE_ACESSO IS NOT NULL",
              p, &autorizados);
    for (const auto& d : autorizados.rows)
        manager.documentoCTeMDFe(data::valueAsString(d[0]), data::valueAsString(d[1]), "AUTORIZADA",
                                 data::valueAsString(d[2]));
}

// Returns null when company 1 has no parameters row. Otherwise the caller owns the manager, while
// the address that fronts it belongs to enderecos.
std::unique_ptr<edoc::testing::ManagerStandin> iniciaManagerDemo(data::Connection& c, EnderecosDemo& enderecos) {
    data::Params p;
    data::ResultSet r;
    c.execute("SELECT KALDO.SO_NUMERO(E.CGC), P.EDOC_GRUPO, P.EDOC_USUARIO, P.EDOC_HOST, P.EDOC_PORTA, P.EDOC_SENHA "
              "FROM KALDO_NFE.PARAMETROS P JOIN KALDO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
              "WHERE P.CODIGO_EMPRESA = 1",
              p, &r);
    if (r.rows.empty()) return nullptr;
    const auto& linha = r.rows[0];
    // the password every workstation's console sends is the parameters' own
    const std::string senhaLinha = linha[5].isNull() ? std::string() : data::valueAsString(linha[5]);
    // A password already in the row wins, and senhaManager is asked only when the row has none.
    // Replacing a stored one would lock out the consoles that already send it.
    edoc::testing::Credenciais login{data::valueAsString(linha[0]), data::valueAsString(linha[1]),
                                     data::valueAsString(linha[2]), senhaLinha.empty() ? senhaManager() : senhaLinha};
    auto manager = std::make_unique<edoc::testing::ManagerStandin>(login);
    conheceAutorizados(c, *manager);
    const int porta = portaLocal(data::valueAsString(linha[3]) + ":" + data::valueAsString(linha[4]));
    // enderecos holds pointers, so the reference e stays good when more addresses are added later.
    const EnderecoDemo& e = *enderecos.emplace_back(std::make_unique<EnderecoDemo>(porta, manager->port()));
    // The row is written only when something differs. If it names port 8081, 8081 was obtained and
    // a password is present, nothing is updated; if another port was obtained, the row gets that
    // port.
    if (e.porta() != porta || senhaLinha.empty()) {
        data::Params u;
        u["porta"].value = e.porta();
        u["senha"].value = login.senha;
        c.execute("UPDATE KALDO_NFE.PARAMETROS SET EDOC_HOST = '127.0.0.1', EDOC_PORTA = :porta, EDOC_SENHA = :senha "
                  "WHERE CODIGO_EMPRESA = 1",
                  u);
    }
    std::printf("brenvo_host: gerenciador de e-documentos (stand-in) em 127.0.0.1:%d%s\n", e.porta(),
                e.proprio() ? "" : ", atendido por outra estação desta máquina enquanto ela roda");
    return manager;
}

// The user and password are read from the parameters row, which iniciaManagerDemo fills when the
// password is empty. That function must therefore have run before this one on the same database.
std::unique_ptr<integrations::testing::CadastroStandin> iniciaCadastroDemo(data::Connection& c,
                                                                           edoc::testing::ManagerStandin& manager) {
    data::Params p;
    data::ResultSet r;
    c.execute("SELECT P.EDOC_USUARIO, P.EDOC_SENHA FROM KALDO_NFE.PARAMETROS P WHERE P.CODIGO_EMPRESA = 1", p, &r);
    if (r.rows.empty()) return nullptr;
    auto cadastro = std::make_unique<integrations::testing::CadastroStandin>(
        manager.servidor(), data::valueAsString(r.rows[0][0]), data::valueAsString(r.rows[0][1]));
    data::ResultSet clientes;
    // Only clients of type 'J' with a CGC are registered, each under its CGC and state.
    c.execute("SELECT CGC, UF, RAZAO_SOCIAL, NOME_FANTAZIA FROM KALDO_FIN.CLIENTE WHERE TIPO_PESSOA = 'J' AND CGC IS NOT NULL",
              p, &clientes);
    for (const auto& l : clientes.rows)
        cadastro->registra(data::valueAsString(l[0]), data::valueAsString(l[1]),
                           {.nome = data::valueAsString(l[2]), .fantasia = data::valueAsString(l[3])});
    c.execute("UPDATE KALDO_VEN.CATEGORIA_PEDIDO SET CONSULTA_SIT_CLIENTE_SEFAZ = 1 WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 1",
              p);
    return cadastro;
}

std::unique_ptr<net::testing::SmtpStandin> iniciaEmailDemo(edoc::testing::ManagerStandin& manager) {
    auto smtp = std::make_unique<net::testing::SmtpStandin>();
    manager.smtp("127.0.0.1", smtp->port());
    return smtp;
}

std::unique_ptr<IntegracoesDemo> iniciaIntegracoesDemo(data::Connection& c, EnderecosDemo& enderecos) {
    auto i = std::make_unique<IntegracoesDemo>();
    data::Params nenhum;
    data::ResultSet r;
    c.execute("SELECT WEB_SERVICE_URL, URL_SAFE_TRACE FROM KALDO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1", nenhum, &r);
    if (r.rows.empty()) return i;
    // A port of 0 counts as not set up yet in the test below, which then goes on to write the
    // settings.
    const int monitoramento = portaLocal(data::valueAsString(r.rows[0][0]));
    const int rastreabilidade = portaLocal(data::valueAsString(r.rows[0][1]));
    const EnderecoDemo& m =
        *enderecos.emplace_back(std::make_unique<EnderecoDemo>(monitoramento, portaLocal(i->monitoramento.url())));
    const EnderecoDemo& t =
        *enderecos.emplace_back(std::make_unique<EnderecoDemo>(rastreabilidade, portaLocal(i->rastreabilidade.url())));
    // set up once: later hosts find the company pointing at the addresses they serve
    if (monitoramento && m.porta() == monitoramento && rastreabilidade && t.porta() == rastreabilidade) return i;
    data::Params p;
    p["monitoramento"].value = comPorta(i->monitoramento.url(), m.porta());
    p["rastreabilidade"].value = comPorta(i->rastreabilidade.url(), t.porta());
    p["senha"].value = senhaManager();
    c.execute("UPDATE KALDO_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 1, LAYOUT_INTEGRACAO = 'R', "
              "WEB_SERVICE_URL = :monitoramento, WEB_SERVICE_USUARIO = 'frigorifico', WEB_SERVICE_SENHA = :senha, "
              "CODIGO_CANCELAMENTO = '99', TIPO_MONITORAMENTO = 'REFRIGERADO', TEMPERATURA_MINIMA = 0, "
              "TEMPERATURA_MAXIMA = 7, INTEGRA_SAFE_TRACE = 1, URL_SAFE_TRACE = :rastreabilidade, "
              "USUARIO_SAFE_TRACE = 'frigorifico', SENHA_SAFE_TRACE = :senha, "
              "DESTINATARIO_SAFE_TRACE = 'qualidade@frigorifico.com.br' WHERE CODIGO_EMPRESA = 1",
              p);
    data::Params n;
    // Carrier 1 and client 203 are switched on along with the company's settings, so a later start
    // that returned early above leaves them as they are.
    c.execute("UPDATE KALDO_VEN.TRANSPORTADORA SET UTILIZA_SISTEMA_MONITORAMENTO = 1 WHERE SEQUENCIAL_TRANSPORTADORA = 1", n);
    c.execute("UPDATE KALDO_FIN.CLIENTE SET ATIVO_SAFE_TRACE = 1 WHERE CODIGO_CLIENTE = 203", n);
    return i;
}

void relataIntegracoesDemo(const IntegracoesDemo& i) {
    for (const auto& c : i.monitoramento.chamadas())
        std::printf("brenvo_host: monitoramento de entrega: %s\n", c.operacao.c_str());
    std::printf("brenvo_host: rastreabilidade: %zu documento(s) recebido(s)\n", i.rastreabilidade.envios().size());
    // pathfind is null until iniciaPathFindDemo has run, unlike the two other services, which
    // exist from the start.
    if (i.pathfind)
        for (const auto& r : i.pathfind->servidor().requests())
            std::printf("brenvo_host: monitoramento de viagem: %s %s\n", r.method.c_str(), r.path.c_str());
}

// Each document gives a line "== type key" followed by its tx2 lines, all gathered first and
// written as one text file in pasta.
void gravaDocumentosRecebidos(const edoc::testing::ManagerStandin& manager, const std::string& pasta) {
    std::string texto;
    for (const auto& d : manager.documentos()) {
        texto += "== " + d.tipo + " " + d.chave + "\n";
        for (const std::string& l : d.tx2) texto += l + "\n";
    }
    files::writeTextFile(std::filesystem::path(pasta) / "edocumentos-recebidos.txt", texto);
}

void relataEmailsDemo(const net::testing::SmtpStandin& smtp) {
    for (const auto& m : smtp.mails()) {
        std::string para, anexos;
        // The separator goes before every name but the first: recipients a and b give "a, b".
        for (const auto& r : m.recipients) para += (para.empty() ? "" : ", ") + r;
        for (const auto& a : m.attachments()) anexos += (anexos.empty() ? "" : ", ") + a.fileName;
        std::printf("brenvo_host: e-mail para %s, anexos: %s\n", para.c_str(), anexos.c_str());
    }
}

namespace {

// Ticks the load list's row of a billing grid (or, with `mostra`, only brings that column of
// the row into view); false when the list is not in the grid.
bool marcaRomaneio(ui::Form& f, const char* grade, const char* coluna, long long romaneio, bool mostra = false) {
    auto* g = componente<ui::Grid>(f, grade);
    if (!g || !g->view()->dataSet()) return false;
    ui::GridView* v = g->view();
    // Only the rows that pass the grid's filter are searched, so callers switch on the check boxes
    // that show the list before they call this.
    for (int linha : v->filteredRows())
        if (data::valueAsInteger(v->value(linha, "SEQUENCIAL_ROMANEIO")) == romaneio) {
            if (mostra) {
                v->focusDataRow(linha);
                v->setFocusedColumn(v->columnByFieldName(coluna));
            } else {
                // This is a clerk's click and it toggles: on a row already ticked it takes the
                // tick away. resolvePendentesDemo relies on that to untick, and asks marcado first
                // when it wants to tick.
                v->clickCell(linha, v->columnByFieldName(coluna));
            }
            return true;
        }
    return false;
}

// Only ever switches a box on; one already checked is left alone, so its change is not triggered
// again.
void liga(ui::Form& f, const char* caixa) {
    if (auto* cb = componente<ui::CheckBox>(f, caixa); cb && !cb->checked()) cb->setChecked(true);
}

// Notes of the load-list tab that a host left in processing (one ended while it sent them)
// are ticked alone and settled with "Resolve", which asks the manager what it holds.
void resolvePendentesNoConsole(ui::Form& f) {
    // Works only while the load-list tab is in front. Called with the trip's tab showing, it
    // returns without touching any row.
    auto* abas = componente<ui::PageControl>(f, "PageControl1");
    auto* grade = componente<ui::Grid>(f, "cxGridRomaneio");
    if (!abas || !grade || abas->activePage() != componente<ui::TabSheet>(f, "TabSheetRomaneio")) return;
    data::Dataset* notas = grade->view()->dataSet();
    if (!notas || !notas->active()) return;
    bool pendentes = false;
    // SEL is written on every row, 1 for a note in processing and 0 for the rest, so ticks made
    // earlier do not reach "Resolve". The button is pressed only if at least one note was found.
    for (notas->first(); !notas->eof(); notas->next()) {
        const bool pendente = notas->fieldByName("SITUACAO").asString() == "P";
        pendentes = pendentes || pendente;
        notas->edit();
        notas->fieldByName("SEL").setInteger(pendente ? 1 : 0);
        notas->post();
    }
    if (pendentes) clica(f, "btnResolve");
}

} // namespace

// Takes one load list through the MDF-e tab: generated, sent, then shown as issued. False means
// that the tab, or the list among those without an MDF-e, was not found, and nothing has been
// generated by then. foto and conferencia may both be empty.
bool enviaMDFeDoRomaneio(ui::Form& f, long long romaneio, const std::function<void(const std::string&)>& foto,
                         Conferencia* conferencia) {
    const std::string r = std::to_string(romaneio);
    // An empty situacao accepts an MDF-e in any state, as after generating; "A" demands an
    // authorised one. The results are not used because Conferencia tells each fault itself.
    auto confere = [&](const std::string& passo, const std::string& situacao, const std::string& oQue) {
        if (!conferencia) return;
        conferencia->semTransacaoAberta("estrada, " + passo + " do romaneio " + r);
        conferencia->leu("estrada, " + passo + " do romaneio " + r,
                         "SELECT COUNT(*) FROM KALDO_FIS.MDFE WHERE SEQUENCIAL_ROMANEIO = " + r +
                             (situacao.empty() ? std::string() : " AND SITUACAO_MDFE = '" + situacao + "'"),
                         oQue);
    };
    auto* abas = componente<ui::PageControl>(f, "pgcPrincipal");
    auto* mdfe = componente<ui::TabSheet>(f, "tbsMDFe");
    if (!abas || !mdfe) return false;
    // With "<Todas>" the tab lists only load lists that have an MDF-e: the list's company is chosen.
    if (auto* empresas = componente<ui::ComboBox>(f, "combo_empresas"))
        for (size_t i = 0; i < empresas->values.size(); ++i)
            if (empresas->values[i] == "1") empresas->select(int(i));
    abas->selectPage(mdfe);
    liga(f, "cbSemMDFe");
    if (!marcaRomaneio(f, "grdMDFe", "SELECAO", romaneio)) return false;
    if (foto) foto("mdfe-1-sem-mdfe");
    clica(f, "btnGerarMDFe");
    confere("\"Gerar MDFe\"", "", "o MDF-e gerado");
    liga(f, "cbMDFeAbertos");
    // The list is looked for again among the open MDF-e, since generating one moves it out of
    // those without.
    marcaRomaneio(f, "grdMDFe", "SELECAO", romaneio);
    if (foto) foto("mdfe-2-aberto");
    clica(f, "b_eDocMDFe");
    confere("envio do MDF-e no \"eDoc\"", "A", "o MDF-e autorizado");
    liga(f, "cbMDFeEmitidos");
    // The last argument only brings the row and its description into view for the photo; nothing
    // is ticked.
    marcaRomaneio(f, "grdMDFe", "SITUACAO_DESCRICAO", romaneio, true);
    if (foto) foto("mdfe-3-emitido");
    return true;
}

// The two filters come first, because a list that the grid does not show cannot be ticked.
void enviaRomaneioAoEdoc(ui::Form& f, long long romaneio) {
    liga(f, "cbFaturados");
    liga(f, "cbAutorizados");
    marcaRomaneio(f, "grdRomaneio", "SELECAO_EDOC", romaneio);
    clica(f, "b_eDoc");
}

namespace {

// The notes of the demo company's billed load lists but :r left in processing once they had their
// access key (a note without one, as the demo's list 1003 shows it, never went to the manager).
const char* const kPendentes = "FROM KALDO_NFE.NOTA_FISCAL NF JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL "
                               "WHERE NF.SITUACAO = 'P' AND NF.CHAVE_ACESSO IS NOT NULL AND NS.CODIGO_EMPRESA = 1 "
                               "AND NS.SEQUENCIAL_ROMANEIO IS NOT NULL AND NS.SEQUENCIAL_ROMANEIO <> :r";

// Whether the load list's row of the billing grid is ticked for the console.
bool marcado(ui::Form& f, long long romaneio) {
    // False means either unticked or not among the rows shown, so callers cannot tell the two
    // apart from this alone.
    auto* g = componente<ui::Grid>(f, "grdRomaneio");
    if (!g || !g->view()->dataSet()) return false;
    ui::GridView* v = g->view();
    for (int linha : v->filteredRows())
        if (data::valueAsInteger(v->value(linha, "SEQUENCIAL_ROMANEIO")) == romaneio)
            return data::valueAsInteger(v->value(linha, "SELECAO_EDOC")) == 1;
    return false;
}

} // namespace

// TRUNC drops the time of day, so a note dated today at 14:30 matches "=" when hoje is true. A
// note without a date matches neither comparison. DISTINCT gives a load list once, however many of
// its notes are waiting.
std::vector<long long> romaneiosEmProcessamento(data::Connection& c, long long romaneio, bool hoje) {
    data::Params p;
    p["r"].value = data::Value(romaneio);
    data::ResultSet r;
    c.execute(std::string("SELECT DISTINCT NS.SEQUENCIAL_ROMANEIO ") + kPendentes + " AND TRUNC(NF.DATA_SAIDA_ENTRADA) " +
                  (hoje ? "=" : "<>") + " TRUNC(SYSDATE) ORDER BY 1",
              p, &r);
    std::vector<long long> out;
    for (const auto& l : r.rows) out.push_back(data::valueAsInteger(l.at(0)));
    return out;
}

bool resolvePendentesDemo(ui::Form& f, data::Connection& c, long long romaneio,
                          const std::function<void(std::function<void(ui::Form&)>)>& console, Conferencia* conferencia) {
    auto texto = [](const std::vector<long long>& v) {
        std::string t;
        for (long long r : v) t += (t.empty() ? "" : ", ") + std::to_string(r);
        return t;
    };
    // the console takes the notes of its billing day only (the demo's: today)
    if (const auto outroDia = romaneiosEmProcessamento(c, romaneio, false); !outroDia.empty())
        std::printf("brenvo_host: notas deixadas em processamento em outro dia de faturamento nos romaneios %s: resolva-as "
                    "no console com a data de faturamento delas\n",
                    texto(outroDia).c_str());
    const std::vector<long long> pendentes = romaneiosEmProcessamento(c, romaneio);
    if (pendentes.empty()) return true;
    const std::string lista = texto(pendentes);
    std::printf("brenvo_host: notas deixadas em processamento nos romaneios %s: resolvidas antes do envio\n", lista.c_str());
    liga(f, "cbFaturados");
    liga(f, "cbAutorizados");
    bool todos = true, algum = false;
    for (long long r : pendentes) {
        // marcado is asked first because marcaRomaneio would untick a list that is already ticked.
        const bool ok = marcado(f, r) || marcaRomaneio(f, "grdRomaneio", "SELECAO_EDOC", r);
        if (!ok)
            std::fprintf(stderr, "brenvo_host: estrada: o romaneio %lld, com notas em processamento, não aparece na aba "
                                 "\"Faturamento\"\n",
                         r);
        todos = todos && ok;
        algum = algum || ok;
    }
    if (!algum) return false;
    // The steps for the console are handed over before "b_eDoc" is clicked, so they are in place
    // when the window opens.
    console([](ui::Form& e) {
        clica(e, "btnAtualizaStatus");
        resolvePendentesNoConsole(e);
    });
    clica(f, "b_eDoc");
    // Lists still ticked are clicked once more to clear them, so they do not go along with the
    // next send.
    for (long long r : pendentes)
        if (marcado(f, r)) marcaRomaneio(f, "grdRomaneio", "SELECAO_EDOC", r);
    if (conferencia) {
        conferencia->semTransacaoAberta("estrada, \"Resolve\" das notas em processamento dos romaneios " + lista);
        // leu passes on a value above 0, so the CASE turns "none left" into 1: no note in
        // processing gives 1 and passes, three give 0 and are told. lista names all the waiting
        // lists, including those that could not be ticked.
        conferencia->leu("estrada, \"Resolve\" das notas em processamento dos romaneios " + lista,
                         "SELECT CASE WHEN COUNT(*) = 0 THEN 1 ELSE 0 END FROM KALDO_NFE.NOTA_FISCAL NF "
                         "JOIN KALDO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL "
                         "WHERE NF.SITUACAO = 'P' AND NF.CHAVE_ACESSO IS NOT NULL AND NS.SEQUENCIAL_ROMANEIO IN (" +
                             lista + ")",
                         "as notas resolvidas, fora do processamento");
    }
    return todos;
}

// Asks the manager's status, settles the notes left in processing, selects every document of
// the console's tab and presses "Envia".
void enviaDocumentosNoConsole(ui::Form& f) {
    clica(f, "btnAtualizaStatus");
    resolvePendentesNoConsole(f);
    // Selecting comes after the settling, which leaves every note that was not in processing
    // unticked.
    clica(f, "b_SelecionarTodos");
    clica(f, "btnEnvia");
}

// Does nothing when the trip's tab is missing or hidden. The tab is brought forward before the
// sending, whose buttons work on the tab in front.
void enviaCTeDaViagemNoConsole(ui::Form& f) {
    auto* abas = componente<ui::PageControl>(f, "PageControl1");
    auto* viagem = componente<ui::TabSheet>(f, "TabSheetViagem");
    if (!abas || !viagem || !viagem->tabVisible()) return;
    abas->selectPage(viagem);
    enviaDocumentosNoConsole(f);
}

void enviaNotasNoConsole(ui::Form& f, PreviasDemo* previas) {
    enviaDocumentosNoConsole(f);
    // The authorised notes go to the clients' addresses and to the manager's printer.
    clica(f, "b_SelecionarTodos");
    clica(f, "btnReenvia");
    // The documents are selected afresh before each button, so printing does not depend on the
    // ticks that sending the mail left.
    clica(f, "b_SelecionarTodos");
    clica(f, "btnImprime");
    if (previas) previas->visualiza(f, "DANFE");
}

void monitoraViagemNoConsole(ui::Form& f) {
    // Printing the notes names them to the console; the trip of their load list follows.
    clica(f, "b_SelecionarTodos");
    clica(f, "btnImprime");
    // This comes last because the console knows the trip's notes only after the printing above.
    clica(f, "BtnMonitoramento");
}


} // namespace host

namespace host {

// Starts the service first, since its URL is stored in the database, then points company 1 and the
// orders of one load list at it. iniciaIntegracoesDemo has to come before this: it supplies i, and
// its own set-up would write the layout back to 'R'.
void iniciaPathFindDemo(data::Connection& c, IntegracoesDemo& i, long long romaneio) {
    i.pathfind = std::make_unique<integrations::testing::PathFindStandin>();
    data::Params p;
    data::ResultSet r;
    // keys from the sequences: another host running the demo on the same database takes its own
    c.execute("SELECT KALDO_MAT.SQ_INTEGRACAO_API.NEXTVAL FROM DUAL", p, &r);
    // at() throws if the sequence gives no row, so no record is stored with a made-up key.
    const long long api = data::valueAsInteger(r.rows.at(0).at(0));
    data::Params a;
    a["api"].value = api;
    a["url"].value = i.pathfind->url();
    a["senha"].value = senhaManager();
    c.execute("INSERT INTO KALDO_MAT.INTEGRACAO_API (ID_INTEGRACAO_API, NOME, URL, USUARIO, SENHA, DOMINIO) "
              "VALUES (:api, 'PATHFIND', :url, 'frigorifico', :senha, 'OPERACAO1')",
              a);
    for (const auto& [nome, caminho] : integrations::testing::PathFindStandin::recursos()) {
        data::Params q;
        q["api"].value = api;
        q["nome"].value = nome;
        q["caminho"].value = caminho;
        c.execute("INSERT INTO KALDO_MAT.INTEGRACAO_RECURSO (ID_INTEGRACAO_RECURSO, ID_INTEGRACAO_API, NOME_RECURSO, "
                  "STORED_PROCEDURE) VALUES (KALDO_MAT.SQ_INTEGRACAO_RECURSO.NEXTVAL, :api, :nome, :caminho)",
                  q);
    }
    c.execute("UPDATE KALDO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'P', ID_API_CARGA_PATHFIND = :api "
              "WHERE CODIGO_EMPRESA = 1",
              a);
    data::Params o;
    o["r"].value = romaneio;
    // For load list 1008 every order gets route 'ROTA-1008', while the point is each order's own:
    // order 10211 gets 'POI-10211'.
    c.execute("UPDATE KALDO_VEN.PEDIDO SET ROTA_MONITORAMENTO_ID = 'ROTA-' || :r, "
              "ROTA_MONITORAMENTO_POI = 'POI-' || SEQUENCIAL_PEDIDO WHERE SEQUENCIAL_ROMANEIO = :r",
              o);
    // Clears a status left by an earlier run, so the list starts without one.
    c.execute("UPDATE KALDO_VEN.ROMANEIO SET STATUS_MONITORAMENTO = NULL WHERE SEQUENCIAL_ROMANEIO = :r", o);
    c.commit();   // the company's new settings, before the windows (and the other workstations) read them
}

// Only the layout goes back to 'R', the value iniciaIntegracoesDemo sets. The API record, its
// resources and the orders' routes stay in the database.
void encerraPathFindDemo(data::Connection& c) {
    data::Params p;
    c.execute("UPDATE KALDO_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'R' WHERE CODIGO_EMPRESA = 1", p);
    c.commit();
}

// Brings the billing tab forward and shows the billed and authorised lists before ticking, then
// opens the monitoring window for the ticked list.
void abreMonitoramentoDemo(ui::Form& f, long long romaneio) {
    mostraAba(f, "tbsFaturamento");
    liga(f, "cbFaturados");
    liga(f, "cbAutorizados");
    marcaRomaneio(f, "grdRomaneio", "SELECAO_EDOC", romaneio);
    clica(f, "b_Monitoramento");
}

void enviaMonitoramentoDemo(ui::Form& janela) { clica(janela, "btn_Envia"); }

} // namespace host
