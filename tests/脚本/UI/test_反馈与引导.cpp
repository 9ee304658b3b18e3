// What the player sees of their actions in the real game scene: a strike's reaction, the felled
// tree's fall, the bars' numbers and the hunger warning, the crafting side's counts, and the
// first-goal hints with their preference.
#include <cmath>
#include <string>

#include "平台/Preferences.h"
#include "平台/render/Renderer.h"
#include "平台/ui/Button.h"
#include "平台/ui/Image.h"
#include "平台/ui/Text.h"
#include "support/游戏/测试工具.h"
#include "背包脚本/物品.h"
#include "脚本/UI/游戏场景UI.h"
#include "脚本/UI/首个目标提示.h"
#include "脚本/制作物品/制作物品.h"
#include "脚本/属性/树木属性.h"
#include "脚本/属性/玩家属性/玩家属性.h"
#include "脚本/玩家/打击反馈.h"
#include "内容/声音.h"
#include "平台/Resources.h"
#include "平台/audio/AudioSource.h"
#include "平台/nav/NavAgent.h"
#include "平台/render/Camera.h"
#include "游戏场景音效管理.h"
#include "脚本/UI/受击提示.h"
#include "脚本/UI/生物血条.h"
#include "脚本/属性/生物属性/中立生物.h"
#include "脚本/属性/生物属性/中立生物控制器.h"
#include "脚本/属性/生物属性/主动生物控制器.h"
#include "脚本/属性/生物属性/生物目标.h"
#include "脚本/玩家/目标高亮.h"

