// The keyboard-and-mouse controls on the real character template over real physics.
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "support/游戏/角色测试场景.h"
#include "平台/Preferences.h"
#include "平台/Serializer.h"
#include "平台/Storage.h"
#include "平台/physics/Physics.h"
#include "平台/ui/Image.h"
#include "平台/ui/UiSystem.h"
#include "脚本/玩家/按键操控.h"
#include "脚本/玩家/电脑玩家控制.h"

namespace {

using 平台::MathUtil;
using 平台::Vec2;
using 平台::Vec3;

// Tests call 开始 first, then drive the character through injected input. An injected key or button
// stays down until the test releases it, so each press here is paired with a release and some
// frames for the release to take effect.
class 电脑玩家控制测试 : public 测试::角色测试 {
  protected:
    // Runs thirty frames, half a second at 60 a second, so the character has come to rest on the
    // ground before a test reads its position or speed.
    void 开始(bool 开发者 = false) {
        建场景(false, 开发者);
        step(30);
    }
    void 键(平台::Key k, bool 按下) { 平台::Input::get().inject_key(k, 按下); }
    电脑玩家控制& 控制() { return *角色()->get_component<电脑玩家控制>(); }
    // Measures from wherever the character stands now, so a test can walk several times in one
    // scene without resetting the position.
    Vec3 走(int n) {
        const Vec3 起点 = 角色()->position();
        step(n);
        return 水平(角色()->position() - 起点);
    }
};

TEST_F(电脑玩家控制测试, 按键相对摄像机行走) {
    struct 情形 {
        const char* 说明;
        平台::Key 键;
        float 俯仰, 偏航;
        Vec3 方向;
    };
    // Directions follow the camera's yaw: at 90 forward is +x, and at 180 the camera's left is +x
    // as well. Looking straight down leaves no horizontal forward, so W is expected to move
    // nothing.
    const 情形 表[] = {
        {"W 向前", 平台::Key::W, 20, 0, {0, 0, 1}},
        {"W 摄像机右转", 平台::Key::W, 20, 90, {1, 0, 0}},
        {"S 向后", 平台::Key::S, 20, 0, {0, 0, -1}},
        {"D 向右", 平台::Key::D, 20, 0, {1, 0, 0}},
        {"方向键左", 平台::Key::Left, 20, 180, {1, 0, 0}},
        {"垂直向下看 W 不动", 平台::Key::W, 90, 0, {0, 0, 0}},
    };
    开始();
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        摆摄像机(c.俯仰, c.偏航);
        键(c.键, true);
        step(30); // the axis ramps up in a third of a second
        const Vec3 位移 = 走(30);
        键(c.键, false);
        // Lets the axis run back to zero; leftover movement would otherwise leak into the next
        // row's measurement.
        step(30);
        // 10 units per second for half a second.
        EXPECT_NEAR(位移.x, c.方向.x * 5.0f, 0.05f);
        EXPECT_NEAR(位移.z, c.方向.z * 5.0f, 0.05f);
    }
}

// The character faces the way it walks, whatever key or stick walks it, and plays its walk.
TEST_F(电脑玩家控制测试, 角色面向行走方向并播放行走动画) {
    struct 情形 {
        const char* 说明;
        std::optional<平台::Key> 键;
        Vec2 摇杆;
        float 偏航;
        Vec3 朝向;
    };
    // Rows without a key use the stick instead. With the camera at yaw 90 forward is +x and left
    // is +z, so A ends up facing +z.
    const 情形 表[] = {
        {"W", 平台::Key::W, {0, 0}, 0, {0, 0, 1}},
        {"D", 平台::Key::D, {0, 0}, 0, {1, 0, 0}},
        {"S 转过身来", 平台::Key::S, {0, 0}, 0, {0, 0, -1}},
        {"A 摄像机右转", 平台::Key::A, {0, 0}, 90, {0, 0, 1}},
        {"左摇杆向前", std::nullopt, {0, 1}, 0, {0, 0, 1}},
        {"左摇杆向右 摄像机掉头", std::nullopt, {1, 0}, 180, {-1, 0, 0}},
    };
    开始();
    auto& in = 平台::Input::get();
    in.inject_pad_connection(true);
    auto* 动画 = 角色()->get_component<平台::Animator>();
    ASSERT_NE(动画, nullptr);
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        摆摄像机(20, c.偏航);
        if (c.键) 键(*c.键, true);
        in.inject_pad_axis(平台::PadAxis::LeftX, c.摇杆.x);
        in.inject_pad_axis(平台::PadAxis::LeftY, c.摇杆.y);
        const Vec3 位移 = 走(120);
        EXPECT_TRUE(动画->get_bool("移动"));
        if (c.键) 键(*c.键, false);
        in.inject_pad_axis(平台::PadAxis::LeftX, 0);
        in.inject_pad_axis(平台::PadAxis::LeftY, 0);
        step(30);
        EXPECT_FALSE(动画->get_bool("移动"));
        // Checked half a second after the release, so the turn must be complete and must survive
        // stopping. Between unit vectors a distance of 0.02 is an angle of about one degree.
        EXPECT_NEAR(glm::distance(角色()->forward(), c.朝向), 0.0f, 0.02f);
        EXPECT_GT(glm::dot(MathUtil::normalized(位移), c.朝向), 0.99f) << "walked along the camera's frame";
        // Standing still keeps the facing.
        const Vec3 停下 = 角色()->forward();
        step(30);
        EXPECT_NEAR(glm::distance(角色()->forward(), 停下), 0.0f, 1e-4f);
    }
}

