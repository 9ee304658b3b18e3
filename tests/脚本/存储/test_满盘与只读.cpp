// A save directory on a tiny disk, a full one and a read-only one, through the real executable:
// every saver reports its failure once (not every frame), the old files stay byte for byte, no
// success line appears, the game keeps running to a clean exit, and the log never eats the space
// the saves need. Needs a tmpfs mount (root); skipped with the reason where there is none.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/游戏/存档检查.h"
#include "support/游戏/测试工具.h"

namespace {

namespace fs = std::filesystem;

// A tmpfs of the given size at a fresh directory, unmounted when it goes.
class 小盘 {
  public:
    explicit 小盘(const std::string& 大小) {
        目录_ = 外层_.path() + "/盘";
        fs::create_directories(目录_);
        const std::string 命令 =
            "mount -t tmpfs -o size=" + 大小 + " tmpfs " + 测试::quote(目录_) + " > /dev/null 2>&1";
        已挂载_ = std::system(命令.c_str()) == 0;
    }
    ~小盘() {
        if (已挂载_) std::system(("umount -l " + 测试::quote(目录_) + " > /dev/null 2>&1").c_str());
    }
    bool 已挂载() const { return 已挂载_; }
    const std::string& 目录() const { return 目录_; }
    bool 改为只读() const {
        return std::system(("mount -o remount,ro " + 测试::quote(目录_) + " > /dev/null 2>&1").c_str()) == 0;
    }
    // Fills what is left with a file, so that no further byte fits.
    void 填满() const {
        std::ofstream 填充(目录_ + "/填充", std::ios::binary);
        const std::string 块(4096, 'x');
        while (填充.write(块.data(), static_cast<std::streamsize>(块.size())) && 填充.flush()) {
        }
    }

