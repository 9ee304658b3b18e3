#include "背包脚本/背包UI.h"

#include <algorithm>

#include "全局UI音效管理.h"
#include "平台/Log.h"
#include "平台/Random.h"
#include "平台/Resources.h"
#include "平台/Time.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Text.h"
#include "更新属性.h"
#include "背包脚本/I建造模式.h"
#include "背包脚本/宝箱.h"
#include "背包脚本/宝箱物品.h"
#include "背包脚本/背包.h"
#include "脚本/存储/数据链接.h"
#include "脚本/存储/新游戏.h"
#include "脚本/属性/玩家属性/玩家属性.h"

namespace {

平台::Text* 文本组件(平台::Object* 对象) {
    return 对象 ? 对象->get_component<平台::Text>() : nullptr;
}

void 写文本(平台::Object* 父级, const char* 路径, const std::string& 文本) {
    if (!父级) return;
    if (auto* t = 文本组件(父级->find_child(路径))) t->set_text(文本);
}

// The cell's count in its corner: the label and its dark backing "数量底" grow leftwards from the
// corner to fit the digits (about 0.6 em each at the label's size), never wider than the cell. A kind
// that never stacks (equipment, torches) shows no count.
void 写数量(平台::Object* 格子, const 物品& 格) {
    if (!格子) return;
    auto* 标签 = 格子->find_child("数量");
    auto* 文本 = 文本组件(标签);
    if (!文本) return;
    const std::string 数字 = std::to_string(格.数量);
    文本->set_text(数字);
    const bool 显示 = 格.数量 != 1 || !格.物品数据 || 格.物品数据->叠加上限 > 1;
    const float 格宽 = 平台::RectTransform::of(*格子).size().x;
    const float 宽 = std::clamp(文本->font_size() * 0.6f * static_cast<float>(数字.size()) + 8.0f, 20.0f,
                                std::max(20.0f, 格宽 - 4.0f));
    for (auto* 对象 : {标签, 格子->find_child("数量底")}) {
        if (!对象) continue;
        auto& 矩形 = 平台::RectTransform::of(*对象);
        矩形.set_size_delta({宽, 矩形.size_delta().y});
        对象->set_active(显示);
    }
}

std::string 模型路径(const 物品数据& 数据) {
    return "装备/" + 数据.名称;
}

} // namespace

// ---------------------------------------------------------------- helpers

玩家属性* 背包UI::玩家() const {
    if (auto* 链接 = 数据链接::单列.get())
        if (auto* 面板 = 链接->更新属性.get())
            if (auto* 属性 = 面板->属性.get()) return 属性;
    // The attribute panel looks the player up from the HUD's start; until then ask by tag.
    if (auto* 对象 = 平台::engine().find_by_tag("玩家")) return 对象->get_component<玩家属性>();
    return nullptr;
}

std::vector<平台::Object*> 背包UI::有效子级(const 平台::Object* 父级) {
    std::vector<平台::Object*> 结果;
    if (!父级) return 结果;
    for (const auto& 子 : 父级->children())
        if (子->alive() && !子->marked_for_destruction()) 结果.push_back(子.get());
    return 结果;
}

bool 背包UI::是装备类(const 物品& 格) {
    return 格.物品数据 && (格.物品数据->类型 == 物品类型::装备 || 格.物品数据->类型 == 物品类型::火把);
}

bool 背包UI::仍在背包中(const std::shared_ptr<物品>& 格) const {
    if (!格 || !格->物品数据 || 格->数量 < 1 || !背包) return false;
    const auto& 列表 = 背包->背包物品;
    return std::find(列表.begin(), 列表.end(), 格) != 列表.end();
}

void 背包UI::隐藏详细信息() {
    if (物品详细信息) 物品详细信息->set_active(false);
    详细信息中的物品.reset();
}

平台::Object* 背包UI::详细信息子级(const char* 路径) const {
    return 物品详细信息 ? 物品详细信息->find_child(路径) : nullptr;
}

平台::Button* 背包UI::详细信息按钮(const char* 路径) const {
    auto* 对象 = 详细信息子级(路径);
    return 对象 ? 对象->get_component<平台::Button>() : nullptr;
}

