/*
 * Turns text into numbers only when the whole text is a number in bounds, and shortens text for
 * messages. The parsers share one order: refuse empty text, convert into a local, require that the
 * conversion reached the end, check any range, then write `out`. A refused text therefore leaves
 * the caller's value as it was.
 */
#include "平台/script/StrictParse.h"
#include "平台/CharConv.h"

#include <charconv>
#include <cmath>

namespace 平台 {

bool parse_integer(std::string_view text, long long min, long long max, long long& out) {
    if (text.empty()) return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    // "12x" stops short of the end and a number too big for the type sets ec, so both are refused.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (v < min || v > max) return false;
    out = v;
    return true;
}

bool parse_unsigned(std::string_view text, unsigned long long& out) {
    // from_chars takes no sign for unsigned types, so "-1" is refused rather than wrapped.
    if (text.empty()) return false;
    unsigned long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

bool parse_real(std::string_view text, double min, double max, double& out) {
    if (text.empty()) return false;
    double v = 0.0;
    auto [end, ec] = 平台::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // NaN compares false with both bounds, so isfinite has to catch it.
    if (!std::isfinite(v) || v < min || v > max) return false;
    out = v;
    return true;
}

std::string clip_text(std::string_view text, std::size_t max_chars) {
    std::size_t i = 0, chars = 0;
    while (i < text.size() && chars < max_chars) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence's length: 0xE5 >> 4 is 0xE, so three bytes. A stray
        // continuation byte counts as one.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + len > text.size()) break;
        i += len;
        ++chars;
    }
    if (i >= text.size()) return std::string(text);
    return std::string(text.substr(0, i)) + "…";
}

} // namespace 平台