  private:
    测试::TempDir 外层_;
    std::string 目录_;
    bool 已挂载_ = false;
};

std::map<std::string, std::string> 全部文件(const std::string& 目录) {
    std::map<std::string, std::string> 文件;
    for (const auto& e : fs::directory_iterator(目录))
        if (e.is_regular_file()) 文件[e.path().filename().string()] = 测试::读文件(e.path().string());
    return 文件;
}

int 次数(const std::string& 文本, const std::string& 片段) {
    int n = 0;
    for (auto i = 文本.find(片段); i != std::string::npos; i = 文本.find(片段, i + 片段.size()))
        ++n;
    return n;
}

// Continues the saved game for a few seconds of play, then quits (which runs the whole autosave set).
constexpr const char* k继续玩一会 = "frames 5\nclick 继续游戏按钮\nframes 60\nexpect-log 背包数据已加载\n"
                                    "key down W\nframes 120\nkey up W\nframes 60\nquit\n";

// Each saver's failure line; the per-frame ones would repeat sixty times a second if not held to one.
const std::vector<std::string> k失败行 = {
    "时间数据存储失败", "建筑物数据保存失败", "背包数据保存失败",
    "种植数据保存失败", "宝箱存档保存失败",   "写入树木数据.json失败",
    "玩家位置保存失败", "玩家数据保存失败",   "退出游戏前的存档失败",
};
const std::vector<std::string> k成功行 = {"退出游戏前的存档完成", "背包数据已保存", "宝箱存档已保存",
                                          "建筑物数据已保存", "时间数据已存储"};

class 满盘与只读 : public 测试::ExecutableTest {
  protected:
    // A saved game made on an ordinary disk, copied onto the small one without its log.
    bool 准备(const 小盘& 盘) {
        测试::TempDir 原处;
        auto r = 测试::run_game({.args = "--headless",
                                 .save_dir = 原处.path(),
                                 .script = "frames 5\nclick 开始游戏按钮\nframes 90\nquit\n"});
        EXPECT_EQ(r.status, 0) << r.output;
        for (const auto& [名, 内容] : 全部文件(原处.path()))
            if (名 != "linye.log") 测试::写文件(盘.目录() + "/" + 名, 内容);
        return r.status == 0;
    }
    // The saved game on a disk that takes no more: read-only, or full to the last byte.
    bool 准备坏盘(const 小盘& 盘, bool 只读) {
        if (!准备(盘)) return false;
        if (只读) return 盘.改为只读();
        盘.填满();
        return true;
    }
    测试::RunResult 继续(const 小盘& 盘) {
        return 测试::run_game(
            {.args = "--headless", .save_dir = 盘.目录(), .script = k继续玩一会, .stderr_only = true});
    }
};

TEST_F(满盘与只读, 写不进去时每个存档只报一次错旧文件原样游戏照常) {
    for (const bool 只读 : {false, true}) {
        SCOPED_TRACE(只读 ? "read-only" : "full");
        小盘 盘("4m");
        if (!盘.已挂载())
            GTEST_SKIP()
                << "cannot mount a tmpfs here (needs root): the full and read-only disks are untested";
        ASSERT_TRUE(准备坏盘(盘, 只读));
        const auto 之前 = 全部文件(盘.目录());
        const auto r = 继续(盘);
        EXPECT_EQ(r.status, 0) << "the game kept running to its quit\n" << r.output.substr(0, 3000);
        for (const auto& 行 : k失败行)
            EXPECT_EQ(次数(r.output, 行), 1) << 行 << "\n" << r.output.substr(0, 3000);
        for (const auto& 行 : k成功行)
            EXPECT_EQ(r.output.find(行), std::string::npos) << 行;
        auto 之后 = 全部文件(盘.目录());
        // The log could not have a byte of this disk: at most the empty file its opening made.
        if (auto it = 之后.find("linye.log"); it != 之后.end()) {
            EXPECT_EQ(it->second.size(), 0u);
            之后.erase(it);
        }
        EXPECT_EQ(之后.size(), 之前.size()) << "no temp file, backup or copy was left";
        for (const auto& [名, 内容] : 之前) {
            auto it = 之后.find(名);
            ASSERT_NE(it, 之后.end()) << 名;
            EXPECT_TRUE(it->second == 内容) << 名 << " changed";
        }
    }
}

TEST_F(满盘与只读, 小盘上日志让出空间存档照常写入) {
    // Room for the saves but far below the 32 MB the log leaves free: the log stops at once, with
    // one line, and every save still goes in.
    小盘 盘("4m");
    if (!盘.已挂载()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root): the small disk is untested";
    ASSERT_TRUE(准备(盘));
    const auto r = 继续(盘);
    ASSERT_EQ(r.status, 0) << r.output.substr(0, 3000);
    EXPECT_EQ(次数(r.output, "日志停止写入文件（磁盘剩余空间不足）"), 1) << r.output.substr(0, 3000);
    EXPECT_EQ(测试::读文件(盘.目录() + "/linye.log").size(), 0u);
    for (const auto& 行 : k失败行)
        EXPECT_EQ(r.output.find(行), std::string::npos) << 行;
    EXPECT_EQ(测试::连起来(测试::存档目录问题(盘.目录())), "");
    EXPECT_TRUE(fs::exists(盘.目录() + "/背包数据.json.bak"))
        << "the leaving save kept its previous versions";
}

TEST_F(满盘与只读, 后台写的自动存档写不进去时报一次失败不报完成) {
    // The autosave's files go to disk on the background writer's thread: its failure line comes
    // once, after the writes really failed, and nothing of the set changes.
    constexpr const char* 到自动存档再退出 =
        "frames 5\nclick 继续游戏按钮\nframes 30\nexpect-log 背包数据已加载\n"
        "dev timescale 10\nframes 240\nquit\n";
    for (const bool 只读 : {false, true}) {
        SCOPED_TRACE(只读 ? "read-only" : "full");
        小盘 盘("4m");
        if (!盘.已挂载())
            GTEST_SKIP()
                << "cannot mount a tmpfs here (needs root): the full and read-only disks are untested";
        ASSERT_TRUE(准备坏盘(盘, 只读));
        const auto 之前 = 全部文件(盘.目录());
        const auto r = 测试::run_game({.args = "--headless --dev",
                                       .save_dir = 盘.目录(),
                                       .script = 到自动存档再退出,
                                       .stderr_only = true});
        EXPECT_EQ(r.status, 0) << r.output.substr(0, 3000);
        EXPECT_EQ(次数(r.output, "自动存档失败，未能写入：时间数据.json、建筑物数据.json、背包数据.json、"
                                 "种植数据.json、宝箱存档.json、树木数据.json"),
                  1)
            << r.output.substr(0, 3000);
        EXPECT_EQ(r.output.find("自动存档完成"), std::string::npos);
        EXPECT_EQ(次数(r.output, "退出游戏前的存档失败"), 1);
        for (const auto& 行 : k成功行)
            EXPECT_EQ(r.output.find(行), std::string::npos) << 行;
        auto 之后 = 全部文件(盘.目录());
        之后.erase("linye.log");
        EXPECT_EQ(之后.size(), 之前.size() - (之前.count("linye.log") ? 1 : 0))
            << "no temp file or backup was left";
        for (const auto& [名, 内容] : 之前) {
            if (名 == "linye.log") continue;
            auto it = 之后.find(名);
            ASSERT_NE(it, 之后.end()) << 名;
            EXPECT_TRUE(it->second == 内容) << 名 << " changed";
        }
    }
}

} // namespace
