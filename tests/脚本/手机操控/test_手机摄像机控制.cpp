// The follow camera over real physics: waiting for the player, smoothing, orbit by touch and mouse,
// pitch limits, pull-in behind a wall, ground clearance and the shake.
#include <cmath>

#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/MathUtil.h"
#include "平台/Time.h"
#include "平台/input/Input.h"
#include "平台/physics/BoxCollider.h"
#include "平台/physics/Physics.h"
#include "平台/render/Camera.h"
#include "平台/render/Renderer.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Image.h"
#include "平台/ui/Text.h"
#include "平台/ui/UiSystem.h"
#include "平台/App.h"
#include "脚本/存储/新游戏.h"
#include "脚本/手机操控/手机摄像机控制.h"

namespace {

using 平台::MathUtil;
using 平台::Vec2;
using 平台::Vec3;

// Ground and buildings sit on separate layers because the camera takes two masks: its collision
// test looks at both, its ground test at the ground alone.
constexpr int k地面层 = 8, k建筑层 = 9;
// Turns a layer number into its mask bit, so 位(8) is 256 and 位(8) | 位(9) is 768.
constexpr 平台::LayerMask 位(int n) {
    return 1u << n;
}

// Builds a small real scene for the camera: a floor, a hidden-on-start banner and the camera
// object, but no player. A test adds the player with 放玩家, feeds input, steps frames and compares
// the camera with 环绕点, which works out the plain orbit independently.
class 摄像机测试 : public 测试::EngineTest {
  protected:
    // Some tests call this again after TearDown to get a fresh scene for a table row, so whatever
    // a row changes on the camera has to be set after this call.
    void SetUp() override {
        EngineTest::SetUp();
        auto& e = engine();
        标志 = e.create("新游戏")->add_component<新游戏>();
        // Centre at -0.5 and height 1 put the top of the floor at y = 0, the height the expected
        // values count from.
        方块("地面", {0, -0.5f, 0}, {200, 1, 200}, k地面层);
        auto* 画布 = e.create("画布");
        画布->add_component<平台::Canvas>();
        auto* 横幅 = e.create("BOSS文本", 画布);
        平台::RectTransform::of(*横幅).set_anchored_position({0, 200});
        文本 = 横幅->add_component<平台::Text>();
        摄像机 = e.create("摄像机");
        // The starting pitch of 20 and yaw of 0 are read back as the orbit angles by the first
        // test, and later expectations count from them.
        摄像机->set_rotation(MathUtil::euler_to_quat({20, 0, 0}));
        摄像机->set_position({0, 4, -5});
        跟随 = 摄像机->add_component<手机摄像机控制>();
        跟随->碰撞检测层 = 位(k地面层) | 位(k建筑层);
        跟随->地面检测层 = 位(k地面层);
        跟随->BOSS文本 = 平台::Handle<平台::Text>(文本);
    }
    // The size goes to the collider and the object is not scaled, so 中心 is the middle of the box
    // and a wall's face lies half its depth from there.
    平台::Object* 方块(const char* 名称, Vec3 中心, Vec3 大小, int 层) {
        auto* o = engine().create(名称);
        o->set_layer(层);
        o->set_position(中心);
        o->add_component<平台::BoxCollider>()->set_size(大小);
        return o;
    }
    // Replaces the 玩家 pointer without destroying an earlier player. A test that places a second
    // one in the same scene destroys the first beforehand.
    平台::Object* 放玩家(Vec3 位置 = Vec3(0.0f)) {
        玩家 = engine().create("玩家");
        玩家->set_tag("玩家");
        玩家->set_position(位置);
        return 玩家;
    }
    // The orbit point for the camera's current angles and distance, before any ground lift.
    Vec3 环绕点(float 距离) const {
        // The height offset is turned together with the distance, so pitch tilts both. At pitch
        // 20, yaw 0 and distance 5, the distance part alone gives about (0, 1.71, -4.70).
        const 平台::Quat q = MathUtil::euler_to_quat({跟随->垂直角(), 跟随->水平角(), 0});
        return 玩家->position() + q * Vec3(0, 跟随->高度偏移, -距离);
    }
    Vec3 环绕点() const { return 环绕点(跟随->有效距离()); }
    // One finger on the right of the screen, moved by the given pixels, one step per move.
    void 右侧拖动(std::vector<Vec2> 移动, float 起点x = 1100) {
        // The press gets a frame of its own before the first move, and the release is stepped too,
        // so control has been let go by the time the caller checks.
        auto& in = 平台::Input::get();
        Vec2 p{起点x, 300};
        in.inject_touch(1, 平台::PointerAction::Kind::Down, p);
        step();
        for (Vec2 d : 移动) {
            p += d;
            in.inject_touch(1, 平台::PointerAction::Kind::Move, p);
            step();
        }
        in.inject_touch(1, 平台::PointerAction::Kind::Up, p);
        step();
    }

