/*
 * Delivers printer bytes to the destination that a port name stands for. A job is encoded by
 * toEscP and goes through sendRaw, which looks the port up and picks the lp program, a device or a
 * file. Ports set at run time take precedence over those in the settings, and the table of ports
 * and the lp command share one mutex. Documents go to lp without the port lookup, while port text
 * files are built by PortTextFile and sent by sendFileToPort. Failures to deliver surface as
 * rtl::Exception.
 */
#include "platform/print/Output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/files/Settings.h"
#include "platform/print/EscP.h"
#include "platform/rtl/Exceptions.h"

namespace print {

namespace {

std::mutex g_mutex;
std::map<std::string, Destination>& ports() {
    static std::map<std::string, Destination> m;
    return m;
}
std::string& lpCommand() {
    static std::string c = "lp";
    return c;
}

// Normal form used for both the table and the settings: " lpt1: " becomes "LPT1". Trailing colons
// and spaces go in any mix, but only spaces are removed in front.
std::string portKey(std::string_view port) {
    std::string k;
    for (char c : port) k += char(std::toupper((unsigned char)c));
    while (!k.empty() && (k.back() == ':' || k.back() == ' ')) k.pop_back();
    while (!k.empty() && k.front() == ' ') k.erase(k.begin());
    return k;
}

// The caller's flags decide between appending, creating and plain writing; the 0644 mode matters
// only with O_CREAT.
void writeAll(const std::string& path, std::string_view bytes, int flags) {
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) throw rtl::Exception("Não foi possível abrir " + path + ": " + std::strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close may overwrite errno before the message is built.
            int e = errno;
            ::close(fd);
            throw rtl::Exception("Erro ao gravar em " + path + ": " + std::strerror(e));
        }
        // write may accept only part of the bytes; the loop goes on from where it stopped.
        done += size_t(n);
    }
    // Some write errors are reported only on close, so its result counts as well.
    if (::close(fd) != 0) throw rtl::Exception("Erro ao gravar em " + path + ": " + std::strerror(errno));
}

} // namespace

void configurePort(std::string_view port, Destination destination) {
    std::lock_guard lock(g_mutex);
    // Replaces an earlier destination of the same port, whatever the spelling: "lpt1:" overwrites
    // "LPT1".
    ports()[portKey(port)] = std::move(destination);
}

void clearPorts() {
    std::lock_guard lock(g_mutex);
    ports().clear();
}

namespace {

std::string_view trim(std::string_view v) {
    while (!v.empty() && std::isspace((unsigned char)v.front())) v.remove_prefix(1);
    while (!v.empty() && std::isspace((unsigned char)v.back())) v.remove_suffix(1);
    return v;
}

// "cups:<printer>", "device:<path>" or "file:<path>".
std::optional<Destination> parseDestination(std::string_view target) {
    target = trim(target);
    // Only the first colon separates, so "file:/tmp/a:b" keeps "/tmp/a:b" as its value. The kind
    // must be in lower case, and exactly one field of the result is filled.
    size_t colon = target.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view kind = trim(target.substr(0, colon));
    std::string value(trim(target.substr(colon + 1)));
    if (value.empty()) return std::nullopt;
    Destination d;
    if (kind == "cups") d.cupsPrinter = value;
    else if (kind == "device") d.devicePath = value;
    else if (kind == "file") d.filePath = value;
    else return std::nullopt;
    return d;
}

} // namespace

void configurePorts(std::string_view text) {
    std::vector<std::pair<std::string, Destination>> parsed;
    int number = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Skipped lines are counted too, so the number in the error matches the line of the text.
        ++number;
        if (line.empty() || line.front() == '#') continue;
        size_t eq = line.find('=');
        std::string_view port = eq == std::string_view::npos ? std::string_view{} : trim(line.substr(0, eq));
        auto d = eq == std::string_view::npos ? std::nullopt : parseDestination(line.substr(eq + 1));
        if (port.empty() || !d)
            throw rtl::Exception("Configuração de impressoras inválida na linha " + std::to_string(number) + ".");
        parsed.emplace_back(std::string(port), std::move(*d));
    }
    // Stored only once the whole text has been read, so a bad line leaves the table as it was. If
    // a port appears twice, the later line wins.
    for (auto& [port, d] : parsed) configurePort(port, std::move(d));
}

std::optional<Destination> portDestination(std::string_view port) {
    {
        std::lock_guard lock(g_mutex);
        auto it = ports().find(portKey(port));
        // Returns a copy, so the caller can use it after the lock is released and the table
        // changes.
        if (it != ports().end()) return it->second;
    }
    return settingsPort(port);
}

std::optional<Destination> settingsPort(std::string_view port) {
    const std::string key = portKey(port);
    std::string target;
    try {
        target = files::Settings().readString(kPortSettings, key);
    } catch (const std::exception&) {
        return std::nullopt;   // an unreadable settings file configures nothing
    }
    if (target.empty()) return std::nullopt;
    // Parsed outside the try, so a malformed value is reported to the caller, whereas an
    // unreadable file or an empty value just means that the port is not configured.
    auto d = parseDestination(target);
    if (!d)
        throw rtl::Exception("Configuração da porta de impressão " + key + " inválida: use cups:<impressora>, "
                             "device:<dispositivo> ou file:<arquivo>.");
    return d;
}

void setLpCommand(std::string path) {
    std::lock_guard lock(g_mutex);
    lpCommand() = std::move(path);
}

