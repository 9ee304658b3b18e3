#include "脚本/存储/存档集合.h"

#include "平台/FileSet.h"
#include "平台/Log.h"
#include "平台/Storage.h"
#include "脚本/存储/存档文件.h"
#include "脚本/地图/生成/生成基类.h"

#include <algorithm>

const std::vector<存档集合::文件>& 存档集合::文件表() {
    static const std::vector<文件> 表 = {
        {"时间数据.json", {}},           {"建筑物数据.json", {"建筑物数据"}},
        {"背包数据.json", {"物品列表"}}, {"种植数据.json", {}},
        {"宝箱存档.json", {"宝箱列表"}}, {"树木数据.json", {"生成列表"}},
        {"石头数据.json", {"生成列表"}}, {"玩家数据.json", {}},
        {"玩家位置.json", {}},
    };
    return 表;
}

std::string 存档集合::问题(const std::string& 文本, const 文件& 文件) {
    auto 结果 = 存档文件::解析(文本);
    if (!结果) return 结果.error.empty() ? std::string("无法解析") : 结果.error;
    if (!结果.value->is_object()) return "顶层不是对象";
    for (const auto& 键 : 文件.列表键) {
        auto it = 结果.value->find(键);
        if (it == 结果.value->end() || !it->is_array()) return "缺少\"" + 键 + "\"数组";
        // A placement file none of whose records can be placed is damage to its loader too.
        if (键 == "生成列表" && !it->empty() &&
            std::none_of(it->begin(), it->end(), [](const 平台::Json& j) { return 生成文件::位置可用(j); }))
            return "全部 " + std::to_string(it->size()) + " 条生成记录的位置都无效";
    }
    return {};
}

namespace {
std::string 连接(const std::vector<std::string>& 项) {
    std::string 文本;
    for (const auto& n : 项)
        文本 += (文本.empty() ? "" : "；") + n;
    return 文本;
}
} // namespace

void 存档集合::继续前检查() {
    const std::string 目录 = 平台::Storage::save_dir();
    const auto 代 = 平台::FileSet::read_state(目录);
    // A save from before generations were recorded has no previous generation to go back to: each
    // loader deals with its own file, as it always did.
    if (!代.current) return;
    std::vector<std::string> 说明;
    bool 有缺失 = false;
    for (const auto& f : 文件表()) {
        const std::string 路径 = 平台::Storage::join(目录, f.名称);
        if (!平台::Storage::exists(路径)) {
            // Gone from the set it belonged to: the set is no longer whole. A file the set never
            // had (an older game's save) is only missing: its loader says so and starts afresh.
            if (代.current && 代.current->files.count(f.名称)) {
                说明.push_back(f.名称 + " 不存在");
                有缺失 = true;
            }
            continue;
        }
        if (存档文件::无权读取(路径)) {
            存档文件::报告无权读取(路径, "存档文件");
            continue;
        }
        auto 文本 = 平台::Storage::read_text(路径);
        std::string 原因 = 文本 ? 问题(*文本, f) : "无法读取（" + 平台::Storage::last_error() + "）";
        if (原因.empty()) continue;
        // Quoted at most this long: the reason of a huge bad token must not flood the log.
        if (原因.size() > 300) 原因 = 原因.substr(0, 300) + "…";
        if (平台::Storage::move_aside_corrupt(路径))
            说明.push_back(f.名称 + " 已损坏（" + 原因 + "），已留作 " + f.名称 + ".corrupt");
        else
            说明.push_back(f.名称 + " 已损坏（" + 原因 + "），且无法移开（" + 平台::Storage::last_error() +
                           "）");
    }
    if (说明.empty()) return;
    std::string 为何不能;
    if (平台::FileSet::restore_previous(目录, 为何不能)) {
        平台::Log::warn("存档文件 " + 连接(说明) + "：整套存档回到上一次存档，从那里继续");
        return;
    }
    if (有缺失) 平台::Log::warn("存档文件 " + 连接(说明));
    平台::Log::error("存档不完整，而且没有完整的上一次存档（" + 为何不能 + "）：按现有的文件继续" +
                     (有缺失 ? std::string() : "：" + 连接(说明)));
}
