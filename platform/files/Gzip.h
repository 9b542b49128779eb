#pragma once
// gzip streams (RFC 1952) in memory, as the tax authority's distribution service packs its
// documents.
#include <cstddef>
#include <string>
#include <string_view>

namespace files {

std::string compactaGzip(std::string_view dados);
// The data of a gzip stream (of its members one after another); FileError when it is none,
// is cut short or corrupted, or would pass `limite` bytes.
std::string descompactaGzip(std::string_view gzip, std::size_t limite = std::size_t(256) << 20);

} // namespace files
