/*
 * Works out the user's temporary, configuration and data folders from the environment, with
 * fallbacks, and checks or cleans file names. The temporary folder is accepted only after its
 * type, owner and mode are verified; otherwise a per-process substitute is made and remembered.
 * Folder creation that fails throws FileError, while the name helpers work on the text alone and
 * never touch the disk.
 */
#include "platform/files/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/files/Errors.h"

namespace files {

namespace {

// A variable set to an empty string counts as unset; both give an empty path.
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

namespace {

// A folder of the user's own, and of no one else's: a real directory (not a link), owned by the
// user, that only the user may enter (made so when it is not).
bool folderOfTheUser(const std::filesystem::path& p) {
    // lstat looks at the entry itself, so a link to a folder fails the S_ISDIR test; stat would
    // follow it.
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    // A folder with mode 0755, for example, is narrowed to 0700, and refused if chmod fails.
    return (st.st_mode & 0777) == 0700 || ::chmod(p.c_str(), 0700) == 0;
}

} // namespace

std::filesystem::path tempFolder() {
    std::filesystem::path base = env("TMPDIR");
    if (base.empty()) base = "/tmp";
    const std::string nome = "brenvo-" + std::to_string(::getuid());
    const std::filesystem::path pasta = base / nome;
    // EEXIST is the normal case from the second call on. It says only that the name is taken, so
    // the folder check decides whether it can be used.
    if ((::mkdir(pasta.c_str(), 0700) == 0 || errno == EEXIST) && folderOfTheUser(pasta)) return pasta;
    // the name is taken by something not the user's: a folder of this process's, made for it
    static std::mutex m;
    // Substitutes by base folder, so repeated calls in this process share one instead of making a
    // new folder each time. The entry is checked again before reuse, since the folder may have
    // been removed meanwhile.
    static std::map<std::string, std::filesystem::path> feitas;
    std::lock_guard<std::mutex> trava(m);
    if (auto f = feitas.find(base.string()); f != feitas.end() && folderOfTheUser(f->second)) return f->second;
    // mkdtemp replaces the six X in place, so it needs this writable string, which afterwards
    // holds the real path.
    std::string modelo = (base / (nome + "-XXXXXX")).string();
    if (!::mkdtemp(modelo.data()))
        throw FileError("Não foi possível criar a pasta temporária do usuário em " + base.string() + ": " +
                        std::strerror(errno));
    return feitas[base.string()] = modelo;
}

void privateIfTemporary(const std::filesystem::path& file) {
    std::error_code ec;
    // Both paths are resolved before comparing, so links or ".." in either spelling do not hide a
    // match. Only files directly in the folder match, not those in its subfolders.
    const auto pasta = std::filesystem::weakly_canonical(tempFolder(), ec);
    const auto arquivo = std::filesystem::weakly_canonical(file, ec);
    if (ec || arquivo.parent_path() != pasta) return;
    std::filesystem::permissions(arquivo, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
}

std::filesystem::path configFolder() {
    auto c = env("XDG_CONFIG_HOME");
    // A relative value is ignored like a missing one; an empty path is not absolute either.
    return c.is_absolute() ? c : home() / ".config";
}

std::filesystem::path dataFolder() {
    auto d = env("XDG_DATA_HOME");
    return d.is_absolute() ? d : home() / ".local" / "share";
}

std::filesystem::path appDataFolder(const std::string& name) {
    // Checked before joining: a name such as "../x" would lead out of the data folder.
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
    // Going byte by byte is sound in UTF-8, where these ASCII values never occur inside a longer
    // character. "a/b:c" becomes "a-b-c", the length unchanged.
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
            // Steps over the second byte as well, so "Ação" becomes "Aão"; ã also starts with C3
            // but has another second byte and stays.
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
