/*
 * Shows the open-cooking button while the player is in a zone and runs the roasting behind it.
 * Trigger events keep the list of occupied zones, which all zones share, and the button follows
 * whether that list is empty. A press goes through 打开工作台 to 火堆方法, which rebuilds the entries from
 * the backpack; an entry opens 考食物详细信息, whose roast button calls 考食物方法, and that ends by
 * rebuilding the entries again. Panel, button and backpack are fetched from 数据链接::单列 on each call
 * and may be null.
 */
#include "工作台脚本.h"

#include <algorithm>

#include "平台/Log.h"
#include "平台/Resources.h"
#include "平台/physics/Collider.h"
#include "平台/ui/Image.h"
#include "平台/ui/Text.h"
#include "背包脚本/背包.h"
#include "脚本/存储/数据链接.h"

namespace {

const char* 食物类型名(食物类型 类型) {
    switch (类型) {
    case 食物类型::不能吃:
        return "不能吃";
    case 食物类型::可考:
        return "可考";
    case 食物类型::不可考:
        return "不可考";
    }
    // Reached by a value outside the three cases, so the log line still gets a name.
    return "未知";
}

平台::Object* 子级(平台::Object* 父级, const char* 路径) {
    return 父级 ? 父级->find_child(路径) : nullptr;
}

void 写文本(平台::Object* 父级, const char* 路径, const std::string& 文本) {
    if (auto* 对象 = 子级(父级, 路径))
        if (auto* t = 对象->get_component<平台::Text>()) t->set_text(文本);
}

void 设置图标(平台::Object* 父级, const char* 路径, const std::string& 图标) {
    if (auto* 对象 = 子级(父级, 路径))
        if (auto* i = 对象->get_component<平台::Image>()) i->set_sprite(平台::Resources::load_sprite(图标));
}

// Empty slots and items without data are skipped. With two stacks of one name the earlier slot is
// returned, and null when none matches.
std::shared_ptr<物品> 第一个同名(const 背包& 包, const std::string& 名称) {
    for (const auto& 格 : 包.背包物品)
        if (格 && 格->物品数据 && 格->物品数据->名称 == 名称) return 格;
    return nullptr;
}

void 清理失效区域() {
    std::erase_if(工作台脚本::玩家所在工作台区域, [](const auto& h) { return !h; });
}

} // namespace

bool 工作台脚本::玩家在任何区域() {
    清理失效区域();
    return !玩家所在工作台区域.empty();
}

void 工作台脚本::on_start() {
    auto* 链接 = 数据链接::单列.get();
    if (!链接 || !链接->打开工作台按钮) {
        平台::Log::warn("工作台脚本没有找到打开工作台按钮");
        return;
    }
    绑定的按钮 = 链接->打开工作台按钮;
    // The handler holds a handle to the zone instead of a bare pointer, so a press after the zone
    // is gone does nothing.
    绑定编号 = 绑定的按钮->add_click_handler([自身 = self()] {
        if (auto* 区 = 自身.get()) 区->打开工作台();
    });
}

void 工作台脚本::on_trigger_enter(平台::Collider& 其他) {
    if (其他.object().tag() != "玩家") return;
    清理失效区域();
    const auto 自身 = self();
    if (std::find(玩家所在工作台区域.begin(), 玩家所在工作台区域.end(), 自身) == 玩家所在工作台区域.end())
        玩家所在工作台区域.push_back(自身);
    玩家在区域 = true;
    if (auto* 链接 = 数据链接::单列.get())
        if (链接->打开工作台按钮) 链接->打开工作台按钮->object().set_active(true);
}

void 工作台脚本::on_trigger_leave(平台::Collider& 其他) {
    if (其他.object().tag() != "玩家") return;
    离开区域();
}

