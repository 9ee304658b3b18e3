// The script's `dev` commands through the real executable, headless on a seeded new game: each with
// a line that works (and what it changed in the save files), lines that are script errors on their
// line, and the working line refused without --dev. How `dev time` reaches a clock that registers
// itself is checked in-process too.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "内容/开发者命令.h"
#include "平台/App.h"
#include "平台/script/ScriptPlayer.h"
#include "support/Executable.h"
#include "support/游戏/测试工具.h"

namespace {

const std::string k进入游戏 = "frames 5\nclick 开始游戏按钮\nframes 60\n"; // three lines

测试::RunResult 运行(const 测试::TempDir& 目录, const std::string& 脚本, bool 开发者) {
    // The fixed seed gives every run in this file the same launch, so runs differ by script, save
    // folder and --dev alone.
    return 测试::run_game({.args = std::string("--headless --seed 11") + (开发者 ? " --dev" : ""),
                           .save_dir = 目录.path(),
                           .script = 脚本});
}

平台::Json 读(const 测试::TempDir& 目录, const std::string& 名) {
    return 平台::Json::parse(测试::读文件(目录.path() + "/" + 名));
}

// Adds up every entry with that name, so an item split over several stacks is counted in full, and
// one that is absent gives 0.
int 数量(const 平台::Json& 背包, const std::string& 名称) {
    int n = 0;
    for (const auto& s : 背包["物品列表"])
        if (s["物品名称"] == 名称) n += s["数量"].get<int>();
    return n;
}

struct 坏行 {
    // Run exactly as written, unlike the good lines, so a script that needs a running game must
    // put k进入游戏 in front itself.
    std::string 脚本; // the whole script
    // Counted from 1 over the whole script: after the three entry lines, a failing second dev line
    // is 5.
    int 行;
    // Matched directly after the line number, so the beginning of the message is enough, as in
    // "用法：dev give".
    std::string 原因;
};

struct 命令情形 {
    const char* 名;
    std::string 好;                                     // after entering the game
    // May be null where the log lines the script expects are the proof, as for timescale.
    std::function<void(const 测试::TempDir&)> 检查存档; // what the good lines left in the files
    std::vector<坏行> 坏;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const 命令情形& c, std::ostream* os) {
    *os << c.名;
}

class 开发者命令 : public ::testing::TestWithParam<命令情形> {
  protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running at all.
        if (测试::executable().empty()) GTEST_SKIP() << "LINYE_BINARY is not set (run through ctest)";
    }
};

TEST_P(开发者命令, 好的一行生效坏的一行是脚本错误没有开发者模式就拒绝) {
    const auto& c = GetParam();
    {
        // Each run gets its own folder, so no save from one script can decide the result of
        // another.
        测试::TempDir 目录;
        auto r = 运行(目录, k进入游戏 + c.好, true);
        // A failed run stops the test here, before save files that may not exist are parsed. The
        // message keeps the last 3000 characters; the size check stops the start from wrapping
        // below zero on shorter output, where substr would throw.
        ASSERT_EQ(r.status, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
        if (c.检查存档) c.检查存档(目录);
    }
    for (const auto& b : c.坏) {
        测试::TempDir 目录;
        auto r = 运行(目录, b.脚本, true);
        EXPECT_EQ(r.status, 2) << b.脚本;
        // The line number and the reason are searched as one string, so the right message on the
        // wrong line fails too.
        EXPECT_NE(r.output.find("脚本第 " + std::to_string(b.行) + " 行：" + b.原因), std::string::npos)
            << b.脚本 << "\n"
            << r.output.substr(r.output.size() > 2000 ? r.output.size() - 2000 : 0);
    }
    // Without --dev the first dev line (the fourth, after entering the game) is refused.
    const bool 好的有dev = c.好.find("dev ") != std::string::npos;
    测试::TempDir 目录;
    auto r = 运行(目录, 好的有dev ? k进入游戏 + c.好 : c.坏.front().脚本, false);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("脚本第 4 行：dev 命令只在用 --dev 启动时可用"), std::string::npos) << r.output;
}

