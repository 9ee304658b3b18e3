#include "内容/自动游玩.h"

#include <string>

#include "平台/Engine.h"
#include "平台/nav/Navigation.h"
#include "平台/script/AutoPlayer.h"
#include "脚本/存储/数据链接.h"
#include "脚本/属性/生物属性/中立生物.h"
#include "脚本/物品/物品交互.h"
#include "脚本/脚本优化/对象池.h"

namespace 内容 {

namespace {
// Pickups nearby first (what was just felled), else the nearest thing to strike.
constexpr float k拾取物范围 = 15.0f;
constexpr float k目标范围 = 80.0f;

double 按钮权重(const 平台::Object& 按钮) {
    const std::string& 名 = 按钮.name();
    // Quitting would end a soak run early; leaving for the menu now and then is worth testing.
    if (名 == "退出游戏按钮") return 0.0;
    if (名 == "返回菜单按钮") return 0.15;
    // From the menu into a game, and what lies at the character's feet into the backpack. Going
    // on with the saved game is favoured: a new game resets the calendar, and a run that always
    // starts over never sees a night, the hostile creatures or a death.
    if (名 == "继续游戏按钮") return 16.0;
    if (名 == "开始游戏按钮") return 4.0;
    if (名 == "拾取按钮(Clone)") return 6.0;
    // Panels that only pause the game are opened less; a stack's actions and crafting more.
    if (名 == "属性按钮" || 名 == "打开商店按钮") return 0.5;
    if (名 == "物品格子(Clone)" || 名 == "使用" || 名 == "丢弃按钮" || 名 == "装备" || 名 == "制作")
        return 2.0;
    return 1.0;
}

平台::Object* 玩家() {
    return 平台::engine().find_by_tag("玩家");
}

平台::Object* 摄像机() {
    return 平台::engine().find_by_tag("MainCamera");
}

std::optional<平台::Vec3> 下一个目标(平台::Vec3 从) {
    auto 水平距离 = [&](平台::Vec3 p) { return glm::length(平台::Vec2(p.x - 从.x, p.z - 从.z)); };
    std::optional<平台::Vec3> 最好;
    float 最近 = k拾取物范围;
    for (auto* 拾取物 : 平台::engine().find_components<物品交互>()) {
        if (拾取物->玩家已在区域内) continue; // its button is already in the list
        const 平台::Vec3 p = 拾取物->object().position();
        if (float d = 水平距离(p); d < 最近) {
            最近 = d;
            最好 = p;
        }
    }
    if (最好) return 最好;
    最近 = k目标范围;
    for (auto* o : 平台::engine().find_all_by_tag("敌人")) {
        const 平台::Vec3 p = o->position();
        if (float d = 水平距离(p); d < 最近) {
            最近 = d;
            最好 = p;
        }
    }
    return 最好;
}

// The creature counters next to the creatures that really live, the pickups out in the world
// and everything idle in the pool: each must stay bounded however long the run.
std::string 计数行() {
    std::string 行;
    if (auto* 链接 = 数据链接::单列.get())
        行 += "中立计数=" + std::to_string(链接->中立生物当前数量) +
              " 主动计数=" + std::to_string(链接->主动生物当前数量);
    if (平台::engine().current_scene() != "游戏场景") return 行;
    auto 加 = [&](const char* 键, std::size_t 值) {
        if (!行.empty()) 行 += " ";
        行 += std::string(键) + "=" + std::to_string(值);
    };
    // Trees and rocks carry the same tag; the creatures are the ones with creature attributes.
    std::size_t 生物 = 0, BOSS = 0;
    for (auto* 属性 : 平台::engine().find_components<中立生物>()) {
        if (属性->是否已死亡()) continue;
        ++(属性->是否BOSS ? BOSS : 生物);
    }
    加("生物", 生物);
    加("BOSS", BOSS);
    加("拾取物", 平台::engine().find_components<物品交互>().size());
    // Every time a creature stood off the navigation mesh for more than 5 s since the run began:
    // such a creature is frozen where it stands.
    加("离网超5秒", static_cast<std::size_t>(平台::Navigation::get().stranded_total()));
    if (auto* 池 = 对象池::单列.get()) {
        std::size_t 空闲 = 0;
        for (const auto& 配置 : 池->所有池配置)
            空闲 += 池->空闲数量(配置.预制体.get());
        加("池空闲", 空闲);
        加("池按钮", 池->空闲按钮数量());
        加("池文本", 池->空闲文本数量());
    }
    return 行;
}

} // namespace

void 配置自动游玩() {
    auto& 设置 = 平台::AutoPlayer::settings();
    设置.play_scene = "游戏场景";
    设置.button_weight = 按钮权重;
    设置.avatar = 玩家;
    设置.view = 摄像机;
    设置.target = 下一个目标;
    设置.counters = 计数行;
}

} // namespace 内容
