/*
 * Checks what the backpack looks like after a trip to disk and back, and at which moments the game
 * writes it. The first group calls the storage component directly with hand-made stacks or
 * hand-written JSON, and judges the result by the returned stacks, the save file, its ".corrupt"
 * neighbour and the captured log. The later groups enter the game scene, where changes made
 * between frames reach the disk when step() ends the frame. Write counts come from log lines, so
 * the place of an action relative to step() matters. Failures are provoked by putting a directory
 * where a file should go.
 */
#include <climits>
#include <functional>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/游戏/测试工具.h"
#include "背包脚本/背包UI.h"
#include "背包脚本/背包存储.h"
#include "脚本/存储/数据.h"

namespace {
using 测试::写文件;
using 测试::定义;
using 测试::读文件;

class 背包存储测试 : public 测试::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        load("存储测试", [this] { 存储 = engine().create("背包背景")->add_component<背包存储>(); });
        // Tests pick definitions by position: 0 is 木头, 1 is 火把 and 2 is 货币, so a new entry belongs
        // at the end.
        定义表 = {定义("木头"), 定义("火把", 物品类型::火把, false, 1),
                  定义("货币", 物品类型::货币, true, 999)};
    }
    std::string 路径() const { return save_path("背包数据.json"); }
    // Borrowed from the scene object created in SetUp; the fixture never deletes it.
    背包存储* 存储 = nullptr;
    std::vector<std::shared_ptr<const 物品数据>> 定义表;
};

TEST_F(背包存储测试, 路径在创建时设好) {
    EXPECT_EQ(存储->路径(), 路径());
}

TEST_F(背包存储测试, 保存再读取) {
    std::vector<std::shared_ptr<物品>> 物品们{std::make_shared<物品>(定义表[1], true, 1),
                                              std::make_shared<物品>(定义表[0], false, 0),
                                              std::make_shared<物品>(定义表[0], false, 42)};
    // 120.5 has an exact binary form, so the float survives widening to double and the comparison
    // with the JSON number below can be strict.
    物品们[0]->耐久度 = 120.5f;
    ASSERT_TRUE(存储->保存背包数据(物品们));
    EXPECT_TRUE(logged("背包数据已保存：" + 路径()));

    const std::string 文本 = 读文件(路径());
    auto j = 平台::Json::parse(文本);
    // The stack of 0 is written like the others. Empty stacks are filtered out on reading, not on
    // saving.
    ASSERT_EQ(j["物品列表"].size(), 3u);
    const auto& 火把 = j["物品列表"][0];
    std::vector<std::string> 键;
    for (auto& [k, v] : 火把.items())
        键.push_back(k);
    // Comparing vectors fixes the order of the keys as well as their names.
    EXPECT_EQ(键, (std::vector<std::string>{"物品名称", "数量", "是否装备", "耐久度", "物品图标"}));
    EXPECT_EQ(火把["物品名称"], "火把");
    EXPECT_EQ(火把["是否装备"], true);
    EXPECT_DOUBLE_EQ(火把["耐久度"].get<double>(), 120.5);
    EXPECT_NE(文本.find("\n    "), std::string::npos) << "indented form";

    auto 读回 = 存储->读取背包数据(定义表);
    EXPECT_TRUE(logged("背包数据已加载"));
    // The stack of 0 is not restored; the torch comes back at full durability, still equipped.
    ASSERT_EQ(读回.size(), 2u);
    // Compares pointers: a restored stack must refer to the definition passed in, not to an equal
    // copy of it.
    EXPECT_EQ(读回[0]->物品数据, 定义表[1]);
    EXPECT_TRUE(读回[0]->是否装备);
    EXPECT_FLOAT_EQ(读回[0]->耐久度, 300.0f);
    EXPECT_EQ(读回[1]->数量, 42);
}

TEST_F(背包存储测试, 空背包保存为空数组) {
    ASSERT_TRUE(存储->保存背包数据({}));
    auto j = 平台::Json::parse(读文件(路径()));
    ASSERT_TRUE(j["物品列表"].is_array());
    EXPECT_TRUE(j["物品列表"].empty());
}

TEST_F(背包存储测试, 写入失败只报错不报成功) {
    // The child keeps the directory from being empty, so it cannot be replaced by a file or
    // cleared with a plain remove, and the save has to fail.
    std::filesystem::create_directories(平台::Storage::to_path(路径()) / "占位");
    EXPECT_FALSE(存储->保存背包数据({std::make_shared<物品>(定义表[0], false, 1)}));
    EXPECT_TRUE(logged("背包数据保存失败"));
    EXPECT_FALSE(logged("背包数据已保存："));
}

