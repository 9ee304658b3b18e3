#pragma once
#include <string_view>

#include "平台/Serializer.h"

namespace 存档解析 {

// Like 平台::parse_json, except that a number beyond the range of a double (1e999), which would fail
// the whole text, reads as null: only the value holding it is lost.
平台::JsonParse 解析(std::string_view 文本);
// A JSON number a float holds as it is: finite and within ±FLT_MAX.
bool 是有效浮点(const 平台::Json& 值);

} // namespace 存档解析
