// The first goal through the real executable, as a player plays it: from the menu into a new game,
// walk to the nearest trees and a stone, fell and break them, pick up what drops, craft a wooden
// knife, equip it, outlast an autosave, quit and continue. Then a starving death: the death panel,
// its countdown, and a menu that offers no continue.
//
// The run is headless with a fixed seed, so the world and every drop are the same each time. A first
// short run writes the placement files the walk is planned from; a second plays to the crafting to
// learn where the knife lands in the backpack grid; the third plays the whole goal.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/游戏/界面坐标.h"
#include "support/游戏/测试工具.h"

namespace {

constexpr const char* k种子 = "11";

struct 点 {
    float x = 0, z = 0;
};

class 首个目标测试 : public 测试::ExecutableTest {
  protected:
    // Plays the script on 目录's saves and returns the exit status; what the game printed goes to
    // 输出.
    int 运行(const 测试::TempDir& 目录, const std::string& 脚本) {
        auto r = 测试::run_game(
            {.args = std::string("--headless --seed ") + k种子, .save_dir = 目录.path(), .script = 脚本});
        输出 = r.output;
        return r.status;
    }
    static 平台::Json 读(const 测试::TempDir& 目录, const std::string& 名) {
        return 平台::Json::parse(测试::读文件(目录.path() + "/" + 名));
    }
    static std::string 日志(const 测试::TempDir& 目录) { return 测试::读文件(目录.path() + "/linye.log"); }

    static int 次数(const std::string& 文本, const std::string& 片段) {
        int n = 0;
        for (auto i = 文本.find(片段); i != std::string::npos; i = 文本.find(片段, i + 片段.size()))
            ++n;
        return n;
    }

    std::string 输出; // what the last run printed
};

// Writes the keyboard walk of a script. "Horizontal" and "Vertical" ramp at 3 per second, so a
// short press covers less than speed × time: a press of n frames moves n²/120 units below 20 frames.
class 路线 {
  public:
    std::string 脚本 = "frames 5\nclick 开始游戏按钮\nframes 60\n";

    void 走到(点 目标) {
        走轴(true, 目标.x);
        走轴(false, 目标.z);
    }
    void 砍(int 次) {
        for (int i = 0; i < 次; ++i)
            脚本 += "mouse click 400 400\nframes 2\n";
    }
    // Drops fall from a point up to two units off the trunk, in whole units toward −x and −z by up
    // to two and +x and +z by up to one: four stops cover every pile. At each the top button of the
    // pickup list (its centre at (1100, 222) on the 1280 × 720 screen) is tapped until none is left;
    // a tap on an empty list does nothing.
    void 捡起(点 树) {
        脚本 += "frames 150\n";
        const 点 停[] = {{-1.5f, -1.5f}, {-1.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -1.5f}};
        for (const auto& d : 停) {
            走到({树.x + d.x, 树.z + d.z});
            for (int i = 0; i < 10; ++i)
                脚本 += "mouse click 1100 222\nframes 3\n";
        }
    }
    点 位置() const { return 当前; }

