#pragma once
// Display formats of report fields, with the Brazilian settings (decimal
// comma, thousands dot, dd/mm/yyyy).
#include <string>

#include "platform/data/Value.h"

namespace report {

// A value as text in a display format, with the platform's number and date
// masks and the Brazilian settings. Without a format: numbers in their
// shortest form, dates dd/mm/yyyy (with the time when not midnight), texts as
// they are, null and pictures as empty.
std::string formatValue(const data::Value& value, const std::string& format);
std::string formatFloat(double value, const std::string& format);
std::string formatDateTime(rtl::DateTime value, const std::string& format);

} // namespace report