TEST_F(背包存储测试, 各种文件的读取) {
    // 25 separate stacks of one wood each. Merging would give a single stack of 25, so getting 25
    // stacks back shows that each entry is restored on its own.
    std::string 二十五项 = R"({"物品列表":[)";
    for (int i = 0; i < 25; ++i)
        二十五项 += std::string(i ? "," : "") + R"({"物品名称":"木头","数量":1})";
    二十五项 += "]}";
    const std::string 有效 =
        R"({"物品列表":[{"物品名称":"木头","数量":5,"是否装备":false,"耐久度":300.0,"物品图标":{"instanceID":0}},)"
        R"({"物品名称":"火把","数量":1,"是否装备":true,"耐久度":12.0,"物品图标":{"instanceID":0}}]})";
    // What becomes of the file: left alone, moved aside whole, or copied aside because part of it
    // was dropped (the file itself stays for the next save to replace).
    enum 去向 { 不动, 移开, 复制 };
    // One row is a file's content and what reading it must leave behind: the number of stacks, the
    // fate of the file and a piece of the log line.
    struct 情形 {
        const char* 说明;
        std::string 内容; // empty with 不存在 = true: no file
        bool 不存在;
        std::size_t 期望堆数;
        去向 期望去向;
        const char* 期望日志;
    };
    // A file whose overall shape is wrong yields nothing and is moved; a bad entry costs only
    // itself. In the row with 9 skipped entries these are the unknown name, the bare 7, the bare
    // string, the numeric name, the counts "3" and 2.5, the missing count, -4 and -4.0, which
    // leaves only the 货币 stack. A count of 0 is dropped without being counted as damage.
    const 情形 表[] = {
        {"有效", 有效, false, 2, 不动, "背包数据已加载"},
        {"没有文件", "", true, 0, 不动, "没有找到背包存档文件"},
        {"截断", 有效.substr(0, 有效.size() / 2), false, 0, 移开, "背包存档文件已损坏"},
        {"空文件", "", false, 0, 移开, "背包存档文件已损坏"},
        {"物品列表类型错误", R"({"物品列表":5})", false, 0, 移开, "背包存档文件已损坏"},
        {"缺少物品列表", R"({"别的":[]})", false, 0, 移开, "背包存档文件已损坏"},
        {"顶层是数组", "[]", false, 0, 移开, "背包存档文件已损坏"},
        {"二十五项不合并也不受容量限制", 二十五项, false, 25, 不动, "背包数据已加载"},
        {"数量为零的空堆不还原也不算损坏",
         R"({"物品列表":[{"物品名称":"木头","数量":0},{"物品名称":"货币","数量":2}]})", false, 1, 不动,
         "背包数据已加载"},
        {"未知名称与错误类型的条目被跳过并记下个数",
         R"({"物品列表":[{"物品名称":"旧物品","数量":3},7,"木头",{"物品名称":5,"数量":1},)"
         R"({"物品名称":"木头","数量":"3"},{"物品名称":"木头","数量":2.5},{"物品名称":"木头"},)"
         R"({"物品名称":"木头","数量":-4},{"物品名称":"木头","数量":-4.0},{"物品名称":"货币","数量":2}]})",
         false, 1, 复制, "有 9 个条目无法还原，已跳过；原文件已复制为"},
        {"超出范围的数量只丢掉那一项",
         R"({"物品列表":[{"物品名称":"木头","数量":1e999},{"物品名称":"货币","数量":2}]})", false, 1, 复制,
         "有 1 个条目无法还原"},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        // Both files are cleared because a ".corrupt" left by an earlier row would satisfy the
        // existence check of a later one.
        std::filesystem::remove(平台::Storage::to_path(路径()));
        std::filesystem::remove(平台::Storage::to_path(路径() + ".corrupt"));
        if (!c.不存在) 写文件(路径(), c.内容);
        // Without this, a message logged for an earlier row could pass for this row's.
        平台::Log::clear_capture();
        auto 读回 = 存储->读取背包数据(定义表);
        EXPECT_EQ(读回.size(), c.期望堆数);
        EXPECT_TRUE(logged(c.期望日志)) << log_text();
        EXPECT_EQ(平台::Storage::exists(路径() + ".corrupt"), c.期望去向 != 不动);
        if (c.期望去向 != 不动) {
            // The ".corrupt" file exists after both a move and a copy; only the original tells
            // them apart, gone after a move and still there after a copy.
            EXPECT_EQ(平台::Storage::exists(路径()), c.期望去向 == 复制);
            EXPECT_EQ(读文件(路径() + ".corrupt"), c.内容) << "the damaged text is kept";
        }
        if (c.期望去向 == 复制) {
            EXPECT_EQ(log_count("背包存档文件中"), 1) << "one line for the file";
        }
    }
}