TEST_F(电脑玩家控制测试, 手柄按键攻击和跳跃但面板打开时不动作) {
    开始();
    const Vec3 脚下 = 角色()->position();
    auto* 树 = 放靶子("树靶", 脚下 + Vec3(1, 0.25f, 0), "敌人", 所有的属性::类型::植物);
    属性().攻击 = 4;
    auto& in = 平台::Input::get();
    in.inject_pad_connection(true);
    // Each button is held for three frames and must still strike once. The frame after the release
    // makes the next press a new one.
    for (平台::PadButton b : {平台::PadButton::West, 平台::PadButton::RightShoulder}) {
        in.inject_pad_button(b, true);
        step(3);
        in.inject_pad_button(b, false);
        step();
    }
    in.inject_pad_axis(平台::PadAxis::RightTrigger, 1.0f); // held: one pull, one strike
    step(5);
    in.inject_pad_axis(平台::PadAxis::RightTrigger, 0.0f);
    step();
    // Two buttons and one trigger pull, each worth the attack of 4 set above.
    EXPECT_EQ(树->受到, (std::vector<float>{4, 4, 4}));
    EXPECT_EQ(角色()->get_component<平台::Animator>()->current_state(), "攻击");
    in.inject_pad_button(平台::PadButton::South, true);
    step();
    in.inject_pad_button(平台::PadButton::South, false);
    EXPECT_EQ(控制().速度().y, 5.0f);
    step(60);
    // A panel under the keys' control has South and West: no jump, no strike.
    auto* 按键对象 = 平台::engine().create("按键");
    平台::engine().create("面板", 按键对象);
    auto* 按键 = 按键对象->add_component<按键操控>();
    按键->面板表 = {{"面板", {}, ""}};
    step(2);
    // Guards the checks below: with no panel open, the missing jump and strike would prove nothing
    // about panels.
    ASSERT_EQ(按键->打开的面板(), "面板");
    in.inject_pad_button(平台::PadButton::South, true);
    in.inject_pad_button(平台::PadButton::West, true);
    step();
    // A jump would have set the vertical speed to 5, so zero or less means South was ignored.
    EXPECT_LE(控制().速度().y, 0.0f);
    EXPECT_EQ(树->受到.size(), 3u);
}

TEST_F(电脑玩家控制测试, 点在界面按钮上不算攻击) {
    开始();
    auto* 树 = 放靶子("树靶", 角色()->position() + Vec3(1, 0.25f, 0), "敌人", 所有的属性::类型::植物);
    auto* 按钮 = 平台::engine().create("按钮", 平台::engine().find_by_name("画布"));
    平台::RectTransform::of(*按钮).set_size({200, 200});
    按钮->add_component<平台::Image>();
    // Laid out by hand because the loop below reads the button's rectangle before another frame
    // has run.
    平台::UiSystem::get().layout();
    auto& in = 平台::Input::get();
    // The first click must be swallowed by the button and the second must strike. Ignoring the
    // interface would give two hits, and blocking all clicks would give none.
    for (Vec2 点 : {平台::RectTransform::of(*按钮).world_rect().center(), Vec2(40, 40)}) {
        in.inject_mouse_move(点);
        step();
        in.inject_mouse_button(0, true);
        step();
        in.inject_mouse_button(0, false);
        step();
    }
    EXPECT_EQ(树->受到.size(), 1u) << "only the click away from the button";
}

