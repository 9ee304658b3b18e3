// The touch controls on the real character template: joystick movement relative to the camera,
// grounded and airborne moves, the jump, and the strike fired by the attack animation's event.
#include <cmath>

#include <gtest/gtest.h>

#include "support/游戏/角色测试场景.h"
#include "平台/Format.h"
#include "平台/anim/Animator.h"
#include "平台/ui/Button.h"
#include "平台/ui/UiSystem.h"
#include "脚本/手机操控/手机玩家控制.h"
#include "脚本/手机操控/摇杆控制.h"
#include "内容/声音.h"
#include "平台/audio/AudioSource.h"
#include "游戏场景音效管理.h"

namespace {

using 平台::Vec2;
using 平台::Vec3;

class 手机玩家控制测试 : public 测试::角色测试 {
  protected:
    void 开始(std::function<void()> 改动 = {}) {
        建场景(true, false, std::move(改动));
        step(30); // spawned and settled on the ground
    }
    Vec2 摇杆中心() {
        平台::UiSystem::get().layout();
        return 平台::RectTransform::of(*engine().find_by_name("摇杆")).world_rect().center();
    }
    // Presses the ring with the mouse and drags it the given pixels; the button stays held.
    void 推摇杆(Vec2 偏移) {
        auto& in = 平台::Input::get();
        in.inject_mouse_move(摇杆中心());
        in.inject_mouse_button(0, true);
        step();
        in.inject_mouse_move(摇杆中心() + 偏移);
        step();
    }
    void 松开摇杆() {
        平台::Input::get().inject_mouse_button(0, false);
        step();
    }
    平台::Button& 按钮(const char* 名称) {
        return *engine().find_by_name(名称)->get_component<平台::Button>();
    }
    // Horizontal travel over n frames.
    Vec3 走(int n) {
        const Vec3 起点 = 角色()->position();
        step(n);
        return 水平(角色()->position() - 起点);
    }
};

TEST_F(手机玩家控制测试, 摇杆方向相对摄像机) {
    struct 情形 {
        const char* 说明;
        float 俯仰, 偏航;
        Vec2 拖动; // screen pixels, y up
        Vec3 方向; // expected unit travel, or zero
    };
    const 情形 表[] = {
        {"向前看前推", 20, 0, {0, 80}, {0, 0, 1}},
        {"向右转九十度前推", 20, 90, {0, 80}, {1, 0, 0}},
        {"右推", 20, 0, {80, 0}, {1, 0, 0}},
        {"向后转右推", 20, 180, {80, 0}, {-1, 0, 0}},
        {"斜推只给方向不给大小", 20, 0, {30, 30}, {0.70710677f, 0, 0.70710677f}},
        {"垂直向下看前推不动", 90, 0, {0, 80}, {0, 0, 0}},
        {"垂直向下看右推仍然能动", 90, 0, {80, 0}, {1, 0, 0}},
    };
    开始();
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        摆摄像机(c.俯仰, c.偏航);
        推摇杆(c.拖动);
        const Vec3 位移 = 走(30);
        松开摇杆();
        // On the ground only the joystick's move carries x and z: 5 units/s for half a second.
        EXPECT_NEAR(位移.x, c.方向.x * 2.5f, 0.05f);
        EXPECT_NEAR(位移.z, c.方向.z * 2.5f, 0.05f);
        EXPECT_TRUE(std::isfinite(角色()->position().y));
    }
}

TEST_F(手机玩家控制测试, 松开后停下且不再是移动状态) {
    开始();
    auto* 动画 = 角色()->get_component<平台::Animator>();
    推摇杆({0, 80});
    step(5);
    EXPECT_TRUE(动画->get_bool("移动"));
    const Vec3 朝向前 = 角色()->forward();
    EXPECT_GT(朝向前.z, 0.3f) << "turning toward the travel";
    松开摇杆();
    EXPECT_NEAR(glm::length(走(10)), 0.0f, 1e-3f);
    EXPECT_FALSE(动画->get_bool("移动"));
}