// A stack may stand above its stack limit (98 + 5 makes 103), so it comes back whole; only a count
// past the 32-bit range is damage.
TEST_F(背包存储测试, 超过叠加上限的数量原样读回只有超出范围的改为最大) {
    // Two limits are told apart here: 103 wood is over the stack limit of 99 and stays 103, while
    // 99999999999 is over 2147483647 and becomes that value.
    struct 情形 {
        const char* 说明;
        const char* 条目;
        int 期望数量;
        bool 期望改过;
    };
    // 火把 holds 1 a stack, 货币 999, 木头 99.
    const 情形 表[] = {
        {"一个火把", R"({"物品名称":"火把","数量":1,"是否装备":true})", 1, false},
        {"火把 1e25 个", R"({"物品名称":"火把","数量":1e25})", INT32_MAX, true},
        {"货币超过三十二位", R"({"物品名称":"货币","数量":99999999999})", INT32_MAX, true},
        {"木头一百零三个", R"({"物品名称":"木头","数量":103})", 103, false},
        {"木头九十九个", R"({"物品名称":"木头","数量":99})", 99, false},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        std::filesystem::remove(平台::Storage::to_path(路径() + ".corrupt"));
        const std::string 文本 = std::string(R"({"物品列表":[)") + c.条目 + "]}";
        写文件(路径(), 文本);
        平台::Log::clear_capture();
        auto 读回 = 存储->读取背包数据(定义表);
        // Has to stop the test on failure, since the next line indexes the first stack.
        ASSERT_EQ(读回.size(), 1u);
        EXPECT_EQ(读回[0]->数量, c.期望数量);
        EXPECT_EQ(logged("个条目的数量超出范围，已改为最大数量"), c.期望改过) << log_text();
        // Lowering a count loses information just as dropping an entry does, so the original text
        // is copied aside here too.
        EXPECT_EQ(平台::Storage::exists(路径() + ".corrupt"), c.期望改过);
    }
}

TEST_F(背包存储测试, 复制不了原文件时照常读取并报错) {
    写文件(路径(), R"({"物品列表":[{"物品名称":"旧物品","数量":3},{"物品名称":"木头","数量":4}]})");
    // A directory where the copy would go: the copy fails, the file stays and the goods still load.
    std::filesystem::create_directories(平台::Storage::to_path(路径() + ".corrupt") / "占位");
    // The unknown 旧物品 is what calls for a copy; the 4 wood must come back whether or not that copy
    // succeeds.
    auto 读回 = 存储->读取背包数据(定义表);
    ASSERT_EQ(读回.size(), 1u);
    EXPECT_EQ(读回[0]->数量, 4);
    EXPECT_TRUE(logged("无法把原文件复制为")) << log_text();
    EXPECT_FALSE(logged("原文件已复制为"));
}

TEST_F(背包存储测试, 移不开损坏的文件时如实记录并留在原处) {
    写文件(路径(), "{坏");
    std::filesystem::create_directories(平台::Storage::to_path(路径() + ".corrupt") / "占位");
    EXPECT_TRUE(存储->读取背包数据(定义表).empty());
    EXPECT_TRUE(logged("但无法移至")) << log_text();
    EXPECT_FALSE(logged("已移至"));
    EXPECT_EQ(读文件(路径()), "{坏") << "the file stays where it was";
}

