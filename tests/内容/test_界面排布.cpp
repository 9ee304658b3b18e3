// Where the HUD and the panels land at every screen shape of the layout tests (landscape phone
// reference, full HD, a 20:9 phone, a near-square window and a phone held upright), as the game
// builds them with the touch controls: nothing the player presses overlaps another control,
// everything stays on the screen, on a phone every touched control is at least 48 pixels across,
// the hint lines fit their boxes; with a panel open the goal hint, the toasts and the refusals
// keep clear of the HUD's top bar and of the panel, one toast at a time; panels over others are
// opaque.
#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "内容/物品目录.h"
#include "内容/画布缩放.h"
#include "平台/App.h"
#include "平台/input/Input.h"
#include "平台/text/Font.h"
#include "平台/text/GlyphAtlas.h"
#include "平台/text/TextLayout.h"
#include "平台/ui/Button.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Text.h"
#include "平台/ui/UiSystem.h"
#include "support/游戏/屏幕尺寸.h"
#include "support/游戏/世界测试工具.h"
#include "support/游戏/测试工具.h"
#include "脚本/UI/游戏场景UI.h"
#include "脚本/UI/提示道.h"
#include "脚本/玩家/按键操控.h"
#include "脚本/UI/首个目标提示.h"
#include "脚本/存储/数据链接.h"
#include "脚本/脚本优化/对象池.h"

