#pragma once
// Display formats of report fields, with the Brazilian settings (decimal
// comma, thousands dot, dd/mm/yyyy).
#include <string>

#include "platform/data/Value.h"

namespace report {

// Numbers: sections "positive;negative;zero" of '0' and '#' placeholders, ','
// for thousands, '.' for the decimal point, quoted or other characters as
// literals ("#,0.00;-#,0.00", "000000", "##0.00%"). Dates: d, dd, m, mm, yyyy,
// yy, h, hh, n, nn, s, ss and literals ("dd/mm/yyyy hh:nn"). Without a format:
// numbers in their shortest form, dates dd/mm/yyyy (with the time when not
// midnight), texts as they are, null as empty.
std::string formatValue(const data::Value& value, const std::string& format);
std::string formatFloat(double value, const std::string& format);
std::string formatDateTime(rtl::DateTime value, const std::string& format);

} // namespace report
