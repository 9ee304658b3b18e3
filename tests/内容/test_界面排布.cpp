// Where the HUD and the panels land at the four usual screen shapes (landscape phone reference,
// full HD, a 20:9 phone and a phone held upright), as the game builds them with the touch
// controls: nothing the player presses overlaps another control, everything stays on the screen,
// every touched control is at least 48 pixels across, and the hint lines fit their boxes.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
#include "support/游戏/世界测试工具.h"
#include "support/游戏/测试工具.h"
#include "脚本/UI/游戏场景UI.h"
#include "脚本/UI/首个目标提示.h"
#include "脚本/脚本优化/对象池.h"

namespace {

using 平台::Object;
using 平台::UiRect;

struct 尺寸 {
    int 宽, 高;
};
const 尺寸 k屏幕们[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {720, 1280}};
void PrintTo(const 尺寸& s, std::ostream* os) {
    *os << s.宽 << "x" << s.高;
}
std::string 尺寸名(const ::testing::TestParamInfo<尺寸>& i) {
    std::ostringstream 名;
    名 << "w" << i.param.宽 << "h" << i.param.高;
    return 名.str();
}

std::string 写(const UiRect& r) {
    std::ostringstream s;
    s << "(" << r.min.x << "," << r.min.y << ")-(" << r.max.x << "," << r.max.y << ")";
    return s.str();
}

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
    static bool 在内(const UiRect& a, const UiRect& b) {
        const float e = 0.5f;
        return a.min.x >= b.min.x - e && a.min.y >= b.min.y - e && a.max.x <= b.max.x + e &&
               a.max.y <= b.max.y + e;
    }
    static bool 相交(const UiRect& a, const UiRect& b) {
        return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 0.5f &&
               std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 0.5f;
    }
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
            if (p.按的) {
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
            EXPECT_GE(std::min(a.size().x, a.size().y), 47.5f) << 路径 << "/" << 名;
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

    // With the backpack window open the hint moves into the top row and still fits there.
    找("打开背包按钮")->get_component<平台::Button>()->click();
    step(2);
    const UiRect 提示 = 矩形(找("首个目标提示"));
    EXPECT_TRUE(在内(提示, 屏幕()));
    for (const char* 名 : {"返回菜单按钮", "背包背景/背包的子级/关闭背包按钮"})
        EXPECT_FALSE(相交(提示, 矩形(找(名)))) << 名;
    for (const auto& 行 : 首个目标提示::步骤文本())
        放得下(找("首个目标提示/文本"), 行);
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
    按("商店背景/关闭按钮");

    按("打开背包按钮");
    面板按钮("背包背景/背包的子级");
    按("背包背景/背包的子级/背包格子/内容/" +
       找("背包背景/背包的子级/背包格子/内容")->children().front()->name());
    ASSERT_TRUE(找("背包背景/背包的子级/物品详细信息")->active_self());
    面板按钮("背包背景/背包的子级/物品详细信息");
    按("背包背景/背包的子级/关闭背包按钮");

    找("烹饪背景")->set_active(true);
    step(2);
    面板按钮("烹饪背景");
    找("烹饪背景")->set_active(false);

    // The build panel stands clear of the touch controls.
    找("建造按钮")->set_active(true);
    找("建造按钮/确认种植按钮")->set_active(false); // building, not planting: one of the two shows
    step();
    互不重叠({{"建造按钮", false}, {"摇杆"}, {"攻击按钮"}, {"跳跃按钮"}});
    面板按钮("建造按钮");
    找("建造按钮")->set_active(false);

    找("游戏结束界面")->set_active(true);
    step();
    面板按钮("游戏结束界面");
    for (const char* 名 : {"标题", "倒计时文本"})
        EXPECT_TRUE(在内(矩形(找(std::string("游戏结束界面/") + 名)), 屏幕())) << 名;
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
    找("游戏设置面板")->set_active(false);
    找("背景")->set_active(true);
    step();
    for (const char* 名 : {"背景/标题", "背景/进度条", "背景/文本"})
        EXPECT_TRUE(在内(矩形(找(名)), 屏幕())) << 名;
}

INSTANTIATE_TEST_SUITE_P(四种屏幕, 界面排布, ::testing::ValuesIn(k屏幕们), 尺寸名);

class 界面排布_键盘 : public 界面排布 {
  public:
    界面排布_键盘() { 触控 = false; }
};

TEST_P(界面排布_键盘, 按键提示放得下且不压着HUD) {
    进入游戏(false);
    step();
    auto* 提示 = 找("按键提示");
    ASSERT_TRUE(提示->active_in_hierarchy());
    const UiRect 框 = 矩形(提示);
    for (const char* 名 : {"状态栏", "时间面板", "返回菜单按钮", "属性按钮", "物品显示", "首个目标提示"})
        EXPECT_FALSE(相交(框, 矩形(找(名)))) << 名;
    放得下(提示,
           "WASD 移动 · 空格 跳跃 · 左键 攻击 · 拖动鼠标 转视角 · Tab/I 背包 · C 制作 · Esc 菜单 · F11 全屏");
    放得下(
        提示,
        "左摇杆 移动 · 右摇杆 转视角 · 下键 跳跃/确认 · 左键或右肩 攻击 · 上键 背包 · 右键 关闭 · 开始 菜单");
}

INSTANTIATE_TEST_SUITE_P(四种屏幕, 界面排布_键盘, ::testing::ValuesIn(k屏幕们), 尺寸名);

// The canvas keeps at least the reference's height on every landscape screen, and a portrait
// phone keeps finger-sized units.
TEST(画布缩放, 横屏至少参考高度而竖屏不缩小) {
    for (const 尺寸& s : k屏幕们) {
        const glm::vec2 大小 = 内容::画布缩放::画布大小(float(s.宽), float(s.高));
        EXPECT_GE(大小.y, 719.5f) << s.宽 << "x" << s.高;
    }
    EXPECT_NEAR(内容::画布缩放::画布大小(2400, 1080).x, 1600.0f, 0.5f);
    EXPECT_NEAR(内容::画布缩放::画布大小(720, 1280).x, 720.0f, 0.5f);
}

} // namespace
