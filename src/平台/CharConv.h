#pragma once
#include <charconv>

namespace 平台 {

// std::to_chars and std::from_chars for floating point. The desktop's C++ library has them; the
// browser build's (emscripten's libc++) has only the integer ones, so there they are written with
// the C library's printf and strtod, to the same results: the shortest text that reads back as the
// same number, fixed or scientific, whichever is shorter.
#ifdef LINYE_WEB
std::to_chars_result to_chars(char* first, char* last, double value);
std::to_chars_result to_chars(char* first, char* last, float value);
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format, int precision);
std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                  std::chars_format format = std::chars_format::general);
#else
inline std::to_chars_result to_chars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
inline std::to_chars_result to_chars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
inline std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format,
                                     int precision) {
    return std::to_chars(first, last, value, format, precision);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                         std::chars_format format = std::chars_format::general) {
    return std::from_chars(first, last, value, format);
}
#endif

} // namespace 平台
