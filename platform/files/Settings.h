#pragma once
// Preferences kept outside the database, in place of the registry: an INI file
// under the user's configuration folder, readable by its owner only (0600). A
// registry key path is a section ("Software\Varquel\preferencias\NotaEntradaImportacaoXML");
// its values keep their names. Keys and names compare without regard to letter case.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace files {

class Settings {
public:
    // The default file is configFolder()/Brenvo/registry.ini.
    Settings();
    explicit Settings(std::filesystem::path file);
    static std::filesystem::path defaultFile();
    const std::filesystem::path& file() const { return file_; }

    bool keyExists(const std::string& key) const;
    bool valueExists(const std::string& key, const std::string& name) const;
    std::vector<std::string> valueNames(const std::string& key) const;

    std::string readString(const std::string& key, const std::string& name, const std::string& def = {}) const;
    // Missing values give def; a value that is not a number raises rtl::ConvertError.
    int readInteger(const std::string& key, const std::string& name, int def = 0) const;
    bool readBool(const std::string& key, const std::string& name, bool def = false) const;

    void writeString(const std::string& key, const std::string& name, const std::string& value);
    void writeInteger(const std::string& key, const std::string& name, int value);
    void writeBool(const std::string& key, const std::string& name, bool value);
    void deleteValue(const std::string& key, const std::string& name);

private:
    struct Entry {
        std::string name, value;
    };
    struct Section {
        std::string key;
        std::vector<Entry> entries;
    };
    std::vector<Section> load() const;
    void save(const std::vector<Section>& sections) const;
    std::optional<std::string> find(const std::string& key, const std::string& name) const;

    std::filesystem::path file_;
};

/// @name Settings of the installation
/// The section of the installation's own settings (printer ports in its sub-section
/// "Impressoras").
inline constexpr const char* kInstallationKey = "Software\\Varquel\\Brenvo";
/// The value holding the password of the database role KALDO_USER (environment variable
/// BRENVO_KALDO_USER_ROLE_PASSWORD).
inline constexpr const char* kRolePassword = "RolePassword";

// An installation setting: the environment variable when it is set and not empty, else
// the value `name` of the installation's section in the default settings file, else def.
std::string installationSetting(const char* environmentVariable, const std::string& name,
                                const std::string& def = {});
// The password of the database role KALDO_USER; "" when the installation has none.
std::string rolePassword();
/// The workstation's database links (the databases of other plants that statements reach
/// with "name@LINK"): section "Software\Varquel\Brenvo\DatabaseLinks", one value per link
/// named after it, holding the other database's address (a file of the embedded engine, or a
/// server's "postgresql://user@host:port/database" without a password); the value
/// "<LINK>.Password" holds the link's server password (without it, the PostgreSQL password
/// file). The environment variables BRENVO_DB_LINK_<LINK> and BRENVO_DB_LINK_<LINK>_PASSWORD
/// give a link too, and win over the file.
inline constexpr const char* kDatabaseLinksKey = "Software\\Varquel\\Brenvo\\DatabaseLinks";
struct DatabaseLinkSetting {
    std::string name;       // upper case
    std::string address;
    std::string password;
};
std::vector<DatabaseLinkSetting> databaseLinkSettings();

/// The CUPS queue that PDF documents (boletos, templates, DANFE, receipts) print on, apart
/// from the raw printer ports (value `ImpressoraPDF`, environment variable
/// BRENVO_IMPRESSORA_PDF); "" for the workstation's default queue.
inline constexpr const char* kPdfPrinter = "ImpressoraPDF";
std::string pdfPrinter();

} // namespace files