namespace {

using 平台::Object;
using 平台::UiRect;

using 测试::写;
using 尺寸 = 测试::屏幕尺寸;

class 界面排布 : public 测试::游戏测试, public ::testing::WithParamInterface<尺寸> {
  protected:
    void SetUp() override {
        测试::游戏测试::SetUp();
        平台::AppOptions 选项;
        选项.touch = 触控;
        平台::set_app_options(选项);
        平台::Input::get().set_screen_size(GetParam().宽, GetParam().高);
        平台::UiSystem::get();
    }
    void TearDown() override {
        平台::set_app_options(平台::AppOptions{});
        测试::游戏测试::TearDown();
    }
    UiRect 屏幕() const { return {{0, 0}, {float(GetParam().宽), float(GetParam().高)}}; }
    Object* 找(const std::string& 路径) {
        auto* o = engine().find_by_path("画布/" + 路径);
        EXPECT_NE(o, nullptr) << 路径;
        return o;
    }
    static UiRect 矩形(const Object* o) {
        平台::UiSystem::get().layout();
        return o->get_component<平台::RectTransform>()->world_rect();
    }
    static bool 在内(const UiRect& a, const UiRect& b) { return 测试::在内(a, b); }
    static bool 相交(const UiRect& a, const UiRect& b) { return 测试::相交(a, b); }
    // The named parts lie on the screen and apart; those marked as pressed are finger-sized.
    struct 部分 {
        std::string 路径;
        bool 按的 = true;
    };
    void 互不重叠(const std::vector<部分>& 部分们) {
        std::vector<UiRect> 框;
        for (const auto& p : 部分们) {
            auto* o = 找(p.路径);
            ASSERT_NE(o, nullptr);
            ASSERT_TRUE(o->active_in_hierarchy()) << p.路径;
            框.push_back(矩形(o));
            EXPECT_TRUE(在内(框.back(), 屏幕())) << p.路径 << " " << 写(框.back());
            if (p.按的 && GetParam().手机) {
                EXPECT_GE(框.back().size().x, 47.5f) << p.路径;
                EXPECT_GE(框.back().size().y, 47.5f) << p.路径;
            }
        }
        for (size_t i = 0; i < 框.size(); ++i)
            for (size_t j = i + 1; j < 框.size(); ++j)
                EXPECT_FALSE(相交(框[i], 框[j]))
                    << 部分们[i].路径 << " " << 写(框[i]) << " over " << 部分们[j].路径 << " " << 写(框[j]);
    }
    // Every active button of a panel: inside the panel, finger-sized and apart from the others.
    void 面板按钮(const std::string& 路径) {
        auto* 面板 = 找(路径);
        ASSERT_NE(面板, nullptr);
        ASSERT_TRUE(面板->active_in_hierarchy()) << 路径;
        const UiRect 框 = 矩形(面板);
        EXPECT_TRUE(在内(框, 屏幕())) << 路径 << " " << 写(框);
        std::vector<const 平台::Button*> 按钮们;
        收集(面板, 按钮们);
        ASSERT_FALSE(按钮们.empty()) << 路径;
        for (size_t i = 0; i < 按钮们.size(); ++i) {
            const UiRect a = 矩形(&按钮们[i]->object());
            const std::string 名 = 按钮们[i]->object().name();
            EXPECT_TRUE(在内(a, 框)) << 路径 << "/" << 名 << " " << 写(a);
            if (GetParam().手机) {
                EXPECT_GE(std::min(a.size().x, a.size().y), 47.5f) << 路径 << "/" << 名;
            }
            for (size_t j = i + 1; j < 按钮们.size(); ++j)
                EXPECT_FALSE(相交(a, 矩形(&按钮们[j]->object())))
                    << 路径 << ": " << 名 << " over " << 按钮们[j]->object().name();
        }
    }
    static void 收集(const Object* o, std::vector<const 平台::Button*>& out) {
        for (auto& c : o->children()) {
            if (!c->active_self()) continue;
            if (auto* b = c->get_component<平台::Button>()) out.push_back(b);
            收集(c.get(), out);
        }
    }
    // The text as drawn, laid out as the renderer lays it out; none when it is not drawn.
    std::optional<std::pair<平台::UiDrawItem, 平台::TextLayout::Result>> 排出(const Object* 文本对象) {
        auto* 字体 = 平台::Font::game_font();
        EXPECT_NE(字体, nullptr) << 平台::Font::missing_font_message();
        if (!字体) return std::nullopt;
        for (auto& i : 画面())
            if (i.object == 文本对象) {
                平台::GlyphAtlas 字图(256, 2048);
                平台::TextLayout::Style 样式;
                样式.pixel_size = static_cast<int>(std::lround(i.font_size));
                样式.wrap = i.wrap;
                样式.h_align = 平台::TextLayout::HAlign::Center;
                auto 排 = 平台::TextLayout::layout(*字体, 字图, i.runs, i.rect.size(), 样式);
                return std::pair{i, std::move(排)};
            }
        return std::nullopt;
    }
    std::vector<平台::UiDrawItem> 画面() {
        std::vector<平台::UiDrawItem> 项;
        平台::UiSystem::get().layout();
        平台::UiSystem::get().collect_draw_list(项);
        return 项;
    }
    // What of an object's subtree shows (drawn with some colour), as rectangles.
    std::vector<UiRect> 看得见(const Object* 根) {
        std::vector<UiRect> out;
        for (auto& i : 画面()) {
            bool 在下 = false;
            for (const Object* o = i.object; o && !在下; o = o->parent())
                在下 = o == 根;
            const float a = i.kind == 平台::UiDrawItem::Kind::Text && !i.runs.empty() ? i.runs.front().color.a
                                                                                      : i.color.a;
            if (在下 && a > 0.01f) out.push_back(i.rect);
        }
        return out;
    }
    // A panel that stands over others hides them: its own ground is drawn fully opaque.
    void 不透明(const Object* 面板) {
        bool 画了 = false;
        for (auto& i : 画面())
            if (i.object == 面板 && i.kind == 平台::UiDrawItem::Kind::Image) {
                画了 = true;
                EXPECT_GE(i.color.a, 0.999f) << 面板->name();
            }
        EXPECT_TRUE(画了) << 面板->name();
    }
    // The text as drawn fits its box: laid out at its drawn size, it is no wider and no taller.
    void 放得下(const Object* 文本对象, const std::string& 内容) {
        auto* 文本 = const_cast<Object*>(文本对象)->get_component<平台::Text>();
        ASSERT_NE(文本, nullptr);
        文本->set_text(内容);
        auto* 字体 = 平台::Font::game_font();
        ASSERT_NE(字体, nullptr) << 平台::Font::missing_font_message();
        std::vector<平台::UiDrawItem> 项;
        平台::UiSystem::get().layout();
        平台::UiSystem::get().collect_draw_list(项);
        bool 画了 = false;
        for (auto& i : 项)
            if (i.object == 文本对象) {
                画了 = true;
                平台::GlyphAtlas 字图(256, 2048);
                平台::TextLayout::Style 样式;
                样式.pixel_size = static_cast<int>(std::lround(i.font_size));
                样式.wrap = i.wrap;
                auto 排 = 平台::TextLayout::layout(*字体, 字图, i.runs, i.rect.size(), 样式);
                EXPECT_LE(排.size.x, i.rect.size().x + 0.5f) << 内容;
                EXPECT_LE(排.size.y, i.rect.size().y + 0.5f) << 内容 << " (" << 排.line_count << " lines)";
                EXPECT_TRUE(在内(i.rect, 屏幕())) << 内容;
            }
        EXPECT_TRUE(画了) << 内容;
    }
    void 掉各种(int n) {
        const 平台::Vec3 p = engine().find_by_tag("玩家")->position();
        const auto& 表 = 内容::世界模板::拾取物表();
        for (int i = 0; i < n && i < static_cast<int>(表.size()); ++i)
            对象池::单列->获取对象(内容::世界模板::拾取物(表[i].模板名), p + 平台::Vec3(0.05f * i, 0.3f, 0),
                                   平台::Quat(1, 0, 0, 0));
        step(10);
    }
    bool 触控 = true;
};

TEST_P(界面排布, HUD的顶栏拾取列表和触控按钮互不遮挡) {
    进入游戏(false);
    step();
    掉各种(6);
    玩家().饥饿值 = 玩家().最大饥饿值 * 0.1f; // the warning shows
    找("打开工作台按钮")->set_active(true);
    step();
    互不重叠({{"状态栏/血量背景", false},
              {"状态栏/饥饿背景", false},
              {"状态栏/饥饿警告", false},
              {"时间面板", false},
              {"属性按钮"},
              {"打开商店按钮"},
              {"打开背包按钮"},
              {"返回菜单按钮"},
              {"打开工作台按钮"},
              {"首个目标提示", false},
              {"入夜提醒", false},
              {"物品显示"},
              {"摇杆"},
              {"攻击按钮"},
              {"跳跃按钮"}});
    for (const char* 名 : {"时间文本", "日期文本", "季节文本"})
        EXPECT_TRUE(在内(矩形(找(std::string("时间面板/") + 名)), 矩形(找("时间面板")))) << 名;
    for (const auto& 行 : 首个目标提示::步骤文本())
        放得下(找("首个目标提示/文本"), 行);
    找("入夜提醒/横幅")->set_active(true);
    for (const char* 行 : {"天快黑了！最近的火堆在你右后方 188 米，快回去",
                           "天快黑了！还没有火堆：快做一个木火堆放下", "暗黑骑士来了！在你右后方 20 米"})
        放得下(找("入夜提醒/横幅/文本"), 行);
}

// Each panel open in turn: the goal hint keeps every step on one line, the hint, a toast and a
// refusal stay on the screen and clear of the top bar and of the panel, and of each other; a burst
// of toasts shows one at a time, and the refusal takes the lane while it is up.
TEST_P(界面排布, 面板打开时目标提示和提示道不挡顶栏和面板) {
    进入游戏(false);
    step();
    找("打开工作台按钮")->set_active(true);
    auto 按 = [&](const std::string& 路径) {
        找(路径)->get_component<平台::Button>()->click();
        step(2);
    };
    struct 情形 {
        const char* 打开;
        const char* 面板;
        const char* 关闭;
    };
    const 情形 情形们[] = {
        {"打开背包按钮", "背包背景/背包的子级", "背包背景/背包的子级/关闭背包按钮"},
        {"打开商店按钮", "商店背景", "商店背景/关闭按钮"},
        {"属性按钮", "属性加点面板", "属性加点面板/关闭"},
        {"", "烹饪背景", ""},
    };
    auto* 道对象 = 找("获得提示父物体");
    auto* 提示框 = 找("物品信息提示框");
    for (const auto& 例 : 情形们) {
        SCOPED_TRACE(例.面板);
        if (*例.打开)
            按(例.打开);
        else
            找(例.面板)->set_active(true);
        step(2);
        auto* 面板 = 找(例.面板);
        ASSERT_TRUE(面板->active_in_hierarchy());
        const UiRect 面板框 = 矩形(面板);
        EXPECT_TRUE(在内(面板框, 屏幕())) << 写(面板框);
        不透明(面板);
        // The top bar as it stands with this panel open.
        std::vector<std::pair<std::string, UiRect>> 顶栏;
        for (const char* 名 : {"状态栏/血量背景", "状态栏/饥饿背景", "时间面板", "属性按钮", "打开商店按钮",
                               "打开背包按钮", "返回菜单按钮", "打开工作台按钮"})
            if (找(名)->active_in_hierarchy()) 顶栏.emplace_back(名, 矩形(找(名)));
        auto 清楚 = [&](const UiRect& r, const std::string& 谁) {
            EXPECT_TRUE(在内(r, 屏幕())) << 谁 << " " << 写(r);
            EXPECT_FALSE(相交(r, 面板框)) << 谁 << " " << 写(r) << " over the panel " << 写(面板框);
            for (const auto& [名, 框] : 顶栏)
                EXPECT_FALSE(相交(r, 框)) << 谁 << " " << 写(r) << " over " << 名 << " " << 写(框);
        };
        const UiRect 提示 = 矩形(找("首个目标提示"));
        清楚(提示, "首个目标提示");
        for (const auto& 行 : 首个目标提示::步骤文本()) {
            放得下(找("首个目标提示/文本"), 行);
            auto 排 = 排出(找("首个目标提示/文本"));
            ASSERT_TRUE(排);
            EXPECT_EQ(排->second.line_count, 1) << 行 << ": never broken in the middle of a phrase";
        }

        // Two toasts at once: one shows, in the lane, clear of all; the other waits.
        for (const char* 名 : {"普通药水", "木头"})
            对象池::单列->获取文本(道对象)->set_text(std::string("获得 <color=red>") + 名 + "</color> *1");
        step(2);
        auto 见 = 看得见(道对象);
        ASSERT_FALSE(见.empty()) << "a toast shows";
        std::vector<UiRect> 条;
        for (auto* 子 : std::vector<Object*>{道对象->children()[0].get(), 道对象->children()[1].get()}) {
            auto 这条 = 看得见(子);
            if (!这条.empty()) 条.push_back(这条.front());
        }
        EXPECT_EQ(条.size(), 1u) << "one toast at a time";
        for (const auto& r : 见)
            清楚(r, "toast");
        EXPECT_FALSE(相交(见.front(), 提示)) << "toast over the goal hint";
        EXPECT_EQ(道对象->get_component<提示道>()->等待数(), 1);

        // A refusal shows in the same lane; the toast waits behind it.
        数据链接::单列->显示提示("货币不够");
        step();
        const UiRect 拒 = 矩形(提示框);
        清楚(拒, "refusal");
        EXPECT_FALSE(相交(拒, 提示)) << "refusal over the goal hint";
        for (auto& 子 : 道对象->children())
            EXPECT_TRUE(看得见(子.get()).empty()) << "no toast under the refusal";
        step_seconds(0.6);
        EXPECT_FALSE(提示框->active_self());
        // The queue drains in real time even while the game stands still.
        for (int i = 0; i < 300 && 道对象->child_count() > 0; ++i)
            step();
        EXPECT_EQ(道对象->child_count(), 0u);

        if (*例.关闭)
            按(例.关闭);
        else
            面板->set_active(false);
        step(2);
        EXPECT_FALSE(面板->active_in_hierarchy());
    }
}

TEST_P(界面排布, 各面板在屏幕内且按钮够大不重叠) {
    进入游戏(false);
    step();
    背包组件().添加物品("肉", 2);
    背包组件().添加物品("木宝箱", 1);
    auto 按 = [&](const std::string& 路径) {
        找(路径)->get_component<平台::Button>()->click();
        step(2);
    };
    按("属性按钮");
    面板按钮("属性加点面板");
    按("属性加点面板/关闭");

    按("打开商店按钮");
    按("商店背景/物品列表/内容/" + 找("商店背景/物品列表/内容")->children().front()->name());
    面板按钮("商店背景");
    for (const char* 名 : {"物品列表", "详细"})
        EXPECT_TRUE(在内(矩形(找(std::string("商店背景/") + 名)), 矩形(找("商店背景")))) << 名;
    EXPECT_FALSE(相交(矩形(找("商店背景/物品列表")), 矩形(找("商店背景/详细"))));
    for (const char* 名 : {"物品图标", "物品名称文本", "物品描述文本", "物品需要价格", "购买按钮"})
        EXPECT_TRUE(在内(矩形(找(std::string("商店背景/") + 名)), 矩形(找("商店背景/详细")))) << 名;
    // The money held, in the title row; each good's price under its name, inside its tile.
    auto* 货币 = 找("商店背景/货币文本");
    EXPECT_EQ(货币->get_component<平台::Text>()->text(), "货币：0");
    EXPECT_TRUE(在内(矩形(货币), 矩形(找("商店背景"))));
    for (const char* 名 : {"标题", "关闭按钮", "物品列表"})
        EXPECT_FALSE(相交(矩形(货币), 矩形(找(std::string("商店背景/") + 名)))) << 名;
    放得下(货币, "货币：2147483647");
    for (auto& 条目 : 找("商店背景/物品列表/内容")->children()) {
        auto* 价格 = 条目->find_child("价格");
        ASSERT_NE(价格, nullptr) << 条目->name();
        std::shared_ptr<const 物品数据> 定义;
        for (const auto& d : 内容::物品目录::全部())
            if (d && d->名称 == 条目->name()) 定义 = d;
        ASSERT_NE(定义, nullptr) << 条目->name();
        EXPECT_EQ(价格->get_component<平台::Text>()->text(), std::to_string(定义->需要价格) + " 货币");
        const UiRect 价 = 矩形(价格), 名 = 矩形(条目->find_child("名称")),
                     图 = 矩形(条目->find_child("图标"));
        EXPECT_TRUE(在内(价, 矩形(条目.get()))) << 条目->name();
        EXPECT_LE(价.max.y, 名.min.y + 0.5f) << 条目->name() << ": the price is under the name";
        EXPECT_LE(名.max.y, 图.min.y + 0.5f) << 条目->name() << ": the name is under the picture";
        EXPECT_TRUE(在内(矩形(条目.get()), 矩形(找("商店背景/物品列表")))) << 条目->name();
    }
    // Buying updates the count at once.
    背包组件().添加物品("货币", 40);
    step();
    EXPECT_EQ(货币->get_component<平台::Text>()->text(), "货币：40");
    按("商店背景/物品列表/内容/普通药水");
    按("商店背景/购买按钮");
    EXPECT_EQ(货币->get_component<平台::Text>()->text(), "货币：35");
    按("商店背景/关闭按钮");

    按("打开背包按钮");
    面板按钮("背包背景/背包的子级");
    按("背包背景/背包的子级/背包格子/内容/" +
       找("背包背景/背包的子级/背包格子/内容")->children().front()->name());
    ASSERT_TRUE(找("背包背景/背包的子级/物品详细信息")->active_self());
    面板按钮("背包背景/背包的子级/物品详细信息");
    // The detail card stands over the recipe card and hides it.
    auto* 配方卡 = 找("背包背景/背包的子级/工作台背景/制作详细信息");
    ASSERT_TRUE(配方卡->active_in_hierarchy());
    EXPECT_TRUE(相交(矩形(配方卡), 矩形(找("背包背景/背包的子级/物品详细信息"))));
    不透明(找("背包背景/背包的子级/物品详细信息"));
    按("背包背景/背包的子级/关闭背包按钮");

    找("烹饪背景")->set_active(true);
    step(2);
    面板按钮("烹饪背景");
    找("烹饪背景")->set_active(false);

    // The build panel stands clear of the touch controls and the pickup list.
    找("建造按钮")->set_active(true);
    找("建造按钮/确认种植按钮")->set_active(false); // building, not planting: one of the two shows
    step();
    找("物品显示")->set_active(true); // shown since the first pickup
    互不重叠({{"建造按钮", false}, {"摇杆"}, {"攻击按钮"}, {"跳跃按钮"}, {"物品显示", false}});
    面板按钮("建造按钮");
    // Near a fire while placing: the cooking button does not stand alone under the holes the
    // backpack and menu buttons leave; it shows again once the building is placed.
    找("打开工作台按钮")->set_active(true);
    按("打开背包按钮"); // hides the backpack and menu buttons; build mode then closes the window
    找("背包背景/背包的子级")->set_active(false);
    ASSERT_FALSE(找("打开背包按钮")->active_self());
    step();
    EXPECT_TRUE(看得见(找("打开工作台按钮")).empty());
    EXPECT_TRUE(看得见(找("背包背景/小提示")).empty()) << "the window's tip line goes with the window";
    const glm::vec2 烤制点 = 矩形(找("打开工作台按钮")).center();
    for (auto& 命中 : 平台::UiSystem::get().hit_test(烤制点))
        EXPECT_NE(命中.object, 找("打开工作台按钮"));
    找("建造按钮")->set_active(false);
    找("打开背包按钮")->set_active(true);
    找("返回菜单按钮")->set_active(true);
    step();
    EXPECT_FALSE(看得见(找("打开工作台按钮")).empty());

    // The return prompt covers the whole top bar, the place of the hidden backpack button too.
    按("返回菜单按钮");
    ASSERT_TRUE(找("返回菜单按钮/背景")->active_self());
    EXPECT_FALSE(找("打开背包按钮")->active_self());
    auto* 顶盖 = 找("返回菜单按钮/背景/顶盖");
    不透明(顶盖);
    for (const char* 名 : {"状态栏", "时间面板", "属性按钮", "打开商店按钮", "返回菜单按钮"})
        EXPECT_TRUE(在内(矩形(找(名)), 矩形(顶盖))) << 名;
    按("返回菜单按钮/背景/返回");
    找("打开工作台按钮")->set_active(false);

    找("游戏结束界面")->set_active(true);
    step();
    面板按钮("游戏结束界面");
    不透明(找("游戏结束界面/框"));
    for (const char* 名 : {"标题", "倒计时文本", "按钮"})
        EXPECT_TRUE(在内(矩形(找(std::string("游戏结束界面/") + 名)), 矩形(找("游戏结束界面/框")))) << 名;
    放得下(找("游戏结束界面/倒计时文本"), 游戏场景UI::倒计时文本(10.0f));
}

TEST_P(界面排布, 菜单和加载画面在屏幕内) {
    内容::注册场景();
    engine().load_scene_now("菜单场景");
    step();
    互不重叠({{"标题", false}, {"开始游戏按钮"}, {"继续游戏按钮"}, {"游戏设置按钮"}, {"退出游戏按钮"}});
    找("游戏设置按钮")->get_component<平台::Button>()->click();
    step();
    面板按钮("游戏设置面板");
    for (const char* 名 : {"框", "滚动条", "音量条"})
        EXPECT_TRUE(在内(矩形(找(std::string("游戏设置面板/") + 名)), 屏幕())) << 名;
    for (const char* 名 : {"标题", "标题阴影"})
        EXPECT_FALSE(相交(矩形(找("游戏设置面板/框")), 矩形(找(名))))
            << "the settings box over the menu's " << 名;
    // Its own parts stand apart inside the box.
    std::vector<UiRect> 部件;
    for (const char* 名 : {"标题", "滚动条", "滚动条/文本", "音量标题", "音量条", "音量条/文本", "返回"}) {
        部件.push_back(矩形(找(std::string("游戏设置面板/") + 名)));
        EXPECT_TRUE(在内(部件.back(), 矩形(找("游戏设置面板/框")))) << 名;
    }
    for (size_t i = 0; i < 部件.size(); ++i)
        for (size_t j = i + 1; j < 部件.size(); ++j)
            EXPECT_FALSE(相交(部件[i], 部件[j])) << i << " over " << j;
    找("游戏设置面板")->set_active(false);
    找("背景")->set_active(true);
    step();
    for (const char* 名 : {"背景/标题", "背景/进度条", "背景/文本"})
        EXPECT_TRUE(在内(矩形(找(名)), 屏幕())) << 名;
}

INSTANTIATE_TEST_SUITE_P(各种屏幕, 界面排布, ::testing::ValuesIn(测试::k屏幕们), 测试::尺寸名);

class 界面排布_键盘 : public 界面排布 {
  public:
    界面排布_键盘() { 触控 = false; }
    按键操控& 操控() { return *engine().find_by_path("画布")->get_component<按键操控>(); }
};

TEST_P(界面排布_键盘, 按键提示放得下且不压着HUD) {
    进入游戏(false);
    step();
    auto* 提示 = 找("按键提示");
    ASSERT_TRUE(提示->active_in_hierarchy());
    const UiRect 框 = 矩形(提示);
    for (const char* 名 : {"状态栏", "时间面板", "返回菜单按钮", "属性按钮", "物品显示", "首个目标提示"})
        EXPECT_FALSE(相交(框, 矩形(找(名)))) << 名;
    // Centred: the strip across the bottom edge and every line of either hint in its middle, no
    // line ending on a separator.
    EXPECT_NEAR(矩形(提示).center().x, 屏幕().center().x, 1.0f);
    EXPECT_NEAR(矩形(找("按键提示底")).center().x, 屏幕().center().x, 1.0f);
    for (const std::string& 内容 : {操控().键盘提示, 操控().手柄提示}) {
        SCOPED_TRACE(内容);
        放得下(提示, 内容);
        auto 排 = 排出(提示);
        ASSERT_TRUE(排);
        const auto& [项, 结果] = *排;
        for (int 行 = 0; 行 < 结果.line_count; ++行) {
            float 左 = 1e9f, 右 = -1e9f;
            char32_t 末 = 0;
            for (const auto& q : 结果.quads)
                if (q.line == 行) {
                    左 = std::min(左, q.min.x);
                    右 = std::max(右, q.max.x);
                    末 = q.character;
                }
            EXPECT_NEAR((左 + 右) * 0.5f, 项.rect.size().x * 0.5f, 3.0f) << "line " << 行;
            EXPECT_NE(末, U'·') << "line " << 行;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(各种屏幕, 界面排布_键盘, ::testing::ValuesIn(测试::k屏幕们), 测试::尺寸名);

// The canvas keeps at least the reference's height on every landscape screen, and a portrait
// phone keeps finger-sized units.
TEST(画布缩放, 横屏至少参考高度而竖屏不缩小) {
    for (const 尺寸& s : 测试::k屏幕们) {
        const glm::vec2 大小 = 内容::画布缩放::画布大小(float(s.宽), float(s.高));
        EXPECT_GE(大小.y, 719.5f) << s.宽 << "x" << s.高;
    }
    EXPECT_NEAR(内容::画布缩放::画布大小(2400, 1080).x, 1600.0f, 0.5f);
    EXPECT_NEAR(内容::画布缩放::画布大小(720, 1280).x, 720.0f, 0.5f);
}

} // namespace
