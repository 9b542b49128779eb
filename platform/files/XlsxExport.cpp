/*
 * Writes a grid to a temporary workbook beside the destination and renames it into place once
 * libxlsxwriter has closed it, so a failed export leaves an existing file as it was. Captions take
 * row 0 and the data follows from row 1, each cell written by the type of its value with its
 * column's format translated by spreadsheetFormat.
 */
#include "platform/files/XlsxExport.h"

#include <xlsxwriter.h>

#include <cmath>
#include <map>
#include <random>

#include "platform/files/Errors.h"

namespace files {

// Turns ",0.00" into "#,##0.00": the comma and the zero after it are dropped because the new
// prefix already ends in a zero. Minutes change letter, so "hh:nn" becomes "hh:mm".
std::string spreadsheetFormat(const std::string& f) {
    std::string out = f;
    if (!out.empty() && out[0] == ',')  // ",0.00": thousands separator
        out = "#,##0" + out.substr(out.size() > 1 && out[1] == '0' ? 2 : 1);
    for (std::size_t p = out.find("nn"); p != std::string::npos; p = out.find("nn", p + 2))
        out.replace(p, 2, "mm");
    return out;
}

void exportXlsx(const Grid& grid, const std::filesystem::path& file) {
    auto dir = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    // The same folder keeps the rename within one file system; the random number keeps concurrent
    // exports apart.
    auto temp = dir / ("." + file.stem().string() + "." + std::to_string(std::random_device{}()) + ".tmp.xlsx");

    lxw_workbook* wb = workbook_new(temp.c_str());
    if (!wb)
        throw FileError("Não foi possível gravar " + file.string());
    std::string sheetName = grid.sheetName.empty() ? "Plan1" : grid.sheetName.substr(0, 31);
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.c_str());
    // The library refuses some names, such as one containing "/" or "?"; a null name lets it
    // choose its default.
    if (!ws)
        ws = workbook_add_worksheet(wb, nullptr);
    for (int i = 0; i < grid.emptySheetsAfter; ++i)
        workbook_add_worksheet(wb, nullptr);

    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    std::map<std::string, lxw_format*> formats;
    // One format object per distinct string, shared by its cells and owned by the workbook; null
    // means the general format.
    auto formatFor = [&](const std::string& f) -> lxw_format* {
        if (f.empty())
            return nullptr;
        auto it = formats.find(f);
        if (it != formats.end())
            return it->second;
        lxw_format* fmt = workbook_add_format(wb);
        format_set_num_format(fmt, f.c_str());
        formats[f] = fmt;
        return fmt;
    };

    for (std::size_t c = 0; c < grid.columns.size(); ++c) {
        const auto& col = grid.columns[c];
        worksheet_write_string(ws, 0, lxw_col_t(c), col.caption.c_str(), bold);
        if (col.width > 0)
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), col.width, nullptr);
    }
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        const auto& row = grid.rows[r];
        auto excelRow = lxw_row_t(r + 1);
        for (std::size_t c = 0; c < row.size(); ++c) {
            const data::Value& v = row[c];
            // A row may be longer than the column list; its extra cells get no column format.
            std::string fmt = c < grid.columns.size() ? spreadsheetFormat(grid.columns[c].format) : std::string();
            auto col = lxw_col_t(c);
            switch (v.type()) {
            case data::ValueType::Null:
            case data::ValueType::Blob:
                break;
            case data::ValueType::Integer:
                worksheet_write_number(ws, excelRow, col, double(v.integer()), formatFor(fmt));
                break;
            case data::ValueType::Float:
                // NaN and infinity have no number form in a worksheet, so the cell stays empty.
                if (std::isfinite(v.floating()))
                    worksheet_write_number(ws, excelRow, col, v.floating(), formatFor(fmt));
                break;
            case data::ValueType::String:
                worksheet_write_string(ws, excelRow, col, v.string().c_str(), nullptr);
                break;
            case data::ValueType::DateTime: {
                // Both count days from 1899-12-30.
                double d = v.dateTime().value;
                // A whole number has no time part: 45000 shows as 15/03/2023, 45000.5 as
                // 15/03/2023 12:00:00.
                if (fmt.empty())
                    fmt = d == std::floor(d) ? "dd/mm/yyyy" : "dd/mm/yyyy hh:mm:ss";
                worksheet_write_number(ws, excelRow, col, d, formatFor(fmt));
                break;
            }
            }
        }
    }
    // This writes the file and frees the workbook even when it fails, so wb, ws and the formats
    // must not be used afterwards.
    lxw_error err = workbook_close(wb);
    std::error_code ec;
    if (err != LXW_NO_ERROR) {
        std::filesystem::remove(temp, ec);
        throw FileError("Não foi possível gravar " + file.string() + ": " + lxw_strerror(err));
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw FileError("Não foi possível gravar " + file.string());
    }
}

} // namespace files