namespace {

// Fixture for tests that act on the live game scene. SetUp enters the game and runs one step, so
// every test starts from a scene that has already updated once. The helpers find objects by their
// path under 画布 and read what they show at that moment, so a test usually changes something,
// steps, and then reads.
class 反馈与引导测试 : public 测试::游戏测试 {
  protected:
    void SetUp() override {
        游戏测试::SetUp();
        进入游戏(false);
        step();
    }
    // A missing path is recorded as a failure, but null is still returned. The other helpers
    // dereference the result at once, so they need a path that exists.
    平台::Object* 对象(const std::string& 路径) {
        auto* o = engine().find_by_path("画布/" + 路径);
        EXPECT_NE(o, nullptr) << 路径;
        return o;
    }
    std::string 文字(const std::string& 路径) { return 对象(路径)->get_component<平台::Text>()->text(); }
    // Counts direct children. One marked for destruction may still be in the list, so it is
    // skipped along with the inactive ones.
    int 活动子级数(const std::string& 路径) {
        int n = 0;
        for (auto& c : 对象(路径)->children())
            if (c->active_self() && !c->marked_for_destruction()) ++n;
        return n;
    }
    // Null when no living tree is active, so callers assert on the result before striking.
    树木属性* 一棵树() {
        for (auto* t : engine().find_components<树木属性>())
            if (t->object().active_in_hierarchy() && !t->是否已死亡()) return t;
        return nullptr;
    }
    // A creature of the game's template, standing still (no brain, no legs).
    中立生物* 放生物(const char* 名, 平台::Vec3 位置) {
        auto* o = engine().instantiate(平台::Resources::load(std::string("生物/") + 名), 位置,
                                       平台::Quat(1, 0, 0, 0));
        // The controllers and the agent are switched off before the next step can move the
        // creature. The 中立生物 component is left alone, so it can still be hurt and aimed at.
        for (auto* c : o->get_components<主动生物控制器>())
            c->set_enabled(false);
        for (auto* c : o->get_components<中立生物控制器>())
            c->set_enabled(false);
        for (auto* c : o->get_components<平台::NavAgent>())
            c->set_enabled(false);
        return o->get_component<中立生物>();
    }
    // The colours come in the order the renderers are found, so two lists taken from the same
    // object can be compared entry by entry.
    static std::vector<平台::Vec4> 颜色(const 平台::Object& o) {
        std::vector<平台::Vec4> 表;
        for (auto* r : o.get_components_in_children<平台::Renderer>())
            表.push_back(r->get_color());
        return 表;
    }
    std::shared_ptr<物品> 格(const std::string& 名) {
        for (auto& g : 背包组件().背包物品)
            if (g->物品数据->名称 == 名) return g;
        return nullptr;
    }
};

TEST_F(反馈与引导测试, 打中的树摇晃飘出伤害数字而砍倒的树倒下后消失) {
    auto* 树 = 一棵树();
    ASSERT_NE(树, nullptr);
    auto* 模型 = 树->object().find_child("模型");
    ASSERT_NE(模型, nullptr);
    const auto 原旋转 = 模型->local_rotation();
    // Two units along +x from the tree. The direction of the fall checked further down depends on
    // this side.
    const 平台::Vec3 站处 = 树->object().position() + 平台::Vec3(2, 0, 0);

    树->受伤(5.0f);
    打击反馈::命中(*树, 5.0f, 站处);
    step(3);
    // Opposite quaternions stand for the same rotation, hence the absolute value. 1 means
    // unturned, and 0.99999 is a turn of about half a degree.
    EXPECT_LT(std::fabs(glm::dot(模型->local_rotation(), 原旋转)), 0.99999f) << "the trunk wobbles";
    ASSERT_EQ(活动子级数("飘字层"), 1);
    auto* 数字 = 对象("飘字层")->child(0);
    EXPECT_EQ(数字->get_component<平台::Text>()->text(), "-5");
    EXPECT_NE(engine().find_by_name("碎屑"), nullptr) << "chips fly";
    step_seconds(1.0);
    EXPECT_EQ(活动子级数("飘字层"), 0) << "the number is gone";
    EXPECT_EQ(engine().find_by_name("碎屑"), nullptr);
    EXPECT_NEAR(std::fabs(glm::dot(模型->local_rotation(), 原旋转)), 1.0f, 1e-6f)
        << "the trunk is upright again";

    // The test checks the difference, so whatever the counter already held does not matter.
    const int 砍倒前 = 打击反馈::砍倒的树();
    // 受伤 comes before 命中, so on the last round 命中 sees a tree that is already dead. The loop ends
    // right there, which is why the counter may rise by exactly one.
    while (!树->是否已死亡()) {
        树->受伤(5.0f);
        打击反馈::命中(*树, 5.0f, 站处);
    }
    EXPECT_EQ(打击反馈::砍倒的树(), 砍倒前 + 1);
    auto* 倒下 = engine().find_by_name("倒下的树");
    ASSERT_NE(倒下, nullptr);
    EXPECT_FALSE(倒下->get_components_in_children<平台::Renderer>().empty()) << "the trunk's copy is drawn";
    step_seconds(0.8);
    // Toppling away from the striker (who stood on +x): its top leans toward −x.
    EXPECT_LT(倒下->up().x, -0.5f);
    step_seconds(1.0);
    EXPECT_EQ(engine().find_by_name("倒下的树"), nullptr) << "sunk and gone";
}

TEST_F(反馈与引导测试, 伤害数字只在有小数时带一位小数) {
    const struct {
        float 伤害;
        const char* 文本;
    } 表[] = {{5.0f, "-5"}, {0.5f, "-0.5"}, {1.25f, "-1.3"}, {2.96f, "-3"}, {NAN, "-?"}};
    for (const auto& c : 表)
        EXPECT_EQ(打击反馈::伤害文本(c.伤害), c.文本) << c.伤害;
}

TEST_F(反馈与引导测试, 状态条显示数值而饥饿过低时警告并闪动) {
    const struct {
        float 值, 最大;
        const char* 文本;
    } 表[] = {{7.3f, 20, "8/20"}, {0, 50, "0/50"}, {0.01f, 10, "1/10"}, {20, 20, "20/20"}, {NAN, 10, "0/10"}};
    for (const auto& c : 表)
        EXPECT_EQ(游戏场景UI::数值文本(c.值, c.最大), c.文本) << c.值;

    auto& p = 玩家();
    p.生命值 = 7.3f;
    // Half full must stay above the warning's threshold and the tenth set below must fall under
    // it. The test pins the threshold no closer than that.
    p.饥饿值 = p.最大饥饿值 * 0.5f;
    step();
    EXPECT_EQ(文字("状态栏/血量背景/数值"), 游戏场景UI::数值文本(7.3f, p.最大生命));
    EXPECT_FALSE(对象("状态栏/饥饿警告")->active_self());
    EXPECT_FLOAT_EQ(对象("状态栏/饥饿背景/饥饿图片")->get_component<平台::Image>()->color().a, 1.0f);

    p.饥饿值 = p.最大饥饿值 * 0.1f;
    // The extremes start at the opposite ends, so the samples have to pull them apart. One frame
    // could catch the pulse at any phase, so 60 steps are sampled.
    float 最暗 = 1.0f, 最亮 = 0.0f;
    for (int i = 0; i < 60; ++i) {
        step();
        const float a = 对象("状态栏/饥饿背景/饥饿图片")->get_component<平台::Image>()->color().a;
        最暗 = std::min(最暗, a);
        最亮 = std::max(最亮, a);
    }
    EXPECT_TRUE(对象("状态栏/饥饿警告")->active_self());
    EXPECT_LT(最暗, 0.4f) << "the bar pulses";
    EXPECT_GT(最亮, 0.9f);
}

TEST_F(反馈与引导测试, 制作栏显示拥有数量可做的配方变亮缺的材料写出来) {
    const std::string 区 = "背包背景/背包的子级/工作台背景/";
    auto* 刀钮 = 对象(区 + "木刀")->get_component<平台::Image>();
    // Taken while the knife cannot be made, as the reference for both colour checks below.
    const auto 平常 = 刀钮->color();
    // Three of the seven wood needed and no stone, so the missing line must read 7 - 3 = 4 wood
    // and 2 - 0 = 2 stone.
    背包组件().添加物品("木头", 3);
    engine().find_by_tag("背包")->get_component<制作物品>()->显示合成物品详细信息("木刀");
    对象("背包背景/背包的子级")->set_active(true);
    step();
    EXPECT_EQ(文字(区 + "制作详细信息/材料需求文本"), "木头:7  碎石:2  ") << "the recipe line itself stays";
    const std::string 有 = 文字(区 + "制作详细信息/材料拥有文本");
    EXPECT_NE(有.find("<color=#FF7A6A>木头 3</color>"), std::string::npos) << 有;
    EXPECT_NE(有.find("碎石 0"), std::string::npos) << 有;
    EXPECT_EQ(文字(区 + "制作详细信息/材料缺少文本"), "还缺：木头 4、碎石 2");
    EXPECT_EQ(刀钮->color(), 平常);

    // Brings the stock to 3 + 4 = 7 wood and 2 stone, exactly the recipe, so having just enough
    // must count as enough.
    背包组件().添加物品("木头", 4);
    背包组件().添加物品("碎石", 2);
    engine().find_by_tag("背包")->get_component<制作物品>()->显示合成物品详细信息("木刀");
    step();
    EXPECT_NE(刀钮->color(), 平常) << "a recipe that can be made now stands out";
    EXPECT_EQ(文字(区 + "制作详细信息/材料缺少文本"), "") << "the make button is there instead";
    EXPECT_TRUE(对象(区 + "制作详细信息/制作")->active_self());
}

TEST_F(反馈与引导测试, 首个目标一步步走到木刀后接着准备过夜) {
    auto* 提示对象 = 对象("首个目标提示");
    auto* 提示 = 提示对象->get_component<首个目标提示>();
    ASSERT_TRUE(提示对象->active_self());
    EXPECT_EQ(提示->当前步骤(), 0);
    EXPECT_EQ(文字("首个目标提示/文本"), 首个目标提示::步骤文本()[0]);

    auto* 树 = 一棵树();
    ASSERT_NE(树, nullptr);
    // The goal moves on through 打击反馈::命中 as well as the tree's death, so both calls are made as in
    // a real strike.
    while (!树->是否已死亡()) {
        树->受伤(10.0f);
        打击反馈::命中(*树, 10.0f, 树->object().position() + 平台::Vec3(1, 0, 0));
    }
    step();
    EXPECT_EQ(提示->当前步骤(), 1);
    背包组件().添加物品("木头", 9);
    背包组件().添加物品("碎石", 2);
    step();
    EXPECT_EQ(提示->当前步骤(), 2);
    // The default of -1 tells a key that was never written from a stored step.
    EXPECT_EQ(平台::Preferences::get_int(首个目标提示::k偏好键, -1), 2) << "kept as it goes";
    对象("打开背包按钮")->get_component<平台::Button>()->click();
    step();
    EXPECT_EQ(提示->当前步骤(), 3);
    背包组件().添加物品("木刀", 1);
    step();
    EXPECT_EQ(提示->当前步骤(), 4);
    // The flag is set directly on the item in the backpack; the hint has to notice it on the next
    // step.
    格("木刀")->是否装备 = true;
    step();
    // The knife done, the goal goes on to the night's preparation, and a new start resumes there.
    EXPECT_EQ(提示->当前步骤(), 5);
    EXPECT_EQ(平台::Preferences::get_int(首个目标提示::k偏好键, -1), 5);
    EXPECT_EQ(文字("首个目标提示/文本"), 首个目标提示::步骤文本()[5]);

    // Entering again builds the scene anew, so the hint is looked up afresh below instead of
    // through the earlier pointer.
    进入游戏(false);
    step();
    ASSERT_TRUE(对象("首个目标提示")->active_self());
    EXPECT_EQ(对象("首个目标提示")->get_component<首个目标提示>()->当前步骤(), 5);
}

TEST_F(反馈与引导测试, 首个目标点叉就永远关掉) {
    // There is no step between the click and the checks: the handler itself must hide the hint and
    // write the preference.
    对象("首个目标提示/关闭")->get_component<平台::Button>()->click();
    EXPECT_FALSE(对象("首个目标提示")->active_self());
    EXPECT_EQ(平台::Preferences::get_int(首个目标提示::k偏好键, -1), 首个目标提示::k已完成);
    进入游戏(false);
    step();
    EXPECT_FALSE(对象("首个目标提示")->active_self());
}

} // namespace

