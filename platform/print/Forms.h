#pragma once
// Paper forms of the printers, in place of the print spooler's forms: each printer keeps
// named paper sizes and the one its next jobs use. Kept in the settings store, so a form
// stays registered and selected after the program ends.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace print {

// A paper size in thousandths of a millimetre, the whole sheet printable.
struct PaperForm {
    std::string name;
    long widthMicrons = 0, heightMicrons = 0;
};

class PaperForms {
public:
    // The settings store's default file, or another one (tests).
    PaperForms();
    explicit PaperForms(std::filesystem::path settingsFile);

    std::vector<PaperForm> forms(const std::string& printer) const;
    // Adds the form, replacing one of the same name.
    void addForm(const std::string& printer, const PaperForm& form);
    // False when the printer has no form of that name.
    bool deleteForm(const std::string& printer, const std::string& name);
    // The form the printer's next jobs use; rtl::Exception for an unknown form.
    void selectForm(const std::string& printer, const std::string& name);
    std::optional<PaperForm> selectedForm(const std::string& printer) const;

private:
    std::string section(const std::string& printer) const;
    std::filesystem::path file_;
};

} // namespace print