void 背包UI::显示子级(const char* 路径, bool 显示) const {
    if (auto* 对象 = 详细信息子级(路径)) 对象->set_active(显示);
}

背包UI::装备栏 背包UI::栏位(装备部位 部位) const {
    switch (部位) {
    case 装备部位::头:
        return {头部位置.get(), 头图标.get(), 0};
    case 装备部位::铠甲:
        // The body position carries one child of its own; armour hangs beside it.
        return {身体位置.get(), 身体图标.get(), 1};
    case 装备部位::武器:
    default:
        return {武器位置.get(), 武器图标.get(), 0};
    }
}

void 背包UI::设置图标(平台::Image* 图像, const std::string& 图标) {
    if (!图像) return;
    图像->set_sprite(平台::Resources::load_sprite(图标));
}

// ---------------------------------------------------------------- grid

void 背包UI::更新背包UI(const std::vector<std::shared_ptr<物品>>& 物品列表) {
    auto* 容器 = 背包容器.get();
    if (!容器) {
        平台::Log::warn("背包UI没有设置背包容器");
        return;
    }
    for (auto* 子 : 有效子级(容器))
        平台::engine().destroy(子);
    if (!物品UIPrefab) {
        平台::Log::warn("背包UI没有设置物品UIPrefab");
        return;
    }
    // A copy: a click handler may change the backpack while a later redraw walks it.
    const auto 列表 = 物品列表;
    for (const auto& 格 : 列表) {
        if (!格 || !格->物品数据 || 格->数量 < 1) continue;
        auto* 格子 = 平台::engine().instantiate(物品UIPrefab.get(), 容器);
        const auto& 数据 = *格->物品数据;
        写文本(格子, "名称", 数据.显示名());
        写数量(格子, *格);
        if (auto* 图标 = 格子->find_child("图标")) 设置图标(图标->get_component<平台::Image>(), 数据.图标);
        写文本(格子, "是否已装备", 格->是否装备 && 数据.类型 == 物品类型::装备 ? "已装备" : "");
        if (auto* 按钮 = 格子->get_component<平台::Button>())
            按钮->add_click_handler([面板 = self(), 格] {
                if (auto* p = 面板.get()) p->背包物品点击(格);
            });
    }
}

void 背包UI::背包物品点击(const std::shared_ptr<物品>& 格) {
    当前选中宝箱物品 = false;
    是宝箱物品 = false;
    当前选中物品 = 格;
    物品详细信息方法(格);
}

void 背包UI::宝箱物品点击(const std::shared_ptr<物品>& 格) {
    当前选中宝箱物品 = true;
    是宝箱物品 = true;
    当前选中物品 = 格;
    物品详细信息方法(格);
}

// ---------------------------------------------------------------- detail view

void 背包UI::物品详细信息方法(const std::shared_ptr<物品>& 格) {
    if (!格 || !格->物品数据 || !物品详细信息) return;
    全局UI音效管理::播放点击音效();
    物品详细信息->set_active(true);
    详细信息中的物品 = 格;
    填写详细信息(*格->物品数据);
    绑定行动(格);
    绑定存取(格);
    // A chest's stack offers only "取出": nothing of it can be used or worn before it comes out.
    显示行动(是宝箱物品 ? 行动按钮{} : 可用的行动(*格));
}

void 背包UI::填写详细信息(const 物品数据& 数据) {
    if (auto* 图标 = 详细信息子级("图标")) 设置图标(图标->get_component<平台::Image>(), 数据.图标);
    写文本(物品详细信息.get(), "名称", 数据.显示名());
    写文本(物品详细信息.get(), "描述", 数据.描述);
}

背包UI::行动按钮 背包UI::可用的行动(const 物品& 格) {
    行动按钮 行动;
    switch (格.物品数据->类型) {
    case 物品类型::装备:
    case 物品类型::火把:
        行动.装备 = !格.是否装备;
        行动.卸载 = 格.是否装备;
        break;
    case 物品类型::资源:
        break;
    case 物品类型::建筑物:
    case 物品类型::可种植:
        行动.建造 = true;
        break;
    case 物品类型::消耗品:
    case 物品类型::杂项:
    case 物品类型::宝箱:
    case 物品类型::货币:
        行动.使用 = true;
        break;
    }
    return 行动;
}

