/*
 * Leads a new player through eight goals, resuming at the step kept in the preferences. Each frame
 * tests the current goal against the felled-tree count, the backpack, the building records or the
 * clock, and moves on past every goal already met. Progress is stored as it changes; finishing or
 * closing stores the completed mark instead. The box also changes place and size while the
 * backpack or another listed panel is open.
 */
#include "脚本/UI/首个目标提示.h"

#include "全局UI音效管理.h"
#include "平台/Log.h"
#include "平台/Preferences.h"
#include "平台/Time.h"
#include "平台/ui/RectTransform.h"
#include "背包脚本/背包.h"
#include "背包脚本/物品.h"
#include "背包脚本/物品数据.h"
#include "脚本/存储/数据链接.h"
#include "脚本/属性/玩家属性/玩家属性.h"
#include "脚本/建造系统/建筑物管理器.h"
#include "脚本/时间与季节系统/时间与季节系统.h"
#include "脚本/玩家/打击反馈.h"

namespace {
// Has to agree with the number of texts in 步骤文本 and the cases in 已做到: a larger value would index
// past the texts.
constexpr int k步骤数 = 8;

// A record's type without every "(Clone)": its template's name.
std::string 模板名(std::string 类型) {
    static const std::string 后缀 = "(Clone)";
    for (auto i = 类型.find(后缀); i != std::string::npos; i = 类型.find(后缀))
        类型.erase(i, 后缀.size());
    return 类型;
}
} // namespace

const std::vector<std::string>& 首个目标提示::步骤文本() {
    static const std::vector<std::string> 文本 = {
        "目标 1/8：走到树旁攻击，砍倒一棵树",
        "目标 2/8：走到掉落的木头旁，点右侧的按钮拾取",
        "目标 3/8：打开背包",
        "目标 4/8：在制作栏做一把木刀（木头7、碎石2）",
        "目标 5/8：点背包里的木刀，把它装备上",
        "目标 6/8：天黑前做一个木火堆（木头10、橡胶2）放下",
        "目标 7/8：在火堆旁放一面木墙或一座木塔",
        "目标 8/8：守在火堆旁打退来敌，饿了就吃，活到天亮",
    };
    return 文本;
}

void 首个目标提示::on_start() {
    步骤 = 平台::Preferences::get_int(k偏好键, 0);
    // A stored step outside 0 to 7 means there is no goal to show, so the object is switched off
    // before anything is wired.
    if (步骤 < 0 || 步骤 >= k步骤数) {
        object().set_active(false);
        return;
    }
    // The count at the start is the baseline, so only trees felled after this point meet the first
    // goal.
    起始砍倒数 = 打击反馈::砍倒的树();
    if (关闭按钮)
        关闭按钮->add_click_handler([自身 = self()] {
            if (auto* p = 自身.get()) p->关闭();
        });
    显示当前();
}

void 首个目标提示::记下(int 值) {
    平台::Preferences::set_int(k偏好键, 值);
}

void 首个目标提示::关闭() {
    全局UI音效管理::播放点击音效();
    记下(k已完成);
    平台::Log::info("新手提示已关闭");
    object().set_active(false);
}

int 首个目标提示::数量(const std::string& 名称, bool 只算已装备) const {
    if (!背包) return 0;
    int n = 0;
    // Adds up stack sizes, not slots: stacks of 5 and 3 give 8. Empty slots and items without data
    // are passed over.
    for (const auto& 格 : 背包->背包物品)
        if (格 && 格->物品数据 && 格->物品数据->名称 == 名称 && (!只算已装备 || 格->是否装备)) n += 格->数量;
    return n;
}

bool 首个目标提示::已做到(int 第几步) {
    switch (第几步) {
    case 0:
        // Wood already carried counts as well, in which case the next goal is met in the same
        // frame.
        return 打击反馈::砍倒的树() > 起始砍倒数 || 数量("木头", false) > 0;
    case 1:
        return 数量("木头", false) > 0;
    case 2:
        return 背包窗口 && 背包窗口->active_in_hierarchy();
    case 3:
        return 数量("木刀", false) > 0;
    case 4:
        return 数量("木刀", true) > 0;
    case 5:
        return 放下了({"木火堆"});
    case 6:
        return 放下了({"木墙", "木塔"});
    case 7:
        return 活到了天亮();
    default:
        return true;
    }
}

bool 首个目标提示::放下了(std::initializer_list<const char*> 种类) {
    auto* 注册表 = 建筑物管理器::单列.get();
    if (!注册表) return false;
    for (const auto& 记录 : 注册表->建筑物数据) {
        const std::string 类型 = 模板名(记录.建筑物类型);
        // One record of any listed kind is enough; the names are compared after the clone suffix
        // is removed.
        for (const char* 名 : 种类)
            if (类型 == 名) return true;
    }
    return false;
}

// Morning after a night lived through: the clock has shown night since this step began, now shows
// day, and the player still lives.
bool 首个目标提示::活到了天亮() {
    auto* 链接 = 数据链接::单列.get();
    auto* 钟 = 链接 ? 链接->时间与季节系统.get() : nullptr;
    if (!钟) return false;
    // Asking is what records the night, and this is asked only while the last goal is current, so
    // a night before it does not count.
    if (是夜里(钟->小时)) {
        见过夜里 = true;
        return false;
    }
    if (!见过夜里) return false;
    auto* 玩家 = 平台::engine().find_by_tag("玩家");
    auto* 属性 = 玩家 ? 玩家->get_component<玩家属性>() : nullptr;
    return 属性 && 属性->生命值 > 0.0f;
}

void 首个目标提示::显示当前() {
    if (文本) 文本->set_text(步骤 < k步骤数 ? 步骤文本()[步骤] : "完成了！去林野里探索吧");
}

void 首个目标提示::on_frame() {
    // While the closing message is up no goals are tested; it counts real seconds, so a pause does
    // not hold it on screen.
    if (完成剩余 > 0.0f) {
        完成剩余 -= 平台::Time::real_delta();
        if (完成剩余 <= 0.0f) object().set_active(false);
    } else {
        bool 变了 = false;
        // Several goals can pass in one frame: with the knife already equipped, step 3 goes
        // straight to 5, with one store and one text change.
        while (步骤 < k步骤数 && 已做到(步骤)) {
            ++步骤;
            变了 = true;
        }
        if (变了) {
            平台::Log::info("新手提示进度：" + std::to_string(步骤));
            记下(步骤 < k步骤数 ? 步骤 : k已完成);
            if (步骤 >= k步骤数) 完成剩余 = k完成显示秒数;
            显示当前();
        }
    }
    bool 打开 = 背包窗口 && 背包窗口->active_in_hierarchy();
    for (const auto& 面板 : 面板们)
        打开 = 打开 || (面板 && 面板->active_in_hierarchy());
    // Recomputed every frame from what is open now, so the box returns to its usual place once the
    // last panel closes.
    auto& 框 = 平台::RectTransform::of(object());
    框.set_anchored_position(打开 ? 窗口打开位置 : 平时位置);
    框.set_size_delta(打开 ? 窗口打开大小 : 平时大小);
}
