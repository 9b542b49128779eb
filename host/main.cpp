// The stand-in host: opens the database (an empty one gets the stand-in and the demo data),
// leaves the session hand-off rows, loads libBrenvo.so and calls its entry points.
//
//   brenvo_host [--db PATH|postgresql://USER@HOST:PORT/DATABASE] [--out DIR] [--print ENTRYPOINT] [--demo]
//               [--roteirizacao] [--menu] [--verifica-base] [--pagina LABEL=FILE] [--lista-impressao] [--help]
//
// --demo: after the billing window, the demo invoice is printed in the layout the
// installation names (KALDO.CONFIG_KALDO.IMPRIME_NOTA_SAIDA) into the output folder, and
// the payables list opens on the demo titles with the title editor on the first.
// --roteirizacao: loads libBrenvo_2.so and opens the route-planning window instead; with
// --demo the pending orders go to the planner and its answer comes back as a load list.
// --menu: the host's menu instead of the billing window, as the ERP's main menu: the billing
// window, the freight bills, the sales orders, the price releases, the return of goods (and
// through its wizard the settlement of titles), the purchase invoices, the payables and receivables.
// Printer ports go where the installation's settings send them; the ones they leave out
// write files into the output folder, and so do the PDF documents printed while the
// installation names no PDF printer.
#include <dlfcn.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/StandIn.h"
#include "framework/routines/Sessao.h"
#include "framework/shell/EntryPoints.h"
#include "framework/shell/Library.h"
#include "host/Base.h"
#include "host/DemoDevolucao.h"
#include "host/DemoDistribuir.h"
#include "host/DemoPedidoDevolucao.h"
#include "host/DemoPlantaMestre.h"
#include "host/DemoDacte.h"
#include "host/DemoEdoc.h"
#include "host/DemoPrevias.h"
#include "host/DemoEstrada.h"
#include "host/DemoFrete.h"
#include "host/DemoFaturamento.h"
#include "host/DemoListaPedidos.h"
#include "host/DemoPedido.h"
#include "host/DemoJanelas.h"
#include "host/DemoPagar.h"
#include "host/DemoReceber.h"
#include "platform/files/Folders.h"
#include "receivables/U_Recebimento_Titulo_Banco.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "host/DemoRoteirizacao.h"
#include "host/DemoSefaz.h"
#include "host/ImpressaoDemo.h"
#include "host/Ligacoes.h"
#include "host/MenuHost.h"
#include "host/Registro.h"
#include "host/Seed.h"
#include "platform/data/Field.h"
#include "platform/files/Settings.h"
#include "platform/files/Shell.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/print/Output.h"
#include "platform/qt/PageRender.h"
#include "platform/qt/QtDriver.h"
#include "platform/report/Output.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/OpenWrites.h"
#include "supplierimport/AbreImportacao.h"

namespace fs = std::filesystem;

namespace {

struct Opcoes {
    std::string db;
    std::string out;
    std::string print;
    bool demo = false;
    bool roteirizacao = false;
    bool menu = false;
    bool verifica = false;
    std::vector<host::Pagina> paginas;   // --pagina: other pictures pages the page links to
};

bool semTela() {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (qpa && std::string(qpa) == "offscreen") return true;
    return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
}

// Real windows with a display; offscreen, each window shown is written as a picture (one
// per tab of a window with tabs) and closed as if confirmed.
class DriverHost : public qt::QtDriver {
public:
    DriverHost(bool fotografa, std::string pasta) : fotografa_(fotografa), pasta_(std::move(pasta)) {}
    // Offscreen demo: the billing window bills the demo load list before it is closed.
    bool faturaDemo = false;
    // Then these steps run on the billing window.
    std::function<void(ui::Form&)> aposFaturar;
    // Offscreen route-planning demo: its questions get the demo's answers too.
    bool roteirizaDemo = false;
    // The file the next open dialog picks (offscreen demo), empty: the dialog shows.
    std::string arquivoDemo;

    // Steps run on a window of that class before its picture is taken (once each, in order).
    void roteiro(const std::string& classe, std::function<void(ui::Form&)> passos) {
        roteiros_[classe].push_back(std::move(passos));
    }
    // The same, ahead of the steps queued for that class.
    void roteiroAntes(const std::string& classe, std::function<void(ui::Form&)> passos) {
        roteiros_[classe].push_front(std::move(passos));
    }
    // The answer the next message box gets without showing.
    void respondeProxima(ui::ModalResult r) { resposta_ = r; }

    // The demo database, read by the steps taken on a window's tabs.
    void usaConexao(data::Connection* c) { conexao_ = c; }
    // Another session that checks, after the road's steps, what they left and wrote.
    void usaConferencia(host::Conferencia* c) { conferencia_ = c; }