void 背包UI::绑定按钮(const char* 路径, const std::shared_ptr<物品>& 格, 详细信息动作 动作) {
    auto* 按钮 = 详细信息按钮(路径);
    if (!按钮) return;
    按钮->remove_all_click_handlers();
    按钮->add_click_handler([面板 = self(), 格, 动作] {
        if (auto* p = 面板.get()) 动作(*p, 格);
    });
}

void 背包UI::绑定行动(const std::shared_ptr<物品>& 格) {
    const auto 类型 = 格->物品数据->类型;
    // Only a building or a seed rebinds "建造"; for other kinds it stays hidden with its old handler.
    if (类型 == 物品类型::建筑物 || 类型 == 物品类型::可种植) {
        写文本(物品详细信息.get(), "建造/名称", 类型 == 物品类型::建筑物 ? "建造" : "种植");
        绑定按钮("建造", 格, [](背包UI& p, const std::shared_ptr<物品>& g) { p.开始建造(g, 1); });
    }
    绑定按钮("装备", 格, [](背包UI& p, const std::shared_ptr<物品>& g) { p.装备方法(g); });
    绑定按钮("卸载装备", 格, [](背包UI& p, const std::shared_ptr<物品>& g) { p.卸载装备方法(g); });
    绑定按钮("丢弃按钮/背景/确认", 格, [](背包UI& p, const std::shared_ptr<物品>& g) { p.丢弃物品(g); });
    if (类型 == 物品类型::宝箱)
        绑定按钮("使用", 格, [](背包UI& p, const std::shared_ptr<物品>& g) { p.使用宝箱(g, 1); });
    else
        绑定按钮("使用", 格, [](背包UI& p, const std::shared_ptr<物品>& g) { p.使用方法(g, 1); });
}

void 背包UI::绑定存取(const std::shared_ptr<物品>& 格) {
    显示子级("取出", 是宝箱物品);
    显示子级("存入", !是宝箱物品);
    if (是宝箱物品)
        绑定按钮("取出", 格, [](背包UI& p, const std::shared_ptr<物品>& g) { p.从宝箱取出物品(g); });
    else
        绑定按钮("存入", 格, [](背包UI& p, const std::shared_ptr<物品>& g) { p.存入物品到宝箱(g); });
}

void 背包UI::显示行动(const 行动按钮& 行动) {
    显示子级("使用", 行动.使用);
    显示子级("装备", 行动.装备);
    显示子级("卸载装备", 行动.卸载);
    显示子级("建造", 行动.建造);
}

// ---------------------------------------------------------------- item actions

void 背包UI::使用方法(const std::shared_ptr<物品>& 格, std::int32_t 数量) {
    if (!仍在背包中(格)) return 隐藏详细信息();
    if (auto* 属性 = 玩家()) {
        属性->饥饿值 += 格->物品数据->回复饥饿;
        属性->生命值 += 格->物品数据->回复生命;
    } else {
        平台::Log::warn("没有找到玩家属性，食物没有效果");
    }
    const std::string 名称 = 格->物品数据->显示名();
    const bool 是食物 = 格->物品数据->回复饥饿 > 0.0f;
    背包->使用物品(格, 数量);
    更新背包UI(背包->背包物品);
    if (格->数量 <= 0) 隐藏详细信息();
    显示提示((是食物 ? "吃了 " : "使用了 ") + 名称, 1.0f);
}

void 背包UI::丢弃物品(const std::shared_ptr<物品>& 格) {
    if (!仍在背包中(格)) return 隐藏详细信息();
    if (格->是否装备 && 是装备类(*格)) 卸载装备方法(格);
    隐藏详细信息();
    const std::string 名称 = 格->物品数据->显示名();
    背包->移除物品(格);
    更新背包UI(背包->背包物品);
    显示提示("丢弃了 " + 名称, 1.0f);
}