// Height is left out, so a character standing higher or lower than the tree's position on a slope
// does not change the result.
float 水平距离(const 平台::Json& a, const 平台::Json& b) {
    return std::hypot(a["x"].get<float>() - b["x"].get<float>(), a["z"].get<float>() - b["z"].get<float>());
}

INSTANTIATE_TEST_SUITE_P(
    各子命令, 开发者命令,
    ::testing::Values(
        命令情形{"give",
                 "dev give 木头 30\nexpect-log 开发者命令：给予 木头 ×30\ndev save\n",
                 [](const 测试::TempDir& d) { EXPECT_EQ(数量(读(d, "背包数据.json"), "木头"), 30); },
                 {{"dev give 金子 1\n", 1, "没有这种物品：金子"},
                  {"dev give 木头 0\n", 1, "dev give 的数量"},
                  {"dev give 木头\n", 1, "用法：dev give"}}},
        命令情形{"near",
                 "dev near 大树\nexpect-log 移到 大树(Clone) 旁边\nframes 2\n",
                 [](const 测试::TempDir& d) {
                     // About 1.5 units from the nearest tree of the new game's placements.
                     const auto 位置 = 读(d, "玩家位置.json")["位置"];
                     // Larger than any real distance, so the first tree replaces it; with an empty
                     // tree list it stays and the check below fails.
                     float 最近 = 1e9f;
                     const auto 树木 = 读(d, "树木数据.json");
                     for (const auto& t : 树木["生成列表"])
                         最近 = std::min(最近, 水平距离(t["位置"], 位置));
                     // Accepts 1.2 to 1.8 units.
                     EXPECT_NEAR(最近, 1.5f, 0.3f);
                 },
                 {{k进入游戏 + "dev near 没有这种东西\n", 4, "附近没有名称以“没有这种东西”开头的活动对象"},
                  {"dev near\n", 1, "用法：dev near"}}},
        命令情形{"teleport",
                 "dev teleport 12 30 -7\nexpect-log 传送到 (12, 30, -7)\nframes 2\n",
                 [](const 测试::TempDir& d) {
                     // The script has no dev save, so this also relies on the position being in
                     // the file once the game has exited.
                     const auto p = 读(d, "玩家位置.json")["位置"];
                     EXPECT_NEAR(p["x"].get<float>(), 12.0f, 0.1f);
                     EXPECT_NEAR(p["z"].get<float>(), -7.0f, 0.1f);
                     EXPECT_GT(p["y"].get<float>(), 25.0f) << "falling from 30, two frames in";
                 },
                 {{"dev teleport 1 2\n", 1, "用法：dev teleport"},
                  {"dev teleport 1 2 1e9\n", 1, "dev teleport 的坐标"},
                  {"dev teleport 1 nan 2\n", 1, "dev teleport 的坐标"}}},
        命令情形{"time",
                 "dev time 2 7 20 22 30\nexpect-log 时间已设置为 2年 7月 20日 22:30:00\nframes 2\ndev save\n",
                 [](const 测试::TempDir& d) {
                     const auto t = 读(d, "时间数据.json");
                     EXPECT_EQ(t["年"], 2);
                     EXPECT_EQ(t["月"], 7);
                     EXPECT_EQ(t["日"], 20);
                     EXPECT_EQ(t["小时"], 22);
                     EXPECT_EQ(t["分钟"], 30);
                 },
                 {{k进入游戏 + "dev time 1 2 30 8 30\n", 4, "2月只有 28 天"},
                  {"dev time 2024 13 1 8 30\n", 1, "dev time 的月要是 1 到 12"},
                  {"dev time 2024 5 1 24 0\n", 1, "dev time 的时要是 0 到 23"}}},
        命令情形{"attr",
                 "dev attr 属性点 7\nexpect-log 属性点 设为 7（原来 2）\ndev attr 生命值 55.5\nframes 2\n",
                 [](const 测试::TempDir& d) {
                     const auto p = 读(d, "玩家数据.json");
                     EXPECT_FLOAT_EQ(p["属性点"].get<float>(), 7.0f);
                     // Looser than the check on the points above, since frames run between the
                     // command and the end of the script.
                     EXPECT_NEAR(p["生命值"].get<float>(), 55.5f, 0.1f);
                 },
                 {{"dev attr 魔法 1\n", 1, "玩家属性没有字段：魔法"},
                  {"dev attr 生命值 nan\n", 1, "dev attr 的数值"}}},
        命令情形{"select",
                 "dev give 木刀 1\nclick 打开背包按钮\nframes 2\ndev select 木刀\nframes 2\n"
                 "expect-log 选中背包里的 木刀\n"
                 "expect-text 画布/背包背景/背包的子级/物品详细信息/名称 木刀\nclick 装备\nframes 2\n"
                 // A roast is found by its name and by the display name its cell shows.
                 "dev give 考肉 1\nframes 2\ndev select 考肉\nframes 2\n"
                 "expect-text 画布/背包背景/背包的子级/物品详细信息/名称 烤肉\n"
                 "dev select 烤肉\nexpect-log 选中背包里的 烤肉\n",
                 [](const 测试::TempDir& d) {
                     EXPECT_FLOAT_EQ(读(d, "玩家数据.json")["攻击"].get<float>(), 10.0f) << "the knife is on";
                 },
                 {{k进入游戏 + "dev give 木刀 1\ndev select 木刀\n", 5, "背包窗口没有打开"},
                  {k进入游戏 + "click 打开背包按钮\nframes 2\ndev select 木刀\n", 6, "背包里没有 木刀"}}},
        命令情形{
            "timescale",
            // The autosave is 30 s of game time: at three times the pace it comes within 11 s.
            "dev timescale 3\nexpect-log 时间缩放设为 3（原来 1）\nframes 650\nexpect-log 自动存档完成\n",
            nullptr,
            {{"dev timescale -1\n", 1, "用法：dev timescale"},
             {"dev timescale 101\n", 1, "用法：dev timescale"}}},
        命令情形{"save",
                 "dev give 碎石 4\ndev save\nexpect-log 自动存档完成\n",
                 [](const 测试::TempDir& d) { EXPECT_EQ(数量(读(d, "背包数据.json"), "碎石"), 4); },
                 {{"dev save now\n", 1, "dev save 不带参数"}, {"frames 5\ndev save\n", 2, "没有数据链接"}}},
        命令情形{"spawn",
                 // A pooled pickup at the character's feet: its button comes up and a tap takes it.
                 "dev spawn 掉落物/掉落_木头 0\nexpect-log 放置 掉落物/掉落_木头（取自对象池）\n"
                 "dev spawn 世界/大树 6\nexpect-log 放置 世界/大树\n"
                 "frames 30\nclick 拾取按钮(Clone)\nframes 2\ndev save\n",
                 [](const 测试::TempDir& d) { EXPECT_EQ(数量(读(d, "背包数据.json"), "木头"), 1); },
                 {{k进入游戏 + "dev spawn 不存在/模板\n", 4, "没有注册这个模板：不存在/模板"},
                  {"dev spawn 掉落物/掉落_木头 -1\n", 1, "dev spawn 的距离"}}},
        命令情形{"unknown",
                 "dev give 苹果 1\n",
                 nullptr,
                 {{"dev fly\n", 1, "未知的 dev 子命令：fly"}, {"dev\n", 1, "用法：dev give|near"}}}));

