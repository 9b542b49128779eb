#include "platform/files/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/files/Errors.h"

namespace files {

namespace {

std::filesystem::path env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::filesystem::path(v) : std::filesystem::path();
}

std::filesystem::path home() {
    if (auto h = env("HOME"); !h.empty())
        return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

} // namespace

std::filesystem::path tempFolder() {
    auto t = env("TMPDIR");
    return t.empty() ? std::filesystem::path("/tmp") : t;
}

std::filesystem::path configFolder() {
    auto c = env("XDG_CONFIG_HOME");
    return c.is_absolute() ? c : home() / ".config";
}

std::filesystem::path dataFolder() {
    auto d = env("XDG_DATA_HOME");
    return d.is_absolute() ? d : home() / ".local" / "share";
}

std::filesystem::path appDataFolder(const std::string& name) {
    if (!isPlainFileName(name))
        throw FileError("Nome de pasta inválido: " + name);
    auto p = dataFolder() / name;
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    if (ec)
        throw FileError("Não foi possível criar a pasta " + p.string() + ": " + ec.message());
    return p;
}

std::string safeFileName(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == '"' || c == '*' || c == '/' || c == ':' || c == '<' || c == '>' || c == '?' || c == '\\' || c == '|')
            c = '-';
    return out;
}

std::string removeInvalidChars(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '!' || c == ':' || c == '<' || c == '>' || c == '?')
            continue;
        // Ç and ç in UTF-8: C3 87, C3 A7
        if (c == '\xC3' && i + 1 < text.size() && (text[i + 1] == '\x87' || text[i + 1] == '\xA7')) {
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace files
