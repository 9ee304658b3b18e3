#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "平台/Serializer.h"

// What the loaders of the save files share: a parse that one out-of-range number cannot fail, the
// test every saved float must pass, and setting a damaged file aside with a log line that says what
// really happened.
namespace 存档文件 {

// Like 平台::parse_json, except that a number beyond the range of a double (1e999), which would fail
// the whole text, reads as null: only the value holding it is lost, and it then reads like a missing
// or unusable one. A text nested more than 64 levels deep fails as damaged.
平台::JsonParse 解析(std::string_view 文本);

// A JSON number that a float holds as it is: finite and within ±FLT_MAX. A number outside that
// range is no more usable than a non-finite one (a float read would clamp it to ±FLT_MAX).
bool 是有效浮点(const 平台::Json& 值);
// The member 键 of 对象 as a float, none when it is missing or not a usable float.
std::optional<float> 读浮点(const 平台::Json& 对象, const char* 键);

// Moves a damaged file to <路径>.corrupt, so that no later save overwrites it, and logs one error
// line naming it (说明, e.g. "背包存档文件") and what is wrong (原因). When the move fails (a read-only
// folder) the file stays where it is, the line says so, and false is returned.
bool 移开损坏文件(const std::string& 路径, const std::string& 说明, const std::string& 原因);

// A loader that dropped or changed part of a file (细节 says what) keeps a copy of the whole file as
// <路径>.corrupt before anything rewrites it, and logs one warning line for the file. False when the
// copy could not be made (the line says so).
bool 保留原文件(const std::string& 路径, const std::string& 说明, const std::string& 细节);

// What 读取 made of a file.
enum class 读取结果 {
    已使用,   // the file was read in
    没有文件, // there is no file
    不可用,   // damaged (and set aside) or unreadable: the caller falls back
};

// Reads the top level of the file into the game. Returns what is wrong with its shape (a missing
// list, a top level that is no object) BEFORE changing anything, or none once it has read it in.
// 来源 is the file it reads, the one to name when it copies the file aside with 保留原文件.
using 使用函数 = std::function<std::optional<std::string>(const 平台::Json& 根, const std::string& 来源)>;

// The load every save file shares. A file that cannot be read or parsed, or that 使用 finds of the
// wrong shape, is moved aside as .corrupt (移开损坏文件). The previous version is never put back
// for one file alone: 存档集合 restores the whole set before the loaders run. A file without read
// permission is not damage: it is named in a warning, left in place and never overwritten in this
// run (平台::FileSet::hold). 说明 names the file in log lines.
读取结果 读取(const std::string& 路径, const std::string& 说明, const 使用函数& 使用);

// Whether the file exists but may not be read (permissions), and the warning that says so, which
// also keeps every commit of this run away from it.
bool 无权读取(const std::string& 路径);
void 报告无权读取(const std::string& 路径, const std::string& 说明);

} // namespace 存档文件
