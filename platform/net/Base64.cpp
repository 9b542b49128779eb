#include "platform/net/Base64.h"

#include <openssl/evp.h>

#include <algorithm>

#include "platform/rtl/Exceptions.h"

namespace net {

namespace {

// Whole groups at a time, well inside OpenSSL's int lengths.
constexpr std::size_t kBytesPerCall = 3 << 20;
constexpr std::size_t kCharsPerCall = kBytesPerCall / 3 * 4;

bool inAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

[[noreturn]] void invalid() { throw rtl::ConvertError("Texto Base64 inválido"); }

} // namespace

std::string base64Encode(std::string_view data, std::size_t lineLength) {
    std::string flat((data.size() + 2) / 3 * 4 + 1, '\0');
    std::size_t written = 0;
    for (std::size_t i = 0; i < data.size(); i += kBytesPerCall) {
        std::size_t n = std::min(kBytesPerCall, data.size() - i);
        written += std::size_t(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(flat.data() + written),
                                               reinterpret_cast<const unsigned char*>(data.data() + i), int(n)));
    }
    flat.resize(written);
    if (!lineLength || flat.size() <= lineLength)
        return flat;
    std::string out;
    out.reserve(flat.size() + flat.size() / lineLength * 2);
    for (std::size_t i = 0; i < flat.size(); i += lineLength) {
        if (i)
            out += "\r\n";
        out.append(flat, i, lineLength);
    }
    return out;
}

std::string base64Decode(std::string_view text) {
    // Line breaks and blanks anywhere, padding missing or in excess: what mail and web
    // services send. Nothing but padding may follow the padding.
    std::string clean;
    clean.reserve(text.size());
    bool padding = false;
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t')
            continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        if (padding || !inAlphabet(c))
            invalid();
        clean += c;
    }
    // A last group of one character holds no whole byte.
    if (clean.size() % 4 == 1)
        clean.pop_back();
    const std::size_t pad = clean.size() % 4 ? 4 - clean.size() % 4 : 0;
    clean.append(pad, '=');

    std::string out(clean.size() / 4 * 3, '\0');
    std::size_t written = 0;
    for (std::size_t i = 0; i < clean.size(); i += kCharsPerCall) {
        std::size_t n = std::min(kCharsPerCall, clean.size() - i);
        int r = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data() + written),
                                reinterpret_cast<const unsigned char*>(clean.data() + i), int(n));
        if (r < 0)
            invalid();
        written += std::size_t(r);
    }
    // The block decoder counts the padding's bytes as zeros.
    out.resize(written - pad);
    return out;
}

} // namespace net
