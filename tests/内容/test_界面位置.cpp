// Where the screens land on the screen, at every screen shape of the layout tests, as the game builds them:
// the gain toast, the pickup list with more buttons than it shows, the backpack grid with more stacks than it
// shows, the detail view beside the grid and the crafting buttons, the first frame of the game scene, and the
// menu's settings panel in front of the menu. Presses go through the real input pipeline (mouse events, the
// UI hit test, drags and the wheel).
#include <sstream>
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "平台/input/Input.h"
#include "平台/text/Font.h"
#include "平台/text/GlyphAtlas.h"
#include "平台/text/TextLayout.h"
#include "平台/ui/Button.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/ScrollRect.h"
#include "平台/ui/Text.h"
#include "平台/ui/UiSystem.h"
#include "support/游戏/屏幕尺寸.h"
#include "support/游戏/世界测试工具.h"
#include "support/游戏/测试工具.h"
#include "脚本/物品/物品交互.h"
#include "脚本/脚本优化/对象池.h"

namespace {

using 平台::Object;
using 平台::UiRect;

using 测试::在内;
using 测试::相交;
using 尺寸 = 测试::屏幕尺寸;

class 界面位置 : public 测试::游戏测试 {
  protected:
    void 设屏幕(尺寸 s) {
        平台::Input::get().set_screen_size(s.宽, s.高);
        平台::UiSystem::get();
    }
    UiRect 屏幕() const {
        const auto& in = 平台::Input::get();
        return {{0, 0}, {static_cast<float>(in.screen_width()), static_cast<float>(in.screen_height())}};
    }
    Object* 找(const std::string& 路径) {
        auto* o = engine().find_by_path("画布/" + 路径);
        EXPECT_NE(o, nullptr) << 路径;
        return o;
    }
    static UiRect 矩形(const Object* o) {
        平台::UiSystem::get().layout();
        return o->get_component<平台::RectTransform>()->world_rect();
    }
    static bool 在下面(const Object* o, const Object* 祖先) {
        for (; o; o = o->parent())
            if (o == 祖先) return true;
        return false;
    }
    // What the player sees of a drawn item: its rectangle cut by its mask.
    static UiRect 可见(const 平台::UiDrawItem& i) {
        if (!i.clipped) return i.rect;
        return {glm::max(i.rect.min, i.clip.min), glm::min(i.rect.max, i.clip.max)};
    }
    std::vector<平台::UiDrawItem> 画面() {
        std::vector<平台::UiDrawItem> out;
        平台::UiSystem::get().collect_draw_list(out);
        return out;
    }
    void 点(glm::vec2 p) {
        auto& in = 平台::Input::get();
        in.inject_mouse_move(p);
        in.inject_mouse_button(0, true);
        step();
        in.inject_mouse_button(0, false);
        step();
    }
    void 点(const Object* o) { 点(矩形(o).center()); }
    void 滚轮(glm::vec2 p, float 格数) {
        auto& in = 平台::Input::get();
        in.inject_mouse_move(p);
        in.inject_mouse_wheel({0, 格数});
        step();
    }
    // Turns the wheel over the view until the element lies wholly inside it (or gives up).
    bool 滚到看见(const Object* 视图, const Object* 元素) {
        for (int i = 0; i < 40; ++i) {
            const UiRect v = 矩形(视图), r = 矩形(元素);
            if (在内(r, v)) return true;
            滚轮(v.center(), r.max.y > v.max.y ? 1.0f : -1.0f);
        }
        return false;
    }
    // n wood pickups dropped where the character stands.
    void 掉木头(int n) {
        const 平台::Vec3 p = engine().find_by_tag("玩家")->position();
        for (int i = 0; i < n; ++i)
            对象池::单列->获取对象(内容::世界模板::拾取物("掉落_木头"), p + 平台::Vec3(0.05f * i, 0.3f, 0),
                                   平台::Quat(1, 0, 0, 0));
        step(10);
    }
    std::vector<Object*> 活动子级(const Object* o) {
        std::vector<Object*> out;
        for (auto& c : o->children())
            if (c->active_self() && !c->marked_for_destruction()) out.push_back(c.get());
        return out;
    }
    // n pickups of n different kinds dropped where the character stands: each kind its own button.
    void 掉各种(int n) {
        const 平台::Vec3 p = engine().find_by_tag("玩家")->position();
        const auto& 表 = 内容::世界模板::拾取物表();
        for (int i = 0; i < n && i < static_cast<int>(表.size()); ++i)
            对象池::单列->获取对象(内容::世界模板::拾取物(表[i].模板名), p + 平台::Vec3(0.05f * i, 0.3f, 0),
                                   平台::Quat(1, 0, 0, 0));
        step(10);
    }
    int 总数() {
        int n = 0;
        for (auto& 格 : 背包组件().背包物品)
            n += 格->数量;
        return n;
    }
    int 数量(const std::string& 名) {
        int n = 0;
        for (auto& 格 : 背包组件().背包物品)
            if (格->物品数据->名称 == 名) n += 格->数量;
        return n;
    }
};

class 界面位置_屏幕 : public 界面位置, public ::testing::WithParamInterface<尺寸> {};

TEST_P(界面位置_屏幕, 拾取后的获得提示在屏幕中央升起) {
    设屏幕(GetParam());
    进入游戏(false);
    step();
    掉木头(1);
    auto* 格子 = 找("物品显示/背景/格子");
    ASSERT_EQ(活动子级(格子).size(), 1u);
    auto* 按钮 = 活动子级(格子).front();
    EXPECT_TRUE(在内(矩形(按钮), 屏幕()));
    点(按钮);
    ASSERT_EQ(数量("木头"), 1) << "collected by a press on its button";

    auto* 父物体 = engine().find_by_tag("获得物品提示父物体");
    auto 提示 = 活动子级(父物体);
    ASSERT_EQ(提示.size(), 1u);
    auto* 文本 = 提示.front()->get_component<平台::Text>();
    EXPECT_EQ(文本->text(), "获得 <color=red>木头</color> *1");
    const UiRect 起 = 矩形(&文本->object());
    EXPECT_TRUE(在内(起, 屏幕())) << 起.min.x << "," << 起.min.y << " – " << 起.max.x << "," << 起.max.y;
    EXPECT_NEAR(起.center().x, 屏幕().center().x, 1.0f);
    EXPECT_NEAR(起.center().y, 矩形(父物体).center().y, 12.0f) << "it has barely begun to rise";
    bool 画了 = false;
    for (auto& i : 画面())
        if (i.object == &文本->object()) {
            画了 = true;
            EXPECT_TRUE(在内(i.rect, 屏幕()));
        }
    EXPECT_TRUE(画了);

    // Halfway through it has risen 50 units and still faces the screen's middle.
    step_seconds(1.0);
    ASSERT_TRUE(文本->object().alive() && !文本->object().marked_for_destruction());
    const UiRect 中 = 矩形(&文本->object());
    const float 每单位 = 文本->object().lossy_scale().y;
    EXPECT_NEAR(中.center().y - 起.center().y, 50.0f * 每单位, 4.0f * 每单位);
    EXPECT_TRUE(在内(中, 屏幕()));
}

TEST_P(界面位置_屏幕, 拾取列表多于一屏时每个按钮都能滚到并按下) {
    设屏幕(GetParam());
    进入游戏(false);
    step();
    掉各种(12);
    auto* 视图 = 找("物品显示/背景");
    auto* 格子 = 找("物品显示/背景/格子");
    ASSERT_EQ(活动子级(格子).size(), 12u);
    const UiRect v = 矩形(视图);
    EXPECT_TRUE(在内(矩形(找("物品显示")), 屏幕()));
    EXPECT_TRUE(在内(v, 屏幕()));
    EXPECT_FALSE(在内(矩形(活动子级(格子).back()), v)) << "twelve buttons are more than the list shows";
    for (auto& i : 画面())
        if (在下面(i.object, 格子)) {
            EXPECT_TRUE(i.clipped) << i.object->name();
            EXPECT_TRUE(在内(可见(i), v)) << "nothing of the list shows outside its frame";
        }

    // Bottom first: every button is brought into view and pressed.
    for (int 剩 = 12; 剩 > 0; --剩) {
        auto 按钮们 = 活动子级(格子);
        ASSERT_EQ(static_cast<int>(按钮们.size()), 剩);
        auto* 最下 = 按钮们.back();
        ASSERT_TRUE(滚到看见(视图, 最下)) << 剩;
        点(最下);
        EXPECT_EQ(总数(), 13 - 剩);
    }
    EXPECT_TRUE(活动子级(格子).empty());
}

TEST_P(界面位置_屏幕, 背包网格滚动而详细信息不挡网格和制作按钮) {
    设屏幕(GetParam());
    // Twenty-four stacks from a saved game: more than four rows of five.
    平台::Json 列表 = 平台::Json::array();
    const auto& 目录 = 内容::物品目录::全部();
    for (int i = 0; i < 24; ++i)
        列表.push_back(
            {{"物品名称", 目录[i % 20]->名称}, {"数量", i + 1}, {"是否装备", false}, {"耐久度", 0.0}});
    测试::写文件(save_path("背包数据.json"), 平台::Json{{"物品列表", 列表}}.dump(4));
    进入游戏(true);
    step();
    ASSERT_EQ(背包组件().背包物品.size(), 24u);
    // A file's count is held to the stack limit; joins in play saturate at the int maximum.
    const std::string 第三 = 背包组件().背包物品[2]->物品数据->名称;
    背包组件().添加物品(第三, 2147483647);
    ASSERT_EQ(背包组件().背包物品[2]->数量, 2147483647);
    点(找("打开背包按钮"));
    const std::string 窗 = "背包背景/背包的子级/";
    ASSERT_TRUE(找(窗.substr(0, 窗.size() - 1))->active_self());
    auto* 网格视图 = 找(窗 + "背包格子");
    auto* 内容 = 找(窗 + "背包格子/内容");
    auto 格 = 活动子级(内容);
    ASSERT_EQ(格.size(), 24u);
    const UiRect 窗口 = 矩形(找(窗.substr(0, 窗.size() - 1))), 网格 = 矩形(网格视图),
                 装备 = 矩形(找(窗 + "装备栏")), 制作 = 矩形(找(窗 + "工作台背景"));
    EXPECT_TRUE(在内(窗口, 屏幕()));
    for (const UiRect& r : {网格, 装备, 制作})
        EXPECT_TRUE(在内(r, 窗口));
    EXPECT_FALSE(相交(网格, 装备));
    EXPECT_FALSE(相交(网格, 制作));
    EXPECT_FALSE(相交(装备, 制作));
    // The fifth row is below the view, not over the equipment bar.
    for (auto& i : 画面())
        if (在下面(i.object, 内容)) {
            EXPECT_TRUE(在内(可见(i), 网格)) << i.object->name();
            EXPECT_FALSE(相交(可见(i), 装备)) << i.object->name();
        }

    // 2147483647 fits its cell on one line.
    auto* 大数 = 格[2]->find_child("数量");
    ASSERT_EQ(大数->get_component<平台::Text>()->text(), "2147483647");
    EXPECT_TRUE(在内(矩形(大数), 矩形(格[2])));
    auto* 字体 = 平台::Font::game_font();
    ASSERT_NE(字体, nullptr) << 平台::Font::missing_font_message();
    for (auto& i : 画面())
        if (i.object == 大数) {
            平台::GlyphAtlas 字图(256, 2048);
            平台::TextLayout::Style 样式;
            样式.pixel_size = static_cast<int>(std::lround(i.font_size));
            样式.h_align = 平台::TextLayout::HAlign::Right;
            样式.wrap = i.wrap;
            auto 排 = 平台::TextLayout::layout(*字体, 字图, i.runs, i.rect.size(), 样式);
            EXPECT_EQ(排.line_count, 1);
            EXPECT_LE(排.size.x, i.rect.size().x);
            for (auto& q : 排.quads)
                EXPECT_GE(q.min.x, -0.5f);
        }

    // The last stack is reached by the wheel and opens the detail view.
    ASSERT_TRUE(滚到看见(网格视图, 格.back()));
    点(格.back());
    auto* 详细 = 找(窗 + "物品详细信息");
    ASSERT_TRUE(详细->active_self());
    EXPECT_EQ(详细->find_child("名称")->get_component<平台::Text>()->text(),
              背包组件().背包物品[23]->物品数据->名称);
    const UiRect 详 = 矩形(详细);
    EXPECT_TRUE(在内(详, 窗口));
    EXPECT_FALSE(相交(详, 网格));
    EXPECT_FALSE(相交(详, 装备));
    const char* 产品[] = {"木甲", "木盔", "木刀",   "火把",   "熔炉",    "木火堆",
                          "木塔", "木墙", "木宝箱", "照明塔", "暗黑之刃"};
    for (const char* 名 : 产品)
        EXPECT_FALSE(相交(详, 矩形(找(窗 + "工作台背景/" + 名)))) << 名;
    for (const char* 名 : {"丢弃按钮", "存入", "关闭"})
        EXPECT_TRUE(在内(矩形(详细->find_child(名)), 详)) << 名;

    // With the view open, another stack and a recipe are one press away.
    ASSERT_TRUE(滚到看见(网格视图, 格[0]));
    点(格[0]);
    EXPECT_EQ(详细->find_child("名称")->get_component<平台::Text>()->text(),
              背包组件().背包物品[0]->物品数据->名称);
    点(找(窗 + "工作台背景/木刀"));
    EXPECT_EQ(找(窗 + "工作台背景/制作详细信息/物品名称文本")->get_component<平台::Text>()->text(), "木刀");
    EXPECT_FALSE(详细->active_self()) << "the recipe takes the place the view held";
}

TEST_P(界面位置_屏幕, 设置面板挡住菜单上的一切) {
    设屏幕(GetParam());
    内容::注册场景();
    engine().load_scene_now("菜单场景");
    step();
    auto* 退出 = 找("退出游戏按钮");
    const UiRect 退出框 = 矩形(退出);
    点(找("游戏设置按钮"));
    auto* 面板 = 找("游戏设置面板");
    ASSERT_TRUE(面板->active_self());
    EXPECT_TRUE(在内(屏幕(), 矩形(面板))) << "it covers the whole screen";
    EXPECT_TRUE(在内(退出框, 矩形(面板->find_child("框")))) << "and hides the quit button";
    for (const char* 名 : {"开始游戏按钮", "继续游戏按钮", "游戏设置按钮"})
        EXPECT_TRUE(在内(矩形(找(名)), 矩形(面板->find_child("框")))) << 名;
    auto 命中 = 平台::UiSystem::get().hit_test(退出框.center());
    ASSERT_FALSE(命中.empty());
    EXPECT_TRUE(在下面(命中.front().object, 面板));
    点(退出框.center());
    EXPECT_FALSE(engine().quit_requested()) << "a press where the quit button lies stops at the panel";

    点(面板->find_child("返回"));
    EXPECT_FALSE(面板->active_self());
    点(退出框.center());
    EXPECT_TRUE(engine().quit_requested());
}

TEST_P(界面位置_屏幕, 返回菜单的确认框在一切面板之上且挡住其余按钮) {
    设屏幕(GetParam());
    进入游戏(false);
    step();
    点(找("属性按钮"));
    auto* 加点 = 找("属性加点面板");
    ASSERT_TRUE(加点->active_self());
    点(找("返回菜单按钮"));
    auto* 对话 = 找("返回菜单按钮/背景");
    ASSERT_TRUE(对话->active_self());
    EXPECT_FLOAT_EQ(平台::Time::scale(), 0.0f);
    EXPECT_TRUE(在内(屏幕(), 矩形(对话)));
    for (const char* 名 : {"框", "确认", "返回"})
        EXPECT_TRUE(在内(矩形(对话->find_child(名)), 屏幕())) << 名;
    // Its buttons are the first hit where they lie, over the points panel.
    for (const char* 名 : {"确认", "返回"}) {
        auto 命中 = 平台::UiSystem::get().hit_test(矩形(对话->find_child(名)).center());
        ASSERT_FALSE(命中.empty());
        EXPECT_EQ(命中.front().object, 对话->find_child(名)) << 名;
    }
    // Behind it the points panel's close button takes no press.
    点(加点->find_child("关闭"));
    EXPECT_TRUE(加点->active_self());
    点(对话->find_child("返回"));
    EXPECT_FALSE(对话->active_self());
    EXPECT_FLOAT_EQ(平台::Time::scale(), 1.0f);
    点(加点->find_child("关闭"));
    EXPECT_FALSE(加点->active_self());
}

INSTANTIATE_TEST_SUITE_P(各种屏幕, 界面位置_屏幕, ::testing::ValuesIn(测试::k屏幕们), 测试::尺寸名);

// Records, at every present, the scene and which of the HUD's top-level parts the UI draws.
class 画面记录 : public 平台::Module {
  public:
    struct 帧 {
        std::string 场景;
        std::vector<std::string> 部分;
    };
    std::vector<帧> 帧们;
    void present() override {
        std::vector<平台::UiDrawItem> items;
        平台::UiSystem::get().collect_draw_list(items);
        帧 f{平台::engine().current_scene(), {}};
        for (auto& i : items) {
            const Object* o = i.object;
            while (o->parent() && o->parent()->parent())
                o = o->parent();
            if (std::find(f.部分.begin(), f.部分.end(), o->name()) == f.部分.end())
                f.部分.push_back(o->name());
        }
        帧们.push_back(std::move(f));
    }
};

class 界面位置_首帧 : public 界面位置, public ::testing::WithParamInterface<bool> {};

TEST_P(界面位置_首帧, 进入游戏的第一帧没有死亡面板和加点面板) {
    const bool 继续 = GetParam();
    if (继续) {
        进入游戏(false);
        step_seconds(1.2); // the new game is marked saved
        ASSERT_EQ(平台::Preferences::get_int("存档", 0), 1);
        测试::重新启动();
    }
    平台::UiSystem::get();
    内容::注册场景();
    engine().load_scene_now("菜单场景");
    step();
    auto 记录 = std::make_shared<画面记录>();
    engine().add_module(记录, 平台::ModuleOrder::Last);
    点(找(继续 ? "继续游戏按钮" : "开始游戏按钮"));
    for (int i = 0; i < 30 && engine().current_scene() != "游戏场景"; ++i)
        step();
    step();
    auto 首 = std::find_if(记录->帧们.begin(), 记录->帧们.end(),
                           [](const 画面记录::帧& f) { return f.场景 == "游戏场景"; });
    ASSERT_NE(首, 记录->帧们.end());
    auto 有 = [&](const char* 名) {
        return std::find(首->部分.begin(), 首->部分.end(), 名) != 首->部分.end();
    };
    EXPECT_TRUE(有("状态栏")) << "the HUD is up";
    EXPECT_FALSE(有("游戏结束界面"));
    EXPECT_FALSE(有("属性加点面板"));
    EXPECT_FALSE(有("加载背景"));
    EXPECT_FALSE(有("BOSS文本")) << "the camera hides it on start";
}

INSTANTIATE_TEST_SUITE_P(新游戏与继续, 界面位置_首帧, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "continued" : "new_game");
                         });

} // namespace
