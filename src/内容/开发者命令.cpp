/*
 * Carries out the script's `dev` command in two stages. 检查 tests the words of a line and returns
 * an error text or "", and 运行 then hands the same words to one handler per sub-command. The
 * handlers parse the numbers again and index the words without counting them, so they rely on 检查
 * having accepted the line. They look up the character, backpack or hub at the moment of the call
 * and return an error when it is absent. The only state kept here is the installed clock setter,
 * which `dev time` calls.
 */
#include "内容/开发者命令.h"

#include <cmath>
#include <map>
#include <vector>

#include "内容/层.h"
#include "内容/物品目录.h"
#include "内容/视线统计.h"
#include "平台/Engine.h"
#include "平台/Format.h"
#include "平台/Log.h"
#include "平台/MathUtil.h"
#include "平台/Resources.h"
#include "平台/Time.h"
#include "平台/physics/Physics.h"
#include "平台/script/ScriptPlayer.h"
#include "平台/script/StrictParse.h"
#include "平台/ui/Button.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Text.h"
#include "背包脚本/背包.h"
#include "背包脚本/背包UI.h"
#include "脚本/存储/数据链接.h"
#include "脚本/属性/玩家属性/玩家属性.h"
#include "脚本/脚本优化/对象池.h"

namespace 内容 {

namespace {

using 平台::Vec3;
using 词列表 = std::vector<std::string>;
using 结果 = 平台::ScriptPlayer::CommandResult;

constexpr float k靠近距离 = 1.5f;
constexpr float k默认放置距离 = 3.0f;
// The limits from here down are repeated as plain digits in the messages of 检查, so a changed value
// needs its message changed too.
constexpr float k最大放置距离 = 100.0f;
constexpr double k最大坐标 = 100000.0;
constexpr long long k最多给予 = 100000;
constexpr double k最大时间缩放 = 100.0;
constexpr double k最大属性值 = 1.0e9;

// Held in a function-local static, so it exists from the first call on. It starts empty, which
// 设置时间 reports as having no clock.
时钟设定器& 当前时钟设定器() {
    static 时钟设定器 设定器;
    return 设定器;
}

结果 错误(std::string 原因) {
    结果 r;
    r.error = std::move(原因);
    return r;
}

void 记录(const std::string& 做了什么) {
    平台::Log::info("开发者命令：" + 做了什么);
}

std::string 坐标文字(Vec3 p) {
    std::string s = "(";
    s += 平台::shortest(p.x) + ", " + 平台::shortest(p.y) + ", " + 平台::shortest(p.z) + ")";
    return s;
}

// The player's attribute holder, by name; the table is also the list the error message gives.
const std::vector<std::pair<std::string, float 玩家属性::*>>& 属性字段() {
    static const std::vector<std::pair<std::string, float 玩家属性::*>> 表{
        {"攻击", &玩家属性::攻击},
        {"最大攻击", &玩家属性::最大攻击},
        {"防御", &玩家属性::防御},
        {"最大防御", &玩家属性::最大防御},
        {"生命值", &玩家属性::生命值},
        {"最大生命", &玩家属性::最大生命},
        {"饥饿值", &玩家属性::饥饿值},
        {"最大饥饿值", &玩家属性::最大饥饿值},
        {"移动速度", &玩家属性::移动速度},
        {"最大移动", &玩家属性::最大移动},
        {"跳跃力量", &玩家属性::跳跃力量},
        {"生活点", &玩家属性::生活点},
        {"恢复", &玩家属性::恢复},
        {"属性点", &玩家属性::属性点},
        {"已获得的属性", &玩家属性::已获得的属性},
        {"消耗速度", &玩家属性::消耗速度},
    };
    return 表;
}

// Gives a pointer to member, or nullptr for an unknown name. 设置属性 uses the result untested,
// because 检查 has already refused names outside the table.
float 玩家属性::*查找字段(const std::string& 名称) {
    for (const auto& [名, 字段] : 属性字段())
        if (名 == 名称) return 字段;
    return nullptr;
}

std::string 字段列表() {
    std::string s;
    for (const auto& [名, 字段] : 属性字段())
        s += (s.empty() ? "" : "、") + 名;
    return s;
}

bool 有物品(const std::string& 名称) {
    for (const auto& d : 物品目录::全部())
        if (d && d->名称 == 名称) return true;
    return false;
}

平台::Object* 玩家() {
    return 平台::engine().find_by_tag("玩家");
}

// The ground under a point: the terrain (and walls) straight below, else the point's own height.
float 地面高度(float x, float z, float 否则) {
    // The ray starts at height 1000 and is 2000 long, so it covers heights from 1000 down to
    // -1000. Coming from above, it meets the top of a wall before the ground beneath.
    auto 命中 =
        平台::Physics::get().raycast({x, 1000.0f, z}, {0.0f, -1.0f, 0.0f}, 2000.0f, 层::地面检测层, false);
    return 命中 ? 命中->point.y : 否则;
}

void 放到(平台::Object& 角色, Vec3 位置, std::optional<Vec3> 面向) {
    角色.set_position(位置);
    if (面向) {
        // The height difference is dropped so the character only turns about the vertical axis.
        // When both points share x and z there is no direction to normalise, and the old rotation
        // stays.
        Vec3 方向{面向->x - 位置.x, 0.0f, 面向->z - 位置.z};
        if (glm::length(方向) > 1e-4f) 角色.set_rotation(平台::MathUtil::look_along(glm::normalize(方向)));
    }
}

bool 是UI(const 平台::Object& o) {
    return o.get_component<平台::RectTransform>() != nullptr;
}

// ---------------------------------------------------------------- the sub-commands

std::string 检查(const 词列表& w) {
    if (!平台::app_options().developer) return "dev 命令只在用 --dev 启动时可用";
    if (w.size() < 2) return "用法：dev give|near|teleport|time|attr|select|timescale|save|spawn …";
    const std::string& 子 = w[1];
    const std::size_t n = w.size();
    // Both only receive parsed values that are then discarded; here just the success of the parse
    // counts.
    long long i = 0;
    double d = 0.0;
    if (子 == "give") {
        if (n != 4) return "用法：dev give 物品名称 数量";
        if (!有物品(w[2])) return "没有这种物品：" + 平台::clip_text(w[2]);
        if (!平台::parse_integer(w[3], 1, k最多给予, i)) return "dev give 的数量要是 1 到 100000 之间的整数";
    } else if (子 == "near") {
        if (n != 3) return "用法：dev near 名称开头";
    } else if (子 == "teleport") {
        if (n != 5) return "用法：dev teleport X Y Z";
        for (std::size_t k = 2; k < 5; ++k)
            if (!平台::parse_real(w[k], -k最大坐标, k最大坐标, d))
                return "dev teleport 的坐标要是绝对值不超过 100000 的数";
    } else if (子 == "time") {
        if (n != 7) return "用法：dev time 年 月 日 时 分";
        const long long 下限[] = {1, 1, 1, 0, 0}, 上限[] = {9999, 12, 31, 23, 59};
        const char* 名[] = {"年", "月", "日", "时", "分"};
        // Each part is tested on its own, so day 30 of month 2 passes here. Whether the whole date
        // exists is left to the clock setter, whose refusal 设置时间 passes on.
        for (int k = 0; k < 5; ++k)
            if (!平台::parse_integer(w[2 + k], 下限[k], 上限[k], i))
                return std::string("dev time 的") + 名[k] + "要是 " + std::to_string(下限[k]) + " 到 " +
                       std::to_string(上限[k]) + " 之间的整数";
    } else if (子 == "attr") {
        if (n != 4) return "用法：dev attr 字段 数值";
        if (!查找字段(w[2]))
            return "玩家属性没有字段：" + 平台::clip_text(w[2]) + "（可用：" + 字段列表() + "）";
        if (!平台::parse_real(w[3], -k最大属性值, k最大属性值, d))
            return "dev attr 的数值要是绝对值不超过 1e9 的数";
    } else if (子 == "select") {
        if (n != 3) return "用法：dev select 物品名称";
    } else if (子 == "timescale") {
        if (n != 3 || !平台::parse_real(w[2], 0.0, k最大时间缩放, d))
            return "用法：dev timescale 倍数（0 到 100）";
    } else if (子 == "save") {
        if (n != 2) return "dev save 不带参数";
    } else if (子 == "spawn") {
        if (n != 3 && n != 4) return "用法：dev spawn 模板路径 [距离]";
        if (n == 4 && !平台::parse_real(w[3], 0.0, k最大放置距离, d))
            return "dev spawn 的距离要是 0 到 100 之间的数";
    } else {
        return "未知的 dev 子命令：" + 平台::clip_text(子);
    }
    return "";
}

// The huge range is not a second check: the real limits were applied in 检查, and this only turns an
// accepted word into its value.
double 数(const std::string& s) {
    double d = 0.0;
    平台::parse_real(s, -1e300, 1e300, d);
    return d;
}
long long 整数(const std::string& s) {
    long long v = 0;
    平台::parse_integer(s, -(1ll << 62), 1ll << 62, v);
    return v;
}

结果 给予(const 词列表& w) {
    // The hub's link is preferred; the search through the scene covers a hub that is absent or has
    // no backpack linked.
    背包* 包 = 数据链接::单列 ? 数据链接::单列->背包.get() : nullptr;
    if (!包) 包 = 平台::engine().find_component<背包>();
    if (!包) return 错误("没有背包（还不在游戏场景里？）");
    if (!包->获取物品数据(w[2])) return 错误("背包不认识这种物品：" + w[2]);
    const auto 数量 = static_cast<std::int32_t>(整数(w[3]));
    // Through 添加物品, so stacking, the full-backpack rule and the panel's redraw all apply.
    if (包->添加物品(w[2], 数量))
        记录("给予 " + w[2] + " ×" + std::to_string(数量));
    else
        记录("背包放不下 " + w[2] + " ×" + std::to_string(数量) + "，没有给予");
    // A backpack without room is logged but still counts as success, so the script carries on.
    return {};
}

结果 靠近(const 词列表& w) {
    平台::Object* 角色 = 玩家();
    if (!角色) return 错误("没有标签为“玩家”的角色");
    const std::string& 开头 = w[2];
    const Vec3 自己 = 角色->position();
    平台::Object* 最近 = nullptr;
    float 最近距离 = 0.0f;
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(平台::Object*)> 查看 = [&](平台::Object* o) {
        // Returning here skips the whole subtree, so nothing under an inactive object, a dying one
        // or the character itself can be found. An interface object is passed over below, but its
        // children are still visited.
        if (!o->active_self() || o->marked_for_destruction() || o == 角色) return;
        if (!是UI(*o) && o->name().rfind(开头, 0) == 0) {
            const float 距离 = glm::length(o->position() - 自己);
            // The strict comparison keeps the first object found when two are equally far away.
            if (!最近 || 距离 < 最近距离) {
                最近 = o;
                最近距离 = 距离;
            }
        }
        for (auto& 子 : o->children())
            查看(子.get());
    };
    for (平台::Object* 根 : 平台::engine().roots())
        查看(根);
    if (!最近) return 错误("附近没有名称以“" + 平台::clip_text(开头) + "”开头的活动对象");
    const Vec3 目标 = 最近->position();
    Vec3 方向{自己.x - 目标.x, 0.0f, 自己.z - 目标.z};
    // The character stops on the side it came from: from (10, 0, 0) towards a target at (4, 0, 0)
    // the direction is (1, 0, 0) and the stop is at x = 5.5. Directly above or below the target
    // there is no such side, so +X is used.
    方向 = glm::length(方向) > 1e-4f ? glm::normalize(方向) : Vec3(1.0f, 0.0f, 0.0f);
    Vec3 位置 = 目标 + 方向 * k靠近距离;
    位置.y = 地面高度(位置.x, 位置.z, 目标.y);
    放到(*角色, 位置, 目标);
    记录("移到 " + 最近->name() + " 旁边 " + 坐标文字(位置));
    return {};
}

结果 传送(const 词列表& w) {
    平台::Object* 角色 = 玩家();
    if (!角色) return 错误("没有标签为“玩家”的角色");
    const Vec3 位置{static_cast<float>(数(w[2])), static_cast<float>(数(w[3])), static_cast<float>(数(w[4]))};
    // The given height is used as it is, without looking for the ground, and the character keeps
    // its rotation.
    放到(*角色, 位置, std::nullopt);
    记录("传送到 " + 坐标文字(位置));
    return {};
}

结果 设置时间(const 词列表& w) {
    auto& 设定器 = 当前时钟设定器();
    if (!设定器) return 错误("游戏里还没有日历时钟，dev time 无法设置");
    const int 年 = static_cast<int>(整数(w[2])), 月 = static_cast<int>(整数(w[3])),
              日 = static_cast<int>(整数(w[4])), 时 = static_cast<int>(整数(w[5])),
              分 = static_cast<int>(整数(w[6]));
    std::string 原因 = 设定器(年, 月, 日, 时, 分);
    if (!原因.empty()) return 错误(原因);
    记录("时间设为 " + std::to_string(年) + "年" + std::to_string(月) + "月" + std::to_string(日) + "日 " +
         std::to_string(时) + "时" + std::to_string(分) + "分");
    return {};
}

结果 设置属性(const 词列表& w) {
    平台::Object* 角色 = 玩家();
    玩家属性* 属性 = 角色 ? 角色->get_component<玩家属性>() : nullptr;
    if (!属性) return 错误("没有玩家属性（还不在游戏场景里？）");
    auto 字段 = 查找字段(w[2]);
    const float 原来 = 属性->*字段;
    // Only the named field is written: setting 最大生命, for example, leaves 生命值 as it was.
    属性->*字段 = static_cast<float>(数(w[3]));
    记录(w[2] + " 设为 " + 平台::shortest(属性->*字段) + "（原来 " + 平台::shortest(原来) + "）");
    return {};
}

结果 选中(const 词列表& w) {
    背包UI* 面板 = 平台::engine().find_component<背包UI>();
    if (!面板) return 错误("没有背包窗口（还不在游戏场景里？）");
    平台::Object* 窗口 = 面板->object().find_child("背包的子级");
    // The cells' click handlers are meant for an open window, so a closed one is an error rather
    // than being opened here.
    if (!窗口 || !窗口->active_in_hierarchy()) return 错误("背包窗口没有打开：先 click 打开背包按钮");
    平台::Object* 容器 = 面板->背包容器.get();
    if (!容器) return 错误("背包窗口没有格子容器");
    // The grid holds one cell per stack, in backpack order: the first cell of that name is the
    // first stack, and its own click handlers are what a tap runs. A cell shows the item's display
    // name; the item's own name finds it too, as dev give takes it.
    const std::string 显示 = 面板->背包 ? 面板->背包->显示名(w[2]) : w[2];
    for (平台::Object* 格子 : 背包UI::有效子级(容器)) {
        auto* 名称 = 格子->find_child("名称");
        auto* 文字 = 名称 ? 名称->get_component<平台::Text>() : nullptr;
        auto* 按钮 = 格子->get_component<平台::Button>();
        if (!文字 || !按钮 || (文字->text() != w[2] && 文字->text() != 显示)) continue;
        按钮->click();
        记录("选中背包里的 " + w[2]);
        return {};
    }
    return 错误("背包里没有 " + 平台::clip_text(w[2]));
}

结果 时间缩放(const 词列表& w) {
    const float 原来 = 平台::Time::scale();
    平台::Time::set_scale(static_cast<float>(数(w[2])));
    // The scale is read back, so the log shows the value in force and not the one asked for.
    记录("时间缩放设为 " + 平台::shortest(平台::Time::scale()) + "（原来 " + 平台::shortest(原来) + "）");
    return {};
}

结果 存档(const 词列表&) {
    // A handle rather than a raw pointer, because the callback below runs later and must be able
    // to tell that the hub has been destroyed meanwhile.
    平台::Handle<数据链接> 中枢 = 数据链接::单列;
    if (!中枢) return 错误("没有数据链接（还不在游戏场景里？）");
    // The hub's own timer runs the autosave, in its fixed order, at its next frame — also while the
    // game is paused, since a full interval is already on the clock.
    中枢->时间 = 中枢->保存时间;
    记录("立即自动存档");
    结果 r;
    r.frames = 1;
    r.then = [中枢]() -> std::string {
        if (!中枢) return "数据链接在存档前消失了";
        // The timer was set to the full interval above, so a value still that high means the hub
        // never restarted it and no save took place.
        if (中枢->时间 >= 中枢->保存时间) return "自动存档没有运行（数据链接这一帧没有运行）";
        // The files go to disk off the main thread: wait for them, so its line is in the log now.
        中枢->等待自动存档();
        return "";
    };
    return r;
}

结果 放置(const 词列表& w) {
    平台::Object* 模板 = 平台::Resources::load(w[2]);
    if (!模板) return 错误("没有注册这个模板：" + 平台::clip_text(w[2]) + "（例如 掉落物/木头、世界/大树）");
    平台::Object* 角色 = 玩家();
    if (!角色) return 错误("没有标签为“玩家”的角色");
    const float 距离 = w.size() == 4 ? static_cast<float>(数(w[3])) : k默认放置距离;
    Vec3 前方 = 角色->forward();
    前方.y = 0.0f;
    // Looking straight up or down leaves nothing once the height is removed, so +Z stands in. With
    // the default distance, a character at the origin facing +Z gets the object at z = 3.
    前方 = glm::length(前方) > 1e-4f ? glm::normalize(前方) : Vec3(0.0f, 0.0f, 1.0f);
    Vec3 位置 = 角色->position() + 前方 * 距离;
    位置.y = 地面高度(位置.x, 位置.z, 角色->position().y);
    // Negated, so the placed object faces back towards the character.
    const 平台::Quat 朝向 = 平台::MathUtil::look_along(-前方);
    对象池* 池 = 对象池::单列.get();
    bool 池化 = false;
    // A template named in one of the pool's configurations is taken from the pool, all others are
    // instantiated directly. Without a pool the flag stays false, which also keeps the null
    // pointer from being used below.
    if (池)
        for (const auto& 配置 : 池->所有池配置)
            池化 |= 配置.预制体.get() == 模板;
    平台::Object* 对象 = 池化 ? 池->获取对象(模板, 位置, 朝向) : 平台::engine().instantiate(模板, 位置, 朝向);
    if (!对象) return 错误("无法放置 " + w[2]);
    记录("在 " + 坐标文字(位置) + " 放置 " + w[2] + (池化 ? "（取自对象池）" : ""));
    return {};
}

// A new sub-command needs a branch both here and in 检查; with one only in 检查, it would pass the
// check and end in the error at the bottom.
结果 运行(const 词列表& w) {
    const std::string& 子 = w[1];
    if (子 == "give") return 给予(w);
    if (子 == "near") return 靠近(w);
    if (子 == "teleport") return 传送(w);
    if (子 == "time") return 设置时间(w);
    if (子 == "attr") return 设置属性(w);
    if (子 == "select") return 选中(w);
    if (子 == "timescale") return 时间缩放(w);
    if (子 == "save") return 存档(w);
    if (子 == "spawn") return 放置(w);
    return 错误("未知的 dev 子命令：" + 平台::clip_text(子));
}

} // namespace

void 注册开发者命令() {
    平台::ScriptPlayer::register_command("dev", {检查, 运行});
    注册视线命令();
}

// Replaces whatever was installed before. The stored function outlives a scene, so anything it
// captures must stay alive until it is replaced or cleared with an empty one.
void 设置时钟设定器(时钟设定器 设定器) {
    当前时钟设定器() = std::move(设定器);
}

} // namespace 内容
