#include "背包脚本/宝箱.h"

#include <algorithm>

#include "平台/Log.h"
#include "平台/Uuid.h"
#include "背包脚本/宝箱存档管理器.h"

namespace {
宝箱存档管理器* 找存档管理器() {
    auto* 对象 = 平台::engine().find_by_name("游戏数据管理");
    return 对象 ? 对象->get_component<宝箱存档管理器>() : nullptr;
}
} // namespace

void 宝箱::on_start() {
    存档管理器 = 平台::Handle<宝箱存档管理器>(找存档管理器());
    if (!存档管理器) 平台::Log::warn("宝箱没有找到游戏数据管理上的宝箱存档管理器");
    if (唯一ID.empty()) 唯一ID = 平台::Uuid::v4();
}

bool 宝箱::包含(const std::shared_ptr<物品>& 格) const {
    return 格 && std::find(宝箱物品列表.begin(), 宝箱物品列表.end(), 格) != 宝箱物品列表.end();
}

void 宝箱::添加物品(const std::shared_ptr<物品>& 新物品, std::int32_t 数量) {
    if (!新物品 || !新物品->物品数据) return;
    const auto& 定义 = 新物品->物品数据;
    auto 同名 = std::find_if(宝箱物品列表.begin(), 宝箱物品列表.end(), [&](const auto& 格) {
        return 格 && 格->物品数据 && 格->物品数据->名称 == 定义->名称;
    });
    // Only the first stack of a name is looked at, and it joins while at most at its limit.
    if (同名 != 宝箱物品列表.end() && (*同名)->数量 <= (*同名)->物品数据->叠加上限)
        (*同名)->数量 = 物品::饱和相加((*同名)->数量, 数量);
    else
        宝箱物品列表.push_back(std::make_shared<物品>(定义, false, 数量));
    报告();
}

void 宝箱::移除物品(const std::shared_ptr<物品>& 目标物品) {
    std::erase(宝箱物品列表, 目标物品);
    报告();
}

void 宝箱::报告() {
    // A chest changed before its start (a test, a scripted fill) still finds the manager.
    if (!存档管理器) 存档管理器 = 平台::Handle<宝箱存档管理器>(找存档管理器());
    if (auto* 管理器 = 存档管理器.get())
        管理器->更新宝箱存档(唯一ID, 宝箱物品列表);
    else
        平台::Log::warn("宝箱没有存档管理器，这次变化不会被保存：" + 唯一ID);
}
