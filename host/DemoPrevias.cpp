/*
 * Presses "Preview" on the console and keeps the PDFs opened meanwhile. The document's name
 * doubles as the flag that a preview is running: visualiza sets it around the clicks, and aberto
 * ignores files that arrive while it is empty.
 */
#include "host/DemoPrevias.h"

#include <cstdio>
#include <fstream>

#include "platform/ui/Controls.h"

namespace host {

namespace fs = std::filesystem;

namespace {

void clica(ui::Form& f, const char* nome) {
    if (auto* b = dynamic_cast<ui::Button*>(f.findComponent(nome))) b->userClick();
}

bool ehPdf(const fs::path& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    // Exactly five bytes are compared, without a terminator; a shorter file fails the read and
    // counts as no PDF.
    char inicio[5] = {};
    return f.read(inicio, 5) && std::string(inicio, 5) == "%PDF-";
}

} // namespace

PreviasDemo::PreviasDemo(std::string pasta, std::function<void(const std::string&)> falha)
    : pasta_(fs::absolute(pasta.empty() ? std::string("out") : pasta)), falha_(std::move(falha)) {}

void PreviasDemo::visualiza(ui::Form& console, const std::string& documento) {
    if (antesDeVisualizar) antesDeVisualizar();
    const size_t antes = guardados_.size();
    documento_ = documento;
    clica(console, "b_SelecionarTodos");
    clica(console, "btnPreview");
    documento_.clear();
    // A rejected file is not added either, so it is reported by aberto and again here.
    if (guardados_.size() == antes) falha_("o \"Preview\" do console não abriu o " + documento + " do Manager eDoc");
}

void PreviasDemo::aberto(const fs::path& arquivo) {
    if (documento_.empty()) return;
    std::error_code ec;
    fs::create_directories(pasta_, ec);
    const fs::path copia = pasta_ / (documento_ + "-" + arquivo.filename().string());
    // An existing copy of the same name is overwritten but still adds an entry, so repeating a
    // preview counts as a success.
    fs::copy_file(arquivo, copia, fs::copy_options::overwrite_existing, ec);
    if (ec || !ehPdf(copia)) {
        falha_("o " + documento_ + " aberto pelo console (" + arquivo.string() + ") não é um PDF guardado em " +
               pasta_.string());
        return;
    }
    guardados_.push_back(copia);
    std::printf("brenvo_host: %s do Manager eDoc em %s\n", documento_.c_str(), copia.c_str());
}

} // namespace host
