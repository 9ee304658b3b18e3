#include "火堆.h"

#include "工作台脚本.h"

#include "平台/Log.h"
#include "平台/Preferences.h"
#include "平台/Time.h"
#include "脚本/存储/数据链接.h"
#include "脚本/建造系统/建筑物管理器.h"

bool 火堆::是UUID(const std::string& 文本) {
    if (文本.size() != 36) return false;
    for (std::size_t i = 0; i < 文本.size(); ++i) {
        const char c = 文本[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // The version digit, and the variant digit of RFC 4122.
    const char 变体 = 文本[19];
    return 文本[14] == '4' && (变体 == '8' || 变体 == '9' || 变体 == 'a' || 变体 == 'b');
}

void 火堆::on_start() {
    start_routine(销毁());
}

平台::Routine 火堆::销毁() {
    // The lifetime as it is now: a rebuilt campfire has the record's remaining time by then.
    co_await 平台::WaitGame(销毁时间);
    销毁方法();
}

void 火堆::on_frame() {
    销毁时间 -= 平台::Time::delta();
    更新建筑物数据销毁时间();
}

void 火堆::更新建筑物数据销毁时间() {
    auto* 注册表 = 建筑物管理器::单列.get();
    if (!注册表) return;
    for (auto& 信息 : 注册表->建筑物数据)
        if (信息.建筑物ID == 火堆ID) {
            信息.销毁时间 = 销毁时间;
            return;
        }
}

void 火堆::销毁方法() {
    if (auto* 注册表 = 建筑物管理器::单列.get()) {
        std::erase_if(注册表->建筑物数据, [&](const 建筑物信息& 信息) { return 信息.建筑物ID == 火堆ID; });
        注册表->记下变化();
    }
    // A preference named by the id is cleared with it. The id comes from a save file, so only one
    // that is a real campfire id may name the key: never "存档" or a setting.
    if (是UUID(火堆ID)) {
        if (平台::Preferences::has_key(火堆ID)) 平台::Preferences::delete_key(火堆ID);
    } else {
        平台::Log::warn("火堆ID不是有效的UUID，不删除同名设置：" + 火堆ID);
    }
    平台::engine().destroy(&object());
}

void 火堆::on_destroy() {
    auto* 链接 = 数据链接::单列.get();
    auto* 按钮 = 链接 ? 链接->打开工作台按钮.get() : nullptr;
    if (!按钮) return;
    平台::Log::info("隐藏");
    // The player may still stand in another fire's or a furnace's zone: the button stays for it.
    // This fire's own zone goes with it, so it does not count.
    for (const auto& 区域 : 工作台脚本::玩家所在工作台区域)
        if (区域 && !区域->object().is_descendant_of(&object())) return;
    // While the scene is torn down the button may be going as well.
    if (按钮->object().alive()) 按钮->object().set_active(false);
}
