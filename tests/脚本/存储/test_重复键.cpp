// A key written twice in one object is damage in every save file and in the preferences: the
// parser would keep the last value without a word (a second "物品列表": [] emptied a backpack, a
// second "int" lost the saved-game flag). Through the real executable, each file in turn.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Executable.h"
#include "support/游戏/存档检查.h"
#include "support/游戏/测试工具.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* k新游戏后退出 = "frames 5\nclick 开始游戏按钮\nframes 90\nquit\n";
constexpr const char* k继续后退出 =
    "frames 5\nclick 继续游戏按钮\nframes 60\nexpect-log 背包数据已加载\nquit\n";

// The file's text with its first top-level key written again at the end, holding an empty value of
// the same kind: what a careless edit or a broken tool leaves.
std::string 加上重复键(const std::string& 文本) {
    const auto 根 = 平台::Json::parse(文本);
    const auto 第一个 = 根.items().begin();
    平台::Json 空值;
    switch (第一个.value().type()) {
    case 平台::Json::value_t::array:
        空值 = 平台::Json::array();
        break;
    case 平台::Json::value_t::object:
        空值 = 平台::Json::object();
        break;
    case 平台::Json::value_t::string:
        空值 = "";
        break;
    default:
        空值 = 0;
        break;
    }
    const auto 尾 = 文本.rfind('}');
    return 文本.substr(0, 尾) + ",\"" + 第一个.key() + "\":" + 空值.dump() + "}";
}

class 重复键 : public 测试::ExecutableTest {
  protected:
    // A continued game with three apples in the backpack, left twice, so every autosave file has
    // a previous version holding them.
    void SetUp() override {
        测试::ExecutableTest::SetUp();
        if (IsSkipped()) return;
        auto r = 运行(基础.path(), k新游戏后退出);
        ASSERT_EQ(r.status, 0) << r.output;
        测试::写文件(基础.path() + "/背包数据.json", R"({"物品列表":[{"物品名称":"苹果","数量":3}]})");
        for (int i = 0; i < 2; ++i) {
            r = 运行(基础.path(), k继续后退出);
            ASSERT_EQ(r.status, 0) << r.output;
        }
    }
    static 测试::RunResult 运行(const std::string& 目录, const std::string& 脚本) {
        return 测试::run_game({.args = "--headless", .save_dir = 目录, .script = 脚本, .stderr_only = true});
    }
    测试::TempDir 基础;
};

TEST_F(重复键, 每个存档文件和偏好设置里的重复键都当作损坏) {
    const std::string 偏好 = "偏好设置.prefs.json";
    struct 情形 {
        std::string 名;
        bool 有上一版; // the preferences only: whether a previous version lies beside them
    };
    std::vector<情形> 表;
    for (const auto& [名, 键] : 测试::存档文件及键())
        表.push_back({名, 名 != 偏好});
    表.push_back({偏好, true});
    for (const auto& c : 表) {
        SCOPED_TRACE(c.名 + (c.有上一版 ? "" : "（没有上一版）"));
        测试::TempDir 副本;
        fs::copy(基础.path(), 副本.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::string 路径 = 副本.path() + "/" + c.名;
        ASSERT_TRUE(fs::exists(路径));
        if (c.名 == 偏好) {
            fs::remove(路径 + ".bak");
            if (c.有上一版) fs::copy_file(路径, 路径 + ".bak");
        }
        const std::string 损坏 = 加上重复键(测试::读文件(路径));
        ASSERT_FALSE(平台::parse_json(损坏)) << 损坏.substr(0, 300);
        测试::写文件(路径, 损坏);
        fs::remove(副本.path() + "/linye.log");

        const auto r = 运行(副本.path(), k继续后退出);
        const std::string 日志 = 测试::读文件(副本.path() + "/linye.log");
        EXPECT_NE(日志.find("出现了不止一次"), std::string::npos) << 日志;
        EXPECT_EQ(测试::读文件(路径 + ".corrupt"), 损坏) << "the damaged file is kept aside";
        if (c.名 == 偏好 && !c.有上一版) {
            // Nothing to go back to: the line says the game starts from empty settings, so the
            // continue is not offered (the script's click finds no game to continue).
            EXPECT_NE(日志.find("改用空设置"), std::string::npos) << 日志;
            continue;
        }
        // The preferences come back from their previous version, so the game can still be continued.
        EXPECT_EQ(r.status, 0) << r.output;
        // What the game left in its place reads as one value per key.
        EXPECT_TRUE(平台::parse_json(测试::读文件(路径))) << 测试::读文件(路径).substr(0, 300);
        EXPECT_EQ(测试::连起来(测试::存档目录问题(副本.path())), "");
        if (c.名 == "背包数据.json") {
            const auto 背包 = 平台::Json::parse(测试::读文件(路径));
            ASSERT_EQ(背包["物品列表"].size(), 1u) << 背包.dump();
            EXPECT_EQ(背包["物品列表"][0]["数量"], 3) << "the apples were not emptied away";
        }
    }
}

} // namespace
