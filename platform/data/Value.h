#pragma once
// A database value with a real null: the unit of binds, fields and routine arguments.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/rtl/DateTime.h"

namespace data {

using Blob = std::vector<std::uint8_t>;

enum class ValueType { Null, Integer, Float, String, DateTime, Blob };

// GCC 12 at -O3 takes the text or bytes of a value's variant for uninitialised, and their
// release for the freeing of an object not on the heap, where a null or moved-from value is
// destroyed inline (a known false positive of that compiler): silenced for what is inlined
// from this class only.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
#endif
class Value {
public:
    Value() = default;                                   // null
    Value(std::nullptr_t) {}
    Value(int v) : v_(std::int64_t(v)) {}
    Value(long v) : v_(std::int64_t(v)) {}
    Value(long long v) : v_(std::int64_t(v)) {}
    Value(unsigned v) : v_(std::int64_t(v)) {}
    Value(unsigned long v) : v_(std::int64_t(v)) {}
    Value(unsigned long long v) : v_(std::int64_t(v)) {}
    Value(double v) : v_(v) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(rtl::DateTime v) : v_(v) {}
    Value(Blob v) : v_(std::move(v)) {}

    ValueType type() const { return ValueType(v_.index()); }
    bool isNull() const { return v_.index() == 0; }

    // Raw access; the asX() conversions with the platform's rules live in the data layer.
    std::int64_t integer() const { return std::get<std::int64_t>(v_); }
    double floating() const { return std::get<double>(v_); }
    const std::string& string() const { return std::get<std::string>(v_); }
    rtl::DateTime dateTime() const { return std::get<rtl::DateTime>(v_); }
    const Blob& blob() const { return std::get<Blob>(v_); }

    // A text in place of the value, in the room of the text it holds, if any.
    void setString(std::string_view text) {
        if (auto* held = std::get_if<std::string>(&v_)) held->assign(text);
        else v_.emplace<std::string>(text);
    }

    friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

private:
    std::variant<std::monostate, std::int64_t, double, std::string, rtl::DateTime, Blob> v_;
};
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif

} // namespace data
