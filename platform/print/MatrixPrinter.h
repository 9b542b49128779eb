#pragma once
// The dot-matrix printer component: page set-up, a print job of pages composed
// text by text at a line and a column, and its end in the printer or a preview.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/Page.h"

namespace print {

struct OpcoesPreviewT {
    bool Preview = false;
    EstadoBotao BotaoImprimir = Ativo;
    EstadoBotao BotaoSetup = Ativo;
    std::string Caption;                // the preview window's; empty: the viewer's own
    int Zoom = 100;                     // percent
    Color CorLetra = clBlack, CorPapel = clWhite;
};

// What the set-up dialog shows and lets the user change.
struct SetupChoices {
    std::string port;
    bool preview = false;
    int copies = 1;
    std::string caption;                // the dialog's caption, empty: its own
};

// The set-up dialog: returns true when the user confirmed; may change the choices.
using SetupDialog = std::function<bool(SetupChoices&)>;
// A dialog that also offers the preview; without one, Setup shows the
// interaction driver's print dialog (port as printer, copies).
void setSetupDialog(SetupDialog dialog);

// Shows a finished preview job (the page viewer); without one, nothing is shown. Returns
// true when the preview's print button printed the job (printFromPreview), false when the
// preview was closed without printing.
using PreviewHandler = std::function<bool(const Job&)>;
void setPreviewHandler(PreviewHandler handler);

class MatrixPrinter {
public:
    MatrixPrinter() = default;
    MatrixPrinter(int lines, int columns, TamanhoLPP lpp, TamanhoFonte pitch)
        : TamanhoQteLinhas(lines), TamanhoQteColunas(columns), TamanhoQteLPP(lpp), FonteTamanhoPadrao(pitch) {}
    MatrixPrinter(const MatrixPrinter&) = delete;
    MatrixPrinter& operator=(const MatrixPrinter&) = delete;

    // Page set-up; a page takes the values in force when it starts.
    int TamanhoQteLinhas = 66;
    int TamanhoQteColunas = 80;
    TamanhoLPP TamanhoQteLPP = Seis;
    TamanhoFonte FonteTamanhoPadrao = S10cpp;
    FontSet FonteEstiloPadrao;               // added to the fonts of every text
    Margens Margem;
    ModeloImpressora ModeloImpressao = Epson;
    bool UsaGerenciadorImpr = true;          // through the spooler
    std::string PortaComunicacao = "LPT1";
    OpcoesPreviewT OpcoesPreview;
    bool SemAcento = false;                  // accents removed in the printer's output
    int Copias = 1;
    std::string Titulo;
    std::string CaptionSetup;                // the set-up dialog's caption
    // Line breaks inside a text move the carriage as the printer does: CR back to column 1,
    // LF one line down at the same column. Off: control characters are removed.
    bool QuebraLinhaNoTexto = false;

    // A text at a line or column below 1: reported here, nothing printed.
    std::function<void(int line, int column, const std::string& text)> onErro;
    // Runs right before a job goes out: to its port at Fechar, or by its preview's print
    // button (the job carries it while the preview is shown). When it throws, the job does
    // not go out: Fechar drops it and raises the failure; the preview refuses to print.
    std::function<void()> beforeOutput;

    void Abrir();
    bool Setup();
    void Imp(int linha, int coluna, std::string_view texto, Color cor = clNone);
    void ImpF(int linha, int coluna, std::string_view texto, FontSet fontes, Color cor = clNone);
    // Lines of the current page from `linha` on are spaced at `lpp`; the next page starts
    // again at TamanhoQteLPP.
    void EspacoLinhas(int linha, TamanhoLPP lpp);
    void Novapagina();
    void Fechar();

    bool jobOpen() const { return open_; }
    const Job& currentJob() const { return job_; }
    // Jobs ended by Fechar (or dropped by a new Abrir), oldest first.
    const std::vector<Job>& jobs() const { return done_; }
    const Job& lastJob() const;
    // The last job ended printed: sent to its port, or printed from its preview. A job
    // previewed and closed, dropped or still open is not.
    bool lastJobPrinted() const { return !done_.empty() && done_.back().end == JobEnd::Printed; }

private:
    void place(int line, int column, std::string_view text, FontSet fonts);
    Page& paginaAberta();   // the job opened and its current page started, when they are not
    PageSettings settings() const;
    void finish(JobEnd end);

    bool open_ = false;
    bool pageOpen_ = false;
    bool cancelled_ = false;
    Job job_;
    std::vector<Job> done_;
};

} // namespace print
