// Going from the menu into the game scene and back, four times, through the player's own buttons:
// every entry frees what the one before it made (the sanitizer build checks the rest at exit).
#include <ostream>

#include <gtest/gtest.h>

#include "平台/physics/Physics.h"
#include "脚本/UI/游戏场景UI.h"
#include "脚本/UI/菜单UI.h"
#include "support/游戏/测试工具.h"

namespace {

// What one scene's worth of play could leave behind: freed entities alone would miss an object
// still listed by the engine, a routine still queued or a collider still in the Bullet world.
struct 留存 {
    std::size_t 实体;
    std::size_t 对象;
    std::size_t 例程;
    std::size_t 碰撞体;
    bool operator==(const 留存&) const = default;
};

std::ostream& operator<<(std::ostream& out, const 留存& 数) {
    return out << "entities " << 数.实体 << ", objects " << 数.对象 << ", routines " << 数.例程
               << ", colliders " << 数.碰撞体;
}

class 场景往返测试 : public 测试::EngineTest {
  protected:
    // Frames until the scene is current, at most a minute of them.
    bool 等到场景(const std::string& 名称) {
        for (int i = 0; i < 3600 && engine().current_scene() != 名称; ++i)
            step();
        return engine().current_scene() == 名称;
    }
    static void 按下(平台::Object* 对象) {
        ASSERT_NE(对象, nullptr);
        auto* 按钮 = 对象->get_component<平台::Button>();
        ASSERT_NE(按钮, nullptr) << 对象->name();
        按钮->click();
    }
};

TEST_F(场景往返测试, 四次进入游戏场景后不留下对象) {
    内容::注册场景();
    ASSERT_TRUE(engine().load_scene_now("菜单场景"));
    step(5);
    std::vector<留存> 回到菜单后;
    for (int 次 = 0; 次 < 4; ++次) {
        SCOPED_TRACE(次);
        auto* 菜单 = engine().find_component<菜单UI>();
        ASSERT_NE(菜单, nullptr);
        菜单->开始游戏按钮->click();
        if (菜单->游戏提示 && 菜单->游戏提示->active_self()) 按下(菜单->游戏提示->find_child("确认按钮"));
        ASSERT_TRUE(等到场景("游戏场景"));
        step_seconds(2); // past the first save and a few frames of play

        auto* 界面 = engine().find_component<游戏场景UI>();
        ASSERT_NE(界面, nullptr);
        界面->返回菜单按钮->click();
        按下(界面->返回菜单按钮->object().find_child("背景/确认"));
        ASSERT_TRUE(等到场景("菜单场景"));
        平台::Time::set_scale(1.0f);
        step(static_cast<int>(平台::Engine::kReadableFrames) + 5);
        回到菜单后.push_back({平台::Entity::live_count(), engine().object_count(), engine().routine_count(),
                              平台::Physics::get().collider_count()});
    }
    for (std::size_t i = 1; i < 回到菜单后.size(); ++i)
        EXPECT_EQ(回到菜单后[i], 回到菜单后[0]) << "left after entry " << i + 1;
}

} // namespace
