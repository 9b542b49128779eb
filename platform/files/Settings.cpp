/*
 * Keeps named values in the sections of an INI-style text file and reads installation settings
 * from it. Nothing is cached: each lookup loads the file again, and each change loads it, edits
 * the list of sections and writes it back whole. Keys and names match without regard to case. The
 * functions at the end combine this file with environment variables, which take precedence.
 */
#include "platform/files/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>
#include <system_error>

#include <unistd.h>

#include "platform/files/Errors.h"
#include "platform/files/FileIO.h"
#include "platform/files/Folders.h"

namespace files {

namespace {

bool iequals(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// A value must stay on one line of the file. The backslash is doubled so that a literal backslash
// followed by n is not read back as a line break.
std::string escape(const std::string& v) {
    std::string out;
    for (char c : v) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

std::string unescape(const std::string& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            char n = v[++i];
            // An unknown escape gives the character itself, and a lone backslash at the end of the
            // value is kept. In a file edited by hand, C:\new therefore reads as "C:", a line
            // break and "ew"; it has to be written C:\\new.
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += v[i];
        }
    }
    return out;
}

// Refuses what load would read back differently: a line break would split the line, a leading ; or
// # would make a value line a comment, and an = in a value name would move the split. A key may
// hold = because its line is recognised by its brackets first.
void checkName(const std::string& what, const std::string& s, bool allowEquals) {
    bool bad = s.find_first_of("\r\n") != std::string::npos || (!allowEquals && s.find('=') != std::string::npos) ||
               s.find(']') != std::string::npos || (!s.empty() && (s[0] == '[' || s[0] == ';' || s[0] == '#'));
    if (bad)
        throw FileError("Nome " + what + " de configuração inválido: " + s);
}

} // namespace

Settings::Settings() : file_(defaultFile()) {}
Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path Settings::defaultFile() { return configFolder() / "Brenvo" / "registry.ini"; }

std::vector<Settings::Section> Settings::load() const {
    std::vector<Section> sections;
    std::error_code ec;
    // A file that does not exist yet counts as empty, so reads give their defaults and the first
    // write creates it.
    if (!std::filesystem::exists(file_, ec))
        return sections;
    std::string text = readTextFile(file_);
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        // Accepts files with CRLF line ends. A carriage return belonging to a value is stored
        // escaped, so it is not lost here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[' && line.back() == ']') {
            sections.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        auto eq = line.find('=');
        // Lines without = and entries before the first section are ignored. Like comments, they
        // are not kept in the list, so the next save drops them.
        if (eq == std::string::npos || sections.empty())
            continue;
        // Split at the first =, so "a=b=c" is the name "a" with the value "b=c".
        sections.back().entries.push_back({line.substr(0, eq), unescape(line.substr(eq + 1))});
    }
    return sections;
}

void Settings::save(const std::vector<Section>& sections) const {
    std::string text;
    for (const auto& s : sections) {
        text += "[" + s.key + "]\n";
        for (const auto& e : s.entries)
            text += e.name + "=" + escape(e.value) + "\n";
        text += "\n";
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec)
        throw FileError("Não foi possível criar a pasta " + file_.parent_path().string() + ": " + ec.message());
    writePrivateTextFile(file_, text);   // it may hold passwords
}

// When a section or name occurs twice, the first match in file order wins.
std::optional<std::string> Settings::find(const std::string& key, const std::string& name) const {
    for (const auto& s : load())
        if (iequals(s.key, key))
            for (const auto& e : s.entries)
                if (iequals(e.name, name))
                    return e.value;
    return std::nullopt;
}

bool Settings::keyExists(const std::string& key) const {
    auto sections = load();
    return std::any_of(sections.begin(), sections.end(), [&](const Section& s) { return iequals(s.key, key); });
}

bool Settings::valueExists(const std::string& key, const std::string& name) const {
    return find(key, name).has_value();
}

std::vector<std::string> Settings::valueNames(const std::string& key) const {
    std::vector<std::string> names;
    for (const auto& s : load())
        if (iequals(s.key, key))
            for (const auto& e : s.entries)
                names.push_back(e.name);
    return names;
}

std::string Settings::readString(const std::string& key, const std::string& name, const std::string& def) const {
    return find(key, name).value_or(def);
}

int Settings::readInteger(const std::string& key, const std::string& name, int def) const {
    auto v = find(key, name);
    if (!v)
        return def;
    int out = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    // The whole text must be a number: "12x", " 12", "+5" and an empty value throw, as does one
    // too large for int. The default stands in only for a missing entry.
    if (v->empty() || ec != std::errc() || end != v->data() + v->size())
        throw rtl::ConvertError::integer(*v);
    return out;
}

