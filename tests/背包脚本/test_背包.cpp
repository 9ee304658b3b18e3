#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/游戏/测试工具.h"

namespace {
using 测试::定义;

// A backpack on its own object, with a small catalogue: joinable 木头 and 石头 (limit 99), and ten
// kinds of one-per-stack swords to fill slots with.
class 背包测试 : public 测试::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        load("背包测试", [this] {
            auto* 对象 = engine().create("背包背景");
            对象->set_tag("背包");
            包 = 对象->add_component<背包>();
        });
        包->所有物品数据 = {定义("木头"), 定义("石头"), 定义("货币", 物品类型::货币, true, 999),
                            定义("沙子", 物品类型::资源, true, INT_MAX)};
        for (int i = 0; i < 25; ++i)
            包->所有物品数据.push_back(定义("剑" + std::to_string(i), 物品类型::装备, false, 1));
        step();
    }
    // n stacks that never join: one sword each of n kinds.
    void 装满(int n, int 起始 = 0) {
        for (int i = 起始; i < 起始 + n; ++i)
            ASSERT_TRUE(包->添加物品("剑" + std::to_string(i), 1));
    }
    std::shared_ptr<物品> 格(std::size_t i) { return 包->背包物品.at(i); }
    背包* 包 = nullptr;
};

TEST_F(背包测试, 叠加规则) {
    struct 情形 {
        const char* 说明;
        std::string 名称;
        int 已有木头; // count of an existing stack of the item (0: none)
        int 其他格数; // non-joinable stacks besides it
        int 添加;
        bool 期望结果;
        std::vector<int> 期望木头堆; // counts of the 木头 stacks afterwards, in order
        std::size_t 期望格数;
        int 期望加入; // what the "添加" line reports: what actually went in
    };
    const 情形 表[] = {
        {"低于上限的一堆吃下全部，可超过上限", "木头", 98, 0, 5, true, {103}, 1, 5},
        {"满堆旁追加新堆", "木头", 99, 18, 1, true, {99, 1}, 20, 1},
        {"满堆加十九堆：背包已满", "木头", 99, 19, 1, false, {99}, 20, 0},
        {"二十堆无木头：背包已满", "木头", 0, 20, 3, false, {}, 20, 0},
        {"上限极大的堆计数饱和于 2^31-1", "沙子", INT_MAX - 10, 0, 100, false, {INT_MAX}, 1, 10},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        包->背包物品.clear();
        if (c.已有木头)
            包->背包物品.push_back(std::make_shared<物品>(包->获取物品数据(c.名称), false, c.已有木头));
        装满(c.其他格数);
        平台::Log::clear_capture();
        EXPECT_EQ(包->添加物品(c.名称, c.添加), c.期望结果);
        std::vector<int> 木头;
        for (auto& g : 包->背包物品)
            if (g->物品数据->名称 == c.名称) 木头.push_back(g->数量);
        EXPECT_EQ(木头, c.期望木头堆);
        EXPECT_EQ(包->背包物品.size(), c.期望格数);
        EXPECT_EQ(logged("背包已满，无法添加物品！"), c.期望格数 == 20 && !c.期望结果);
        EXPECT_EQ(log_count("添加" + std::to_string(c.期望加入)), 1) << log_text();
        if (c.期望加入 != c.添加) {
            EXPECT_FALSE(logged("添加" + std::to_string(c.添加)));
        }
    }
}

TEST_F(背包测试, 未知名称不添加但仍记录且数量为零的堆先被填上) {
    EXPECT_FALSE(包->添加物品("不存在", 4));
    EXPECT_TRUE(包->背包物品.empty());
    EXPECT_TRUE(logged("添加0")) << "nothing went in";
    EXPECT_FALSE(logged("添加4"));

    包->背包物品.push_back(std::make_shared<物品>(包->获取物品数据("木头"), false, 0));
    EXPECT_TRUE(包->添加物品("木头", 2));
    ASSERT_EQ(包->背包物品.size(), 1u);
    EXPECT_EQ(格(0)->数量, 2);

    EXPECT_FALSE(包->添加物品("木头", 0));
    EXPECT_FALSE(包->添加物品("木头", -3));
    EXPECT_EQ(格(0)->数量, 2);
}

TEST_F(背包测试, 新堆是新对象且耐久为三百) {
    ASSERT_TRUE(包->添加物品("剑0", 1));
    EXPECT_FALSE(格(0)->是否装备);
    EXPECT_FLOAT_EQ(格(0)->耐久度, 300.0f);
    EXPECT_EQ(格(0)->物品数据, 包->获取物品数据("剑0"));
}

TEST_F(背包测试, 能放入与添加物品一致并计入将用完的一堆) {
    装满(19);
    包->添加物品("货币", 1); // the twentieth stack
    auto 货币堆 = 格(19);
    物品 背包外的堆(包->获取物品数据("货币"), false, 1);
    struct 情形 {
        const char* 说明;
        std::string 名称;
        const 物品* 将用完;
        bool 期望;
    };
    const 情形 表[] = {
        {"满背包放不下新物品", "木头", nullptr, false},
        {"满背包里未满的一堆还能放", "货币", nullptr, true},
        {"付完最后的货币会腾出一格", "木头", 货币堆.get(), true},
        {"不在背包里的堆不算", "木头", &背包外的堆, false},
        {"没有定义的名称", "不存在", 货币堆.get(), false},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(c.说明);
        EXPECT_EQ(包->能放入(c.名称, 1, c.将用完), c.期望);
    }
    // Without anything being emptied, the answer matches what 添加物品 does.
    EXPECT_EQ(包->能放入("木头", 1), 包->添加物品("木头", 1));
    EXPECT_EQ(包->能放入("货币", 5), 包->添加物品("货币", 5));
}

