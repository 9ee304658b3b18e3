// Placed chests: how a chest joins stacks, and whole stacks moving to and from the backpack through
// the detail view's "存入" and "取出", with the chest's capacity, the backpack's room and the hints.
#include <gtest/gtest.h>

#include "support/游戏/建造测试.h"

namespace {

using 平台::Vec3;

class 宝箱测试 : public 测试::建造测试 {
  protected:
    void SetUp() override {
        建造测试::SetUp();
        auto* 对象 = 放置("木宝箱", {3, 0, 3});
        ASSERT_NE(对象, nullptr);
        箱 = 对象->get_component<宝箱>();
        窗口()->set_active(true);
    }
    // The chest open in the window, as a tap leaves it.
    void 打开(宝箱* 目标) {
        // The handle is set before the panel opens the chest. It reads as null once the chest is
        // destroyed, which a plain pointer would not do.
        面板().当前宝箱 = 平台::Handle<宝箱>(目标);
        面板().打开宝箱(目标);
    }
    std::shared_ptr<物品> 堆(const std::string& 名称, int 数量) {
        // The stack is built from the backpack's item data but is not put into the backpack.
        return std::make_shared<物品>(背包组件().获取物品数据(名称), false, 数量);
    }
    // Flattens the chest to names and counts in list order, so one comparison covers the number,
    // order and size of its stacks.
    std::vector<std::pair<std::string, int>> 内容(const 宝箱& 目标) {
        std::vector<std::pair<std::string, int>> 结果;
        for (const auto& g : 目标.宝箱物品列表)
            结果.emplace_back(g->物品数据->名称, g->数量);
        return 结果;
    }
    // Only active children count as cells, and the tests take a step before looking at them.
    std::vector<平台::Object*> 宝箱格子() { return 背包UI::有效子级(面板().宝箱容器.get()); }
    std::string 提示文本() { return 文本(面板().提示.get()); }

