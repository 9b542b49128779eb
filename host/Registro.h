#pragma once
// What the host tells while it runs, kept where a person can follow it: progress lines and
// messages go out a line at a time (so a log file of both keeps their order) and into a file
// of the output folder with their time; the pictures of the windows shown are listed on a page.
#include <filesystem>
#include <string>
#include <vector>

namespace host {

// From now on stdout and stderr are written a line at a time, and every line of both also goes
// to `arquivo` (appended, readable by its owner only) after the time it was written. False when
// the file cannot be opened (the output stays as it was).
bool registraEm(const std::filesystem::path& arquivo);

// A picture the host wrote and the step it shows.
struct Imagem {
    std::string arquivo;   // file name, in the page's folder
    std::string passo;
};

// Another pictures page, linked from this one.
struct Pagina {
    std::string rotulo;
    std::string arquivo;   // relative to the page
};

// A static page that shows the pictures in the order they were taken, each with its step
// (file names relative to the page), under links to the `outras` pages.
std::string paginaImagens(const std::string& titulo, const std::vector<Imagem>& imagens,
                          const std::vector<Pagina>& outras = {});

} // namespace host
