/*
 * Checks the component that carries the save flag and the turning sensitivity across scenes. Its
 * flag comes from the preference 存档, where only the integer 1 means a saved game, and a later copy
 * destroys itself so the first one's state survives.
 */
#include <gtest/gtest.h>

#include "support/游戏/测试工具.h"

namespace {

class 新游戏测试 : public 测试::EngineTest {
  protected:
    // A handle: a second instance destroys itself during the frame.
    平台::Handle<新游戏> 建一个(const std::string& 场景) {
        平台::Handle<新游戏> 结果;
        load(场景, [&] { 结果 = engine().create("新游戏")->add_component<新游戏>(); });
        step();
        return 结果;
    }
};

TEST_F(新游戏测试, 首次运行没有存档且灵敏度为一) {
    auto 对象 = 建一个("菜单场景");
    EXPECT_EQ(新游戏::单列, 对象);
    EXPECT_FALSE(对象->是否有存档);
    EXPECT_FLOAT_EQ(对象->旋转灵敏度, 1.0f);
}

TEST_F(新游戏测试, 存档为一时有存档) {
    平台::Preferences::set_int("存档", 1);
    EXPECT_TRUE(建一个("菜单场景")->是否有存档);
}

TEST_F(新游戏测试, 存档为其他值或类型不符时没有存档) {
    平台::Preferences::set_int("存档", 2);
    EXPECT_FALSE(建一个("菜单场景")->是否有存档);
    // Without the restart the first instance would live on, the second would destroy itself and
    // the returned handle would be empty.
    测试::重新启动();
    平台::Preferences::set_string("存档", "1");
    EXPECT_FALSE(建一个("菜单场景")->是否有存档);
}

TEST_F(新游戏测试, 更新灵敏度写入偏好设置) {
    auto 对象 = 建一个("菜单场景");
    对象->更新灵敏度(2.5f);
    EXPECT_FLOAT_EQ(对象->旋转灵敏度, 2.5f);
    EXPECT_FLOAT_EQ(平台::Preferences::get_float("摄像机灵敏度", 0.0f), 2.5f);
}

TEST_F(新游戏测试, 跨场景保留且第二个自毁) {
    auto 第一个 = 建一个("菜单场景");
    // The preference was never set here, so a start that ran again in the next scene would read it
    // and turn this back to false.
    第一个->是否有存档 = true; // as the first-save marker would leave it
    auto 第二个 = 建一个("游戏场景");
    step();
    EXPECT_EQ(新游戏::单列, 第一个);
    EXPECT_TRUE(第一个->is_active_and_enabled());
    EXPECT_FALSE(第二个);
    EXPECT_TRUE(第一个->是否有存档) << "the flag carries over; the start ran once";
}

} // namespace
