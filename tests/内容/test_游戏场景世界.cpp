// The game scene's world as the game builds it: terrain, spawners, pool and sounds; a tree felled
// through its attribute holder, its drops on the ground, one collected by walking in.
#include <gtest/gtest.h>

#include "平台/nav/Navigation.h"
#include "全局UI音效管理.h"
#include "游戏场景音效管理.h"
#include "脚本/玩家/打击反馈.h"
#include "support/游戏/世界测试工具.h"
#include "脚本/地图/树木生成.h"
#include "脚本/地图/生成/石头生成.h"
#include "脚本/属性/树木属性.h"
#include "脚本/物品/物品交互.h"
#include "support/游戏/测试工具.h"
#include "音效表.h"

namespace {

using 平台::Object;
using 平台::Vec3;

// Each test enters the game scene through 进入游戏, with false for a new game and true to continue,
// and advances the engine before checking anything. The world is compared across three views that
// must agree: the singletons' lists, the children under the parent objects, and the JSON files,
// which 读 parses afresh on each call.
class 游戏场景世界测试 : public 测试::游戏测试 {
  protected:
    平台::Json 读(const std::string& 名) { return 平台::Json::parse(测试::读文件(save_path(名))); }
};

TEST_F(游戏场景世界测试, 新游戏撒下树木和石头并写出两个文件) {
    进入游戏(false);
    step();
    auto* 地形 = engine().find_by_name("地形")->get_component<平台::Terrain>();
    // A corner at -250 with 500 a side spans -250 to 250 on x and z, so the heights sampled below
    // lie near the middle.
    EXPECT_EQ(地形->object().position(), Vec3(-250, 0, -250));
    EXPECT_EQ(地形->size(), Vec3(500, 40, 500));
    EXPECT_EQ(地形->object().layer(), 内容::层::地面层);
    EXPECT_NEAR(地形->sample_height(0, 0), 0.0f, 1e-4);
    EXPECT_NEAR(地形->sample_height(5, -5), 0.0f, 1e-4);
    EXPECT_TRUE(平台::Navigation::get().baked());
    EXPECT_TRUE(平台::Navigation::get().nearest_point({0, 0, 0}, 2.0f).has_value());

    ASSERT_TRUE(树木生成::单列 && 石头生成::单列);
    EXPECT_EQ(树木生成::单列->生成列表.size(), 800u);
    EXPECT_EQ(石头生成::单列->生成列表.size(), 400u);
    EXPECT_EQ(engine().find_by_name("树木父物体")->child_count(), 800u);
    EXPECT_EQ(engine().find_by_name("石头父物体")->child_count(), 400u);
    EXPECT_EQ(读("树木数据.json")["生成列表"].size(), 800u);
    EXPECT_EQ(读("石头数据.json")["生成列表"].size(), 400u);
    auto* 树 = engine().find_by_name("树木父物体")->child(0);
    EXPECT_EQ(树->name(), "大树(Clone)");
    EXPECT_EQ(树->tag(), "敌人");
    EXPECT_EQ(树->layer(), 内容::层::资源层);

    auto& 池 = *对象池::单列;
    // These counts hold only while no pickup has been taken from the pool, so they are checked
    // before anything is felled.
    for (const auto& 配置 : 内容::世界模板::拾取物表())
        EXPECT_EQ(池.空闲数量(内容::世界模板::拾取物(配置.模板名)),
                  static_cast<std::size_t>(配置.池初始数量));
    EXPECT_EQ(池.空闲按钮数量(), 10u);
    EXPECT_EQ(池.空闲文本数量(), 10u);
    EXPECT_EQ(游戏场景音效管理::单列->主音效.size(), 3u);
    // The five numbered world sounds, the pickup's, the hurt cry and the whiff on their own source.
    ASSERT_EQ(游戏场景音效管理::单列->音效列表.size(), 8u);
    EXPECT_EQ(游戏场景音效管理::单列->音效列表[音效表::拾取]->name, "拾取");
    EXPECT_EQ(游戏场景音效管理::单列->音效列表[音效表::受伤]->name, "受伤");
    EXPECT_EQ(游戏场景音效管理::单列->音效列表[音效表::落空]->name, "落空");
    EXPECT_TRUE(游戏场景音效管理::单列->反馈音源);
    EXPECT_EQ(全局UI音效管理::单列->音效列表.size(), 1u);
    EXPECT_NE(engine().find_by_tag("获得物品提示父物体"), nullptr);
    EXPECT_EQ(数据链接::单列->对象池的显示父级->name(), "获得提示父物体");
}

TEST_F(游戏场景世界测试, 砍倒一棵树而掉落物落地并能走过去捡起) {
    进入游戏(false);
    step();
    auto& 树木 = *树木生成::单列;
    auto* 树 = engine().find_by_name("树木父物体")->child(7);
    const Vec3 p = 树->position();
    // A copy, because felling removes this record and a reference into the list would then read
    // another one. Child 7 and record 7 must be the same tree, so both are taken before the list
    // changes.
    const std::string 名称 = 树木.生成列表[7].名称;
    auto* 属性 = 树->get_component<树木属性>();
    while (!属性->是否已死亡())
        属性->受伤(5.0f); // the player's gathering power
    // The record goes during the fatal hit itself: no step has run since, and 800 - 1 = 799.
    EXPECT_EQ(树木.生成列表.size(), 799u);
    for (const auto& r : 树木.生成列表)
        EXPECT_NE(r.名称, 名称);
    树木.保存数据();
    EXPECT_EQ(读("树木数据.json")["生成列表"].size(), 799u);

    step(300);
    std::vector<物品交互*> 掉落;
    // Height is zeroed out of the distance, so a drop counts by how far it lies from the trunk
    // across the ground.
    for (auto* d : engine().find_components<物品交互>())
        if (glm::length(Vec3(d->object().position().x - p.x, 0, d->object().position().z - p.z)) < 10)
            掉落.push_back(d);
    ASSERT_GE(掉落.size(), 2u) << "at least the wood";
    auto* 地形 = engine().find_by_name("地形")->get_component<平台::Terrain>();
    for (auto* d : 掉落) {
        const Vec3 at = d->object().position();
        // Accepts a drop from 0.1 below to 0.5 above the terrain under it.
        EXPECT_NEAR(at.y, 地形->sample_height(at.x, at.z) + 0.2f, 0.3f)
            << d->物品名称 << " lies on the ground";
    }

    // The character walks up to the first pickup and taps its button.
    auto* 目标 = 掉落.front();
    const Vec3 t = 目标->object().position();
    const std::string 物品 = 目标->物品名称;
    // The spawned character, with its own interaction, put down beside it.
    auto* 玩家 = engine().find_by_tag("玩家");
    ASSERT_NE(玩家, nullptr);
    EXPECT_FALSE(engine().find_by_name("画布")->find_child("物品显示")->active_self())
        << "hidden until a pickup offers";
    玩家->set_position(t + Vec3(4, 0.5f, 0));
    step();
    auto* 移动 = 玩家->get_component<平台::CharacterMover>();
    // Stops as soon as the pickup offers its button. At 0.05 a step the 4 units take about 80
    // steps, so 200 leaves room for obstacles, and running out fails the assertion below.
    for (int i = 0; i < 200 && !目标->当前按钮(); ++i) {
        const Vec3 d = Vec3(t.x - 玩家->position().x, 0, t.z - 玩家->position().z);
        // Within 0.1 the remainder is used as it is, since normalizing a zero vector gives no
        // valid direction. The small downward part keeps the character on the ground.
        移动->move((glm::length(d) > 0.1f ? glm::normalize(d) * 0.05f : d) + Vec3(0, -0.05f, 0));
        step(1, 0.02);
    }
    ASSERT_NE(目标->当前按钮(), nullptr);
    auto* 列表 = engine().find_by_tag("物品显示");
    ASSERT_NE(列表, nullptr) << "shown by the offer";
    auto* 格子 = 列表->find_child("背景/格子");
    EXPECT_EQ(目标->当前按钮()->object().parent(), 格子);
    目标->当前按钮()->click();
    bool 在背包 = false;
    for (auto& 格 : 背包组件().背包物品)
        在背包 |= 格->物品数据->名称 == 物品 && 格->数量 == 1;
    EXPECT_TRUE(在背包);
    EXPECT_FALSE(目标->object().active_self());
}

TEST_F(游戏场景世界测试, 继续游戏放回保存的树木和石头) {
    进入游戏(false);
    step_seconds(1.2); // the hub marks the new game as saved
    const auto 树文件 = 读("树木数据.json");
    auto 少些 = 树文件;
    // Keeps records 0 to 2. The stone file stays untouched, so its 400 must return unchanged.
    少些["生成列表"].erase(少些["生成列表"].begin() + 3, 少些["生成列表"].end());
    测试::写文件(save_path("树木数据.json"), 少些.dump(4));

    进入游戏(true);
    step();
    EXPECT_EQ(树木生成::单列->生成列表.size(), 3u);
    EXPECT_EQ(engine().find_by_name("树木父物体")->child_count(), 3u);
    EXPECT_EQ(石头生成::单列->生成列表.size(), 400u);
    for (int i = 0; i < 3; ++i) {
        const auto& r = 树文件["生成列表"][i]["位置"];
        const Vec3 at = engine().find_by_name("树木父物体")->child(i)->position();
        // Compared exactly, against the file as first written: a position rounded or shifted while
        // loading would fail.
        EXPECT_EQ(at, Vec3(r["x"].get<float>(), r["y"].get<float>(), r["z"].get<float>()));
    }
}

} // namespace
