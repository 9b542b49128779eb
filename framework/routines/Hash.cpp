#include "framework/routines/Hash.h"

#include <dlfcn.h>

#include <cstring>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Text.h"

namespace Rotinas {

namespace {

// Code of a character as one byte: bytes that are not UTF-8 come back as themselves;
// -1 for characters above U+00FF.
int byteOf(char32_t c)
{
    if (c < 256) return int(c);
    if (c >= 0xDC80 && c <= 0xDCFF) return int(c - 0xDC00);   // raw byte kept by the decoder
    return -1;
}

class Sha1 {
public:
    void update(const std::uint8_t* p, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            block_[fill_++] = p[i];
            if (fill_ == 64) transform();
        }
        bits_ += std::uint64_t(n) * 8;
    }

    Digest finish()
    {
        std::uint64_t bits = bits_;
        std::uint8_t one = 0x80, zero = 0;
        update(&one, 1);
        while (fill_ != 56) update(&zero, 1);
        for (int i = 7; i >= 0; --i) {
            std::uint8_t b = std::uint8_t(bits >> (i * 8));
            update(&b, 1);
        }
        Digest d;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j) d[size_t(i * 4 + j)] = std::uint8_t(h_[i] >> (24 - j * 8));
        std::memset(h_, 0, sizeof h_);
        return d;
    }

private:
    static std::uint32_t rol(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

    void transform()
    {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = std::uint32_t(block_[i * 4]) << 24 | std::uint32_t(block_[i * 4 + 1]) << 16 |
                   std::uint32_t(block_[i * 4 + 2]) << 8 | block_[i * 4 + 3];
        for (int i = 16; i < 80; ++i) w[i] = rol(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f, k;
            if (i < 20) { f = (b & c) | (~b & d); k = 0x5A827999; }
            else if (i < 40) { f = b ^ c ^ d; k = 0x6ED9EBA1; }
            else if (i < 60) { f = (b & c) | (b & d) | (c & d); k = 0x8F1BBCDC; }
            else { f = b ^ c ^ d; k = 0xCA62C1D6; }
            std::uint32_t t = rol(a, 5) + f + e + k + w[i];
            e = d; d = c; c = rol(b, 30); b = a; a = t;
        }
        h_[0] += a; h_[1] += b; h_[2] += c; h_[3] += d; h_[4] += e;
        // Nothing of the block stays behind.
        std::memset(w, 0, sizeof w);
        std::memset(block_, 0, sizeof block_);
        fill_ = 0;
    }

    std::uint32_t h_[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::uint64_t bits_ = 0;
    std::uint8_t block_[64] = {};
    size_t fill_ = 0;
};

} // namespace

Digest HashSHA1(std::string_view texto)
{
    Sha1 sha;
    for (char32_t c : rtl::toUtf32(texto)) {
        int v = byteOf(c);
        std::uint8_t b = v < 0 ? std::uint8_t('?') : std::uint8_t(v);
        sha.update(&b, 1);
    }
    return sha.finish();
}

std::string HashParaHex(const Digest& digest)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : digest) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

std::string CodificaRadix64(std::string_view texto)
{
    static const char alfabeto[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";
    std::string out;
    std::uint32_t acumulador = 0;
    int pendentes = 0;
    for (char32_t c : rtl::toUtf32(texto)) {
        int v = byteOf(c);
        if (v < 0) throw rtl::ConvertError("Caractere inválido para a codificação: " + rtl::toUtf8(c));
        acumulador = (acumulador << 8) | std::uint32_t(v);
        pendentes += 8;
        while (pendentes >= 6) {
            pendentes -= 6;
            out += alfabeto[(acumulador >> pendentes) & 63];
            acumulador &= (1u << pendentes) - 1;
        }
    }
    if (pendentes > 0) out += alfabeto[(acumulador << (6 - pendentes)) & 63];
    return out;
}

std::string NomeModulo()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&NomeModulo), &info) && info.dli_fname) return info.dli_fname;
    return std::string();
}

} // namespace Rotinas