    ui::ModalResult showModal(ui::Form& f) override {
        if (f.className() == "TF_Erro") {
            // the error dialog's text goes to the log like every message box's
            auto* m = dynamic_cast<ui::Memo*>(f.findComponent("Memo1"));
            if (m) std::fprintf(stderr, "brenvo_host: mensagem: %s\n", m->text().c_str());
            if (!m || contaMensagem(m->text(), true)) ++erros_;
        }
        // The first window opens on a session with nothing left to commit.
        if (conexao_ && !primeiraAberta_) {
            primeiraAberta_ = true;
            if (conexao_->transactionActive()) {
                std::fprintf(stderr, "brenvo_host: a janela %s abre com escritas da sessão por gravar\n",
                             f.className().c_str());
                ++erros_;
            }
        }
        if (fotografa_)
            onNextDialog([this, &f](QWidget* w) {
                host::Fotografo foto{[this, &f](const std::string& nome) { salva(grab(f), nome, passo(f, nome)); },
                                     [this](ui::ModalResult r) { resposta_ = r; }};
                if (auto it = roteiros_.find(f.className()); it != roteiros_.end() && !it->second.empty()) {
                    auto passos = std::move(it->second.front());
                    it->second.pop_front();
                    passos(f);
                    salva(grab(f), f.className(), passo(f, f.className()));
                } else if (!comAbas(f) || !conexao_ || !host::fotografaAbas(f, *conexao_, foto)) {
                    salva(w->grab().toImage(), f.className(), passo(f, f.className()));
                }
                if (f.className() == "TF_Nota_Entrada_Novo") {
                    host::historicoNotaEntrada(f);
                    host::importaNotaDemo(f);
                }
                if (f.className() == "TF_DigitacaoPedidoDetalhe") {
                    host::historicoCartaoDemo(f);
                    host::pedeLiberacaoPrecoDemo(f);
                }
                if (f.className() == "TF_Faturamento" && !detalheMostrado_) {
                    detalheMostrado_ = true;
                    detalheDemo(f);
                }
                if (faturaDemo && f.className() == "TF_Faturamento") {
                    // The road: an order dispatched, assembled into a load list and closed; that
                    // list is the one billed.
                    roteiro("TF_Faturamento_Detalhe_Romaneio", [](ui::Form& d) { host::fechaRomaneioDemo(d); });
                    auto foto = [this, &f](const std::string& nome) { salva(grab(f), nome, passo(f, nome)); };
                    long long r = conferencia_ && conexao_ ? host::percorreEstradaDemo(f, *conexao_, *conferencia_, foto) : 0;
                    if (r > 0) host::usaRomaneioDemo(r);
                    else ++erros_;
                    host::mostraAba(f, "tbsFaturamento");
                    host::faturaRomaneioDemo(f);
                    if (conferencia_) host::confereFaturamentoDemo(*conferencia_, host::romaneioDemo());
                    salva(grab(f), "TF_Faturamento-faturado", legenda(f.caption()) + ": o romaneio faturado");
                    if (aposFaturar) aposFaturar(f);
                }
                // closed as if confirmed; a close the window refused (its save refused, its
                // statements met the server gone) is asked again each second as a clerk would;
                // past a minute the window is ended, its refusal logged, and the run fails
                closeScripted(f, [this](const std::string& linha, bool encerrada) {
                    if (encerrada) falha(linha);
                    else std::fprintf(stderr, "brenvo_host: %s\n", linha.c_str());
                });
            });
        return qt::QtDriver::showModal(f);
    }
    ui::ModalResult messageBox(ui::MessageRequest& req) override {
        std::fprintf(stderr, "brenvo_host: mensagem: %s\n", req.text.c_str());
        if (contaMensagem(req.text, req.type == ui::MsgType::Error)) ++erros_;
        if (resposta_ != ui::Result_None) {
            noteMessage(req);
            return std::exchange(resposta_, ui::Result_None);
        }
        if (fotografa_) {
            auto r = host::respostasDemo().find(req.text);
            std::string botao =
                (faturaDemo || roteirizaDemo || req.text == host::kConfirmaMonitoramento || req.text == host::kDadosAlterados) &&
                        r != host::respostasDemo().end()
                    ? r->second
                    : std::string();
            onNextDialog([this, botao, texto = req.text](QWidget* w) {
                salva(w->grab().toImage(), "mensagem", "Mensagem: " + texto);
                for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                    if (!botao.empty() && b->text().remove('&') == QString::fromStdString(botao)) {
                        b->click();
                        return;
                    }
                w->close();
            });
        }
        return qt::QtDriver::messageBox(req);
    }
    // Without a display no one can answer: the print dialog takes the printer offered and an
    // input box its proposed values; both are written to the log.
    bool printDialog(ui::PrintDialogRequest& req) override {
        if (!fotografa_) return qt::QtDriver::printDialog(req);
        std::printf("brenvo_host: impressão confirmada sem tela (%s)\n",
                    req.printer.empty() ? "impressora padrão" : req.printer.c_str());
        return true;
    }
    bool inputQuery(ui::InputRequest& req) override {
        if (!fotografa_) return qt::QtDriver::inputQuery(req);
        std::printf("brenvo_host: \"%s\" respondido sem tela com o valor proposto\n", req.title.c_str());
        return true;
    }
    bool fileDialog(ui::FileDialogRequest& req) override {
        if (!arquivoDemo.empty()) {
            req.fileName = arquivoDemo;
            req.files = {arquivoDemo};
            arquivoDemo.clear();
            return true;
        }
        if (!fotografa_) return qt::QtDriver::fileDialog(req);
        std::printf("brenvo_host: \"%s\" cancelado sem tela\n", req.title.c_str());
        return false;
    }
    void showForm(ui::Form& f) override {
        qt::QtDriver::showForm(f);
        semEspera_.push_back(&f);
    }
    // A window shown without waiting may be freed before the end (the NF-e writer's progress).
    void destroying(ui::Component& c) override {
        semEspera_.erase(std::remove(semEspera_.begin(), semEspera_.end(), &c), semEspera_.end());
        qt::QtDriver::destroying(c);
    }
    // A picture of the window now, under a name of its own.
    void fotografa(ui::Form& f, const std::string& nome) {
        if (fotografa_) salva(grab(f), nome, passo(f, nome));
    }
    // A step of the demo that did not happen: said on the terminal, and the run fails.
    void falha(const std::string& texto) {
        std::fprintf(stderr, "brenvo_host: estrada: %s\n", texto.c_str());
        ++erros_;
    }
    // The page viewer of the next preview is photographed and closed.
    void fotografaVisualizacao() {
        if (!fotografa_) return;
        onNextDialog([this](QWidget* w) {
            const std::string titulo = w->windowTitle().toStdString();
            salva(w->grab().toImage(), "visualizacao", titulo.empty() || titulo == "Visualização" ? "Visualização" : "Visualização: " + titulo);
            w->close();
        });
    }
    // Windows shown without waiting that are still open.
    void fotografaAbertas() {
        if (!fotografa_) return;
        for (ui::Form* f : semEspera_)
            if (f->visible()) salva(grab(*f), f->className(), passo(*f, f->className()));
    }
    const std::vector<std::string>& arquivos() const { return arquivos_; }
    const std::vector<host::Imagem>& imagens() const { return imagens_; }
    // Error messages and error dialogs shown so far.
    int erros() const { return erros_; }

