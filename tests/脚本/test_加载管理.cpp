// The loading routine: bar and percentage from the reported progress, and the start-up scene's hand-over.
#include <cmath>

#include "support/Harness.h"
#include "内容/场景.h"
#include "平台/ui/Slider.h"
#include "平台/ui/Text.h"
#include "support/游戏/慢加载.h"
#include "脚本/加载管理.h"

namespace {

using 测试::慢加载;

// Checks how the reported progress of a scene load becomes a bar value and a percentage, first
// through the two static functions and then through a running 加载管理. The component is tested with
// 慢加载, whose progress the test sets by hand, and with the engine's own load, both without a
// loading screen and from the real start-up scene.
TEST(加载进度, 报告进度到条和百分比) {
    struct 例 {
        float 报告;
        float 条;
        const char* 文本;
    };
    // The bar is the report divided by 0.9 and kept within 0 to 1, so 0.45 gives 0.5; negative and
    // NAN reports give 0. The text rounds: 0.899 gives 0.9989, shown as 100% before the bar is
    // quite full.
    const 例 表[] = {
        {0.0f, 0.0f, "0%"},   {0.45f, 0.5f, "50%"}, {0.3f, 1.0f / 3.0f, "33%"}, {0.9f, 1.0f, "100%"},
        {1.0f, 1.0f, "100%"}, {-0.2f, 0.0f, "0%"},  {NAN, 0.0f, "0%"},          {0.899f, 0.9989f, "100%"},
    };
    for (const auto& e : 表) {
        SCOPED_TRACE(e.报告);
        const float p = 加载管理::进度值(e.报告);
        EXPECT_NEAR(p, e.条, 1e-3f);
        EXPECT_EQ(加载管理::进度文本(p), e.文本);
    }
}

class 加载管理测试 : public 测试::EngineTest {};

TEST_F(加载管理测试, 每帧显示进度直到场景切换) {
    慢加载 加载;
    平台::Slider* 条 = nullptr;
    平台::Text* 文本 = nullptr;
    平台::Object* 背景 = nullptr;
    load("启动", [&] {
        背景 = engine().create("背景");
        条 = engine().create("进度条", 背景)->add_component<平台::Slider>();
        文本 = engine().create("文本", 背景)->add_component<平台::Text>();
        背景->set_active(false);
        // Only 背景 is assigned; the slider and the text are its children, and the component has to
        // find them itself.
        engine().create("加载管理")->add_component<加载管理>()->背景 = 平台::Handle<平台::Object>(背景);
    });
    step();
    EXPECT_TRUE(背景->active_self()) << "the routine shows its screen";
    EXPECT_EQ(加载.场景, "菜单场景");
    EXPECT_EQ(文本->text(), "0%");
    加载.操作->progress = 0.45f;
    step();
    EXPECT_FLOAT_EQ(条->value(), 0.5f);
    EXPECT_EQ(文本->text(), "50%");
    // 0.95 / 0.9 is above 1, so this covers the upper limit.
    加载.操作->progress = 0.95f;
    step();
    EXPECT_FLOAT_EQ(条->value(), 1.0f);
    EXPECT_EQ(文本->text(), "100%");
    // Counted while the load is still running, to compare with the count once it is done.
    const auto 例程数 = engine().routine_count();
    加载.操作->done = true;
    step(2);
    EXPECT_LT(engine().routine_count(), 例程数) << "a finished load ends the routine";
    EXPECT_EQ(加载.次数, 1);
}

TEST_F(加载管理测试, 没有加载界面也加载) {
    load("启动", [&] { engine().create("加载管理")->add_component<加载管理>(); });
    engine().register_scene("菜单场景", [] {});
    step(8);
    EXPECT_EQ(engine().current_scene(), "菜单场景");
    EXPECT_TRUE(logged("没有加载界面"));
}

TEST_F(加载管理测试, 启动场景经加载界面进入菜单) {
    内容::注册场景();
    engine().load_scene_now("启动场景");
    // Belongs to the start-up scene, so it is read only before the switch to the menu.
    auto* 文本 = engine().find_by_path("画布/背景/文本")->get_component<平台::Text>();
    step(2);
    EXPECT_EQ(文本->text().back(), '%');
    step(8);
    EXPECT_EQ(engine().current_scene(), "菜单场景");
    EXPECT_EQ(log_count("开始加载场景：菜单场景"), 1);
}

} // namespace
