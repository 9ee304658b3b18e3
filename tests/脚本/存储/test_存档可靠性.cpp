// The saves through the real executable when things go wrong: damaged files come back from the
// autosave's previous version, and a game SIGKILLed at seeded moments (inside autosaves too) never
// leaves a save file half-written or the preferences and the backpack at odds.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/游戏/测试工具.h"
#include "support/游戏/存档检查.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* k新游戏后退出 = "frames 5\nclick 开始游戏按钮\nframes 90\nquit\n";
constexpr const char* k继续后退出 =
    "frames 5\nclick 继续游戏按钮\nframes 60\nexpect-log 背包数据已加载\nquit\n";

// The log lines a run added to linye.log (it appends across runs).
class 日志尾 {
  public:
    explicit 日志尾(std::string 路径) : 路径_(std::move(路径)) {
        std::error_code ec;
        起点_ = fs::exists(路径_, ec) ? fs::file_size(路径_, ec) : 0;
    }
    std::string 新增() const {
        if (!fs::exists(路径_)) return "";
        const std::string 全部 = 测试::读文件(路径_);
        return 起点_ <= 全部.size() ? 全部.substr(起点_) : 全部;
    }

  private:
    std::string 路径_;
    std::uintmax_t 起点_ = 0;
};

class 存档可靠性 : public 测试::ExecutableTest {};

