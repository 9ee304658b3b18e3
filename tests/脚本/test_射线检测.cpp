// Tap selection through the real input, UI and physics: a press on a placed chest opens its side of
// the backpack window, a press on the UI never reaches the world, and the reach is 100 units.
#include <gtest/gtest.h>

#include "平台/Time.h"
#include "平台/audio/AudioSource.h"
#include "全局UI音效管理.h"
#include "脚本/UI/游戏场景UI.h"
#include "support/游戏/建造测试.h"

namespace {

using 平台::Vec3;

class 点选宝箱测试 : public 测试::建造测试 {
  protected:
    宝箱* 放箱子(Vec3 位置) {
        auto* o = 放置("木宝箱", 位置);
        return o ? o->get_component<宝箱>() : nullptr;
    }
    // The window closed with the HUD's button, as after placing the chest the player closes it.
    void 关窗() {
        按(engine().find_by_name("关闭背包按钮"));
        step();
        ASSERT_FALSE(窗口()->active_self());
    }
    平台::Object* 子级(const char* 路径) { return 窗口()->find_child(路径); }
    // A tap on the middle of the chest's box.
    void 点(宝箱* 箱) { 点击(屏幕点(箱->object().position() + Vec3(0, 0.4f, 0))); }
};

TEST_F(点选宝箱测试, 点中箱子在背包旁打开它而不暂停) {
    auto* 箱 = 放箱子({1, 0, 4});
    ASSERT_NE(箱, nullptr);
    箱->添加物品(std::make_shared<物品>(背包组件().获取物品数据("木头"), false, 6), 6);
    关窗();
    固定摄像机({0, 3, -3}, {1, 0.4f, 4});
    step();
    ASSERT_TRUE(子级("工作台背景")->active_self());
    ASSERT_FALSE(子级("宝箱背景")->active_self());

    点(箱);
    EXPECT_TRUE(窗口()->active_self());
    EXPECT_FALSE(子级("工作台背景")->active_self());
    EXPECT_TRUE(子级("宝箱背景")->active_self());
    EXPECT_EQ(面板().当前宝箱.get(), 箱);
    auto 格 = 背包UI::有效子级(面板().宝箱容器.get());
    ASSERT_EQ(格.size(), 1u);
    EXPECT_EQ(文本(格[0], "名称"), "木头");
    EXPECT_EQ(文本(格[0], "数量"), "6");
    EXPECT_FLOAT_EQ(平台::Time::scale(), 1.0f) << "a chest opened by a tap does not pause";
    EXPECT_TRUE(engine().find_by_name("打开背包按钮")->active_self());
    EXPECT_TRUE(全局UI音效管理::单列->主音效[0]->playing());

    // The close button puts the window back on its crafting side, with no chest open.
    按(engine().find_by_name("关闭背包按钮"));
    step();
    EXPECT_EQ(面板().当前宝箱.get(), nullptr);
    EXPECT_TRUE(子级("工作台背景")->active_self());
    EXPECT_FALSE(子级("宝箱背景")->active_self());
}

TEST_F(点选宝箱测试, 第二个箱子替换当前的箱子) {
    auto* 甲 = 放箱子({-2, 0, 4});
    auto* 乙 = 放箱子({2, 0, 4});
    乙->添加物品(std::make_shared<物品>(背包组件().获取物品数据("肉"), false, 2), 2);
    关窗();
    固定摄像机({0, 3, -3}, {0, 0.4f, 4});
    step();
    点(甲);
    EXPECT_EQ(面板().当前宝箱.get(), 甲);
    EXPECT_TRUE(背包UI::有效子级(面板().宝箱容器.get()).empty());
    关窗();
    点(乙);
    EXPECT_EQ(面板().当前宝箱.get(), 乙);
    ASSERT_EQ(背包UI::有效子级(面板().宝箱容器.get()).size(), 1u);
}

TEST_F(点选宝箱测试, 按在界面上的点不落到世界里) {
    auto* 箱 = 放箱子({0, 0, 4});
    固定摄像机({0, 3, -3}, {0, 0.4f, 4});
    step();
    // The backpack window still open on its crafting side covers the chest.
    ASSERT_TRUE(窗口()->active_self());
    点(箱);
    EXPECT_EQ(面板().当前宝箱.get(), nullptr);
    EXPECT_TRUE(子级("工作台背景")->active_self());
    EXPECT_FALSE(子级("宝箱背景")->active_self());

    // Closed, the same press opens it.
    关窗();
    点(箱);
    EXPECT_EQ(面板().当前宝箱.get(), 箱);
}

TEST_F(点选宝箱测试, 一百单位以外的箱子点不开) {
    struct 情形 {
        float 距离;
        bool 打开;
    };
    for (const 情形 c : {情形{20.0f, true}, 情形{95.0f, true}, 情形{105.0f, false}}) {
        SCOPED_TRACE(c.距离);
        // Straight ahead of a camera looking along +z; the box's near face is 0.35 closer.
        auto* 箱 = 放箱子({0, 0, 4});
        箱->object().set_position({0, 0, c.距离 + 0.35f - 3.0f});
        关窗();
        固定摄像机({0, 0.4f, -3.0f}, {0, 0.4f, 100});
        step();
        点(箱);
        EXPECT_EQ(面板().当前宝箱.get() == 箱, c.打开);
        EXPECT_EQ(子级("宝箱背景")->active_self(), c.打开);
        engine().destroy(&箱->object());
        if (窗口()->active_self()) 按(engine().find_by_name("关闭背包按钮"));
        step();
    }
}

} // namespace