    // Its 旋转灵敏度 scales the drags, and the table tests change it for each row.
    新游戏* 标志 = nullptr;
    平台::Text* 文本 = nullptr;
    平台::Object* 摄像机 = nullptr;
    // Null until 放玩家 runs. SetUp does not reset it, so after a rebuilt scene it must be placed
    // again before 环绕点 is used.
    平台::Object* 玩家 = nullptr;
    手机摄像机控制* 跟随 = nullptr;
};

TEST_F(摄像机测试, 等待玩家然后从玩家位置平滑滑向目标) {
    step(20);
    EXPECT_EQ(摄像机->position(), Vec3(0, 4, -5)) << "no player, no follow";
    EXPECT_FALSE(文本->object().active_self()) << "banner hidden on start";
    EXPECT_NEAR(跟随->垂直角(), 20.0f, 1e-3f);
    EXPECT_NEAR(跟随->水平角(), 0.0f, 1e-3f);
    放玩家({3, 0, 4});
    step(2); // found in the first frame, jumped to in the next
    // The glide covers 8 * dt of the remaining way, about 13.3 % in a frame of 1/60 s. The start
    // of the glide is the player's position, not the camera's old place.
    const float k = 8.0f / 60.0f;
    const Vec3 期望 = 玩家->position() + (跟随->目标() - 玩家->position()) * k;
    EXPECT_NEAR(glm::distance(摄像机->position(), 期望), 0.0f, 1e-4f);
    step(300);
    EXPECT_NEAR(glm::distance(摄像机->position(), 跟随->目标()), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(跟随->目标(), 环绕点()), 0.0f, 1e-3f);
    const Vec3 看向 = 摄像机->forward();
    // With pitch 20 the view direction must drop by sin 20°, about 0.342.
    EXPECT_NEAR(看向.y, -std::sin(glm::radians(20.0f)), 1e-3f) << "rotation glides to the orbit angles";
}

TEST_F(摄像机测试, 右侧触摸拖动环绕) {
    struct 情形 {
        const char* 说明;
        float 起点x;
        std::vector<Vec2> 移动;
        float 灵敏度;
        // Degrees expected, one per pixel at sensitivity 1: moves of 60 and 40 give 100, and 60 at
        // half sensitivity gives 30. The last row ends well inside the right zone, yet must not
        // turn, because the place of the press decides.
        float 偏航变化, 俯仰变化;
    };
    // The right 40 % of a 1280-pixel screen starts at x = 768.
    const 情形 表[] = {
        {"向右拖", 1100, {{60, 0}, {40, 0}}, 1.0f, 100, 0},
        {"向上拖看得更低", 1100, {{0, 30}}, 1.0f, 0, 30},
        {"灵敏度减半", 1100, {{60, -20}}, 0.5f, 30, -10},
        {"从左边滑进来不转", 300, {{800, 0}, {50, 0}}, 1.0f, 0, 0},
    };
    放玩家();
    step(2);
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        标志->旋转灵敏度 = c.灵敏度;
        // The rows share one camera, so changes are measured from here. Pitch runs 20, 50, 40
        // through the table and stays clear of the limit of 70.
        const float 偏航 = 跟随->水平角(), 俯仰 = 跟随->垂直角();
        右侧拖动(c.移动, c.起点x);
        EXPECT_NEAR(跟随->水平角() - 偏航, c.偏航变化, 1e-3f);
        EXPECT_NEAR(跟随->垂直角() - 俯仰, c.俯仰变化, 1e-3f);
        EXPECT_FALSE(跟随->是否正在控制());
    }
}

