#include "脚本/时间与季节系统/时间与天气.h"

#include <algorithm>

#include "平台/Log.h"
#include "平台/Storage.h"
#include "脚本/时间与季节系统/时间与季节系统.h"

namespace {

// Keeps a value read from the file inside [下限, 上限]; a value outside is a damaged file.
int 夹紧(int 值, int 下限, int 上限, const char* 名称) {
    const int 结果 = std::clamp(值, 下限, 上限);
    if (结果 != 值)
        平台::Log::warn(std::string("时间数据的") + 名称 + "超出范围（" + std::to_string(值) + "），已改为 " +
                        std::to_string(结果));
    return 结果;
}

} // namespace

时间与天气::时间与天气() : filePath(平台::Storage::save_dir() + "/时间数据.json") {}

bool 时间与天气::存储时间(const 时间与季节系统& 时间) {
    年 = 时间.年;
    月 = 时间.月;
    日 = 时间.日;
    小时 = 时间.小时;
    分钟 = 时间.分钟;
    秒 = 时间.秒;
    const std::string 文本 = 平台::to_json(*this, 平台::Indent::Compact);
    if (!平台::Storage::write_text(filePath, 文本)) {
        平台::Log::error("时间数据存储失败：" + filePath + "（" + 平台::Storage::last_error() + "）");
        return false;
    }
    平台::Log::info("时间数据已存储：" + 文本);
    return true;
}

void 时间与天气::读取时间(时间与季节系统& 时间) {
    if (!平台::Storage::exists(filePath)) {
        平台::Log::warn("未找到存档文件，使用默认时间");
        return;
    }
    auto 文本 = 平台::Storage::read_text(filePath);
    if (!文本) {
        平台::Log::error("无法读取时间数据：" + filePath + "（" + 平台::Storage::last_error() +
                         "），使用默认时间");
        return;
    }
    auto 解析 = 平台::parse_json(*文本);
    if (!解析 || !解析.value->is_object()) {
        平台::Storage::move_aside_corrupt(filePath);
        平台::Log::error("时间数据已损坏，已移至 " + filePath + ".corrupt（" +
                         (解析 ? std::string("顶层不是对象") : 解析.error) + "），使用默认时间");
        return;
    }
    平台::read_record(*解析.value, *this);
    年 = 夹紧(年, 1, std::max(年, 1), "年");
    月 = 夹紧(月, 1, 12, "月");
    日 = 夹紧(日, 1, 时间.本月天数(月), "日");
    小时 = 夹紧(小时, 0, 23, "小时");
    分钟 = 夹紧(分钟, 0, 59, "分钟");
    秒 = 夹紧(秒, 0, 59, "秒");
    时间.年 = 年;
    时间.月 = 月;
    时间.日 = 日;
    时间.小时 = 小时;
    时间.分钟 = 分钟;
    时间.秒 = 秒;
}
