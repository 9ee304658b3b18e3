#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/游戏/测试工具.h"
#include "脚本/制作物品/合成配方.h"

namespace {

using 内容::物品目录;

class 物品目录测试 : public 测试::EngineTest {
  protected:
    // A mutable copy of the shipped catalogue.
    std::vector<std::shared_ptr<物品数据>> 副本() {
        // Each definition is cloned, not just its pointer, since the loaded entries are const and
        // the cases need to edit them.
        std::vector<std::shared_ptr<物品数据>> out;
        for (auto& d : 物品目录::读取(物品目录::文件路径()))
            out.push_back(std::make_shared<物品数据>(*d));
        return out;
    }
    static 物品目录::定义列表 只读(const std::vector<std::shared_ptr<物品数据>>& v) {
        // Copies pointers only, so the checker sees the very objects a case has edited.
        return {v.begin(), v.end()};
    }
    static 物品数据& 取(std::vector<std::shared_ptr<物品数据>>& v, const std::string& 名称) {
        for (auto& d : v)
            if (d->名称 == 名称) return *d;
        // Throwing makes a misspelt or renamed item fail the test instead of leaving a case that
        // breaks nothing.
        throw std::runtime_error("no " + 名称);
    }
};

TEST_F(物品目录测试, 随游戏提供的目录完整且无问题) {
    // Neither the count nor the order is fixed: an item added as the README says fails only the
    // checks that name what it still lacks.
    const auto& 全部 = 物品目录::全部();
    ASSERT_FALSE(全部.empty());
    EXPECT_EQ(全部.front()->名称, "木头");
    EXPECT_TRUE(物品目录::检查(全部).empty()) << log_text();

    auto 找 = [&](const std::string& n) {
        for (auto& d : 全部)
            if (d->名称 == n) return d;
        return std::shared_ptr<const 物品数据>();
    };
    auto 木甲 = 找("木甲");
    ASSERT_TRUE(木甲);
    EXPECT_EQ(木甲->类型, 物品类型::装备);
    EXPECT_EQ(木甲->装备类型, 装备部位::铠甲);
    EXPECT_EQ(木甲->叠加上限, 1);
    EXPECT_FLOAT_EQ(木甲->生命, 10.0f);
    EXPECT_EQ(木甲->图标, "图标/木甲");
    EXPECT_EQ(找("货币")->叠加上限, 999);
    EXPECT_EQ(找("石头种子")->建筑物的索引, 8);
    EXPECT_EQ(找("肉")->当前食物类型, 食物类型::可考);
    EXPECT_FLOAT_EQ(找("考肉")->回复生命, 5.0f);
    // The roasts keep their saved names and read as the player expects; others read as named.
    EXPECT_EQ(找("考肉")->显示名(), "烤肉");
    EXPECT_EQ(找("考玉米")->显示名(), "烤玉米");
    EXPECT_EQ(找("肉")->显示名(), "肉");
    EXPECT_EQ(物品目录::显示名("考玉米"), "烤玉米");
    EXPECT_EQ(物品目录::显示名("没有这种东西"), "没有这种东西");
}

TEST_F(物品目录测试, 检查找出每条被破坏的规则) {
    struct 情形 {
        const char* 期望;
        std::function<void(std::vector<std::shared_ptr<物品数据>>&)> 破坏;
    };
    const 情形 表[] = {
        {"名称重复：木头", [](auto& v) { v.push_back(std::make_shared<物品数据>(*v[0])); }},
        {"缺少物品：货币", [](auto& v) { 取(v, "货币").名称 = "钱"; }},
        {"材料必须是消耗品：橡胶", [](auto& v) { 取(v, "橡胶").是否消耗品 = false; }},
        {"缺少烤制后的物品：考玉米", [](auto& v) { 取(v, "考玉米").名称 = "烤玉米"; }},
        {"烤制后的物品不能再烤：考肉", [](auto& v) { 取(v, "考肉").当前食物类型 = 食物类型::可考; }},
        {"装备和火把的叠加上限必须为 1：火把", [](auto& v) { 取(v, "火把").叠加上限 = 99; }},
        {"武器和火把的防御与生命必须为 0：木刀", [](auto& v) { 取(v, "木刀").防御 = 1; }},
        {"装备部位不符：木盔", [](auto& v) { 取(v, "木盔").装备类型 = 装备部位::铠甲; }},
        {"类型不符：木塔", [](auto& v) { 取(v, "木塔").类型 = 物品类型::资源; }},
        {"建筑物的索引无效：熔炉", [](auto& v) { 取(v, "熔炉").建筑物的索引 = 9; }},
        {"建筑物和可种植物品必须是消耗品：树苗", [](auto& v) { 取(v, "树苗").是否消耗品 = false; }},
        {"没有普通等级的宝箱物品", [](auto& v) { 取(v, "普通宝箱").宝箱当前等介 = 宝箱等介::高级; }},
        {"货币必须是消耗品：货币", [](auto& v) { 取(v, "货币").是否消耗品 = false; }},
        {"类型超出范围：苹果", [](auto& v) { 取(v, "苹果").类型 = static_cast<物品类型>(12); }},
        {"有物品没有名称", [](auto& v) { 取(v, "苹果").名称 = ""; }},
        {"显示名称与其他物品相同：考肉（肉）", [](auto& v) { 取(v, "考肉").显示名称 = "肉"; }},
        {"显示名称与其他物品相同：考玉米（烤肉）", [](auto& v) { 取(v, "考玉米").显示名称 = "烤肉"; }},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(c.期望);
        auto v = 副本();
        c.破坏(v);
        平台::Log::clear_capture();
        auto 问题 = 物品目录::检查(只读(v));
        EXPECT_NE(std::find(问题.begin(), 问题.end(), std::string(c.期望)), 问题.end()) << log_text();
        EXPECT_TRUE(logged(std::string("物品数据检查：") + c.期望));
    }
}

// Equipment, torches and buildings reach the backpack from the shop or from the recipe book; one in
// neither could never be had. A new entry fails here, by name, until its recipe is written.
TEST_F(物品目录测试, 每件装备火把和建筑都能买到或做出) {
    for (const auto& d : 物品目录::全部()) {
        const bool 要做 =
            d->类型 == 物品类型::装备 || d->类型 == 物品类型::火把 || d->类型 == 物品类型::建筑物;
        if (要做 && d->需要价格 == 0) {
            EXPECT_NE(合成配方::找(d->名称), nullptr) << "没有配方：" << d->名称;
        }
    }
    // And every recipe makes an item of the catalogue out of items of the catalogue.
    std::set<std::string> 名称;
    for (const auto& d : 物品目录::全部())
        名称.insert(d->名称);
    for (const auto& 配方 : 合成配方::全部()) {
        EXPECT_TRUE(名称.count(配方.物品名称)) << "配方的产品不在目录里：" << 配方.物品名称;
        for (const auto& [材料, 数量] : 配方.所需物品和数量)
            EXPECT_TRUE(名称.count(材料)) << 配方.物品名称 << " 的材料不在目录里：" << 材料;
    }
}

TEST_F(物品目录测试, 缺失或损坏的文件记录错误并得到空目录) {
    EXPECT_TRUE(物品目录::读取(save_path("没有这个.json")).empty());
    EXPECT_TRUE(logged("找不到物品数据文件"));
    测试::写文件(save_path("坏.json"), R"([{"名称":"木头"}, )");
    EXPECT_TRUE(物品目录::读取(save_path("坏.json")).empty());
    EXPECT_TRUE(logged("物品数据文件无法使用"));
    // Valid JSON this time: the object is kept, while the bare 3 is skipped and reported as item
    // 2, counting from 1.
    测试::写文件(save_path("部分.json"), R"([{"名称":"木头","叠加上限":5}, 3])");
    auto 部分 = 物品目录::读取(save_path("部分.json"));
    ASSERT_EQ(部分.size(), 1u);
    EXPECT_EQ(部分[0]->叠加上限, 5);
    EXPECT_TRUE(logged("物品数据第 2 项不是对象"));
}

} // namespace