    // Not owned by the fixture; it is only good while the chest's object lives.
    宝箱* 箱 = nullptr;
};

TEST_F(宝箱测试, 只看第一个同名堆并在不超过上限时叠加) {
    using 表 = std::vector<std::pair<std::string, int>>;
    struct 情形 {
        const char* 说明;
        表 原有;
        std::string 名称;
        int 数量;
        表 结果;
    };
    // The limit is compared with the count already in the stack, not with the sum. Wood at 99
    // still takes 5 and becomes 104, while wood at 100 makes a new stack.
    const 情形 情形表[] = {
        {"空箱子", {}, "木头", 5, {{"木头", 5}}},
        {"正好在上限", {{"木头", 99}}, "木头", 5, {{"木头", 104}}},
        {"超过上限另起一堆", {{"木头", 100}}, "木头", 5, {{"木头", 100}, {"木头", 5}}},
        {"后面的堆有空也不看",
         {{"木头", 100}, {"木头", 3}},
         "木头",
         5,
         {{"木头", 100}, {"木头", 3}, {"木头", 5}}},
        {"上限为一的火把", {{"火把", 1}}, "火把", 1, {{"火把", 2}}},
        {"别的物品", {{"肉", 2}}, "木头", 1, {{"肉", 2}, {"木头", 1}}},
    };
    for (const auto& c : 情形表) {
        SCOPED_TRACE(c.说明);
        // The list is filled directly, bypassing 添加物品, so the saved record checked below has to
        // come from the one call under test.
        箱->宝箱物品列表.clear();
        for (const auto& [名, 数] : c.原有)
            箱->宝箱物品列表.push_back(堆(名, 数));
        auto 新 = 堆(c.名称, c.数量);
        // A worn stack goes in, so a durability of 300 on a new stack shows that it was not copied
        // from the one passed in.
        新->耐久度 = 40.0f;
        箱->添加物品(新, c.数量);
        EXPECT_EQ(内容(*箱), c.结果);
        for (const auto& g : 箱->宝箱物品列表)
            EXPECT_NE(g, 新) << "the stack passed in is not stored";
        // More stacks than before means that a new one was appended, and only then is the last
        // stack the one to check.
        if (c.结果.size() > c.原有.size()) {
            EXPECT_FLOAT_EQ(箱->宝箱物品列表.back()->耐久度, 300.0f) << "a new stack is unworn and whole";
        }
        // Every change reaches the save manager at once.
        const auto* 记录 = 宝箱存档().宝箱存档字典.查找(箱->唯一ID);
        ASSERT_NE(记录, nullptr);
        ASSERT_EQ(记录->物品列表.size(), c.结果.size());
        EXPECT_EQ(记录->物品列表.back().数量, c.结果.back().second);
    }
    // Removing a stack that is not there changes nothing but still reports.
    const auto 之前 = 内容(*箱);
    // The chest still holds one wood from the last case. This is another object with the same name
    // and count, so removal goes by identity and leaves the chest's stack alone.
    箱->移除物品(堆("木头", 1));
    EXPECT_EQ(内容(*箱), 之前);
}

TEST_F(宝箱测试, 整堆存入再整堆取出) {
    打开(箱);
    auto 木头 = 放入("木头", 8);
    // Clicking the stack opens the detail view, whose buttons then act on that stack.
    面板().背包物品点击(木头);
    按详细("存入");
    EXPECT_EQ(内容(*箱), (std::vector<std::pair<std::string, int>>{{"木头", 8}}));
    EXPECT_TRUE(背包组件().背包物品.empty());
    EXPECT_FALSE(面板().物品详细信息->active_self());
    step();
    ASSERT_EQ(宝箱格子().size(), 1u);
    EXPECT_EQ(文本(宝箱格子()[0], "名称"), "木头");
    EXPECT_EQ(文本(宝箱格子()[0], "数量"), "8");

    // Into a backpack that holds a stack with room: it joins that stack.
    放入("木头", 3);
    // Pressing a cell of the chest, not of the backpack, sets 是宝箱物品 and makes the view offer "取出".
    按(宝箱格子()[0]);
    EXPECT_TRUE(面板().是宝箱物品);
    EXPECT_TRUE(显示中("取出"));
    按详细("取出");
    ASSERT_EQ(背包组件().背包物品.size(), 1u);
    // 3 already there + 8 taken out = 11, in one stack.
    EXPECT_EQ(背包组件().背包物品[0]->数量, 11);
    EXPECT_TRUE(箱->宝箱物品列表.empty());
    EXPECT_FALSE(面板().物品详细信息->active_self());
    step();
    EXPECT_TRUE(宝箱格子().empty());
    EXPECT_TRUE(宝箱存档().宝箱存档字典.查找(箱->唯一ID)->物品列表.empty());
}

TEST_F(宝箱测试, 满箱子拒绝存入而装备保持不变) {
    // Fifteen different items make fifteen stacks, which is the chest's capacity.
    const char* 名称[] = {"木头", "橡胶",   "碎石", "地狱石",   "无形刀", "金丹",     "木塔", "木火堆",
                          "木墙", "照明塔", "熔炉", "玉米种子", "树苗",   "石头种子", "肉"};
    for (const char* n : 名称)
        箱->宝箱物品列表.push_back(堆(n, 1));
    ASSERT_EQ(箱->宝箱物品列表.size(), 15u);
    打开(箱);

    auto 刀 = 放入("木刀", 1);
    // Read before equipping, so the + 5 below is what the knife adds.
    const float 攻击 = 玩家().攻击;
    面板().背包物品点击(刀);
    按详细("装备");
    ASSERT_TRUE(刀->是否装备);
    // The refusal has to come before the knife is taken off. Otherwise the attack bonus and the
    // model in the hand would be gone although the knife never left the backpack.
    按详细("存入");
    EXPECT_EQ(提示文本(), "这个箱子满了");
    EXPECT_TRUE(面板().提示->active_self());
    EXPECT_TRUE(刀->是否装备);
    EXPECT_FLOAT_EQ(玩家().攻击, 攻击 + 5);
    EXPECT_EQ(模型数("武器位置"), 1u);
    EXPECT_EQ(背包组件().背包物品.size(), 1u);
    EXPECT_EQ(箱->宝箱物品列表.size(), 15u);

    // The test counts stacks: even goods that would join a stack there are refused.
    auto 木头 = 放入("木头", 2);
    面板().背包物品点击(木头);
    按详细("存入");
    EXPECT_EQ(木头->数量, 2);
    EXPECT_EQ(箱->宝箱物品列表[0]->数量, 1);
    // Enough steps to outlast the hint's 0.7 s.
    step(60);
    EXPECT_FALSE(面板().提示->active_self()) << "the hint hides after 0.7 s";
}

TEST_F(宝箱测试, 存入已装备的刀先卸下而火把取出时耐久回满) {
    打开(箱);
    auto 刀 = 放入("木刀", 1);
    const float 攻击 = 玩家().攻击;
    面板().背包物品点击(刀);
    按详细("装备");
    // This time there is room, so the knife is taken off before it moves: attack returns to its
    // starting value and the model disappears.
    按详细("存入");
    EXPECT_FLOAT_EQ(玩家().攻击, 攻击);
    EXPECT_EQ(模型数("武器位置"), 0u);
    ASSERT_EQ(箱->宝箱物品列表.size(), 1u);
    EXPECT_FALSE(箱->宝箱物品列表[0]->是否装备);

    auto 火把 = 放入("火把", 1);
    // The chest stores a fresh stack in place of the one it is given, so the wear is lost on the
    // way in and the torch comes back at 300.
    火把->耐久度 = 50.0f;
    面板().背包物品点击(火把);
    按详细("存入");
    ASSERT_EQ(箱->宝箱物品列表.size(), 2u);
    EXPECT_FLOAT_EQ(箱->宝箱物品列表[1]->耐久度, 300.0f);
    面板().宝箱物品点击(箱->宝箱物品列表[1]);
    按详细("取出");
    ASSERT_EQ(背包组件().背包物品.size(), 1u);
    EXPECT_EQ(背包组件().背包物品[0]->物品数据->名称, "火把");
    EXPECT_FLOAT_EQ(背包组件().背包物品[0]->耐久度, 300.0f);
}

TEST_F(宝箱测试, 背包满时取出的堆留在箱子里) {
    // Twenty different items fill every slot of the backpack. Meat is not among them, so it would
    // need a slot of its own.
    const char* 名称[] = {"木头",   "橡胶",     "碎石",   "地狱石", "无形刀",   "金丹", "木塔",
                          "木火堆", "木墙",     "照明塔", "熔炉",   "玉米种子", "树苗", "石头种子",
                          "木刀",   "暗黑之刃", "木盔",   "木甲",   "火把",     "苹果"};
    for (const char* n : 名称)
        放入(n, 1);
    箱->添加物品(堆("肉", 3), 3);
    打开(箱);
    面板().宝箱物品点击(箱->宝箱物品列表[0]);
    按详细("取出");
    // The chest gives up its stack only once the backpack has accepted it, so a refusal loses
    // nothing.
    EXPECT_EQ(内容(*箱), (std::vector<std::pair<std::string, int>>{{"肉", 3}}));
    EXPECT_EQ(背包组件().背包物品.size(), 20u);
    EXPECT_EQ(数据链接::单列->当前提示文本(), "背包已满，无法添加物品！");
    EXPECT_TRUE(数据链接::单列->物品信息提示框->active_self());

    // A stack that joins one in the backpack still fits.
    箱->添加物品(堆("木头", 4), 4);
    // The meat is still at index 0, so the wood just added is at index 1. It joins the backpack's
    // first stack, 1 + 4 = 5, and needs no new slot.
    面板().宝箱物品点击(箱->宝箱物品列表[1]);
    按详细("取出");
    EXPECT_EQ(内容(*箱), (std::vector<std::pair<std::string, int>>{{"肉", 3}}));
    EXPECT_EQ(背包组件().背包物品[0]->数量, 5);
}

TEST_F(宝箱测试, 另开一个箱子后旧箱子的堆取不出来) {
    auto* 乙对象 = 放置("木宝箱", {-3, 0, 3});
    auto* 乙 = 乙对象->get_component<宝箱>();
    窗口()->set_active(true);
    箱->添加物品(堆("木头", 5), 5);
    打开(箱);
    step();
    按(宝箱格子()[0]);
    ASSERT_TRUE(面板().物品详细信息->active_self());
    // The button is fetched while the view is open, so it can still be pressed after the view has
    // closed.
    auto* 取出 = 详细("取出");

    打开(乙);
    EXPECT_FALSE(面板().物品详细信息->active_self()) << "the view of the first chest's stack closes";
    EXPECT_FALSE(面板().是宝箱物品);
    // Even the button still bound to the first chest's stack takes nothing out of the second.
    按(取出);
    // Calls the panel directly with a stack that the current chest does not hold; neither chest
    // nor the backpack may change.
    面板().从宝箱取出物品(箱->宝箱物品列表[0]);
    EXPECT_EQ(内容(*箱), (std::vector<std::pair<std::string, int>>{{"木头", 5}}));
    EXPECT_TRUE(乙->宝箱物品列表.empty());
    EXPECT_TRUE(背包组件().背包物品.empty());
    EXPECT_EQ(面板().当前宝箱.get(), 乙);

    // A stack that ran out in the chest cannot come out either.
    乙->添加物品(堆("肉", 1), 1);
    // The count is zeroed behind the chest's back, so the empty stack is still listed when "取出" is
    // pressed, and it stays listed afterwards.
    乙->宝箱物品列表[0]->数量 = 0;
    面板().宝箱物品点击(乙->宝箱物品列表[0]);
    按详细("取出");
    EXPECT_TRUE(背包组件().背包物品.empty());
    EXPECT_EQ(乙->宝箱物品列表.size(), 1u);
}

TEST_F(宝箱测试, 销毁的箱子读作没有打开的箱子) {
    打开(箱);
    engine().destroy(&箱->object());
    // The step completes the destruction. From here the test goes through the panel's handle and
    // no longer touches 箱.
    step();
    EXPECT_EQ(面板().当前宝箱.get(), nullptr);
    auto 木头 = 放入("木头", 2);
    面板().背包物品点击(木头);
    按详细("存入");
    EXPECT_EQ(提示文本(), "需要打开箱子");
    EXPECT_EQ(木头->数量, 2);
    EXPECT_EQ(背包组件().背包物品.size(), 1u);
    // The registry keeps its entry for the chest, but the entry's handle to the object reads as
    // null.
    ASSERT_EQ(注册表().建筑物数据.size(), 1u);
    EXPECT_EQ(注册表().建筑物数据[0].自己.get(), nullptr);
}

} // namespace
