// The real executable's log: a new game and three autosaves leave a small file; the per-record lines
// and the whole-list dumps appear only with --verbose, as do information lines on stderr.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/游戏/可执行文件测试.h"

namespace {

class 日志可执行文件测试 : public 测试::可执行文件测试 {
  protected:
    // What it prints is stderr alone.
    int 运行(const std::string& 参数) {
        return 运行游戏({.args = "--headless " + 参数, .env = "LINYE_AUTOSTART=new", .stderr_only = true});
    }
    const std::string& 错误输出() const { return 输出(); }
};

TEST_F(日志可执行文件测试, 新游戏和三次自动存档只留下简短的日志) {
    // Autosaves come every 30 s, so 100 s cover those at 30, 60 and 90.
    ASSERT_EQ(运行("--seconds 100"), 0);
    const std::string 文本 = 日志();
    // The tree file alone exceeds the 65536 bytes allowed for the log below, so a single full dump
    // would break that limit.
    EXPECT_GE(测试::读文件(目录.path() + "/树木数据.json").size(), 100000u) << "the trees were written";
    EXPECT_NE(文本.find("开始生成，目标数量: 800"), std::string::npos);
    EXPECT_NE(文本.find("保存时的生成列表数量: 800"), std::string::npos);
    EXPECT_NE(文本.find("自动存档完成"), std::string::npos);
    EXPECT_EQ(文本.find("已添加生成项"), std::string::npos) << "per-record lines are debug lines";
    EXPECT_EQ(文本.find("保存时的生成列表内容"), std::string::npos) << "whole-list dumps are debug lines";
    EXPECT_LT(文本.size(), 64u * 1024u);
    EXPECT_EQ(错误输出().find("[信息]"), std::string::npos) << "stderr shows warnings and errors only";
}

TEST_F(日志可执行文件测试, 加上verbose时写出调试行并在stderr显示信息) {
    // Five seconds end before the first autosave, so the list dump expected below does not depend
    // on one.
    ASSERT_EQ(运行("--seconds 5 --verbose"), 0);
    const std::string 文本 = 日志();
    // 799 is the last index of 800 records counted from zero.
    EXPECT_NE(文本.find("[调试] 已添加生成项: 生成799"), std::string::npos);
    EXPECT_NE(文本.find("[调试] 保存时的生成列表内容: {"), std::string::npos);
    EXPECT_NE(错误输出().find("[信息] 场景已加载：游戏场景"), std::string::npos);
}

// Info and warning lines wait in the buffer at most a second: with nothing to flush the file (no
// error, far from a full buffer, the process never ends by itself) the line still reaches it, so a
// kill after that keeps it. The kill waits for the line rather than a fixed time, which a slow or
// busy machine could outlast before the line is even written.
TEST_F(日志可执行文件测试, 被杀死的进程一秒前写的信息行已在日志里) {
    const std::string 脚本 = 目录.path() + "/脚本.txt";
    测试::写文件(脚本, "frames 2\nlog 杀死前的信息行\nframes 100000000\n");
    const std::string 日志文件 = 测试::quote(目录.path() + "/linye.log");
    const std::string 命令 = 测试::quote(测试::executable()) + " --headless --scene 测试场景 --save-dir " +
                             测试::quote(目录.path()) + " --script " + 测试::quote(脚本) +
                             " > /dev/null 2>&1 & p=$!; for i in $(seq 300); do grep -qF 杀死前的信息行 " +
                             日志文件 + " 2>/dev/null && break; sleep 0.1; done; kill -9 $p; wait $p; exit 0";
    ASSERT_EQ(std::system(命令.c_str()), 0);
    const std::string 文本 = 日志();
    EXPECT_NE(文本.find("[信息] 杀死前的信息行"), std::string::npos) << 文本;
    EXPECT_EQ(文本.find("[错误]"), std::string::npos) << "no error line flushed it: " << 文本;
}

} // namespace
