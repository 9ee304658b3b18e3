#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/vec3.hpp>

namespace 平台 {

// Number and text formatting, always in the "C" locale: "." as decimal point, never any grouping.

// Exactly `decimals` digits after the point, rounded like printf ("F2", "F0").
std::string fixed(double value, int decimals);
// At least two digits, zero padded: 5 → "05", 12 → "12", −5 → "-05".
std::string pad2(int value);
// The shortest text that reads back as the same number: 10, 2.5, 0.3.
std::string shortest(float value);
std::string shortest(double value);
// "(x.xx, y.yy, z.zz)".
std::string vec3_text(const glm::vec3& v);
// "True" / "False".
inline std::string bool_text(bool b) {
    return b ? "True" : "False";
}

// One argument of format(), already reduced to text or a number.
struct FormatArg {
    enum class Kind { Text, Signed, Unsigned, Floating, Float32 };
    Kind kind = Kind::Text;
    std::string text;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0.0;

    FormatArg(std::string_view s) : text(s) {}
    FormatArg(const std::string& s) : text(s) {}
    FormatArg(const char* s) : text(s ? s : "") {}
    FormatArg(char c) : text(1, c) {}
    FormatArg(bool b) : text(bool_text(b)) {}
    FormatArg(float f) : kind(Kind::Float32), d(f) {}
    FormatArg(double v) : kind(Kind::Floating), d(v) {}
    FormatArg(const glm::vec3& v) : text(vec3_text(v)) {}
    template <class I>
    requires(std::is_integral_v<I>&& std::is_signed_v<I> && !std::is_same_v<I, char> &&
             !std::is_same_v<I, bool>) FormatArg(I v)
        : kind(Kind::Signed), i(v) {}
    template <class I>
    requires(std::is_integral_v<I>&& std::is_unsigned_v<I> && !std::is_same_v<I, bool>) FormatArg(I v)
        : kind(Kind::Unsigned), u(v) {}
    // Enums print as their integer value; game code passes a name string where it wants one.
    template <class E>
    requires std::is_enum_v<E> FormatArg(E e) : FormatArg(static_cast<std::underlying_type_t<E>>(e)) {}
};

std::string format_args(std::string_view pattern, const FormatArg* args, std::size_t count);

// Composite formatting: "{0} and {1}", "{}" for the next argument in turn, "{{" and "}}" for braces,
// "{0:F2}" for fixed decimals and "{0:D2}" for zero-padded integers. A placeholder without a
// matching argument is copied as it stands.
template <class... Args> std::string format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return format_args(pattern, nullptr, 0);
    } else {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return format_args(pattern, list.data(), list.size());
    }
}

} // namespace 平台
