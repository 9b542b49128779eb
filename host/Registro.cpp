#include "host/Registro.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <mutex>

namespace host {

namespace {

std::mutex gRegistro;
int gArquivo = -1;

// One of the two streams: its own descriptor, whether its next byte starts a line of the file,
// and whether its last one was a carriage return.
struct Fluxo {
    int fd;
    bool inicio = true;
    bool retorno = false;
};
Fluxo gSaida{1}, gErro{2};

void grava(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) return;
        p += w;
        n -= size_t(w);
    }
}

ssize_t escreve(void* cookie, const char* dados, size_t lidos) {
    auto* f = static_cast<Fluxo*>(cookie);
    // the messages' carriage returns ("\r" and "\r\n", the line breaks of the system the texts
    // come from) end their lines like a "\n"
    std::string texto;
    texto.reserve(lidos);
    for (size_t i = 0; i < lidos; ++i) {
        if (dados[i] == '\n' && f->retorno) {
            f->retorno = false;
            continue;
        }
        f->retorno = dados[i] == '\r';
        texto += f->retorno ? '\n' : dados[i];
    }
    const char* buf = texto.data();
    const size_t n = texto.size();
    grava(f->fd, buf, n);
    std::lock_guard<std::mutex> g(gRegistro);
    if (gArquivo < 0) return ssize_t(lidos);
    for (size_t i = 0; i < n;) {
        if (f->inicio) {
            std::time_t t = std::time(nullptr);
            std::tm tm{};
            localtime_r(&t, &tm);
            char hora[32];
            size_t k = std::strftime(hora, sizeof hora, "%Y-%m-%d %H:%M:%S ", &tm);
            grava(gArquivo, hora, k);
            f->inicio = false;
        }
        size_t fim = i;
        while (fim < n && buf[fim] != '\n') ++fim;
        if (fim < n) {
            ++fim;
            f->inicio = true;
        }
        grava(gArquivo, buf + i, fim - i);
        i = fim;
    }
    return ssize_t(lidos);
}

FILE* fluxo(Fluxo& f) {
    cookie_io_functions_t io{};
    io.write = escreve;
    FILE* s = fopencookie(&f, "w", io);
    if (s) setvbuf(s, nullptr, _IOLBF, 0);
    return s;
}

std::string escapa(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

bool registraEm(const std::filesystem::path& arquivo) {
    std::fflush(stdout);
    std::fflush(stderr);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    FILE* saida = fluxo(gSaida);
    FILE* erro = fluxo(gErro);
    if (!saida || !erro) {
        if (saida) std::fclose(saida);
        if (erro) std::fclose(erro);
        ::close(fd);
        return false;
    }
    {
        std::lock_guard<std::mutex> g(gRegistro);
        gArquivo = fd;
    }
    // the C library lets a program set its standard streams; everything printed through them
    // (the libraries' lines, the toolkit's warnings) goes through these from now on
    stdout = saida;
    stderr = erro;
    return true;
}

std::string paginaImagens(const std::string& titulo, const std::vector<Imagem>& imagens,
                          const std::vector<Pagina>& outras) {
    std::string h = "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escapa(titulo) +
                    "</title>\n<style>body{font-family:sans-serif;margin:2em}figure{margin:0 0 2.5em}"
                    "img{max-width:100%;border:1px solid #999}figcaption{margin:.4em 0;font-weight:bold}</style>\n"
                    "</head>\n<body>\n<h1>" +
                    escapa(titulo) + "</h1>\n";
    if (!outras.empty()) {
        h += "<nav>";
        for (size_t i = 0; i < outras.size(); ++i)
            h += std::string(i ? " · " : "") + "<a href=\"" + escapa(outras[i].arquivo) + "\">" + escapa(outras[i].rotulo) + "</a>";
        h += "</nav>\n";
    }
    h += "<ol>\n";
    for (const auto& i : imagens)
        h += "<li><figure><figcaption>" + escapa(i.passo) + "</figcaption><a href=\"" + escapa(i.arquivo) + "\"><img src=\"" +
             escapa(i.arquivo) + "\" alt=\"" + escapa(i.passo) + "\"></a></figure></li>\n";
    h += "</ol>\n</body>\n</html>\n";
    return h;
}

} // namespace host
