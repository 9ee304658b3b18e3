// Trees and stones: the drop roll, death through the attribute holder, and drops that fall onto a
// real terrain.
#include <gtest/gtest.h>

#include "平台/Random.h"
#include "平台/physics/BoxCollider.h"
#include "平台/physics/Physics.h"
#include "游戏场景音效管理.h"
#include "support/游戏/世界测试工具.h"
#include "脚本/地图/树木生成.h"
#include "脚本/地图/生成/石头生成.h"
#include "脚本/属性/掉落物数据.h"
#include "脚本/属性/掉落环.h"
#include "脚本/属性/树木属性.h"
#include "脚本/属性/石头属性.h"
#include "脚本/物品/物品交互.h"
#include "support/游戏/测试工具.h"

namespace {

using 平台::Object;
using 平台::Vec3;

TEST(掉落物数据测试, 数量按高度缩放且半数取偶) {
    struct 例 {
        float 缩放;
        int 最小, 最大, 新最小, 新最大;
    };
    // Both ends are scaled and rounded separately. At 0.2 the range 1–2 becomes 0.2 and 0.4, which
    // both round to 0, so a small enough object drops nothing from that entry.
    const 例 表[] = {
        {1.5f, 1, 3, 2, 4},                                            // 1.5 → 2, 4.5 → 4
        {0.2f, 1, 2, 0, 0},    {1.0f, 2, 4, 2, 4}, {2.5f, 1, 1, 2, 2}, // 2.5 → 2
        {0.5f, 1, 3, 0, 2},                                            // 0.5 → 0, 1.5 → 2
        {3.5f, 1, 1, 4, 4},                                            // 3.5 → 4
        {0.5f, 5, 3, 2, 2},    // a reversed entry: minimum 2.5 → 2, maximum 1.5 → 2
        {-1.0f, 1, 2, -2, -2}, // a negative scale: the minimum follows the smaller maximum
    };
    for (const auto& e : 表) {
        SCOPED_TRACE(testing::Message() << e.缩放 << " × " << e.最小 << "–" << e.最大);
        std::vector<掉落物数据> 列表(1);
        列表[0].最小掉落数量 = e.最小;
        列表[0].最大掉落数量 = e.最大;
        掉落物数据::调整掉落物数据(列表, e.缩放);
        EXPECT_EQ(列表[0].最小掉落数量, e.新最小);
        EXPECT_EQ(列表[0].最大掉落数量, e.新最大);
    }
}

class 树木石头测试 : public 测试::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        平台::Preferences::set_int("存档", 1);
    }
    // Ground, the pool, the world sound player, and a spawner of type G whose file holds 记录.
    template <class G> G* 场景(const std::string& 文件, const std::string& 记录) {
        测试::写文件(save_path(文件), R"({"生成列表":[)" + 记录 + "]}");
        G* g = nullptr;
        load("游戏场景", [&] {
            engine().create("新游戏")->add_component<新游戏>();
            auto* 地 = 测试::平地();
            测试::游戏对象池();
            auto* 音 = engine().create("游戏场景音效管理");
            auto* 音效 = 音->add_component<游戏场景音效管理>();
            for (int i = 0; i < 3; ++i)
                音效->主音效.push_back(
                    平台::Handle<平台::AudioSource>(音->add_component<平台::AudioSource>()));
            for (int i = 0; i < 5; ++i)
                音效->音效列表.push_back(
                    平台::AudioClip::generate("音", 0.1f, 8000, [](float) { return 0.0f; }));
            g = engine().create("生成")->template add_component<G>();
            g->地形 = 平台::Handle<平台::Terrain>(地);
            g->预制体 = 平台::Handle<Object>(std::is_same_v<G, 树木生成> ? 内容::世界模板::大树()
                                                                         : 内容::世界模板::岩石());
            g->父物体 = 平台::Handle<Object>(engine().create("父物体"));
        });
        step();
        return g;
    }
    // Active pickups in the scene.
    static std::vector<物品交互*> 拾取物() { return 平台::engine().find_components<物品交互>(); }
    template <class H, class G> void 打到死(G* g, float 最大生命, const std::string& 物品) {
        auto* 父 = g->父物体.get();
        ASSERT_EQ(父->child_count(), 3u);
        auto* 目标 = 父->child(0);
        const std::string 名字 = 目标->name();
        auto* 属性 = 目标->template get_component<H>();
        ASSERT_NE(属性, nullptr);
        EXPECT_EQ(属性->生命值, 最大生命);
        EXPECT_EQ(目标->tag(), "敌人");
        EXPECT_EQ(属性->当前类型, 所有的属性::类型::植物);
        auto* 音效 = 游戏场景音效管理::单列.get();
        int 击数 = 0;
        while (!属性->是否已死亡()) {
            属性->受伤(5.0f);
            ++击数;
            EXPECT_TRUE(音效->主音效[1]->playing()) << "the knock plays on source 1";
        }
        EXPECT_EQ(击数, static_cast<int>(最大生命 / 5.0f));
        // More blows in the frame of death: no second roll, no second record removed.
        const auto 掉了 = 拾取物().size();
        属性->受伤(100.0f);
        属性->受伤(100.0f);
        EXPECT_EQ(拾取物().size(), 掉了);
        ASSERT_EQ(g->生成列表.size(), 2u);
        EXPECT_EQ(g->生成列表[0].名称, "生成1");
        EXPECT_EQ(g->生成列表[1].名称, "生成2") << "only the first record at that position goes";
        step();
        EXPECT_EQ(父->child_count(), 2u) << "destroyed at the end of the frame";

        // The guaranteed entry (chance 1, 2–4) dropped; everything lies on the ground at once, in a
        // ring round the foot, apart from each other, and stays there.
        int 主料 = 0;
        std::vector<Vec3> 落点;
        for (auto* p : 拾取物()) {
            if (p->物品名称 == 物品) ++主料;
            const Vec3 at = p->object().position();
            落点.push_back(at);
            EXPECT_NEAR(at.y, 0.2f, 1e-3f) << p->物品名称 << " lies on the ground";
            const float 离 = glm::length(Vec3(at.x - 3, 0, at.z - 3));
            EXPECT_GE(离, 0.8f - 1e-4f) << "clear of the foot";
            EXPECT_LE(离, 掉落环::最大半径 + 1e-3f);
        }
        for (std::size_t i = 0; i < 落点.size(); ++i)
            for (std::size_t j = i + 1; j < 落点.size(); ++j)
                EXPECT_GE(glm::length(落点[i] - 落点[j]), 0.5f) << "no drop lies on another";
        EXPECT_GE(主料, 2);
        EXPECT_LE(主料, 4);
        EXPECT_TRUE(logged(名字 + " 掉落：" + 物品 + "×" + std::to_string(主料)));
        step(240);
        auto 现在 = 拾取物();
        for (std::size_t i = 0; i < 现在.size(); ++i)
            EXPECT_EQ(现在[i]->object().position(), 落点[i]) << "nothing moves it";
    }
};