TEST_F(存档可靠性, 损坏的存档文件让整套存档回到上一版而损坏的留作corrupt) {
    测试::TempDir 目录;
    const std::string d = 目录.path();
    auto 文件 = [&](const std::string& 名) { return d + "/" + 名; };
    auto 运行 = [&](const std::string& 脚本) {
        return 测试::run_game({.args = "--headless", .save_dir = d, .script = 脚本});
    };
    auto r = 运行(k新游戏后退出);
    ASSERT_EQ(r.status, 0) << r.output;
    // A knife and three apples: the version the next leaving save pushes back to .bak.
    测试::写文件(
        文件("背包数据.json"),
        R"({"物品列表":[{"物品名称":"木刀","数量":1,"是否装备":false},{"物品名称":"苹果","数量":3}]})");
    r = 运行(k继续后退出);
    ASSERT_EQ(r.status, 0) << r.output;

    // Each file of the autosave set damaged a different way; the previous generation lies beside them.
    const std::map<std::string, std::string> 损坏 = {
        {"背包数据.json", "{\"物品列表\":[{\"物品名"},
        {"宝箱存档.json", "[1,2,3]"},
        {"建筑物数据.json", "{\"别的\":[]}"},
        {"种植数据.json", ""},
        {"时间数据.json", "\x01\x02垃圾"},
        {"树木数据.json", "{\"生成列表\":[{\"位置\":\"无\"}]}"},
    };
    std::map<std::string, std::string> 上一版;
    for (const auto& [名, 内容] : 损坏) {
        ASSERT_TRUE(fs::exists(文件(名 + ".bak"))) << 名 << ": the leaving save kept no previous version";
        上一版[名] = 测试::读文件(文件(名 + ".bak"));
        测试::写文件(文件(名), 内容);
    }
    const 日志尾 尾(文件("linye.log"));
    r = 运行(k继续后退出);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string 日志 = 尾.新增();
    // One warning names every damaged file and says the whole set went back.
    const auto 行首 = 日志.find("整套存档回到上一次存档");
    ASSERT_NE(行首, std::string::npos) << 日志;
    EXPECT_EQ(日志.find("整套存档回到上一次存档", 行首 + 1), std::string::npos) << "one line";
    const std::string 那一行 =
        日志.substr(日志.rfind('\n', 行首) + 1, 日志.find('\n', 行首) - 日志.rfind('\n', 行首));
    for (const auto& [名, 内容] : 损坏) {
        EXPECT_NE(那一行.find(名 + " 已损坏"), std::string::npos) << 名 << "\n" << 那一行;
        EXPECT_EQ(测试::读文件(文件(名 + ".corrupt")), 内容) << 名 << ": the damaged file is kept";
    }
    EXPECT_EQ(日志.find("使用默认时间"), std::string::npos) << 日志;
    EXPECT_EQ(日志.find("按新游戏重新生成"), std::string::npos) << 日志;
    // The game went on from the restored backpack, and the files it left agree with the preferences.
    const auto 背包 = 平台::Json::parse(测试::读文件(文件("背包数据.json")));
    ASSERT_EQ(背包["物品列表"].size(), 2u) << 背包.dump();
    EXPECT_EQ(背包["物品列表"][0]["物品名称"], "木刀");
    EXPECT_EQ(背包["物品列表"][1]["数量"], 3);
    // The clock went on from the restored time (the default would be 10:00:00, before it).
    auto 秒数 = [](const 平台::Json& t) {
        return t["日"].get<int>() * 86400 + t["小时"].get<int>() * 3600 + t["分钟"].get<int>() * 60 +
               t["秒"].get<int>();
    };
    const int 之前 = 秒数(平台::Json::parse(上一版["时间数据.json"]));
    const int 之后 = 秒数(平台::Json::parse(测试::读文件(文件("时间数据.json"))));
    EXPECT_GE(之后, 之前);
    EXPECT_LT(之后, 之前 + 300) << "a second of play is a minute or two of the clock";
    EXPECT_EQ(平台::Json::parse(测试::读文件(文件("偏好设置.prefs.json")))["int"]["存档"], 1);
    EXPECT_EQ(测试::连起来(测试::存档目录问题(d)), "");

    // A new game over it drops the old game's backups: restored later, they would mix two games.
    const 日志尾 新局(文件("linye.log"));
    r = 测试::run_game(
        {.args = "--headless", .save_dir = d, .script = "frames 120\nquit\n", .env = "LINYE_AUTOSTART=new"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(新局.新增().find("新游戏：已删除上一局的"), std::string::npos) << 新局.新增();
    ASSERT_TRUE(fs::exists(文件("背包数据.json.bak")));
    EXPECT_EQ(测试::读文件(文件("背包数据.json.bak")).find("木刀"), std::string::npos)
        << "the backup is the new game's first file, not the old game's";
}

// One lane of the kill test: a game in its own directory, killed again and again.
struct 杀死记录 {
    std::vector<std::string> 问题; // each with the lane, the round and how it was killed
    int 杀死次数 = 0, 写入中杀死 = 0, 清理过临时文件 = 0, 继续进入游戏 = 0;
};

void 一条线(int 线, int 轮数, std::uint32_t 种子, 杀死记录& 记录) {
    测试::TempDir 目录;
    const std::string d = 目录.path();
    std::mt19937 随机(种子);
    auto 有存档 = [&] {
        const std::string 偏好 = d + "/偏好设置.prefs.json";
        if (!fs::exists(偏好)) return false;
        const auto j = 平台::Json::parse(测试::读文件(偏好), nullptr, false);
        return j.is_object() && j.value("int", 平台::Json::object()).value("存档", 0) == 1;
    };
    // The moments to kill at follow how fast this machine runs the game right now (a sanitized build
    // beside a full parallel test run starts several times slower than a plain one alone): one
    // uninterrupted new game of four seconds of play, through its start and its first save, sets the
    // window in which the outside kills fall.
    double 一局时长 = 0.0;
    {
        测试::TempDir 量;
        const auto 起 = std::chrono::steady_clock::now();
        const auto r = 测试::run_game({.args = "--headless --autoplay 1 --frames 240",
                                       .save_dir = 量.path(),
                                       .env = "LINYE_AUTOSTART=new",
                                       .stderr_only = true});
        一局时长 = std::chrono::duration<double>(std::chrono::steady_clock::now() - 起).count();
        if (r.status != 0)
            记录.问题.push_back("lane " + std::to_string(线) + ": the timing run exited " +
                                std::to_string(r.status) + "\n" + r.output.substr(0, 600));
    }
    const double 最晚 = std::max(4.0, 1.5 * 一局时长);
    for (int 轮 = 0; 轮 < 轮数; ++轮) {
        // A third of the kills come from inside a durable write: the first save of a new game or
        // the leaving save that runs the whole autosave set when the frame budget ends. The rest
        // come from outside, at any moment (loading, menus, the per-frame writes, the first save).
        const bool 写入中 = 轮 % 3 == 1;
        std::string 环境 = 有存档() ? "LINYE_AUTOSTART=continue" : "LINYE_AUTOSTART=new";
        std::string 参数 = "--headless --autoplay " + std::to_string(随机() % 100000);
        std::string 方式;
        double 时限 = 0.0;
        if (写入中) {
            // Commits carry many files each now, so a short run makes only a few durable writes.
            const int 第几次 = 1 + static_cast<int>(随机() % 3);
            环境 += " LINYE_DEBUG_KILL_AT_WRITE=" + std::to_string(第几次);
            参数 += " --frames " + std::to_string(60 + 随机() % 300);
            时限 = 60.0;
            方式 = "inside durable write " + std::to_string(第几次);
        } else {
            时限 = 0.3 + (最晚 - 0.3) * static_cast<double>(随机() % 3700) / 3700.0;
            参数 += " --frames 100000";
            方式 = "after " + std::to_string(时限) + " s";
        }
        const std::string 名 =
            "lane " + std::to_string(线) + " round " + std::to_string(轮) + " (" + 方式 + "): ";
        auto r = 测试::run_game({.args = 参数,
                                 .save_dir = d,
                                 .env = 环境,
                                 .wrapper = "timeout -s KILL " + std::to_string(时限),
                                 .stderr_only = true});
        if (r.status == 137) {
            ++记录.杀死次数;
            if (写入中) ++记录.写入中杀死;
        } else {
            记录.问题.push_back(名 + "not killed, status " + std::to_string(r.status) + "\n" +
                                r.output.substr(0, 600));
        }
        for (const auto& p : 测试::存档目录问题(d))
            记录.问题.push_back(名 + "after the kill: " + p);
        const bool 有临时文件 = !测试::以此结尾(d, ".tmp").empty();
        const bool 有提交记录 = fs::exists(d + "/存档提交.json");
        const bool 杀死后有存档 = 有存档();

        // The next start: cleans up, continues the saved game (or stays in the menu without one).
        const 日志尾 尾(d + "/linye.log");
        auto 继续 = 测试::run_game({.args = "--headless --frames 150",
                                    .save_dir = d,
                                    .env = "LINYE_AUTOSTART=continue",
                                    .stderr_only = true});
        const std::string 日志 = 尾.新增();
        if (继续.status != 0)
            记录.问题.push_back(名 + "the continue exited " + std::to_string(继续.status) + "\n" +
                                继续.output.substr(0, 600));
        if (有临时文件) {
            ++记录.清理过临时文件;
            // Removed, or renamed into place by the commit they belong to.
            if (日志.find("已删除上次未写完的临时文件") == std::string::npos &&
                !(有提交记录 && 日志.find("上次的存档提交") != std::string::npos))
                记录.问题.push_back(名 + "leftover temp files, but no cleanup line");
        }
        if (!测试::以此结尾(d, ".tmp").empty())
            记录.问题.push_back(名 + "temp files remain after the next start");
        // A kill never damages a file: nothing is ever moved aside.
        if (日志.find("已损坏") != std::string::npos || !测试::以此结尾(d, ".corrupt").empty())
            记录.问题.push_back(名 + "a file was found damaged:\n" + 日志.substr(0, 1500));
        if (杀死后有存档) {
            if (日志.find("场景已加载：游戏场景") == std::string::npos ||
                日志.find("背包数据已加载") == std::string::npos)
                记录.问题.push_back(名 + "存档 = 1 but the continue did not load the game");
            else
                ++记录.继续进入游戏;
        }
        for (const auto& p : 测试::存档目录问题(d))
            记录.问题.push_back(名 + "after the continue: " + p);
        for (const auto& p : 测试::一代问题(d))
            记录.问题.push_back(名 + "after the continue: " + p);
    }
}

TEST_F(存档可靠性, 三十次随机时刻杀死进程后存档完好且能继续) {
    constexpr int 线数 = 5, 每线轮数 = 6;
    std::vector<杀死记录> 记录(线数);
    std::vector<std::thread> 线程;
    for (int i = 0; i < 线数; ++i)
        线程.emplace_back(一条线, i, 每线轮数, 20240419u + static_cast<std::uint32_t>(i) * 7919u,
                          std::ref(记录[i]));
    for (auto& t : 线程)
        t.join();
    杀死记录 合计;
    for (const auto& r : 记录) {
        合计.问题.insert(合计.问题.end(), r.问题.begin(), r.问题.end());
        合计.杀死次数 += r.杀死次数;
        合计.写入中杀死 += r.写入中杀死;
        合计.清理过临时文件 += r.清理过临时文件;
        合计.继续进入游戏 += r.继续进入游戏;
    }
    EXPECT_EQ(测试::连起来(合计.问题), "");
    EXPECT_EQ(合计.杀死次数, 线数 * 每线轮数);
    EXPECT_EQ(合计.写入中杀死, 线数 * 2) << "every write-hook run died inside its write";
    // The seeds are fixed: these say the moments were worth having, not an exact count.
    EXPECT_GT(合计.清理过临时文件, 0) << "no kill left a temp file to clean up";
    EXPECT_GT(合计.继续进入游戏, 线数) << "most continues should find a saved game";
    std::cout << "kills " << 合计.杀死次数 << ", inside writes " << 合计.写入中杀死 << ", temp files cleaned "
              << 合计.清理过临时文件 << ", continues into the game " << 合计.继续进入游戏 << "\n";
}

TEST_F(存档可靠性, 自动存档的提交在哪一步被杀死都留下完整的一代) {
    // A saved game, then a continue that runs to an autosave; its commits are killed at each of the
    // commit's own steps in turn (the write hook's N % 6): half a temp file, the temp files complete,
    // the record written, one rename done, all renamed, the generation file written.
    测试::TempDir 原局;
    auto r = 测试::run_game({.args = "--headless", .save_dir = 原局.path(), .script = k新游戏后退出});
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(测试::连起来(测试::一代问题(原局.path())), "");
    const auto 原来 = 平台::FileSet::read_state(原局.path());
    ASSERT_TRUE(原来.current);
    constexpr const char* 到自动存档 =
        "frames 5\nclick 继续游戏按钮\nframes 30\ndev timescale 10\nframes 400\nquit\n";
    for (int 第几次 = 1; 第几次 <= 6; ++第几次) {
        SCOPED_TRACE("killed at durable write " + std::to_string(第几次));
        测试::TempDir 目录;
        fs::copy(原局.path(), 目录.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::string d = 目录.path();
        r = 测试::run_game({.args = "--headless --dev",
                            .save_dir = d,
                            .script = 到自动存档,
                            .env = "LINYE_DEBUG_KILL_AT_WRITE=" + std::to_string(第几次),
                            .stderr_only = true});
        ASSERT_EQ(r.status, 137) << r.output.substr(0, 1500);
        EXPECT_NE(r.output.find("LINYE_DEBUG_KILL commit"), std::string::npos) << "killed inside a commit";
        EXPECT_EQ(r.output.find("自动存档完成"), std::string::npos) << "reported before its files were in";
        EXPECT_EQ(测试::连起来(测试::存档目录问题(d)), "");
        // After the finish or undo the next start does: the whole of one generation, the one before
        // the killed commit or the one it made, and its previous generation in the backups.
        EXPECT_EQ(测试::连起来(测试::一代问题(d)), "");
        const auto 之后 = 平台::FileSet::read_state(d);
        ASSERT_TRUE(之后.current);
        EXPECT_GE(之后.current->number, 原来.current->number);
        const 日志尾 尾(d + "/linye.log");
        auto 继续 =
            测试::run_game({.args = "--headless", .save_dir = d, .script = k继续后退出, .stderr_only = true});
        EXPECT_EQ(继续.status, 0) << 继续.output.substr(0, 1500);
        EXPECT_TRUE(测试::以此结尾(d, ".corrupt").empty());
        EXPECT_TRUE(测试::以此结尾(d, ".tmp").empty());
        EXPECT_EQ(尾.新增().find("整套存档回到上一次存档"), std::string::npos) << "nothing was damaged";
        EXPECT_EQ(测试::连起来(测试::存档目录问题(d)), "");
        EXPECT_EQ(测试::连起来(测试::一代问题(d)), "");
    }
}

} // namespace
