// Equipment slots, bonuses, models and icons; the torch that burns down; the rebuild on continue.
#include <gtest/gtest.h>

#include "平台/Resources.h"
#include "平台/Time.h"
#include "平台/render/PointLight.h"
#include "support/游戏/背包窗口测试.h"

namespace {

using 测试::背包窗口测试;

class 装备测试 : public 背包窗口测试 {
  protected:
    // A wearable of the test's own, with its model resource.
    std::shared_ptr<物品> 装备品(const std::string& 名称, 装备部位 部位, float 攻, float 防, float 生) {
        auto d = 新定义(名称, 物品类型::装备, false);
        d->装备类型 = 部位;
        d->叠加上限 = 1;
        d->攻击 = 攻;
        d->防御 = 防;
        d->生命 = 生;
        d->图标 = "图标/木刀";
        平台::Resources::register_template("装备/" + 名称, engine().create_template(名称));
        return 放入(名称, 1);
    }
    void 装备(const std::shared_ptr<物品>& 格) {
        面板().背包物品点击(格);
        按详细("装备");
    }
};

TEST_F(装备测试, 每个部位穿上与卸下) {
    struct 情形 {
        const char* 名称;
        装备部位 部位;
        const char* 标签;
        std::size_t 自带子级;
        float 攻, 防, 生;
        float 起始生命, 穿上后受伤;
        bool 走一帧;            // the survival rules clamp health to its maximum in between
        float 加攻, 加防, 加生; // what wearing it adds
        float 最终生命;
    };
    const 情形 表[] = {
        // A weapon adds only its attack, and taking it off takes only that away.
        {"测试剑", 装备部位::武器, "武器位置", 0, 10, 3, 5, 60, 0, false, 10, 0, 0, 60},
        {"测试甲", 装备部位::铠甲, "身体", 1, 0, 5, 20, 50, 0, false, 0, 5, 20, 50},
        // Hurt while wearing it: taking it off leaves 1, not a dead player.
        {"测试甲", 装备部位::铠甲, "身体", 1, 0, 5, 20, 15, 30, false, 0, 5, 20, 1},
        // Already below 1: left as it is.
        {"测试甲", 装备部位::铠甲, "身体", 1, 0, 5, 20, 0.5f, 20.2f, false, 0, 5, 20, 0.3f},
        // Worn at full health: the bonus raises the maximum too, so a frame's clamp keeps it, and taking
        // the helmet off returns exactly the health it found.
        {"测试盔", 装备部位::头, "头部", 0, 1, 2, 5, 100, 0, true, 1, 2, 5, 100},
        {"测试盔", 装备部位::头, "头部", 0, 1, 2, 5, 40, 0, false, 1, 2, 5, 40},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(std::string(c.名称) + " " + std::to_string(c.起始生命));
        背包组件().背包物品.clear();
        auto 格 = 装备品(c.名称, c.部位, c.攻, c.防, c.生);
        auto& p = 玩家();
        p.生命值 = c.起始生命;
        const float 攻击 = p.攻击, 防御 = p.防御, 最大生命 = p.最大生命;

        装备(格);
        EXPECT_TRUE(格->是否装备);
        EXPECT_FLOAT_EQ(p.攻击, 攻击 + c.加攻);
        EXPECT_FLOAT_EQ(p.防御, 防御 + c.加防);
        EXPECT_FLOAT_EQ(p.生命值, c.起始生命 + c.加生);
        EXPECT_FLOAT_EQ(p.最大生命, 最大生命 + c.加生);
        auto 模型 = 背包UI::有效子级(装备位置(c.标签));
        ASSERT_EQ(模型.size(), c.自带子级 + 1);
        EXPECT_EQ(模型.back()->name(), std::string(c.名称) + "(Clone)");
        // The reopened view offers taking it off; its handler is the fresh one.
        EXPECT_TRUE(显示中("卸载装备"));
        EXPECT_FALSE(显示中("装备"));

        if (c.穿上后受伤 > 0) p.生命值 -= c.穿上后受伤;
        if (c.走一帧) step();
        按详细("卸载装备");
        EXPECT_FALSE(格->是否装备);
        EXPECT_FLOAT_EQ(p.攻击, 攻击);
        EXPECT_FLOAT_EQ(p.防御, 防御);
        EXPECT_NEAR(p.生命值, c.最终生命, 1e-4);
        EXPECT_FLOAT_EQ(p.最大生命, 最大生命);
        EXPECT_TRUE(显示中("装备"));
        step();
        EXPECT_FALSE(p.是否已死亡());
        EXPECT_EQ(模型数(c.标签), c.自带子级);
    }
    EXPECT_EQ(背包UI::有效子级(装备位置("身体")).front()->name(), "身体底座");
}

TEST_F(装备测试, 占用的部位只给提示) {
    const float 攻击 = 玩家().攻击;
    auto 木刀 = 放入("木刀", 1);
    装备(木刀);
    ASSERT_FLOAT_EQ(玩家().攻击, 攻击 + 5);
    auto* 刀图标 = 面板().武器图标->sprite().get();
    ASSERT_NE(刀图标, nullptr);
    EXPECT_EQ(面板().武器图标->color(), 背包UI::装备颜色);

    for (const char* 名 : {"暗黑之刃", "火把"}) {
        SCOPED_TRACE(名);
        auto 格 = 放入(名, 1);
        装备(格);
        EXPECT_FALSE(格->是否装备);
        EXPECT_EQ(文本(面板().提示.get()), "请卸载装备");
        EXPECT_TRUE(面板().提示->active_self());
        EXPECT_FLOAT_EQ(玩家().攻击, 攻击 + 5);
        EXPECT_EQ(面板().武器图标->sprite().get(), 刀图标);
        EXPECT_EQ(模型数("武器位置"), 1u);
    }
    step(62); // one second of real time
    EXPECT_FALSE(面板().提示->active_self());

    // The body keeps its own child: one armour fits, a second does not.
    auto 木甲 = 放入("木甲", 1);
    装备(木甲);
    EXPECT_TRUE(木甲->是否装备);
    EXPECT_EQ(模型数("身体"), 2u);
    auto 第二件 = 装备品("测试甲", 装备部位::铠甲, 0, 1, 1);
    装备(第二件);
    EXPECT_FALSE(第二件->是否装备);
    EXPECT_EQ(模型数("身体"), 2u);

    // Taken off and another put on in the same frame: the old model is on its way out.
    面板().背包物品点击(木刀);
    按详细("卸载装备");
    auto 刃 = 背包组件().获取物品数据("暗黑之刃");
    std::shared_ptr<物品> 暗黑之刃;
    for (auto& g : 背包组件().背包物品)
        if (g->物品数据 == 刃) 暗黑之刃 = g;
    装备(暗黑之刃);
    EXPECT_TRUE(暗黑之刃->是否装备);
    EXPECT_FLOAT_EQ(玩家().攻击, 攻击 + 25);
    step();
    ASSERT_EQ(模型数("武器位置"), 1u);
    EXPECT_EQ(背包UI::有效子级(装备位置("武器位置"))[0]->name(), "暗黑之刃(Clone)");
}

TEST_F(装备测试, 没有模型的装备不能穿) {
    auto 格 = 装备品("无模型剑", 装备部位::武器, 3, 0, 0);
    平台::Resources::register_template("装备/无模型剑", nullptr);
    const float 攻击 = 玩家().攻击;
    装备(格);
    EXPECT_TRUE(logged("找不到装备模型：装备/无模型剑"));
    EXPECT_TRUE(面板().提示->active_self());
    EXPECT_FALSE(格->是否装备);
    EXPECT_FLOAT_EQ(玩家().攻击, 攻击);
    EXPECT_EQ(面板().武器图标->sprite(), nullptr);
    // The slot stayed free.
    auto 木刀 = 放入("木刀", 1);
    装备(木刀);
    EXPECT_TRUE(木刀->是否装备);
}

TEST_F(装备测试, 火把按游戏时间燃尽) {
    auto 火把 = 放入("火把", 1);
    放入("火把", 1);
    auto 备用 = 背包组件().背包物品.back();
    ASSERT_NE(火把, 备用);
    const float 攻击 = 玩家().攻击;
    装备(火把);
    备用->是否装备 = true; // only the first worn torch burns
    ASSERT_FLOAT_EQ(玩家().攻击, 攻击 + 1);
    // The torch in the hand lights round its bearer, from the flame at its tip.
    step();
    auto 灯 = 平台::PointLight::live_lights();
    ASSERT_EQ(灯.size(), 1u);
    const 平台::Object* 手 = engine().find_by_tag("武器位置");
    ASSERT_NE(手, nullptr);
    EXPECT_LT(glm::length(灯[0]->object().position() - 手->position()), 0.8f);
    EXPECT_TRUE(灯[0]->object().is_descendant_of(手));
    EXPECT_GE(灯[0]->range, 8.0f);

    const double 帧 = 1.0 / 3.0;
    step(897, 帧); // 299 s
    EXPECT_NEAR(火把->耐久度, 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(备用->耐久度, 300.0f);

    平台::Time::set_scale(0.0f); // the window is open: the game stands still
    step(60, 帧);
    EXPECT_NEAR(火把->耐久度, 1.0f, 0.05f);
    平台::Time::set_scale(1.0f);

    step(6, 帧);
    EXPECT_EQ(std::count(背包组件().背包物品.begin(), 背包组件().背包物品.end(), 火把), 0);
    EXPECT_FALSE(火把->是否装备);
    EXPECT_FLOAT_EQ(玩家().攻击, 攻击);
    EXPECT_EQ(面板().武器图标->sprite(), nullptr);
    EXPECT_EQ(面板().武器图标->color(), 背包UI::空位颜色);
    EXPECT_EQ(模型数("武器位置"), 0u);
    EXPECT_TRUE(平台::PointLight::live_lights().empty()) << "its light went out with it";
    ASSERT_EQ(格子().size(), 1u) << "the spare torch";
    // The spare took over in the frame after.
    const float 之前 = 备用->耐久度;
    EXPECT_LT(之前, 300.0f);
    step(3, 帧);
    EXPECT_NEAR(备用->耐久度, 之前 - 1.0f, 0.01f);
}

class 继续游戏装备测试 : public 测试::游戏测试 {
  protected:
    背包UI& 面板() { return *背包组件().背包UI; }
    std::size_t 模型数(const char* 标签) { return 背包UI::有效子级(engine().find_by_tag(标签)).size(); }
};

TEST_F(继续游戏装备测试, 继续游戏还原装备而不重复加成) {
    进入游戏(false);
    step();
    背包组件().添加物品("木盔", 1);
    auto 盔 = 背包组件().背包物品.back();
    面板().背包物品点击(盔);
    面板().装备方法(盔);
    step(3);
    const float 防御 = 玩家().防御, 生命 = 玩家().生命值;
    ASSERT_TRUE(背包组件().背包存储->保存背包数据(背包组件().背包物品));

    测试::重新启动();
    进入游戏(true);
    step();
    EXPECT_EQ(模型数("头部"), 1u);
    ASSERT_NE(面板().头图标->sprite(), nullptr);
    EXPECT_EQ(面板().头图标->sprite()->name, "图标/木盔");
    EXPECT_EQ(面板().头图标->color(), 背包UI::装备颜色);
    EXPECT_FLOAT_EQ(玩家().防御, 防御) << "the saved value already holds the bonus";
    EXPECT_NEAR(玩家().生命值, 生命, 0.1f);
    auto 还原的 = 背包组件().背包物品.front();
    ASSERT_TRUE(还原的->是否装备);
    面板().背包物品点击(还原的);
    面板().卸载装备方法(还原的);
    EXPECT_FLOAT_EQ(玩家().防御, 防御 - 2);
}

TEST_F(继续游戏装备测试, 继续游戏跳过非装备和占用的部位) {
    测试::写文件(save_path("背包数据.json"), R"({"物品列表":[
        {"物品名称":"普通宝箱","数量":3,"是否装备":true},
        {"物品名称":"木刀","数量":1,"是否装备":true},
        {"物品名称":"暗黑之刃","数量":1,"是否装备":true},
        {"物品名称":"木甲","数量":1,"是否装备":true}]})");
    进入游戏(true);
    平台::Resources::register_template("装备/木甲", nullptr); // as if its model were missing
    step();
    const auto& 列表 = 背包组件().背包物品;
    ASSERT_EQ(列表.size(), 4u);
    EXPECT_FALSE(列表[0]->是否装备) << "a loot chest is never worn";
    EXPECT_TRUE(列表[1]->是否装备);
    EXPECT_FALSE(列表[2]->是否装备) << "the weapon slot was taken";
    EXPECT_TRUE(logged("装备位置已被占用，不再还原：暗黑之刃"));
    EXPECT_TRUE(logged("找不到装备模型：装备/木甲"));
    EXPECT_FALSE(列表[3]->是否装备) << "without its model the armour goes back unworn";
    ASSERT_EQ(模型数("武器位置"), 1u);
    EXPECT_EQ(背包UI::有效子级(engine().find_by_tag("武器位置"))[0]->name(), "木刀(Clone)");
    EXPECT_EQ(面板().武器图标->sprite()->name, "图标/木刀");
    EXPECT_EQ(模型数("身体"), 1u);
}