TEST_F(摄像机测试, 鼠标在右侧按住从第二帧起转且向上移鼠标抬高视角) {
    // With touch controls the mouse keeps to the right-side zone (the joystick lies on the left).
    平台::AppOptions 触控;
    // The options are global, so they are put back to the defaults at the end of the test.
    触控.touch = true;
    平台::set_app_options(触控);
    放玩家();
    step(2);
    auto& in = 平台::Input::get();
    in.inject_mouse_move({1000, 300});
    step();
    // Press and a 50-pixel move arrive in the same frame; that movement must be swallowed, or the
    // yaw would already be 5.
    in.inject_mouse_button(0, true);
    in.inject_mouse_move({1050, 300});
    step();
    EXPECT_NEAR(跟随->水平角(), 0.0f, 1e-4f) << "the first frame only takes control";
    EXPECT_TRUE(跟随->是否正在控制());
    in.inject_mouse_move({1150, 400});
    step();
    // "Mouse X"/"Mouse Y" read a tenth of the pixels moved.
    EXPECT_NEAR(跟随->水平角(), 10.0f, 1e-3f);
    // 100 pixels up take the pitch from 20 down to 10, the opposite sign of a finger dragged up.
    EXPECT_NEAR(跟随->垂直角(), 10.0f, 1e-3f);
    in.inject_mouse_button(0, false);
    step();
    EXPECT_FALSE(跟随->是否正在控制());
    // Held on the left half nothing turns.
    in.inject_mouse_move({200, 300});
    // x = 200 to 400 stays left of the zone that starts at 768, so the yaw keeps its 10 degrees.
    in.inject_mouse_button(0, true);
    step();
    in.inject_mouse_move({400, 300});
    step();
    EXPECT_NEAR(跟随->水平角(), 10.0f, 1e-3f);
    平台::set_app_options(平台::AppOptions{});
}

TEST_F(摄像机测试, 桌面上鼠标在任意处拖动环绕但从界面上开始的不转) {
    // Hung under the same canvas as the banner, so that it takes part in the interface hit test.
    auto* 按钮 = engine().create("按钮", 文本->object().parent());
    auto& 矩形 = 平台::RectTransform::of(*按钮);
    矩形.set_size({200, 200});
    按钮->add_component<平台::Image>();
    放玩家();
    step(2);
    // The layout must run before the rectangle is read, otherwise the button's centre may not yet
    // be where the hit test finds it.
    平台::UiSystem::get().layout();
    const Vec2 按钮中心 = 矩形.world_rect().center();
    ASSERT_FALSE(平台::UiSystem::get().hit_test(按钮中心).empty());
    struct 情形 {
        const char* 说明;
        Vec2 起点;
        int 键;
        Vec2 移动;
        float 灵敏度;
        // Without touch controls a pixel is worth 0.45 degrees at sensitivity 1: 300 pixels give
        // 135, 40 up give -18, and 200 at half sensitivity give 45.
        float 偏航变化, 俯仰变化;
    };
    const 情形 表[] = {
        // 300 px is between a quarter and half a turn at sensitivity 1.
        {"左边按左键向右拖", {200, 300}, 0, {300, 0}, 1.0f, 135, 0},
        {"右键也可以", {700, 500}, 1, {-100, 0}, 1.0f, -45, 0},
        {"向上移鼠标抬高视角", {200, 300}, 0, {0, 40}, 1.0f, 0, -18},
        {"灵敏度减半", {200, 300}, 0, {200, 0}, 0.5f, 45, 0},
        {"从按钮上开始不转", 按钮中心, 0, {300, 0}, 1.0f, 0, 0},
    };
    auto& in = 平台::Input::get();
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        标志->旋转灵敏度 = c.灵敏度;
        const float 偏航 = 跟随->水平角(), 俯仰 = 跟随->垂直角();
        in.inject_mouse_move(c.起点);
        step();
        in.inject_mouse_button(c.键, true);
        // The press is stepped with the mouse still, since the frame that takes control does not
        // turn; the four moves then count in full.
        step();
        for (int i = 1; i <= 4; ++i) { // in four moves, as a hand drags
            in.inject_mouse_move(c.起点 + c.移动 * (static_cast<float>(i) / 4.0f));
            step();
        }
        in.inject_mouse_button(c.键, false);
        step();
        EXPECT_NEAR(跟随->水平角() - 偏航, c.偏航变化, 1e-2f);
        EXPECT_NEAR(跟随->垂直角() - 俯仰, c.俯仰变化, 1e-2f);
        EXPECT_FALSE(跟随->是否正在控制());
    }
}