bool Settings::readBool(const std::string& key, const std::string& name, bool def) const {
    auto v = find(key, name);
    if (!v)
        return def;
    // Nonzero is true, so "2" counts as true, while a word such as "true" throws from readInteger.
    return readInteger(key, name, 0) != 0;
}

void Settings::writeString(const std::string& key, const std::string& name, const std::string& value) {
    checkName("da chave", key, true);
    checkName("do valor", name, false);
    auto sections = load();
    auto s = std::find_if(sections.begin(), sections.end(), [&](const Section& x) { return iequals(x.key, key); });
    if (s == sections.end()) {
        sections.push_back({key, {}});
        // push_back may move the sections, so the iterator is taken again.
        s = sections.end() - 1;
    }
    // An existing entry keeps its place and the spelling of its name; only the value changes.
    auto e = std::find_if(s->entries.begin(), s->entries.end(), [&](const Entry& x) { return iequals(x.name, name); });
    if (e == s->entries.end())
        s->entries.push_back({name, value});
    else
        e->value = value;
    save(sections);
}

void Settings::writeInteger(const std::string& key, const std::string& name, int value) {
    writeString(key, name, std::to_string(value));
}

void Settings::writeBool(const std::string& key, const std::string& name, bool value) {
    writeString(key, name, value ? "1" : "0");
}

void Settings::deleteValue(const std::string& key, const std::string& name) {
    auto sections = load();
    // Goes through all sections with this key, since a duplicate left behind would become visible
    // to find.
    for (auto& s : sections)
        if (iequals(s.key, key))
            std::erase_if(s.entries, [&](const Entry& e) { return iequals(e.name, name); });
    save(sections);
}

std::string installationSetting(const char* environmentVariable, const std::string& name, const std::string& def) {
    // A variable that is set but empty counts as absent. An empty value in the file does not: it
    // is returned in place of def.
    if (const char* v = std::getenv(environmentVariable); v && *v) return v;
    try {
        return Settings().readString(kInstallationKey, name, def);
    } catch (const std::exception&) {
        return def;   // an unreadable file holds no setting
    }
}

std::string rolePassword() { return installationSetting("BRENVO_KALDO_USER_ROLE_PASSWORD", kRolePassword); }

std::string pdfPrinter() { return installationSetting("BRENVO_IMPRESSORA_PDF", kPdfPrinter); }

std::vector<DatabaseLinkSetting> databaseLinkSettings() {
    // Keyed by the upper-case link name, so address and password meet in one record whatever their
    // order, spelling or source. The map also returns the links sorted by name.
    std::map<std::string, DatabaseLinkSetting> links;
    auto upper = [](std::string t) {
        for (char& c : t) c = char(std::toupper(static_cast<unsigned char>(c)));
        return t;
    };
    try {
        const Settings s;
        const std::string suffix = ".PASSWORD";
        for (const std::string& name : s.valueNames(kDatabaseLinksKey)) {
            const std::string n = upper(name);
            // "matriz.Password" becomes MATRIZ.PASSWORD and sets the password of link MATRIZ;
            // plain "matriz" sets its address.
            if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0) {
                const std::string link = n.substr(0, n.size() - suffix.size());
                links[link].name = link;
                links[link].password = s.readString(kDatabaseLinksKey, name);
            } else {
                links[n].name = n;
                links[n].address = s.readString(kDatabaseLinksKey, name);
            }
        }
    } catch (const std::exception&) {
        // an unreadable file holds no link
    }
    const std::string prefix = "BRENVO_DB_LINK_", secret = "_PASSWORD";
    // Runs after the file, so a variable overwrites the address or password found there and leaves
    // the other as it was. An empty variable is skipped and cannot blank a value from the file.
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq == std::string::npos || entry.rfind(prefix, 0) != 0 || eq + 1 == entry.size()) continue;
        std::string n = upper(entry.substr(prefix.size(), eq - prefix.size()));
        const std::string value = entry.substr(eq + 1);
        // What follows the prefix is the link name: MATRIZ gives its address, MATRIZ_PASSWORD its
        // password. The ending is an underscore form here, unlike the dotted one in the file.
        if (n.size() > secret.size() && n.compare(n.size() - secret.size(), secret.size(), secret) == 0) {
            n.resize(n.size() - secret.size());
            links[n].password = value;
        } else {
            links[n].address = value;
        }
        links[n].name = n;
    }
    std::vector<DatabaseLinkSetting> out;
    // A link with only a password cannot be used and is left out.
    for (auto& [name, l] : links)
        if (!l.address.empty()) out.push_back(std::move(l));
    return out;
}

} // namespace files