TEST_F(继续游戏装备测试, 模型缺失的武器不再占着标记让第二把也穿上) {
    测试::写文件(save_path("背包数据.json"), R"({"物品列表":[
        {"物品名称":"木刀","数量":1,"是否装备":true},
        {"物品名称":"暗黑之刃","数量":1,"是否装备":false}]})");
    进入游戏(true);
    auto* 木刀模型 = 平台::Resources::load("装备/木刀");
    平台::Resources::register_template("装备/木刀", nullptr); // as if its model were missing
    step();
    平台::Resources::register_template("装备/木刀", 木刀模型);
    const auto 列表 = 背包组件().背包物品;
    ASSERT_EQ(列表.size(), 2u);
    EXPECT_FALSE(列表[0]->是否装备);
    EXPECT_EQ(模型数("武器位置"), 0u);
    // The slot is free and shows it: the other weapon goes on, and only one stack is worn.
    面板().背包物品点击(列表[1]);
    面板().装备方法(列表[1]);
    EXPECT_TRUE(列表[1]->是否装备);
    int 穿着 = 0;
    for (const auto& g : 列表)
        穿着 += g->是否装备 ? 1 : 0;
    EXPECT_EQ(穿着, 1);
    面板().背包物品点击(列表[0]);
    面板().装备方法(列表[0]);
    EXPECT_FALSE(列表[0]->是否装备) << "the slot is taken now";
}

} // namespace
