/*
 * Composes print jobs in memory and sends them out only when they are closed. Placing a text opens
 * the job and its page on demand, Novapagina ends the page, and Fechar copies the output options
 * into the job and then either sends it or hands it to the preview viewer. Every job ends in
 * finish, which moves it to the list of ended jobs with its outcome and resets the state for the
 * next one. The set-up dialog and the viewer are process-wide hooks shared by all printers.
 */
#include "platform/print/MatrixPrinter.h"

#include <stdexcept>

#include "platform/print/Output.h"
#include "platform/ui/Driver.h"
#include "platform/ui/OpenWrites.h"

namespace print {

namespace {
SetupDialog& setupDialog() {
    static SetupDialog d;
    return d;
}
PreviewHandler& previewHandler() {
    static PreviewHandler h;
    return h;
}
} // namespace

void setSetupDialog(SetupDialog dialog) { setupDialog() = std::move(dialog); }
void setPreviewHandler(PreviewHandler handler) { previewHandler() = std::move(handler); }

PageSettings MatrixPrinter::settings() const {
    return PageSettings{TamanhoQteLinhas, TamanhoQteColunas, TamanhoQteLPP, FonteTamanhoPadrao};
}

void MatrixPrinter::Abrir() {
    if (open_) finish(JobEnd::Dropped);   // a job left open by a failed run
    job_ = Job{};
    open_ = true;
    pageOpen_ = false;
    cancelled_ = false;
}

bool MatrixPrinter::Setup() {
    // The dialog edits a copy, so a cancelled one leaves the component's properties as they were.
    SetupChoices choices{PortaComunicacao, OpcoesPreview.Preview, Copias, CaptionSetup};
    bool ok;
    if (setupDialog()) {
        ok = setupDialog()(choices);
    } else {
        // The interaction driver's print dialog offers the printer the port sends to (the
        // port itself when it has none). Another printer chosen there is a port when one has
        // that name, else a printer of the spooler that the job goes to, raw.
        ui::PrintDialogRequest req;
        req.copies = Copias;
        req.title = CaptionSetup;
        auto destino = portDestination(PortaComunicacao);
        const std::string oferecida = destino && !destino->cupsPrinter.empty() ? destino->cupsPrinter : PortaComunicacao;
        req.printer = oferecida;
        ok = ui::driver().printDialog(req);
        if (ok) {
            // An unchanged answer keeps the port name: with LPT1 leading to the queue "epson-fx",
            // the dialog offers "epson-fx", and getting it back leaves the port at LPT1.
            if (!req.printer.empty() && req.printer != oferecida) {
                if (!portDestination(req.printer)) configurePort(req.printer, Destination{req.printer, "", ""});
                choices.port = req.printer;
            }
            choices.copies = req.copies;
        }
    }
    if (ok) {
        PortaComunicacao = choices.port;
        OpcoesPreview.Preview = choices.preview;
        Copias = choices.copies < 1 ? 1 : choices.copies;
    } else if (open_) {
        cancelled_ = true;                // the job is dropped at Fechar
    }
    return ok;
}

void MatrixPrinter::Imp(int linha, int coluna, std::string_view texto, Color) {
    place(linha, coluna, texto, FontSet{});
}

void MatrixPrinter::ImpF(int linha, int coluna, std::string_view texto, FontSet fontes, Color) {
    place(linha, coluna, texto, fontes);
}

void MatrixPrinter::place(int line, int column, std::string_view text, FontSet fonts) {
    if (line < 1 || column < 1) {
        if (onErro) onErro(line, column, std::string(text));
        return;
    }
    // Fetched only after the position check, so a rejected text opens neither a job nor a page.
    Page& page = paginaAberta();
    fonts |= FonteEstiloPadrao;
    if (!QuebraLinhaNoTexto || text.find_first_of("\r\n") == std::string_view::npos) {
        page.place(line, column, removeControlChars(text), fonts);
        return;
    }
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        std::string piece = removeControlChars(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (!piece.empty()) {
            page.place(line, column, piece, fonts);
            // Counts characters, not UTF-8 bytes, so an accented letter moves the carriage one
            // column.
            column += int(toU32(piece).size());
        }
        if (end == std::string_view::npos) break;
        if (text[end] == '\r') column = 1;
        else ++line;
        start = end + 1;
    }
}

Page& MatrixPrinter::paginaAberta() {
    if (!open_) Abrir();
    if (!pageOpen_) {
        job_.pages.emplace_back(settings(), Margem);
        pageOpen_ = true;
    }
    return job_.pages.back();
}

void MatrixPrinter::EspacoLinhas(int linha, TamanhoLPP lpp) {
    paginaAberta().setSpacing(linha, lpp);
}

void MatrixPrinter::Novapagina() {
    if (!open_) Abrir();
    // A page that got no text is still added, so two calls in a row yield a blank page. The
    // following page starts only with its first text or spacing, which is why Fechar right after
    // this call adds no empty sheet.
    if (!pageOpen_) job_.pages.emplace_back(settings(), Margem);
    pageOpen_ = false;
}

void MatrixPrinter::Fechar() {
    if (!open_) return;
    if (cancelled_) {
        finish(JobEnd::Dropped);
        return;
    }
    // Output options are read here, so changes made since Abrir still count, unlike the page
    // set-up, which each page took when it started.
    job_.port = PortaComunicacao;
    job_.spooler = UsaGerenciadorImpr;
    job_.preview = OpcoesPreview.Preview;
    job_.printButton = OpcoesPreview.BotaoImprimir;
    job_.setupButton = OpcoesPreview.BotaoSetup;
    job_.previewCaption = OpcoesPreview.Caption;
    job_.previewZoom = OpcoesPreview.Zoom;
    job_.previewInk = OpcoesPreview.CorLetra;
    job_.previewPaper = OpcoesPreview.CorPapel;
    job_.setupCaption = CaptionSetup;
    job_.model = ModeloImpressao;
    job_.withoutAccents = SemAcento;
    job_.title = Titulo;
    if (job_.preview) {
        job_.beforeOutput = beforeOutput;
        // Ended before the viewer runs: the viewer receives the stored job, whose outcome changes
        // to Printed below if its button printed it.
        finish(JobEnd::Previewed);
        bool printed = false;
        if (previewHandler()) ui::checkOpenWrites("pré-visualização \"" + Titulo + "\"");
        try {
            printed = previewHandler() && previewHandler()(done_.back());
        } catch (...) {
            done_.back().beforeOutput = nullptr;
            throw;
        }
        done_.back().beforeOutput = nullptr;   // a closed preview prints no more
        if (printed) done_.back().end = JobEnd::Printed;
    } else {
        try {
            // Runs once for the job, not once per copy.
            if (beforeOutput) beforeOutput();
            for (int i = 0; i < Copias; ++i) sendJob(job_);
        } catch (...) {
            finish(JobEnd::Dropped);
            throw;
        }
        finish(JobEnd::Printed);
    }
}

void MatrixPrinter::finish(JobEnd end) {
    job_.end = end;
    done_.push_back(std::move(job_));
    job_ = Job{};
    open_ = false;
    pageOpen_ = false;
    cancelled_ = false;
}

const Job& MatrixPrinter::lastJob() const {
    if (done_.empty()) throw std::logic_error("no print job ended");
    return done_.back();
}

} // namespace print
