/*
 * Runs one print entry point over demo rows and gathers what it produced as files. imprimeDemo
 * selects the documents into KALDO.CLAUSULA_IN, builds the window or query the entry point
 * expects, calls it inside an Ambiente, and then hands the printers to gravaTrabalhos, which
 * writes their jobs as text and PDF. The printers outlive the call because their jobs are read
 * only after it. Ports and the shell launcher are process-wide settings: Ambiente puts its own
 * port files back at the end, while pdfsEmArquivos leaves its launcher installed.
 */
#include "host/ImpressaoDemo.h"

#include <filesystem>
#include <fstream>
#include <cstdio>
#include <memory>

#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/files/Settings.h"
#include "platform/files/Shell.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/print/Output.h"
#include "platform/qt/PageRender.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"
#include "printing/guides/JanelaDuplicata.h"
#include "printing/guides/U_BoletoPreImpresso.h"
#include "printing/invoices/ConsultasNota.h"
#include "printing/loose/NotaAvulsa.h"
#include "printing/returninvoices/JanelaDevolucao.h"

namespace fs = std::filesystem;

namespace host {

namespace {

using shell::TipoImpressao;

// The demo documents: the meat plant's billed load list, the farm-supplies company's (read
// by the layouts that take the window's comma list), the loose invoice and the return.
constexpr long long kRomaneioFrigorifico = 1021, kRomaneioAgricola = 2001;
constexpr long long kNotaAvulsa = 10215, kDevolucao = 10211;
// Walked twice, by portasEmArquivos to name the port files and by imprimeDemo to collect them, so
// both must build the same "impressao-<port>.prn" name.
const char* const kPortas[] = {"LPT1", "LPT2", "LPT3", "PRN"};

// Binds :n on each call, including for statements that do not mention it; those leave the default
// 0.
void executa(data::Connection& c, const std::string& sql, long long n = 0) {
    data::Params p;
    p["n"].value = data::Value(n);
    c.execute(sql, p);
}

// The pages of a job as text, a form feed between pages.
void gravaTexto(const print::Job& job, const std::string& caminho) {
    // Binary mode keeps the "\n" and "\f" bytes as written.
    std::ofstream f(caminho, std::ios::binary);
    bool primeira = true;
    for (const print::Page& p : job.pages) {
        if (!primeira) f << "\f";
        primeira = false;
        for (const std::string& linha : p.grid()) f << linha << "\n";
    }
    // A file that could not be opened leaves the stream failed and the writes above without
    // effect, so this test reports that case too.
    if (!f) throw rtl::Exception("Não foi possível gravar " + caminho);
}

// Ports writing files of the folder (unless the host set them at its start), the set-up
// answered without a display, and the current folder (where text-file layouts write) moved
// there; all restored at the end.
struct Ambiente {
    Ambiente(const std::string& pasta, bool semTela) : anterior(fs::current_path()) {
        fs::create_directories(pasta);
        // LPT1 stands for the whole set: if it already has a destination, the host configured the
        // ports earlier and they are neither replaced here nor cleared in the destructor.
        if (!print::portDestination("LPT1")) {
            // Made absolute because the current folder changes below; a relative "out" would
            // afterwards resolve to "out/out".
            portasEmArquivos(fs::absolute(pasta).string());
            portas = true;
        }
        if (semTela)
            print::setSetupDialog([](print::SetupChoices& s) {
                s.preview = false;
                return true;
            });
        // Last step of the constructor, so the relative `pasta` used above still resolves against
        // the caller's folder.
        fs::current_path(pasta);
    }
    ~Ambiente() {
        std::error_code ec;
        // The error_code form is used so that a previous folder that has since disappeared does
        // not throw from the destructor, which may be running during an exception.
        fs::current_path(anterior, ec);
        print::setSetupDialog(nullptr);
        // Cleared only when this object set them; ports configured at the host's start stay in
        // place for later prints.
        if (portas) print::clearPorts();
    }
    fs::path anterior;
    bool portas = false;
};

// The invoices of a load list under keys 0 and 1, their open titles under key 2, and the
// same invoices as the window's comma list.
std::string selecionaNotas(data::Connection& c, long long romaneio) {
    // Empties the three keys first, so repeated calls do not pile up rows from an earlier load
    // list. Nothing here commits.
    executa(c, "DELETE FROM KALDO.CLAUSULA_IN WHERE CHAVE IN (0, 1, 2)");
    // NVL turns a null SITUACAO into 'G'; without it, NULL NOT IN (...) is not true in SQL and
    // those invoices would be dropped.
    for (int chave : {0, 1})
        executa(c, "INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) SELECT " + std::to_string(chave) +
                       ", SEQUENCIAL_NOTA_SAIDA FROM KALDO_MAT.NOTA_SAIDA WHERE SEQUENCIAL_ROMANEIO = :n "
                       "AND NVL(SITUACAO, 'G') NOT IN ('C', 'R')",
                romaneio);
    // Must follow the loop above, because the subquery reads the invoices just stored under key 1.
    // DISTINCT stores a title once even when it is related to several of them.
    executa(c, "INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) SELECT DISTINCT 2, R.SEQUENCIAL_TITULO_RECEBER "
               "FROM KALDO_FIN.RELACIONAMENTO_TITULO_RECEBER R JOIN KALDO_FIN.TITULO_RECEBER T "
               "ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER WHERE T.DATA_BAIXA IS NULL "
               "AND R.SEQUENCIAL_NOTA_SAIDA IN (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 1)");
    data::Params p;
    data::ResultSet r;
    c.execute("SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0 ORDER BY NUMERO", p, &r);
    std::string lista;
    // Rows 5, 7 and 9 give "5,7,9"; no rows give an empty text. The comma goes in front of each
    // number but the first, so none trails.
    for (const auto& l : r.rows) lista += (lista.empty() ? "" : ",") + data::valueAsString(l[0]);
    return lista;
}

void selecionaUm(data::Connection& c, long long n) {
    // Replaces key 0 only; rows under keys 1 and 2 are left as they were.
    executa(c, "DELETE FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0");
    executa(c, "INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, :n)", n);
}

// The reason a kind is not printed here.
std::string semChamador(const shell::EntradaImpressao& e) {
    std::string nome(e.nome);
    // An empty result means the kind can be printed. imprimeDemo asks this before it touches the
    // folder or the database, so a refused kind changes nothing.
    switch (e.tipo) {
    case TipoImpressao::CertificadoSanitario:
    case TipoImpressao::GuiaTransito:
        return "O layout \"" + nome + "\" imprime a partir da janela de certificados de inspeção, que este host não tem.";
    case TipoImpressao::NotaServico:
        return "O layout \"" + nome + "\" imprime a partir da janela de notas de serviço do host, que este host não tem.";
    default: return {};
    }
}

} // namespace

// Numbers run across all the printers together, not per printer, and jobs that ended in another
// way use up no number. The result lists the text before the PDF for each job.
std::vector<std::string> gravaTrabalhos(const std::vector<const print::MatrixPrinter*>& impressoras,
                                        const std::string& nomeBase, const std::string& pasta) {
    std::vector<std::string> arquivos;
    int n = 0;
    for (const print::MatrixPrinter* p : impressoras)
        for (const print::Job& job : p->jobs()) {
            // Previews too: a layout that only previews shows its pages there.
            if (job.end != print::JobEnd::Printed && job.end != print::JobEnd::Previewed) continue;
            // The counter is tested before it is raised: the first job sees 0 and gets the plain
            // name, the second sees 1, raises it to 2 and gets "-2".
            std::string nome = nomeBase + (n++ ? "-" + std::to_string(n) : std::string());
            std::string texto = (fs::path(pasta) / (nome + ".txt")).string();
            gravaTexto(job, texto);
            arquivos.push_back(texto);
            std::string pdf = (fs::path(pasta) / (nome + ".pdf")).string();
            qt::writeMatrixPdf(job, pdf);
            arquivos.push_back(pdf);
        }
    return arquivos;
}

// Any window other than a JanelaDuplicata gives an empty list instead of an error, so callers may
// pass whatever form they have. The order of the printers decides the file numbers.
std::vector<std::string> gravaImpressoesJanela(ui::Form& janela, const std::string& nomeBase, const std::string& pasta) {
    auto* j = dynamic_cast<printing::JanelaDuplicata*>(&janela);
    if (!j) return {};
    return gravaTrabalhos({&j->RDprint, &j->RDprint1, &j->RDprint2, &j->RDprint3, &j->RDprint4, &j->RDPrintDup}, nomeBase,
                          pasta);
}

void portasEmArquivos(const std::string& pasta) {
    for (const char* porta : kPortas) {
        // A port named in the installation's settings keeps that destination and gets no file
        // here.
        if (print::settingsPort(porta)) continue;
        print::Destination d;
        d.filePath = (fs::path(pasta) / (std::string("impressao-") + porta + ".prn")).string();
        fs::remove(d.filePath);   // only what this print writes is listed
        print::configurePort(porta, d);
    }
}

void pdfsEmArquivos(const std::string& pasta) {
    if (!files::pdfPrinter().empty()) return;
    // Resolved now and captured by value: the launcher runs later, when an Ambiente may have moved
    // the current folder.
    const fs::path destino = fs::absolute(pasta);
    files::setShellLauncher([destino](const std::vector<std::string>& argv) {
        // Commands other than "lp", and an empty command, go on to the ordinary launcher
        // unchanged.
        if (argv.empty() || argv.front() != "lp") return files::startDetached(argv);
        // "lp [-d fila] -- arquivo": the file, kept under its own name
        const fs::path origem = argv.back();
        std::error_code ec;
        // A failure here is not tested on its own; the copy below then fails as well and its error
        // is the one reported.
        fs::create_directories(destino, ec);
        const fs::path copia = destino / ("impressao-" + origem.filename().string());
        // The source file stays where it is. A second print of the same file name replaces the
        // earlier copy.
        fs::copy_file(origem, copia, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "brenvo_host: impressão de %s: %s\n", origem.c_str(), ec.message().c_str());
            return false;
        }
        std::printf("brenvo_host: impressão de %s em %s\n", origem.filename().c_str(), copia.c_str());
        return true;
    });
}

