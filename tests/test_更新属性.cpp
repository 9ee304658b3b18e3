// The attribute panel: eleven labelled values with two decimals (attribute points as whole points
// and the share of the next), written only while shown, and what 生活点 and 腿力 are for.
#include <gtest/gtest.h>

#include <cmath>

#include "support/游戏/测试工具.h"
#include "平台/App.h"
#include "平台/input/Input.h"
#include "平台/text/Font.h"
#include "平台/text/GlyphAtlas.h"
#include "平台/text/TextLayout.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/UiSystem.h"
#include "更新属性.h"

namespace {

class 更新属性测试 : public 测试::游戏测试 {
  protected:
    void SetUp() override {
        游戏测试::SetUp();
        进入游戏(false);
        step();
        面板 = 数据链接::单列->更新属性.get();
        ASSERT_NE(面板, nullptr);
    }
    std::string 文本(const char* 名称) {
        return 面板->object().find_child(名称)->get_component<平台::Text>()->text();
    }
    更新属性* 面板 = nullptr;
};

TEST_F(更新属性测试, 十一行标签与两位小数) {
    EXPECT_EQ(更新属性::单列.get(), 面板);
    EXPECT_EQ(面板->属性.get(), &玩家()) << "the HUD's start has the panel find the player";
    EXPECT_EQ(文本("当前生命"), "") << "nothing written while the points panel is closed";
    // The panel shows inside the attribute-point panel, which the hub hides on start.
    数据链接::单列->打开();
    auto& p = 玩家();
    p.生命值 = 85.5f;
    p.最大生命 = 110;
    p.饥饿值 = 40.127f;
    p.最大饥饿值 = 100;
    p.恢复 = 0.2f;
    p.防御 = 3;
    p.攻击 = 10.5f;
    p.移动速度 = 5.2f;
    p.生活点 = 5;
    p.属性点 = 0.0583f;
    p.跳跃力量 = 1.2f;
    p.消耗速度 = 0; // keep the values still for this frame
    p.恢复 = 0;
    step();
    const std::pair<const char*, const char*> 期望[] = {
        {"当前生命", "生命：85.50"}, {"最大生命", "最大生命：110.00"},
        {"当前饥饿", "饥饿：40.13"}, {"最大饥饿", "最大饥饿：100.00"},
        {"恢复", "恢复：0.00"},      {"防御", "防御：3.00"},
        {"攻击", "攻击：10.50"},     {"移速", "移速：5.20"},
        {"生活点", "生活点：5.00"},  {"属性点", "属性点：0（下一点 5%）"},
        {"腿力", "腿力：1.20"},
    };
    for (const auto& [名称, 内容] : 期望)
        EXPECT_EQ(文本(名称), 内容) << 名称;
}

// Attribute points read as the upgrades that can be bought now and the share of the next one: never
// rounded up to a point that a press would refuse.
TEST_F(更新属性测试, 属性点显示整点和下一点的进度) {
    数据链接::单列->打开();
    玩家().消耗速度 = 0;
    const std::pair<float, const char*> 表[] = {
        {2.46f, "属性点：2（下一点 46%）"},
        {2.0f, "属性点：2（下一点 0%）"},
        {0.29f, "属性点：0（下一点 29%）"},
        {0.999f, "属性点：0（下一点 99%）"},
        {12.5f, "属性点：12（下一点 50%）"},
        {0.0f, "属性点：0（下一点 0%）"},
        {-1.5f, "属性点：-1.50"},
        {1e9f, "属性点：1000000000.00"},
    };
    for (const auto& [点, 期望] : 表) {
        玩家().属性点 = 点;
        step();
        EXPECT_EQ(文本("属性点"), 期望) << 点;
    }
    // 0.999 shows no whole point, and indeed a press is refused.
    玩家().属性点 = 0.999f;
    const float 攻击 = 玩家().攻击;
    数据链接::单列->增加攻击();
    EXPECT_FLOAT_EQ(玩家().攻击, 攻击);
}

// 生活点 and 腿力 each carry one short line on what they do, inside the panel and clear of every
// value; the desktop controls use neither, and there the lines say so.
class 更新属性说明测试 : public 测试::游戏测试, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        游戏测试::SetUp();
        平台::AppOptions 选项;
        选项.touch = GetParam();
        平台::set_app_options(选项);
        平台::Input::get().set_screen_size(1280, 720);
        进入游戏(false);
        step();
        数据链接::单列->打开();
        step();
    }
    void TearDown() override {
        平台::set_app_options(平台::AppOptions{});
        游戏测试::TearDown();
    }
    static 平台::UiRect 框(const 平台::Object* o) {
        平台::UiSystem::get().layout();
        return o->get_component<平台::RectTransform>()->world_rect();
    }
};