TEST_F(摄像机测试, 手柄右摇杆按时间环绕且拔掉后停下) {
    放玩家();
    step(2);
    auto& in = 平台::Input::get();
    in.inject_pad_connection(true);
    in.inject_pad_axis(平台::PadAxis::RightX, 1.0f);
    step(30); // half a second at full deflection
    EXPECT_NEAR(跟随->水平角(), 跟随->手柄每秒角度 * 0.5f, 1.0f);
    // Yaw is let go before pitch is tried, so that the reading of 偏航 below is steady.
    in.inject_pad_axis(平台::PadAxis::RightX, 0.0f);
    in.inject_pad_axis(平台::PadAxis::RightY, 1.0f);
    step(6);
    EXPECT_LT(跟随->垂直角(), 20.0f) << "pushing up lifts the view";
    const float 偏航 = 跟随->水平角();
    // The stick is pushed over and the controller removed before any frame runs, so a leftover
    // axis value would show as a turn.
    in.inject_pad_axis(平台::PadAxis::RightX, 1.0f);
    in.inject_pad_connection(false);
    step(10);
    EXPECT_NEAR(跟随->水平角(), 偏航, 1e-3f) << "a pulled-out controller lets go";
}

TEST_F(摄像机测试, 开局背后有树干时起始朝向转开) {
    struct 情形 {
        const char* 说明;
        std::vector<Vec3> 树干; // trunks on the blocking layer
        bool 转开;
    };
    const 情形 表[] = {
        {"背后空旷", {}, false},
        {"背后一棵树", {{0, 3, -2.5f}}, true},
        {"背后和右后方都有", {{0, 3, -2.5f}, {-1.8f, 3, -1.8f}, {1.8f, 3, -1.8f}}, true},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        // The starting direction is chosen once the player is found, so a row needs a new scene; a
        // fresh SetUp also restores yaw 0 for the comparison.
        测试::EngineTest::TearDown();
        SetUp();
        // Trunks stand from y = 0 to 6. Those at x = ±1.8, z = -1.8 lie 45 degrees to either side
        // of straight behind, about 2.5 away, so a turn of 45 degrees is blocked as well.
        for (const Vec3& p : c.树干)
            方块("树干", p, {1, 6, 1}, k建筑层);
        放玩家();
        step(60);
        const float 偏航 = 跟随->水平角();
        EXPECT_EQ(偏航 != 0.0f, c.转开) << 偏航;
        EXPECT_EQ(logged("摄像机起始朝向避开遮挡"), c.转开);
        // Nothing stands between the character and the camera at its full distance.
        const Vec3 起点 = 玩家->position() + Vec3(0, 1, 0);
        const Vec3 差 = 摄像机->position() - 起点;
        EXPECT_FALSE(平台::Physics::get().sphere_cast(起点, 0.3f, glm::normalize(差), glm::length(差),
                                                      位(k建筑层), false));
        // A camera pulled in front of a trunk would also have a clear line, so the full distance
        // is checked too.
        EXPECT_NEAR(跟随->有效距离(), 5.0f, 0.05f);
    }
}

