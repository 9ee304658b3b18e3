#include <climits>

#include <gtest/gtest.h>

#include "support/游戏/测试工具.h"
#include "背包脚本/物品.h"

namespace {
using 测试::定义;

struct 使用情形 {
    const char* 说明;
    物品类型 类型;
    bool 消耗品;
    int 数量;
    // After the first and the second 使用(1).
    int 第一次后数量;
    bool 第一次后装备;
    int 第二次后数量;
    bool 第二次后装备;
};

class 物品使用 : public ::testing::TestWithParam<使用情形> {};

TEST_P(物品使用, 按种类改变数量或装备标记) {
    const auto& c = GetParam();
    物品 格(定义("x", c.类型, c.消耗品), false, c.数量);
    格.使用(1);
    EXPECT_EQ(格.数量, c.第一次后数量);
    EXPECT_EQ(格.是否装备, c.第一次后装备);
    格.使用(1);
    EXPECT_EQ(格.数量, c.第二次后数量);
    EXPECT_EQ(格.是否装备, c.第二次后装备);
}

INSTANTIATE_TEST_SUITE_P(
    各种类, 物品使用,
    ::testing::Values(
        // A consumable only loses count; it reaches 0 and below and stays for its owner to remove.
        使用情形{"消耗品", 物品类型::消耗品, true, 1, 0, false, -1, false},
        使用情形{"消耗的宝箱", 物品类型::宝箱, true, 5, 4, false, 3, false},
        // Equipment toggles; every other non-consumable kind is only ever set.
        使用情形{"装备", 物品类型::装备, false, 1, 1, true, 1, false},
        使用情形{"火把", 物品类型::火把, false, 1, 1, true, 1, true},
        使用情形{"不消耗的宝箱", 物品类型::宝箱, false, 2, 2, true, 2, true},
        使用情形{"不消耗的资源", 物品类型::资源, false, 3, 3, true, 3, true}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(物品, 新物品的耐久与消耗速度固定且数量相加饱和) {
    物品 格(定义("木头"), true, 7);
    EXPECT_EQ(格.数量, 7);
    EXPECT_TRUE(格.是否装备);
    EXPECT_FLOAT_EQ(格.耐久度, 300.0f);
    EXPECT_FLOAT_EQ(格.消耗速度, 1.0f);

    格.数量 = INT_MAX - 10;
    格.增加数量(100);
    EXPECT_EQ(格.数量, INT_MAX);
    格.数量 = INT_MIN + 1;
    格.使用(5);
    EXPECT_EQ(格.数量, INT_MIN);
}

} // namespace