void 工作台脚本::离开区域() {
    const auto 编号 = id();
    // Dead handles go in the same pass, because one left behind would keep the list non-empty and
    // the button showing. With zones A and B overlapping, leaving A still leaves B in the list, so
    // the button stays; leaving B then hides it.
    std::erase_if(玩家所在工作台区域, [编号](const auto& h) { return !h || h.id() == 编号; });
    玩家在区域 = false;
    if (!玩家所在工作台区域.empty()) return;
    if (auto* 链接 = 数据链接::单列.get())
        if (链接->打开工作台按钮) 链接->打开工作台按钮->object().set_active(false);
}

void 工作台脚本::on_destroy() {
    // The button outlives a burnt-out campfire: a press must not reach this zone any more.
    if (auto* 按钮 = 绑定的按钮.get()) 按钮->remove_click_handler(绑定编号);
    绑定的按钮.reset();
    绑定编号 = 0;
    // Only a zone that held the player may hide the button, and only when no other zone does.
    const bool 曾在区域 = 玩家在区域 || std::any_of(玩家所在工作台区域.begin(), 玩家所在工作台区域.end(),
                                                    [编号 = id()](const auto& h) { return h.id() == 编号; });
    if (曾在区域) {
        离开区域();
    } else {
        const auto 编号 = id();
        std::erase_if(玩家所在工作台区域, [编号](const auto& h) { return !h || h.id() == 编号; });
    }
}

void 工作台脚本::打开工作台() {
    auto* 链接 = 数据链接::单列.get();
    if (!链接 || !链接->工作台背景) {
        平台::Log::warn("没有烹饪面板，无法打开工作台");
        return;
    }
    链接->工作台背景->object().set_active(true);
    火堆方法();
}

void 工作台脚本::火堆方法() {
    auto* 链接 = 数据链接::单列.get();
    if (!链接) return;
    auto* 面板 = 链接->工作台背景 ? &链接->工作台背景->object() : nullptr;
    auto* 父级 = 链接->工作台按钮父物体.get();
    auto* 包 = 链接->背包.get();
    // Children already marked for destruction are passed over, so two rebuilds in quick succession
    // do not destroy the same entry twice.
    if (父级)
        for (const auto& 子 : 父级->children())
            if (子->alive() && !子->marked_for_destruction()) 平台::engine().destroy(子.get());
    // The two lists run in parallel: index i in both belongs to the same entry. They are cleared
    // before the backpack check, so a missing backpack leaves them empty and not stale.
    存储数量.clear();
    物品名称列表.clear();
    if (!包) {
        平台::Log::warn("工作台没有找到背包");
        return;
    }
    for (const auto& 格 : 包->背包物品) {
        if (!格 || !格->物品数据) continue;
        const auto& 数据 = *格->物品数据;
        平台::Log::info("背包物品: " + 数据.名称 + ", 类型: " + 食物类型名(数据.当前食物类型) +
                        ", 数量: " + std::to_string(格->数量));
        if (数据.当前食物类型 != 食物类型::可考 || 格->数量 <= 0) {
            if (auto* 详细 = 子级(面板, "详细信息")) 详细->set_active(false);
            continue;
        }
        物品名称列表.push_back(数据.名称);
        存储数量.push_back(格->数量);
    }
    if (!父级 || !链接->实例化工作台按钮) {
        平台::Log::warn("烹饪面板没有列表或条目模板");
        return;
    }
    for (std::size_t i = 0; i < 物品名称列表.size(); ++i) {
        const std::string 名称 = 物品名称列表[i];
        auto* 条目 = 平台::engine().instantiate(&链接->实例化工作台按钮->object(), 父级);
        条目->set_name(名称);
        if (auto 格 = 第一个同名(*包, 名称)) 设置图标(条目, "图标", 格->物品数据->图标);
        写文本(条目, "名称", 包->显示名(名称));
        写文本(条目, "数量", std::to_string(存储数量[i]));
        if (auto* 按钮 = 条目->get_component<平台::Button>()) {
            按钮->remove_all_click_handlers();
            // The entry remembers a name, not a stack. The stack is looked up again at the press,
            // so an entry whose item has since left the backpack opens nothing.
            按钮->add_click_handler([自身 = self(), 条目按钮 = 平台::Handle<平台::Button>(按钮), 名称] {
                auto* 区 = 自身.get();
                auto* 链 = 数据链接::单列.get();
                if (!区 || !链 || !链->背包) return;
                if (auto 格 = 第一个同名(*链->背包, 名称)) 区->考食物详细信息(条目按钮.get(), 格);
            });
        }
    }
}