void 背包UI::开始建造(const std::shared_ptr<物品>& 格, std::int32_t 数量) {
    if (!仍在背包中(格)) return 隐藏详细信息();
    // Build mode answers first: while it places a preview, or cannot place this item, nothing is used.
    auto* 建造 = 平台::engine().find_component<I建造模式>();
    if (!建造) {
        平台::Log::warn("没有建造系统，无法开始建造：" + 格->物品数据->名称);
        return;
    }
    if (!建造->可以开始建造(*格->物品数据) || !建造->开始建造(格->物品数据)) return;

    if (auto* 新游戏实例 = 新游戏::单列.get()) 新游戏实例->旋转灵敏度 = 0.0f;
    格->使用(数量);
    if (auto* 按钮 = 建造->建造按钮对象()) 写文本(按钮, "名称", 格->物品数据->名称);
    if (auto* 窗口 = object().find_child("背包的子级")) 窗口->set_active(false);
    平台::Time::set_scale(1.0f);
    if (格->数量 <= 0) {
        隐藏详细信息();
        背包->移除物品(格);
    }
    更新背包UI(背包->背包物品);
}

void 背包UI::使用宝箱(const std::shared_ptr<物品>& 格, std::int32_t) {
    if (!仍在背包中(格)) return 隐藏详细信息();
    // One chest per opening, whatever the caller asks and whatever the consumable flag says: the
    // stack never loses two, and what is left of it is never marked equipped.
    const auto& 数据 = *格->物品数据;
    // The goods are drawn first, so the room check sees exactly what would arrive.
    std::vector<std::pair<std::string, std::int32_t>> 所得;
    if (数据.宝箱当前等介 == 宝箱等介::普通) {
        for (const auto& 条目 : 宝箱系统::宝箱物品::获取多个随机物品()) {
            if (条目.名称 == 宝箱系统::宝箱物品::无物品) continue;
            const std::int32_t 下限 = std::min(条目.最小数量, 条目.最大数量);
            const std::int32_t 上限 = std::max(条目.最小数量, 条目.最大数量);
            所得.emplace_back(条目.名称, 平台::Random::range_int(下限, 上限 + 1));
        }
    }
    // The chest's own slot is free when this opening empties its stack.
    if (!背包->能全部放入(所得, 格->数量 == 1 ? 格.get() : nullptr)) {
        平台::Log::info("背包放不下宝箱里的物品，宝箱没有打开：" + 数据.名称);
        if (auto* 链接 = 数据链接::单列.get())
            链接->显示提示("背包已满，无法添加物品！");
        else
            平台::Log::warn("背包已满，无法添加物品！");
        return;
    }
    格->数量 -= 1;
    if (格->数量 < 1) {
        隐藏详细信息();
        背包->移除物品(格);
    }
    for (const auto& [名称, 个数] : 所得)
        if (个数 > 0) 背包->添加物品(名称, 个数);
    if (auto* 属性 = 玩家()) {
        属性->饥饿值 += 数据.回复饥饿;
        属性->生命值 += 数据.回复生命;
    }
    更新背包UI(背包->背包物品);
}

void 背包UI::存入物品到宝箱(const std::shared_ptr<物品>& 格) {
    if (!仍在背包中(格)) return 隐藏详细信息();
    auto* 箱 = 当前宝箱.get();
    if (!箱) {
        显示提示("需要打开箱子", 0.7f);
        return;
    }
    // A full chest refuses before anything changes: an equipped item stays equipped.
    if (箱->已满()) {
        显示提示("这个箱子满了", 0.7f);
        return;
    }
    if (格->是否装备 && 是装备类(*格)) 卸载装备方法(格);
    箱->添加物品(格, 格->数量);
    背包->移除物品(格);
    更新背包UI(背包->背包物品);
    更新宝箱UI(箱->宝箱物品列表);
    隐藏详细信息();
}

void 背包UI::从宝箱取出物品(const std::shared_ptr<物品>& 格) {
    auto* 箱 = 当前宝箱.get();
    if (!箱) return 隐藏详细信息();
    // Only a stack of the open chest, and one that still holds something, can come out.
    if (!格 || !格->物品数据 || 格->数量 < 1 || !箱->包含(格) || !背包) return 隐藏详细信息();
    const std::string& 名称 = 格->物品数据->名称;
    // The stack stays in the chest unless the backpack takes all of it.
    if (!背包->能放入(名称, 格->数量)) {
        if (auto* 链接 = 数据链接::单列.get())
            链接->显示提示("背包已满，无法添加物品！");
        else
            平台::Log::warn("背包已满，无法添加物品！");
        return;
    }
    背包->添加物品(名称, 格->数量);
    箱->移除物品(格);
    更新背包UI(背包->背包物品);
    更新宝箱UI(箱->宝箱物品列表);
    隐藏详细信息();
}

