#include "host/ImpressaoDemo.h"

#include <filesystem>
#include <fstream>

#include "host/Seed.h"
#include "platform/print/MatrixPrinter.h"
#include "platform/print/Output.h"
#include "platform/qt/PageRender.h"
#include "printing/invoices/ConsultasNota.h"

namespace fs = std::filesystem;

namespace host {

namespace {

// The pages of a job as text, a form feed between pages.
void gravaTexto(const print::Job& job, const std::string& caminho) {
    std::ofstream f(caminho, std::ios::binary);
    bool primeira = true;
    for (const print::Page& p : job.pages) {
        if (!primeira) f << "\f";
        primeira = false;
        for (const std::string& linha : p.grid()) f << linha << "\n";
    }
    if (!f) throw std::runtime_error("não foi possível gravar " + caminho);
}

// Restores the set-up dialog and the ports however the print ends.
struct Configuracao {
    ~Configuracao() {
        print::setSetupDialog(nullptr);
        print::clearPorts();
    }
};

} // namespace

void portasEmArquivos(const std::string& pasta) {
    for (const char* porta : {"LPT1", "LPT2", "LPT3", "PRN"}) {
        if (print::settingsPort(porta)) continue;
        print::Destination d;
        d.filePath = (fs::path(pasta) / (std::string("impressao-") + porta + ".prn")).string();
        fs::remove(d.filePath);   // only what this print writes is listed
        print::configurePort(porta, d);
    }
}

std::vector<std::string> imprimeNotaDemo(data::Connection& c, void (*entrada)(void*), const std::string& pasta,
                                         long long nota) {
    data::Params p;
    p["n"].value = data::Value(nota < 0 ? kNotaDemo : nota);
    data::Params nenhum;
    c.execute("DELETE FROM KALDO.CLAUSULA_IN WHERE CHAVE = 0", nenhum);
    c.execute("INSERT INTO KALDO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, :n)", p);

    Configuracao restaura;
    std::vector<std::string> arquivos;
    fs::create_directories(pasta);
    print::clearPorts();
    portasEmArquivos(pasta);
    // No one to answer: the set-up is confirmed as it comes, without preview.
    print::setSetupDialog([](print::SetupChoices& s) {
        s.preview = false;
        return true;
    });

    printing::NotaFaturada janela;
    janela.PrintDialog1.onExecute = [] { return true; };
    printing::FontesNota fontes;
    fontes.cabecalho = kCabecalhoNota;
    fontes.itens = kItemNota;
    fontes.observacoes = kObservacaoNota;
    fontes.fretes = kFreteNota;
    fontes.empresas = kEmpresaNota;
    printing::preencheConsultas(janela, fontes);
    printing::reabreNotas(janela);
    printing::NotaFaturada* F_Nota_Faturada = &janela;
    entrada(&F_Nota_Faturada);

    int n = 0;
    for (const print::MatrixPrinter* impressora : {&janela.RDprint, &janela.RDprint1, &janela.RDprint4})
        for (const print::Job& job : impressora->jobs()) {
            if (job.end != print::JobEnd::Printed) continue;
            std::string nome = "nota-demo" + (n++ ? "-" + std::to_string(n) : std::string());
            std::string texto = (fs::path(pasta) / (nome + ".txt")).string();
            gravaTexto(job, texto);
            arquivos.push_back(texto);
            std::string pdf = (fs::path(pasta) / (nome + ".pdf")).string();
            qt::writeMatrixPdf(job, pdf);
            arquivos.push_back(pdf);
        }
    for (const char* porta : {"LPT1", "LPT2", "LPT3", "PRN"}) {
        fs::path prn = fs::path(pasta) / (std::string("impressao-") + porta + ".prn");
        if (fs::exists(prn)) arquivos.push_back(prn.string());
    }
    return arquivos;
}

} // namespace host