void runLp(const std::vector<std::string>& args, std::string_view input) {
    std::string program;
    {
        std::lock_guard lock(g_mutex);
        program = lpCommand();
    }
    int in[2];
    // With close-on-exec the child loses both pipe ends when lp starts. If lp kept the write end
    // open, it would never see the end of its input. The copy made by dup2 lacks the flag and
    // stays as its standard input.
    if (::pipe2(in, O_CLOEXEC) != 0) throw rtl::Exception("Falha ao iniciar a impressão: " + std::string(std::strerror(errno)));
    std::vector<char*> argv;
    argv.push_back(program.data());
    // execvp wants writable strings, so the arguments are copied; the copy must outlive the
    // pointers stored in argv.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(in[0]);
        ::close(in[1]);
        throw rtl::Exception("Falha ao iniciar a impressão: " + std::string(std::strerror(errno)));
    }
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) ::dup2(devnull, STDOUT_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    // A vanished reader must give an error here, not kill the process.
    struct sigaction ignore{}, old{};
    // Set after the fork, so lp does not inherit the ignored signal.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old);
    size_t done = 0;
    bool writeFailed = false;
    while (done < input.size()) {
        ssize_t n = ::write(in[1], input.data() + done, input.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // No throw yet: the pipe must still be closed, the signal handler restored and the
            // child waited for, or it would remain a zombie.
            writeFailed = true;
            break;
        }
        done += size_t(n);
    }
    ::close(in[1]);
    ::sigaction(SIGPIPE, &old, nullptr);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // Covers lp killed by a signal, a non-zero exit (127 when it could not be started) and input
    // it did not read to the end.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || writeFailed)
        throw rtl::Exception("A impressora recusou o trabalho de impressão (" + program + ").");
}

void sendRaw(std::string_view bytes, std::string_view port, bool spooler) {
    auto dest = portDestination(port);
    if (!dest) throw rtl::Exception("Porta de impressão não configurada: " + std::string(port));
    // A port with both a printer and a device uses the printer with the spooler and the device
    // without it. A port with only a printer uses it either way.
    bool useCups = !dest->cupsPrinter.empty() && (spooler || dest->devicePath.empty());
    if (useCups) {
        runLp({"-d", dest->cupsPrinter, "-o", "raw"}, bytes);
    } else if (!dest->devicePath.empty()) {
        // Without O_CREAT a missing device is an error rather than a new ordinary file; O_NOCTTY
        // keeps a terminal device from becoming the controlling terminal.
        writeAll(dest->devicePath, bytes, O_WRONLY | O_CLOEXEC | O_NOCTTY);
    } else if (!dest->filePath.empty()) {
        // one job after another, as a spool keeps them
        writeAll(dest->filePath, bytes, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC);
    } else {
        throw rtl::Exception("Porta de impressão não configurada: " + std::string(port));
    }
}

void sendJob(const Job& job) { sendRaw(toEscP(job), job.port, job.spooler); }

void printFromPreview(const Job& job, const std::string& file) {
    if (job.printButton != Ativo) throw rtl::Exception("A impressão não está disponível nesta visualização.");
    // Comes before the file is opened, since opening empties it: when the hook throws, an existing
    // file keeps its content.
    if (job.beforeOutput) job.beforeOutput();
    if (file.empty()) {
        sendJob(job);
        return;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string bytes = toEscP(job);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    // The stream remembers a failed open, write or final flush, so one test after close covers all
    // three.
    if (!out) throw rtl::Exception("Não foi possível gravar " + file);
}

void printFile(const std::string& path, const std::string& cupsPrinter) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw rtl::Exception("Não foi possível abrir " + path);
    std::ostringstream data;
    data << in.rdbuf();
    // Never a raw port's queue by chance: the PDF printer of the settings, else the default.
    const std::string queue = cupsPrinter.empty() ? files::pdfPrinter() : cupsPrinter;
    if (queue.empty()) runLp({}, data.str());
    else runLp({"-d", queue}, data.str());
}

void sendFileToPort(const std::string& path, std::string_view port) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw rtl::Exception("Não foi possível abrir " + path);
    std::ostringstream data;
    data << in.rdbuf();
    sendRaw(data.str(), port, true);
}

PortTextFile::PortTextFile(std::string path) : path_(std::move(path)) {
    f_ = std::fopen(path_.c_str(), "wb");
    check(f_ != nullptr, "criar");
}

PortTextFile::~PortTextFile() {
    // A destructor cannot report a failed close; callers who need to know that the text reached
    // the file must call close() first.
    if (f_) std::fclose(f_);
}

void PortTextFile::check(bool ok, const char* what) {
    if (!ok) throw rtl::Exception("Erro de E/S ao " + std::string(what) + " o arquivo " + path_);
}

void PortTextFile::write(std::string_view text) {
    // Writing after close() ends here with an exception instead of reaching fwrite with a null
    // file.
    check(f_ != nullptr, "gravar");
    std::string bytes = toAnsi(text);
    check(std::fwrite(bytes.data(), 1, bytes.size(), f_) == bytes.size(), "gravar");
}

void PortTextFile::writeLine(std::string_view text) {
    write(text);
    write("\r\n");
}

void PortTextFile::close() {
    if (!f_) return;
    int r = std::fclose(f_);
    // Cleared before the check may throw, so neither the destructor nor a second close() closes
    // the file again.
    f_ = nullptr;
    check(r == 0, "fechar");
}

} // namespace print

namespace print {

namespace {
PdfWriter& pdfWriter() {
    static PdfWriter w;
    return w;
}
} // namespace

void setPdfWriter(PdfWriter writer) { pdfWriter() = std::move(writer); }

void exportPdf(const Job& job, const std::string& path) {
    if (!pdfWriter()) throw rtl::Exception("Geração de PDF indisponível.");
    pdfWriter()(job, path);
}

} // namespace print
