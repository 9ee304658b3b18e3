// Cooking, the shop and a loot chest through the real executable, as a player does it: at a
// campfire "肉" roasts into "考肉" (told as "烤好了 烤肉"), the shop sells a potion for currency, a loot
// chest opens into currency; the refusals (too little currency, a full backpack) keep every good. The
// developer commands give the goods and place the campfire.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "平台/Format.h"
#include "support/游戏/可执行文件测试.h"

namespace {

using 平台::Json;

class 烹饪商店宝箱测试 : public 测试::可执行文件测试 {
  protected:
    int 运行(const std::string& 脚本) {
        return 运行游戏({.args = "--headless --dev --verbose --seed 7", .script = 脚本});
    }
    std::map<std::string, int> 背包() {
        std::map<std::string, int> r;
        const Json 文件 = 读("背包数据.json");
        for (const auto& s : 文件["物品列表"])
            r[s["物品名称"].get<std::string>()] += s["数量"].get<int>();
        return r;
    }
};

TEST_F(烹饪商店宝箱测试, 在火堆旁烤肉在商店买东西打开宝箱) {
    const std::string 脚本 = "frames 5\nclick 开始游戏按钮\nframes 120\n"
                             "dev give 肉 2\ndev give 货币 7\ndev give 普通宝箱 1\n"
                             "dev spawn 建筑/木火堆 1.5\nframes 30\n"
                             "expect-active 打开工作台按钮 yes\n"
                             "click 打开工作台按钮\nframes 2\nexpect-active 烹饪背景 yes\n"
                             "expect-text 画布/烹饪背景/列表/内容/肉/数量 2\n"
                             "click 肉\nframes 2\nexpect-active 详细信息 yes\n"
                             "click 考食物\nframes 2\n"
                             "expect-text 画布/物品信息提示框/文本 烤好了 烤肉\n"
                             "expect-text 画布/烹饪背景/列表/内容/肉/数量 1\n"
                             "click 关闭工作台按钮\nframes 2\nexpect-active 烹饪背景 no\n"
                             // The shop: a potion for 5 of the 7 coins, then 金丹 is refused.
                             "click 打开商店按钮\nframes 2\nexpect-active 商店背景 yes\n"
                             "click 普通药水\nframes 2\nexpect-text 物品需要价格 需要货币[5]\n"
                             "click 购买按钮\nframes 2\n"
                             "click 金丹\nframes 2\nclick 购买按钮\nframes 2\n"
                             "expect-text 画布/物品信息提示框/文本 货币不够\n"
                             "click 关闭按钮\nframes 2\nexpect-active 商店背景 no\n"
                             // The loot chest, from its detail view.
                             "click 打开背包按钮\nframes 2\n"
                             "dev select 普通宝箱\nframes 2\nclick 使用\nframes 2\n"
                             "click 关闭背包按钮\nframes 2\n"
                             "dev save\nframes 2\nquit\n";
    ASSERT_EQ(运行(脚本), 0) << 输出();
    auto 包 = 背包();
    ASSERT_FALSE(包.empty()) << 测试::读文件(目录.path() + "/背包数据.json");
    EXPECT_EQ(包["肉"], 1);
    EXPECT_EQ(包["考肉"], 1);
    EXPECT_EQ(包["普通药水"] >= 1, true);
    EXPECT_EQ(包.count("普通宝箱"), 0u);
    EXPECT_EQ(包.count("金丹"), 0u);
    EXPECT_GE(包["货币"], 2 + 10);
    EXPECT_LE(包["货币"], 2 + 20);
}

TEST_F(烹饪商店宝箱测试, 背包满时商店和宝箱都不收走东西) {
    // Eighteen stacks of wood and two more: twenty stacks, no free slot.
    std::string 开头 = "frames 5\nclick 开始游戏按钮\nframes 120\n";
    for (int i = 0; i < 18; ++i)
        开头 += "dev give 木头 99\n";
    const std::string 结尾 = "dev save\nframes 2\nquit\n";

    // The shop: the seedling would need a slot of its own, and paying 4 of 30 coins frees none.
    ASSERT_EQ(运行(开头 +
                   "dev give 货币 30\ndev give 苹果 1\nframes 2\n"
                   "click 打开商店按钮\nframes 2\nclick 树苗\nframes 2\nclick 购买按钮\nframes 2\n"
                   "expect-text 画布/物品信息提示框/文本 背包已满，无法添加物品！\n"
                   "click 关闭按钮\nframes 2\n" +
                   结尾),
              0)
        << 输出();
    auto 包 = 背包();
    EXPECT_EQ(包["货币"], 30);
    EXPECT_EQ(包.count("树苗"), 0u);

    // A new game from an empty save directory again (no continue, no confirmation).
    for (const auto& e : std::filesystem::directory_iterator(目录.path()))
        std::filesystem::remove_all(e.path());
    // The loot chest: its currency would need a new slot, and one of two chests frees none.
    ASSERT_EQ(运行(开头 +
                   "dev give 普通宝箱 2\ndev give 苹果 1\nframes 2\n"
                   "click 打开背包按钮\nframes 2\ndev select 普通宝箱\nframes 2\nclick 使用\nframes 2\n"
                   "expect-text 画布/物品信息提示框/文本 背包已满，无法添加物品！\n"
                   "click 关闭背包按钮\nframes 2\n" +
                   结尾),
              0)
        << 输出();
    包 = 背包();
    EXPECT_EQ(包["普通宝箱"], 2);
    EXPECT_EQ(包.count("货币"), 0u);
    EXPECT_EQ(包["木头"], 18 * 99);
}

} // namespace
