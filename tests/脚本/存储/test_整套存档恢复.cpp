// The damaged-file table through the real executable: every file of the save set, damaged each way
// a disk or a hand can damage it, sends the whole set back to the previous generation on the next
// continue, never that one file alone, with one warning that names the file; the damaged file stays
// as .corrupt. A file that may not be read is not damage: it is said so, left alone and not
// overwritten (skipped when the tests run as root, for whom permissions do not bite).
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/Executable.h"
#include "support/游戏/存档检查.h"
#include "support/游戏/测试工具.h"
#include "脚本/存储/存档文件.h"
#include "脚本/存储/存档集合.h"
#include "脚本/存储/存档提交.h"

namespace {

namespace fs = std::filesystem;

// A chest with 20 apples; then a continue that gives 5 more and leaves: the current generation has
// 25 apples in the backpack and chest together, the previous one 20.
constexpr const char* k第一局 =
    "frames 5\nclick 开始游戏按钮\nframes 90\ndev give 木头 30\ndev give 苹果 20\nframes 2\n"
    "click 打开背包按钮\nframes 2\nclick 木宝箱\nframes 2\nclick 制作\nframes 2\n"
    "dev select 木宝箱\nframes 2\nclick 建造\nframes 2\nmouse move 760 430\nframes 10\n"
    "click 确认建造按钮\nframes 2\nclick 关闭背包按钮\nframes 2\nmouse click 760 430\nframes 2\n"
    "dev select 苹果\nframes 2\nclick 存入\nframes 70\nquit\n";
constexpr const char* k第二局 = "frames 5\nclick 继续游戏按钮\nframes 70\ndev give 苹果 5\nframes 70\nquit\n";
constexpr const char* k继续即退 = "frames 5\nclick 继续游戏按钮\nframes 10\nquit\n";

enum class 损坏 { 截断, 清空, 乱码, 重复键, 删除, 无权读取 };

struct 情形 {
    std::string 文件;
    损坏 方式;
};

const char* 名称(损坏 m) {
    switch (m) {
    case 损坏::截断:
        return "truncated";
    case 损坏::清空:
        return "empty";
    case 损坏::乱码:
        return "garbage";
    case 损坏::重复键:
        return "duplicate key";
    case 损坏::删除:
        return "missing";
    case 损坏::无权读取:
        return "unreadable";
    }
    return "?";
}

// The text a file had in the previous generation: its backup, or the file itself where unchanged.
std::string 上一代文本(const std::string& 目录, const std::string& 名) {
    const auto 代 = 平台::FileSet::read_state(目录);
    if (!代.previous) return {};
    auto e = 代.previous->files.find(名);
    if (e == 代.previous->files.end()) return {};
    for (const std::string& p : {目录 + "/" + 名 + ".bak", 目录 + "/" + 名}) {
        const std::string t = 测试::读文件(p);
        if (t.size() == e->second.size && 平台::FileSet::checksum(t) == e->second.checksum) return t;
    }
    return {};
}

// Apples in the backpack and in the chests.
std::pair<long long, long long> 苹果(const std::string& 目录, bool 上一代 = false) {
    auto 读 = [&](const std::string& 名) {
        return 上一代 ? 上一代文本(目录, 名) : 测试::读文件(目录 + "/" + 名);
    };
    auto 数 = [](const 平台::Json& 列表) {
        long long n = 0;
        for (const auto& s : 列表)
            if (s.value("物品名称", "") == "苹果") n += s.value("数量", 0LL);
        return n;
    };
    std::pair<long long, long long> n{0, 0};
    const auto 背包 = 平台::Json::parse(读("背包数据.json"), nullptr, false);
    if (背包.is_object()) n.first = 数(背包.value("物品列表", 平台::Json::array()));
    const auto 宝箱 = 平台::Json::parse(读("宝箱存档.json"), nullptr, false);
    if (宝箱.is_object())
        for (const auto& c : 宝箱.value("宝箱列表", 平台::Json::array()))
            n.second += 数(c.value("物品列表", 平台::Json::array()));
    return n;
}

class 整套存档恢复 : public 测试::ExecutableTest {};

TEST_F(整套存档恢复, 每个存档文件的每种损坏都让整套回到上一代并只警告一次) {
    存档提交::命名();
    测试::TempDir 原局;
    auto r =
        测试::run_game({.args = "--headless --dev --seed 7", .save_dir = 原局.path(), .script = k第一局});
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(苹果(原局.path()), std::make_pair(0LL, 20LL));
    r = 测试::run_game({.args = "--headless --dev --seed 7", .save_dir = 原局.path(), .script = k第二局});
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(苹果(原局.path()), std::make_pair(5LL, 20LL));
    // The last commit moves the backpack's 5 apples into the chest, as a deposit would: restoring
    // the backpack alone would double them, the chest alone would lose them.
    {
        auto 背包 = 平台::Json::parse(测试::读文件(原局.path() + "/背包数据.json"));
        auto 宝箱 = 平台::Json::parse(测试::读文件(原局.path() + "/宝箱存档.json"));
        auto& 列表 = 背包["物品列表"];
        for (auto it = 列表.begin(); it != 列表.end();)
            it = (*it)["物品名称"] == "苹果" ? 列表.erase(it) : it + 1;
        for (auto& s : 宝箱["宝箱列表"][0]["物品列表"])
            if (s["物品名称"] == "苹果") s["数量"] = 25;
        std::string 错误;
        ASSERT_TRUE(平台::FileSet::commit(原局.path(),
                                          {{"背包数据.json", 平台::dump_json(背包, 平台::Indent::Pretty)},
                                           {"宝箱存档.json", 平台::dump_json(宝箱, 平台::Indent::Pretty)}},
                                          错误))
            << 错误;
    }
    ASSERT_EQ(测试::连起来(测试::一代问题(原局.path())), "");
    ASSERT_EQ(苹果(原局.path()), std::make_pair(0LL, 25LL));
    ASSERT_EQ(苹果(原局.path(), true), std::make_pair(5LL, 20LL)) << "the previous generation";

    // The parser in this build may take a duplicate key as it is; then that column has nothing to show.
    const bool 识别重复键 = !存档文件::解析(R"({"a":1,"a":2})");
    const bool 是root = ::geteuid() == 0;
    if (!识别重复键)
        std::cout << "duplicate keys are not told apart by this build's parser: column skipped\n";
    if (是root)
        std::cout << "running as root, where permissions do not bite: the unreadable column is skipped\n";

    std::vector<情形> 表;
    for (const auto& f : 存档集合::文件表())
        for (损坏 m : {损坏::截断, 损坏::清空, 损坏::乱码, 损坏::重复键, 损坏::删除, 损坏::无权读取}) {
            if (m == 损坏::重复键 && !识别重复键) continue;
            if (m == 损坏::无权读取 && 是root) continue;
            表.push_back({f.名称, m});
        }

    std::mutex 锁;
    std::vector<std::string> 问题;
    std::size_t 下一个 = 0;
    auto 做 = [&] {
        for (;;) {
            情形 c;
            {
                std::lock_guard l(锁);
                if (下一个 >= 表.size()) return;
                c = 表[下一个++];
            }
            std::vector<std::string> 这里;
            auto 记 = [&](const std::string& p) { 这里.push_back(c.文件 + " " + 名称(c.方式) + ": " + p); };
            测试::TempDir 目录;
            const std::string d = 目录.path();
            fs::copy(原局.path(), d, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            const std::string 路径 = d + "/" + c.文件;
            const std::string 原文 = 测试::读文件(路径);
            std::string 坏;
            switch (c.方式) {
            case 损坏::截断:
                坏 = 原文.substr(0, 原文.size() / 2);
                break;
            case 损坏::清空:
                坏 = "";
                break;
            case 损坏::乱码:
                坏 = "\x01\x02\xff 不是存档";
                break;
            case 损坏::重复键:
                坏 = "{\"重复\":1,\"重复\":2," + 原文.substr(原文.find('{') + 1);
                break;
            case 损坏::删除:
            case 损坏::无权读取:
                break;
            }
            if (c.方式 == 损坏::删除)
                fs::remove(路径);
            else if (c.方式 == 损坏::无权读取)
                fs::permissions(路径, fs::perms::none);
            else
                测试::写文件(路径, 坏);
            const std::string 日志路径 = d + "/linye.log";
            const auto 起点 = fs::file_size(日志路径);
            auto 继续 = 测试::run_game({.args = "--headless --dev --seed 7",
                                        .save_dir = d,
                                        .script = k继续即退,
                                        .stderr_only = true});
            if (c.方式 == 损坏::无权读取)
                fs::permissions(路径, fs::perms::owner_read | fs::perms::owner_write);
            const std::string 日志 = 测试::读文件(日志路径).substr(起点);
            if (继续.status != 0) 记("the continue exited " + std::to_string(继续.status));
            const auto 行首 = 日志.find("整套存档回到上一次存档");
            if (c.方式 == 损坏::无权读取) {
                if (苹果(d) != std::make_pair(0LL, 25LL)) 记("the set changed although nothing was damaged");
                if (行首 != std::string::npos) 记("an unreadable file sent the set back");
                if (日志.find("没有读取权限") == std::string::npos) 记("no line about the permission");
                if (测试::读文件(路径) != 原文) 记("the unreadable file was overwritten");
                if (fs::exists(路径 + ".corrupt")) 记("the unreadable file was set aside");
            } else {
                if (行首 == std::string::npos) {
                    记("no whole-set restore line:\n" + 日志.substr(0, 1500));
                } else {
                    const auto 行尾 = 日志.find('\n', 行首);
                    const auto 行起 = 日志.rfind('\n', 行首) + 1;
                    const std::string 行 = 日志.substr(行起, 行尾 - 行起);
                    if (行.find("[警告]") == std::string::npos) 记("the restore line is no warning: " + 行);
                    if (行.find(c.文件) == std::string::npos) 记("the line does not name the file: " + 行);
                    if (日志.find("整套存档回到上一次存档", 行首 + 1) != std::string::npos)
                        记("more than one line");
                }
                if (c.方式 != 损坏::删除 && 测试::读文件(路径 + ".corrupt") != 坏)
                    记("the damaged file is not kept as .corrupt");
                // The previous generation came back whole: 5 apples in the backpack, 20 in the chest.
                const auto n = 苹果(d);
                if (n != std::make_pair(5LL, 20LL))
                    记("apples after the restore: backpack " + std::to_string(n.first) + ", chest " +
                       std::to_string(n.second));
            }
            for (const auto& p : 测试::存档目录问题(d))
                记(p);
            for (const auto& p : 测试::一代问题(d))
                记(p);
            std::lock_guard l(锁);
            问题.insert(问题.end(), 这里.begin(), 这里.end());
        }
    };
    std::vector<std::thread> 线程;
    for (int i = 0; i < 4; ++i)
        线程.emplace_back(做);
    for (auto& t : 线程)
        t.join();
    EXPECT_EQ(测试::连起来(问题), "");
    std::cout << 表.size() << " damaged-file cases\n";
}

} // namespace
