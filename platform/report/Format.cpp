/*
 * Turns report values into text by handing the masks to the rtl formatters, with formatValue
 * choosing one by the value's type.
 */
#include "platform/report/Format.h"

#include "platform/rtl/Format.h"

namespace report {

// The rtl function takes the mask first, so the arguments swap.
std::string formatFloat(double value, const std::string& format) { return rtl::formatFloat(format, value); }

std::string formatDateTime(rtl::DateTime value, const std::string& format) {
    return format.empty() ? rtl::dateTimeToStr(value) : rtl::formatDateTime(format, value);
}

std::string formatValue(const data::Value& v, const std::string& format) {
    switch (v.type()) {
    case data::ValueType::Null: return "";
    case data::ValueType::Integer:
        // Without a mask the integer skips the conversion to double, which is exact only up to
        // 2^53.
        return format.empty() ? std::to_string(v.integer()) : formatFloat(double(v.integer()), format);
    case data::ValueType::Float: return formatFloat(v.floating(), format);
    case data::ValueType::DateTime: return formatDateTime(v.dateTime(), format);
    case data::ValueType::String: return v.string();
    case data::ValueType::Blob: return "";
    }
    return "";
}

} // namespace report
