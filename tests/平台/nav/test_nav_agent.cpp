/*
 * Bakes a navigation mesh from a small generated floor and walks agents over it, checking routes,
 * distances, stopping, joining and leaving. HoledPlane supplies the floor triangles, leaving a gap
 * where the wall stands; NavTest loads that scene and bakes it before each of its tests, since
 * agents can only join a baked mesh. Tests then spawn agents, step the engine and read back
 * position, path state and remaining distance. The last test works without the fixture and
 * therefore resets the engine itself.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/nav/NavAgent.h"
#include "平台/nav/Navigation.h"

using namespace 平台;

namespace {

// A flat square of 1 m quads with rectangular holes cut out of it (the holes are walls).
class HoledPlane : public Behaviour<HoledPlane>, public NavGeometrySource {
  public:
    // A hole in the x/z plane. The comparisons are strict, so a point exactly on the edge counts
    // as outside, which lets an agent touch the wall's face without failing a test.
    struct Rect {
        float x0, z0, x1, z1;
        bool contains(float x, float z) const { return x > x0 && x < x1 && z > z0 && z < z1; }
    };
    // Half the side length in metres; 20 gives 40 quads a side, from -20 to 20.
    float half = 20.0f;
    float height = 0.0f;
    std::vector<Rect> holes;

    // Writes the whole vertex grid first, (n + 1) × (n + 1) points shared by neighbouring quads,
    // then two triangles for each quad that no hole covers. Vertices inside a hole stay in the
    // list unused, which keeps the index arithmetic regular.
    void append_nav_geometry(NavGeometry& out) const override {
        const int n = static_cast<int>(half * 2.0f);
        // Vertices are stored as three floats each. Starting from the count already in the list
        // keeps the indices right when something else was appended before.
        const int base = static_cast<int>(out.vertices.size() / 3);
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                out.vertices.push_back(-half + i);
                out.vertices.push_back(height);
                out.vertices.push_back(-half + j);
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // A quad is cut by its centre alone. For the wall, the centres at x = ±0.5 and z
                // from -11.5 to 11.5 fall inside, so 2 × 24 = 48 quads go.
                const float cx = -half + i + 0.5f, cz = -half + j + 0.5f;
                bool cut = false;
                for (auto& h : holes)
                    cut |= h.contains(cx, cz);
                if (cut) continue;
                const int a = base + j * (n + 1) + i, b = a + 1, c = a + (n + 1), d = c + 1;
                // Both triangles are wound so that their normals point up, toward +y.
                out.triangles.insert(out.triangles.end(), {a, c, b, b, c, d});
            }
    }
};

// The wall: 2 m thick across the middle, open beyond |z| = 12.
const HoledPlane::Rect kWall{-1.0f, -12.0f, 1.0f, 12.0f};

class NavTest : public 测试::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        load("导航", [this] {
            auto* ground = engine().create("地面")->add_component<HoledPlane>();
            ground->holes.push_back(kWall);
        });
        // The bake has to follow the load, because a scene switch drops the mesh.
        ASSERT_TRUE(Navigation::get().bake());
    }
    // The position is set before the component is added: the agent looks for the mesh as it is
    // added, so it would otherwise start from the object's default place.
    NavAgent* spawn(Vec3 at, const std::string& name = "代理") {
        auto* o = engine().create(name);
        o->set_position(at);
        return o->add_component<NavAgent>();
    }
    // Steps until the agent is within 0.5 of its goal along its path (or the time runs out).
    bool walk_until_arrived(NavAgent* a, double seconds, std::vector<Vec3>* track = nullptr) {
        // Sixty steps stand for one second, so 10 seconds allow 600 steps. The agent must be on
        // the mesh: one off it reports no pending path and a distance of 0, which would pass as
        // arrival.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            step();
            if (track) track->push_back(a->object().position());
            if (!a->path_pending() && a->remaining_distance() < 0.5f) return true;
        }
        return false;
    }
};

TEST_F(NavTest, WalksAroundTheWallToAGoalBehindIt) {
    auto* a = spawn({-6.0f, 0.0f, 0.0f});
    ASSERT_TRUE(a->on_mesh());
    ASSERT_TRUE(a->set_destination({6.0f, 0.0f, 0.0f}));
    std::vector<Vec3> track;
    bool turned_toward_travel = false;
    // At most 1200 steps. The distance is not consulted until two steps have run, so the walk is
    // under way before arrival can end the loop.
    for (int i = 0; i < 20 * 60 && !(i > 1 && a->remaining_distance() < 0.5f); ++i) {
        step();
        track.push_back(a->object().position());
        Vec3 v = a->velocity();
        v.y = 0.0f;
        // A dot product above 0.95 means facing within about 18 degrees of travel. The speed limit
        // keeps a nearly still agent, whose direction means little, out of the check.
        if (glm::length(v) > 1.0f && glm::dot(a->object().forward(), glm::normalize(v)) > 0.95f)
            turned_toward_travel = true;
    }
    ASSERT_FALSE(track.empty());
    EXPECT_LT(glm::length(track.back() - Vec3(6.0f, 0.0f, 0.0f)), 0.6f);
    float max_abs_z = 0.0f;
    for (auto& p : track) {
        EXPECT_FALSE(kWall.contains(p.x, p.z)) << "inside the wall at " << p.x << ", " << p.z;
        EXPECT_NEAR(p.y, 0.0f, 0.3f);
        max_abs_z = std::max(max_abs_z, std::fabs(p.z));
    }
    // Start and goal both have z = 0, so only a detour can raise this value.
    EXPECT_GT(max_abs_z, 12.0f) << "the way round passes the end of the wall";
    EXPECT_TRUE(turned_toward_travel);
}

TEST_F(NavTest, PathPendingThenRemainingDistanceShrinksAlongTheCorridorToArrival) {
    auto* a = spawn({-6.0f, 0.0f, 0.0f});
    ASSERT_TRUE(a->set_destination({6.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(a->path_pending());
    // The straight distance is 12, so even a direct estimate passes this bound.
    EXPECT_GT(a->remaining_distance(), 11.0f) << "a pending far request never reads as arrived";
    step();
    ASSERT_FALSE(a->path_pending());
    // Measured around the wall, not through it.
    float last = a->remaining_distance();
    // Round the wall's end the way is at least 13 + 2 + 13 = 28 m, against 12 m straight through.
    EXPECT_GT(last, 25.0f);
    int rises = 0;
    for (int s = 0; s < 20 && last >= 0.5f; ++s) {
        step(30);
        const float now = a->remaining_distance();
        // Small jitter of up to 0.05 between samples, half a second apart, is not a rise.
        if (now > last + 0.05f) ++rises;
        last = now;
    }
    EXPECT_EQ(rises, 0);
    EXPECT_LT(last, 0.5f);
    EXPECT_LT(glm::length(a->object().position() - Vec3(6.0f, 0.0f, 0.0f)), 0.6f);
}

TEST_F(NavTest, StoppedHaltsKeepingThePathAndResumingArrives) {
    // At z = -14 the way passes beyond the wall's end at -12: a straight 12 m walk.
    auto* a = spawn({-6.0f, 0.0f, -14.0f});
    ASSERT_TRUE(a->set_destination({6.0f, 0.0f, -14.0f}));
    step(60);
    a->set_stopped(true);
    // Read before any further step, so even a short glide after stopping would show.
    const Vec3 held = a->object().position();
    const float remaining = a->remaining_distance();
    step(60);
    EXPECT_LT(glm::length(a->object().position() - held), 1e-3f);
    EXPECT_FALSE(a->path_pending());
    EXPECT_NEAR(a->remaining_distance(), remaining, 1e-3f);
    EXPECT_EQ(a->destination(), Vec3(6.0f, 0.0f, -14.0f));
    a->set_stopped(false);
    EXPECT_TRUE(walk_until_arrived(a, 10.0));
}

TEST_F(NavTest, FrozenAtTimeScaleZero) {
    auto* a = spawn({-6.0f, 0.0f, -14.0f});
    ASSERT_TRUE(a->set_destination({6.0f, 0.0f, -14.0f}));
    step(20);
    const Vec3 held = a->object().position();
    // The time scale is global, so it is put back to 1 before the agent is expected to move again.
    Time::set_scale(0.0f);
    step(60);
    EXPECT_EQ(a->object().position(), held);
    Time::set_scale(1.0f);
    step(10);
    EXPECT_GT(glm::length(a->object().position() - held), 0.1f);
}

TEST_F(NavTest, NearestPointWithinASphere) {
    struct Case {
        Vec3 at;
        float radius;
        bool found;
    };
    // The mesh keeps 0.5 m (the agent radius) off the wall and the outer edge.
    const Case cases[] = {
        {{3.0f, 0.4f, 5.0f}, 1.0f, true},  // just above the floor
        {{3.0f, 3.0f, 5.0f}, 2.0f, false}, // 3 m up: outside a 2 m sphere although the box reaches
        {{3.0f, 3.0f, 5.0f}, 3.5f, true},
        {{0.0f, 0.0f, 0.0f}, 1.0f, false}, // in the wall, 1.5 m from walkable ground
        {{0.0f, 0.0f, 0.0f}, 2.0f, true},
        {{1.3f, 1.3f, 0.0f}, 1.0f, false},  // box corner reaches the mesh, the sphere does not
        {{60.0f, 0.0f, 0.0f}, 5.0f, false}, // far off the plane
    };
    // For the point at (1.3, 1.3, 0) the mesh starts at x = 1.5, so the distance is √(0.2² + 1.3²)
    // ≈ 1.32: outside the radius of 1, although a box of that reach would touch it.
    auto& nav = Navigation::get();
    for (auto& c : cases) {
        auto p = nav.nearest_point(c.at, c.radius);
        EXPECT_EQ(p.has_value(), c.found) << c.at.x << "," << c.at.y << "," << c.at.z << " r=" << c.radius;
        if (!p) continue;
        EXPECT_LE(glm::length(*p - c.at), c.radius + 1e-4f);
        EXPECT_NEAR(p->y, 0.0f, 0.25f);
        EXPECT_FALSE(kWall.contains(p->x, p->z));
    }
}

TEST_F(NavTest, AgentOffTheMeshWarnsOnceAndStaysInert) {
    auto* a = spawn({100.0f, 0.0f, 100.0f}, "远处的狼");
    EXPECT_FALSE(a->on_mesh());
    EXPECT_TRUE(a->inert());
    // The request is refused outright, so nothing is left pending.
    EXPECT_FALSE(a->set_destination({5.0f, 0.0f, 5.0f}));
    EXPECT_FALSE(a->path_pending());
    EXPECT_EQ(a->remaining_distance(), 0.0f);
    a->set_stopped(true);
    a->set_stopped(false);
    step(30);
    // Switching off and on makes the agent try to join again; the warning must still not repeat.
    a->object().set_active(false);
    a->object().set_active(true);
    step(30);
    EXPECT_EQ(a->object().position(), Vec3(100.0f, 0.0f, 100.0f));
    EXPECT_FALSE(a->path_pending());
    EXPECT_EQ(a->remaining_distance(), 0.0f);
    EXPECT_EQ(log_count("远处的狼 附近没有导航网格"), 1);
}

TEST_F(NavTest, AnAgentOffTheMeshForMoreThanFiveSecondsIsStrandedOncePerStay) {
    auto& nav = Navigation::get();
    spawn({-6.0f, 0.0f, 3.0f});
    auto* off = spawn({100.0f, 0.0f, 100.0f}, "远处的狼");
    // 4.9 s and then 0.2 s more bracket the five-second limit. The agent on the mesh never adds to
    // the counts.
    step_seconds(4.9);
    EXPECT_EQ(nav.stranded_now(), 0);
    step_seconds(0.2);
    EXPECT_EQ(nav.stranded_now(), 1);
    EXPECT_EQ(nav.stranded_total(), 1);
    // stranded_now() follows the present state, while stranded_total() keeps growing by one for
    // each stay.
    step_seconds(10);
    EXPECT_EQ(nav.stranded_total(), 1) << "one stay off the mesh counts once";
    // Put away (an idle pool object) it is nobody's concern; enabled off the mesh again, a new stay.
    off->object().set_active(false);
    EXPECT_EQ(nav.stranded_now(), 0);
    off->object().set_active(true);
    step_seconds(5.1);
    EXPECT_EQ(nav.stranded_total(), 2);
    // Enabled on the mesh, it is not stranded.
    off->object().set_active(false);
    // Moved while inactive, so that activation searches for the mesh from the new place.
    off->object().set_position({6.0f, 0.0f, 3.0f});
    off->object().set_active(true);
    step_seconds(6);
    EXPECT_TRUE(off->on_mesh());
    EXPECT_EQ(nav.stranded_now(), 0);
    EXPECT_EQ(nav.stranded_total(), 2);
}

TEST_F(NavTest, JoinsAtTheNearestPointOnActivationAndLeavesOnDeactivation) {
    // Starts 1.2 m above the floor and is put down on it during spawn, before any step.
    auto* a = spawn({-6.0f, 1.2f, 3.0f});
    EXPECT_TRUE(a->on_mesh());
    EXPECT_NEAR(a->object().position().y, 0.0f, 0.25f) << "put down on the mesh surface";
    a->object().set_active(false);
    EXPECT_FALSE(a->on_mesh());
    // The pool places an inactive object, then activates it.
    a->object().set_position({7.0f, 0.5f, -3.0f});
    a->object().set_active(true);
    ASSERT_TRUE(a->on_mesh());
    EXPECT_LT(glm::length(a->object().position() - Vec3(7.0f, 0.0f, -3.0f)), 0.3f);
    // Moved by hand while active: the agent follows the object.
    a->object().set_position({-6.0f, 0.0f, -14.0f});
    // No step runs between the move and this request, so the agent must already plan from the new
    // place.
    ASSERT_TRUE(a->set_destination({6.0f, 0.0f, -14.0f}));
    EXPECT_TRUE(walk_until_arrived(a, 10.0));
}

TEST_F(NavTest, AgentsBuiltWithTheSceneJoinWhenItIsBaked) {
    // Filled in while the scene is being built, before there is a mesh to join.
    NavAgent* a = nullptr;
    load("再来", [&] {
        // This floor has no holes, so the 6 m from x = 2 to x = -4 lead straight across where the
        // fixture's wall stood.
        engine().create("地面")->add_component<HoledPlane>();
        auto* o = engine().create("羊");
        o->set_position({2.0f, 0.4f, 2.0f});
        a = o->add_component<NavAgent>();
    });
    EXPECT_FALSE(Navigation::get().baked()) << "a scene switch drops the old mesh";
    EXPECT_FALSE(a->on_mesh());
    ASSERT_TRUE(Navigation::get().bake());
    EXPECT_TRUE(a->on_mesh());
    ASSERT_TRUE(a->set_destination({-4.0f, 0.0f, 2.0f}));
    EXPECT_TRUE(walk_until_arrived(a, 5.0));
    // Waiting for the first bake is not the same as being off the mesh, so it must not warn.
    EXPECT_FALSE(logged("附近没有导航网格"));
}

TEST(NavBake, NothingToWalkOnFailsWithALogLine) {
    Engine::reset();
    // Capture starts before the first bake, or its failure line would be missed.
    Log::begin_capture();
    auto& nav = Navigation::get();
    EXPECT_FALSE(nav.bake());
    EXPECT_FALSE(nav.baked());
    EXPECT_FALSE(nav.nearest_point({0.0f, 0.0f, 0.0f}, 5.0f).has_value());
    EXPECT_TRUE(Log::contains("导航网格烘焙失败"));
    NavGeometry bad;
    bad.vertices = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Nine floats make three vertices, so the valid indices are 0 to 2 and 7 is out of range.
    bad.triangles = {0, 1, 7};
    EXPECT_FALSE(nav.bake(bad));
    EXPECT_TRUE(Log::contains("索引越界"));
    Log::end_capture();
    Engine::reset();
}

} // namespace