void 背包UI::打开宝箱(::宝箱* 箱) {
    // A detail view showing a stack of the previous chest must not take it out of this one.
    if (是宝箱物品) 隐藏详细信息();
    当前宝箱 = 平台::Handle<::宝箱>(箱);
    if (箱) 更新宝箱UI(箱->宝箱物品列表);
    当前选中宝箱物品 = false;
    是宝箱物品 = false;
}

void 背包UI::更新宝箱UI(const std::vector<std::shared_ptr<物品>>& 物品列表) {
    auto* 容器 = 宝箱容器.get();
    if (!容器) {
        平台::Log::warn("背包UI没有设置宝箱容器");
        return;
    }
    for (auto* 子 : 有效子级(容器))
        平台::engine().destroy(子);
    if (!物品UIPrefab) return;
    const auto 列表 = 物品列表;
    for (const auto& 格 : 列表) {
        if (!格 || !格->物品数据) continue;
        auto* 格子 = 平台::engine().instantiate(物品UIPrefab.get(), 容器);
        const auto& 数据 = *格->物品数据;
        if (auto* 图标 = 格子->find_child("图标")) 设置图标(图标->get_component<平台::Image>(), 数据.图标);
        写数量(格子, *格);
        写文本(格子, "名称", 数据.显示名());
        if (auto* 按钮 = 格子->get_component<平台::Button>())
            按钮->add_click_handler([面板 = self(), 格] {
                if (auto* p = 面板.get()) p->宝箱物品点击(格);
            });
    }
}

// ---------------------------------------------------------------- hints

void 背包UI::显示提示(const std::string& 文本, float 秒) {
    if (auto* t = 文本组件(提示.get())) t->set_text(文本);
    start_routine(延迟隐藏(秒));
}

平台::Routine 背包UI::延迟隐藏(float 秒) {
    auto 框 = 提示;
    if (框) 框->set_active(true);
    co_await 平台::WaitReal(秒);
    if (框) 框->set_active(false);
}

// ---------------------------------------------------------------- equipment

void 背包UI::增加属性(const 物品& 格) {
    auto* 属性 = 玩家();
    if (!属性 || !格.物品数据) return;
    属性->攻击 += 格.物品数据->攻击;
    属性->防御 += 格.物品数据->防御;
    // The health bonus raises the maximum with it: health is held at the maximum every frame, so a
    // bonus on current health alone was lost at full health and taken away again on unequip.
    属性->最大生命 += 格.物品数据->生命;
    属性->生命值 += 格.物品数据->生命;
}

void 背包UI::更新属性(const 物品& 格) {
    auto* 属性 = 玩家();
    if (!属性 || !格.物品数据) return;
    const auto& 数据 = *格.物品数据;
    属性->攻击 -= 数据.攻击;
    // A weapon gave only its attack, so only that goes back.
    if (数据.装备类型 == 装备部位::武器) return;
    属性->防御 -= 数据.防御;
    属性->最大生命 -= 数据.生命;
    // Taking a helmet or armour off never kills: health stays at 1 at least (or where it was, if lower).
    if (属性->生命值 >= 1.0f) 属性->生命值 = std::max(1.0f, 属性->生命值 - 数据.生命);
    属性->生命值 = std::min(属性->生命值, std::max(属性->最大生命, 1.0f));
}

template <class F> 背包UI::穿戴结果 背包UI::穿戴(const 物品& 格, const char* 动作, F&& 穿上前) {
    const auto& 数据 = *格.物品数据;
    const auto 栏 = 栏位(数据.装备类型);
    if (!栏.位置) {
        平台::Log::warn(std::string("没有找到装备位置，无法") + 动作 + "：" + 数据.名称);
        return 穿戴结果::没有位置;
    }
    if (有效子级(栏.位置).size() > 栏.自带子级) return 穿戴结果::位置已占用;
    auto* 模型 = 平台::Resources::load(模型路径(数据));
    if (!模型) {
        平台::Log::error("找不到装备模型：" + 模型路径(数据) + "，无法" + 动作);
        return 穿戴结果::没有模型;
    }
    穿上前();
    平台::engine().instantiate(模型, 栏.位置);
    if (栏.图标) {
        设置图标(栏.图标, 数据.图标);
        栏.图标->set_color(装备颜色);
    }
    return 穿戴结果::已穿上;
}