TEST_F(手机玩家控制测试, 空中两次移动走两倍远) {
    开始();
    推摇杆({0, 80});
    const float 地面 = 走(12).z;
    角色()->set_position(角色()->position() + Vec3(0, 40, 0));
    step(2);
    ASSERT_FALSE(移动器().grounded());
    const float 空中 = 走(12).z;
    EXPECT_NEAR(地面, 1.0f, 0.02f);
    EXPECT_NEAR(空中, 2.0f * 地面, 0.05f);
}

TEST_F(手机玩家控制测试, 只在地面上才能跳) {
    开始();
    ASSERT_TRUE(移动器().grounded());
    const float 起跳高度 = 角色()->position().y;
    按钮("跳跃按钮").click();
    EXPECT_EQ(log_count("角色跳跃"), 1);
    // √(1.2 × 19.6): the template's jump power is the jump height.
    EXPECT_TRUE(logged("跳跃速度: " + 平台::shortest(std::sqrt(1.2f * 2.0f * 9.8f))));
    step(10);
    ASSERT_FALSE(移动器().grounded());
    EXPECT_GT(角色()->position().y, 起跳高度 + 0.5f);
    按钮("跳跃按钮").click();
    EXPECT_EQ(log_count("角色跳跃"), 1) << "no jump in the air";
    float 最高 = 0;
    for (int i = 0; i < 90; ++i) {
        step();
        最高 = std::max(最高, 角色()->position().y - 起跳高度);
    }
    // Both moves of an airborne frame carry the vertical speed, so the rise is twice 跳跃力量.
    EXPECT_NEAR(最高, 2.4f, 0.15f);
    EXPECT_TRUE(移动器().grounded());
}

TEST_F(手机玩家控制测试, 负的跳跃力量不会变成非数) {
    开始();
    属性().跳跃力量 = -3.0f;
    按钮("跳跃按钮").click();
    EXPECT_TRUE(logged("跳跃速度: 0"));
    step(5);
    EXPECT_TRUE(std::isfinite(角色()->position().y));
}

TEST_F(手机玩家控制测试, 攻击动画的命中时刻打中范围内带标签的持有者) {
    开始();
    const Vec3 脚下 = 角色()->position();
    auto* 植物 = 放靶子("树靶", 脚下 + Vec3(1, 0.25f, 0), "敌人", 所有的属性::类型::植物);
    auto* 生物 = 放靶子("鹿靶", 脚下 + Vec3(-1, 0.25f, 0), "敌人", 所有的属性::类型::生物);
    auto* 无标签 = 放靶子("石块", 脚下 + Vec3(0, 0.25f, 1), "Untagged", 所有的属性::类型::植物);
    放靶子("空壳", 脚下 + Vec3(0, 0.25f, -1), "敌人", 所有的属性::类型::生物, false);
    auto* 远处 = 放靶子("远树", 脚下 + Vec3(6, 0.25f, 0), "敌人", 所有的属性::类型::植物);
    // Two colliders of one target are two hits.
    engine().find_by_name("鹿靶")->add_component<平台::SphereCollider>()->set_radius(0.3f);
    属性().攻击 = 7;
    属性().生活点 = 3;

    按钮("攻击按钮").click();
    EXPECT_EQ(角色()->get_component<平台::Animator>()->current_state(), "攻击");
    step(6); // the hit moment is 0.25 s into the clip
    EXPECT_FALSE(logged("执行攻击"));
    step(14);
    EXPECT_EQ(log_count("执行攻击"), 1);
    EXPECT_EQ(植物->受到, std::vector<float>{3});
    EXPECT_EQ(生物->受到, (std::vector<float>{7, 7}));
    EXPECT_TRUE(无标签->受到.empty());
    EXPECT_TRUE(远处->受到.empty());
    EXPECT_EQ(log_count("攻击 树靶 造成 3 点伤害!"), 1);
    EXPECT_EQ(log_count("攻击 鹿靶 造成 7 点伤害!"), 2);
    EXPECT_FALSE(logged("空壳"));
}

// Each object the controls look up, taken away in turn: one error line naming it, the rest works.
struct 缺少情形 {
    const char* 名称;
    const char* 日志;
};
class 缺少场景对象 : public 手机玩家控制测试, public ::testing::WithParamInterface<缺少情形> {};

