#include "脚本/存储/存档文件.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "平台/CharConv.h"
#include "平台/Log.h"
#include "平台/FileSet.h"
#include "平台/Storage.h"

#include <cerrno>
#include <unistd.h>

namespace 存档文件 {
namespace {

bool 是数字字符(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Whether a number token lies beyond the range of a double. A tiny number (1e-999) only underflows
// to 0, which the parser accepts; an overflow is a huge mantissa or a positive exponent.
bool 超出双精度范围(std::string_view 记号) {
    double 值 = 0.0;
    const char* 头 = 记号.data();
    const char* 尾 = 头 + 记号.size();
    if (*头 == '-') ++头;
    auto [结束, 错误] = 平台::from_chars(头, 尾, 值);
    if (结束 != 尾) return false; // not a number after all: leave the parser to report it
    if (错误 != std::errc::result_out_of_range) return !std::isfinite(值);
    const auto e = 记号.find_first_of("eE");
    return e == std::string_view::npos || e + 1 >= 记号.size() || 记号[e + 1] != '-';
}

// Far deeper than any file the game writes (four levels), and shallow enough that copying or
// printing the parsed value, which the JSON library does by recursion, cannot run out of stack:
// a file of a million nested brackets crashed the continue.
constexpr int k最大嵌套 = 64;

// No string or bare word a game writes comes near this (names, ids, numbers). The parser copies a
// bad token several times into its error: a 100 MB one cost over half a gigabyte before failing.
constexpr std::size_t k最长记号 = 1u << 20;

// What makes the text damaged before it is parsed: too deep a nesting or too long a token.
std::optional<std::string> 预先检查(std::string_view 文本) {
    int 深度 = 0;
    bool 在字符串中 = false;
    std::size_t 记号起点 = 0; // where the current string or bare word began
    bool 在记号中 = false;
    auto 太长 = [&](std::size_t i) { return 在记号中 && i - 记号起点 >= k最长记号; };
    auto 过长 = [&] {
        return std::optional<std::string>("有一段超过 " + std::to_string(k最长记号 >> 20) +
                                          " MB 的记号（从第 " + std::to_string(记号起点 + 1) + " 个字节起）");
    };
    for (std::size_t i = 0; i < 文本.size(); ++i) {
        const char c = 文本[i];
        if (在字符串中) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                在字符串中 = 在记号中 = false;
            if (太长(i)) return 过长();
            continue;
        }
        if (c == '"') {
            在字符串中 = 在记号中 = true;
            记号起点 = i;
        } else if (c == '[' || c == '{' || c == ']' || c == '}' || c == ',' || c == ':' || c == ' ' ||
                   c == '\n' || c == '\r' || c == '\t') {
            在记号中 = false;
            if (c == '[' || c == '{') {
                if (++深度 > k最大嵌套) return "嵌套超过 " + std::to_string(k最大嵌套) + " 层";
            } else if (c == ']' || c == '}') {
                --深度;
            }
        } else if (!在记号中) {
            在记号中 = true;
            记号起点 = i;
        }
        if (太长(i)) return 过长();
    }
    return std::nullopt;
}

} // namespace

平台::JsonParse 解析(std::string_view 文本) {
    if (auto 问题 = 预先检查(文本)) {
        平台::JsonParse 损坏;
        损坏.error = std::move(*问题);
        return 损坏;
    }
    平台::JsonParse 结果 = 平台::parse_json(文本);
    if (结果) return 结果;
    // Only an out-of-range number is forgiven; any other fault stays a parse failure, and is not
    // worth a copy of the text (a 100 MB bad token would cost another 100 MB here).
    if (结果.error.find("out_of_range.406") == std::string::npos) return 结果;
    std::string 改写;
    改写.reserve(文本.size());
    bool 改过 = false;
    bool 在字符串中 = false;
    for (std::size_t i = 0; i < 文本.size();) {
        const char c = 文本[i];
        if (在字符串中) {
            if (c == '\\' && i + 1 < 文本.size()) {
                改写.append(文本.substr(i, 2));
                i += 2;
                continue;
            }
            if (c == '"') 在字符串中 = false;
            改写 += c;
            ++i;
            continue;
        }
        if (c == '"') {
            在字符串中 = true;
            改写 += c;
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t j = i + 1;
            while (j < 文本.size() && 是数字字符(文本[j]))
                ++j;
            const std::string_view 记号 = 文本.substr(i, j - i);
            if (超出双精度范围(记号)) {
                改写 += "null";
                改过 = true;
            } else {
                改写.append(记号);
            }
            i = j;
            continue;
        }
        改写 += c;
        ++i;
    }
    if (!改过) return 结果;
    平台::JsonParse 再次 = 平台::parse_json(改写);
    // Still broken elsewhere: report the original text's error, which points into the real file.
    return 再次 ? 再次 : 结果;
}

bool 是有效浮点(const 平台::Json& 值) {
    if (!值.is_number()) return false;
    const double d = 值.get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

std::optional<float> 读浮点(const 平台::Json& 对象, const char* 键) {
    if (!对象.is_object()) return std::nullopt;
    auto it = 对象.find(键);
    if (it == 对象.end() || !是有效浮点(*it)) return std::nullopt;
    return static_cast<float>(it->get<double>());
}

bool 移开损坏文件(const std::string& 路径, const std::string& 说明, const std::string& 原因) {
    if (平台::Storage::move_aside_corrupt(路径)) {
        平台::Log::error(说明 + "已损坏，已移至 " + 路径 + ".corrupt：" + 原因);
        return true;
    }
    平台::Log::error(说明 + "已损坏（" + 原因 + "），但无法移至 " + 路径 + ".corrupt（" +
                     平台::Storage::last_error() + "），文件留在原处");
    return false;
}

bool 保留原文件(const std::string& 路径, const std::string& 说明, const std::string& 细节) {
    const std::string 副本 = 路径 + ".corrupt";
    auto 文本 = 平台::Storage::read_text(路径);
    if (文本 && 平台::Storage::write_text(副本, *文本)) {
        平台::Log::warn(说明 + "中" + 细节 + "；原文件已复制为 " + 副本);
        return true;
    }
    平台::Log::error(说明 + "中" + 细节 + "；无法把原文件复制为 " + 副本 + "（" +
                     平台::Storage::last_error() + "）");
    return false;
}

namespace {

// The text of 路径 parsed, or what is wrong with it.
struct 已解析 {
    std::optional<平台::Json> 根;
    std::string 原因;
};

已解析 读入并解析(const std::string& 路径) {
    auto 文本 = 平台::Storage::read_text(路径);
    if (!文本) return {std::nullopt, "无法读取（" + 平台::Storage::last_error() + "）"};
    auto 解析结果 = 解析(*文本);
    if (!解析结果) return {std::nullopt, 解析结果.error};
    return {std::move(*解析结果.value), {}};
}

} // namespace

bool 无权读取(const std::string& 路径) {
    return ::access(路径.c_str(), R_OK) != 0 && errno == EACCES;
}

void 报告无权读取(const std::string& 路径, const std::string& 说明) {
    平台::Log::warn(说明 + " " + 路径 + " 没有读取权限：它不算损坏，留在原处，这次游戏也不会覆盖它");
    平台::FileSet::hold(路径);
}

读取结果 读取(const std::string& 路径, const std::string& 说明, const 使用函数& 使用) {
    // The previous version is restored for the whole set before any loader runs (存档集合), never
    // for one file alone: here a damaged file is only set aside.
    if (!平台::Storage::exists(路径)) return 读取结果::没有文件;
    if (平台::FileSet::held(路径)) return 读取结果::不可用; // unreadable: already said so, left alone
    if (无权读取(路径)) {
        报告无权读取(路径, 说明);
        return 读取结果::不可用;
    }
    auto 内容 = 读入并解析(路径);
    std::string 原因 = 内容.原因;
    if (内容.根) {
        auto 问题 = 使用(*内容.根, 路径);
        if (!问题) return 读取结果::已使用;
        原因 = *问题;
    }
    移开损坏文件(路径, 说明, 原因);
    return 读取结果::不可用;
}

} // namespace 存档文件