TEST_F(摄像机测试, 俯仰限制且拉近时更小) {
    放玩家();
    step(2);
    右侧拖动({{0, 500}});
    EXPECT_NEAR(跟随->垂直角(), 70.0f, 1e-3f);
    右侧拖动({{0, -500}, {0, -500}});
    EXPECT_NEAR(跟随->垂直角(), -70.0f, 1e-3f);
    // Starting from exactly -70 this lands on 20, which shows that the overshoot of the earlier
    // drags was discarded, not stored.
    右侧拖动({{0, 90}});
    ASSERT_NEAR(跟随->垂直角(), 20.0f, 1e-3f);
    // A wall close behind pulls the camera in: the pitch then has less room.
    方块("墙", {0, 2, -2.2f}, {20, 8, 0.2f}, k建筑层);
    step(180);
    // The limit uses the distance of the frame the drag arrives in.
    auto& in = 平台::Input::get();
    for (float 拖 : {500.0f, -1000.0f}) {
        SCOPED_TRACE(拖);
        in.inject_touch(1, 平台::PointerAction::Kind::Down, {1100, 300});
        step();
        const float 距离 = 跟随->有效距离();
        // Makes sure the wall has really pulled the camera in, below 4; otherwise the smaller
        // limit would not be tested.
        ASSERT_LT(距离, 5.0f * 0.8f);
        ASSERT_GE(距离, 1.0f);
        in.inject_touch(1, 平台::PointerAction::Kind::Move, {1100, 300 + 拖});
        step();
        // The limit shrinks in proportion to the distance: at a distance of 2.5 it would be 35
        // degrees instead of 70.
        EXPECT_NEAR(std::fabs(跟随->垂直角()), 70.0f * 距离 / 5.0f, 1e-3f);
        EXPECT_EQ(跟随->垂直角() > 0, 拖 > 0);
        in.inject_touch(1, 平台::PointerAction::Kind::Up, {1100, 300 + 拖});
        step();
    }
}

TEST_F(摄像机测试, 墙后拉近不小于一且墙去掉后沿滑动方向恢复) {
    放玩家();
    step(2);
    auto* 墙 = 方块("墙", {0, 2, -3}, {20, 8, 0.2f}, k建筑层);
    step(240);
    // Settled: the distance is the wall's hit distance less the safety gap.
    const Vec3 方向 = MathUtil::normalized(环绕点() - 玩家->position());
    // Repeats the camera's probe by hand. The mask leaves out the ground, which a sphere of radius
    // 0.5 starting at the player's feet would touch.
    auto 命中 = 平台::Physics::get().sphere_cast(玩家->position(), 0.5f, 方向, 10.0f, 位(k建筑层));
    ASSERT_TRUE(命中);
    EXPECT_NEAR(跟随->有效距离(), 命中->distance - 0.5f, 0.05f);
    // The wall is centred on z = -3 and 0.2 deep, so its near face is at -2.9.
    EXPECT_GT(跟随->目标().z, -2.9f) << "in front of the wall";

    engine().destroy(墙);
    step();
    const float 之前 = 跟随->有效距离();
    step();
    // A frame wins back 5/60, a twelfth, of the missing distance: from 2 it would go to 2.25.
    EXPECT_NEAR(跟随->有效距离(), 之前 + (5.0f - 之前) * (5.0f / 60.0f), 1e-4f);
    // Shifted along the last slide direction by a fifth of what is still missing.
    const Vec3 偏移 = 跟随->目标() - 环绕点(之前);
    EXPECT_NEAR(glm::length(偏移), (5.0f - 跟随->有效距离()) * 0.2f, 1e-3f);
    step(300);
    EXPECT_NEAR(跟随->有效距离(), 5.0f, 1e-3f);

    // A wall right behind the player, looked at level: never nearer than 1.
    右侧拖动({{0, -20}});
    ASSERT_NEAR(跟随->垂直角(), 0.0f, 1e-3f);
    // The near face is at z = -0.8, closer than the minimum distance, so here the lower bound wins
    // over the wall.
    方块("近墙", {0, 2, -0.9f}, {20, 8, 0.2f}, k建筑层);
    step(300);
    EXPECT_NEAR(跟随->有效距离(), 1.0f, 1e-3f);
}

TEST_F(摄像机测试, 离地面和玩家至少最低高度) {
    struct 情形 {
        const char* 说明;
        float 向下拖; // pixels: positive looks up from below
        bool 高台;
        float 期望高度;
    };
    const 情形 表[] = {
        {"高台上方抬高", 0, true, 5.0f},
        {"从下往上看不低于玩家加一", 80, false, 1.0f},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        测试::EngineTest::TearDown();
        SetUp();
        // The platform is on the ground layer, which the collision mask normally includes; left
        // on, it could pull the camera in and hide the lift.
        跟随->碰撞检测层 = 0; // the ground test alone
        // Its top is at y = 4 and it reaches from z = -6 to -2, under the orbit point, so one unit
        // of clearance gives 5.
        if (c.高台) 方块("高台", {0, 2, -4}, {4, 4, 4}, k地面层);
        放玩家();
        step(2);
        // The sign is turned because a finger moving down lowers the pitch: 80 pixels take it from
        // 20 to -60, below the player.
        if (c.向下拖 != 0) 右侧拖动({{0, -c.向下拖}});
        step(2);
        EXPECT_LT(环绕点().y, c.期望高度) << "the plain orbit would be lower";
        EXPECT_NEAR(跟随->目标().y, c.期望高度, 1e-3f);
    }
}

