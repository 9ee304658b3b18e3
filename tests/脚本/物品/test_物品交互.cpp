// World pickups with a real mover walking into their trigger volumes: the pickup button, collecting
// into the backpack, the gain toast, a full backpack, and the lifetime of reused pickups.
#include <gtest/gtest.h>

#include "平台/MathUtil.h"
#include "平台/input/Input.h"
#include "平台/physics/BoxCollider.h"
#include "平台/ui/CanvasGroup.h"
#include "脚本/UI/获得物品提示.h"
#include "support/游戏/世界测试工具.h"
#include "脚本/物品/物品交互.h"
#include "support/游戏/测试工具.h"

namespace {

using 平台::Object;
using 平台::Vec3;

// Plays pickups through from drop to backpack: they come out of the object pool, a character mover
// walks into and out of their trigger volumes, and the button list, backpack, toasts and pool
// counts are compared along the way. Most cases let a dropped pickup settle for thirty physics
// frames before the player walks up. Buttons and pickups are pooled and reused, so a pointer to
// one says nothing about its current use unless the case checks it.
class 物品交互测试 : public 测试::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The templates have to exist before the apple's lifetime can be changed on its template.
        内容::世界模板::确保已创建();
        // A short life for apples, so the lifetime cases run quickly.
        内容::世界模板::拾取物("掉落_苹果")->get_component<物品交互>()->销毁时间 = 1.0f;
        load("游戏场景", [&] {
            s.构建();
            // Starting eight units away keeps the player outside the pickups dropped near the
            // origin, so no button appears early.
            玩家 = 测试::拾取场景::玩家({8, 0, 0});
        });
        step();
    }
    // Draws from the pool and does not create an object, so reuse and idle counts are part of what
    // is tested. Gives null when the pool hands out nothing.
    物品交互* 掉(const char* 模板, Vec3 p) {
        auto* o = s.池->获取对象(内容::世界模板::拾取物(模板), p, 平台::Quat(1, 0, 0, 0));
        return o ? o->get_component<物品交互>() : nullptr;
    }
    // Walks the mover in small steps to (x, z), one physics step per frame.
    void 走到(float x, float z) {
        auto* m = 玩家->get_component<平台::CharacterMover>();
        // The cap of 400 steps, at most 0.1 units each, ends the walk after about 40 units, so a
        // blocked mover cannot hang the test.
        for (int i = 0; i < 400; ++i) {
            // Height is left out, otherwise a player standing above or below y = 0 would never
            // count as arrived.
            const Vec3 d = Vec3(x, 0, z) - Vec3(玩家->position().x, 0, 玩家->position().z);
            if (glm::length(d) < 0.01f) break;
            // The last stretch is taken at its exact length, which prevents stepping back and
            // forth over the target.
            m->move(glm::length(d) > 0.1f ? glm::normalize(d) * 0.1f : d);
            step(1, 0.02);
        }
        step(2, 0.02);
    }
    // Adds up all slots holding the name, so the result does not depend on how the items are
    // stacked.
    int 计数(const std::string& 名) {
        int n = 0;
        for (auto& 格 : s.背包组件->背包物品)
            if (格->物品数据->名称 == 名) n += 格->数量;
        return n;
    }
    测试::拾取场景 s;
    Object* 玩家 = nullptr;
};

TEST_F(物品交互测试, 进入给出一个按钮离开收回) {
    EXPECT_FALSE(s.物品显示->active_self()) << "the player's start hides the pickup list";
    EXPECT_FALSE(engine().find_by_tag("背包")->find_child("背包的子级")->active_self());
    auto* 木 = 掉("掉落_木头", {0, 0.2f, 0});
    step(30, 0.02);
    EXPECT_EQ(s.按钮数(), 0);

    走到(1.2f, 0);
    EXPECT_TRUE(s.物品显示->active_self());
    ASSERT_EQ(s.按钮数(), 1);
    EXPECT_TRUE(木->玩家已在区域内);
    auto* 按钮 = 木->当前按钮();
    ASSERT_NE(按钮, nullptr);
    EXPECT_EQ(按钮->object().parent(), s.格子);
    EXPECT_EQ(按钮->object().find_child("图标")->get_component<平台::Image>()->sprite(), 木->图标);
    EXPECT_EQ(按钮->object().find_child("名称")->get_component<平台::Text>()->text(), "木头");
    // Buttons are reused, so a handler left from an earlier use would make one click act twice.
    EXPECT_EQ(按钮->click_handler_count(), 1u);
    EXPECT_TRUE(logged("没有找到玩家11"));
    step(20, 0.02);
    EXPECT_EQ(s.按钮数(), 1) << "staying offers no second button";

    走到(6, 0);
    EXPECT_EQ(s.按钮数(), 0);
    EXPECT_FALSE(木->玩家已在区域内);
    // All ten buttons are idle again here; entering once more takes one and leaves nine.
    EXPECT_EQ(s.池->空闲按钮数量(), 10u);
    走到(1.2f, 0);
    EXPECT_EQ(s.按钮数(), 1) << "entering again takes a button again";
    EXPECT_EQ(s.池->空闲按钮数量(), 9u);
}

