/*
 * Checks the game's generated models in two layers. The first looks at meshes and object trees
 * without playing anything: sizes, pivots, lookups by name, slots on the survivor, and whether
 * clip tracks resolve to real joints. The second spawns a creature in a scene, drives its animator
 * through flags and triggers, steps frames and compares what the animator reports with the game
 * clock. Hits are observed through an event binding that must exist before a clip reaches its
 * event, so the fixture sets it up before each test and removes it afterwards. Clip lengths and
 * hit times are written out here as literals, so retiming a clip means updating these numbers too.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Harness.h"
#include "内容/模型/建筑网格.h"
#include "内容/模型/掉落物网格.h"
#include "内容/模型/模型动画.h"
#include "内容/模型/模型工具.h"
#include "内容/模型/受伤动作.h"
#include "内容/模型/生物模型.h"
#include "内容/模型/自然网格.h"
#include "内容/模型/装备网格.h"
#include "平台/Time.h"
#include "平台/anim/AnimationEvents.h"
#include "平台/anim/Animator.h"
#include "平台/render/Renderer.h"
#include "脚本/属性/玩家属性/玩家属性.h"

using namespace 平台;
namespace 模 = 内容::模型;

namespace {

// A mesh must be drawable: triangles whose indices stay inside the vertex list, one normal and
// one colour per vertex.
void 检查网格完整(const MeshPtr& m, const std::string& 名) {
    // The null check comes first because the checks below dereference m. A failed ASSERT_ leaves
    // the function at once, which is why this helper has to return void.
    ASSERT_NE(m, nullptr) << 名;
    ASSERT_FALSE(m->positions.empty()) << 名;
    ASSERT_FALSE(m->indices.empty()) << 名;
    // Three indices make one triangle, so a remainder means the last one is incomplete.
    EXPECT_EQ(m->indices.size() % 3, 0u) << 名;
    EXPECT_EQ(m->normals.size(), m->positions.size()) << 名;
    EXPECT_EQ(m->colors.size(), m->positions.size()) << 名;
    for (auto i : m->indices)
        ASSERT_LT(i, m->positions.size()) << 名;
}

// One row of the mesh table: a factory and the box its mesh must fill. 容差 is given per axis
// because irregular shapes such as the tree crown need more slack sideways than in height.
struct 网格规格 {
    const char* 名;
    std::function<MeshPtr()> 工厂;
    Vec3 尺寸; // the template's collider (or the planned size)
    Vec3 容差;
    float 底; // lowest point: 0 for a pivot at the base
};

// Built on the first call and kept for the whole run. 底 is negative for meshes whose origin is not
// at their base: the 0.3 ball is centred, so it starts at -0.15, and the 木刀, 0.85 tall from -0.13,
// reaches about 0.72 above the grip.
const std::vector<网格规格>& 网格表() {
    static const std::vector<网格规格> 表 = {
        {"大树", 模::大树网格, {3.2f, 6.0f, 3.2f}, {0.6f, 0.3f, 0.6f}, 0.0f},
        {"岩石", 模::岩石网格, {1.6f, 1.2f, 1.6f}, {0.05f, 0.05f, 0.05f}, 0.0f},
        {"玉米苗", 模::玉米苗网格, {0.6f, 1.5f, 0.6f}, {0.05f, 0.05f, 0.05f}, 0.0f},
        {"树", 模::树作物网格, {3.3f, 6.0f, 3.0f}, {0.5f, 0.05f, 0.5f}, 0.0f},
        {"石头", 模::石头作物网格, {1.5f, 1.0f, 1.5f}, {0.05f, 0.05f, 0.05f}, 0.0f},
        {"木塔", 模::木塔网格, {1.0f, 3.0f, 1.0f}, {0.2f, 0.1f, 0.2f}, 0.0f},
        {"木火堆", 模::木火堆网格, {1.0f, 0.5f, 1.0f}, {0.05f, 0.05f, 0.05f}, 0.0f},
        {"木墙", 模::木墙网格, {1.0f, 2.0f, 0.3f}, {0.05f, 0.05f, 0.05f}, 0.0f},
        {"木宝箱", 模::木宝箱网格, {1.0f, 0.8f, 0.7f}, {0.05f, 0.05f, 0.05f}, 0.0f},
        {"照明塔", 模::照明塔网格, {1.0f, 4.0f, 1.0f}, {0.05f, 0.05f, 0.05f}, 0.0f},
        {"熔炉", 模::熔炉网格, {1.5f, 1.5f, 1.5f}, {0.05f, 0.05f, 0.05f}, 0.0f},
        {"木塔子弹", 模::子弹光球网格, {0.3f, 0.3f, 0.3f}, {0.02f, 0.02f, 0.02f}, -0.15f},
        // Hand-held equipment: grip at the origin, pointing up.
        {"木刀", 模::木刀网格, {0.07f, 0.85f, 0.17f}, {0.02f, 0.1f, 0.03f}, -0.13f},
        {"暗黑之刃", 模::暗黑之刃网格, {0.09f, 1.05f, 0.24f}, {0.02f, 0.12f, 0.04f}, -0.13f},
        {"火把", 模::火把网格, {0.1f, 0.72f, 0.1f}, {0.03f, 0.06f, 0.03f}, -0.12f},
        // Worn equipment, standing on its rim: the head with its hair is 0.25 across, the shirt 0.32 by
        // 0.2.
        {"木盔", 模::木盔网格, {0.36f, 0.17f, 0.36f}, {0.03f, 0.03f, 0.05f}, 0.0f},
        {"木甲", 模::木甲网格, {0.48f, 0.42f, 0.33f}, {0.05f, 0.05f, 0.04f}, 0.0f},
    };
    return 表;
}

TEST(模型网格, 每个工厂的网格完整且与碰撞体大小相符底部在原点) {
    for (auto& s : 网格表()) {
        SCOPED_TRACE(s.名);
        MeshPtr m = s.工厂();
        检查网格完整(m, s.名);
        Vec3 大小 = m->bounds_max - m->bounds_min;
        // Each axis has its own tolerance: 大树 may be 2.6 to 3.8 wide but only 5.7 to 6.3 tall.
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(大小[a], s.尺寸[a], s.容差[a]) << "axis " << a;
        EXPECT_NEAR(m->bounds_min.y, s.底, 0.02f);
        // Centred over the pivot in x and z.
        Vec3 中 = (m->bounds_max + m->bounds_min) * 0.5f;
        // The allowed offset grows with the mesh but has a floor of 0.06: a 3.2 wide tree may be
        // off by about 0.19, a thin blade by 0.06.
        EXPECT_NEAR(中.x, 0.0f, 0.06f * std::max(1.0f, 大小.x));
        EXPECT_NEAR(中.z, 0.0f, 0.06f * std::max(1.0f, 大小.z));
        // Built once and shared.
        EXPECT_EQ(s.工厂().get(), m.get());
    }
}

TEST(模型网格, 按名称查找建筑与装备) {
    for (const char* n : {"木塔", "木火堆", "木墙", "木宝箱", "照明塔", "熔炉"}) {
        ASSERT_NE(模::建筑网格(n), nullptr) << n;
        EXPECT_EQ(模::建筑网格(n)->name, n);
    }
    // An unknown building name gives null, not a substitute mesh as drops do.
    EXPECT_EQ(模::建筑网格("城堡"), nullptr);
    for (const char* n : {"木刀", "暗黑之刃", "火把", "木盔", "木甲"}) {
        ASSERT_NE(模::装备网格(n), nullptr) << n;
        auto 放 = 模::装备放置方式(n);
        // The placements are dereferenced further down without another check; a missing one ends
        // the test here first.
        ASSERT_TRUE(放.has_value()) << n;
    }
    // Wrapping the slot name in std::string makes the comparison one of text, not of pointers.
    EXPECT_EQ(std::string(模::装备放置方式("木甲")->挂点), "身体挂点");
    EXPECT_EQ(std::string(模::装备放置方式("木盔")->挂点), "头部挂点");
    EXPECT_EQ(std::string(模::装备放置方式("火把")->挂点), "武器挂点");
    EXPECT_EQ(模::装备网格("铁锅"), nullptr);
    EXPECT_TRUE(模::暗黑之刃材质()->has_color("_EmissionColor"));
}

class 模型测试 : public 测试::EngineTest {};

TEST_F(模型测试, 每种掉落物有自己的小网格未知物品退回木箱并警告一次) {
    const std::vector<std::string> 计划 = {"木头", "橡胶", "碎石", "地狱石",   "无形刀",
                                           "金丹", "树苗", "苹果", "石头种子", "玉米种子",
                                           "玉米", "肉",   "货币", "普通宝箱"};
    // The vectors are compared element by element, so the order of the names counts as well as the
    // set. A new drop has to be entered in this list at the same position.
    EXPECT_EQ(模::掉落物名称(), 计划);
    // Addresses of the meshes met so far, kept only to compare identity and never dereferenced.
    std::vector<const MeshData*> 见过;
    for (auto& n : 计划) {
        SCOPED_TRACE(n);
        MeshPtr m = 模::掉落物网格(n);
        检查网格完整(m, n);
        Vec3 大小 = m->bounds_max - m->bounds_min;
        // The longest side decides the size, so a long thin drop and a round one are held to the
        // same 0.25 to 0.45 range.
        float 最大 = std::max({大小.x, 大小.y, 大小.z});
        EXPECT_GE(最大, 0.25f);
        EXPECT_LE(最大, 0.45f);
        // Centred on the sphere the pickup rolls on.
        EXPECT_LT(glm::length((m->bounds_max + m->bounds_min) * 0.5f), 0.01f);
        EXPECT_EQ(std::find(见过.begin(), 见过.end(), m.get()), 见过.end()) << "shares a mesh";
        见过.push_back(m.get());
    }
    MeshPtr 未知 = 模::掉落物网格("神秘物品");
    MeshPtr 再次 = 模::掉落物网格("神秘物品");
    ASSERT_NE(未知, nullptr);
    EXPECT_EQ(未知, 再次);
    // Two lookups of the same unknown name must leave a single log line, so repeated drops do not
    // flood the log.
    EXPECT_EQ(log_count("掉落物没有专用模型，使用木箱：神秘物品"), 1);
}

// World-space bounds of every renderer under the object.
std::pair<Vec3, Vec3> 世界包围盒(const Object* 根) {
    // The bounds start inside out, so the first corner replaces both. With no renderer under the
    // object they come back that way, lo above hi.
    Vec3 lo(1e9f), hi(-1e9f);
    for (auto* r : 根->get_components_in_children<Renderer>(true)) {
        const MeshData& m = *r->mesh();
        Mat4 w = r->object().world_matrix();
        // The three low bits of i choose max or min for x, y and z: i = 5 gives max x, min y, max
        // z. Corners of the local box are transformed, not the vertices, so a rotated part can
        // yield a box larger than its real outline but not smaller.
        for (int i = 0; i < 8; ++i) {
            Vec3 c(i & 1 ? m.bounds_max.x : m.bounds_min.x, i & 2 ? m.bounds_max.y : m.bounds_min.y,
                   i & 4 ? m.bounds_max.z : m.bounds_min.z);
            Vec3 p = Vec3(w * Vec4(c, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    return {lo, hi};
}

const char* const 生物们[] = {"骷髅", "僵尸", "暗黑骑士", "鹿", "野猪"};

TEST_F(模型测试, 生物模型站在地面上高度与胶囊相符零件都有标准材质) {
    for (const char* n : 生物们) {
        SCOPED_TRACE(n);
        Object* 根 = engine().create_template(n);
        Object* 模型 = 模::构建生物模型(n, 根);
        ASSERT_NE(模型, nullptr);
        EXPECT_EQ(模型->name(), "模型");
        EXPECT_EQ(模型->parent(), 根);
        EXPECT_TRUE(模型->is_template());
        auto [lo, hi] = 世界包围盒(根);
        EXPECT_NEAR(lo.y, 0.0f, 0.02f);
        auto 胶囊 = 模::生物胶囊(n);
        // The slack is a share of the capsule's height: a capsule 2 units high would allow 0.24
        // either way.
        EXPECT_NEAR(hi.y, 胶囊.高度, 胶囊.高度 * 0.12f);
        auto rs = 根->get_components_in_children<Renderer>(true);
        EXPECT_GE(rs.size(), 8u);
        std::size_t 三角形 = 0;
        for (auto* r : rs)
            三角形 += r->mesh()->indices.size() / 3;
        // A crowd of them shares the frame with the forest: each stays a low-poly figure.
        EXPECT_LT(三角形, 800u);
        for (auto* r : rs)
            EXPECT_TRUE(r->has_color("_Color")) << r->object().name();
    }
    // An unknown creature returns null and logs the name, so callers have to check the result.
    EXPECT_EQ(模::构建生物模型("巨龙", engine().create_template("巨龙")), nullptr);
    EXPECT_TRUE(logged("没有这种生物的模型：巨龙"));
}

TEST_F(模型测试, 幸存者的三个挂点带标签且子对象数正确) {
    Object* 根 = engine().create_template("骷髅");
    模::构建幸存者模型(根);
    // 路径 is a reference, so the string it is bound to has to outlive the table.
    struct 挂点 {
        const std::string& 路径;
        const char* 名;
        const char* 标签;
        std::size_t 子数;
    };
    const 挂点 挂点们[] = {{模::关节::武器挂点, "武器挂点", "武器位置", 0},
                           {模::关节::头部挂点, "头部挂点", "头部", 0},
                           {模::关节::身体挂点, "身体挂点", "身体", 1}};
    for (auto& g : 挂点们) {
        SCOPED_TRACE(g.名);
        Object* o = 根->find_child(g.路径);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->name(), g.名);
        EXPECT_EQ(o->tag(), g.标签);
        EXPECT_EQ(o->child_count(), g.子数);
    }
    EXPECT_EQ(根->find_child(模::关节::身体挂点)->child(0)->name(), "身体底座");
    // Exactly one object per slot tag in the whole figure.
    int 数[3] = {0, 0, 0};
    // The lambda calls itself by name, which needs a declared std::function type, since auto could
    // not be used inside its own initialiser. Each comparison adds 0 or 1 to its counter.
    std::function<void(const Object*)> 数标签 = [&](const Object* o) {
        数[0] += o->tag() == "武器位置";
        数[1] += o->tag() == "头部";
        数[2] += o->tag() == "身体";
        for (auto& c : o->children())
            数标签(c.get());
    };
    数标签(根);
    EXPECT_EQ(数[0], 1);
    EXPECT_EQ(数[1], 1);
    EXPECT_EQ(数[2], 1);
    // The weapon slot sits in the right hand, on the +x side, about hip height.
    Vec3 手 = 根->find_child(模::关节::武器挂点)->position();
    EXPECT_GT(手.x, 0.15f);
    EXPECT_NEAR(手.y, 0.9f, 0.15f);
    // A blade placed as planned points forward (+z) from the hanging hand.
    Object* 武器 = 根->find_child(模::关节::武器挂点);
    auto 放 = *模::装备放置方式("木刀");
    Object* 刀 = 模::添加部件(武器, "木刀", 模::木刀网格(), 放.位置, 放.欧拉);
    // Equipment meshes point along +y, so rotating that axis gives the blade's direction in the
    // world. A component above 0.95 keeps it within about 18 degrees of straight ahead.
    Vec3 刃向 = 刀->rotation() * Vec3(0, 1, 0);
    EXPECT_GT(刃向.z, 0.95f);
    auto 火 = *模::装备放置方式("火把");
    Object* 火把 = 模::添加部件(武器, "火把", 模::火把网格(), 火.位置, 火.欧拉);
    // The torch is held to the same limit against world up, so its flame end stays on top.
    EXPECT_GT((火把->rotation() * Vec3(0, 1, 0)).y, 0.95f);
}

TEST_F(模型测试, 每个剪辑的关节路径都在其模型上攻击剪辑有攻击事件) {
    struct 期望 {
        const char* 名;
        std::vector<std::string> 状态;
        float 攻击长, 命中;
    };
    const 期望 表[] = {{"骷髅", {"待机", "行走", "跳跃", "攻击", "受伤"}, 0.6f, 0.25f},
                       {"鹿", {"待机", "行走", "奔跑", "攻击"}, 1.0f, 0.4f},
                       {"野猪", {"待机", "行走", "奔跑", "攻击"}, 1.0f, 0.4f},
                       {"僵尸", {"待机", "奔跑", "攻击"}, 1.0f, 0.4f},
                       {"暗黑骑士", {"待机", "奔跑", "攻击"}, 1.2f, 0.5f}};
    for (auto& e : 表) {
        SCOPED_TRACE(e.名);
        Object* 根 = engine().create_template(e.名);
        模::构建生物模型(e.名, 根);
        ControllerPtr c = 模::动画控制器(e.名);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c, 模::动画控制器(e.名)); // shared
        // The count is asserted before the loop because the states are then read by index; their
        // order must match the table too.
        ASSERT_EQ(c->states().size(), e.状态.size());
        for (std::size_t i = 0; i < e.状态.size(); ++i) {
            const auto& s = c->states()[i];
            EXPECT_EQ(s.name, e.状态[i]);
            ASSERT_NE(s.clip, nullptr) << s.name;
            EXPECT_FALSE(s.clip->tracks().empty()) << s.name;
            for (auto& t : s.clip->tracks()) {
                // A track names its joint by a path from the creature's root. Renaming or
                // reparenting a joint in the model without changing the clips makes this lookup
                // return null.
                Object* 部件 = 根->find_child(t.part);
                EXPECT_NE(部件, nullptr) << s.name << ": " << t.part;
            }
        }
        const auto& 攻击 = c->states()[static_cast<std::size_t>(c->state_index("攻击"))];
        EXPECT_FALSE(攻击.loop);
        EXPECT_NEAR(攻击.clip->length(), e.攻击长, 1e-4f);
        ASSERT_EQ(攻击.clip->events().size(), 1u);
        EXPECT_EQ(攻击.clip->events()[0].method, "攻击");
        EXPECT_NEAR(攻击.clip->events()[0].time, e.命中, 1e-4f);
        for (auto& s : c->states()) {
            // Hit events belong to the attack clip alone; one on a looping clip would land a blow
            // on every cycle.
            if (s.name == "攻击") continue;
            EXPECT_TRUE(s.clip->events().empty()) << s.name;
        }
    }
    EXPECT_EQ(模::动画控制器("巨龙"), nullptr);
}

// Receives the hit events of the clips.
class 命中记录 : public Behaviour<命中记录> {
  public:
    // Game time of each hit, so the size is the number of hits and the entries show when they
    // fell.
    std::vector<double> 时刻;
    void 攻击() { 时刻.push_back(Time::time()); }
};

// Spawns an animated creature that records its own hits. 生成 may be called several times in one
// test; each call replaces the three pointers, so ones copied from an earlier scene must not be
// used, and the hit list starts empty again.
class 动画行为测试 : public 测试::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        AnimationEvents::bind<命中记录>("攻击", &命中记录::攻击);
    }
    void TearDown() override {
        AnimationEvents::unbind_all();
        EngineTest::TearDown();
    }
    void 生成(const char* 名) {
        load("动画场景", [&] {
            根 = engine().create(名);
            模::构建生物模型(名, 根);
            记录 = 根->add_component<命中记录>();
            动画 = 模::装上动画(根, 名);
        });
        step(1);
    }
    // Steps frame by frame until the state is left (at most max_s seconds); returns the time spent.
    double 直到离开(const std::string& 状态, double max_s) {
        double t0 = Time::time();
        // A cross-fade out counts as leaving, so the wait stops while next_state still names the
        // destination. Running into max_s looks the same to the caller, which therefore checks the
        // time or the next state itself.
        while (动画->current_state() == 状态 && !动画->in_transition() && Time::time() - t0 < max_s)
            step(1);
        return Time::time() - t0;
    }
    Object* 根 = nullptr;
    命中记录* 记录 = nullptr;
    Animator* 动画 = nullptr;
};

TEST_F(动画行为测试, 主动生物的攻击在结束前不会被追击打断且命中一次) {
    struct 例 {
        const char* 名;
        float 长, 命中;
    };
    for (const 例 e : {例{"僵尸", 1.0f, 0.4f}, 例{"暗黑骑士", 1.2f, 0.5f}}) {
        for (bool 追击 : {true, false}) {
            SCOPED_TRACE(std::string(e.名) + (追击 ? " 追击" : " 停止"));
            生成(e.名);
            动画->set_bool("追击", true);
            step(20);
            EXPECT_EQ(动画->current_state(), "奔跑");
            动画->set_trigger("攻击");
            step(10); // through the cross-fade
            ASSERT_EQ(动画->current_state(), "攻击");
            // The state was entered during the steps above, so its start is worked back from its
            // own clock: at time 2.0 with 0.1 s in the state, it began at 1.9.
            double 开始 = Time::time() - 动画->state_time();
            动画->set_bool("追击", 追击); // whatever it says now, the attack plays out
            直到离开("攻击", 3.0);
            EXPECT_GE(Time::time() - 开始, e.长 - 0.02);
            // The flag set during the swing takes effect only at its end, choosing between running
            // on and standing still.
            EXPECT_EQ(动画->next_state(), 追击 ? "奔跑" : "待机");
            ASSERT_EQ(记录->时刻.size(), 1u);
            EXPECT_NEAR(记录->时刻[0] - 开始, e.命中, 0.04);
        }
    }
}

TEST_F(动画行为测试, 中立生物在待机行走奔跑之间切换攻击扳机触发命中) {
    for (const char* 名 : {"鹿", "野猪"}) {
        SCOPED_TRACE(名);
        生成(名);
        EXPECT_EQ(动画->current_state(), "待机");
        动画->set_bool("移动", true);
        step(20);
        EXPECT_EQ(动画->current_state(), "行走");
        动画->set_bool("追击", true);
        step(20);
        // 移动 is still set here, so running takes precedence over walking, and clearing 追击 later
        // drops back to 行走 and not to 待机.
        EXPECT_EQ(动画->current_state(), "奔跑");
        动画->set_trigger("攻击");
        step(6);
        ASSERT_EQ(动画->current_state(), "攻击");
        double 开始 = Time::time() - 动画->state_time();
        直到离开("攻击", 2.0);
        EXPECT_GE(Time::time() - 开始, 0.98);
        EXPECT_EQ(动画->next_state(), "奔跑");
        ASSERT_EQ(记录->时刻.size(), 1u);
        EXPECT_NEAR(记录->时刻[0] - 开始, 0.4, 0.04);
        动画->set_bool("追击", false);
        step(20);
        EXPECT_EQ(动画->current_state(), "行走");
        动画->set_bool("移动", false);
        step(20);
        EXPECT_EQ(动画->current_state(), "待机");
    }
}

TEST_F(动画行为测试, 幸存者攻击从头播放在命中时刻触发并回到待机或行走) {
    生成("骷髅");
    Object* 右臂 = 根->find_child(模::关节::右臂);
    Quat 待机臂 = 右臂->local_rotation();
    double 开始 = Time::time();
    // play enters the attack directly, without a flag or trigger, so the time can be taken right
    // before it.
    动画->play("攻击");
    直到离开("攻击", 2.0);
    EXPECT_NEAR(Time::time() - 开始, 0.6, 0.04);
    ASSERT_EQ(记录->时刻.size(), 1u);
    EXPECT_NEAR(记录->时刻[0] - 开始, 0.25, 0.04);
    EXPECT_EQ(动画->next_state(), "待机");
    // The swing really moves the arm.
    动画->play("攻击");
    step(7); // the wind-up, arm raised
    // The arm hangs along its local -y. A rotated y above 0.5 puts it more than 30 degrees above
    // the horizontal, in its parent's frame.
    EXPECT_GT((右臂->local_rotation() * Vec3(0, -1, 0)).y, 0.5f);
    // The angle between two rotations is 2·acos(|dot|): a dot of 0.707 gives 90 degrees. The
    // absolute value is needed because q and -q are the same rotation, and the cap at 1 keeps
    // rounding from turning acos into NaN.
    EXPECT_GT(
        glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(右臂->local_rotation(), 待机臂))))),
        90.0f);
    // Lets the second swing run out before the flags are tried.
    step(60);
    动画->set_bool("移动", true);
    step(20);
    EXPECT_EQ(动画->current_state(), "行走");
    动画->set_bool("跳跃", true);
    step(20);
    EXPECT_EQ(动画->current_state(), "跳跃");
    动画->set_bool("跳跃", false);
    step(20);
    // 移动 stayed set through the jump, so landing leads back to walking.
    EXPECT_EQ(动画->current_state(), "行走");
}

} // namespace

namespace {

// A blow flinches the survivor and it goes back to its stance; a blow during a swing leaves the
// swing to reach its hit and no flinch follows it.
TEST_F(动画行为测试, 幸存者受击时抽身挥击中不被打断也不事后补播) {
    生成("骷髅");
    Object* 躯干 = 根->find_child(模::关节::躯干);
    Quat 站姿 = 躯干->local_rotation();
    模::播放受伤(*动画);
    step(4);
    ASSERT_EQ(动画->current_state(), "受伤");
    // Thrown back: the chest leans away from the facing.
    EXPECT_LT((躯干->local_rotation() * Vec3(0, 1, 0)).z, (站姿 * Vec3(0, 1, 0)).z - 0.15f);
    直到离开("受伤", 1.0);
    EXPECT_EQ(动画->next_state(), "待机");
    step(30);
    动画->set_bool("移动", true);
    step(20);
    ASSERT_EQ(动画->current_state(), "行走");
    模::播放受伤(*动画);
    step(4);
    EXPECT_EQ(动画->current_state(), "受伤");
    直到离开("受伤", 1.0);
    EXPECT_EQ(动画->next_state(), "行走");
    动画->set_bool("移动", false);
    step(30);

    double 开始 = Time::time();
    动画->play("攻击");
    step(3);
    模::播放受伤(*动画);
    // A trigger left set would wait out the swing and start a late flinch once it ended.
    EXPECT_FALSE(动画->trigger_set("受伤"));
    直到离开("攻击", 2.0);
    // Same length and hit time as an undisturbed swing, so the blow neither cut it short nor
    // restarted it.
    EXPECT_NEAR(Time::time() - 开始, 0.6, 0.04);
    ASSERT_EQ(记录->时刻.size(), 1u);
    EXPECT_NEAR(记录->时刻[0] - 开始, 0.25, 0.04);
    step(30);
    EXPECT_EQ(动画->current_state(), "待机");
}

// The character's watcher: a blow from anywhere flinches, hunger's trickle and the first frame's
// loaded health do not.
TEST_F(动画行为测试, 受伤动作只在一次明显掉血时抽身) {
    // Filled inside the load callback and used after it, hence the capture by reference. The
    // figure is put together by hand here because the watcher needs the attributes beside it; 记录
    // stays null, as no attack is played.
    玩家属性* 属性 = nullptr;
    load("受伤场景", [&] {
        根 = engine().create("骷髅");
        模::构建幸存者模型(根);
        动画 = 模::装上动画(根, "骷髅");
        属性 = 根->add_component<玩家属性>();
        属性->最大生命 = 100;
        属性->生命值 = 100;
        根->add_component<模::受伤动作>();
    });
    // Gives the watcher frames at full health before the first loss.
    step(2);
    // Written straight to the field, so the watcher has to notice the change in the value itself.
    // The loss of 0.3 and the blow of 1.0 below bracket its threshold.
    属性->生命值 -= 0.3f; // hunger-sized
    step(6);
    EXPECT_EQ(动画->current_state(), "待机");
    属性->受伤(1.0f); // the least a creature deals
    step(6);
    EXPECT_EQ(动画->current_state(), "受伤");
}

} // namespace
