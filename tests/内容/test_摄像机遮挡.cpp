// The game's follow camera as the content builds it, with the real tree and stone templates: they
// block it as the ground and buildings do, and a new game does not open looking into a trunk.
#include <gtest/gtest.h>

#include "support/游戏/角色测试场景.h"
#include "内容/世界模板.h"
#include "平台/Resources.h"
#include "平台/physics/Physics.h"
#include "脚本/手机操控/手机摄像机控制.h"

namespace {

using 平台::Vec3;

class 摄像机遮挡测试 : public 测试::角色测试 {
  protected:
    手机摄像机控制& 跟随() { return *摄像机()->get_component<手机摄像机控制>(); }
    平台::Object* 放(const char* 资源, Vec3 位置) {
        return 平台::engine().instantiate(平台::Resources::load(资源), 位置, 平台::Quat(1, 0, 0, 0));
    }
};

TEST_F(摄像机遮挡测试, 树和石头挡住摄像机时拉近) {
    struct 情形 {
        const char* 资源;
        float 最远; // a tall trunk pulls the camera in front of it; over a low stone it looks across
    };
    for (const 情形& c : {情形{"世界/大树", 2.5f}, 情形{"世界/岩石", 4.5f}}) {
        SCOPED_TRACE(c.资源);
        测试::EngineTest::TearDown();
        SetUp();
        建场景(false);
        step(60);
        ASSERT_NEAR(跟随().有效距离(), 5.0f, 0.05f);
        // Behind the character on the camera's line (yaw 0: the camera is on the −z side).
        放(c.资源, 角色()->position() + Vec3(0, 0, -2.5f));
        step(120);
        EXPECT_LT(跟随().有效距离(), c.最远);
        // The character stays in view: nothing of the resource layer between it and the camera.
        const Vec3 胸口 = 角色()->position() + Vec3(0, 1, 0);
        const Vec3 差 = 摄像机()->position() - 胸口;
        EXPECT_FALSE(平台::Physics::get().sphere_cast(胸口, 0.2f, glm::normalize(差), glm::length(差),
                                                      内容::层::位(内容::层::资源层), false));
    }
}

TEST_F(摄像机遮挡测试, 新游戏开局不对着树干) {
    建场景(false, false, [this] { 放("世界/大树", {0, 0, -2.5f}); });
    step(60);
    EXPECT_TRUE(logged("摄像机起始朝向避开遮挡"));
    EXPECT_NE(跟随().水平角(), 0.0f);
    EXPECT_NEAR(跟随().有效距离(), 5.0f, 0.05f) << "turned away instead of pulled in";
}

} // namespace
