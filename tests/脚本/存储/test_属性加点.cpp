// The attribute-point panel of the hub: whole points buy the eight upgrades; too few points are refused.
#include <gtest/gtest.h>

#include "平台/ui/Button.h"
#include "平台/ui/Text.h"
#include "support/游戏/测试工具.h"

namespace {

class 属性加点测试 : public 测试::游戏测试 {
  protected:
    // The step after entering lets the hub's start run, which hides the panel and looks up its
    // buttons; the clicks below depend on it.
    void SetUp() override {
        游戏测试::SetUp();
        进入游戏(false);
        step();
    }
    平台::Object* 面板() { return engine().find_by_path("画布/属性加点面板"); }
    // Clicks the component directly, so the panel need not be open. A missing button ends only
    // this helper, not the calling test, because the assertion returns from the function it stands
    // in.
    void 按下(const std::string& 名) {
        auto* o = 面板()->find_child(名);
        ASSERT_NE(o, nullptr) << 名;
        o->get_component<平台::Button>()->click();
    }
    平台::Object* 提示框() { return 数据链接::单列->物品信息提示框.get(); }
};

TEST_F(属性加点测试, 每个按钮花一点买对应的提升) {
    struct 例 {
        const char* 按钮;
        // A pointer to member lets one loop read and check a different attribute in each row.
        float 玩家属性::*字段;
        float 增量;
    };
    const 例 表[] = {
        {"增加攻击", &玩家属性::攻击, 0.5f},       {"增加防御", &玩家属性::防御, 0.5f},
        {"增加移速", &玩家属性::移动速度, 0.2f},   {"增加生命", &玩家属性::最大生命, 0.5f},
        {"增加饥饿", &玩家属性::最大饥饿值, 0.5f}, {"增加恢复", &玩家属性::恢复, 0.01f},
        {"增加腿力", &玩家属性::跳跃力量, 0.2f},   {"增加生活点", &玩家属性::生活点, 0.2f},
    };
    for (const auto& e : 表) {
        SCOPED_TRACE(e.按钮);
        auto& p = 玩家();
        // Reset for each row so the rows do not depend on each other: the first click takes 1.5
        // down to 0.5, and the second finds less than a whole point and must change nothing.
        p.属性点 = 1.5f;
        const float 之前 = p.*e.字段;
        const float 生命 = p.生命值, 饥饿 = p.饥饿值;
        按下(e.按钮);
        EXPECT_FLOAT_EQ(p.*e.字段, 之前 + e.增量);
        EXPECT_FLOAT_EQ(p.属性点, 0.5f);
        EXPECT_FLOAT_EQ(p.生命值, 生命) << "a maximum rises, not the current value";
        EXPECT_FLOAT_EQ(p.饥饿值, 饥饿);
        按下(e.按钮);
        EXPECT_FLOAT_EQ(p.*e.字段, 之前 + e.增量) << "half a point buys nothing";
        EXPECT_FLOAT_EQ(p.属性点, 0.5f);
    }
}

TEST_F(属性加点测试, 点数不足时提示半秒真实时间) {
    玩家().属性点 = 0.99f;
    const float 攻击 = 玩家().攻击;
    // With game time stopped, only a hint timed by real time can go away: it is still up after 0.4
    // s and gone after 0.6 s.
    平台::Time::set_scale(0.0f);
    按下("增加攻击");
    EXPECT_FLOAT_EQ(玩家().攻击, 攻击);
    EXPECT_FLOAT_EQ(玩家().属性点, 0.99f);
    ASSERT_TRUE(提示框()->active_self());
    EXPECT_EQ(数据链接::单列->当前提示文本(), "属性点不足");
    step_seconds(0.4);
    EXPECT_TRUE(提示框()->active_self());
    step_seconds(0.2);
    EXPECT_FALSE(提示框()->active_self());
}

TEST_F(属性加点测试, 面板打开和关闭) {
    EXPECT_FALSE(面板()->active_self()) << "the hub hides it on start";
    engine().find_by_path("画布/属性按钮")->get_component<平台::Button>()->click();
    EXPECT_TRUE(面板()->active_self());
    按下("关闭");
    EXPECT_FALSE(面板()->active_self());
    // Exactly one handler each: a button hooked up twice would spend two points on one click.
    for (const char* 名 : {"增加攻击", "增加防御", "增加移速", "增加生命", "增加饥饿", "增加恢复", "增加腿力",
                           "增加生活点", "关闭"})
        EXPECT_EQ(面板()->find_child(名)->get_component<平台::Button>()->click_handler_count(), 1u) << 名;
}

TEST_F(属性加点测试, 缺少的按钮记下警告其余照常) {
    平台::Object* 父级 = nullptr;
    load("少按钮", [&] {
        engine().create("玩家替身")->set_tag("玩家");
        auto* 链接 = engine().create("数据链接")->add_component<数据链接>();
        父级 = engine().create("属性加点面板");
        auto* 攻击 = engine().create("增加攻击", 父级);
        攻击->add_component<平台::Button>();
        // Handed over inside the load callback so that the hub has its parent object before it
        // looks for the buttons. The parent holds one of the nine expected children, hence eight
        // warnings.
        链接->按钮父物体 = 平台::Handle<平台::Object>(父级);
    });
    auto* p = engine().find_by_tag("玩家")->add_component<玩家属性>();
    step();
    EXPECT_EQ(log_count("没有找到按钮: "), 8);
    EXPECT_TRUE(logged("没有找到按钮: 增加生活点"));
    EXPECT_FALSE(父级->active_self());
    p->属性点 = 1;
    // Known starting values, so the one button that exists must give 5 + 0.5 = 5.5 in spite of the
    // eight missing ones.
    p->攻击 = 5;
    父级->find_child("增加攻击")->get_component<平台::Button>()->click();
    EXPECT_FLOAT_EQ(p->攻击, 5.5f);
}

} // namespace
