/*
 * Holds the non-template half of the record serializer: number clean-up, text output and parsing.
 * On writing, floats are made finite and short before they enter the JSON tree; on reading, the
 * clamping helpers fit a JSON number to the field's range or return nullopt, which makes the codec
 * leave the field alone. Parse failures come back as text instead of exceptions.
 */
#include "平台/Serializer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "平台/Log.h"

namespace 平台 {
namespace detail {

double finite_or_zero(double value, std::string_view key) {
    if (std::isfinite(value)) return value;
    Log::error("序列化: 字段 \"" + std::string(key) + "\" 的值不是有限数，写为 0");
    return 0.0;
}

// Widening 0.1f directly would be written as 0.10000000149011612; going through its shortest text,
// "0.1", yields the double 0.1. to_chars adds no terminator, hence the spare byte kept for strtod.
double float_as_decimal(float value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, value);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

std::optional<std::int64_t> integral_clamped(const Json& j, std::int64_t lo, std::int64_t hi) {
    // is_number_integer is also true for unsigned values, so those are excluded here and compared
    // as uint64 below, where values above INT64_MAX stay positive.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        std::int64_t n = j.get<std::int64_t>();
        return n < lo ? lo : (n > hi ? hi : n);
    }
    if (j.is_number_unsigned()) {
        std::uint64_t n = j.get<std::uint64_t>();
        return n > static_cast<std::uint64_t>(hi) ? hi : static_cast<std::int64_t>(n);
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
        // Compare as doubles first: a huge value must not overflow the conversion.
        if (d <= static_cast<double>(lo)) return lo;
        // INT64_MAX rounds up to 2^63 as a double, so >= is needed: 2^63 itself must be caught
        // before the cast.
        if (d >= static_cast<double>(hi)) return hi;
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

// With hi 255, 300 gives 255, -5 gives 0, 7.0 gives 7 and 2.5 gives nullopt.
std::optional<std::uint64_t> unsigned_clamped(const Json& j, std::uint64_t hi) {
    if (j.is_number_unsigned()) {
        std::uint64_t n = j.get<std::uint64_t>();
        return n > hi ? hi : n;
    }
    if (j.is_number_integer()) return std::uint64_t{0}; // negative
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
        if (d <= 0) return std::uint64_t{0};
        if (d >= static_cast<double>(hi)) return hi;
        return static_cast<std::uint64_t>(d);
    }
    return std::nullopt;
}

Json reference_json(std::uint64_t id) {
    Json j = Json::object();
    j[kReferenceKey] = id;
    return j;
}

std::string not_an_object_error(const Json& j) {
    return std::string("顶层应为 JSON 对象，实际为 ") + j.type_name();
}

} // namespace detail

std::string dump_json(const Json& j, Indent indent) {
    // Invalid UTF-8 in a string is replaced rather than thrown: a save must never fail on it.
    return j.dump(indent == Indent::Pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

JsonParse parse_json(std::string_view text) {
    JsonParse result;
    try {
        result.value = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        result.error = e.what();
        result.value.reset();
    }
    return result;
}

} // namespace 平台
