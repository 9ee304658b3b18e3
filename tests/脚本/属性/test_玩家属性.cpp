/*
 * Runs the player's attributes inside a whole game and checks them in two places: on the live
 * component and in the JSON file it writes. A test prepares the file or the template, enters a new
 * game (false) or a continued one (true), and then steps frames. The player is fetched only after
 * a step, and again after each restart, because an older reference belongs to the game before. Two
 * helper behaviours strike the player and watch for the death from chosen points of the frame.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "support/游戏/测试工具.h"
#include "执行顺序.h"
#include "脚本/存储/数据.h"

namespace {

using 测试::写文件;
using 测试::读文件;

class 玩家属性测试 : public 测试::游戏测试 {
  protected:
    std::string 玩家文件() const { return save_path("玩家数据.json"); }
    // Reads the disk again on each call, so it shows what the last frame wrote and not what the
    // component holds now.
    平台::Json 文件内容() { return 平台::Json::parse(读文件(玩家文件())); }
};

TEST_F(玩家属性测试, 新游戏补满属性并给两点且覆盖旧文件) {
    // The leftover 3 health and 40 points must not reach the new game. After one step both the
    // component and the file hold 2 points.
    写文件(玩家文件(), R"({"生命值":3,"属性点":40})");
    进入游戏(false);
    step();
    auto& p = 玩家();
    EXPECT_FLOAT_EQ(p.属性点, 2);
    EXPECT_FLOAT_EQ(p.攻击, p.最大攻击);
    EXPECT_FLOAT_EQ(p.防御, p.最大防御);
    EXPECT_FLOAT_EQ(p.生命值, p.最大生命);
    EXPECT_FLOAT_EQ(p.移动速度, p.最大移动);
    EXPECT_FLOAT_EQ(文件内容()["属性点"].get<float>(), 2.0f);
}

TEST_F(玩家属性测试, 文件紧凑且键按声明顺序) {
    进入游戏(false);
    step();
    const std::string 文本 = 读文件(玩家文件());
    EXPECT_EQ(文本.find('\n'), std::string::npos);
    EXPECT_EQ(文本.find(' '), std::string::npos);
    std::vector<std::string> 键;
    // The order check needs a parse that keeps keys as they stand in the text; an object that
    // sorts its keys would hide a wrong order. The named copy also keeps the object alive while
    // items() refers to it.
    const auto 对象 = 文件内容();
    for (auto& [k, v] : 对象.items())
        键.push_back(k);
    EXPECT_EQ(键, (std::vector<std::string>{"位置", "攻击", "最大攻击", "防御", "最大防御", "生命值",
                                            "最大生命", "饥饿值", "最大饥饿值", "移动速度", "最大移动",
                                            "生活点", "恢复", "属性点", "已获得的属性"}));
    EXPECT_EQ(文件内容()["位置"], 平台::Json::parse(R"({"x":0.0,"y":0.0,"z":0.0})"));
}

TEST_F(玩家属性测试, 每帧写入且被删掉的文件会再写) {
    进入游戏(false);
    step();
    玩家().属性点 = 5;
    step();
    EXPECT_FLOAT_EQ(文件内容()["属性点"].get<float>(), 5.0f);
    平台::Time::set_scale(0.0f); // nothing changes: the same text may skip the disk
    step();
    // With the clock stopped, the text to write equals the last one written. A writer that
    // compares only texts would leave the file missing here.
    std::filesystem::remove(平台::Storage::to_path(玩家文件()));
    step();
    EXPECT_TRUE(平台::Storage::exists(玩家文件()));
}

TEST_F(玩家属性测试, 写入失败只报一次错) {
    // A directory with a child in it stands at the file's path, so the file cannot be opened for
    // writing, nor the directory cleared by a plain remove.
    std::filesystem::create_directories(平台::Storage::to_path(玩家文件()) / "占位");
    进入游戏(false);
    // Thirty frames try to write and fail, yet one error is logged. Once the directory is gone, a
    // single step must write the file, so a failure may not stop later attempts.
    step(30);
    EXPECT_EQ(log_count("玩家数据保存失败"), 1);
    std::filesystem::remove_all(平台::Storage::to_path(玩家文件()));
    step();
    EXPECT_TRUE(平台::Storage::exists(玩家文件()));
}

TEST_F(玩家属性测试, 生存规则) {
    struct 情形 {
        const char* 说明;
        float 生命值, 饥饿值;
        int 帧数;
        // Third row traced: 0.05 hunger at 0.1/s lasts 0.5 s. Health gains 0.2 over the whole
        // second and loses 0.5/s for the remaining half, so 50 + 0.2 - 0.25 = 49.95. In the fourth
        // row both rates run for 10 s: 50 + 2 - 5 = 47.
        float 期望生命, 期望饥饿;
    };
    // Template: 最大生命 100, 最大饥饿值 100, 恢复 0.2/s, 消耗速度 0.1/s; 60 frames = 1 s.
    const 情形 表[] = {
        {"满血有饭：血不变，饿 0.1/s", 100, 50, 600, 100, 49},
        {"缺血有饭：回 0.2/s", 50, 50, 300, 51, 49.5f},
        {"饿到零：饥饿正好为 0，同帧开始掉血", 50, 0.05f, 60, 50 + 0.2f - 0.5f * 0.5f, 0},
        {"饿着缺血：净 -0.3/s", 50, 0, 600, 47, 0},
        {"超出上限的值被夹回", 130, 150, 1, 100, 100 - 0.1f / 60},
    };
    进入游戏(false);
    step();
    auto& p = 玩家();
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        p.生命值 = c.生命值;
        p.饥饿值 = c.饥饿值;
        step(c.帧数);
        // One frame moves health by at most about 0.5 / 60 = 0.008, so the tolerance allows a
        // shift of two frames but no wrong rate.
        EXPECT_NEAR(p.生命值, c.期望生命, 0.02f);
        EXPECT_NEAR(p.饥饿值, c.期望饥饿, 0.02f);
    }
    EXPECT_FALSE(logged("死亡"));
}

// Stands in for the HUD's death check, at either side of the player's frame hook.
class 死亡观察 : public 平台::Behaviour<死亡观察> {
  public:
    int 优先级 = 执行顺序::游戏场景UI;
    // -1 means not seen yet. Only the first sighting is stored, so later frames with a dead player
    // leave it alone.
    int 看到死亡的帧 = -1;
    int 帧 = 0;
    int execution_priority() const override { return 优先级; }
    void on_frame() override {
        ++帧;
        auto* p = 平台::engine().find_by_tag("玩家")->get_component<玩家属性>();
        if (看到死亡的帧 < 0 && (p->生命值 <= 0 || p->是否已死亡())) 看到死亡的帧 = 帧;
    }
};

// Lands a blow after every frame hook, as a creature's animation event does.
class 动画伤害 : public 平台::Behaviour<动画伤害> {
  public:
    int 在第几帧 = 0;
    int 帧 = 0;
    void on_after_frame() override {
        // The count is raised before the comparison, so the first frame is 1 and the default 在第几帧
        // of 0 never strikes. Equality makes it a single blow.
        if (++帧 == 在第几帧) 平台::engine().find_by_tag("玩家")->get_component<玩家属性>()->受伤(500);
    }
};

class 死亡锁定 : public 玩家属性测试, public ::testing::WithParamInterface<int> {};

TEST_P(死亡锁定, 任意钩子顺序下只重置一次且死亡可见) {
    进入游戏(true);
    死亡观察* 观察 = nullptr;
    动画伤害* 伤害 = nullptr;
    {
        auto* o = engine().create("观察");
        观察 = o->add_component<死亡观察>();
        观察->优先级 = GetParam();
        伤害 = o->add_component<动画伤害>();
        伤害->在第几帧 = 5;
    }
    step(5);
    // The blow of frame 5 comes after that frame's hooks, so the observer's check has already run
    // and must still have found a living player.
    ASSERT_LT(观察->看到死亡的帧, 0);
    step(1);
    EXPECT_EQ(观察->看到死亡的帧, 观察->帧) << "seen in the frame after the blow";
    step(100);
    auto& p = 玩家();
    EXPECT_LE(p.生命值, 0.0f) << "no regeneration after death";
    EXPECT_EQ(log_count("死亡"), 1);
    EXPECT_EQ(log_count("背包数据已保存："), 1);
    // The fallback of -1 tells a missing key from a stored 0, so this passes only if the reset
    // wrote the mark.
    EXPECT_EQ(平台::Preferences::get_int("存档", -1), 0);
    EXPECT_FALSE(新游戏::单列->是否有存档);
    p.生命值 = 50; // food eaten after death does not bring the player back
    // Taken normally, 50 less this blow would leave the player alive. Health at or below 0 after
    // the next step shows that the death lock holds.
    p.受伤(10);
    step();
    EXPECT_LE(p.生命值, 0.0f);
}

// The HUD's check before the player's step (its real order), and after it.
INSTANTIATE_TEST_SUITE_P(钩子顺序, 死亡锁定, ::testing::Values(执行顺序::游戏场景UI, 执行顺序::默认 + 50));

TEST_F(玩家属性测试, 饿着零血一百帧只重置一次) {
    进入游戏(false);
    step();
    auto& p = 玩家();
    // Here death comes from the values alone, without a call to 受伤. At zero hunger the net change
    // is -0.3/s, so the death condition holds in all 100 frames.
    p.饥饿值 = 0;
    p.生命值 = 0;
    step(100);
    EXPECT_EQ(log_count("死亡"), 1);
    EXPECT_EQ(log_count("背包数据已保存："), 1) << "the first-save marker of this new game is called off";
    EXPECT_LE(p.生命值, 0.0f);
    EXPECT_EQ(测试::磁盘上的存档值(), 0);
    EXPECT_FALSE(新游戏::单列->是否有存档);
}

TEST_F(玩家属性测试, 继续游戏读取文件的各种情形) {
    struct 情形 {
        const char* 说明;
        const char* 文件; // nullptr: no file
        float 期望生命, 期望最大生命, 期望属性点, 期望饥饿;
        bool 期望移开;
        const char* 期望日志;
    };
    // Template values: 生命 60 of 100 (set below, so a fill from the maxima shows), 饥饿 100, 属性点 0.
    const 情形 表[] = {
        {"有效文件", R"({"生命值":40,"最大生命":120,"饥饿值":30,"属性点":3.5,"已获得的属性":1})", 40, 120,
         3.5f, 30, false, nullptr},
        {"缺少生命值保留模板值", R"({"最大生命":120,"属性点":1})", 60, 120, 1, 100, false, nullptr},
        {"最大生命为零或负用模板值", R"({"生命值":40,"最大生命":0,"最大饥饿值":-3})", 40, 100, 0, 100, true,
         "游戏写不出的值（最大生命 = 0、最大饥饿值 = -3）"},
        {"类型错误的值保留原值", R"({"生命值":"很多","属性点":[1]})", 60, 100, 0, 100, false, nullptr},
        // A continued game never holds health at 0 or below: such a file would kill on loading.
        {"生命值为零按最大生命", R"({"生命值":0,"最大生命":120,"属性点":4})", 120, 120, 4, 100, false,
         "生命值不大于 0"},
        {"生命值为负按最大生命", R"({"生命值":-5})", 100, 100, 0, 100, false, "生命值不大于 0"},
        {"超出浮点范围的值按无效处理", R"({"生命值":1e39,"最大生命":1e39,"属性点":-1e39,"饥饿值":3e38})", 60,
         100, 0, 100, false, nullptr},
        {"超出双精度范围的值只丢掉那一个", R"({"生命值":1e999,"属性点":3,"饥饿值":-1e999})", 60, 100, 3, 100,
         false, nullptr},
        {"没有文件从最大值补满", nullptr, 100, 100, 0, 100, false, "玩家数据文件不存在！"},
        {"截断文件移开并补满", R"({"生命值":40,"最大)", 100, 100, 0, 100, true, "玩家数据文件已损坏"},
        {"空文件移开并补满", "", 100, 100, 0, 100, true, "玩家数据文件已损坏"},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        测试::重新启动();
        std::filesystem::remove(平台::Storage::to_path(玩家文件()));
        // A .corrupt file left by an earlier row would make the check for a moved file pass or
        // fail wrongly.
        std::filesystem::remove(平台::Storage::to_path(玩家文件() + ".corrupt"));
        测试::当作旧版存档();
        if (c.文件) 写文件(玩家文件(), c.文件);
        平台::Log::clear_capture();
        进入游戏(true);
        // Set before the step in which the player appears. 60 differs from the maximum of 100, so
        // a kept template value and a fill can be told apart.
        玩家模板().生命值 = 60;
        step();
        auto& p = 玩家();
        // One frame of play has already passed: health may have gained 0.2 / 60 = 0.0033 and
        // hunger lost 0.0017, both within 0.01.
        EXPECT_NEAR(p.生命值, c.期望生命, 0.01f);
        EXPECT_FLOAT_EQ(p.最大生命, c.期望最大生命);
        EXPECT_FLOAT_EQ(p.属性点, c.期望属性点);
        EXPECT_NEAR(p.饥饿值, c.期望饥饿, 0.01f);
        EXPECT_EQ(平台::Storage::exists(玩家文件() + ".corrupt"), c.期望移开);
        if (c.期望日志) {
            EXPECT_TRUE(logged(c.期望日志)) << log_text();
        }
        EXPECT_FALSE(logged("死亡"));
    }
}

// A value no game writes falls back the way a missing key does, with a warning and the file kept
// aside: each case's file must give exactly what the same file without that key gives.
TEST_F(玩家属性测试, 游戏写不出的值逐个字段按缺少处理) {
    struct 情形 {
        const char* 键;
        // Kept as JSON text so that forms such as 1e-30 enter the file exactly as written.
        const char* 值;
        bool 可用; // a value a game can write: it is taken as it is
    };
    const 情形 表[] = {
        {"恢复", "-1000", false},     {"恢复", "0", true},         {"恢复", "2e6", false},
        {"最大生命", "1e-30", false}, {"最大生命", "0.5", false},  {"最大生命", "1", true},
        {"最大生命", "1e30", false},  {"攻击", "1e30", false},     {"攻击", "-1", false},
        {"攻击", "0", true},          {"攻击", "1000000", true},   {"防御", "1e30", false},
        {"防御", "-5", false},        {"移动速度", "1e30", false}, {"移动速度", "-1e30", false},
        {"最大攻击", "2e6", false},   {"最大移动", "-2", false},   {"移动速度", "7.5", true},
    };
    // Starts a fresh game on the given text and returns the fields after one step. Each call
    // replaces the running game, so references from 玩家() must be taken again afterwards.
    auto 载入 = [&](const std::string& 文本) {
        测试::重新启动();
        std::filesystem::remove(平台::Storage::to_path(玩家文件() + ".corrupt"));
        写文件(玩家文件(), 文本);
        平台::Log::clear_capture();
        进入游戏(true);
        step();
        auto& p = 玩家();
        return std::vector<float>{p.攻击,   p.最大攻击, p.防御,     p.最大防御, p.生命值, p.最大生命,
                                  p.饥饿值, p.移动速度, p.最大移动, p.恢复,     p.属性点};
    };
    const std::string 其余 = R"("生命值":40,"属性点":3)";
    const auto 缺少时 = 载入("{" + 其余 + "}");
    for (const auto& c : 表) {
        SCOPED_TRACE(std::string(c.键) + " = " + c.值);
        const auto 得到 = 载入("{" + 其余 + ",\"" + c.键 + "\":" + c.值 + "}");
        const float 读到的 = std::strtof(c.值, nullptr);
        auto& p = 玩家();
        // The last arm takes any key not named above as 移动速度, so a new key in the table needs its
        // own arm.
        const float 字段 = std::string(c.键) == "恢复"       ? p.恢复
                           : std::string(c.键) == "最大生命" ? p.最大生命
                           : std::string(c.键) == "攻击"     ? p.攻击
                           : std::string(c.键) == "防御"     ? p.防御
                           : std::string(c.键) == "最大攻击" ? p.最大攻击
                           : std::string(c.键) == "最大移动" ? p.最大移动
                                                             : p.移动速度;
        if (c.可用) {
            EXPECT_FLOAT_EQ(字段, 读到的);
            EXPECT_FALSE(logged("游戏写不出的值")) << log_text();
            // An accepted value rightly differs from the result without the key, so the comparison
            // below is only for refused ones.
            continue;
        }
        // Exact equality works because both runs take the same steps from the same start. It also
        // catches a refused value that disturbs some other field.
        EXPECT_EQ(得到, 缺少时);
        EXPECT_TRUE(logged(std::string("游戏写不出的值（") + c.键 + " = ")) << log_text();
        EXPECT_TRUE(平台::Storage::exists(玩家文件() + ".corrupt"));
    }
    // A negative 恢复 taken as it is killed the player within a second of continuing.
    载入(R"({"生命值":40,"恢复":-1000})");
    // At -1000/s, 40 health would be gone in 0.04 s, about three frames; 120 frames leave ample
    // room for that.
    step(120);
    EXPECT_FALSE(玩家().是否已死亡());
    EXPECT_GT(玩家().生命值, 0.0f);
    EXPECT_EQ(平台::Preferences::get_int("存档", -1), 1);
}

TEST_F(玩家属性测试, 继续游戏没有文件时即使模板当前值为零也不会死) {
    进入游戏(true);
    // Zero health and hunger in the template would mean death if they were copied as they are.
    // With no file, the current values must come from the maxima.
    玩家模板().生命值 = 0;
    玩家模板().饥饿值 = 0;
    step(10);
    auto& p = 玩家();
    EXPECT_GT(p.生命值, 99.0f);
    EXPECT_FALSE(logged("死亡"));
    EXPECT_EQ(平台::Preferences::get_int("存档", -1), 1);
}

} // namespace
