/*
 * Packs and unpacks gzip data wholly in memory with zlib. Both directions work alike: input goes
 * to zlib in pieces of at most kBloco bytes, and output comes back through a 64 KiB buffer that is
 * appended to the result. A failure met inside the loop is thrown only after the zlib stream has
 * been ended.
 */
#include "platform/files/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "platform/files/Errors.h"

namespace files {

namespace {
constexpr int kGzip = 16 + MAX_WBITS;   // zlib's window bits for the gzip wrapper only
// avail_in is a uInt, narrower than size_t on 64-bit systems, so large input is fed in pieces that
// fit it.
constexpr std::size_t kBloco = std::size_t(1) << 30;
}

std::string compactaGzip(std::string_view dados) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzip, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw FileError("gzip: compressão indisponível");
    std::string saida;
    char bloco[65536];
    std::size_t pos = 0;
    int r;
    do {
        const std::size_t n = std::min(kBloco, dados.size() - pos);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data() + pos));
        z.avail_in = uInt(n);
        pos += n;
        // Only the last piece asks for Z_FINISH: 2.5 GiB goes in as 1, 1 and 0.5 GiB. Empty input
        // finishes on the first pass and still gives a complete gzip stream.
        const int modo = pos == dados.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(bloco);
            z.avail_out = sizeof bloco;
            r = deflate(&z, modo);
            saida.append(bloco, sizeof bloco - z.avail_out);
        } while (z.avail_out == 0);
    } while (r != Z_STREAM_END && r != Z_STREAM_ERROR);
    deflateEnd(&z);
    if (r != Z_STREAM_END) throw FileError("gzip: falha na compressão");
    return saida;
}

std::string descompactaGzip(std::string_view gzip, std::size_t limite) {
    if (gzip.size() < 2 || static_cast<unsigned char>(gzip[0]) != 0x1F || static_cast<unsigned char>(gzip[1]) != 0x8B)
        throw FileError("Dados sem compressão gzip");
    z_stream z{};
    if (inflateInit2(&z, kGzip) != Z_OK) throw FileError("gzip: descompressão indisponível");
    std::string saida;
    char bloco[65536];
    std::size_t pos = 0;
    int r = Z_OK;
    while (true) {
        if (z.avail_in == 0 && pos < gzip.size()) {
            const std::size_t n = std::min(kBloco, gzip.size() - pos);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data() + pos));
            z.avail_in = uInt(n);
            pos += n;
        }
        z.next_out = reinterpret_cast<Bytef*>(bloco);
        z.avail_out = sizeof bloco;
        r = inflate(&z, Z_NO_FLUSH);
        saida.append(bloco, sizeof bloco - z.avail_out);
        // The limit counts the output of all members together and is tested after each buffer, so
        // an overrun is noticed within 64 KiB.
        if (saida.size() > limite) break;
        if (r == Z_STREAM_END) {
            // Another member may follow.
            if (z.avail_in == 0 && pos == gzip.size()) break;
            if (inflateReset(&z) != Z_OK) break;
            continue;
        }
        if (r != Z_OK) break;
        // A full buffer may leave output waiting inside zlib, so only one with room to spare
        // proves the input ended early.
        if (z.avail_in == 0 && pos == gzip.size() && z.avail_out != 0) break;   // cut short
    }
    inflateEnd(&z);
    if (saida.size() > limite) throw FileError("Dados gzip maiores que o permitido");
    if (r != Z_STREAM_END) throw FileError("Dados gzip corrompidos ou incompletos");
    return saida;
}

} // namespace files