// 生成0 and 生成2 share a position on purpose: a removal that took each match would leave one record
// instead of two.
constexpr const char* 三条记录 =
    R"({"名称":"生成0","位置":{"x":3,"y":0,"z":3}},{"名称":"生成1","位置":{"x":6,"y":0,"z":6}},
                                   {"名称":"生成2","位置":{"x":3,"y":0,"z":3}})";

TEST_F(树木石头测试, 大树打到死去掉记录并掉落到地上) {
    auto* g = 场景<树木生成>("树木数据.json", 三条记录);
    打到死<树木属性>(g, 30.0f, "木头");
}

TEST_F(树木石头测试, 岩石打到死去掉记录并掉落到地上) {
    auto* g = 场景<石头生成>("石头数据.json", 三条记录);
    打到死<石头属性>(g, 40.0f, "碎石");
}

TEST_F(树木石头测试, 几率零与一) {
    // No trees are wanted here, but the scene is, because 掉落 takes its pickups from the pool built
    // in it.
    场景<树木生成>("树木数据.json", "");
    struct 例 {
        float 几率;
        std::vector<std::uint32_t> 原始值; // served before the generator's own
        int 掉落数;
    };
    // The chance draw takes the top 24 bits: 0 gives exactly 0, all ones gives exactly 1.
    const 例 表[] = {
        {1.0f, {0xFFFFFFFFu}, 1}, {1.0f, {}, 1}, {0.0f, {0u}, 1}, {0.0f, {0x00000100u}, 0},
        {0.0f, {0xFFFFFFFFu}, 0},
    };
    for (const auto& e : 表) {
        SCOPED_TRACE(testing::Message() << e.几率);
        std::vector<掉落物数据> 列表(1);
        列表[0].掉落物 = 平台::Handle<Object>(内容::世界模板::拾取物("掉落_苹果"));
        列表[0].掉落几率 = e.几率;
        // Equal minimum and maximum fix the amount at 1, so the result depends on the chance draw
        // alone.
        列表[0].最小掉落数量 = 1;
        列表[0].最大掉落数量 = 1;
        平台::Random::inject_raw_for_tests(e.原始值);
        EXPECT_EQ(掉落物数据::掉落(列表, {0, 5, 0}), e.掉落数);
    }
    // A template the pool does not know: one warning per pickup, nothing placed.
    std::vector<掉落物数据> 未知(1);
    未知[0].掉落物 = 平台::Handle<Object>(engine().create_template("掉落_未知"));
    未知[0].掉落几率 = 1.0f;
    未知[0].最小掉落数量 = 未知[0].最大掉落数量 = 2;
    // The return value counts pickups that were placed, not those rolled: two were rolled here and
    // neither was found in the pool.
    EXPECT_EQ(掉落物数据::掉落(未知, {0, 5, 0}), 0);
    EXPECT_EQ(log_count("对象池未配置该预制体: 掉落_未知"), 2);
}

