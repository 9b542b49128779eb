#include "platform/files/Zip.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

#include "platform/files/Errors.h"

namespace files {
namespace {

std::uint32_t le(const std::string& s, size_t pos, int bytes) {
    if (pos + size_t(bytes) > s.size()) throw FileError("Arquivo ZIP truncado");
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | std::uint8_t(s[pos + size_t(i)]);
    return v;
}

void put(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

std::string inflar(const std::string& dados, size_t tamanho) {
    std::string saida(tamanho, '\0');
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw FileError("Arquivo ZIP: descompressão indisponível");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    int r = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (r != Z_STREAM_END || z.total_out != tamanho) throw FileError("Arquivo ZIP corrompido");
    return saida;
}

std::string deflar(const std::string& dados) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw FileError("Arquivo ZIP: compressão indisponível");
    std::string saida(deflateBound(&z, uLong(dados.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    int r = deflate(&z, Z_FINISH);
    saida.resize(z.total_out);
    deflateEnd(&z);
    if (r != Z_STREAM_END) throw FileError("Arquivo ZIP: falha na compressão");
    return saida;
}

std::uint32_t crc(const std::string& dados) {
    return std::uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(dados.data()), uInt(dados.size())));
}

} // namespace

std::vector<EntradaZip> lerZip(const std::string& a) {
    // End of the central directory: the last signature within the comment's reach.
    if (a.size() < 22) throw FileError("Arquivo ZIP inválido");
    size_t fim = std::string::npos;
    size_t limite = a.size() > 22 + 65535 ? a.size() - 22 - 65535 : 0;
    for (size_t p = a.size() - 22 + 1; p-- > limite;)
        if (le(a, p, 4) == 0x06054b50) {
            fim = p;
            break;
        }
    if (fim == std::string::npos) throw FileError("Arquivo ZIP inválido");
    std::uint32_t total = le(a, fim + 10, 2);
    size_t p = le(a, fim + 16, 4);
    std::vector<EntradaZip> entradas;
    for (std::uint32_t i = 0; i < total; ++i) {
        if (le(a, p, 4) != 0x02014b50) throw FileError("Arquivo ZIP corrompido");
        std::uint32_t flags = le(a, p + 8, 2), metodo = le(a, p + 10, 2);
        std::uint32_t comprimido = le(a, p + 20, 4), tamanho = le(a, p + 24, 4);
        size_t nome = le(a, p + 28, 2), extra = le(a, p + 30, 2), comentario = le(a, p + 32, 2);
        size_t local = le(a, p + 42, 4);
        if (flags & 1) throw FileError("Arquivo ZIP criptografado");
        if (comprimido == 0xFFFFFFFF || tamanho == 0xFFFFFFFF) throw FileError("Arquivo ZIP64 não suportado");
        EntradaZip e;
        e.nome = a.substr(p + 46, nome);
        if (le(a, local, 4) != 0x04034b50) throw FileError("Arquivo ZIP corrompido");
        size_t inicio = local + 30 + le(a, local + 26, 2) + le(a, local + 28, 2);
        if (inicio + comprimido > a.size()) throw FileError("Arquivo ZIP truncado");
        std::string dados = a.substr(inicio, comprimido);
        if (metodo == 0) e.dados = std::move(dados);
        else if (metodo == 8) e.dados = inflar(dados, tamanho);
        else throw FileError("Arquivo ZIP com compressão não suportada");
        if (crc(e.dados) != le(a, p + 16, 4)) throw FileError("Arquivo ZIP corrompido: " + e.nome);
        entradas.push_back(std::move(e));
        p += 46 + nome + extra + comentario;
    }
    return entradas;
}

std::string gravarZip(const std::vector<EntradaZip>& entradas) {
    std::string saida, central;
    for (const auto& e : entradas) {
        bool guardado = e.nome == "mimetype";
        std::string dados = guardado ? e.dados : deflar(e.dados);
        std::uint32_t c = crc(e.dados);
        size_t local = saida.size();
        auto cabecalho = [&](std::string& s) {
            put(s, 20, 2);                       // version needed
            put(s, 0, 2);                        // flags
            put(s, guardado ? 0 : 8, 2);
            put(s, 0, 2);                        // time 00:00
            put(s, (0 << 9) | (1 << 5) | 1, 2);  // date 1980-01-01
            put(s, c, 4);
            put(s, std::uint32_t(dados.size()), 4);
            put(s, std::uint32_t(e.dados.size()), 4);
            put(s, std::uint32_t(e.nome.size()), 2);
            put(s, 0, 2);                        // extra
        };
        put(saida, 0x04034b50, 4);
        cabecalho(saida);
        saida += e.nome;
        saida += dados;
        put(central, 0x02014b50, 4);
        put(central, 20, 2);                     // version made by
        cabecalho(central);
        put(central, 0, 2);                      // comment
        put(central, 0, 2);                      // disk
        put(central, 0, 2);                      // internal attributes
        put(central, 0, 4);                      // external attributes
        put(central, std::uint32_t(local), 4);
        central += e.nome;
    }
    size_t inicio = saida.size();
    saida += central;
    put(saida, 0x06054b50, 4);
    put(saida, 0, 2);
    put(saida, 0, 2);
    put(saida, std::uint32_t(entradas.size()), 2);
    put(saida, std::uint32_t(entradas.size()), 2);
    put(saida, std::uint32_t(central.size()), 4);
    put(saida, std::uint32_t(inicio), 4);
    put(saida, 0, 2);
    return saida;
}

} // namespace files
