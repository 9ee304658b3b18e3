// The clock file "时间数据.json" as a continue reads it (时间与天气::读取时间) into the game scene's
// calendar clock. Every counter ends inside its range; a whole number that is too large or too
// small is held to the nearest end of the range, never wrapped; saving the clock and reading it
// back gives the same date without a complaint.
#include "模糊测试工具.h"

#include <algorithm>
#include <limits>

#include "平台/Serializer.h"
#include "脚本/存储/数据链接.h"
#include "脚本/时间与季节系统/时间与天气.h"
#include "脚本/时间与季节系统/时间与季节系统.h"

namespace {

std::string 日期(const 时间与季节系统& 钟) {
    return std::to_string(钟.年) + "-" + std::to_string(钟.月) + "-" + std::to_string(钟.日) + " " +
           std::to_string(钟.小时) + ":" + std::to_string(钟.分钟) + ":" + std::to_string(钟.秒);
}

// What a whole number in the file must become: the value held to [下限, 上限]; none for anything
// that is not a whole number (the loader keeps the default then).
std::optional<long long> 应为(const 平台::Json& 值, long long 下限, long long 上限) {
    if (值.is_number_unsigned()) {
        const auto u = 值.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(上限) ? 上限 : std::max(下限, static_cast<long long>(u));
    }
    if (值.is_number_integer()) return std::clamp<long long>(值.get<std::int64_t>(), 下限, 上限);
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    模糊测试::准备引擎();
    模糊测试::进入游戏场景(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* 数据, std::size_t 大小) {
    using namespace 模糊测试;
    auto& 钟 = *数据链接::单列->时间与季节系统;
    钟.年 = 1, 钟.月 = 3, 钟.日 = 1, 钟.小时 = 10, 钟.分钟 = 0, 钟.秒 = 0;
    写入存档("时间数据.json", 数据, 大小);
    清空日志();
    时间与天气().读取时间(钟);
    要求(钟.年 >= 1 && 钟.月 >= 1 && 钟.月 <= 12 && 钟.日 >= 1 && 钟.日 <= 钟.本月天数(钟.月) &&
             钟.小时 >= 0 && 钟.小时 <= 23 && 钟.分钟 >= 0 && 钟.分钟 <= 59 && 钟.秒 >= 0 && 钟.秒 <= 59,
         "读到的时间超出范围：" + 日期(钟));
    // Integers only: a float without a fraction goes through the loader's own conversion.
    const auto 文档 = 平台::parse_json(std::string_view(reinterpret_cast<const char*>(数据), 大小));
    if (文档 && 文档.value->is_object()) {
        struct 项 {
            const char* 键;
            int 值;
            long long 下限, 上限;
        };
        for (const 项& k : {项{"年", 钟.年, 1, std::numeric_limits<int>::max()}, 项{"月", 钟.月, 1, 12},
                            项{"小时", 钟.小时, 0, 23}, 项{"分钟", 钟.分钟, 0, 59}, 项{"秒", 钟.秒, 0, 59}}) {
            auto it = 文档.value->find(k.键);
            if (it == 文档.value->end()) continue;
            if (auto 期望 = 应为(*it, k.下限, k.上限); 期望 && k.值 != *期望)
                失败(std::string("时间数据的") + k.键 + " " + it->dump() + " 读成了 " + std::to_string(k.值) +
                     "，应为 " + std::to_string(*期望));
        }
    }
    const std::string 读到 = 日期(钟);
    if (!时间与天气().存储时间(钟)) 失败("时间数据无法保存：" + 警告和错误());
    清空日志();
    时间与天气().读取时间(钟);
    要求(!有警告或错误(), "读回自己保存的时间数据时有警告：\n" + 警告和错误());
    要求(日期(钟) == 读到, "保存再读取后不同：" + 读到 + " → " + 日期(钟));
    return 0;
}
