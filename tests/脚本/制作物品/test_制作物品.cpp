// The crafting panel of the backpack window: every recipe of the book, and crafting that must not
// lose goods.
#include <gtest/gtest.h>

#include "support/游戏/背包窗口测试.h"
#include "脚本/制作物品/制作物品.h"

namespace {

class 制作物品测试 : public 测试::背包窗口测试 {
  protected:
    制作物品& 制作() { return *背包组件().object().get_component<制作物品>(); }
    平台::Object* 制作按钮() { return 制作().制作物品的详细信息->find_child("制作"); }
    std::string 需求() { return 制作().材料需求文本->text(); }
    int 数量(const std::string& 名称) {
        int n = 0;
        for (auto& g : 背包组件().背包物品)
            if (g->物品数据->名称 == 名称) n += g->数量;
        return n;
    }
    // Opens a recipe the way the player does: its button in the crafting side.
    void 打开配方(const std::string& 产品) { 按(窗口()->find_child("工作台背景/" + 产品)); }
};

TEST_F(制作物品测试, 配方书的十一个配方) {
    struct 配方 {
        const char* 产品;
        std::vector<std::pair<std::string, int>> 材料;
        const char* 文本;
    };
    const 配方 书[] = {
        {"木塔", {{"木头", 10}}, "木头:10  "},
        {"木火堆", {{"木头", 10}, {"橡胶", 2}}, "木头:10  橡胶:2  "},
        {"木墙", {{"木头", 10}}, "木头:10  "},
        {"木宝箱", {{"木头", 30}}, "木头:30  "},
        {"照明塔", {{"木头", 10}, {"橡胶", 10}}, "木头:10  橡胶:10  "},
        {"熔炉", {{"木头", 10}, {"碎石", 10}}, "木头:10  碎石:10  "},
        {"木甲", {{"木头", 5}}, "木头:5  "},
        {"木盔", {{"木头", 3}}, "木头:3  "},
        {"木刀", {{"木头", 7}, {"碎石", 2}}, "木头:7  碎石:2  "},
        {"火把", {{"木头", 4}, {"橡胶", 1}}, "木头:4  橡胶:1  "},
        {"暗黑之刃", {{"无形刀", 5}, {"地狱石", 10}, {"金丹", 1}}, "无形刀:5  地狱石:10  金丹:1  "},
    };
    ASSERT_EQ(合成配方::全部().size(), std::size(书)) << "the book holds these and no others";
    for (const auto& r : 书) {
        SCOPED_TRACE(r.产品);
        EXPECT_EQ(合成配方::找(r.产品), &合成配方::全部()[&r - 书]) << "in the book's order";
        背包组件().背包物品.clear();
        // One short of the last material: the whole line, and no button.
        for (std::size_t i = 0; i < r.材料.size(); ++i) {
            const int n = r.材料[i].second - (i + 1 == r.材料.size() ? 1 : 0);
            if (n > 0) 放入(r.材料[i].first, n);
        }
        打开配方(r.产品);
        EXPECT_EQ(制作().物品名称文本->text(), r.产品);
        EXPECT_EQ(需求(), r.文本);
        EXPECT_FALSE(制作按钮()->active_self());

        放入(r.材料.back().first, 1);
        打开配方(r.产品);
        EXPECT_EQ(需求(), r.文本) << "rebuilt, not appended";
        ASSERT_TRUE(制作按钮()->active_self());
        按(制作按钮());
        for (const auto& [材料, n] : r.材料)
            EXPECT_EQ(数量(材料), 0) << 材料;
        EXPECT_EQ(背包组件().背包物品.size(), 1u) << "the used-up stacks left";
        EXPECT_EQ(数量(r.产品), 1);
        EXPECT_FALSE(制作按钮()->active_self());
        EXPECT_TRUE(logged(std::string("成功合成 ") + r.产品));
    }
}

TEST_F(制作物品测试, 材料分在两堆并且产品叠到已有的堆) {
    放入("木头", 99);
    放入("木头", 24);
    背包组件().背包物品.front()->数量 = 3; // stacks of 3 and 120
    背包组件().背包物品.back()->数量 = 120;
    放入("木塔", 1);
    打开配方("木塔");
    按(制作按钮());
    ASSERT_EQ(背包组件().背包物品.size(), 2u);
    EXPECT_EQ(背包组件().背包物品[0]->数量, 113);
    EXPECT_EQ(数量("木塔"), 2);
    EXPECT_EQ(背包组件().背包物品[1]->数量, 2) << "joined the existing stack";
    step();
    EXPECT_EQ(文本(格子("木头"), "数量"), "113");
    EXPECT_EQ(文本(格子("木塔"), "数量"), "2");
}

TEST_F(制作物品测试, 材料在打开配方后被丢掉就什么也不做) {
    auto 木头 = 放入("木头", 10);
    打开配方("木墙");
    ASSERT_TRUE(制作按钮()->active_self());
    面板().背包物品点击(木头);
    按详细("丢弃按钮/背景/确认");
    放入("木头", 4);
    按(制作按钮()); // still armed from before
    EXPECT_EQ(数量("木头"), 4);
    EXPECT_EQ(数量("木墙"), 0);
    EXPECT_FALSE(制作按钮()->active_self()) << "refreshed";
    EXPECT_FALSE(logged("成功合成"));
}

TEST_F(制作物品测试, 背包满时不消耗材料) {
    // Twenty stacks: eight of wood, and twelve others that all stay.
    for (int i = 0; i < 8; ++i)
        放入("木头", 99);
    const char* 其他[] = {"木甲", "木盔", "木刀", "暗黑之刃", "火把", "火把",
                          "火把", "木盔", "木甲", "木刀",     "火把", "木盔"};
    for (const char* n : 其他)
        放入(n, 1);
    ASSERT_EQ(背包组件().背包物品.size(), 20u);

    打开配方("木墙");
    ASSERT_TRUE(制作按钮()->active_self());
    按(制作按钮());
    EXPECT_EQ(数量("木头"), 8 * 99);
    EXPECT_EQ(数量("木墙"), 0);
    EXPECT_EQ(数据链接::单列->当前提示文本(), "背包已满，无法添加物品！");
    EXPECT_TRUE(数据链接::单列->物品信息提示框->active_self());
    EXPECT_FALSE(logged("成功合成"));

    // A craft that empties a material stack frees the slot the product needs.
    背包组件().背包物品[0]->数量 = 10; // the wood is taken from the first stack
    按(制作按钮());
    EXPECT_EQ(数量("木墙"), 1);
    EXPECT_EQ(数量("木头"), 7 * 99);
    EXPECT_TRUE(logged("成功合成 木墙"));
}

TEST_F(制作物品测试, 不在书里的产品被忽略) {
    放入("木头", 10);
    打开配方("木塔");
    const std::string 之前 = 需求();
    制作().显示合成物品详细信息("石斧");
    EXPECT_EQ(需求(), 之前);
    EXPECT_EQ(制作().物品名称文本->text(), "木塔");
}

} // namespace
