// The load every save file shares: a damaged file is set aside as .corrupt, and its previous
// version (.bak) is never put back for that file alone (restored alone, it would mix two saves: the
// whole set goes back together, before the loaders run, in 存档集合).
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "平台/Storage.h"
#include "support/Harness.h"
#include "脚本/存储/存档文件.h"

namespace {

using 结果 = 存档文件::读取结果;

// Stands for an absent file in both directions: 放 writes nothing for it and 读 returns it when the
// text cannot be read, so a row can compare files with plain string equality.
constexpr const char* 没有 = "<没有>";
const std::string 好 = R"({"列表":[1,2]})";
const std::string 旧的好 = R"({"列表":[1]})";
const std::string 坏文本 = R"({"列表":[1,)";
// Parses as JSON but lacks 列表, so only the callback can refuse it; 坏文本 is cut off and already
// fails in the parser.
const std::string 坏形状 = R"({"别的":[]})";

struct 情形 {
    const char* 名;
    std::string 原文件, 备份; // 没有 for absent
    结果 应得;
    std::string 读到的, 之后原文件, 之后损坏副本; // what 使用 saw; the file and .corrupt afterwards
    const char* 日志;                             // a line that must appear, or ""
};

class 存档备份测试 : public 测试::EngineTest, public ::testing::WithParamInterface<情形> {
  protected:
    std::string 路径() const { return save_path("测试数据.json"); }
    static void 放(const std::string& p, const std::string& 文本) {
        if (文本 != 没有) std::ofstream(平台::Storage::to_path(p), std::ios::binary) << 文本;
    }
    static std::string 读(const std::string& p) {
        auto t = 平台::Storage::read_text(p);
        return t ? *t : std::string(没有);
    }
};

TEST_P(存档备份测试, 损坏的文件只移开而不单独从上一版恢复) {
    const 情形& c = GetParam();
    SCOPED_TRACE(c.名);
    放(路径(), c.原文件);
    放(路径() + ".bak", c.备份);
    std::string 读到的 = 没有, 来源;
    int 使用次数 = 0;
    const auto r = 存档文件::读取(路径(), "测试数据", [&](const 平台::Json& 根, const std::string& 从) {
        ++使用次数;
        if (!根.is_object() || !根.contains("列表")) return std::optional<std::string>("缺少\"列表\"");
        读到的 = 根.dump();
        来源 = 从;
        return std::optional<std::string>();
    });
    EXPECT_EQ(r, c.应得);
    EXPECT_EQ(读到的, c.读到的 == 没有 ? c.读到的 : 平台::Json::parse(c.读到的).dump());
    EXPECT_EQ(读(路径()), c.之后原文件);
    EXPECT_EQ(读(路径() + ".corrupt"), c.之后损坏副本);
    EXPECT_EQ(读(路径() + ".bak"), c.备份) << "the backup itself is never changed by a load";
    if (r == 结果::已使用) {
        EXPECT_EQ(来源, 路径()) << "what it reads is back in the file's place";
    }
    if (*c.日志) {
        EXPECT_TRUE(logged(c.日志)) << log_text();
    }
    if (r == 结果::没有文件) {
        EXPECT_EQ(使用次数, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    情形, 存档备份测试,
    ::testing::Values(
        情形{"完好", 好, 旧的好, 结果::已使用, 好, 好, 没有, ""},
        情形{"都没有", 没有, 没有, 结果::没有文件, 没有, 没有, 没有, ""},
        情形{"解析失败只移开", 坏文本, 旧的好, 结果::不可用, 没有, 没有, 坏文本, "测试数据已损坏，已移至"},
        情形{"形状不对只移开", 坏形状, 旧的好, 结果::不可用, 没有, 没有, 坏形状, "测试数据已损坏，已移至"},
        情形{"只剩备份算没有文件", 没有, 旧的好, 结果::没有文件, 没有, 没有, 没有, ""},
        情形{"损坏且无备份", 坏文本, 没有, 结果::不可用, 没有, 没有, 坏文本, "测试数据已损坏，已移至"}));

} // namespace