// The task's first goal: thirty wood, the chest recipe, an immediate save.
TEST(开发者命令存档, 给木头做木宝箱后立即存档) {
    // This test stands outside the parameterised fixture, so it has to make the same check itself.
    if (测试::executable().empty()) GTEST_SKIP() << "LINYE_BINARY is not set (run through ctest)";
    const std::string 脚本 = k进入游戏 +
                             "dev give 木头 30\nclick 打开背包按钮\nframes 2\nclick 木宝箱\nframes 2\n"
                             "click 制作\nframes 2\nexpect-log 成功合成 木宝箱\ndev save\n";
    测试::TempDir 目录;
    auto r = 运行(目录, 脚本, true);
    ASSERT_EQ(r.status, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
    // One chest proves the whole chain: the wood arrived, the recipe accepted it and the save came
    // after crafting.
    EXPECT_EQ(数量(读(目录, "背包数据.json"), "木宝箱"), 1) << 测试::读文件(目录.path() + "/背包数据.json");
    测试::TempDir 没有开发者;
    // The same script in a fresh folder must stop with status 2 when --dev is missing.
    EXPECT_EQ(运行(没有开发者, 脚本, false).status, 2);
}

// A clock registers its setter; `dev time` goes through it, and its refusal is a script error.
class 开发者时钟 : public 测试::EngineTest {
  protected:
    // The base fixture is set up first and torn down last; the options and the clock setter placed
    // in between are shared by the process, so TearDown has to put both back.
    void SetUp() override {
        EngineTest::SetUp();
        平台::AppOptions o;
        o.developer = true;
        平台::set_app_options(o);
        内容::注册开发者命令();
    }
    void TearDown() override {
        // The test's setter captures a local vector by reference, and that vector is gone once the
        // body has returned. Clearing the setter here covers a body that ends before its own
        // reset.
        内容::设置时钟设定器(nullptr);
        // Default options again, so developer mode does not carry over into later tests in the
        // same process.
        平台::set_app_options(平台::AppOptions{});
        EngineTest::TearDown();
    }
    // Plays a script in this process and returns its status: kScriptError if the text does not
    // load, the player's own status once it is 0 or more, or -1 if it is still running after ten
    // frames. 失败 receives the reason when given.
    int 播放(const std::string& 脚本, std::string* 失败 = nullptr) {
        平台::ScriptPlayer p;
        std::string error;
        if (!p.load_text(脚本, error)) {
            if (失败) *失败 = error;
            return 平台::ScriptPlayer::kScriptError;
        }
        p.begin();
        // The cap keeps a script that never finishes from hanging the test; scripts played here
        // must end within ten frames.
        for (int i = 0; i < 10; ++i) {
            step();
            // The player is asked after the frame has run; a negative value means the script is
            // not done.
            if (int s = p.after_frame(); s >= 0) {
                if (失败) *失败 = p.failure();
                return s;
            }
        }
        // Matches neither 0 nor 2, the statuses the test expects, so running out of frames shows
        // up as a failure.
        return -1;
    }
};

TEST_F(开发者时钟, 时钟登记后按它的规则设置) {
    std::vector<std::vector<int>> 设过;
    // The setter answers with a reason to refuse or an empty string to accept. It refuses before
    // recording, so 设过 holds accepted times alone.
    内容::设置时钟设定器([&](int 年, int 月, int 日, int 时, int 分) -> std::string {
        if (月 == 2 && 日 > 29) return "二月没有 " + std::to_string(日) + " 日";
        设过.push_back({年, 月, 日, 时, 分});
        return "";
    });
    std::string 失败;
    EXPECT_EQ(播放("dev time 2024 5 1 8 30\n", &失败), 0) << 失败;
    EXPECT_EQ(设过, (std::vector<std::vector<int>>{{2024, 5, 1, 8, 30}}));
    EXPECT_TRUE(logged("开发者命令：时间设为 2024年5月1日 8时30分"));
    EXPECT_EQ(播放("frames 1\ndev time 2024 2 30 0 0\n", &失败), 2);
    EXPECT_NE(失败.find("第 2 行：二月没有 30 日"), std::string::npos) << 失败;

    // With no setter registered, the very line that worked above must fail with its own message.
    内容::设置时钟设定器(nullptr);
    EXPECT_EQ(播放("dev time 2024 5 1 8 30\n", &失败), 2);
    EXPECT_NE(失败.find("游戏里还没有日历时钟"), std::string::npos) << 失败;
}

} // namespace
