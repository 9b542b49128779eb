#include "framework/routines/Hash.h"

#include <dlfcn.h>
#include <openssl/evp.h>

#include <cstring>

#include "platform/net/Base64.h"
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

// The text's characters as single bytes; others as '?', or refused when `estrito`.
std::string bytesOf(std::string_view texto, bool estrito)
{
    std::string out;
    out.reserve(texto.size());
    for (char32_t c : rtl::toUtf32(texto)) {
        int v = byteOf(c);
        if (v < 0 && estrito) throw rtl::ConvertError("Caractere inválido para a codificação: " + rtl::toUtf8(c));
        out += char(v < 0 ? '?' : v);
    }
    return out;
}

} // namespace

Digest HashSHA1(std::string_view texto)
{
    const std::string bytes = bytesOf(texto, false);
    Digest d{};
    unsigned int n = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), d.data(), &n, EVP_sha1(), nullptr) != 1 || n != d.size())
        throw rtl::Exception("Falha no cálculo do SHA-1");
    return d;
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
    // Base64's groups of six bits, written with this format's own alphabet and no padding.
    static const char padrao[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    static const char alfabeto[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";
    std::string out = net::base64Encode(bytesOf(texto, true));
    out.erase(out.find_last_not_of('=') + 1);
    for (char& c : out) c = alfabeto[std::strchr(padrao, c) - padrao];
    return out;
}

std::string NomeModulo()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&NomeModulo), &info) && info.dli_fname) return info.dli_fname;
    return std::string();
}

} // namespace Rotinas