TEST_F(树木石头测试, 放大的树掉得更多而手放的树不动列表) {
    auto* g = 场景<树木生成>("树木数据.json", 三条记录);
    // Placed by hand, 1.5 tall: 2–4 wood becomes 3–6.
    auto* 手放 = engine().instantiate(内容::世界模板::大树(), {-6, 0, -6}, 平台::Quat(1, 0, 0, 0));
    // The scale is set before the first step because the tree adjusts its drop counts to its
    // height when it starts.
    手放->set_local_scale({1.5f, 1.5f, 1.5f});
    step();
    auto* 属性 = 手放->get_component<树木属性>();
    属性->受伤(1000.0f);
    // No record lies at (-6, 0, -6), so the death of this tree must leave all three in the list.
    EXPECT_EQ(g->生成列表.size(), 3u);
    int 木头 = 0;
    for (auto* p : 拾取物())
        木头 += p->物品名称 == "木头";
    EXPECT_GE(木头, 3);
    EXPECT_LE(木头, 6);
    // The scaled tree must change its own copy of the list. If it wrote to the template, the next
    // tree of the same size would scale again, from 6 to 9.
    EXPECT_EQ(内容::世界模板::大树()->get_component<树木属性>()->掉落物列表[0].最大掉落数量, 4)
        << "the template keeps its counts";
}

