#include "背包脚本/背包.h"

#include <algorithm>
#include <set>

#include "平台/Log.h"
#include "背包脚本/背包UI.h"
#include "背包脚本/背包存储.h"
#include "脚本/存储/新游戏.h"
#include "脚本/存储/存档提交.h"

std::shared_ptr<const 物品数据> 背包::获取物品数据(const std::string& 物品名称) const {
    for (const auto& 数据 : 所有物品数据)
        if (数据 && 数据->名称 == 物品名称) return 数据;
    return nullptr;
}

std::string 背包::显示名(const std::string& 物品名称) const {
    const auto 数据 = 获取物品数据(物品名称);
    return 数据 ? 数据->显示名() : 物品名称;
}

物品* 背包::可叠加的物品(const 物品数据* 数据, const 物品* 跳过) const {
    for (const auto& 格 : 背包物品)
        if (格 && 格.get() != 跳过 && 格->物品数据.get() == 数据 && 格->数量 < 数据->叠加上限)
            return 格.get();
    return nullptr;
}

bool 背包::添加物品(const std::string& 名称, std::int32_t 数量) {
    if (数量 <= 0) {
        平台::Log::warn("添加物品的数量无效：" + 名称 + " " + std::to_string(数量));
        return false;
    }
    std::int32_t 加入 = 0;
    if (auto 数据 = 获取物品数据(名称)) {
        auto 新物品 = std::make_shared<物品>(数据, false, 数量);
        if (物品* 已有 = 可叠加的物品(数据.get())) {
            const std::int32_t 原有 = 已有->数量;
            已有->数量 = 物品::饱和相加(已有->数量, 数量);
            加入 = 已有->数量 - 原有;
            if (加入 < 数量) 平台::Log::warn("物品数量已达上限：" + 名称);
        } else if (static_cast<std::int64_t>(背包物品.size()) < 背包容量) {
            背包物品.push_back(std::move(新物品));
            加入 = 数量;
        } else {
            平台::Log::warn("背包已满，无法添加物品！");
        }
    }
    更新背包UI();
    // What actually went in: 0 for a full backpack or an unknown name.
    平台::Log::info("添加" + std::to_string(加入));
    return 加入 == 数量;
}

bool 背包::能放入(const std::string& 名称, std::int32_t 数量, const 物品* 将用完的物品) const {
    return 能全部放入({{名称, 数量}}, 将用完的物品);
}

bool 背包::能全部放入(const std::vector<std::pair<std::string, std::int32_t>>& 物品列表,
                      const 物品* 将用完的物品) const {
    const bool 会腾出 = 将用完的物品 && std::any_of(背包物品.begin(), 背包物品.end(),
                                                    [&](const auto& 格) { return 格.get() == 将用完的物品; });
    std::set<const 物品数据*> 新开的格;
    for (const auto& [名称, 数量] : 物品列表) {
        if (数量 <= 0) continue;
        auto 数据 = 获取物品数据(名称);
        if (!数据) return false;
        if (可叠加的物品(数据.get(), 会腾出 ? 将用完的物品 : nullptr)) continue;
        // Two goods of one item share the stack the first of them opens.
        新开的格.insert(数据.get());
    }
    if (新开的格.empty()) return true;
    // Only goods that open a stack need room. A loaded file may hold more stacks than the capacity,
    // which leaves no free slot but must not refuse what joins a stack.
    const std::int64_t 占用 = static_cast<std::int64_t>(背包物品.size()) - (会腾出 ? 1 : 0);
    const std::int64_t 空格 = std::max<std::int64_t>(0, static_cast<std::int64_t>(背包容量) - 占用);
    return static_cast<std::int64_t>(新开的格.size()) <= 空格;
}

void 背包::使用物品(const std::shared_ptr<物品>& 物品, std::int32_t 数量) {
    if (!物品) return;
    物品->使用(数量);
    if (物品->数量 <= 0) 移除物品(物品);
}

void 背包::移除物品(const std::shared_ptr<物品>& 物品) {
    std::erase(背包物品, 物品);
}

bool 背包::检查物品足够(const std::string& 物品名称, std::int32_t 需要数量) const {
    std::int64_t 总数 = 0;
    for (const auto& 格 : 背包物品)
        if (格 && 格->物品数据 && 格->物品数据->名称 == 物品名称) 总数 += 格->数量;
    return 总数 >= 需要数量;
}

void 背包::on_start() {
    // Without a storage there is nothing to write to (its absence is reported below).
    auto 自身 = self();
    提交来源 = 存档提交::登记来源(
        [自身] {
            auto* b = 自身.get();
            return b && !b->已停止保存 && b->背包存储 && b->有未保存的变化();
        },
        [自身](存档批次& 批次) {
            if (auto* b = 自身.get()) b->交出(批次);
        });
    auto 新游戏实例 = 新游戏::单列.get();
    if (新游戏实例 && 新游戏实例->是否有存档) {
        if (!背包存储) {
            平台::Log::error("背包没有设置背包存储，无法读取存档");
        } else {
            背包物品 = 背包存储->读取背包数据(所有物品数据);
            更新背包UI();
        }
    }
    // What the file holds now, as far as it matters: only a change from here on is written.
    已写入的内容 = 当前内容();
}

std::vector<背包::存档内容> 背包::当前内容() const {
    std::vector<存档内容> 内容;
    内容.reserve(背包物品.size());
    for (const auto& 格 : 背包物品)
        if (格 && 格->物品数据) 内容.push_back({格->物品数据.get(), 格->数量, 格->是否装备});
    return 内容;
}

bool 背包::有未保存的变化() const {
    // Asked every frame: compared in place rather than by building the list.
    std::size_t i = 0;
    for (const auto& 格 : 背包物品) {
        if (!格 || !格->物品数据) continue;
        if (i >= 已写入的内容.size() ||
            !(已写入的内容[i] == 存档内容{格->物品数据.get(), 格->数量, 格->是否装备}))
            return true;
        ++i;
    }
    return i != 已写入的内容.size();
}

bool 背包::保存背包(平台::Durability 方式) {
    if (已停止保存) return true;
    if (!背包存储) {
        平台::Log::error("背包没有设置背包存储，无法保存");
        return false;
    }
    auto 内容 = 当前内容();
    if (!背包存储->保存背包数据(背包物品, 方式)) return false;
    已写入的内容 = std::move(内容);
    return true;
}

void 背包::交出(存档批次& 批次) {
    if (已停止保存) return;
    if (!背包存储) {
        平台::Log::error("背包没有设置背包存储，无法保存");
        批次.记下失败(背包存储::背包文件路径());
        return;
    }
    // Counted as written once handed over: the commit carries it from here.
    已写入的内容 = 当前内容();
    背包存储->交出(背包物品, 批次);
}

void 背包::on_destroy() {
    if (提交来源) 存档提交::注销来源(提交来源);
    提交来源 = 0;
}

void 背包::更新背包UI() {
    if (背包UI) 背包UI->更新背包UI(背包物品);
}
