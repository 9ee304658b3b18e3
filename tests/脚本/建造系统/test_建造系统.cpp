// Build mode in the game scene: the grid, the placement test against real colliders, the preview
// that follows the pointer with its tint, placing with an id and a record, planting and cancelling.
#include <gtest/gtest.h>

#include <set>

#include "平台/Preferences.h"
#include "平台/physics/CapsuleCollider.h"
#include "平台/physics/KinematicBody.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/UiSystem.h"
#include "内容/层.h"
#include "support/游戏/建造测试.h"

namespace {

using 平台::Object;
using 平台::Vec3;
using 平台::Vec4;

// 全是 compares colours exactly, so the tint has to be these very values. White is what a renderer
// shows when nothing has tinted it.
const Vec4 k绿{0, 1, 0, 1}, k红{1, 0, 0, 1}, k白{1, 1, 1, 1};

// The tests drive build mode as a player would: start with an item, move the preview, press a
// panel button, then look at the preview, the record list and the backpack. Only one build can run
// at a time, so a test that starts another has to confirm or cancel the first.
class 建造系统测试 : public 测试::建造测试 {
  protected:
    std::vector<平台::Renderer*> 渲染器(Object* o) {
        return o->get_components_in_children<平台::Renderer>(true);
    }
    bool 全是(Object* o, Vec4 颜色) {
        auto 全部 = 渲染器(o);
        // An object without renderers counts as a failure; otherwise a preview that lost its
        // visuals would pass every colour check.
        if (全部.empty()) return false;
        for (auto* r : 全部)
            if (r->get_color() != 颜色) return false;
        return true;
    }
};

// Halves round to the even multiple of the grid, on each axis alone. With grid 1, 2.5 gives 2 but
// 3.5 gives 4; with grid 0.5, 1.25 is 2.5 cells, rounds to 2 and comes back as 1.0.
// EXPECT_FLOAT_EQ takes -0 and 0 as equal, so the sign of a rounded -0.5 does not matter.
TEST_F(建造系统测试, 对齐到网格按表) {
    struct 情形 {
        float 网格;
        Vec3 输入, 期望;
    };
    const 情形 表[] = {
        {1.0f, {2.5f, 0.49f, -3.5f}, {2, 0, -4}},           {1.0f, {3.5f, 0.5f, -2.5f}, {4, 0, -2}},
        {1.0f, {1.5f, 1.51f, -0.5f}, {2, 2, -0}},           {1.0f, {0.49f, -0.51f, 7.0f}, {0, -1, 7}},
        {0.5f, {1.25f, 0.3f, -0.75f}, {1.0f, 0.5f, -1.0f}}, {2.0f, {3.0f, 1.0f, 5.0f}, {4, 0, 4}},
        {0.0f, {1.3f, 0.2f, -0.7f}, {1.3f, 0.2f, -0.7f}}, // no grid: the point stays
    };
    for (const auto& c : 表) {
        建造().网格大小 = c.网格;
        const Vec3 结果 = 建造().对齐到网格(c.输入);
        EXPECT_FLOAT_EQ(结果.x, c.期望.x) << "网格 " << c.网格 << " x " << c.输入.x;
        EXPECT_FLOAT_EQ(结果.y, c.期望.y) << "网格 " << c.网格 << " y " << c.输入.y;
        EXPECT_FLOAT_EQ(结果.z, c.期望.z) << "网格 " << c.网格 << " z " << c.输入.z;
    }
}

// Only the tag decides: an enemy, the player or an untagged block on the very point is ignored,
// while a tagged trigger still blocks. The offsets 0.9 and 1.2 bracket how far the test reaches
// along x.
TEST_F(建造系统测试, 只有带建筑物标签的对象挡住放置) {
    const Vec3 点{6, 0, 6};
    struct 情形 {
        const char* 说明;
        std::function<void()> 布置;
        bool 可以放;
    };
    std::vector<Object*> 布置的;
    // Remembers what each case creates so the loop can destroy it. The table only stores the
    // lambdas; nothing is built until the loop calls 布置 for its own case.
    auto 放障碍 = [&](const char* 标签, Vec3 p, Vec3 尺寸 = {1, 1, 1}) {
        布置的.push_back(障碍(标签, p, 尺寸));
    };
    const 情形 表[] = {
        {"空地", [] {}, true},
        {"同一格里的建筑", [&] { 放障碍("建筑物", 点); }, false},
        {"擦边的建筑", [&] { 放障碍("建筑物", 点 + Vec3(0.9f, 0, 0)); }, false},
        {"隔开一点的建筑", [&] { 放障碍("建筑物", 点 + Vec3(1.2f, 0, 0)); }, true},
        {"树", [&] { 放障碍("敌人", 点); }, true},
        {"没有标签的石块", [&] { 放障碍("", 点); }, true},
        {"玩家", [&] { 放障碍("玩家", 点); }, true},
        {"带建筑物标签的触发区",
         [&] {
             放障碍("建筑物", 点);
             // The obstacle just made is the last in the list, so back() turns that one into a
             // trigger.
             布置的.back()->get_component<平台::BoxCollider>()->set_trigger(true);
         },
         false},
        // A placed tower's 12-unit range reaches the point, on a child with no tag.
        {"木塔的攻击范围", [&] { 布置的.push_back(放置("木塔", 点 + Vec3(6, 0, 0))); }, true},
        {"木墙", [&] { 布置的.push_back(放置("木墙", 点 + Vec3(0, 0, 0.3f))); }, false},
    };
    for (const auto& c : 表) {
        // Has to run before build mode starts: some cases place a tower or wall through build mode
        // themselves, and a start during a running build is refused.
        c.布置();
        step();
        开始建造("木宝箱");
        // The preview stands on the tested point too, so the empty case also shows that it does
        // not block itself.
        建造().当前预览()->set_position(点);
        EXPECT_EQ(建造().检测建筑是否可以放置(点), c.可以放) << c.说明;
        // Ends the build so the next case can start one.
        按(建造面板("取消建造按钮"));
        for (auto* o : 布置的)
            engine().destroy(o);
        // Without this, later cases would hand the same pointers to destroy again.
        布置的.clear();
        step();
    }
}

TEST_F(建造系统测试, 预览跟随指针并按放置情况着色) {
    // A fixed camera keeps the mapping from world points to pixels constant, so the pointer can be
    // aimed at chosen ground points.
    固定摄像机({0, 10, -6}, {3, 0, 3});
    step();
    开始建造("木宝箱");
    auto* 预览 = 建造().当前预览();
    ASSERT_NE(预览, nullptr);
    EXPECT_EQ(预览->name(), "木宝箱(Clone)");

    // 3.3 and 2.7 both snap to 3, so the expected position cannot be the raw pointer hit.
    指向(屏幕点({3.3f, 0, 2.7f}));
    step();
    EXPECT_EQ(预览->position(), Vec3(3, 0, 3));
    EXPECT_TRUE(全是(预览, k绿));
    // Each renderer tints a copy of its own: the template and the other chests keep their colour.
    for (auto* r : 渲染器(建造().建筑预制体[3].get()))
        EXPECT_EQ(r->get_color(), k白);

    // The pointer stays still from here, so the change to red shows that placement is tested again
    // without any movement.
    auto* 挡 = 障碍("建筑物", {3, 0, 3});
    step();
    EXPECT_TRUE(全是(预览, k红));
    // A refused confirmation must leave everything as it was: same mode, same preview object,
    // panel still open.
    按(建造面板("确认建造按钮"));
    EXPECT_TRUE(logged("无法放置建筑，位置被占用！"));
    EXPECT_TRUE(建造().是否正在建造());
    EXPECT_EQ(建造().当前预览(), 预览);
    EXPECT_TRUE(建造面板()->active_self());

    // Over the panel's button the preview stays where it was.
    平台::UiSystem::get().layout();
    const auto 按钮中心 =
        建造面板("确认建造按钮")->get_component<平台::RectTransform>()->world_rect().center();
    指向(按钮中心);
    step();
    EXPECT_EQ(预览->position(), Vec3(3, 0, 3));

    // Elsewhere it moves on, and with nothing in the way it is green again.
    engine().destroy(挡);
    // Snaps to (-1, 0, 4), away from both the old cell and the button.
    指向(屏幕点({-1.2f, 0, 4.4f}));
    step();
    EXPECT_EQ(预览->position(), Vec3(-1, 0, 4));
    EXPECT_TRUE(全是(预览, k绿));
}

TEST_F(建造系统测试, 放置给建筑一个与记录相同的ID并还原预览) {
    // Written once the scene is up, so finding 2.5 in 旋转灵敏度 later means the setting was read from
    // the preferences during the build.
    平台::Preferences::set_float("摄像机灵敏度", 2.5f);
    auto* 箱 = 放置("木宝箱", {4, 0, 4});
    ASSERT_NE(箱, nullptr);
    EXPECT_TRUE(logged("建筑已放置！"));
    EXPECT_FALSE(建造().是否正在建造());
    EXPECT_EQ(建造().当前预览(), nullptr);
    EXPECT_FALSE(建造面板()->active_self());
    EXPECT_TRUE(窗口()->active_self());
    EXPECT_FLOAT_EQ(新游戏::单列->旋转灵敏度, 2.5f);

    // Asserted, not just expected, because the next line takes a reference to element 0.
    ASSERT_EQ(注册表().建筑物数据.size(), 1u);
    const auto& 记录 = 注册表().建筑物数据[0];
    EXPECT_TRUE(测试::是UUID(记录.建筑物ID)) << 记录.建筑物ID;
    EXPECT_EQ(记录.建筑物类型, "木宝箱(Clone)");
    EXPECT_EQ(记录.位置, Vec3(4, 0, 4));
    EXPECT_FLOAT_EQ(记录.销毁时间, 300.0f);
    EXPECT_EQ(记录.缩放, Vec3(0));
    EXPECT_EQ(记录.自己.get(), 箱);

    // The chest starts only now, with the id build mode gave it.
    auto* 宝箱组件 = 箱->get_component<宝箱>();
    EXPECT_TRUE(宝箱组件->enabled());
    EXPECT_TRUE(宝箱组件->started());
    EXPECT_EQ(宝箱组件->唯一ID, 记录.建筑物ID);
    EXPECT_EQ(宝箱组件->存档管理器.get(), &宝箱存档());

    // Solid again (a tap finds it on the chest layer) and drawn with its kind's own material.
    EXPECT_TRUE(箱->get_component<平台::BoxCollider>()->in_world());
    // The ray runs from y 5 down to y -5 and tests only the layer for tappable things, so the
    // ground cannot be the hit.
    auto 命中 = 平台::Physics::get().raycast({4, 5, 4}, {0, -1, 0}, 10.0f, 内容::层::可检测层);
    ASSERT_TRUE(命中);
    EXPECT_EQ(&命中->collider->object(), 箱);
    for (auto* r : 渲染器(箱)) {
        EXPECT_EQ(r->get_color(), k白);
        // The tint lives on a material copy; after placing, the renderer has to be back on the
        // shared one, not on a copy painted white.
        EXPECT_FALSE(r->owns_material());
    }

    // A second building gets an id of its own (the record list may move, so the first id is copied).
    const std::string 第一个ID = 记录.建筑物ID;
    auto* 墙 = 放置("木墙", {-4, 0, 4});
    ASSERT_EQ(注册表().建筑物数据.size(), 2u);
    EXPECT_EQ(注册表().建筑物数据[1].自己.get(), 墙);
    EXPECT_TRUE(测试::是UUID(注册表().建筑物数据[1].建筑物ID));
    EXPECT_NE(注册表().建筑物数据[1].建筑物ID, 第一个ID);
}

// Colliders and scripts sleep while an object is a preview, yet the renderers and the kinematic
// body stay enabled.
TEST_F(建造系统测试, 预览的脚本和碰撞体等到放置才启用) {
    开始建造("木塔");
    auto* 塔 = 建造().当前预览();
    // Several frames give a wrongly enabled script or collider time to show itself.
    step(5);
    for (auto* c : 塔->get_components_in_children<平台::Collider>(true)) {
        EXPECT_FALSE(c->enabled()) << c->object().name();
        EXPECT_FALSE(c->in_world()) << c->object().name();
    }
    EXPECT_TRUE(塔->get_component<平台::KinematicBody>()->enabled()) << "not a script";
    for (auto* r : 渲染器(塔))
        EXPECT_TRUE(r->enabled());
    按(建造面板("取消建造按钮"));
    step();

    开始建造("木宝箱");
    auto* 预览 = 建造().当前预览();
    step(5);
    auto* 宝箱组件 = 预览->get_component<宝箱>();
    EXPECT_FALSE(宝箱组件->enabled());
    EXPECT_FALSE(宝箱组件->started());
    // The id stays empty here because placing assigns it; a chest that started earlier would run
    // without the id its record holds.
    EXPECT_TRUE(宝箱组件->唯一ID.empty());
    EXPECT_FALSE(平台::Physics::get().raycast(预览->position() + Vec3(0, 5, 0), {0, -1, 0}, 10.0f,
                                              内容::层::可检测层));
}

// Both the question and the attempt have to say no, and the refused attempt must leave no trace in
// the preview, the panel text or the log.
TEST_F(建造系统测试, 第二次开始建造什么也不改变) {
    开始建造("木宝箱");
    auto* 预览 = 建造().当前预览();
    auto 墙 = 背包组件().获取物品数据("木墙");
    EXPECT_FALSE(建造().可以开始建造(*墙));
    EXPECT_FALSE(建造().开始建造(墙));
    EXPECT_EQ(建造().当前预览(), 预览);
    EXPECT_EQ(文本(建造面板(), "名称"), "木宝箱");
    EXPECT_EQ(log_count("进入建造模式！"), 1);
    // Counts wall clones in the whole scene, which would catch one that was created and then left
    // behind.
    int 墙数 = 0;
    for (auto* o : engine().find_components<平台::BoxCollider>())
        if (o->object().name() == "木墙(Clone)") ++墙数;
    EXPECT_EQ(墙数, 0);
}

// The refund goes by the text on the panel, not by the item that was started: a chest goes in, the
// label is changed to a wall, and one wall comes back.
TEST_F(建造系统测试, 取消退还面板上名称的物品) {
    平台::Preferences::set_float("摄像机灵敏度", 1.5f);
    开始建造("木宝箱");
    EXPECT_TRUE(背包组件().背包物品.empty()) << "the one chest is out of the backpack";
    auto* 预览 = 建造().当前预览();
    // The name on the panel decides what comes back.
    建造面板("名称")->get_component<平台::Text>()->set_text("木墙");
    按(建造面板("取消建造按钮"));
    step();
    ASSERT_EQ(背包组件().背包物品.size(), 1u);
    EXPECT_EQ(背包组件().背包物品[0]->物品数据->名称, "木墙");
    EXPECT_EQ(背包组件().背包物品[0]->数量, 1);
    EXPECT_FALSE(预览->alive());
    EXPECT_FALSE(建造().是否正在建造());
    EXPECT_FALSE(建造面板()->active_self());
    EXPECT_TRUE(窗口()->active_self());
    EXPECT_FLOAT_EQ(新游戏::单列->旋转灵敏度, 1.5f);
    EXPECT_TRUE(注册表().建筑物数据.empty());
}

// Cancelling has to return the item, so with no room it is refused; ending the build anyway would
// lose the chest.
TEST_F(建造系统测试, 背包满时取消留在建造模式而仍可放置) {
    开始建造("木宝箱");
    // Twenty stacks of other things: nothing can take the chest back.
    const char* 物品[] = {"木头",   "橡胶",     "碎石",   "地狱石", "无形刀",   "金丹", "木塔",
                          "木火堆", "木墙",     "照明塔", "熔炉",   "玉米种子", "树苗", "石头种子",
                          "木刀",   "暗黑之刃", "木盔",   "木甲",   "火把",     "肉"};
    for (const char* 名 : 物品)
        ASSERT_TRUE(背包组件().添加物品(名, 1));
    // Twenty different names make twenty stacks, and none is a chest that the returned one could
    // join.
    ASSERT_EQ(背包组件().背包物品.size(), 20u);

    按(建造面板("取消建造按钮"));
    step();
    EXPECT_TRUE(建造().是否正在建造());
    EXPECT_NE(建造().当前预览(), nullptr);
    EXPECT_TRUE(建造面板()->active_self());
    EXPECT_EQ(数据链接::单列->当前提示文本(), "背包已满，无法添加物品！");
    EXPECT_TRUE(数据链接::单列->物品信息提示框->active_self());
    EXPECT_EQ(背包组件().背包物品.size(), 20u);

    // Placing needs no room in the backpack, so it remains a way out of build mode.
    建造().当前预览()->set_position({2, 0, -3});
    按(建造面板("确认建造按钮"));
    EXPECT_FALSE(建造().是否正在建造());
    ASSERT_EQ(注册表().建筑物数据.size(), 1u);
    EXPECT_EQ(注册表().建筑物数据[0].建筑物类型, "木宝箱(Clone)");
}

TEST_F(建造系统测试, 种植的预览和作物保持各自的缩放) {
    开始建造("树苗");
    auto* 苗 = 建造().当前预览();
    EXPECT_EQ(苗->name(), "树(Clone)");
    EXPECT_TRUE(建造面板("确认种植按钮")->active_self());
    EXPECT_FALSE(建造面板("确认建造按钮")->active_self());
    step();
    EXPECT_EQ(苗->local_scale(), Vec3(0.03f));
    苗->set_position({5, 0, -5});
    按(建造面板("确认种植按钮"));
    step();
    EXPECT_FALSE(建造().是否正在建造());
    EXPECT_EQ(苗->local_scale(), Vec3(0.03f));
    EXPECT_TRUE(苗->get_component<平台::CapsuleCollider>()->enabled());
    EXPECT_TRUE(注册表().建筑物数据.empty()) << "crops are not buildings";

    开始建造("玉米种子");
    auto* 玉米 = 建造().当前预览();
    step();
    EXPECT_EQ(玉米->local_scale(), Vec3(1.0f)) << "the corn previews at its own size";
    玉米->set_position({-5, 0, -5});
    按(建造面板("确认种植按钮"));
    // Read without a step in between, so the scale has to be set by the button press itself.
    EXPECT_EQ(玉米->local_scale(), Vec3(0.3f));
}

// Losing the preview does not end build mode. Confirming has nothing to place and adds no record,
// while cancelling still refunds, since the item name comes from the panel and not from the
// preview.
TEST_F(建造系统测试, 预览被销毁后放置不做事而取消仍然退还) {
    开始建造("木墙");
    engine().destroy(建造().当前预览());
    step();
    EXPECT_EQ(建造().当前预览(), nullptr);
    按(建造面板("确认建造按钮"));
    EXPECT_TRUE(注册表().建筑物数据.empty());
    按(建造面板("取消建造按钮"));
    EXPECT_FALSE(建造().是否正在建造());
    ASSERT_EQ(背包组件().背包物品.size(), 1u);
    EXPECT_EQ(背包组件().背包物品[0]->物品数据->名称, "木墙");
}

// The refund has to happen before the backpack is written. In the other order the wall would be in
// neither the saved file nor the world, so the test reads the file and not the backpack in memory.
TEST_F(建造系统测试, 离开游戏时正在建造的物品先回到背包) {
    开始建造("木墙");
    ASSERT_TRUE(背包组件().背包物品.empty());
    ASSERT_TRUE(数据链接::单列->离开前存档("返回菜单"));
    EXPECT_FALSE(建造().是否正在建造());
    const auto 文件 = 平台::Json::parse(测试::读文件(save_path("背包数据.json")));
    ASSERT_EQ(文件["物品列表"].size(), 1u);
    EXPECT_EQ(文件["物品列表"][0]["物品名称"], "木墙");
    EXPECT_EQ(文件["物品列表"][0]["数量"], 1);
}

} // namespace
