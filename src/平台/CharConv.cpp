/*
 * Converts numbers to text and text to double for builds that define LINYE_WEB, using snprintf,
 * strtof and strtod but reporting through the result types and error codes of std::to_chars and
 * std::from_chars. Text going out is built whole in a string first, then passes through one
 * bounds-checked copy into the caller's range. Text coming in is scanned by hand to find where the
 * number ends, and just that stretch reaches strtod. The functions share no state of their own.
 */
#include "平台/CharConv.h"

#ifdef LINYE_WEB
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace 平台 {

namespace {

// Nothing is written unless all of text fits, and no terminating NUL is added: the caller finds
// the end in the returned pointer.
std::to_chars_result put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The shortest round trip: the fewest significant digits that read back as the same value, laid
// out fixed or scientific, whichever is shorter (fixed on a tie).
template <class T> std::string shortest_text(T value, int max_digits) {
    // These values must leave before the digit search: NaN never equals itself, and the layout
    // below relies on finding an "e". signbit is needed for zero because -0.0 == 0.
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char sci[64];
    // %e prints one digit before the point, so precision p - 1 gives p significant digits.
    for (int p = 1; p <= max_digits; ++p) {
        std::snprintf(sci, sizeof sci, "%.*e", p - 1, static_cast<double>(value));
        // A float is read back with strtof, since going through double could round twice.
        const T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(sci, nullptr))
                                                  : static_cast<T>(std::strtod(sci, nullptr));
        if (back == value) break;
    }
    // sci is "-d.ddde+XX": its digits and exponent.
    std::string s(sci);
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const auto e = s.find('e');
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int n = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    char exp_text[16];
    std::snprintf(exp_text, sizeof exp_text, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp_text;

    // 1500 has digits "15" and exponent 3, so two zeros are appended: "1500" beats "1.5e+03".
    // 100000 becomes "1e+05", one character shorter than its fixed form, while 10000 ties at five
    // characters and stays fixed.
    std::string fixed;
    if (exponent >= 0) {
        if (n <= exponent + 1)
            fixed = digits + std::string(static_cast<std::size_t>(exponent + 1 - n), '0');
        else
            fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    } else {
        // For 0.00015 the exponent is -4, which puts three zeros between the point and "15".
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const std::string& best = fixed.size() <= scientific.size() ? fixed : scientific;
    return negative ? "-" + best : best;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// word must be lower-case letters: setting bit 0x20 folds the input's case to match. Reaching last
// is tested before p is read.
bool starts_with_word(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

} // namespace

std::to_chars_result to_chars(char* first, char* last, double value) {
    // 17 significant digits are enough to bring any double back exactly; for float, 9 are.
    return put(first, last, shortest_text(value, 17));
}

std::to_chars_result to_chars(char* first, char* last, float value) {
    return put(first, last, shortest_text(value, 9));
}

std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format,
                              int precision) {
    const char* pattern = format == std::chars_format::fixed        ? "%.*f"
                          : format == std::chars_format::scientific ? "%.*e"
                                                                    : "%.*g";
    // The first call just measures. The extra byte holds snprintf's NUL, which is dropped before
    // the copy.
    const int size = std::snprintf(nullptr, 0, pattern, precision, value);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, value);
    text.pop_back();
    return put(first, last, text);
}

std::from_chars_result from_chars(const char* first, const char* last, double& value, std::chars_format) {
    // What std::from_chars takes: an optional minus, then digits with an optional point and
    // exponent, or inf/infinity/nan; no leading blanks, no plus sign, no hexadecimal.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const char* body = p;
    // The longer word is tried first; otherwise "infinity" would match as "inf" and leave "inity"
    // unread.
    if (starts_with_word(p, last, "infinity"))
        p += 8;
    else if (starts_with_word(p, last, "inf"))
        p += 3;
    else if (starts_with_word(p, last, "nan"))
        p += 3;
    else {
        bool any = false;
        while (p != last && is_digit(*p)) {
            ++p;
            any = true;
        }
        if (p != last && *p == '.') {
            ++p;
            while (p != last && is_digit(*p)) {
                ++p;
                any = true;
            }
        }
        // At least one digit is required on either side of the point: ".5" and "5." pass, "." and
        // "-" do not.
        if (!any) return {first, std::errc::invalid_argument};
        if (p != last && (*p == 'e' || *p == 'E')) {
            // q looks ahead so that p moves only if the exponent has digits: "2e+" yields 2, with
            // the result pointing at the "e".
            const char* q = p + 1;
            if (q != last && (*q == '+' || *q == '-')) ++q;
            if (q != last && is_digit(*q)) {
                while (q != last && is_digit(*q))
                    ++q;
                p = q;
            }
        }
    }
    if (p == body) return {first, std::errc::invalid_argument};
    // The copy gives strtod its terminator and keeps it from reading further than the scan did:
    // "0x10" yields 0 and stops at the "x".
    const std::string text(first, p);
    errno = 0;
    const double v = std::strtod(text.c_str(), nullptr);
    // On a range error value keeps its old content, though the returned pointer is already past
    // the number.
    if (errno == ERANGE) return {p, std::errc::result_out_of_range};
    value = v;
    return {p, std::errc()};
}

} // namespace 平台

#endif