    // Whether a message told on the run is an error of it; the import's failure that ends the
    // refusal it showed in its box counts as that box did.
    bool contaMensagem(const std::string& texto, bool erro) {
        if (host::fimDeRecusaDaImportacao(texto)) return caixaContada_;
        caixaContada_ = erro && !host::feitoPorOutraEstacao(texto);
        return caixaContada_;
    }

private:
    // Windows photographed tab by tab: the billing window and the order window.
    static bool comAbas(const ui::Form& f) {
        return f.className() == "TF_Faturamento" || f.className() == "TF_DigitacaoPedidoDetalhe" ||
               f.className() == "TF_Nota_Entrada_Novo" || f.className() == "TF_Titulo_Pagar_Detalhe" ||
               f.className() == "TF_Titulo_Receber_Novo_Detalhe";
    }
    // On the billing window, "Frete" (Ctrl+T) on the pending demo list opens its detail window,
    // which is photographed like any window.
    static void detalheDemo(ui::Form& f) {
        auto* grade = dynamic_cast<ui::Grid*>(f.findComponent("grdRomaneio"));
        data::Dataset* d = grade ? grade->view()->dataSet() : nullptr;
        if (!d || !d->active() || !d->locate("SEQUENCIAL_ROMANEIO", data::Value(1001))) return;
        f.sendKey('T', ui::ssCtrl);
    }
    // The step a picture of the window shows: its caption, and the tab ("<class>-<tab>") or the
    // road's step ("estrada-N-...") its name gives.
    static std::string passo(ui::Form& f, const std::string& nome) {
        std::string texto = f.caption().empty() ? f.className() : legenda(f.caption());
        size_t traco = nome.find('-');
        if (traco == std::string::npos) return texto;
        std::string resto = nome.substr(traco + 1);
        if (nome.rfind("estrada-", 0) == 0) {
            size_t t = resto.find('-');
            return "Estrada, passo " + resto.substr(0, t) +
                   (t == std::string::npos ? std::string() : " (" + resto.substr(t + 1) + ")") + ": " + texto;
        }
        if (auto* aba = dynamic_cast<ui::TabSheet*>(f.findComponent(resto)); aba && !aba->caption().empty())
            return texto + ", aba " + legenda(aba->caption());
        return texto + " (" + resto + ")";
    }
    // A caption as read: without the accelerator's '&' and the spaces around it.
    static std::string legenda(const std::string& c) {
        std::string out;
        for (size_t i = 0; i < c.size(); ++i) {
            if (c[i] == '&' && i + 1 < c.size()) ++i;   // "&&" is one '&'
            else if (c[i] == '&') continue;
            if (c[i] == ' ' && (out.empty() || out.back() == ' ')) continue;
            out += c[i];
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }
    void salva(const QImage& img, const std::string& nome, const std::string& passo) {
        if (pasta_.empty()) return;
        char prefixo[16];
        std::snprintf(prefixo, sizeof prefixo, "%02d-", int(arquivos_.size()) + 1);
        std::string arquivo = prefixo + files::safeFileName(nome) + ".png";
        std::string path = (fs::path(pasta_) / arquivo).string();
        if (!img.save(QString::fromStdString(path))) return;
        arquivos_.push_back(path);
        imagens_.push_back({arquivo, passo});
    }

    bool fotografa_;
    std::string pasta_;
    std::vector<ui::Form*> semEspera_;
    std::vector<std::string> arquivos_;
    std::vector<host::Imagem> imagens_;
    std::map<std::string, std::deque<std::function<void(ui::Form&)>>> roteiros_;
    int erros_ = 0;
    bool caixaContada_ = false;
    bool primeiraAberta_ = false;
    bool detalheMostrado_ = false;
    data::Connection* conexao_ = nullptr;
    host::Conferencia* conferencia_ = nullptr;
    ui::ModalResult resposta_ = ui::Result_None;
};

// Without a display the windows are drawn on a screen of 1920 x 1080, as a clerk's monitor, or
// of the size BRENVO_SCREEN gives ("1600x1000"). The screen's description is a file of this
// process, read when the application starts.
fs::path telaSemMonitor() {
    int largura = 1920, altura = 1080;
    if (const char* t = std::getenv("BRENVO_SCREEN")) {
        std::string_view s(t);
        size_t x = s.find('x');
        int l = 0, a = 0;
        if (x != std::string_view::npos && std::from_chars(s.data(), s.data() + x, l).ec == std::errc() &&
            std::from_chars(s.data() + x + 1, s.data() + s.size(), a).ec == std::errc() && l >= 640 && a >= 480) {
            largura = l;
            altura = a;
        }
    }
    fs::path config = files::tempFolder() / ("tela-" + std::to_string(getpid()) + ".json");
    std::FILE* f = std::fopen(config.c_str(), "w");
    if (!f) return {};
    std::string tela = "{\"screens\": [{\"name\": \"tela\", \"x\": 0, \"y\": 0, \"width\": " + std::to_string(largura) +
                       ", \"height\": " + std::to_string(altura) +
                       ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}";
    std::fputs(tela.c_str(), f);
    std::fclose(f);
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
    return config;
}

// The library beside the program, or where the environment variable or the build put it.
std::string caminhoBiblioteca(bool roteirizacao) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::vector<fs::path> candidatos;
    if (const char* e = std::getenv(roteirizacao ? "BRENVO_LIBRARY_2" : "BRENVO_LIBRARY")) candidatos.emplace_back(e);
    if (!ec) candidatos.push_back(exe.parent_path() / (roteirizacao ? "libBrenvo_2.so" : "libBrenvo.so"));
#ifdef BRENVO_BUILD_LIBRARY
    if (!roteirizacao) candidatos.emplace_back(BRENVO_BUILD_LIBRARY);
#endif
#ifdef BRENVO_BUILD_LIBRARY_2
    if (roteirizacao) candidatos.emplace_back(BRENVO_BUILD_LIBRARY_2);
#endif
    for (const auto& c : candidatos)
        if (fs::is_regular_file(c, ec)) return c.string();
    return {};
}

// The layout the installation names for outgoing invoices, when it is one of the
// billed-invoice kind; else the Quistal layout.
std::string layoutConfigurado(data::Connection& c) {
    data::ResultSet r;
    data::Params p;
    c.execute("SELECT MAX(IMPRIME_NOTA_SAIDA) FROM KALDO.CONFIG_KALDO", p, &r);
    std::string nome = r.rows.empty() ? std::string() : data::valueAsString(r.rows[0][0]);
    const shell::EntradaImpressao* e = shell::entradaImpressao(nome);
    if (e && e->tipo == shell::TipoImpressao::NotaSaida) return nome;
    return "ex_ImpressaoNotaSaidaQuistal";
}

// The demo documents through a print entry point; invoices of the list the demo billed, when
// it billed one, else of the demo's billed lists.
void imprimeDemo(data::Connection& c, const shell::EntradaImpressao& e, void* fn, const std::string& pasta,
                 bool semTela) {
    long long nota = host::notaFaturadaDemo(c);
    if (nota) std::printf("brenvo_host: romaneio %lld faturado (nota de sequencial %lld)\n", host::romaneioDemo(), nota);
    host::numeracaoDaNotaDemo(c, nota);
    for (const auto& a : host::imprimeDemo(c, e, fn, pasta, semTela, nota ? host::romaneioDemo() : 0))
        std::printf("brenvo_host: impressão %s\n", a.c_str());
    if (c.transactionActive()) c.rollback();
}

const char* const kUso =
    "uso: brenvo_host [--db ARQUIVO|postgresql://USUARIO@SERVIDOR:PORTA/BANCO] [--out PASTA] [--print PONTO_DE_ENTRADA] "
    "[--demo] [--roteirizacao] [--menu] [--verifica-base] [--pagina ROTULO=ARQUIVO] [--lista-impressao] [--help]\n";