TEST_P(更新属性说明测试, 生活点和腿力各有一行用途说明) {
    const bool 触控 = GetParam();
    auto& 面板 = 数据链接::单列->更新属性->object();
    const 平台::UiRect 面板框 = 框(&面板);
    const char* 值[] = {"当前生命", "最大生命", "当前饥饿", "最大饥饿", "恢复", "防御",
                        "攻击",     "移速",     "生活点",   "属性点",   "腿力"};
    const std::pair<const char*, const char*> 说明[] = {
        {"生活点说明", 触控 ? "砍树、敲石头、割作物的力量" : "砍树、敲石头的力量（仅触屏）"},
        {"腿力说明", 触控 ? "跳起的高度" : "跳起的高度（仅触屏）"},
    };
    auto* 字体 = 平台::Font::game_font();
    ASSERT_NE(字体, nullptr) << 平台::Font::missing_font_message();
    平台::GlyphAtlas 字图(256, 2048);
    for (const auto& [名称, 期望] : 说明) {
        SCOPED_TRACE(名称);
        auto* o = 面板.find_child(名称);
        ASSERT_NE(o, nullptr);
        auto* t = o->get_component<平台::Text>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text(), 期望);
        const 平台::UiRect r = 框(o);
        EXPECT_TRUE(r.min.x >= 面板框.min.x && r.max.x <= 面板框.max.x && r.min.y >= 面板框.min.y &&
                    r.max.y <= 面板框.max.y);
        for (const char* 行 : 值) {
            const 平台::UiRect v = 框(面板.find_child(行));
            const bool 相交 = std::min(r.max.x, v.max.x) > std::max(r.min.x, v.min.x) + 0.5f &&
                              std::min(r.max.y, v.max.y) > std::max(r.min.y, v.min.y) + 0.5f;
            EXPECT_FALSE(相交) << "over " << 行;
        }
        // One line at the size it is drawn, within its box.
        平台::TextLayout::Style 样式;
        样式.pixel_size = static_cast<int>(std::lround(t->font_size()));
        const auto 排 = 平台::TextLayout::layout(*字体, 字图, {{t->text(), {1, 1, 1, 1}}}, r.size(), 样式);
        EXPECT_EQ(排.line_count, 1);
        EXPECT_LE(排.size.x, r.size().x + 0.5f);
        EXPECT_LE(排.size.y, r.size().y + 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(两种操控, 更新属性说明测试, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "touch" : "desktop"); });

TEST_F(更新属性测试, 隐藏时不写而再次显示时从第一帧写当前值) {
    数据链接::单列->打开();
    step();
    面板->object().set_active(false);
    玩家().攻击 = 42;
    step();
    EXPECT_EQ(文本("攻击"), "攻击：5.00");
    面板->object().set_active(true);
    step();
    EXPECT_EQ(文本("攻击"), "攻击：42.00");
}

TEST_F(更新属性测试, 第二个面板销毁自己的对象而缺少的文本被跳过) {
    auto* 第二 = engine().create("第二个属性面板");
    engine().create("攻击", 第二)->add_component<平台::Text>();
    第二->add_component<更新属性>();
    const 平台::Handle<平台::Object> 第二句柄(第二); // the object is gone after the frame
    step();
    EXPECT_FALSE(第二句柄);
    EXPECT_EQ(更新属性::单列.get(), 面板);

    // A panel with one text of the eleven writes that one.
    更新属性::单列 = nullptr;
    auto* 残缺 = engine().create("残缺面板");
    engine().create("攻击", 残缺)->add_component<平台::Text>();
    auto* 组件 = 残缺->add_component<更新属性>();
    组件->玩家属性赋值();
    step();
    EXPECT_EQ(残缺->find_child("攻击")->get_component<平台::Text>()->text(), "攻击：5.00");
}

} // namespace
