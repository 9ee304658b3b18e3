#pragma once
// The game's executable played on a save directory of the test's own: the run with its output
// kept, and the files and the log it leaves there.
#include <string>

#include "support/Executable.h"
#include "support/Harness.h"
#include "support/游戏/测试工具.h"

namespace 测试 {

class 可执行文件测试 : public ExecutableTest {
  protected:
    // Runs the game with 启动's options on 目录 (its save_dir is replaced); the exit status. What it
    // printed stays for 输出().
    int 运行游戏(Launch 启动) {
        启动.save_dir = 目录.path();
        auto r = run_game(启动);
        上次输出 = std::move(r.output);
        return r.status;
    }
    const std::string& 输出() const { return 上次输出; }
    std::string 文件(const std::string& 名) const { return 目录.path() + "/" + 名; }
    平台::Json 读(const std::string& 名) const { return 平台::Json::parse(读文件(文件(名))); }
    std::string 日志() const { return 读文件(文件("linye.log")); }
    // How often 片段 stands in the log.
    int 日志次数(const std::string& 片段) const {
        const std::string 文本 = 日志();
        int n = 0;
        for (auto i = 文本.find(片段); i != std::string::npos; i = 文本.find(片段, i + 1))
            ++n;
        return n;
    }

    TempDir 目录;

  private:
    std::string 上次输出;
};

} // namespace 测试
