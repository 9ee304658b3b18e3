// The backpack window of the game scene: grid, detail view, item actions and the build hand-off.
#include <gtest/gtest.h>

#include "平台/Time.h"
#include "support/游戏/背包窗口测试.h"
#include "脚本/建造系统/建造系统.h"

namespace {

using 测试::背包窗口测试;

class 背包UI测试 : public 背包窗口测试 {};

TEST_F(背包UI测试, 网格只画有数量的堆并只给已装备的装备标记) {
    放入("木头", 5);
    auto 刀 = 放入("木刀", 1);
    auto 火把 = 放入("火把", 1);
    auto 肉 = 放入("肉", 2);
    刀->是否装备 = true;
    火把->是否装备 = true;
    肉->数量 = 0;
    面板().更新背包UI(背包组件().背包物品);
    step(); // cells of the last redraw go at the end of the frame

    ASSERT_EQ(格子().size(), 3u);
    EXPECT_EQ(文本(格子()[0], "名称"), "木头");
    EXPECT_EQ(文本(格子()[0], "数量"), "5");
    EXPECT_EQ(文本(格子()[0], "是否已装备"), "");
    EXPECT_EQ(文本(格子("木刀"), "是否已装备"), "已装备");
    EXPECT_EQ(文本(格子("火把"), "是否已装备"), "") << "a worn torch is not labelled";
    EXPECT_EQ(格子("肉"), nullptr);
    auto* 图标 = 格子()[0]->find_child("图标")->get_component<平台::Image>();
    ASSERT_NE(图标->sprite(), nullptr);
    EXPECT_EQ(图标->sprite()->name, "图标/木头");

    点格子("木头");
    EXPECT_TRUE(面板().物品详细信息->active_self());
    EXPECT_EQ(文本(详细("名称")), "木头");
    EXPECT_EQ(文本(详细("描述")), "砍伐树木得到的木头，是最常用的制作材料。");
    EXPECT_FALSE(面板().是宝箱物品);
}

TEST_F(背包UI测试, 详细信息按物品类型显示按钮) {
    struct 情形 {
        const char* 名称;
        bool 已装备, 使用, 装备, 卸载, 建造;
        const char* 建造标签;
    };
    const 情形 表[] = {
        {"肉", false, true, false, false, false, nullptr},
        {"金丹", false, true, false, false, false, nullptr},
        {"普通宝箱", false, true, false, false, false, nullptr},
        {"货币", false, true, false, false, false, nullptr},
        {"木头", false, false, false, false, false, nullptr},
        {"木刀", false, false, true, false, false, nullptr},
        {"木刀", true, false, false, true, false, nullptr},
        {"火把", false, false, true, false, false, nullptr},
        {"火把", true, false, false, true, false, nullptr},
        {"木塔", false, false, false, false, true, "建造"},
        {"玉米种子", false, false, false, false, true, "种植"},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(std::string(c.名称) + (c.已装备 ? " 已装备" : ""));
        背包组件().背包物品.clear();
        auto 格 = 放入(c.名称, 1);
        格->是否装备 = c.已装备;
        面板().背包物品点击(格);
        EXPECT_EQ(显示中("使用"), c.使用);
        EXPECT_EQ(显示中("装备"), c.装备);
        EXPECT_EQ(显示中("卸载装备"), c.卸载);
        EXPECT_EQ(显示中("建造"), c.建造);
        if (c.建造标签) {
            EXPECT_EQ(文本(详细("建造"), "名称"), c.建造标签);
        }
        EXPECT_TRUE(显示中("存入"));
        EXPECT_FALSE(显示中("取出"));
        EXPECT_TRUE(显示中("丢弃按钮"));
    }

    // A chest's stack offers only "取出"; its drop confirm closes the view and touches nothing.
    auto 箱中 = std::make_shared<物品>(背包组件().获取物品数据("肉"), false, 3);
    面板().宝箱物品点击(箱中);
    EXPECT_TRUE(面板().是宝箱物品);
    for (const char* 名 : {"使用", "装备", "卸载装备", "建造", "存入"})
        EXPECT_FALSE(显示中(名)) << 名;
    EXPECT_TRUE(显示中("取出"));
    const auto 数量 = 背包组件().背包物品.size();
    按详细("丢弃按钮/背景/确认");
    EXPECT_FALSE(面板().物品详细信息->active_self());
    EXPECT_EQ(箱中->数量, 3);
    EXPECT_EQ(背包组件().背包物品.size(), 数量);
}

TEST_F(背包UI测试, 使用超过上限并在吃完时移除) {
    auto 食物 = 新定义("测试食物", 物品类型::消耗品);
    食物->回复饥饿 = 20;
    食物->回复生命 = 5;
    auto 格 = 放入("测试食物", 2);
    const float 饥饿 = 玩家().饥饿值, 生命 = 玩家().生命值;
    点格子("测试食物");
    按详细("使用");
    EXPECT_FLOAT_EQ(玩家().饥饿值, 饥饿 + 20) << "no upper limit here";
    EXPECT_FLOAT_EQ(玩家().生命值, 生命 + 5);
    EXPECT_EQ(格->数量, 1);
    EXPECT_TRUE(面板().物品详细信息->active_self());
    按详细("使用");
    EXPECT_TRUE(背包组件().背包物品.empty());
    EXPECT_FALSE(面板().物品详细信息->active_self());

    // The button still holds the eaten stack: pressing it again restores nothing.
    按详细("使用");
    EXPECT_FLOAT_EQ(玩家().饥饿值, 饥饿 + 40);

    // A definition that is not consumable feeds every time and never runs out.
    新定义("不尽之果", 物品类型::消耗品, false)->回复饥饿 = 1;
    auto 果 = 放入("不尽之果", 1);
    面板().背包物品点击(果);
    for (int i = 0; i < 3; ++i)
        按详细("使用");
    EXPECT_EQ(果->数量, 1);
    EXPECT_FLOAT_EQ(玩家().饥饿值, 饥饿 + 43);
}

TEST_F(背包UI测试, 丢弃先卸下装备且只动装备类) {
    auto 刀 = 放入("木刀", 1);
    const float 攻击 = 玩家().攻击;
    面板().背包物品点击(刀);
    按详细("装备");
    ASSERT_EQ(模型数("武器位置"), 1u);
    ASSERT_FLOAT_EQ(玩家().攻击, 攻击 + 5);

    // A non-equipment stack that carries the worn flag (an old file, a used loot chest) drops
    // without touching the sword.
    auto 杂物 = 放入("金丹", 1);
    杂物->是否装备 = true;
    面板().背包物品点击(杂物);
    按详细("丢弃按钮");
    EXPECT_TRUE(显示中("丢弃按钮/背景"));
    按详细("丢弃按钮/背景/确认");
    step();
    EXPECT_EQ(模型数("武器位置"), 1u);
    EXPECT_NE(面板().武器图标->sprite(), nullptr);
    EXPECT_FLOAT_EQ(玩家().攻击, 攻击 + 5);

    面板().背包物品点击(刀);
    EXPECT_FALSE(显示中("丢弃按钮/背景")) << "the box closed with the view";
    按详细("丢弃按钮/背景/确认");
    EXPECT_FLOAT_EQ(玩家().攻击, 攻击);
    EXPECT_TRUE(背包组件().背包物品.empty());
    EXPECT_FALSE(面板().物品详细信息->active_self());
    EXPECT_EQ(面板().武器图标->sprite(), nullptr);
    EXPECT_EQ(面板().武器图标->color(), 背包UI::空位颜色);
    step();
    EXPECT_EQ(模型数("武器位置"), 0u);
    EXPECT_TRUE(格子().empty());
}

TEST_F(背包UI测试, 离开背包的堆上的操作只关闭详细信息) {
    auto 刀 = 放入("木刀", 1);
    面板().背包物品点击(刀);
    std::erase(背包组件().背包物品, 刀); // gone meanwhile (stored, burnt, crafted)
    const float 攻击 = 玩家().攻击;
    按详细("装备");
    EXPECT_FALSE(面板().物品详细信息->active_self());
    EXPECT_FALSE(刀->是否装备);
    EXPECT_FLOAT_EQ(玩家().攻击, 攻击);
    EXPECT_EQ(模型数("武器位置"), 0u);

    // A stack whose count ran out is just as stale.
    auto 塔 = 放入("木塔", 1);
    面板().背包物品点击(塔);
    塔->数量 = 0;
    按详细("存入");
    EXPECT_FALSE(面板().物品详细信息->active_self());
    EXPECT_FALSE(面板().提示->active_self());

    // Storing with no chest open: the hint for 0.7 s of real time.
    auto 木头 = 放入("木头", 3);
    面板().背包物品点击(木头);
    按详细("存入");
    EXPECT_EQ(文本(面板().提示.get()), "需要打开箱子");
    EXPECT_TRUE(面板().提示->active_self());
    EXPECT_EQ(木头->数量, 3);
    step(60);
    EXPECT_FALSE(面板().提示->active_self());
}

// The hand-off to the game's own build mode: it answers first, so an item is used up only when a
// preview really starts.
TEST_F(背包UI测试, 建造先问建造模式) {
    auto& 建造 = *建造系统::单列;
    auto* 按钮 = 建造.建造按钮对象();
    ASSERT_NE(按钮, nullptr);
    窗口()->set_active(true);
    平台::Time::set_scale(0.0f);

    auto 塔 = 放入("木塔", 2);
    面板().背包物品点击(塔);
    按详细("建造");
    EXPECT_EQ(塔->数量, 1);
    ASSERT_NE(建造.当前预览(), nullptr);
    EXPECT_EQ(建造.当前预览()->name(), "木塔(Clone)");
    EXPECT_EQ(文本(按钮, "名称"), "木塔");
    EXPECT_TRUE(按钮->active_self());
    EXPECT_FALSE(窗口()->active_self());
    EXPECT_FLOAT_EQ(平台::Time::scale(), 1.0f);
    EXPECT_FLOAT_EQ(新游戏::单列->旋转灵敏度, 0.0f);

    // A second item while the preview is up: nothing is used and the cancel still names the first.
    auto* 第一个预览 = 建造.当前预览();
    新游戏::单列->旋转灵敏度 = 1.0f;
    平台::Time::set_scale(0.0f);
    auto 墙 = 放入("木墙", 1);
    面板().背包物品点击(墙);
    按详细("建造");
    EXPECT_EQ(墙->数量, 1);
    EXPECT_EQ(文本(按钮, "名称"), "木塔");
    EXPECT_EQ(建造.当前预览(), 第一个预览);
    EXPECT_FLOAT_EQ(平台::Time::scale(), 0.0f);
    EXPECT_FLOAT_EQ(新游戏::单列->旋转灵敏度, 1.0f);
    按(按钮->find_child("取消建造按钮"));
    step();
    EXPECT_EQ(塔->数量, 2) << "the cancel gives back the tower";
    EXPECT_EQ(墙->数量, 1);
    EXPECT_FALSE(建造.是否正在建造());

    // An index outside the template list: a log line and nothing else.
    新定义("坏建筑", 物品类型::建筑物)->建筑物的索引 = 99;
    auto 坏 = 放入("坏建筑", 1);
    面板().背包物品点击(坏);
    按详细("建造");
    EXPECT_TRUE(logged("建筑物的索引超出范围：坏建筑"));
    EXPECT_EQ(坏->数量, 1);
    EXPECT_EQ(建造.当前预览(), nullptr);

    // The last item of a stack: the stack leaves the backpack and the view closes.
    面板().背包物品点击(墙);
    按详细("建造");
    EXPECT_EQ(建造.当前预览()->name(), "木墙(Clone)");
    EXPECT_FALSE(面板().物品详细信息->active_self());
    EXPECT_EQ(std::count(背包组件().背包物品.begin(), 背包组件().背包物品.end(), 墙), 0);
}

TEST_F(背包UI测试, 没有建造模式时建造什么也不做) {
    engine().destroy(&建造系统::单列->object());
    step();
    auto 塔 = 放入("木塔", 1);
    窗口()->set_active(true);
    面板().背包物品点击(塔);
    按详细("建造");
    EXPECT_EQ(塔->数量, 1);
    EXPECT_TRUE(窗口()->active_self());
    EXPECT_TRUE(logged("没有建造系统"));
}

} // namespace
