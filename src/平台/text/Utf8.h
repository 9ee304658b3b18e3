#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace 平台 {

// UTF-8 decoding for text layout: damaged bytes decode as U+FFFD, one per byte.
class Utf8 {
  public:
    static std::u32string decode(std::string_view s);
    static std::string encode(char32_t c);
    // Characters that may break a line before or after them, whatever follows (CJK ideographs,
    // kana, hangul, full-width forms and CJK punctuation).
    static bool is_cjk(char32_t c);
};

} // namespace 平台