TEST_F(摄像机测试, 抖动显示横幅按游戏时间进行并复位) {
    放玩家();
    // The camera must have come to rest, or the remaining glide would be counted as shake in the
    // offsets below.
    step(400);
    const Vec3 停稳 = 摄像机->position();
    const Vec3 文本位置 = 文本->object().local_position();
    平台::Time::set_scale(0.0f);
    跟随->开始抖动();
    EXPECT_TRUE(文本->object().active_self());
    EXPECT_EQ(文本->text(), "大地在颤抖");
    float 最大偏移 = 0;
    for (int i = 0; i < 120; ++i) {
        step();
        const Vec3 d = 摄像机->position() - 停稳;
        EXPECT_LE(std::fabs(d.x), 1.0f);
        EXPECT_LE(std::fabs(d.y), 1.0f);
        EXPECT_NEAR(d.z, 0.0f, 1e-5f);
        const Vec3 t = 文本->object().local_position() - 文本位置;
        EXPECT_LE(std::fabs(t.x), 6.0f);
        最大偏移 = std::max(最大偏移, glm::length(d));
    }
    // The bounds in the loop would also hold for a camera that never moved; this proves that it
    // shakes even while game time stands still.
    EXPECT_GT(最大偏移, 0.1f);
    EXPECT_TRUE(文本->object().active_self()) << "frozen game time: the shake does not progress";
    平台::Time::set_scale(1.0f);
    // 55 frames are about 0.92 s and the 10 after them make 1.08 s, so the two checks bracket a
    // shake of about one second.
    step(55);
    EXPECT_TRUE(文本->object().active_self());
    step(10);
    EXPECT_FALSE(文本->object().active_self());
    EXPECT_EQ(文本->object().local_position(), 文本位置);
    EXPECT_NEAR(glm::distance(摄像机->position(), 停稳), 0.0f, 1e-3f);
}

TEST_F(摄像机测试, 默认距离为零或负也没有非数) {
    for (float 距离 : {0.0f, -2.0f}) {
        SCOPED_TRACE(距离);
        测试::EngineTest::TearDown();
        SetUp();
        // The scaled pitch limit divides by the default distance, and 0 would make that ratio
        // infinite or not a number. The value is set before any frame runs.
        跟随->默认距离 = 距离;
        方块("墙", {0, 2, -1.5f}, {20, 8, 0.2f}, k建筑层);
        放玩家();
        step(30);
        右侧拖动({{40, 300}, {0, -900}});
        step(30);
        EXPECT_TRUE(std::isfinite(跟随->垂直角()));
        EXPECT_TRUE(std::isfinite(跟随->有效距离()));
        const Vec3 p = 摄像机->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        // The last drag goes far past the limit, so the result must be the full -70 and not a
        // scaled or reversed one.
        EXPECT_NEAR(跟随->垂直角(), -70.0f, 1e-3f);
    }
}

// The character's head and chest, as the camera keeps them.
std::vector<Vec3> 头和胸(const 平台::Object& 玩家) {
    // Taken 1.6 and 1.2 above the feet from the position at the time of the call, so it is called
    // again after the player may have moved.
    return {玩家.position() + Vec3(0, 1.6f, 0), 玩家.position() + Vec3(0, 1.2f, 0)};
}

