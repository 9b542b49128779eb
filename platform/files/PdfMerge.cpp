/*
 * Joins PDF files with qpdf and counts their pages. The merged document is written to a temporary
 * file beside the output and renamed over it only when complete, so a failure leaves an existing
 * output untouched. Failures of qpdf reach the caller as FileError.
 */
#include "platform/files/PdfMerge.h"

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <random>

#include "platform/files/Errors.h"
#include "platform/files/Folders.h"

namespace files {

void mergePdf(const std::vector<std::filesystem::path>& inputs, const std::filesystem::path& output) {
    if (inputs.empty())
        throw FileError("Nenhum arquivo PDF para juntar");
    auto dir = output.parent_path().empty() ? std::filesystem::path(".") : output.parent_path();
    // The temporary file shares the output's folder because a rename replaces a file in one step
    // only within one file system. It also lets the output be one of the inputs, which are read
    // before the replacement.
    auto temp = dir / ("." + output.filename().string() + "." + std::to_string(std::random_device{}()) + ".tmp");
    try {
        QPDF merged;
        merged.emptyPDF();
        QPDFPageDocumentHelper target(merged);
        std::vector<std::unique_ptr<QPDF>> sources;  // alive until written
        for (const auto& in : inputs) {
            auto src = std::make_unique<QPDF>();
            try {
                src->processFile(in.c_str());
            } catch (const std::exception& e) {
                // Wrapped here so that the message names the input; the outer handler for other
                // exceptions would blame the output.
                throw FileError("Não foi possível ler o PDF " + in.string() + ": " + e.what());
            }
            for (auto& page : QPDFPageDocumentHelper(*src).getAllPages())
                target.addPage(page, false);
            // Pages added to merged still draw their stream data from the source when the writer
            // runs.
            sources.push_back(std::move(src));
        }
        QPDFWriter writer(merged, temp.c_str());
        writer.write();
    } catch (const FileError&) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        throw;
    } catch (const std::exception& e) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        throw FileError("Não foi possível gravar o PDF " + output.string() + ": " + e.what());
    }
    std::error_code ec;
    std::filesystem::rename(temp, output, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw FileError("Não foi possível gravar o PDF " + output.string());
    }
}

std::filesystem::path mergePdfToTemp(const std::vector<std::filesystem::path>& inputs, const std::string& name) {
    // Checked before joining: an absolute name would replace the folder in the path, and one with
    // .. could climb out of it.
    if (!isPlainFileName(name))
        throw FileError("Nome de arquivo inválido: " + name);
    auto out = tempFolder() / name;
    mergePdf(inputs, out);
    privateIfTemporary(out);
    return out;
}

int pdfPageCount(const std::filesystem::path& file) {
    try {
        QPDF pdf;
        pdf.processFile(file.c_str());
        return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception& e) {
        throw FileError("Não foi possível ler o PDF " + file.string() + ": " + e.what());
    }
}

} // namespace files