TEST_F(背包测试, 超过容量的背包仍能往已有的堆里放) {
    // A file of 25 entries loads 25 stacks, five more than the capacity.
    for (int i = 0; i < 24; ++i)
        包->背包物品.push_back(std::make_shared<物品>(包->获取物品数据("剑" + std::to_string(i)), false, 1));
    包->背包物品.push_back(std::make_shared<物品>(包->获取物品数据("货币"), false, 1));
    ASSERT_EQ(包->背包物品.size(), 25u);
    const auto 货币堆 = 格(24);
    EXPECT_TRUE(包->能放入("货币", 5));
    EXPECT_TRUE(包->能全部放入({{"货币", 5}, {"货币", 2}}));
    EXPECT_FALSE(包->能放入("木头", 1)) << "a new stack still finds no room";
    EXPECT_FALSE(包->能放入("木头", 1, 货币堆.get())) << "emptying one of 25 leaves 24: still full";
    EXPECT_EQ(包->能放入("货币", 5), 包->添加物品("货币", 5));
    EXPECT_EQ(货币堆->数量, 6);
}

TEST_F(背包测试, 多种物品同时放入各需一格) {
    装满(18);
    const std::vector<std::pair<std::string, int>> 两种 = {{"货币", 15}, {"木头", 3}};
    EXPECT_TRUE(包->能全部放入(两种));
    装满(1, 18);
    EXPECT_FALSE(包->能全部放入(两种));
    EXPECT_TRUE(包->能全部放入({{"木头", 3}, {"木头", 2}})); // one new stack takes both
    EXPECT_TRUE(包->能全部放入(两种, 格(0).get()));          // the last loot chest frees its slot
}

TEST_F(背包测试, 检查物品足够按名称求和且不溢出) {
    包->背包物品.push_back(std::make_shared<物品>(包->获取物品数据("木头"), false, 3));
    包->背包物品.push_back(std::make_shared<物品>(包->获取物品数据("石头"), false, 50));
    包->背包物品.push_back(std::make_shared<物品>(包->获取物品数据("木头"), false, 3));
    EXPECT_TRUE(包->检查物品足够("木头", 5));
    EXPECT_TRUE(包->检查物品足够("木头", 6));
    EXPECT_FALSE(包->检查物品足够("木头", 7));
    EXPECT_TRUE(包->检查物品足够("剑0", 0));
    EXPECT_TRUE(包->检查物品足够("剑0", -1));
    EXPECT_FALSE(包->检查物品足够("剑0", 1));

    格(0)->数量 = INT_MAX - 1;
    格(2)->数量 = INT_MAX - 1;
    EXPECT_TRUE(包->检查物品足够("木头", INT_MAX));
}

TEST_F(背包测试, 使用物品用完即移除而非消耗品留下) {
    包->添加物品("木头", 3);
    包->添加物品("剑0", 1);
    包->使用物品(格(0), 2);
    EXPECT_EQ(格(0)->数量, 1);
    包->使用物品(格(0), 5); // more than the stack holds
    ASSERT_EQ(包->背包物品.size(), 1u);
    EXPECT_EQ(格(0)->物品数据->名称, "剑0");
    包->使用物品(格(0), 1); // equipment is never used up
    ASSERT_EQ(包->背包物品.size(), 1u);
    EXPECT_TRUE(格(0)->是否装备);
}

TEST_F(背包测试, 移除物品只拿走那一堆且不在背包里的堆不动) {
    包->添加物品("木头", 99);
    包->添加物品("木头", 5); // a second stack of the same item
    包->添加物品("剑0", 1);
    const auto 第一堆 = 格(0), 第二堆 = 格(1), 剑 = 格(2);
    包->移除物品(第二堆);
    EXPECT_EQ(包->背包物品, (std::vector<std::shared_ptr<物品>>{第一堆, 剑}));
    // Already gone, never in it, none.
    包->移除物品(第二堆);
    包->移除物品(std::make_shared<物品>(包->获取物品数据("木头"), false, 99));
    包->移除物品(nullptr);
    EXPECT_EQ(包->背包物品, (std::vector<std::shared_ptr<物品>>{第一堆, 剑}));
    包->移除物品(剑); // whatever its count
    EXPECT_EQ(包->背包物品, std::vector<std::shared_ptr<物品>>{第一堆});
}

TEST_F(背包测试, 获取物品数据取第一个同名定义) {
    auto 第二个木头 = 定义("木头", 物品类型::杂项);
    包->所有物品数据.push_back(第二个木头);
    EXPECT_EQ(包->获取物品数据("木头"), 包->所有物品数据[0]);
    EXPECT_EQ(包->获取物品数据("木"), nullptr);
}

} // namespace
