/*
 * Turns numbers, vectors and brace patterns into text. format_args walks the pattern once, copies
 * literal characters and hands each placeholder that has a matching argument to append_arg, which
 * chooses fixed, zero-padded or default text from the letter after the colon. Both fixed and
 * shortest divert NaN and infinities to non_finite before converting, so these are spelled the
 * same everywhere. No state is kept between calls, and a placeholder that can't be resolved comes
 * out as literal text rather than as an error.
 */
#include "平台/Format.h"
#include "平台/CharConv.h"

#include <charconv>
#include <cmath>

namespace 平台 {
namespace {

std::string non_finite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// The first character of wanted is the kind and the rest must be one whole number from 0 to 60.
// "F3" gives 3 digits, while "F61" and "F2x" leave digits at -1, which means two decimals for F
// and no padding for D. A kind that doesn't suit the argument falls through to the default text.
void append_arg(std::string& out, const FormatArg& a, std::string_view wanted) {
    char kind = wanted.empty() ? '\0' : wanted[0];
    int digits = -1;
    if (wanted.size() > 1) {
        int n = 0;
        auto [p, ec] = std::from_chars(wanted.data() + 1, wanted.data() + wanted.size(), n);
        if (ec == std::errc() && p == wanted.data() + wanted.size() && n >= 0 && n <= 60) digits = n;
    }
    const bool is_number = a.kind != FormatArg::Kind::Text;
    if (is_number && (kind == 'F' || kind == 'f')) {
        double v = a.kind == FormatArg::Kind::Signed     ? static_cast<double>(a.i)
                   : a.kind == FormatArg::Kind::Unsigned ? static_cast<double>(a.u)
                                                         : a.d;
        out += fixed(v, digits < 0 ? 2 : digits);
        return;
    }
    if ((kind == 'D' || kind == 'd') &&
        (a.kind == FormatArg::Kind::Signed || a.kind == FormatArg::Kind::Unsigned)) {
        // Adding 1 before negating keeps the smallest 64-bit value in range: -5 becomes 4 and then
        // 5, and -2^63 becomes 2^63 - 1 and then, unsigned, 2^63.
        std::string body = a.kind == FormatArg::Kind::Signed
                               ? std::to_string(a.i < 0 ? -(a.i + 1) + 1ull : static_cast<std::uint64_t>(a.i))
                               : std::to_string(a.u);
        // The width counts digits only, as the sign is added afterwards: -5 with "D3" gives
        // "-005".
        if (digits > 0 && body.size() < static_cast<std::size_t>(digits))
            body.insert(0, static_cast<std::size_t>(digits) - body.size(), '0');
        if (a.kind == FormatArg::Kind::Signed && a.i < 0) out += '-';
        out += body;
        return;
    }
    switch (a.kind) {
    case FormatArg::Kind::Text:
        out += a.text;
        break;
    case FormatArg::Kind::Signed:
        out += std::to_string(a.i);
        break;
    case FormatArg::Kind::Unsigned:
        out += std::to_string(a.u);
        break;
    case FormatArg::Kind::Float32:
        // Narrowing back to float matters: 0.1f held as a double would otherwise print the extra
        // digits of its double value.
        out += shortest(static_cast<float>(a.d));
        break;
    case FormatArg::Kind::Floating:
        out += shortest(a.d);
        break;
    }
}

} // namespace

std::string fixed(double value, int decimals) {
    if (!std::isfinite(value)) return non_finite(value);
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    // The largest double has 309 integer digits, so with sign, point and 60 decimals the text
    // needs 371 characters.
    char buf[400];
    auto res = 平台::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc()) return shortest(value);
    return std::string(buf, res.ptr);
}

std::string pad2(int value) {
    // Widened before negating, because the smallest int has no positive int counterpart.
    std::string digits =
        std::to_string(value < 0 ? -static_cast<long long>(value) : static_cast<long long>(value));
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return value < 0 ? "-" + digits : digits;
}

std::string shortest(float value) {
    if (!std::isfinite(value)) return non_finite(value);
    char buf[64];
    auto res = 平台::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string shortest(double value) {
    if (!std::isfinite(value)) return non_finite(value);
    char buf[64];
    auto res = 平台::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string vec3_text(const glm::vec3& v) {
    std::string out;
    out.reserve(32);
    out += '(';
    out += fixed(v.x, 2);
    out += ", ";
    out += fixed(v.y, 2);
    out += ", ";
    out += fixed(v.z, 2);
    out += ')';
    return out;
}

std::string format_args(std::string_view pattern, const FormatArg* args, std::size_t count) {
    std::string out;
    out.reserve(pattern.size() + count * 8);
    std::size_t next_auto = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '}') {
            out += '}';
            // A doubled brace collapses to one, and a lone one is kept.
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        std::size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        std::string_view inside = pattern.substr(i + 1, close - i - 1);
        std::string_view wanted;
        if (auto colon = inside.find(':'); colon != std::string_view::npos) {
            wanted = inside.substr(colon + 1);
            inside = inside.substr(0, colon);
        }
        std::size_t index = 0;
        bool ok = true;
        if (inside.empty()) {
            // Only empty placeholders advance the counter, so "{} {0} {}" takes arguments 0, 0 and
            // 1.
            index = next_auto++;
        } else {
            auto [p, ec] = std::from_chars(inside.data(), inside.data() + inside.size(), index);
            // The index must fill the whole field, so "{0x}" or "{ 0}" is copied unchanged.
            ok = ec == std::errc() && p == inside.data() + inside.size();
        }
        if (ok && index < count)
            append_arg(out, args[index], wanted);
        else
            out.append(pattern.substr(i, close - i + 1));
        // Resumes after the closing brace, so braces inside an argument's text are never expanded.
        i = close;
    }
    return out;
}

} // namespace 平台
