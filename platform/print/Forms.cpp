/*
 * Keeps each printer's paper sizes as values of one settings section, the form's name as value
 * name and its size as text. The selection is one more value of that section, holding a form's
 * name, so listing skips it and adding, deleting and selecting refuse its name. The public methods
 * open the settings anew on each call, and no form is cached in between.
 */
#include "platform/print/Forms.h"

#include "platform/files/Settings.h"
#include "platform/rtl/Exceptions.h"

namespace print {

namespace {

const char* const kSelecionado = "(Selecionado)";

std::string valor(const PaperForm& f) { return std::to_string(f.widthMicrons) + "x" + std::to_string(f.heightMicrons); }

// Reverses valor: "210000x297000" splits at the 'x' into 210000 and 297000. Text without an 'x',
// or with no number where std::stol expects one, gives nullopt, so forms() leaves out that entry
// and still lists the others.
std::optional<PaperForm> forma(const std::string& name, const std::string& v) {
    auto x = v.find('x');
    if (x == std::string::npos) return std::nullopt;
    try {
        return PaperForm{name, std::stol(v.substr(0, x)), std::stol(v.substr(x + 1))};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

PaperForms::PaperForms() : file_(files::Settings::defaultFile()) {}
PaperForms::PaperForms(std::filesystem::path settingsFile) : file_(std::move(settingsFile)) {}

std::string PaperForms::section(const std::string& printer) const {
    return "Printers\\" + (printer.empty() ? std::string("(Padrão)") : printer) + "\\Forms";
}

std::vector<PaperForm> PaperForms::forms(const std::string& printer) const {
    files::Settings s(file_);
    std::vector<PaperForm> r;
    for (const std::string& n : s.valueNames(section(printer))) {
        if (n == kSelecionado) continue;
        if (auto f = forma(n, s.readString(section(printer), n))) r.push_back(*f);
    }
    return r;
}

void PaperForms::addForm(const std::string& printer, const PaperForm& form) {
    if (form.name.empty() || form.name == kSelecionado || form.widthMicrons <= 0 || form.heightMicrons <= 0)
        throw rtl::Exception("Formulário de papel inválido.");
    files::Settings(file_).writeString(section(printer), form.name, valor(form));
}

bool PaperForms::deleteForm(const std::string& printer, const std::string& name) {
    files::Settings s(file_);
    if (!s.valueExists(section(printer), name) || name == kSelecionado) return false;
    s.deleteValue(section(printer), name);
    // The selection refers to the form by name; left behind, it would take effect again as soon as
    // a form of the same name was added.
    if (s.readString(section(printer), kSelecionado) == name) s.deleteValue(section(printer), kSelecionado);
    return true;
}

void PaperForms::selectForm(const std::string& printer, const std::string& name) {
    files::Settings s(file_);
    if (!s.valueExists(section(printer), name) || name == kSelecionado)
        throw rtl::Exception("O formulário \"" + name + "\" não está cadastrado na impressora.");
    s.writeString(section(printer), kSelecionado, name);
}

std::optional<PaperForm> PaperForms::selectedForm(const std::string& printer) const {
    files::Settings s(file_);
    std::string nome = s.readString(section(printer), kSelecionado);
    if (nome.empty() || !s.valueExists(section(printer), nome)) return std::nullopt;
    return forma(nome, s.readString(section(printer), nome));
}

} // namespace print