TEST_P(缺少场景对象, 一行错误且其余照常) {
    const std::string 名称 = GetParam().名称;
    开始([名称] {
        auto& e = 平台::engine();
        if (名称 == "游戏管理")
            e.find_by_name(名称)->set_tag("Untagged");
        else
            e.find_by_name(名称)->set_name("别的");
    });
    ASSERT_NE(角色(), nullptr);
    EXPECT_EQ(log_count(GetParam().日志), 1) << log_text();
    int 错误 = 0;
    for (auto& l : 平台::Log::captured())
        错误 += l.level == 平台::LogLevel::Error;
    EXPECT_EQ(错误, 1) << log_text();
    step(30);
    // Whatever is missing, the keyboard axes still walk the character on the ground.
    平台::Input::get().inject_key(平台::Key::W, true);
    EXPECT_GT(走(40).z, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(操控, 缺少场景对象,
                         ::testing::Values(缺少情形{"摇杆", "手机玩家控制找不到“摇杆”上的摇杆控制"},
                                           缺少情形{"摄像机", "找不到“摄像机”"},
                                           缺少情形{"攻击按钮", "找不到“攻击按钮”"},
                                           缺少情形{"跳跃按钮", "找不到“跳跃按钮”"},
                                           缺少情形{"游戏管理", "找不到标签为“游戏管理”的玩家位置管理"}));

} // namespace

namespace {

// The strike turns to what it is aimed at, the nearest holder ahead (else the nearest at all), and
// a swing that reaches nothing is heard as a whiff on the feedback source, beside the swing sound.
TEST_F(手机玩家控制测试, 攻击转向前方最近的目标而打空时听到落空声) {
    开始();
    auto* 音效对象 = engine().create("游戏场景音效管理");
    auto* 音效 = 音效对象->add_component<游戏场景音效管理>();
    for (int i = 0; i < 3; ++i)
        音效->主音效.push_back(平台::Handle<平台::AudioSource>(音效对象->add_component<平台::AudioSource>()));
    音效->反馈音源 = 平台::Handle<平台::AudioSource>(音效对象->add_component<平台::AudioSource>());
    namespace 声 = 内容::声音;
    音效->音效列表 = {声::挥砍(), 声::敲击(), 声::生物攻击(), 声::发射(),
                      声::拒绝(), 声::拾取(), 声::受伤(),     声::落空()};
    const Vec3 脚下 = 角色()->position();
    角色()->set_rotation(平台::Quat(1, 0, 0, 0));

    按钮("攻击按钮").click();
    step(20);
    EXPECT_NEAR(角色()->forward().z, 1.0f, 1e-4f) << "nothing to turn to";
    EXPECT_EQ(音效->反馈音源->clip(), 声::落空());
    EXPECT_TRUE(音效->反馈音源->playing());
    EXPECT_EQ(音效->主音效[0]->clip(), 声::挥砍());
    EXPECT_TRUE(音效->主音效[0]->playing()) << "the whiff cuts nothing";

    // Nearer behind, farther ahead to the right: the one ahead.
    auto* 后 = 放靶子("后靶", 脚下 + Vec3(0, 0.25f, -1.0f), "敌人", 所有的属性::类型::生物);
    auto* 前 = 放靶子("前靶", 脚下 + Vec3(1.2f, 0.25f, 0.9f), "敌人", 所有的属性::类型::植物);
    音效->反馈音源->stop();
    属性().攻击 = 7;
    属性().生活点 = 3;
    按钮("攻击按钮").click();
    const Vec3 朝 = 水平(角色()->forward());
    EXPECT_NEAR(朝.x, 0.8f, 1e-3f);
    EXPECT_NEAR(朝.z, 0.6f, 1e-3f);
    step(20);
    // The sphere still decides what is hit: both, each by its own rule.
    EXPECT_EQ(前->受到, std::vector<float>{3});
    EXPECT_EQ(后->受到, std::vector<float>{7});
    EXPECT_FALSE(音效->反馈音源->playing()) << "no whiff when something was hit";

    // Only one behind: the strike turns round to it.
    engine().destroy(&前->object());
    step();
    角色()->set_rotation(平台::Quat(1, 0, 0, 0));
    按钮("攻击按钮").click();
    EXPECT_NEAR(角色()->forward().z, -1.0f, 1e-3f);
}

} // namespace
