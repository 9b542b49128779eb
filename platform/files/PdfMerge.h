#pragma once
// Merging PDF files.
#include <filesystem>
#include <string>
#include <vector>

namespace files {

// Writes the pages of the inputs, in list order, into output (replaced when it
// exists). FileError when an input cannot be read or output cannot be written;
// output is then left as it was.
void mergePdf(const std::vector<std::filesystem::path>& inputs, const std::filesystem::path& output);

// Merges into tempFolder()/name and returns that path; name must be a plain file name.
std::filesystem::path mergePdfToTemp(const std::vector<std::filesystem::path>& inputs, const std::string& name);

// Number of pages of a PDF file.
int pdfPageCount(const std::filesystem::path& file);

} // namespace files
