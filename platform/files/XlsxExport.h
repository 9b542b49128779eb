#pragma once
// Export of a grid's rows to an XLSX workbook: captions in the first row,
// numbers as numbers, dates as dates, each column with its display format.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace files {

struct GridColumn {
    std::string caption;
    // Display format in the spreadsheet's notation ("#,##0.00", "dd/mm/yyyy") or
    // in the grid's (",0.00", "hh:nn"); empty: general, dates "dd/mm/yyyy".
    std::string format;
    double width = 0;  // in characters; 0: the default
};

struct Grid {
    std::string sheetName = "Plan1";
    std::vector<GridColumn> columns;
    std::vector<std::vector<data::Value>> rows;  // one value per column; null gives an empty cell
    int emptySheetsAfter = 0;                    // blank sheets added behind the grid's
};

// Replaces file when it exists; FileError when it cannot be written.
void exportXlsx(const Grid& grid, const std::filesystem::path& file);

// A grid display format in the spreadsheet's notation.
std::string spreadsheetFormat(const std::string& displayFormat);

} // namespace files