void 背包UI::装备方法(const std::shared_ptr<物品>& 格) {
    if (!仍在背包中(格)) return 隐藏详细信息();
    if (!是装备类(*格) || 格->是否装备) return;
    const auto 结果 = 穿戴(*格, "装备", [&] {
        格->是否装备 = true;
        const auto& 数据 = *格->物品数据;
        if (数据.装备类型 == 装备部位::武器) {
            if (auto* 属性 = 玩家()) 属性->攻击 += 数据.攻击;
        } else {
            增加属性(*格);
        }
    });
    if (结果 == 穿戴结果::位置已占用 || 结果 == 穿戴结果::没有模型) 显示提示("请卸载装备", 1.0f);
    if (结果 != 穿戴结果::已穿上) return;
    物品详细信息方法(格);
    更新背包UI(背包->背包物品);
    显示提示("装备了 " + 格->物品数据->显示名(), 1.0f);
}

void 背包UI::卸载装备方法(const std::shared_ptr<物品>& 格) {
    if (!仍在背包中(格)) return 隐藏详细信息();
    if (!是装备类(*格) || !格->是否装备) return;
    const auto 栏 = 栏位(格->物品数据->装备类型);
    if (栏.图标) {
        栏.图标->set_sprite(nullptr);
        栏.图标->set_color(空位颜色);
    }
    const auto 子级 = 有效子级(栏.位置);
    if (子级.size() > 栏.自带子级) 平台::engine().destroy(子级[栏.自带子级]);
    更新属性(*格);
    格->是否装备 = false;
    if (详细信息中的物品 == 格) {
        显示子级("装备", true);
        显示子级("卸载装备", false);
    }
    更新背包UI(背包->背包物品);
}

void 背包UI::耐久度消耗(const std::shared_ptr<物品>& 格) {
    格->耐久度 -= 格->消耗速度 * 平台::Time::delta();
    if (格->耐久度 > 0.0f) return;
    卸载装备方法(格);
    背包->移除物品(格);
    更新背包UI(背包->背包物品);
}

void 背包UI::重建装备() {
    if (!背包) return;
    for (const auto& 格 : 背包->背包物品) {
        if (!格 || !格->是否装备) continue;
        if (!是装备类(*格)) {
            格->是否装备 = false;
            continue;
        }
        // The attributes were saved with the equipment on, so nothing is added back.
        switch (穿戴(*格, "还原装备", [] {})) {
        case 穿戴结果::位置已占用:
            // One item per slot: a second one saved as worn goes back to the backpack unworn.
            平台::Log::warn("装备位置已被占用，不再还原：" + 格->物品数据->名称);
            格->是否装备 = false;
            break;
        case 穿戴结果::没有模型:
            // Without its model the slot reads as free: a stack left marked worn would let a second
            // item into the same slot. It goes back to the backpack unworn, as above.
            格->是否装备 = false;
            break;
        case 穿戴结果::没有位置:
        case 穿戴结果::已穿上:
            break;
        }
    }
}

// ---------------------------------------------------------------- hooks

void 背包UI::on_start() {
    auto 找 = [](const char* 标签) { return 平台::Handle<平台::Object>(平台::engine().find_by_tag(标签)); };
    身体位置 = 找("身体");
    头部位置 = 找("头部");
    武器位置 = 找("武器位置");
    auto* 新游戏实例 = 新游戏::单列.get();
    if (新游戏实例 && 新游戏实例->是否有存档) {
        重建装备();
        if (背包) 更新背包UI(背包->背包物品);
    }
}

void 背包UI::on_frame() {
    if (!背包) return;
    // Find the burning torch first: burning out removes it from the list being walked.
    std::shared_ptr<物品> 火把;
    for (const auto& 格 : 背包->背包物品)
        if (格 && 格->物品数据 && 格->物品数据->类型 == 物品类型::火把 && 格->是否装备) {
            火把 = 格;
            break;
        }
    if (火把) 耐久度消耗(火把);
}
