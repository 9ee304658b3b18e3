// The main menu as the game builds it: continue and start with and without a saved game, the
// confirmation, double presses, the sensitivity, volume and picture sliders, settings and quit.
#include <memory>

#include "平台/Log.h"
#include "平台/Preferences.h"
#include "平台/audio/Audio.h"
#include "平台/ui/Button.h"
#include "平台/ui/Slider.h"
#include "平台/ui/Text.h"
#include "support/游戏/慢加载.h"
#include "脚本/UI/菜单UI.h"
#include "support/游戏/测试工具.h"

namespace {

// Drives the main menu scene through its own buttons and sliders and checks what is shown, what
// the preferences hold and how many scene loads were asked for. Each test calls 打开菜单 before it
// uses the path helpers, because they look objects up under 画布, which comes with the scene. 加载
// takes the place of the engine's own loading and records the count and the scene name, so the
// menu stays up to be examined after a load is requested.
class 菜单UI测试 : public 测试::EngineTest {
  protected:
    void 打开菜单(bool 有存档) {
        // Set before the scene loads, so the menu starts with the save already in place. Without a
        // save the key is left unset, not written as 0.
        if (有存档) 平台::Preferences::set_int("存档", 1);
        内容::注册场景();
        engine().load_scene_now("菜单场景");
        step();
    }
    平台::Object* 对象(const std::string& 路径) {
        auto* o = engine().find_by_path("画布/" + 路径);
        EXPECT_NE(o, nullptr) << 路径;
        return o;
    }
    平台::Button* 按钮(const std::string& 路径) { return 对象(路径)->get_component<平台::Button>(); }
    // The click goes straight to the component with no pointer position, so the visibility check
    // is what ties it to a button the player could see. A failed ASSERT leaves only this helper;
    // the calling test carries on.
    void 按下(const std::string& 路径) {
        ASSERT_TRUE(对象(路径)->active_in_hierarchy()) << 路径 << " is hidden";
        按钮(路径)->click();
    }
    bool 显示(const std::string& 路径) { return 对象(路径)->active_in_hierarchy(); }
    std::string 文字(const std::string& 路径) { return 对象(路径)->get_component<平台::Text>()->text(); }
    平台::Slider& 滑动条() { return *对象("游戏设置面板/滚动条")->get_component<平台::Slider>(); }
    测试::慢加载 加载;
};

TEST_F(菜单UI测试, 开始时隐藏提示设置和加载界面) {
    打开菜单(false);
    EXPECT_FALSE(显示("游戏提示"));
    EXPECT_FALSE(显示("游戏设置面板"));
    EXPECT_FALSE(显示("背景"));
    for (const char* 名 : {"开始游戏按钮", "继续游戏按钮", "游戏设置按钮", "退出游戏按钮"})
        EXPECT_TRUE(显示(名)) << 名;
}

TEST_F(菜单UI测试, 首次运行继续显示没有存档而开始立即加载) {
    打开菜单(false);
    按下("继续游戏按钮");
    EXPECT_TRUE(显示("游戏提示"));
    EXPECT_EQ(文字("游戏提示/文本"), 菜单UI::k没有存档提示);
    step_seconds(0.4);
    EXPECT_TRUE(显示("游戏提示"));
    step_seconds(0.2);
    EXPECT_FALSE(显示("游戏提示"));
    EXPECT_EQ(加载.次数, 0);

    按下("开始游戏按钮");
    按下("开始游戏按钮");
    step(20);
    EXPECT_EQ(加载.次数, 1) << "a double press starts one load";
    EXPECT_EQ(加载.场景, "游戏场景");
    EXPECT_TRUE(显示("背景"));
    EXPECT_FALSE(显示("游戏提示"));
}

TEST_F(菜单UI测试, 有存档时开始要确认一秒) {
    打开菜单(true);
    按下("开始游戏按钮");
    按下("开始游戏按钮");
    EXPECT_EQ(文字("游戏提示/文本"), "发现有存档，确认要开始新游戏吗");
    EXPECT_EQ(按钮("游戏提示/确认按钮")->click_handler_count(), 1u) << "pressing twice leaves one handler";
    step_seconds(0.9);
    EXPECT_TRUE(显示("游戏提示"));
    step_seconds(0.2);
    EXPECT_FALSE(显示("游戏提示")) << "not confirmed in time: the menu is as it was";
    EXPECT_EQ(加载.次数, 0);
    EXPECT_TRUE(新游戏::单列->是否有存档);
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(平台::Preferences::get_int("存档", -1), 1);
}

TEST_F(菜单UI测试, 确认新游戏先在磁盘上清掉旧存档再加载) {
    打开菜单(true);
    // Puts a 1 on disk first, so the 0 read back later can only come from the confirmation.
    平台::Preferences::save();
    ASSERT_EQ(测试::磁盘上的存档值(), 1);
    按下("开始游戏按钮");
    // Half a second is inside the one-second prompt, so its button can still be pressed.
    step_seconds(0.5);
    按下("游戏提示/确认按钮");
    EXPECT_FALSE(新游戏::单列->是否有存档);
    // No step has run since the press, so the file must be written within the click itself.
    EXPECT_EQ(测试::磁盘上的存档值(), 0) << "written before the game scene loads";
    按下("游戏提示/确认按钮");
    step(10);
    EXPECT_EQ(加载.次数, 1);
    EXPECT_EQ(加载.场景, "游戏场景");
}

TEST_F(菜单UI测试, 有存档时继续加载游戏且只加载一次) {
    打开菜单(true);
    按下("继续游戏按钮");
    按下("继续游戏按钮");
    step(10);
    EXPECT_EQ(加载.次数, 1);
    EXPECT_TRUE(显示("背景"));
    EXPECT_TRUE(新游戏::单列->是否有存档);
}

TEST_F(菜单UI测试, 灵敏度滑动条写入偏好并显示两位小数) {
    打开菜单(false);
    EXPECT_FALSE(平台::Preferences::has_key("摄像机灵敏度")) << "restoring the value does not write it";
    按下("游戏设置按钮");
    EXPECT_TRUE(显示("游戏设置面板"));
    EXPECT_FLOAT_EQ(滑动条().value(), 1.0f);
    step();
    EXPECT_EQ(文字("游戏设置面板/滚动条/文本"), "1.00");

    滑动条().set_value(2.5f);
    // Checked before any step: the preference follows the slider immediately, while the label is
    // read only after a step.
    EXPECT_FLOAT_EQ(平台::Preferences::get_float("摄像机灵敏度", 0), 2.5f) << "written at once";
    EXPECT_FLOAT_EQ(新游戏::单列->旋转灵敏度, 2.5f);
    step();
    EXPECT_EQ(文字("游戏设置面板/滚动条/文本"), "2.50");
    按下("游戏设置面板/返回");
    EXPECT_FALSE(显示("游戏设置面板"));

    // Reopening the menu (the same persistent 新游戏) shows the stored value.
    engine().load_scene_now("菜单场景");
    step();
    EXPECT_FLOAT_EQ(滑动条().value(), 2.5f);
    step();
    EXPECT_EQ(文字("游戏设置面板/滚动条/文本"), "2.50");
    按下("游戏设置按钮");
    按下("游戏设置按钮");
    EXPECT_EQ(按钮("游戏设置面板/返回")->click_handler_count(), 1u);
}

// The master volume beside the sensitivity: the stored value is applied when the menu starts, the
// slider writes it under its own key and the mixer hears it at once; a damaged value reads as 1.
TEST_F(菜单UI测试, 主音量滑动条写入偏好并作用于混音) {
    平台::Preferences::set_float("主音量", 0.4f);
    打开菜单(false);
    auto& 音量条 = *对象("游戏设置面板/音量条")->get_component<平台::Slider>();
    EXPECT_FLOAT_EQ(音量条.value(), 0.4f);
    EXPECT_FLOAT_EQ(平台::Audio::get().master_volume(), 0.4f);
    按下("游戏设置按钮");
    音量条.set_value(0.75f);
    EXPECT_FLOAT_EQ(平台::Preferences::get_float("主音量", 0), 0.75f);
    EXPECT_FLOAT_EQ(平台::Audio::get().mixer().master_volume(), 0.75f);
    step();
    EXPECT_EQ(文字("游戏设置面板/音量条/文本"), "75%");
    EXPECT_FLOAT_EQ(滑动条().value(), 1.0f) << "the sensitivity is its own setting";

    // Clamping 7 would also give 1, so the logged message is what shows that the value was
    // rejected as invalid.
    平台::Preferences::set_float("主音量", 7.0f);
    EXPECT_FLOAT_EQ(菜单UI::应用主音量(), 1.0f);
    EXPECT_TRUE(logged("主音量的存储值无效"));
}

// The 3D render scale's slider, with no window: it opens at the stored setting, each step writes
// the window module's preference at once, and a reopened menu shows the choice.
TEST_F(菜单UI测试, 画面清晰度滑动条写入画面缩放偏好) {
    平台::Preferences::set_string("画面缩放", "0.75");
    打开菜单(false);
    auto 画面条 = [this]() -> 平台::Slider& {
        return *对象("游戏设置面板/画面条")->get_component<平台::Slider>();
    };
    EXPECT_FLOAT_EQ(画面条().value(), 2.0f);
    按下("游戏设置按钮");
    step();
    EXPECT_EQ(文字("游戏设置面板/画面条/文本"), "75%");

    struct 档 {
        float 值;
        const char* 存的;
        const char* 显示;
    };
    for (const 档& d : {档{0, "0.5", "50%"}, 档{1, "0.625", "62%"}, 档{3, "0.875", "87%"}, 档{4, "1", "100%"},
                        档{5, "自动", "自动"}}) {
        画面条().set_value(d.值);
        EXPECT_EQ(平台::Preferences::get_string("画面缩放"), d.存的) << d.显示;
        step();
        EXPECT_EQ(文字("游戏设置面板/画面条/文本"), d.显示);
    }
    EXPECT_FLOAT_EQ(滑动条().value(), 1.0f) << "the sensitivity is its own setting";
    EXPECT_FLOAT_EQ(平台::Audio::get().master_volume(), 1.0f) << "and so is the volume";

    engine().load_scene_now("菜单场景");
    step();
    EXPECT_FLOAT_EQ(画面条().value(), 5.0f);
    EXPECT_EQ(文字("游戏设置面板/画面条/文本"), "自动");
}

// What a stored setting opens as: a scale between the steps shows itself on the nearest step; a
// damaged one, with a warning, shows the default, full resolution, and is left as it was.
TEST_F(菜单UI测试, 画面缩放的存储值) {
    struct 例 {
        const char* 存的;
        float 档;
        const char* 显示;
        bool 无效;
    };
    for (const 例& e : {例{"0.8", 2, "80%", false}, 例{"0.625", 1, "62%", false},
                        例{"自动", 5, "自动", false}, 例{"0.3", 4, "100%", true}, 例{"1.5", 4, "100%", true},
                        例{"快", 4, "100%", true}, 例{"", 4, "100%", true}}) {
        平台::Log::clear_capture();
        平台::Preferences::set_string("画面缩放", e.存的);
        打开菜单(false);
        EXPECT_FLOAT_EQ(对象("游戏设置面板/画面条")->get_component<平台::Slider>()->value(), e.档) << e.存的;
        EXPECT_EQ(文字("游戏设置面板/画面条/文本"), e.显示) << e.存的;
        EXPECT_EQ(logged("画面缩放的存储值无效"), e.无效) << e.存的;
        EXPECT_EQ(平台::Preferences::get_string("画面缩放"), e.存的) << "opening the panel writes nothing";
    }
}

TEST_F(菜单UI测试, 退出游戏) {
    打开菜单(false);
    按下("退出游戏按钮");
    EXPECT_TRUE(engine().quit_requested());
}

} // namespace