TEST_F(物品交互测试, 两个拾取物两个按钮而拾取一个留下另一个) {
    auto* 木 = 掉("掉落_木头", {0, 0.2f, -0.6f});
    auto* 石 = 掉("掉落_碎石", {0, 0.2f, 0.6f});
    step(30, 0.02);
    走到(1.2f, 0);
    ASSERT_EQ(s.按钮数(), 2);
    // Kept from before the wood is collected, to prove that the stone holds on to the very same
    // button.
    auto* 石按钮 = 石->当前按钮();

    木->当前按钮()->click();
    EXPECT_EQ(计数("木头"), 1);
    EXPECT_FALSE(木->object().active_self()) << "the pickup went back to the pool";
    EXPECT_EQ(s.池->空闲数量(内容::世界模板::拾取物("掉落_木头")), 10u);
    EXPECT_EQ(s.按钮数(), 1);
    EXPECT_TRUE(石按钮->object().active_self());
    EXPECT_EQ(石->当前按钮(), 石按钮);

    // The gain toast rises and fades over two seconds, then is gone.
    ASSERT_EQ(s.提示父物体->child_count(), 1u);
    auto* 提示 = s.提示父物体->child(0);
    EXPECT_EQ(提示->get_component<平台::Text>()->text(), "获得 <color=red>木头</color> *1");
    EXPECT_EQ(提示->get_component<平台::Text>()->visible_text(), "获得 木头 *1");
    const float y0 = 提示->local_position().y;
    step_seconds(1.0);
    EXPECT_NEAR(提示->get_component<平台::CanvasGroup>()->alpha(), 0.5f, 0.05f);
    EXPECT_NEAR(提示->local_position().y - y0, 50.0f, 5.0f);
    // Together with the first second this makes 2.2 s, just past the toast's two seconds.
    step_seconds(1.2);
    EXPECT_EQ(s.提示父物体->child_count(), 0u);

    石按钮->click();
    EXPECT_EQ(计数("碎石"), 1);
    EXPECT_EQ(s.按钮数(), 0);
}

TEST_F(物品交互测试, 同种拾取物共用一个按钮显示总数并一起拾取) {
    物品交互* 木[] = {掉("掉落_木头", {0, 0.2f, -0.5f}), 掉("掉落_木头", {0, 0.2f, 0}),
                      掉("掉落_木头", {0, 0.2f, 0.5f})};
    auto* 石 = 掉("掉落_碎石", {0.4f, 0.2f, 0});
    step(30, 0.02);
    走到(1.2f, 0);
    ASSERT_EQ(s.按钮数(), 2) << "one button per kind";
    auto* 按钮 = 木[0]->当前按钮();
    ASSERT_NE(按钮, nullptr);
    for (auto* w : 木)
        EXPECT_EQ(w->当前按钮(), 按钮);
    EXPECT_EQ(按钮->object().find_child("名称")->get_component<平台::Text>()->text(), "木头 ×3");
    EXPECT_EQ(石->当前按钮()->object().find_child("名称")->get_component<平台::Text>()->text(), "碎石");

    // E takes the kind at the top of the list (the gravel, first in reach), with a toast that names
    // it; the wood's button stays.
    auto& 输入 = 平台::Input::get();
    输入.inject_key(平台::Key::E, true);
    step(1, 0.02);
    输入.inject_key(平台::Key::E, false);
    step(1, 0.02);
    EXPECT_EQ(计数("碎石"), 1);
    EXPECT_EQ(计数("木头"), 0);
    EXPECT_FALSE(石->object().active_self());
    EXPECT_EQ(s.按钮数(), 1);
    ASSERT_EQ(s.提示父物体->child_count(), 1u);
    EXPECT_EQ(s.提示父物体->child(0)->get_component<平台::Text>()->text(), "获得 <color=red>碎石</color> *1");
    EXPECT_TRUE(logged("拾取 碎石 ×1"));

    // A click on the shared button takes all three, with one toast.
    ASSERT_EQ(木[0]->当前按钮(), 按钮);
    按钮->click();
    EXPECT_EQ(计数("木头"), 3);
    for (auto* w : 木)
        EXPECT_FALSE(w->object().active_self());
    EXPECT_EQ(s.按钮数(), 0);
    ASSERT_EQ(s.提示父物体->child_count(), 2u) << "one toast for the three";
    EXPECT_EQ(s.提示父物体->child(1)->get_component<平台::Text>()->text(), "获得 <color=red>木头</color> *3");
    EXPECT_EQ(s.池->空闲按钮数量(), 10u);
}

