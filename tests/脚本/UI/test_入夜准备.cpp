// The first day's preparation for the night in the real game scene: the goal line's night steps
// pass on what the game holds (buildings placed through build mode, the clock, the player's life),
// a progress stored before them reads the same, the dusk warning says where the nearest campfire is,
// and the first hostile creature of a night, brought by the real spawner, is announced once.
#include <string>

#include "平台/Preferences.h"
#include "平台/ui/Text.h"
#include "support/游戏/建造测试.h"
#include "脚本/UI/入夜提醒.h"
#include "脚本/属性/生物属性/中立生物.h"
#include "脚本/UI/首个目标提示.h"
#include "脚本/时间与季节系统/时间与季节系统.h"

namespace {

class 入夜准备测试 : public 测试::建造测试 {
  protected:
    // The game entered again with the goal's progress stored at 进度.
    void 从进度进入(int 进度) {
        平台::Preferences::set_int(首个目标提示::k偏好键, 进度);
        进入游戏(false);
        step();
        窗口()->set_active(false);
        step();
    }
    平台::Object* 提示对象() { return engine().find_by_path("画布/首个目标提示"); }
    首个目标提示& 提示() { return *提示对象()->get_component<首个目标提示>(); }
    std::string 提示文本() { return 文本(提示对象(), "文本"); }
    入夜提醒& 提醒() { return *engine().find_by_path("画布/入夜提醒")->get_component<入夜提醒>(); }
    bool 横幅显示() { return engine().find_by_path("画布/入夜提醒/横幅")->active_self(); }
    std::string 横幅文本() { return 文本(engine().find_by_path("画布/入夜提醒/横幅"), "文本"); }
    时间与季节系统& 钟() { return *数据链接::单列->时间与季节系统; }
    void 设时间(int 日, int 时, int 分) {
        钟().设置时间(1, 3, 日, 时, 分);
        step();
    }
    平台::Vec3 玩家位置() { return engine().find_by_tag("玩家")->position(); }
};

TEST_F(入夜准备测试, 木刀之后放火堆放墙或塔再活过一夜) {
    从进度进入(5);
    ASSERT_TRUE(提示对象()->active_self());
    EXPECT_EQ(提示().当前步骤(), 5);
    EXPECT_EQ(提示文本(), 首个目标提示::步骤文本()[5]);

    // In the backpack the item is not yet placed: the step waits for the building in the world.
    放入("木火堆", 1);
    step();
    EXPECT_EQ(提示().当前步骤(), 5);
    const 平台::Vec3 脚下 = 玩家位置();
    ASSERT_NE(放置("木火堆", 脚下 + 平台::Vec3(3, 0, 0)), nullptr);
    窗口()->set_active(false);
    step();
    EXPECT_EQ(提示().当前步骤(), 6);
    EXPECT_EQ(平台::Preferences::get_int(首个目标提示::k偏好键, -1), 6);

    // A chest is not a defence; a wall is.
    放置("木宝箱", 脚下 + 平台::Vec3(-3, 0, 0));
    窗口()->set_active(false);
    step();
    EXPECT_EQ(提示().当前步骤(), 6);
    放置("木墙", 脚下 + 平台::Vec3(0, 0, 4));
    窗口()->set_active(false);
    step();
    EXPECT_EQ(提示().当前步骤(), 7);
    EXPECT_EQ(提示文本(), 首个目标提示::步骤文本()[7]);

    // Daytime after daytime is no night lived through; nor is the morning of a dead player.
    设时间(1, 18, 59);
    设时间(2, 7, 0);
    EXPECT_EQ(提示().当前步骤(), 7);
    设时间(2, 21, 0);
    EXPECT_EQ(提示().当前步骤(), 7);
    设时间(3, 5, 59);
    EXPECT_EQ(提示().当前步骤(), 7) << "still night";
    玩家().生命值 = 0.0f;
    设时间(3, 6, 0);
    EXPECT_EQ(提示().当前步骤(), 7) << "the dead do not see the morning";
}

TEST_F(入夜准备测试, 天亮时还活着就完成并不再出现) {
    从进度进入(7);
    EXPECT_EQ(提示().当前步骤(), 7);
    设时间(1, 23, 30);
    EXPECT_EQ(提示().当前步骤(), 7);
    设时间(2, 6, 0);
    EXPECT_EQ(平台::Preferences::get_int(首个目标提示::k偏好键, -1), 首个目标提示::k已完成);
    EXPECT_EQ(提示文本(), "完成了！去林野里探索吧");
    step_seconds(首个目标提示::k完成显示秒数 + 0.5);
    EXPECT_FALSE(提示对象()->active_self());
    进入游戏(false);
    step();
    EXPECT_FALSE(提示对象()->active_self()) << "never again";
}

TEST_F(入夜准备测试, 旧进度照旧读出) {
    // The values stored before the night steps existed: 0–4 the same steps, 100 done for good.
    for (int 进度 : {0, 2, 4}) {
        从进度进入(进度);
        EXPECT_TRUE(提示对象()->active_self()) << 进度;
        EXPECT_EQ(提示().当前步骤(), 进度);
        EXPECT_EQ(提示文本(), 首个目标提示::步骤文本()[static_cast<std::size_t>(进度)]);
    }
    从进度进入(首个目标提示::k已完成);
    EXPECT_FALSE(提示对象()->active_self());
}

TEST_F(入夜准备测试, 方位按摄像机朝向分八个方向) {
    const 平台::Vec3 原点{0, 0, 0}, 朝北{0, 0, 1}, 朝东{1, 0, 0};
    const struct {
        平台::Vec3 到, 朝前;
        const char* 方位;
    } 表[] = {
        {{0, 0, 10}, 朝北, "前方"},   {{10, 0, 10}, 朝北, "右前方"},       {{10, 0, 0}, 朝北, "右侧"},
        {{5, 0, -5}, 朝北, "右后方"}, {{0, 0, -10}, 朝北, "后方"},         {{-5, 0, -5}, 朝北, "左后方"},
        {{-10, 0, 1}, 朝北, "左侧"},  {{-3, 0, 3}, 朝北, "左前方"},        {{0, 0, -10}, 朝东, "右侧"},
        {{0, 0, 10}, 朝东, "左侧"},   {{10, 5, 0}, {1, -0.8f, 0}, "前方"},
    };
    for (const auto& c : 表)
        EXPECT_EQ(入夜提醒::方位(原点, c.到, c.朝前), c.方位) << c.到.x << "," << c.到.z;
}

TEST_F(入夜准备测试, 五点半提醒天快黑并指向最近的火堆) {
    从进度进入(首个目标提示::k已完成);
    设时间(1, 17, 29);
    EXPECT_FALSE(横幅显示());
    step_seconds(1.5);
    ASSERT_TRUE(横幅显示());
    EXPECT_EQ(提醒().正在显示(), 入夜提醒::种类::黄昏);
    EXPECT_EQ(横幅文本(), "天快黑了！还没有火堆：快做一个木火堆放下");
    step_seconds(入夜提醒::k黄昏显示秒数);
    EXPECT_FALSE(横幅显示()) << "it goes after a while";

    // Two campfires: the nearer one is named, and the words follow the camera.
    const 平台::Vec3 脚下 = 玩家位置();
    放置("木火堆", 脚下 + 平台::Vec3(0, 0, 40));
    放置("木火堆", 脚下 + 平台::Vec3(-20, 0, 0));
    窗口()->set_active(false);
    auto& 摄像机 = 固定摄像机(脚下 + 平台::Vec3(0, 3, -6), 脚下 + 平台::Vec3(0, 0, 10));
    设时间(2, 17, 40);
    ASSERT_TRUE(横幅显示()) << "one warning a day";
    EXPECT_EQ(横幅文本(), "天快黑了！最近的火堆在你左侧 20 米，快回去");
    摄像机.object().set_rotation(平台::MathUtil::look_along({-1, 0, 0}));
    step();
    EXPECT_EQ(横幅文本(), "天快黑了！最近的火堆在你前方 20 米，快回去");
    // Beside the fire.
    engine().find_by_tag("玩家")->set_position(脚下 + 平台::Vec3(-18, 0, 1));
    step();
    EXPECT_EQ(横幅文本(), "天快黑了！守在火堆旁，敌人来了就打退它们");
    EXPECT_EQ(log_count("天快黑了的提醒已显示"), 2);
}

TEST_F(入夜准备测试, 每夜第一个来的敌人报一次) {
    从进度进入(首个目标提示::k已完成);
    // The early window's nights (the first two days of March) bring zombies one per interval.
    设时间(1, 20, 0);
    step_seconds(20);
    ASSERT_TRUE(横幅显示());
    EXPECT_EQ(提醒().正在显示(), 入夜提醒::种类::来敌);
    EXPECT_EQ(横幅文本().rfind("僵尸来了！在你", 0), 0u) << 横幅文本();
    EXPECT_NE(横幅文本().find(" 米"), std::string::npos);
    step_seconds(30);
    EXPECT_GE(数据链接::单列->主动生物已经刷新的数量, 2) << "more came";
    EXPECT_EQ(log_count("夜里的第一个敌人来了"), 1) << "only the first is announced";
    EXPECT_FALSE(横幅显示());

    // The next night is announced again (once the night's zombies are gone, the spawner brings more).
    for (auto* 生物 : engine().find_components<中立生物>())
        if (生物->object().active_in_hierarchy() && 生物->object().name().rfind("僵尸", 0) == 0)
            生物->受伤(1.0e6f);
    step(2);
    ASSERT_EQ(数据链接::单列->主动生物当前数量, 0);
    设时间(2, 12, 0);
    设时间(2, 21, 0);
    for (int 秒 = 0; 秒 < 20 && log_count("夜里的第一个敌人来了") < 2; ++秒)
        step_seconds(1);
    EXPECT_EQ(log_count("夜里的第一个敌人来了"), 2);
    EXPECT_EQ(提醒().正在显示(), 入夜提醒::种类::来敌);
}

} // namespace