  private:
    void 走轴(bool x轴, float 到) {
        float& 值 = x轴 ? 当前.x : 当前.z;
        const float 差 = 到 - 值, 距 = std::fabs(差);
        const int n = 距 >= 20.0f / 6.0f ? static_cast<int>(std::lround(距 * 6.0f))
                                         : static_cast<int>(std::lround(std::sqrt(120.0f * 距)));
        if (n == 0) return;
        const char* 键 = x轴 ? (差 > 0 ? "D" : "A") : (差 > 0 ? "W" : "S");
        脚本 += std::string("key down ") + 键 + "\nframes " + std::to_string(n) + "\nkey up " + 键 +
                "\nframes 25\n";
        const float 走了 = n >= 20 ? n / 6.0f : n * n / 120.0f;
        值 += 差 > 0 ? 走了 : -走了;
    }
    点 当前;
};

std::vector<点> 最近的平地(const 平台::Json& 列表, std::size_t 个数) {
    std::vector<点> 全部;
    for (const auto& r : 列表)
        if (r["位置"]["y"].get<float>() < 0.3f)
            全部.push_back({r["位置"]["x"].get<float>(), r["位置"]["z"].get<float>()});
    std::sort(全部.begin(), 全部.end(),
              [](点 a, 点 b) { return std::hypot(a.x, a.z) < std::hypot(b.x, b.z); });
    if (全部.size() > 个数) 全部.resize(个数);
    return 全部;
}

TEST_F(首个目标测试, 砍树捡木头做木刀装备后存档继续) {
    // The placements of this seed.
    测试::TempDir 世界;
    ASSERT_EQ(运行(世界, "frames 5\nclick 开始游戏按钮\nframes 30\nquit\n"), 0) << 输出;
    const auto 树文件 = 读(世界, "树木数据.json"), 石文件 = 读(世界, "石头数据.json");
    const auto 树 = 最近的平地(树文件["生成列表"], 4);
    const auto 石 = 最近的平地(石文件["生成列表"], 1);
    ASSERT_EQ(树.size(), 4u);
    ASSERT_EQ(石.size(), 1u);

    // Four trees give at least eight wood (two to four each), one stone at least two stones: the
    // knife takes 木头 7 and 碎石 2. A tree takes six blows of 攻击 5, a stone eight.
    路线 r;
    auto 伐 = [&](点 目标, int 次) {
        const float 侧 = r.位置().x > 目标.x ? 1.4f : -1.4f;
        r.走到({目标.x + 侧, 目标.z});
        r.砍(次);
        r.捡起(目标);
    };
    for (const auto& t : 树)
        伐(t, 7);
    伐(石.front(), 9);
    const std::string 做刀 = r.脚本 + "log 捡完了\n"
                                      "click 打开背包按钮\nframes 2\nexpect-active 背包的子级 yes\n"
                                      "click 木刀\nframes 2\nexpect-text 材料需求文本 木头:7  碎石:2  \n"
                                      "click 制作\nframes 2\nexpect-log 成功合成 木刀\n";

    // Where the knife lands among the grid's cells (stacks of at least one, in backpack order).
    测试::TempDir 试玩;
    // (the backpack file is written by the autosave, which waits while the window is open).
    ASSERT_EQ(运行(试玩, 做刀 + "click 关闭背包按钮\nframes 1900\nexpect-log 自动存档完成\nquit\n"), 0)
        << 输出;
    int 格 = -1, 序 = 0;
    const auto 试玩背包 = 读(试玩, "背包数据.json");
    for (const auto& s : 试玩背包["物品列表"]) {
        if (s["数量"].get<int>() < 1) continue;
        if (s["物品名称"] == "木刀") 格 = 序;
        ++序;
    }
    ASSERT_GE(格, 0) << "the knife was crafted: " << 测试::读文件(试玩.path() + "/背包数据.json");
    const std::string 点格 = 测试::点击(测试::背包格子中心(格));

    // The whole goal: equip, close the window, play past the 30 s autosave, quit.
    测试::TempDir 存档;
    const std::string 全程 = 做刀 + 点格 +
                             "frames 2\nexpect-text 画布/背包背景/背包的子级/物品详细信息/名称 木刀\n"
                             "click 装备\nframes 2\nclick 关闭背包按钮\nframes 2\n"
                             "expect-active 背包的子级 no\nframes 1900\nexpect-log 自动存档完成\nquit\n";
    ASSERT_EQ(运行(存档, 全程), 0) << 输出;
    const std::string 记录 = 日志(存档);
    EXPECT_EQ(次数(记录, "攻击 大树(Clone) 造成 5 点伤害!"), 24) << "four trees, six blows each";
    EXPECT_GE(次数(记录, "攻击 岩石(Clone) 造成 5 点伤害!"), 8);
    const auto 捡起次数 = 次数(记录.substr(0, 记录.find("捡完了")), "添加1");
    EXPECT_GE(捡起次数, 10) << "at least 8 wood and 2 stones picked up one by one";

    auto 刀已装备 = [&] {
        const auto 背包 = 读(存档, "背包数据.json");
        for (const auto& s : 背包["物品列表"])
            if (s["物品名称"] == "木刀") return s["是否装备"].get<bool>() && s["数量"].get<int>() == 1;
        return false;
    };
    EXPECT_TRUE(刀已装备()) << 测试::读文件(存档.path() + "/背包数据.json");
    EXPECT_FLOAT_EQ(读(存档, "玩家数据.json")["攻击"].get<float>(), 10.0f) << "攻击 5 + the knife's 5";
    // The hint line followed the goal step by step and went on to the night's preparation.
    for (int 步 = 1; 步 <= 5; ++步)
        EXPECT_EQ(次数(记录, "新手提示进度：" + std::to_string(步)), 1) << 步;
    EXPECT_EQ(读(存档, "偏好设置.prefs.json")["int"]["新手提示进度"], 5);

    // Continue: the backpack comes back with the knife on, and its bonus is not added a second time.
    ASSERT_EQ(运行(存档, "frames 5\nclick 继续游戏按钮\nframes 120\nexpect-log 背包数据已加载\nquit\n"), 0)
        << 输出;
    EXPECT_TRUE(刀已装备());
    EXPECT_FLOAT_EQ(读(存档, "玩家数据.json")["攻击"].get<float>(), 10.0f);
    EXPECT_EQ(次数(日志(存档), "找不到装备模型"), 0);
}

TEST_F(首个目标测试, 饿死后倒计时回到没有存档的菜单) {
    测试::TempDir 存档;
    // A new game is marked saved one second in.
    ASSERT_EQ(运行(存档, "frames 5\nclick 开始游戏按钮\nframes 120\nquit\n"), 0) << 输出;
    EXPECT_EQ(读(存档, "偏好设置.prefs.json")["int"]["存档"], 1);

    // Starving with little health left: hunger 0 costs 0.5 per second against 0.2 of regeneration.
    auto 玩家 = 读(存档, "玩家数据.json");
    玩家["饥饿值"] = 0.0;
    玩家["生命值"] = 0.3;
    测试::写文件(存档.path() + "/玩家数据.json", 玩家.dump());
    const std::string 脚本 =
        "frames 5\nclick 继续游戏按钮\nframes 150\n"
        "expect-log 死亡\nexpect-active 游戏结束界面 yes\n"
        "expect-text 倒计时文本 秒将回到主界面了哦\n"
        "frames 720\nexpect-active 开始游戏按钮 yes\n"
        "click 继续游戏按钮\nframes 2\nexpect-text 画布/游戏提示/文本 没有可以继续的存档\nquit\n";
    ASSERT_EQ(运行(存档, 脚本), 0) << 输出;
    EXPECT_EQ(读(存档, "偏好设置.prefs.json")["int"]["存档"], 0);
    const auto 背包 = 读(存档, "背包数据.json");
    for (const auto& s : 背包["物品列表"])
        EXPECT_EQ(s["数量"], 0);
    EXPECT_NE(日志(存档).find("场景已加载：菜单场景", 日志(存档).find("死亡")), std::string::npos)
        << "the countdown returned to the menu";
}

} // namespace
