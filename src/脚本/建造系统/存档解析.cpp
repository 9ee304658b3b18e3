/*
 * Parses save text leniently: a failed parse is retried on a copy whose overflowing numbers became
 * null, and a separate check tells whether a number fits a float.
 */
#include "脚本/建造系统/存档解析.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

namespace 存档解析 {

平台::JsonParse 解析(std::string_view 文本) {
    auto 结果 = 平台::parse_json(文本);
    if (结果) return 结果;
    // Only then look for numbers out of range, outside strings, and read each as null.
    std::string 改写;
    改写.reserve(文本.size());
    bool 换过 = false;
    for (std::size_t i = 0; i < 文本.size();) {
        const char c = 文本[i];
        if (c == '"') {
            std::size_t j = i + 1;
            while (j < 文本.size() && 文本[j] != '"')
                j += 文本[j] == '\\' ? 2 : 1;
            // An unclosed string or a trailing backslash can carry j past the end.
            j = std::min(j + 1, 文本.size());
            改写.append(文本.substr(i, j - i));
            i = j;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t j = i + 1;
            while (j < 文本.size() && (std::isdigit(static_cast<unsigned char>(文本[j])) || 文本[j] == '.' ||
                                       文本[j] == 'e' || 文本[j] == 'E' || 文本[j] == '+' || 文本[j] == '-'))
                ++j;
            const std::string 数(文本.substr(i, j - i));
            if (!std::isfinite(std::strtod(数.c_str(), nullptr))) {
                改写 += "null";
                换过 = true;
            } else {
                改写 += 数;
            }
            i = j;
            continue;
        }
        改写 += c;
        ++i;
    }
    // With nothing replaced, the first parse's failure is returned.
    return 换过 ? 平台::parse_json(改写) : 结果;
}

bool 是有效浮点(const 平台::Json& 值) {
    if (!值.is_number()) return false;
    const double d = 值.get<double>();
    // 1e39 is a finite double but exceeds FLT_MAX, so it is refused.
    return std::isfinite(d) && std::fabs(d) <= FLT_MAX;
}

} // namespace 存档解析
