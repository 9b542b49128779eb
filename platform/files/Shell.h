#pragma once
// Starting programs with argument vectors (never through a shell), and opening
// or printing a file with the desktop's programs.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace files {

// Runs argv[0] (looked up in PATH) and waits; its exit status, -1 when it could not start.
int runAndWait(const std::vector<std::string>& argv);
// Starts argv[0] without waiting (reaped in the background); false when it could not start.
bool startDetached(const std::vector<std::string>& argv);

// Opens the file with its associated program ("xdg-open"); false when the file does not exist.
bool openFile(const std::filesystem::path& file);
// Opens a web page (http or https) with the desktop's browser; false for any other text.
bool openUrl(const std::string& url);
// Prints the file (a PDF) with "lp" on the PDF printer of the settings (pdfPrinter), else on
// the default queue; false when the file does not exist.
bool printFile(const std::filesystem::path& file);

// Replaces how openFile and printFile start their program (tests, other desktops);
// an empty function returns to startDetached.
void setShellLauncher(std::function<bool(const std::vector<std::string>&)> launcher);

} // namespace files