TEST_F(背包存储测试, 连续写入失败只报一次错) {
    std::filesystem::create_directories(平台::Storage::to_path(路径()) / "占位");
    const std::vector<std::shared_ptr<物品>> 一堆{std::make_shared<物品>(定义表[0], false, 1)};
    // The backpack is saved again and again while the disk refuses, so five failures in a row must
    // give one log line.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(存储->保存背包数据(一堆));
    EXPECT_EQ(log_count("背包数据保存失败"), 1);
    std::filesystem::remove_all(平台::Storage::to_path(路径()));
    // The success ends the run of failures, which is what lets the next failure be logged.
    EXPECT_TRUE(存储->保存背包数据(一堆));
    // This time the save path is free and the temporary file's path is blocked, so the failure
    // comes from the step before the save file is replaced.
    std::filesystem::create_directories(平台::Storage::to_path(路径() + ".tmp") / "占位");
    // Changed stacks: a commit does not rewrite a file whose text is already on disk.
    const std::vector<std::shared_ptr<物品>> 两堆{std::make_shared<物品>(定义表[0], false, 2)};
    EXPECT_FALSE(存储->保存背包数据(两堆));
    // The count is cumulative: one line for the five failures above and one for this new run.
    EXPECT_EQ(log_count("背包数据保存失败"), 2) << "a new run of failures is reported again";
}

// The reset runs against the live game scene: it needs the hub's backpack and the new-game flag.
class 重置测试 : public 测试::游戏测试 {};

TEST_F(重置测试, 重置后的文件与偏好设置) {
    进入游戏(false);
    step();
    背包& 包 = 背包组件();
    // Wood lands at index 0 and the sword at index 1, and the checks below rely on that order. No
    // step() follows, so these additions are not written before the reset.
    包.添加物品("木头", 12);
    包.添加物品("木刀", 1);
    包.背包物品[1]->是否装备 = true;
    平台::Preferences::set_int("存档", 1);
    平台::Preferences::set_string("是否击败", "击败了");
    新游戏::单列->是否有存档 = true;
    // Puts the old value 1 on disk first, so that reading 0 there later proves the reset wrote it.
    平台::Preferences::save();

    重置游戏数据 重置;
    重置.重置方法();

    // Persisted at once, before any end-of-frame flush: a crash now cannot bring the old game back.
    EXPECT_EQ(测试::磁盘上的存档值(), 0);
    // The fallback of -1 separates a stored 0 from a key that was removed.
    EXPECT_EQ(平台::Preferences::get_int("存档", -1), 0);
    EXPECT_EQ(平台::Preferences::get_string("是否击败"), "没有");
    EXPECT_FALSE(新游戏::单列->是否有存档);
    EXPECT_FALSE(包.背包物品[1]->是否装备);
    EXPECT_EQ(包.背包物品[0]->数量, 12) << "the live stacks keep their counts";

    auto j = 平台::Json::parse(读文件(save_path("背包数据.json")));
    ASSERT_EQ(j["物品列表"].size(), 2u);
    // The reset keeps the entries and zeroes their values. Since reading drops stacks of 0, such a
    // file loads as an empty backpack.
    for (auto& e : j["物品列表"]) {
        EXPECT_EQ(e["数量"], 0);
        EXPECT_EQ(e["是否装备"], false);
        EXPECT_EQ(e["耐久度"], 0.0);
    }
    EXPECT_EQ(j["物品列表"][0]["物品名称"], "木头");
    EXPECT_EQ(j["物品列表"][1]["物品名称"], "木刀");
    // No frame has ended since the items were added, so the one logged write is the reset's own.
    EXPECT_EQ(log_count("背包数据已保存："), 1);
}

// The backpack file follows the backpack: written at the end of every frame in which a stack was
// added, removed or moved, or a count or an equipped flag changed.
class 随改随存测试 : public 测试::游戏测试 {
  protected:
    void SetUp() override {
        游戏测试::SetUp();
        // A continued game without files: no first-save marker writes the backpack on its own.
        进入游戏(true);
        step();
    }
    // A running total of successful saves; take a difference to count the writes caused by one
    // action.
    int 写入次数() const { return log_count("背包数据已保存："); }
    // The file's stacks as "名称×数量" with "+" for an equipped one.
    std::vector<std::string> 文件内容() {
        std::vector<std::string> 结果;
        auto j = 平台::Json::parse(读文件(save_path("背包数据.json")));
        for (const auto& e : j["物品列表"])
            结果.push_back(e["物品名称"].get<std::string>() + "×" + std::to_string(e["数量"].get<int>()) +
                           (e["是否装备"].get<bool>() ? "+" : ""));
        return 结果;
    }
};