int uso() {
    std::fputs(kUso, stderr);
    return 2;
}

// Every option with its meaning and default.
int ajuda() {
    std::printf("%s\n", kUso);
    std::printf(
        "Abre a base de dados (uma base vazia é instalada, com os dados de demonstração; a de uma planta é\n"
        "aberta como está), deixa as linhas de passagem da sessão, carrega libBrenvo.so e abre a janela\n"
        "de faturamento.\n\n"
        "  --db ARQUIVO | postgresql://USUARIO@SERVIDOR:PORTA/BANCO\n"
        "      a base de dados: um arquivo da base embutida (criado com a demonstração quando não existe)\n"
        "      ou a base de um servidor PostgreSQL (a senha vem da configuração DatabasePassword ou do\n"
        "      arquivo de senhas do PostgreSQL, nunca da linha de comando).\n"
        "      Padrão: a configuração DatabaseServer (ou BRENVO_DB_SERVER); sem ela, %s\n"
        "  --out PASTA\n"
        "      onde ficam as imagens das janelas (sem tela) com a página index.html que as mostra, o\n"
        "      registro do host (brenvo_host.log), as impressões e as portas de impressora sem configuração.\n"
        "      Padrão: nenhuma (sem imagens nem registro; as impressões vão para a pasta out).\n"
        "  --pagina ROTULO=ARQUIVO\n"
        "      outra página de imagens (o caminho a partir de PASTA), ligada da index.html com esse rótulo;\n"
        "      pode vir mais de uma vez. Padrão: nenhuma.\n"
        "  --demo\n"
        "      percorre a demonstração: fatura o romaneio de demonstração, envia os documentos, imprime e\n"
        "      abre as janelas da estrada. Só numa base vazia ou de demonstração. Padrão: desligado.\n"
        "  --print PONTO_DE_ENTRADA\n"
        "      imprime os documentos de demonstração por esse ponto de entrada, em vez de abrir a janela de\n"
        "      faturamento (a lista: --lista-impressao). Só numa base vazia ou de demonstração. Padrão: nenhum.\n"
        "  --lista-impressao\n"
        "      lista os pontos de entrada de impressão, com o tipo de documento de cada um, e sai.\n"
        "  --roteirizacao\n"
        "      carrega libBrenvo_2.so e abre a janela de roteirização em vez da de faturamento.\n"
        "      Padrão: desligado.\n"
        "  --menu\n"
        "      o menu do host, como o menu principal do ERP, em vez da janela de faturamento.\n"
        "      Padrão: desligado.\n"
        "  --verifica-base\n"
        "      confere todas as páginas do arquivo da base ao abri-lo. Sem ela, a cada abertura só o\n"
        "      cabeçalho e o esquema; todas as páginas antes de instalar, atualizar ou semear o arquivo e\n"
        "      depois de um fim sem fechamento. Padrão: desligado.\n"
        "  -h, --help\n"
        "      esta ajuda.\n\n"
        "Configuração: %s (seção [Software\\Varquel\\Brenvo]: DatabaseServer, DatabasePassword,\n"
        "RolePassword, ImpressoraPDF, portas de impressora em [Software\\Varquel\\Brenvo\\Impressoras], ...;\n"
        "veja \"Settings\" no README). Variáveis de ambiente: BRENVO_LIBRARY, BRENVO_LIBRARY_2, BRENVO_SCREEN.\n",
        host::baseEscolhida("").c_str(), files::Settings::defaultFile().c_str());
    return 0;
}

const char* tipoImpressao(shell::TipoImpressao t) {
    switch (t) {
    case shell::TipoImpressao::NotaSaida: return "nota fiscal de saída";
    case shell::TipoImpressao::NotaServico: return "nota fiscal de serviço";
    case shell::TipoImpressao::Duplicata: return "duplicata";
    case shell::TipoImpressao::CertificadoSanitario: return "certificado sanitário";
    case shell::TipoImpressao::GuiaTransito: return "guia de trânsito";
    case shell::TipoImpressao::NotaAvulsa: return "nota avulsa";
    case shell::TipoImpressao::NotaDevolucao: return "nota de devolução";
    case shell::TipoImpressao::BoletoPreImpresso: return "boleto pré-impresso";
    }
    return "";
}

// A start-up that cannot go on (no database, no library): said on the terminal and in the log,
// and in a message box, so a workstation started from its desktop shows it too. The exit code.
int falhaNaPartida(const std::string& texto) {
    std::fprintf(stderr, "brenvo_host: %s\n", texto.c_str());
    ui::messageDlg(texto, ui::MsgType::Error, {ui::Button_OK});
    return 1;
}

