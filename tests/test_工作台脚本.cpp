// Cooking zones at the campfire and the furnace: the open-cooking button follows the player in and
// out of overlapping zones, the panel lists roastable stacks only, one press roasts one item, and
// nothing raw is spent for a roast that cannot arrive. Zones never outlive their objects.
#include <gtest/gtest.h>

#include "工作台脚本.h"
#include "平台/Resources.h"
#include "support/游戏/背包窗口测试.h"

namespace {

// Tests cooking zones in the game scene. Fires and furnaces are placed at an offset from the
// player, frames are stepped, and the result is read from the static set of zones around the
// player, the open button and the panel. The set and the button's click handlers are shared
// between zones, so the tests check that a zone which is left, destroyed or unloaded with its
// scene takes back what it added. Roasting goes through the panel, or straight to a zone for the
// refusals.
class 工作台测试 : public 测试::背包窗口测试 {
  protected:
    数据链接& 链接() { return *数据链接::单列; }
    平台::Object* 角色() { return 平台::engine().find_by_tag("玩家"); }
    // A campfire or furnace from its build template, at an offset from the character.
    平台::Object* 放置(const char* 模板, 平台::Vec3 偏移) {
        auto* t = 平台::Resources::load(std::string("建筑/") + 模板);
        EXPECT_NE(t, nullptr) << 模板;
        return 平台::engine().instantiate(t, 角色()->position() + 偏移, 平台::Quat(1, 0, 0, 0));
    }
    bool 按钮显示() { return 链接().打开工作台按钮->object().active_self(); }
    void 打开() { 链接().打开工作台按钮->click(); }
    std::vector<平台::Object*> 条目() { return 背包UI::有效子级(链接().工作台按钮父物体.get()); }
    std::vector<std::string> 条目名称() {
        // Entries keep their panel order, so comparing the whole vector also catches a wrong order
        // or a stray entry.
        std::vector<std::string> 名;
        for (auto* e : 条目())
            名.push_back(文本(e, "名称") + "×" + 文本(e, "数量"));
        return 名;
    }
    平台::Object* 条目(const std::string& 名称) {
        for (auto* e : 条目())
            if (文本(e, "名称") == 名称) return e;
        return nullptr;
    }
    平台::Object* 面板() { return &链接().工作台背景->object(); }
    void 烤() { 按(面板()->find_child("详细信息/考食物")); }
    int 数量(const std::string& 名称) {
        // Sums over the stacks, as one item may fill several; an item not carried gives 0.
        int n = 0;
        for (auto& g : 背包组件().背包物品)
            if (g->物品数据->名称 == 名称) n += g->数量;
        return n;
    }
    // Stands the player at a campfire and opens the panel.
    void 站在火堆旁() {
        放置("木火堆", {1.0f, 0.0f, 0.0f});
        step(3);
        ASSERT_TRUE(按钮显示());
        打开();
    }
};

TEST_F(工作台测试, 两个重叠区域进出时按钮显示和隐藏) {
    EXPECT_FALSE(按钮显示());
    auto* 火堆 = 放置("木火堆", {1.0f, 0.0f, 0.0f});
    auto* 熔炉 = 放置("熔炉", {-1.5f, 0.0f, 0.0f});
    step(3);
    EXPECT_TRUE(按钮显示());
    EXPECT_EQ(工作台脚本::玩家所在工作台区域.size(), 2u);

    // Moving one object away must take out only its own zone: the set goes from 2 to 1, and the
    // button stays until the second one leaves.
    火堆->set_position(角色()->position() + 平台::Vec3(40, 0, 0));
    step(3);
    EXPECT_TRUE(按钮显示()) << "still inside the furnace's zone";
    EXPECT_EQ(工作台脚本::玩家所在工作台区域.size(), 1u);

    熔炉->set_position(角色()->position() + 平台::Vec3(-40, 0, 0));
    step(3);
    EXPECT_FALSE(按钮显示());
    EXPECT_TRUE(工作台脚本::玩家所在工作台区域.empty());
}

TEST_F(工作台测试, 烧完的火堆只在没有别的区域还围着玩家时隐藏按钮) {
    auto* 甲 = 放置("木火堆", {1.0f, 0.0f, 0.0f});
    auto* 乙 = 放置("木火堆", {-1.0f, 0.0f, 0.0f});
    step(3);
    ASSERT_EQ(工作台脚本::玩家所在工作台区域.size(), 2u);

    // Destroyed while the player stands inside, so the zone has to leave the set without the
    // player walking away.
    平台::engine().destroy(甲);
    step(2);
    EXPECT_TRUE(按钮显示()) << "the other fire still holds the player";
    EXPECT_EQ(工作台脚本::玩家所在工作台区域.size(), 1u);

    平台::engine().destroy(乙);
    step(2);
    EXPECT_FALSE(按钮显示());
    EXPECT_TRUE(工作台脚本::玩家所在工作台区域.empty());
}

TEST_F(工作台测试, 只列出可考的物品并且每按一次烤一个) {
    放入("木头", 5);
    放入("肉", 2);
    放入("苹果", 1);
    放入("玉米", 1);
    站在火堆旁();
    EXPECT_TRUE(面板()->active_self());
    EXPECT_EQ(条目名称(), (std::vector<std::string>{"肉×2", "玉米×1"}));
    EXPECT_NE(条目("肉"), nullptr);
    EXPECT_EQ(条目("肉")->name(), "肉");

    // An entry has to be pressed first: that opens the details and picks the stack for the roast
    // button.
    按(条目("肉"));
    EXPECT_TRUE(面板()->find_child("详细信息")->active_self());
    EXPECT_EQ(文本(链接().工作台详细信息.get(), "名称"), "肉");
    烤();
    EXPECT_EQ(数量("肉"), 1);
    EXPECT_EQ(数量("考肉"), 1);
    EXPECT_EQ(条目名称(), (std::vector<std::string>{"肉×1", "玉米×1"})) << "rebuilt with the new count";

    烤();
    EXPECT_EQ(数量("肉"), 0);
    EXPECT_EQ(数量("考肉"), 2);
    EXPECT_EQ(条目名称(), (std::vector<std::string>{"玉米×1"})) << "the used-up stack left the list";
    for (auto& g : 背包组件().背包物品)
        EXPECT_NE(g->物品数据->名称, "肉");

    // The armed button still points at the emptied stack: a further press roasts nothing.
    烤();
    // Still 2, and the corn is untouched: the press does not move on to the next stack.
    EXPECT_EQ(数量("考肉"), 2);
    EXPECT_EQ(数量("玉米"), 1);
}

TEST_F(工作台测试, 烤不出来的东西不消耗生食) {
    struct 情形 {
        const char* 名称;
        bool 没有定义;
        int 生食数量;
        bool 填满背包;
        bool 应烤成;
    };
    const 情形 表[] = {
        {"没有烤制后的定义", true, 2, false, false},
        {"背包满且生食不会用完", false, 2, true, false},
        {"背包满但最后一个生食腾出格子", false, 1, true, true},
    };
    // A zone far from the player: roasting itself does not ask where the player stands.
    auto* 区 = 放置("木火堆", {40.0f, 0.0f, 0.0f})->find_child("烹饪区域")->get_component<工作台脚本>();
    ASSERT_NE(区, nullptr);
    step();
    for (const auto& c : 表) {
        SCOPED_TRACE(c.名称);
        背包组件().背包物品.clear();
        std::string 生食 = "肉";
        if (c.没有定义) {
            生食 = "生鱼";
            if (!背包组件().获取物品数据(生食)) 新定义(生食, 物品类型::消耗品)->当前食物类型 = 食物类型::可考;
        }
        放入(生食, c.生食数量);
        if (c.填满背包)
            for (int i = 0; static_cast<int>(背包组件().背包物品.size()) < 20; ++i)
                放入("木头", 99);
        // The raw food went in first after the clear, so it is at the front. Copied, not
        // referenced, because roasting the last piece removes the element from the list.
        const auto 生食堆 = 背包组件().背包物品.front();
        区->考食物方法(nullptr, 生食堆);
        // In the full backpack, 2 pieces keep their slot occupied, so nothing is roasted and 2
        // remain; a single piece frees its slot for the result, giving 0 raw and 1 roasted.
        EXPECT_EQ(数量(生食), c.应烤成 ? c.生食数量 - 1 : c.生食数量);
        EXPECT_EQ(数量("考" + 生食), c.应烤成 ? 1 : 0);
        if (c.填满背包 && !c.应烤成) {
            EXPECT_EQ(链接().当前提示文本(), "背包已满，无法添加物品！");
        }
    }
    EXPECT_TRUE(logged("没有烤制后的物品：考生鱼"));
}

TEST_F(工作台测试, 火堆烧完后按钮不再调用它并且列表只建一次) {
    放入("肉", 3);
    放入("木头", 1);
    auto* 甲 = 放置("木火堆", {1.0f, 0.0f, 0.0f});
    放置("熔炉", {-1.5f, 0.0f, 0.0f});
    step(3);
    ASSERT_TRUE(按钮显示());
    EXPECT_EQ(链接().打开工作台按钮->click_handler_count(), 2u);

    平台::engine().destroy(甲);
    step(2);
    EXPECT_EQ(链接().打开工作台按钮->click_handler_count(), 1u) << "the burnt-out zone unbound itself";
    EXPECT_EQ(工作台脚本::玩家所在工作台区域.size(), 1u);
    EXPECT_TRUE(按钮显示()) << "the furnace still holds the player";

    // The log may already hold this line, so only the difference counts; building the list twice
    // would make it 2.
    const int 之前 = log_count("背包物品: 肉");
    打开();
    EXPECT_EQ(log_count("背包物品: 肉") - 之前, 1) << "one complete list, built once";
    EXPECT_EQ(条目名称(), (std::vector<std::string>{"肉×3"}));
}

TEST_F(工作台测试, 唯一的区域被销毁时按钮隐藏) {
    auto* 火堆 = 放置("木火堆", {1.0f, 0.0f, 0.0f});
    step(3);
    ASSERT_TRUE(按钮显示());
    平台::engine().destroy(火堆);
    step(2);
    EXPECT_FALSE(按钮显示());
    EXPECT_TRUE(工作台脚本::玩家所在工作台区域.empty());
    EXPECT_EQ(链接().打开工作台按钮->click_handler_count(), 0u);
    打开(); // nothing left to run
}

TEST_F(工作台测试, 重新进入游戏场景时区域集合为空按钮隐藏) {
    放置("木火堆", {1.0f, 0.0f, 0.0f});
    step(3);
    // Shows that the set was filled before the scene is entered again; otherwise the empty check
    // below would prove nothing.
    ASSERT_FALSE(工作台脚本::玩家所在工作台区域.empty());
    进入游戏(false);
    step(2);
    EXPECT_TRUE(工作台脚本::玩家所在工作台区域.empty());
    EXPECT_FALSE(按钮显示());
    EXPECT_EQ(链接().打开工作台按钮->click_handler_count(), 0u);
}

} // namespace