namespace {

// A blow on the hero through the creatures' hit: the hurt cry on its own source, the figure jerks
// back from the attacker and reddens, then stands as before; a red number; the edge flash fades in
// well under a second; the marker stays while the attacker is off screen and is gone once it shows.
TEST_F(反馈与引导测试, 主角挨打时有叫声后仰数字闪光和屏外标记) {
    auto* 主角 = engine().find_by_tag("玩家");
    auto* 模型 = 主角->find_child("模型");
    ASSERT_NE(模型, nullptr);
    const 平台::Vec3 原位 = 模型->local_position();
    const auto 原色 = 颜色(*主角);
    auto* 提示 = 受击提示::单列.get();
    ASSERT_NE(提示, nullptr);
    auto* 音效 = 游戏场景音效管理::单列.get();
    ASSERT_NE(音效, nullptr);
    auto* 摄像机 = 平台::Camera::main();
    ASSERT_NE(摄像机, nullptr);
    平台::Vec3 后 = 摄像机->object().forward();
    // Flattened so that the offsets along it stay level. The zombie is put three units behind the
    // camera, out of its view.
    后.y = 0;
    auto* 僵尸 = 放生物("僵尸", 摄像机->object().position() - glm::normalize(后) * 3.0f);
    step();
    // Read after the step, so a change of health during that step cannot disturb the damage check.
    // The blow of 10 less 1 defence takes 9.
    const float 生命 = 玩家().生命值;

    ASSERT_TRUE(生物目标::命中(*主角, 10.0f, &僵尸->object()));
    EXPECT_FLOAT_EQ(玩家().生命值, 生命 - 9.0f) << "attack less defence, as before";
    EXPECT_EQ(音效->反馈音源->clip(), 内容::声音::受伤());
    EXPECT_TRUE(音效->反馈音源->playing());
    step(4);
    // Points from the zombie to the hero, the way the figure should be pushed.
    平台::Vec3 来向 = 主角->position() - 僵尸->object().position();
    来向.y = 0;
    // The model's offset is in the hero's local space, so it is turned into world space before
    // being measured along the push.
    EXPECT_GT(glm::dot(主角->rotation() * (模型->local_position() - 原位), glm::normalize(来向)), 0.05f)
        << "jerked away from the zombie";
    EXPECT_NE(颜色(*主角), 原色) << "reddened";
    bool 有数字 = false;
    for (auto& c : 对象("飘字层")->children())
        for (auto* t : c->get_components_in_children<平台::Text>())
            有数字 |= t->text() == "-9";
    EXPECT_TRUE(有数字);
    EXPECT_GT(提示->闪光强度(), 0.3f);
    EXPECT_TRUE(提示->标记显示中());

    step_seconds(0.7);
    // Compared with exactly 0, and the pose and colours below with their exact old values: the
    // effects must end and restore what they changed, not just come close.
    EXPECT_EQ(提示->闪光强度(), 0.0f);
    EXPECT_FALSE(对象("受击提示层/边缘闪光")->active_self());
    EXPECT_TRUE(提示->标记显示中()) << "the attacker is still off screen";
    EXPECT_EQ(模型->local_position(), 原位);
    EXPECT_EQ(颜色(*主角), 原色) << "the figure's own colours again";

    // The attacker steps into view: the marker goes; a blow from in view shows none.
    僵尸->object().set_position(主角->position() + glm::normalize(后) * 3.0f);
    step();
    EXPECT_FALSE(提示->标记显示中());
    生物目标::命中(*主角, 10.0f, &僵尸->object());
    step();
    EXPECT_GT(提示->闪光强度(), 0.3f);
    EXPECT_FALSE(提示->标记显示中());
    // Waits out the marker's time before the zombie goes back behind the camera, so the marker's
    // absence is due to the elapsed time and not to the view.
    step_seconds(受击提示::k标记时长 + 0.5);
    僵尸->object().set_position(摄像机->object().position() - glm::normalize(后) * 3.0f);
    step();
    EXPECT_FALSE(提示->标记显示中()) << "long after the last blow";
}

// What the strike would hit is drawn brighter and marked; a creature's bar shows while it is aimed
// at or hurt, and the highlight gives the colours back when the aim moves on.
TEST_F(反馈与引导测试, 够得着的目标变亮有标记而受伤或被瞄准的生物才有血条) {
    auto* 主角 = engine().find_by_tag("玩家");
    平台::Vec3 前 = 主角->forward();
    前.y = 0;
    前 = glm::normalize(前);
    // The boar stands 1.2 units ahead, within reach; the deer at 6 units is in the same direction
    // but too far to be aimed at.
    auto* 野猪 = 放生物("野猪", 主角->position() + 前 * 1.2f);
    auto* 鹿 = 放生物("鹿", 主角->position() + 前 * 6.0f);
    // Read before the next step, while the highlight has not yet touched the boar.
    const auto 野猪原色 = 颜色(野猪->object());
    auto* 血条 = engine().find_by_path("画布/血条层")->get_component<生物血条>();
    ASSERT_NE(血条, nullptr);
    // Longer than the refresh interval, so at least one refresh has run with both creatures in
    // place.
    step_seconds(生物血条::k刷新间隔 + 0.1);

    ASSERT_EQ(目标高亮::单列->当前目标(), 野猪);
    const auto 亮色 = 颜色(野猪->object());
    // The loop below indexes both lists, so their sizes must agree first.
    ASSERT_EQ(亮色.size(), 野猪原色.size());
    for (std::size_t i = 0; i < 亮色.size(); ++i)
        EXPECT_GT(亮色[i].r, 野猪原色[i].r * 1.15f) << i;
    EXPECT_NE(血条->血条(*野猪), nullptr) << "aimed at";
    EXPECT_EQ(血条->血条(*鹿), nullptr) << "unhurt and not aimed at";
    EXPECT_TRUE(血条->目标标记()->active_self());

    // The deer is still out of reach, so its bar can come from the wound alone.
    鹿->受伤(1.0f);
    step();
    EXPECT_NE(血条->血条(*鹿), nullptr) << "hurt";

    // Eight units behind the hero, the boar is neither in reach nor ahead. It was never hurt, so
    // losing the aim must also take its bar away.
    野猪->object().set_position(主角->position() - 前 * 8.0f);
    step();
    EXPECT_NE(目标高亮::单列->当前目标(), 野猪);
    EXPECT_EQ(颜色(野猪->object()), 野猪原色);
    EXPECT_EQ(血条->血条(*野猪), nullptr);
}

} // namespace