// A pickup dropped above a slope steep enough to slide on lies on it at once and stays there.
TEST_F(物品交互测试, 落在斜坡上就停在原地) {
    auto* 坡 = engine().create("斜坡");
    坡->set_layer(内容::层::地面层);
    坡->set_position({-12, 2, 12});
    坡->set_rotation(平台::MathUtil::euler_to_quat({0, 0, 35}));
    坡->add_component<平台::BoxCollider>()->set_size({8, 0.2f, 8});
    auto* 木 = 掉("掉落_木头", {-12, 5, 12});
    ASSERT_TRUE(木->已落地());
    // The top face lies 0.1 / cos 35° above the box's centre there; the ball rests 0.2 / cos 35°
    // above that, straight up.
    const float 余弦 = std::cos(glm::radians(35.0f));
    const Vec3 落点 = 木->object().position();
    EXPECT_NEAR(落点.y, 2.0f + 0.3f / 余弦, 1e-3f) << "on the slope, not at its foot";
    EXPECT_NEAR(落点.x, -12.0f, 1e-4f);
    step(150, 0.02);
    EXPECT_EQ(木->object().position(), 落点) << "no sliding downhill";

    // Put below the ground, it is brought up onto it.
    auto* 埋 = 掉("掉落_木头", {6, -3, -6});
    ASSERT_TRUE(埋->已落地());
    EXPECT_NEAR(埋->object().position().y, 0.2f, 1e-3f);
}

TEST_F(物品交互测试, 背包满时拾取物和按钮都留下并提示) {
    int 放入 = 0;
    for (const auto& d : 内容::物品目录::全部()) {
        // Wood is left out so that it cannot join an existing stack; with 20 different items, it
        // would need a slot of its own.
        if (d->名称 == "木头" || 放入 == 20) continue;
        s.背包组件->添加物品(d->名称, 1);
        ++放入;
    }
    ASSERT_EQ(s.背包组件->背包物品.size(), 20u);
    auto* 木 = 掉("掉落_木头", {0, 0.2f, 0});
    step(30, 0.02);
    走到(1.2f, 0);
    ASSERT_EQ(s.按钮数(), 1);
    木->当前按钮()->click();
    EXPECT_EQ(s.链接->当前提示文本(), "背包已满，无法添加物品！");
    EXPECT_TRUE(s.链接->物品信息提示框->active_self());
    EXPECT_TRUE(木->object().active_self());
    EXPECT_EQ(s.按钮数(), 1);
    EXPECT_EQ(s.提示父物体->child_count(), 0u) << "no gain toast";
    EXPECT_EQ(计数("木头"), 0);

    // Room again: the same button now collects.
    s.背包组件->背包物品.pop_back();
    木->当前按钮()->click();
    EXPECT_EQ(计数("木头"), 1);
    EXPECT_FALSE(木->object().active_self());
}