void 工作台脚本::考食物详细信息(平台::Button*, const std::shared_ptr<物品>& 格) {
    auto* 链接 = 数据链接::单列.get();
    if (!链接 || !链接->工作台背景 || !格 || !格->物品数据) return;
    auto* 面板 = &链接->工作台背景->object();
    if (auto* 详细 = 子级(面板, "详细信息")) 详细->set_active(true);
    auto* 信息 = 链接->工作台详细信息.get();
    写文本(信息, "名称", 格->物品数据->显示名());
    设置图标(信息, "图标", 格->物品数据->图标);
    auto* 烤对象 = 子级(面板, "详细信息/考食物");
    auto* 烤按钮 = 烤对象 ? 烤对象->get_component<平台::Button>() : nullptr;
    if (!烤按钮) {
        平台::Log::warn("烹饪面板没有\"详细信息/考食物\"按钮");
        return;
    }
    // One roast button serves whichever stack is on display. Without this removal a press would
    // also roast the stacks viewed earlier.
    烤按钮->remove_all_click_handlers();
    // The captured shared pointer keeps the stack object alive even after it leaves the backpack,
    // which is why 考食物方法 checks that the backpack still holds that very object.
    烤按钮->add_click_handler([自身 = self(), 烤 = 平台::Handle<平台::Button>(烤按钮), 格] {
        if (auto* 区 = 自身.get()) 区->考食物方法(烤.get(), 格);
    });
}

void 工作台脚本::考食物方法(平台::Button*, const std::shared_ptr<物品>& 格) {
    auto* 链接 = 数据链接::单列.get();
    auto* 包 = 链接 ? 链接->背包.get() : nullptr;
    if (!包) {
        平台::Log::warn("工作台没有找到背包");
        return;
    }
    // A stack already roasted away (or moved out) since the details were shown roasts nothing.
    const bool 在背包中 = 格 && 格->物品数据 && 格->数量 >= 1 &&
                          std::find(包->背包物品.begin(), 包->背包物品.end(), 格) != 包->背包物品.end();
    if (!在背包中) {
        // Rebuilding drops the entry that no longer has a stack behind it.
        火堆方法();
        return;
    }
    const std::string 产品 = "考" + 格->物品数据->名称;
    // Nothing raw is spent for a roast that cannot arrive.
    if (!包->获取物品数据(产品)) {
        平台::Log::warn("没有烤制后的物品：" + 产品 + "，" + 格->物品数据->名称 + "没有被使用");
        return;
    }
    // Room is checked before anything is spent, so the check is told which stack is about to run
    // out: at quantity 1 that is the stack itself, at quantity 3 it is null, because two units
    // remain in the slot.
    if (!包->能放入(产品, 1, 格->数量 == 1 ? 格.get() : nullptr)) {
        平台::Log::info("背包放不下" + 产品 + "，" + 格->物品数据->名称 + "没有被使用");
        链接->显示提示("背包已满，无法添加物品！");
        return;
    }
    // Using comes before adding, so a last unit has left the backpack by the time its product
    // needs a place.
    包->使用物品(格, 1);
    const bool 已放入 = 包->添加物品(产品, 1);
    if (static_cast<std::int32_t>(存储数量.size()) != 上一次存储数量长度) 平台::Log::info("没有东西了");
    火堆方法();
    // Told the way crafting tells it: the roast otherwise shows up only in the backpack.
    if (已放入) 链接->显示提示("烤好了 " + 包->显示名(产品));
}