TEST_F(电脑玩家控制测试, 空格只在落地的那帧按下时起跳) {
    开始();
    ASSERT_TRUE(移动器().grounded());
    const float 地面 = 角色()->position().y;
    键(平台::Key::Space, true);
    int 起跳 = 0;
    float 最高 = 0, 上一速度 = 控制().速度().y;
    // Two seconds outlast the flight of about one second, so the key is still down after landing,
    // when a check for a held key would jump again.
    for (int i = 0; i < 120; ++i) { // held: one jump only
        step();
        // The speed stays at 5 for the frame after takeoff too, so only the change to 5 is
        // counted; otherwise one jump would count twice.
        if (控制().速度().y == 5.0f && 上一速度 != 5.0f) ++起跳;
        上一速度 = 控制().速度().y;
        最高 = std::max(最高, 角色()->position().y - 地面);
    }
    键(平台::Key::Space, false);
    EXPECT_EQ(起跳, 1);
    // The frame after takeoff still counts as grounded (no gravity); then move, then accelerate.
    float 期望 = 5.0f / 60.0f, v = 5.0f;
    // Repeats the frame-by-frame sum: the speed drops by 9.81 / 60 = 0.1635 a frame, which gives
    // 31 rounds and a peak near 1.40. The smooth formula v² / 2g gives 1.27, outside the
    // tolerance.
    while (v > 0) {
        期望 += v / 60.0f;
        v -= 9.81f / 60.0f;
    }
    EXPECT_NEAR(最高, 期望, 0.03f);
    EXPECT_TRUE(移动器().grounded());
    // In the air the key does nothing.
    角色()->set_position(角色()->position() + Vec3(0, 30, 0));
    step(3);
    ASSERT_FALSE(移动器().grounded());
    const float 之前 = 控制().速度().y;
    键(平台::Key::Space, true);
    step();
    键(平台::Key::Space, false);
    // Still falling faster than the frame before; a jump would have raised the speed to 5.
    EXPECT_LT(控制().速度().y, 之前);
}

TEST_F(电脑玩家控制测试, 空中每帧按物理重力加速) {
    开始();
    角色()->set_position(角色()->position() + Vec3(0, 30, 0));
    // Two frames let the character leave the grounded state, in which gravity is not added.
    step(2);
    for (int i = 0; i < 5; ++i) {
        const float 之前 = 控制().速度().y;
        step();
        EXPECT_NEAR(控制().速度().y - 之前, 平台::Physics::get().gravity().y / 60.0f, 1e-4f);
    }
}

TEST_F(电脑玩家控制测试, 鼠标左键对范围内所有带标签的持有者造成攻击伤害) {
    开始();
    const Vec3 脚下 = 角色()->position();
    auto* 植物 = 放靶子("树靶", 脚下 + Vec3(1, 0.25f, 0), "敌人", 所有的属性::类型::植物);
    auto* 生物 = 放靶子("鹿靶", 脚下 + Vec3(-1, 0.25f, 0), "敌人", 所有的属性::类型::生物);
    auto* 无标签 = 放靶子("石块", 脚下 + Vec3(0, 0.25f, 1), "Untagged", 所有的属性::类型::植物);
    放靶子("空壳", 脚下 + Vec3(0, 0.25f, -1), "敌人", 所有的属性::类型::生物, false);
    属性().攻击 = 7;
    // Differs from the attack of 7, so damage taken from the wrong attribute would show up.
    属性().生活点 = 3;
    auto& in = 平台::Input::get();
    in.inject_mouse_button(0, true);
    step(5); // held: one strike
    in.inject_mouse_button(0, false);
    step();
    EXPECT_EQ(植物->受到, std::vector<float>{7});
    EXPECT_EQ(生物->受到, std::vector<float>{7});
    EXPECT_TRUE(无标签->受到.empty());
    EXPECT_EQ(log_count("攻击 树靶 造成 7 点伤害!"), 1);
    EXPECT_FALSE(logged("空壳"));
}

TEST_F(电脑玩家控制测试, 重置键只在开发者模式下有效) {
    for (bool 开发者 : {false, true}) {
        SCOPED_TRACE(开发者);
        // Each mode needs a fresh engine. This undoes the SetUp that ran before the test or in the
        // previous round, and the framework's own TearDown matches the last one.
        测试::EngineTest::TearDown();
        SetUp();
        平台::Preferences::set_int("存档", 1);
        开始(开发者);
        键(平台::Key::P, true);
        step();
        键(平台::Key::P, false);
        step();
        EXPECT_EQ(logged("玩家死亡"), 开发者);
        // The fallback of -1 tells a key that was reset to 0 from one that was removed.
        EXPECT_EQ(平台::Preferences::get_int("存档", -1), 开发者 ? 0 : 1);
        ASSERT_NE(角色(), nullptr) << "the character is not killed";
    }
}

TEST_F(电脑玩家控制测试, 每帧把位置交给位置管理) {
    开始();
    键(平台::Key::W, true);
    step(20);
    const auto 文件 = 平台::Json::parse(*平台::Storage::read_text(save_path("玩家位置.json")));
    EXPECT_FLOAT_EQ(文件["位置"]["z"].get<float>(), 角色()->position().z);
    // Rules out a match in which both sides merely still hold the starting position.
    EXPECT_GT(文件["位置"]["z"].get<float>(), 0.5f);
}

} // namespace