TEST_F(物品交互测试, 每次从池中取出都有寿命) {
    auto* 苹果模板 = 内容::世界模板::拾取物("掉落_苹果");
    const auto 空闲 = s.池->空闲数量(苹果模板);
    std::vector<物品交互*> 全部;
    // Empties the pool, spacing the apples three units apart and well away from the player, so
    // that each one has to expire by itself.
    for (std::size_t i = 0; i < 空闲; ++i)
        全部.push_back(掉("掉落_苹果", {-20.0f + 3.0f * i, 0.2f, 20}));
    // 0.9 s and then 0.2 s more bracket the one-second life: active before it, gone after it.
    step_seconds(0.9);
    for (auto* p : 全部)
        EXPECT_TRUE(p->object().active_self());
    step_seconds(0.2);
    for (auto* p : 全部)
        EXPECT_FALSE(p->object().active_self());
    EXPECT_EQ(s.池->空闲数量(苹果模板), 空闲);

    // Reused, collected, then dropped once more: it still expires. (Apples live one second: the
    // player waits close by.)
    走到(3, 0);
    auto* 苹果 = 掉("掉落_苹果", {0, 0.2f, 0});
    // The pool hands objects out in the order they came back, so the apple taken first and
    // returned first is next.
    ASSERT_EQ(苹果, 全部[0]);
    走到(1.2f, 0);
    ASSERT_NE(苹果->当前按钮(), nullptr);
    苹果->当前按钮()->click();
    EXPECT_EQ(计数("苹果"), 1);
    走到(3, 0);
    // The collected apple is now last in the pool. Each round takes the front one and puts it at
    // the back, and after one round for each of the others the collected apple is in front again.
    for (std::size_t i = 1; i < 空闲; ++i)
        s.池->回收对象(&掉("掉落_苹果", {0, 0.2f, 0})->object());
    ASSERT_EQ(掉("掉落_苹果", {0, 0.2f, 0}), 苹果);
    step_seconds(0.9);
    EXPECT_TRUE(苹果->object().active_self());
    step_seconds(0.2);
    EXPECT_FALSE(苹果->object().active_self()) << "a reused pickup expires too";

    // Its life ends while the player stands in it: the button goes with it.
    走到(3, 0);
    auto* 又 = 掉("掉落_苹果", {0, 0.2f, 0});
    走到(1.2f, 0);
    ASSERT_EQ(s.按钮数(), 1);
    step_seconds(1.1);
    EXPECT_FALSE(又->object().active_self());
    EXPECT_EQ(s.按钮数(), 0);
    EXPECT_FALSE(又->玩家已在区域内);
}

TEST_F(物品交互测试, 没有画布组的提示会补上一个并淡出) {
    auto* 提示 = engine().create("提示", s.提示父物体);
    提示->add_component<平台::Text>();
    提示->add_component<获得物品提示>()->持续时间 = 0.5f;
    step();
    ASSERT_NE(提示->get_component<平台::CanvasGroup>(), nullptr);
    // Half of the 0.5 s duration gives half opacity; the later 0.4 s brings the total to 0.65 s,
    // past the end.
    step_seconds(0.25);
    EXPECT_NEAR(提示->get_component<平台::CanvasGroup>()->alpha(), 0.5f, 0.1f);
    step_seconds(0.4);
    EXPECT_EQ(s.提示父物体->child_count(), 0u);
}

} // namespace

namespace {

// Goods picked up one after another queue in the one lane: one toast shows at a time (it rises
// and fades as ever), the others wait hidden, a queue behind it runs it faster, and every one of
// them shows in turn.
TEST_F(物品交互测试, 接连拾取的提示排队一次一条) {
    auto 新提示 = [&] {
        auto* o = engine().create("提示", s.提示父物体);
        o->add_component<平台::Text>();
        o->add_component<获得物品提示>()->持续时间 = 2.0f;
        return o;
    };
    auto 透明度 = [](Object* o) { return o->get_component<平台::CanvasGroup>()->alpha(); };
    auto* 一 = 新提示();
    const 平台::Handle<Object> 一还在(一);
    step();
    EXPECT_GT(透明度(一), 0.9f) << "alone, it shows at once";
    EXPECT_NEAR(一->local_position().y, 0.0f, 5.0f);
    step_seconds(0.2);
    auto* 二 = 新提示();
    auto* 三 = 新提示();
    step();
    EXPECT_GT(透明度(一), 0.0f);
    EXPECT_EQ(透明度(二), 0.0f) << "the second waits";
    EXPECT_EQ(透明度(三), 0.0f);
    // With two behind it the first runs three times as fast: gone well before its two seconds.
    step_seconds(0.7);
    EXPECT_FALSE(一还在 && !一还在->marked_for_destruction());
    EXPECT_GT(透明度(二), 0.0f) << "the second shows next";
    EXPECT_EQ(透明度(三), 0.0f);
    EXPECT_NEAR(二->local_position().y, 0.0f, 40.0f) << "from the lane's start, not below it";
    std::vector<Object*> 一串;
    for (int i = 0; i < 5; ++i)
        一串.push_back(新提示());
    // However long the queue, at most one shows at any frame, and all are through in time.
    for (int i = 0; i < 400 && s.提示父物体->child_count() > 0; ++i) {
        step();
        int 显示 = 0;
        for (auto& c : s.提示父物体->children())
            if (!c->marked_for_destruction() && c->get_component<平台::CanvasGroup>() &&
                c->get_component<平台::CanvasGroup>()->alpha() > 0.0f)
                ++显示;
        EXPECT_LE(显示, 1);
    }
    EXPECT_EQ(s.提示父物体->child_count(), 0u);
    auto* 后来 = 新提示();
    step();
    EXPECT_NEAR(后来->local_position().y, 0.0f, 5.0f);
    EXPECT_GT(透明度(后来), 0.9f);
}

} // namespace