int listaImpressao() {
    for (const auto& e : shell::EntradasImpressao)
        std::printf("%-50.*s %s\n", int(e.nome.size()), e.nome.data(), tipoImpressao(e.tipo));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // a line at a time, so that a log of both streams keeps the order they were written in
    setvbuf(stdout, nullptr, _IOLBF, 0);
    Opcoes o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto valor = [&](std::string& dest) {
            if (i + 1 >= argc) return false;
            dest = argv[++i];
            return true;
        };
        if (a == "--demo") {
            o.demo = true;
            continue;
        }
        if (a == "--roteirizacao") {
            o.roteirizacao = true;
            continue;
        }
        if (a == "--menu") {
            o.menu = true;
            continue;
        }
        if (a == "--verifica-base") {
            o.verifica = true;
            continue;
        }
        if (a == "--help" || a == "-h") return ajuda();
        if (a == "--lista-impressao") return listaImpressao();
        if ((a == "--db" && valor(o.db)) || (a == "--out" && valor(o.out)) || (a == "--print" && valor(o.print))) continue;
        std::string pagina;
        if (a == "--pagina" && valor(pagina) && pagina.find('=') != std::string::npos) {
            o.paginas.push_back({pagina.substr(0, pagina.find('=')), pagina.substr(pagina.find('=') + 1)});
            continue;
        }
        return uso();
    }
    o.db = host::baseEscolhida(o.db);
    if (!o.out.empty()) {
        fs::create_directories(o.out);
        if (host::registraEm(fs::path(o.out) / "brenvo_host.log")) {
            std::string linha;
            for (int i = 1; i < argc; ++i) linha += " " + host::semSenha(argv[i]);   // an address without its password
            std::printf("brenvo_host: início:%s\n", linha.c_str());
        }
    }

    const bool offscreen = semTela();
    fs::path tela = offscreen ? telaSemMonitor() : fs::path();
    qt::ensureWidgetApplication();
    std::error_code semErro;
    if (!tela.empty()) fs::remove(tela, semErro);
    qt::installPortugueseTexts();
    qt::installPageViewer();
    DriverHost driver(offscreen, o.out);
    if (offscreen) {
        // No one closes a preview: each one is photographed and closed.
        print::setPreviewHandler([&driver](const print::Job& job) {
            driver.fotografaVisualizacao();
            return qt::showJobPreview(job);
        });
        report::setBackend(report::Backend{qt::writeReportPdf, [&driver](const report::Document& doc) {
            std::vector<QImage> paginas;
            for (int i = 0; i < int(doc.pages.size()); ++i) paginas.push_back(qt::renderReportPage(doc, i));
            driver.fotografaVisualizacao();
            qt::showPages(doc.title, paginas);
        }});
    }
    // the manager's documents the console's previews open are kept in the output folder
    host::PreviasDemo previas(o.out, [&driver](const std::string& t) { driver.falha(t); });
    files::setFileViewer([&driver, &previas, offscreen](const fs::path& f) {
        previas.aberto(f);
        if (offscreen) driver.fotografaVisualizacao();
        return qt::showPdfFile(f);
    });
    // No printer here: printed PDFs go to the output folder, as the printer ports do.
    host::pdfsEmArquivos(o.out.empty() ? std::string("out") : o.out);
    host::portasEmArquivos(fs::absolute(o.out.empty() ? fs::path("out") : fs::path(o.out)).string());
    driver.faturaDemo = o.demo && o.print.empty() && !o.roteirizacao;
    driver.roteirizaDemo = o.demo && o.roteirizacao;
    if (offscreen)
        std::printf("brenvo_host: sem tela: as janelas são gravadas como imagens em %s\n",
                    o.out.empty() ? "(nenhuma pasta: use --out)" : o.out.c_str());

    std::string biblioteca = caminhoBiblioteca(o.roteirizacao);
    if (biblioteca.empty())
        return falhaNaPartida(std::string(o.roteirizacao ? "libBrenvo_2.so" : "libBrenvo.so") +
                              " não encontrada (ao lado do programa ou " +
                              (o.roteirizacao ? "BRENVO_LIBRARY_2" : "BRENVO_LIBRARY") + ")");
    // The route planner's files of the demo go to the output folder.
    const std::string pastaRoteirizacao =
        (fs::absolute(o.out.empty() ? fs::path("out") : fs::path(o.out)) / "roteirizador").string();

    std::unique_ptr<data::Connection> conexao;
    std::unique_ptr<integrations::testing::CadastroStandin> cadastro;   // answers on the manager's server
    std::unique_ptr<edoc::testing::ManagerStandin> manager;
    std::unique_ptr<net::testing::SmtpStandin> smtp;
    std::unique_ptr<host::IntegracoesDemo> integracoes;
    std::unique_ptr<purchases::testing::SefazStandin> sefaz;   // when the company names no tax authority
    std::unique_ptr<host::Conferencia> conferencia;            // the walks' checks from another session
    host::EnderecosDemo enderecos;                             // where the stand-ins answer
    bool demonstracao = false;   // the demo's database (else a plant's)
    bool comMatriz = false;      // the demo's master plant was made: the box transfer is walked
    long long boletosAntes = 0;  // the boletos filed before this run: not written again
    try {
        host::Abertura abertura;
        abertura.demo = o.demo ? "--demo" : !o.print.empty() ? "--print" : "";
        abertura.verifica = o.verifica;
        abertura.semeia = [&](data::Connection& c) {
            host::semeiaDemonstracao(c, host::semSenha(o.db), pastaRoteirizacao);
        };
        host::Base base = host::abreBase(o.db, abertura);
        conexao = std::move(base.conexao);
        demonstracao = base.conteudo == host::Conteudo::Demonstracao;
        // the clock keeps the plant's zone from here on (the library's windows share it)
        U_KALDO::AjustaFusoDaPlanta(*conexao);
        // the demo's master plant, a database of its own that the box transfer reaches over MASTER
        // (a login that may not make it, as the README's server owner, leaves the transfer out)
        if (o.demo && demonstracao && o.print.empty() && !o.roteirizacao) try {
                host::preparaMatrizDemo(*conexao, o.db);
                comMatriz = true;
            } catch (const rtl::Exception& e) {
                conexao->rollback();
                std::printf("brenvo_host: %s; a transferência de caixas entre plantas fica fora desta demonstração\n",
                            e.what());
            }
        // Without a real manager the console talks to the stand-in (and its mail and registry
        // services) on this machine while the host runs; the same for the tax authority. They
        // answer at the addresses the shared rows name (another host's stand-ins on this machine
        // while that one runs), which are written only when they name none yet: every workstation
        // reads them. A print run talks to none of them.
        // A plant's database is left as it is: its own services, its sequences.
        const bool servicos = o.print.empty() && demonstracao;
        if (servicos) sefaz = host::iniciaSefazDemo(*conexao, enderecos);
        if (servicos && (o.demo || !host::managerNomeado(*conexao))) manager = host::iniciaManagerDemo(*conexao, enderecos);
        if (manager) smtp = host::iniciaEmailDemo(*manager);
        // another workstation's stand-in may have served the shared address and ended since
        if (manager) previas.antesDeVisualizar = [&manager, &conexao] { host::conheceAutorizados(*conexao, *manager); };
        if (manager) cadastro = host::iniciaCadastroDemo(*conexao, *manager);
        if (manager && !o.roteirizacao) integracoes = host::iniciaIntegracoesDemo(*conexao, enderecos);
        if (demonstracao) standin::advanceSequences(*conexao);   // past the demo rows' own keys
        boletosAntes = host::ultimoBoletoArquivado(*conexao);
        // the demo's route planner writes into this run's output folder, not the first run's
        if (demonstracao) standin::seedDemoRoteirizacao(*conexao, pastaRoteirizacao);
        standin::sessionOf(*conexao)->setUser("DEMO", 100);
        // The host's own session works in its company, as the ERP's does when it calls a library.
        data::Params empresa;
        empresa["e"].value = data::Value(1);
        conexao->execute("BEGIN KALDO.PKG_KALDO.SET_EMPRESA(:e); END;", empresa);
        driver.usaConexao(conexao.get());
        // the host walks the windows itself: another session checks what each step leaves
        if (offscreen) {
            conferencia = std::make_unique<host::Conferencia>(o.db, *conexao,
                                                              [&driver](const std::string& t) { driver.falha(t); });
            driver.usaConferencia(conferencia.get());
            // a box over an open write fails the walk too (a clerk's run only logs it)
            ui::setOpenWriteHandler([&driver](const std::string& t) { driver.falha(t); });
        }
        // the library's windows commit their own work; what is left open is committed at the end
        host::escreveHandOff(*conexao, {1, 1, o.db, "DEMO"});
        // The host's own set-up (the stand-in services' addresses) is committed before the
        // library takes the session: else the file stays write-locked for every other workstation
        // and a window's rollback would undo it.
        conexao->commit();
    } catch (const std::exception& e) {
        return falhaNaPartida("base de dados " + host::semSenha(o.db) + ": " + e.what());
    }

    void* lib = dlopen(biblioteca.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return falhaNaPartida(dlerror());
    auto DBSync = reinterpret_cast<void (*)(void*, void*, void*)>(dlsym(lib, "DBSync"));
    auto LibExit = reinterpret_cast<void (*)()>(dlsym(lib, "LibExit"));
    auto executa_faturamento = reinterpret_cast<void (*)(void*, unsigned char)>(dlsym(lib, "executa_faturamento"));
    auto Ex_F_IntegracaoPedidosRoteirizacao =
        reinterpret_cast<void (*)(void*, unsigned)>(dlsym(lib, "Ex_F_IntegracaoPedidosRoteirizacao"));
    const char* principal = o.roteirizacao ? "Ex_F_IntegracaoPedidosRoteirizacao" : "executa_faturamento";
    if (!DBSync || !LibExit || !(o.roteirizacao ? (void*)Ex_F_IntegracaoPedidosRoteirizacao : (void*)executa_faturamento))
        return falhaNaPartida(biblioteca + " não exporta DBSync, LibExit e " + principal);

    int rc = 0;
    try {
        DBSync(nullptr, conexao->nativeHandle(), nullptr);
        conexao->commit();   // the hand-off rows DBSync deleted: the host's session ends that work
        // the host's own windows (its menu's, the demo's) reach their search dialogs as the library's do
        shell::DialogosProprios pesquisas;
        if (!o.roteirizacao && demonstracao) host::homologaContaDemo(*conexao);
        const std::string pastaImpressao = o.out.empty() ? std::string("out") : o.out;
        if (o.roteirizacao) {
            if (driver.roteirizaDemo)
                driver.roteiro("TF_IntegracaoPedidosRoteirizacao", [&](ui::Form& f) {
                    host::roteirizaDemo(f, *conexao, pastaRoteirizacao,
                                        [&driver](const std::string& a) { driver.arquivoDemo = a; });
                });
            Ex_F_IntegracaoPedidosRoteirizacao(nullptr, 1);
        } else if (o.print.empty()) {
            bool impressoNaJanela = false;   // the demo's billed invoices printed by their window
            long long notaDemo = 0;          // the first of them
            if (manager) {
                // The load list just billed goes to the console and its NF-e to the manager.
                driver.aposFaturar = [&conexao, &notaDemo, &conferencia, &driver](ui::Form& f) {
                    // The expedition reader has recorded the boxes of the billed invoices.
                    standin::seedDemoLeituraExpedicao(*conexao, host::romaneioDemo());
                    conexao->commit();
                    // notes another run left in processing (a host ended while it sent them) are
                    // settled first
                    if (!host::resolvePendentesDemo(
                            f, *conexao, host::romaneioDemo(),
                            [&driver](std::function<void(ui::Form&)> p) { driver.roteiroAntes("TF_eDoc", std::move(p)); },
                            conferencia.get()))
                        driver.falha("as notas deixadas em processamento não foram resolvidas");
                    host::enviaRomaneioAoEdoc(f, host::romaneioDemo());
                    if (conferencia) host::confereNFeDemo(*conferencia, host::romaneioDemo());
                    // Sent and authorised, its invoices are printed from the billed-invoice window,
                    // opened from the menu on the list ("Notas Faturadas"), in the plant's layout
                    // with the numbers the NF-e carry.
                    notaDemo = host::notaFaturadaDemo(*conexao, host::romaneioDemo());
                    conexao->commit();
                    host::abreNotasFaturadas(std::to_string(host::romaneioDemo()));
                };
                driver.roteiro("TF_eDoc", [&previas](ui::Form& f) { host::enviaNotasNoConsole(f, &previas); });
            }
            // Then "Editar Pedido" opens the order window on an order of the pending list.
            // On it, its item's price is released below the table.
            driver.aposFaturar = [envia = driver.aposFaturar, &driver](ui::Form& f) {
                if (envia) envia(f);
                driver.roteiro("TF_LiberacaoPrecoDetalhe", [](ui::Form& d) { host::liberaPrecoDemo(d); });
                host::editaPedidoDemo(f);
            };
            // The carcass trader's pending list: "Distribuir" opens "Gera Nota Fiscal".
            driver.aposFaturar = [antes = driver.aposFaturar](ui::Form& f) {
                if (antes) antes(f);
                host::distribuiDemo(f);
            };
            if (driver.faturaDemo) {
                // The billed list's freight bills: generated from its invoices, then previewed.
                driver.roteiro("TF_Nota_Faturada", [&](ui::Form& f) {
                    host::geraFreteDemo(f);
                    host::numeracaoDaNotaDemo(*conexao, notaDemo);
                    host::imprimeNotasDemo(f);
                    if (conexao->transactionActive()) conexao->rollback();
                    // the pages it printed, beside the printer port's bytes
                    for (const auto& a : host::gravaImpressoesJanela(f, layoutConfigurado(*conexao), pastaImpressao)) {
                        std::printf("brenvo_host: impressão %s\n", a.c_str());
                        impressoNaJanela = true;
                    }
                });
                driver.roteiro("TF_GerarFrete", [](ui::Form& f) { host::preencheGerarFreteDemo(f); });
                driver.roteiro("TF_Fretes_CTRC", [](ui::Form& f) { host::visualizaFretesDemo(f); });
            }
            if (o.menu && !o.demo) {
                host::TF_MenuHost menu(nullptr, host::entradasMenu([&] { executa_faturamento(nullptr, 1); }));
                menu.showModal();
            } else {
                executa_faturamento(nullptr, 1);
            }
            if (o.demo) {
                // the billed list's invoices printed from the billed-invoice window; else printed here
                std::string nome = layoutConfigurado(*conexao);
                void* fn = dlsym(lib, nome.c_str());
                if (impressoNaJanela)
                    std::printf("brenvo_host: romaneio %lld faturado (nota de sequencial %lld)\n"
                                "brenvo_host: romaneio %lld impresso em \"Notas Faturadas\"\n",
                                host::romaneioDemo(), notaDemo, host::romaneioDemo());
                else if (fn) imprimeDemo(*conexao, *shell::entradaImpressao(nome), fn, pastaImpressao, offscreen);
                else std::fprintf(stderr, "brenvo_host: %s não é exportado por esta biblioteca\n", nome.c_str());
                if (manager) {
                    // Its invoice printed, the billing window hands an authorised load list to the
                    // console, which sends the CT-e of its trip; the authorised load lists' trips go to
                    // the delivery-monitoring service; then the billed load list gets its MDF-e
                    // on the "MDFe" tab, sent from the console; the tab then shows its state.
                    driver.faturaDemo = false;
                    driver.roteiro("TF_Faturamento", [&driver, &conferencia](ui::Form& f) {
                        host::mostraAba(f, "tbsFaturamento");
                        host::enviaRomaneioAoEdoc(f, host::kRomaneioCTeDemo);
                        host::enviaRomaneioAoEdoc(f, host::romaneioDemo());
                        if (!host::enviaMDFeDoRomaneio(f, host::romaneioDemo(),
                                                       [&](const std::string& nome) { driver.fotografa(f, nome); },
                                                       conferencia.get()))
                            driver.falha("o romaneio " + std::to_string(host::romaneioDemo()) +
                                         " não aparece na aba \"MDFe\"");
                    });
                    // the CT-e's conference DACTE is previewed before it is sent, the authorised one after
                    driver.roteiro("TF_eDoc", [&previas](ui::Form& f) { host::enviaCTeComDacteNoConsole(f, previas); });
                    driver.roteiro("TF_Preview", [](ui::Form& f) { host::desenhaVisualizacao(f); });
                    driver.roteiro("TF_eDoc", [](ui::Form& f) { host::monitoraViagemNoConsole(f); });
                    // the MDF-e sent, the console previews its DAMDFE
                    driver.roteiro("TF_eDoc", [&previas](ui::Form& f) {
                        host::enviaDocumentosNoConsole(f);
                        previas.visualiza(f, "DAMDFE");
                    });
                    executa_faturamento(nullptr, 1);
                    if (integracoes) {
                        // With trip monitoring at PathFind, "Monitoramento" on the billed load list
                        // opens the trip window, which registers the trip.
                        host::iniciaPathFindDemo(*conexao, *integracoes, host::romaneioDemo());
                        driver.roteiro("TF_Faturamento", [](ui::Form& f) {
                            host::abreMonitoramentoDemo(f, host::romaneioDemo());
                        });
                        driver.roteiro("TF_IntegracaoMonitoramentoViagens",
                                       [](ui::Form& f) { host::enviaMonitoramentoDemo(f); });
                        executa_faturamento(nullptr, 1);
                        host::encerraPathFindDemo(*conexao);
                    }
                }
                // the received NF-e 77502 imported and booked from the browser's "Importação XML"
                supplierimport::RegistraImportacao();
                driver.roteiro("TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo", [](ui::Form& f) { host::lancaImportacaoDemo(f); });
                // the purchase-invoice windows: the demo invoice (its first item opened) and the booked
                // documents closed; then the packaging NF-e from Minas Gerais; last an invoice typed by
                // hand with its item and title
                for (int i = 0; i < 5; ++i)
                    driver.roteiro("TF_Nota_Entrada_Detalhe_Novo", [&driver](ui::Form& f) {
                        host::notaEntradaDemo(f, [&driver](ui::ModalResult r) { driver.respondeProxima(r); });
                    });
                driver.roteiro("TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo", [](ui::Form& f) { host::lancaEmbalagensDemo(f); });
                driver.roteiro("TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo", [](ui::Form& f) { host::lancaCTeDemo(f); });
                driver.roteiro("TF_Nota_Entrada_Detalhe_Item_Novo",
                               [](ui::Form& f) { host::fechaItemNotaEntradaDemo(f); });
                driver.roteiro("TF_Nota_Entrada_Detalhe_Item_Novo", [](ui::Form& f) { host::digitaItemNotaEntradaDemo(f); });
                driver.roteiro("TF_Titulo_Pagar_Detalhe", [](ui::Form& f) { host::digitaTituloNotaEntradaDemo(f); });
                host::mostraNotasEntrada();
                // the order list: its current order printed and previewed, then a new order typed
                driver.roteiro("TF_DigitacaoPedido", [&driver](ui::Form& f) {
                    host::imprimePedidoDemo(f);
                    host::digitaPedidoNovoDemo(
                        f, [&driver](const std::string& c, std::function<void(ui::Form&)> p) { driver.roteiro(c, std::move(p)); },
                        [&driver](ui::ModalResult r) { driver.respondeProxima(r); });
                });
                driver.roteiro("TF_DigitacaoPedidoParametroRelatorio", [](ui::Form& f) { host::visualizaPedidosDemo(f); });
                // the list's own listing, then the orders' report (also kept as PDF)
                driver.roteiro("TF_Preview", [](ui::Form& f) { host::produzVisualizacao(f); });
                driver.roteiro("TF_Preview", [&o](ui::Form& f) {
                    host::produzVisualizacao(f, o.out.empty() ? std::string() : o.out + "/pedidos-venda.pdf");
                });
                host::mostraListaPedidos();
                // the order list opened again shows the new order among today's
                driver.roteiro("TF_DigitacaoPedido", [&driver](ui::Form& f) {
                    host::mostraPedidoNovoDemo(f, [&driver](const std::string& t) { driver.falha(t); });
                });
                host::mostraListaPedidos();
                // the price-release list, its spreadsheet on the demo client with one product released
                driver.roteiro("TF_LiberacaoPreco", [](ui::Form& f) { host::abrePlanilhaDemo(f); });
                driver.roteiro("TF_LiberacaoPrecoProduto", [](ui::Form& f) { host::preenchePlanilhaDemo(f); });
                host::mostraLiberacoesPreco();
                // the payables list on the demo titles, and the editor on the first one
                // then the second instalment's payment modality, with a boleto read into it
                driver.roteiro("TF_Titulo_Pagar", [&driver](ui::Form& f) {
                    host::abreTituloDemo(f);
                    driver.roteiro("TF_Titulo_Pagar_Detalhe", [](ui::Form& d) { host::abreModalidadeDemo(d); });
                    driver.roteiro("TF_Titulo_Pagar_Detalhe_Modalidade",
                                   [](ui::Form& m) { host::mostraModalidadeDemo(m); });
                    host::reabreTituloDemo(f, 9002);
                });
                host::mostraTitulosPagar();
                // the receivable titles in every state, and the title window on a manual title
                driver.roteiro("TF_Titulo_Receber_Novo", [](ui::Form& f) { host::abreTituloReceberDemo(f); });
                host::mostraTitulosReceber();
                // the substitute boleto of the approved overdue title: the new title is generated
                driver.roteiro("TF_Titulo_Receber_Novo", [&driver](ui::Form& f) {
                    driver.roteiro("TF_Titulo_Receber_Novo_Detalhe", [](ui::Form& d) {
                        if (auto* j = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe*>(&d)) host::substituiBoletoDemo(*j);
                    });
                    driver.roteiro("TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar",
                                   [](ui::Form& c) { host::geraBoletoSubstitutoDemo(c); });
                    host::substituiBoletoDemo(f);
                });
                host::mostraTitulosReceber();
                // "Boleto" on the list: title 9111 of the authorised invoice 11051 gets its boleto
                driver.roteiro("TF_Titulo_Receber_Novo", [&driver](ui::Form& f) {
                    driver.roteiro("TF_Titulo_Receber_Novo_Detalhe_Boleto",
                                   [](ui::Form& d) { host::visualizaBoletoListaDemo(d); });
                    driver.respondeProxima(ui::Result_Yes);
                    host::geraBoletoListaDemo(f);
                });
                host::mostraTitulosReceber();
                // the settlement of the demo client's open titles by deposit, as a return opens it;
                // its work table is the login's own, made again by each window: left to the other
                // workstation of the same login running the demo on this machine
                if (std::any_of(enderecos.begin(), enderecos.end(), [](const auto& e) { return !e->proprio(); })) {
                    std::printf("brenvo_host: a liquidação de títulos fica com a outra estação que roda a "
                                "demonstração com o mesmo usuário (a tabela de trabalho work_recebimento é do usuário)\n");
                } else {
                    driver.roteiro("TF_Recebimento_Titulo", [](ui::Form& f) { host::liquidaTitulosDemo(f); });
                    driver.roteiro("TF_Recebimento_Titulo_Banco", [](ui::Form& f) {
                        if (auto* b = dynamic_cast<TF_Recebimento_Titulo_Banco*>(&f)) b->B_OK->click();
                    });
                    host::liquidaTitulosDemo();
                }
                // collection instructions: an abatement pending on the first open title
                driver.roteiro("TF_Instrucao_Titulo", [](ui::Form& f) { host::instrucaoDemo(f); });
                driver.roteiro("TF_Instrucao_Titulo_Detalhe", [](ui::Form& f) { host::detalheInstrucaoDemo(f); });
                host::mostraInstrucoesTitulo();
                // the promissory note of a demo title, also kept as PDF
                driver.roteiro("TF_Preview", [&o](ui::Form& f) {
                    host::produzVisualizacao(f, o.out.empty() ? std::string() : o.out + "/nota-promissoria.pdf");
                });
                host::mostraNotaPromissoria();
                // goods of the billed load list come back: the replacement order typed and saved
                // onto a new load list of the returned load
                host::digitaPedidoDevolucaoDemo(
                    *conexao, host::romaneioDemo(),
                    [&driver](const std::string& classe, std::function<void(ui::Form&)> passos) {
                        driver.roteiro(classe, std::move(passos));
                    },
                    [&driver](ui::ModalResult r) { driver.respondeProxima(r); });
                // a partial return of order 10211 typed in the return window and taken by the
                // wizard, then its details
                driver.roteiro("TF_DevolucaoMercadoria", [](ui::Form& f) { host::digitaDevolucaoDemo(f); });
                driver.roteiro("TF_DevolucaoMercadoriaAssistente", [&driver](ui::Form& f) {
                    host::assistenteDevolucaoDemo(f, [&driver](ui::ModalResult r) { driver.respondeProxima(r); });
                });
                driver.roteiro("TF_AprovacaoTituloPagarDetalhe", [](ui::Form& f) { host::detalhesDevolucaoDemo(f); });
                host::mostraDevolucaoDemo();
                // a shipped box of order 10301 moved to the master plant's order 20301, in its database
                if (comMatriz) {
                    driver.roteiro("TF_ExportacaoProdutosExpedidos", [&driver](ui::Form& f) {
                        host::transfereCaixaDemo(f, [&driver](ui::ModalResult r) { driver.respondeProxima(r); },
                                                 [&driver, &f](const std::string& nome) { driver.fotografa(f, nome); });
                    });
                    host::mostraTransferenciaDemo();
                }
            }
        } else {
            const shell::EntradaImpressao* e = shell::entradaImpressao(o.print);
            void* fn = e ? dlsym(lib, e->nome.data()) : nullptr;
            if (!e) {
                std::fprintf(stderr, "brenvo_host: %s não é um ponto de entrada de impressão\n", o.print.c_str());
                rc = 1;
            } else if (!fn) {
                std::fprintf(stderr, "brenvo_host: O layout \"%s\" ainda não está disponível nesta versão do sistema.\n",
                             o.print.c_str());
                rc = 1;
            } else {
                imprimeDemo(*conexao, *e, fn, pastaImpressao, offscreen);
            }
        }
        driver.fotografaAbertas();
        conexao->commit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brenvo_host: %s\n", e.what());
        conexao->rollback();
        rc = 1;
    }
    LibExit();
    for (const auto& a : driver.arquivos()) std::printf("brenvo_host: imagem %s\n", a.c_str());
    if (smtp) host::relataEmailsDemo(*smtp);
    if (integracoes) host::relataIntegracoesDemo(*integracoes);
    if (manager && !o.out.empty()) host::gravaDocumentosRecebidos(*manager, o.out);
    try {
        if (conexao && demonstracao && !o.out.empty() && !o.roteirizacao)
            host::gravaBoletosDaExecucao(*conexao, o.out, boletosAntes);
    } catch (const std::exception& e) {   // the server gone, say: said, and the program ends as it should
        std::fprintf(stderr, "brenvo_host: %s\n", e.what());
        rc = 1;
    }
    if (driver.erros() > 0) {
        std::fprintf(stderr, "brenvo_host: %d mensagem(ns) de erro durante a execução\n", driver.erros());
        rc = 1;
    }
    // the pictures in the order they were taken, each with the step it shows
    if (!o.out.empty() && !driver.imagens().empty()) {
        std::string titulo = o.roteirizacao ? "Brenvo: a roteirização" : o.demo ? "Brenvo: a estrada da demonstração"
                                                                               : "Brenvo: as janelas mostradas";
        std::FILE* f = std::fopen((fs::path(o.out) / "index.html").c_str(), "w");
        if (f) {
            std::fputs(host::paginaImagens(titulo, driver.imagens(), o.paginas).c_str(), f);
            std::fclose(f);
            std::printf("brenvo_host: página das imagens %s\n", (fs::path(o.out) / "index.html").c_str());
        }
    }
    return rc;
}
