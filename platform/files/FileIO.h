#pragma once
// Whole files to and from memory (BLOB columns, documents).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace files {

using Bytes = std::vector<std::uint8_t>;   // the same type as data::Blob

Bytes readFile(const std::filesystem::path& path);
std::string readTextFile(const std::filesystem::path& path);
// Written to a temporary file beside the target and renamed over it, so a
// failure never leaves a half-written file.
void writeFile(const std::filesystem::path& path, const Bytes& bytes);
void writeTextFile(const std::filesystem::path& path, const std::string& text);
// As writeTextFile, readable and writable by its owner only (mode 0600).
void writePrivateTextFile(const std::filesystem::path& path, const std::string& text);

} // namespace files
