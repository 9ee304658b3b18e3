// Loot chests: the table of grade 普通 drawn with the game's generator, and opening a chest from its
// detail view, which costs exactly one and opens only when everything drawn fits.
#include <gtest/gtest.h>

#include "平台/Random.h"
#include "背包脚本/宝箱物品.h"
#include "support/游戏/背包窗口测试.h"

namespace {

using 宝箱系统::宝箱物品;

TEST(宝箱物品, 普通宝箱的表和抽取) {
    ASSERT_EQ(宝箱物品::普通宝箱物品.size(), 2u);
    EXPECT_EQ(宝箱物品::普通宝箱物品[0].名称, "货币");
    EXPECT_EQ(宝箱物品::普通宝箱物品[0].最小数量, 10);
    EXPECT_EQ(宝箱物品::普通宝箱物品[0].最大数量, 20);
    EXPECT_EQ(宝箱物品::普通宝箱物品[1].名称, "普通药水");
    EXPECT_FLOAT_EQ(宝箱物品::普通宝箱物品[1].获得概率, 0.7f);

    平台::Random::seed(12345);
    int 药水 = 0;
    const int 次数 = 4000;
    for (int i = 0; i < 次数; ++i) {
        const auto 抽到 = 宝箱物品::获取多个随机物品();
        ASSERT_GE(抽到.size(), 1u);
        EXPECT_EQ(抽到[0].名称, "货币") << "currency always comes";
        if (抽到.size() == 2) {
            EXPECT_EQ(抽到[1].名称, "普通药水");
            ++药水;
        }
    }
    EXPECT_NEAR(药水 / static_cast<double>(次数), 0.7, 0.03);

    // The draw is at most the chance: the top of [0, 1] misses the potion, 0 takes it.
    平台::Random::inject_raw_for_tests({0x00000000u, 0xFFFFFFFFu});
    EXPECT_EQ(宝箱物品::获取多个随机物品().size(), 1u);
}

class 打开宝箱测试 : public 测试::背包窗口测试 {
  protected:
    int 数量(const std::string& 名称) {
        int n = 0;
        for (auto& g : 背包组件().背包物品)
            if (g->物品数据->名称 == 名称) n += g->数量;
        return n;
    }
    void 打开(const std::string& 名称) {
        点格子(名称);
        ASSERT_TRUE(显示中("使用"));
        按详细("使用");
    }
};

TEST_F(打开宝箱测试, 一次少一个给货币和可能的药水) {
    平台::Random::seed(99);
    auto 箱 = 放入("普通宝箱", 3);
    for (int 次 = 1; 次 <= 3; ++次) {
        const int 货币前 = 数量("货币"), 药水前 = 数量("普通药水");
        打开("普通宝箱");
        EXPECT_EQ(数量("普通宝箱"), 3 - 次) << "exactly one per opening";
        const int 货币 = 数量("货币") - 货币前, 药水 = 数量("普通药水") - 药水前;
        EXPECT_GE(货币, 10);
        EXPECT_LE(货币, 20);
        EXPECT_GE(药水, 0);
        EXPECT_LE(药水, 5);
        EXPECT_FALSE(箱->是否装备) << "a loot chest is never marked equipped";
    }
    EXPECT_EQ(格子("普通宝箱"), nullptr) << "the last chest left the grid";
    EXPECT_FALSE(面板().物品详细信息->active_self());
}

TEST_F(打开宝箱测试, 其他等级用掉并回复但不给东西) {
    auto d = 新定义("高级宝箱", 物品类型::宝箱);
    d->宝箱当前等介 = 宝箱等介::高级;
    d->回复饥饿 = 7;
    d->回复生命 = 3;
    放入("高级宝箱", 1);
    玩家().饥饿值 = 10;
    玩家().生命值 = 20;
    打开("高级宝箱");
    EXPECT_TRUE(背包组件().背包物品.empty());
    EXPECT_FLOAT_EQ(玩家().饥饿值, 17);
    EXPECT_FLOAT_EQ(玩家().生命值, 23);
}

TEST_F(打开宝箱测试, 放不下时宝箱不打开) {
    struct 情形 {
        const char* 名称;
        int 宝箱数;
        bool 抽到药水;
        bool 应打开;
    };
    const 情形 表[] = {
        {"满背包，货币要新格", 2, false, false},
        {"满背包，最后一个宝箱腾出一格给货币", 1, false, true},
        {"满背包，腾出一格但货币和药水要两格", 1, true, false},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(c.名称);
        背包组件().背包物品.clear();
        放入("普通宝箱", c.宝箱数);
        while (背包组件().背包物品.size() < 20)
            放入("木头", 99);
        // The potion's chance draw first hits 0 (drawn) or the top (missed); the counts follow.
        平台::Random::inject_raw_for_tests({0x00000000u, c.抽到药水 ? 0x00000000u : 0xFFFFFFFFu});
        打开("普通宝箱");
        EXPECT_EQ(数量("普通宝箱"), c.应打开 ? c.宝箱数 - 1 : c.宝箱数);
        EXPECT_EQ(数量("货币") > 0, c.应打开);
        if (!c.应打开) {
            EXPECT_EQ(数据链接::单列->当前提示文本(), "背包已满，无法添加物品！");
        }
    }
}

} // namespace
