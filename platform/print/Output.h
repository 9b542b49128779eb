#pragma once
// Where printer bytes go. A port name (from a component or from the database)
// only selects one of the configured destinations: a CUPS printer, a device
// path or a file; it never becomes a path or a command by itself.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/Page.h"

namespace print {

struct Destination {
    std::string cupsPrinter;   // sent with `lp -d <printer> -o raw`
    std::string devicePath;    // written straight to the device
    std::string filePath;      // each job appended to the file
};

// Port names compare case-insensitively and ignore a trailing ':' ("LPT1:").
void configurePort(std::string_view port, Destination destination);
void clearPorts();
// Ports from configuration text, one per line: "LPT1 = cups:epson-fx",
// "LPT2 = device:/dev/usb/lp0", "ARQ = file:/var/spool/brenvo/arq.prn";
// blank lines and lines starting with '#' are skipped. Throws rtl::Exception
// naming the first line it cannot read, before configuring anything.
void configurePorts(std::string_view text);
// The port as configured here, else as the installation's settings name it: section
// kPortSettings, one value per port ("LPT1=cups:epson-fx", "LPT2=device:/dev/usb/lp0",
// "PRN=file:/var/spool/brenvo/prn.prn"). A setting it cannot read throws rtl::Exception.
std::optional<Destination> portDestination(std::string_view port);
inline constexpr const char* kPortSettings = "Software\\Varquel\\Brenvo\\Impressoras";
// The port as the installation's settings name it (nothing configured here counts).
std::optional<Destination> settingsPort(std::string_view port);

// The `lp` program (a test points it at a stand-in).
void setLpCommand(std::string path);

// Raw bytes to a port. With the spooler the CUPS printer is preferred, without
// it the device path. Throws rtl::Exception when the port is not configured or
// the bytes cannot be delivered.
void sendRaw(std::string_view bytes, std::string_view port, bool spooler = true);

// A finished job as ESC/P bytes to its port.
void sendJob(const Job& job);

// The preview's print button: the job's ESC/P bytes to its port, or into the file the
// user chose (replaced) when `file` is given. Throws rtl::Exception when the bytes cannot
// be delivered; a job whose print button is off is refused. The job's beforeOutput runs
// first: when it throws, nothing goes out.
void printFromPreview(const Job& job, const std::string& file = {});

// A file (e.g. a PDF) to a CUPS printer as a document, not raw (empty: the PDF
// printer of the settings, files::pdfPrinter, else the default queue).
void printFile(const std::string& path, const std::string& cupsPrinter);

// The bytes of a printer-port text file to the port, as written. The file is
// read before the call returns, so the caller may rewrite it at once.
void sendFileToPort(const std::string& path, std::string_view port);

// Runs `lp` with the given arguments (argument vector, no shell) and feeds
// `input` on its standard input. Throws rtl::Exception on failure.
void runLp(const std::vector<std::string>& args, std::string_view input);

// A printer-port text file: lines in the ANSI code page, each ended by CR LF,
// control codes written as given. Created (or emptied) on construction; every
// operation is checked and a failure throws rtl::Exception.
class PortTextFile {
public:
    explicit PortTextFile(std::string path);
    ~PortTextFile();
    PortTextFile(const PortTextFile&) = delete;
    PortTextFile& operator=(const PortTextFile&) = delete;

    void write(std::string_view text);
    void writeLine(std::string_view text = {});
    void close();
    const std::string& path() const { return path_; }

private:
    void check(bool ok, const char* what);
    std::string path_;
    std::FILE* f_ = nullptr;
};

} // namespace print

namespace print {

// A job's pages as PDF; the renderer installs the writer. Throws
// rtl::Exception when none is installed.
using PdfWriter = std::function<void(const Job&, const std::string& path)>;
void setPdfWriter(PdfWriter writer);
void exportPdf(const Job& job, const std::string& path);

} // namespace print
