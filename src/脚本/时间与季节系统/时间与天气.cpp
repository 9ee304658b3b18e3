#include "脚本/时间与季节系统/时间与天气.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "平台/Log.h"
#include "平台/Storage.h"
#include "脚本/存储/存档文件.h"
#include "脚本/存储/存档批次.h"
#include "脚本/时间与季节系统/时间与季节系统.h"

namespace {

// A whole number from the file: an integer, or a float without a fraction; none for anything else
// (a string, 2.5, null, a number beyond the range of a double).
std::optional<long long> 读整数(const 平台::Json& 值) {
    constexpr double 界 = 9.0e18;
    // Unsigned first: the parser counts it as an integer too, and read as signed a number past 2^63
    // would wrap to a negative one.
    if (值.is_number_unsigned())
        return static_cast<long long>(
            std::min<unsigned long long>(值.get<unsigned long long>(), 9000000000000000000ull));
    if (值.is_number_integer()) return 值.get<long long>();
    if (值.is_number_float()) {
        const double d = 值.get<double>();
        if (std::isfinite(d) && d == std::floor(d)) return static_cast<long long>(std::clamp(d, -界, 界));
    }
    return std::nullopt;
}

} // namespace

时间与天气::时间与天气() : filePath(平台::Storage::save_dir() + "/时间数据.json") {}

存档批次::内容 时间与天气::存档内容(const 时间与季节系统& 时间) {
    年 = 时间.年;
    月 = 时间.月;
    日 = 时间.日;
    小时 = 时间.小时;
    分钟 = 时间.分钟;
    秒 = 时间.秒;
    std::string 文本 = 平台::to_json(*this, 平台::Indent::Compact);
    auto 报告 = [路径 = filePath, 文本](bool 成功, const std::string& 原因) {
        if (成功)
            平台::Log::info("时间数据已存储：" + 文本);
        else
            平台::Log::error("时间数据存储失败：" + 路径 + "（" + 原因 + "）");
    };
    return {filePath, std::move(文本), std::move(报告)};
}

bool 时间与天气::存储时间(const 时间与季节系统& 时间) {
    return 存档批次::立即写入(存档内容(时间));
}

void 时间与天气::交出(const 时间与季节系统& 时间, 存档批次& 批次) {
    批次.加入(存档内容(时间));
}

void 时间与天气::读取时间(时间与季节系统& 时间) {
    // A damaged file is moved aside and its .bak tried before the default time.
    const auto 读到 =
        存档文件::读取(filePath, "时间数据文件", [&](const 平台::Json& 根, const std::string& 来源) {
            return 读取字段(根, 来源, 时间);
        });
    if (读到 == 存档文件::读取结果::没有文件) 平台::Log::warn("未找到存档文件，使用默认时间");
    if (读到 == 存档文件::读取结果::不可用) 平台::Log::warn("时间数据无法读取，使用默认时间");
}

std::optional<std::string> 时间与天气::读取字段(const 平台::Json& 对象, const std::string& 来源,
                                                时间与季节系统& 时间) {
    if (!对象.is_object()) return "顶层不是对象";
    // A missing key keeps the record's default; so does a value that is no whole number. Every
    // value read is clamped into its range: a damaged month would have no length in the calendar.
    int 不可用 = 0, 越界 = 0;
    auto 读 = [&](const char* 键, int& 字段, long long 下限, long long 上限) {
        auto 项 = 对象.find(键);
        if (项 == 对象.end()) return;
        auto n = 读整数(*项);
        if (!n) {
            平台::Log::warn(std::string("时间数据的") + 键 + "不是整数，使用默认值 " + std::to_string(字段));
            ++不可用;
            return;
        }
        const long long 结果 = std::clamp(*n, 下限, 上限);
        if (结果 != *n) {
            平台::Log::warn(std::string("时间数据的") + 键 + "超出范围（" + std::to_string(*n) +
                            "），已改为 " + std::to_string(结果));
            ++越界;
        }
        字段 = static_cast<int>(结果);
    };
    读("年", 年, 1, std::numeric_limits<int>::max());
    读("月", 月, 1, 12);
    读("小时", 小时, 0, 23);
    读("分钟", 分钟, 0, 59);
    读("秒", 秒, 0, 59);
    // The day after the month: its range depends on it. A default day fits every month.
    读("日", 日, 1, 时间.本月天数(月));
    if (不可用 > 0 || 越界 > 0) {
        std::string 细节;
        if (不可用 > 0) 细节 += "有 " + std::to_string(不可用) + " 个数值无法使用，已用默认值";
        if (越界 > 0)
            细节 += std::string(不可用 > 0 ? "，" : "") + "有 " + std::to_string(越界) +
                    " 个数值超出范围，已改到范围内";
        存档文件::保留原文件(来源, "时间数据文件", 细节);
    }
    时间.年 = 年;
    时间.月 = 月;
    时间.日 = 日;
    时间.小时 = 小时;
    时间.分钟 = 分钟;
    时间.秒 = 秒;
    return std::nullopt;
}