TEST_F(摄像机测试, 视线上新出现的遮挡当帧就让到它前面) {
    摄像机->add_component<平台::Camera>();
    放玩家();
    step(300);
    ASSERT_NEAR(摄像机->position().z, 跟随->目标().z, 1e-3f);
    // The camera has to be well behind the spot where the wall will appear, or the next frame
    // would prove nothing.
    ASSERT_LT(摄像机->position().z, -4.0f);
    // A wall drops in behind the character, between it and the camera; the glide alone would
    // leave the camera behind it for a while.
    方块("墙", {0, 2, -2.5f}, {20, 8, 0.2f}, k建筑层);
    step();
    // The wall is centred on -2.5 and 0.2 deep, which puts its near face at -2.4.
    EXPECT_GT(摄像机->position().z, -2.4f) << "in front of the wall this very frame";
    for (const Vec3& 点 : 头和胸(*玩家)) {
        const Vec3 差 = 摄像机->position() - 点;
        EXPECT_FALSE(平台::Physics::get().raycast(点, glm::normalize(差), glm::length(差), 位(k建筑层)));
    }
}

TEST_F(摄像机测试, 拖动和拉近都不让头和胸离开画面) {
    auto* 镜头 = 摄像机->add_component<平台::Camera>();
    跟随->最小垂直角 = -10.0f;
    跟随->近处高度偏移 = 1.4f;
    struct 情形 {
        const char* 说明;
        std::vector<Vec2> 拖动;
        bool 近墙;
    };
    const 情形 表[] = {
        {"快速来回横拖", {{900, 0}, {-1800, 0}, {1200, 0}, {-300, 0}}, false},
        {"一直往上看", {{0, -400}, {0, -400}, {0, -400}}, false},
        {"一直往下看", {{0, 400}, {0, 400}}, false},
        {"墙后拉近时横拖", {{700, 0}, {-700, 0}}, true},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        // The rows share one scene, so the old player goes first and two objects never carry the
        // tag. The wall is in the last row and needs no removal.
        if (玩家) engine().destroy(玩家);
        if (c.近墙) 方块("近墙", {0, 2, -1.6f}, {20, 8, 0.2f}, k建筑层);
        放玩家();
        step(200);
        auto& in = 平台::Input::get();
        Vec2 p{1100, 300};
        in.inject_touch(1, 平台::PointerAction::Kind::Down, p);
        step();
        int 帧 = 0, 画面外 = 0;
        for (Vec2 d : c.拖动) {
            p += d;
            in.inject_touch(1, 平台::PointerAction::Kind::Move, p);
            // A drag lands in one frame and the view then glides for 40; the points are checked
            // throughout, since they could leave the picture midway.
            for (int i = 0; i < 40; ++i, ++帧) {
                step();
                for (const Vec3& 点 : 头和胸(*玩家)) {
                    const Vec3 v = 镜头->world_to_viewport(点);
                    // A point behind the camera can still project into 0..1, so its depth is
                    // tested as well.
                    if (!(v.z > 0.3f && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)) ++画面外;
                }
            }
        }
        in.inject_touch(1, 平台::PointerAction::Kind::Up, p);
        step();
        EXPECT_EQ(画面外, 0) << 帧 << " frames";
        EXPECT_GE(跟随->垂直角(), -10.0f);
    }
}

TEST_F(摄像机测试, 挡在角色和摄像机之间的东西变透明走开后恢复) {
    摄像机->add_component<平台::Camera>();
    跟随->淡化层 = 位(k建筑层);
    放玩家();
    step(300);
    // Closer behind the character than the camera may come: it stays in the way and fades.
    auto* 挡板 = 方块("挡板", {0, 1.5f, -0.55f}, {3, 3, 0.1f}, k建筑层);
    // The renderer is on a child of the collider's object, so the fade has to reach the children
    // of what the probe hits.
    auto* 外观 = engine().create("外观", 挡板)->add_component<平台::Renderer>();
    // Same layer but 30 units to the side: being off the line of sight is what keeps it opaque.
    auto* 别处 = 方块("别处", {30, 1, 0}, {1, 1, 1}, k建筑层)->add_component<平台::Renderer>();
    step(60);
    EXPECT_NEAR(外观->opacity(), 0.3f, 1e-4f);
    EXPECT_EQ(别处->opacity(), 1.0f);
    EXPECT_EQ(跟随->淡化中数量(), 1u);
    挡板->set_position({0, 1.5f, 40});
    step(60);
    EXPECT_EQ(外观->opacity(), 1.0f);
    // The entry must be dropped as well as the opacity restored, so that nothing finished stays in
    // the list.
    EXPECT_EQ(跟随->淡化中数量(), 0u);
}

} // namespace
