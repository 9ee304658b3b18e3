// The input-script parser (平台::ScriptPlayer::load_text, with the content's `dev` command
// registered) and the strict number parsing it relies on: no input crashes it, a refusal names its
// line, a recording's header applies, and the numbers it accepts lie within the bounds asked for.
#include "模糊测试工具.h"

#include <cmath>
#include <string>

#include "内容/开发者命令.h"
#include "平台/script/ScriptPlayer.h"
#include "平台/script/StrictParse.h"

namespace {

void 检查数字(std::string_view 文本) {
    using namespace 模糊测试;
    long long 整数 = 0;
    if (平台::parse_integer(文本, -1000, 1000, 整数))
        要求(整数 >= -1000 && 整数 <= 1000, "parse_integer 越界");
    double 实数 = 0.0;
    if (平台::parse_real(文本, -1.0, 1.0e6, 实数))
        要求(std::isfinite(实数) && 实数 >= -1.0 && 实数 <= 1.0e6, "parse_real 越界");
    unsigned long long 无符号 = 0;
    平台::parse_unsigned(文本, 无符号);
    const std::string 剪 = 平台::clip_text(文本, 7);
    要求(剪 == 文本 || (剪.size() >= 3 && 剪.compare(剪.size() - 3, 3, "…") == 0 &&
                        文本.substr(0, 剪.size() - 3) == std::string_view(剪).substr(0, 剪.size() - 3)),
         "clip_text 不是原文的开头");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    模糊测试::准备引擎();
    内容::注册开发者命令();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* 数据, std::size_t 大小) {
    using namespace 模糊测试;
    const std::string 文本(reinterpret_cast<const char*>(数据), 大小);
    检查数字(文本.substr(0, 文本.find('\n')));
    清空日志();
    平台::ScriptPlayer 播放器;
    std::string 错误;
    if (播放器.load_text(文本, 错误)) {
        播放器.apply_header();
    } else {
        要求(错误.rfind("脚本第 ", 0) == 0, "脚本错误没有行号：" + 错误);
    }
    return 0;
}