TEST_F(随改随存测试, 有变化的那一帧结束时写入而没有变化不写) {
    auto& 包 = 背包组件();
    step(5);
    EXPECT_EQ(写入次数(), 0) << "nothing changed";
    包.添加物品("木头", 5);
    包.添加物品("火把", 1);
    包.添加物品("苹果", 2);
    EXPECT_FALSE(平台::Storage::exists(save_path("背包数据.json"))) << "not before the frame ends";
    step();
    EXPECT_EQ(写入次数(), 1) << "three changes, one write";
    EXPECT_EQ(文件内容(), (std::vector<std::string>{"木头×5", "火把×1", "苹果×2"}));

    struct 情形 {
        const char* 说明;
        std::function<void(背包&)> 改动;
        bool 期望写入;
        std::vector<std::string> 期望内容;
    };
    // The rows share one backpack and run in order, each starting from what the last one left.
    // Using 2 of 5 wood leaves 3; the swap puts the apples first; erasing the first stack removes
    // them, so index 1 is then the wood, and setting it to 3 changes nothing. Reordering rows
    // breaks the expected contents.
    const 情形 表[] = {
        {"数量变了", [](背包& b) { b.使用物品(b.背包物品[0], 2); }, true, {"木头×3", "火把×1", "苹果×2"}},
        {"装备标记", [](背包& b) { b.背包物品[1]->是否装备 = true; }, true, {"木头×3", "火把×1+", "苹果×2"}},
        // The torch is worn now and burns every frame: durability alone writes nothing.
        {"只有耐久度在变", [](背包&) {}, false, {"木头×3", "火把×1+", "苹果×2"}},
        {"换了位置",
         [](背包& b) { std::swap(b.背包物品[0], b.背包物品[2]); },
         true,
         {"苹果×2", "火把×1+", "木头×3"}},
        {"去掉一堆", [](背包& b) { b.背包物品.erase(b.背包物品.begin()); }, true, {"火把×1+", "木头×3"}},
        {"放回原样也不多写", [](背包& b) { b.背包物品[1]->数量 = 3; }, false, {"火把×1+", "木头×3"}},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        const int 之前 = 写入次数();
        c.改动(包);
        // Three frames rather than one: a change must be written once, not again in each frame
        // that follows.
        step(3);
        EXPECT_EQ(写入次数() - 之前, c.期望写入 ? 1 : 0);
        EXPECT_EQ(文件内容(), c.期望内容);
    }
    EXPECT_LT(包.背包物品[0]->耐久度, 300.0f) << "the torch did burn";
}

TEST_F(随改随存测试, 吃下的苹果与饥饿值在同一帧写入) {
    auto& 包 = 背包组件();
    包.添加物品("苹果", 3);
    玩家().饥饿值 = 50.0f;
    // Gets the three apples on disk first, so the later write can only come from eating one.
    step();
    auto* 面板 = 包.背包UI.get();
    ASSERT_NE(面板, nullptr);
    面板->使用方法(包.背包物品[0], 1);
    // A single frame has to bring both files up to date: hunger goes from 50 to about 56 and the
    // apples from 3 to 2. If one file lagged, a game stopped in between would keep the meal and
    // the apple, or lose both.
    step();
    const auto 玩家文件 = 平台::Json::parse(读文件(save_path("玩家数据.json")));
    EXPECT_NEAR(玩家文件["饥饿值"].get<float>(), 56.0f, 0.05f);
    EXPECT_EQ(文件内容(), (std::vector<std::string>{"苹果×2"}));
}

TEST_F(随改随存测试, 重置之后不再写背包) {
    auto& 包 = 背包组件();
    包.添加物品("木头", 5);
    step();
    重置游戏数据 重置;
    重置.重置方法();
    EXPECT_EQ(文件内容(), (std::vector<std::string>{"木头×0"}));
    const int 之前 = 写入次数();
    包.添加物品("木头", 1);
    step(3);
    // An explicit save after the reset reports success yet writes nothing, so callers must not
    // read true as proof of a new file.
    EXPECT_TRUE(包.保存背包()) << "not writing after the end of a game is no failure";
    EXPECT_EQ(写入次数(), 之前);
    EXPECT_EQ(文件内容(), (std::vector<std::string>{"木头×0"})) << "the emptied file stands";
}

TEST_F(随改随存测试, 写不进去时每帧重试但只报一次错) {
    std::filesystem::create_directories(平台::Storage::to_path(save_path("背包数据.json")) / "占位");
    背包组件().添加物品("木头", 5);
    step(10);
    EXPECT_EQ(log_count("背包数据保存失败"), 1);
    std::filesystem::remove_all(平台::Storage::to_path(save_path("背包数据.json")));
    // Nothing changes in the backpack after the path is freed, so this write shows that the failed
    // change was still pending.
    step();
    EXPECT_EQ(文件内容(), (std::vector<std::string>{"木头×5"}));
}

} // namespace