std::vector<std::string> imprimeDemo(data::Connection& c, const shell::EntradaImpressao& e, void* entrada,
                                     const std::string& pasta, bool semTela, long long romaneio) {
    if (std::string motivo = semChamador(e); !motivo.empty()) throw rtl::Exception(motivo);
    std::vector<std::string> arquivos;
    std::vector<const print::MatrixPrinter*> impressoras;
    // `janela` and `impressora` are declared outside the inner block because `impressoras` points
    // into them and is read after the block ends.
    std::unique_ptr<printing::JanelaDuplicata> janela;
    print::MatrixPrinter impressora;
    // A "Dup.txt" from an earlier run would otherwise be listed as this run's output. Removing a
    // missing file is no error.
    fs::remove(fs::path(pasta) / "Dup.txt");
    {
        // Lives in its own block so that the folder is restored before the files are gathered, and
        // also when the entry point throws.
        Ambiente ambiente(pasta, semTela);
        auto confirma = [semTela](printing::DialogoImpressora& d) {
            // With a display, the dialog is left alone and the user answers it.
            if (semTela) d.onExecute = [] { return true; };
        };
        // A layout that hands the documents to their company's own form ends silently once that
        // form printed them: the pages it printed are the print's.
        try {
            switch (e.tipo) {
            case TipoImpressao::NotaSaida:
            case TipoImpressao::Duplicata: {
                // The layouts that read the window's comma list print the farm-supplies company's list.
                bool lista = shell::usaListaDaJanela(e.nome);
                // Zero means no load list was asked for, and the default then depends on the
                // layout: 2001 for those that read the comma list, 1021 for the others.
                if (!romaneio) romaneio = lista ? kRomaneioAgricola : kRomaneioFrigorifico;
                janela = std::make_unique<printing::JanelaDuplicata>();
                printing::preencheConsultasJanela(*janela);
                printing::preencheConsultasDuplicata(*janela);
                // Fills both forms of the selection at once: the rows in CLAUSULA_IN and the
                // window's comma list, so a layout reading either sees the same invoices.
                janela->clausula_in = selecionaNotas(c, romaneio);
                janela->Q_Nota_Fiscal.paramByName("romaneio").setValue(data::Value(romaneio));
                janela->Q_Nota_Fiscal.open();
                confirma(janela->PrintDialog1);
                // The entry point takes the address of a NotaFaturada pointer. A separate variable
                // of the base type is needed, since the address of a JanelaDuplicata pointer is a
                // different type.
                printing::NotaFaturada* variavel = janela.get();
                impressoras = {&janela->RDprint, &janela->RDprint1, &janela->RDprint2, &janela->RDprint3, &janela->RDprint4,
                               &janela->RDPrintDup};
                // `entrada` carries no type, so the signature rests on e.tipo alone: the caller
                // must pass the function that belongs to `e`.
                reinterpret_cast<shell::EntradaImpressao1>(entrada)(&variavel);
                break;
            }
            case TipoImpressao::BoletoPreImpresso: {
                // The boleto dialog's titles of the meat plant's list, numbered after the last boleto.
                selecionaNotas(c, kRomaneioFrigorifico);
                data::Query titulos;
                printing::boleto::textoTitulos(titulos);
                // Appended to the text from textoTitulos, so it starts with "and" and the ordering
                // has to come after it.
                titulos.sql.add("and nota_saida.sequencial_nota_saida in (SELECT NUMERO FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0)");
                titulos.sql.add(" order by titulo_receber.numero_titulo ");
                data::Params p;
                data::ResultSet r;
                c.execute("SELECT NVL(MAX(NUMERO_TITULO_BANCO), 0) + 1, TRUNC(SYSDATE) FROM KALDO_FIN.TITULO_RECEBER", p, &r);
                // With 57 as the highest number stored, the first boleto is 58; with none stored,
                // NVL makes it 1.
                titulos.paramByName("numero_primeiro_boleto").setValue(r.rows.at(0).at(0));
                titulos.paramByName("banco").setFloat(0);
                titulos.paramByName("data_base").setValue(r.rows.at(0).at(1));
                impressora.TamanhoQteLinhas = 24;
                impressora.TamanhoQteColunas = 82;
                impressora.FonteTamanhoPadrao = print::S12cpp;
                impressoras = {&impressora};
                reinterpret_cast<shell::EntradaImpressao2>(entrada)(&titulos, &impressora);
                break;
            }
            case TipoImpressao::NotaAvulsa: {
                selecionaUm(c, kNotaAvulsa);
                printing::JanelaNotaAvulsa dono(nullptr);
                confirma(dono.PrintDialog1);
                impressoras = {&impressora};
                reinterpret_cast<shell::EntradaImpressao2>(entrada)(&dono, &impressora);
                break;
            }
            case TipoImpressao::NotaDevolucao: {
                selecionaUm(c, kDevolucao);
                printing::JanelaDevolucao dono;
                // Must name the same return that selecionaUm put under key 0.
                dono.devolucaoAtual = data::Value(kDevolucao);
                confirma(dono.PrintDialog1);
                impressoras = {&impressora};
                reinterpret_cast<shell::EntradaImpressao2>(entrada)(&dono, &impressora);
                break;
            }
            default: break;
            }
        } catch (const rtl::Abort&) {
            // An Abort counts as success only if some job was printed or previewed. Otherwise it
            // is thrown again, including when it came before `impressoras` was filled.
            bool saiu = false;
            for (const print::MatrixPrinter* p : impressoras)
                for (const print::Job& job : p->jobs())
                    saiu = saiu || job.end == print::JobEnd::Printed || job.end == print::JobEnd::Previewed;
            if (!saiu) throw;
            std::printf("brenvo_host: %s passou os documentos ao formulário da empresa deles, que os imprimiu\n",
                        std::string(e.nome).c_str());
        }
    }

    arquivos = gravaTrabalhos(impressoras, std::string(e.nome), pasta);
    for (const char* porta : kPortas) {
        fs::path prn = fs::path(pasta) / (std::string("impressao-") + porta + ".prn");
        if (fs::exists(prn)) arquivos.push_back(prn.string());
    }
    if (fs::path dup = fs::path(pasta) / "Dup.txt"; fs::exists(dup)) arquivos.push_back(dup.string());
    return arquivos;
}

} // namespace host