// The ring on its own: evenly round a trunk, clear of its foot, further rings for what the first
// cannot hold, and no spot where a wall, another trunk or a rock stands (a crown overhead is fine).
TEST_F(树木石头测试, 掉落环均匀排开并避开墙树干和岩石) {
    场景<树木生成>("树木数据.json", "");
    auto* 空地树 = engine().instantiate(内容::世界模板::大树(), {10, 0, 10}, 平台::Quat(1, 0, 0, 0));
    auto* 挤的树 = engine().instantiate(内容::世界模板::大树(), {-10, 0, -10}, 平台::Quat(1, 0, 0, 0));
    auto* 墙 = engine().create("墙");
    墙->set_layer(内容::层::建筑层);
    墙->set_position({-8.9f, 1, -10});
    墙->add_component<平台::BoxCollider>()->set_size({0.4f, 2, 5});
    engine().instantiate(内容::世界模板::大树(), {-10, 0, -11.2f}, 平台::Quat(1, 0, 0, 0));
    engine().instantiate(内容::世界模板::岩石(), {-11.3f, 0, -9.2f}, 平台::Quat(1, 0, 0, 0));
    // A neighbour's crown overhead (on the trees' layer) does not take a spot below it.
    auto* 树冠 = engine().create("树冠");
    树冠->set_layer(内容::层::资源层);
    树冠->set_position({10, 2.5f, 10});
    树冠->add_component<平台::BoxCollider>()->set_size({6, 2, 6});
    for (auto* 树 : {空地树, 挤的树})
        树->set_local_scale({1, 1, 1});
    step();
    const float 首环 = 掉落环::占地半径(*空地树) + 掉落环::边距;
    EXPECT_NEAR(首环, 0.8f, 1e-4f) << "a trunk of radius 0.5";
    EXPECT_TRUE(掉落环::空地(*空地树, 11.4f, 10)) << "under the crown";
    EXPECT_FALSE(掉落环::空地(*挤的树, -8.9f, -10)) << "in the wall";
    EXPECT_FALSE(掉落环::空地(*挤的树, -10, -11.2f)) << "on the other trunk";
    EXPECT_FALSE(掉落环::空地(*挤的树, -11.3f, -9.2f)) << "on the rock";
    EXPECT_TRUE(掉落环::空地(*挤的树, -10, -10)) << "its own foot";
    auto 平距 = [](Vec3 a, Vec3 b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); };
    for (const int n : {1, 6, 8, 14, 22, 40}) {
        SCOPED_TRACE(n);
        const auto 空 = 掉落环::落点(*空地树, n, 0.3f);
        ASSERT_EQ(空.size(), static_cast<std::size_t>(n));
        // The first ring holds 8 (2π · 0.8 / 0.6), the second 14.
        for (int i = 0; i < std::min(n, 8); ++i)
            EXPECT_NEAR(平距(空[i], {10, 0, 10}), 0.8f, 1e-4f);
        for (int i = 8; i < std::min(n, 22); ++i)
            EXPECT_NEAR(平距(空[i], {10, 0, 10}), 1.4f, 1e-4f);
        for (int i = 0; i < std::min(n, 22); ++i) {
            EXPECT_GT(空[i].y, 0.5f) << "above the ground of any slope";
            for (int j = i + 1; j < std::min(n, 22); ++j)
                EXPECT_GE(平距(空[i], 空[j]), 0.55f) << i << " and " << j;
        }
        if (n == 1) {
            EXPECT_NEAR(std::atan2(空[0].z - 10, 空[0].x - 10), 0.3f, 1e-4f) << "starts at the phase";
        }

        const auto 挤 = 掉落环::落点(*挤的树, n, 0.3f);
        ASSERT_EQ(挤.size(), static_cast<std::size_t>(n));
        for (const Vec3& p : 挤) {
            EXPECT_LE(平距(p, {-10, 0, -10}), 掉落环::最大半径 + 1e-4f);
            if (n > 20) continue; // more than the free spots: some share
            const auto 碰到 =
                平台::Physics::get().overlap_sphere({p.x, 0.2f, p.z}, 0.2f, 掉落环::阻挡层, false);
            for (auto* c : 碰到)
                EXPECT_EQ(&c->object(), 挤的树)
                    << "spot (" << p.x << ", " << p.z << ") is inside " << c->object().name();
        }
    }
}

} // namespace
