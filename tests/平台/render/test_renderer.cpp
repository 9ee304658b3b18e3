/*
 * Checks what renderers and lights hand to the drawing code: materials, the visible set, world
 * matrices and the environment derived from the sun. Renderers share a material until one of them
 * writes a colour, at which point that renderer gets a copy of its own. Membership of the visible
 * set follows both the object's active state and the renderer's enabled state. The environment is
 * computed from a light when asked for, so a test compares two snapshots taken before and after
 * changing that light.
 */
#include <algorithm>

#include "support/Harness.h"
#include "平台/mesh/MeshKit.h"
#include "平台/render/Environment.h"
#include "平台/render/Light.h"
#include "平台/render/Renderer.h"

using namespace 平台;

namespace {

class RendererTest : public 测试::EngineTest {
  protected:
    MeshPtr cube = std::make_shared<const MeshData>(MeshKit::box(Vec3(1.0f)));
    // Only pointer values are compared and r is never dereferenced, so the question can also be
    // put about a renderer whose object has been destroyed.
    bool listed(Renderer* r) {
        auto& v = Renderer::visible_set();
        return std::find(v.begin(), v.end(), r) != v.end();
    }
};

TEST_F(RendererTest, FirstColourWriteCopiesTheMaterialForThatRendererOnly) {
    Object* tpl = engine().create_template("木墙");
    auto shared = Material::make("木头", Vec4(0.6f, 0.4f, 0.2f, 1.0f));
    Renderer* tr = tpl->add_component<Renderer>(cube, shared);
    Object* a = engine().instantiate(tpl);
    Object* b = engine().instantiate(tpl);
    Renderer* ra = a->get_component<Renderer>();
    Renderer* rb = b->get_component<Renderer>();
    // Instances share the template's material, so they can be drawn as one group.
    EXPECT_EQ(ra->shared_material(), shared);
    EXPECT_EQ(rb->shared_material(), shared);

    ra->set_color(Vec4(0, 1, 0, 0.5f)); // green preview
    EXPECT_TRUE(ra->owns_material());
    EXPECT_NE(ra->shared_material(), shared);
    EXPECT_EQ(ra->get_color(), Vec4(0, 1, 0, 0.5f));
    EXPECT_EQ(ra->material_name(), "木头");
    // The template and the other instance must both be untouched: a write that reached the shared
    // material would tint all of them.
    for (Renderer* r : {tr, rb}) {
        EXPECT_EQ(r->shared_material(), shared);
        EXPECT_EQ(r->get_color(), Vec4(0.6f, 0.4f, 0.2f, 1.0f));
        EXPECT_FALSE(r->owns_material());
    }
    // Later writes reuse the renderer's own copy.
    auto own = ra->shared_material();
    ra->set_color(Vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(ra->shared_material(), own);
    EXPECT_EQ(ra->get_color(), Vec4(1, 0, 0, 0.5f));

    // A clone of a tinted renderer shares that tint until it writes its own.
    Object* c = engine().instantiate(a);
    Renderer* rc = c->get_component<Renderer>();
    EXPECT_EQ(rc->shared_material(), own);
    // Not owning the material is what makes the next write copy it, although the material was
    // itself a copy made for ra.
    EXPECT_FALSE(rc->owns_material());
    rc->set_color("_EmissionColor", Vec4(1.0f));
    EXPECT_NE(rc->shared_material(), own);
    // The new property went into rc's copy. Had it been written to the material both were sharing,
    // ra would now report it too.
    EXPECT_FALSE(ra->has_color("_EmissionColor"));
}

TEST_F(RendererTest, MaterialsWithoutMainColour) {
    auto plain = std::make_shared<Material>("地形");
    EXPECT_FALSE(plain->has_color("_Color"));
    EXPECT_EQ(plain->get_color("_Color"), Vec4(1.0f)); // white stands in
    Object* o = engine().create("地面");
    Renderer* r = o->add_component<Renderer>(cube, plain);
    EXPECT_FALSE(r->has_color());
    EXPECT_EQ(r->material_name(), "地形");
    // A renderer made without a material gets a white default one with "_Color".
    Renderer* d = engine().create("默认")->add_component<Renderer>();
    EXPECT_TRUE(d->has_color());
    EXPECT_EQ(d->get_color(), Vec4(1.0f));
    // Null does not leave the renderer without a material: it has a main colour again, which the
    // plain one lacked.
    r->set_shared_material(nullptr);
    EXPECT_TRUE(r->has_color());
}

TEST_F(RendererTest, VisibleSetFollowsActiveAndEnabledState) {
    Object* tpl = engine().create_template("石头");
    Renderer* tr = tpl->add_component<Renderer>(cube, nullptr);
    EXPECT_FALSE(listed(tr)); // templates are never drawn
    Object* o = engine().instantiate(tpl);
    Renderer* r = o->get_component<Renderer>();
    EXPECT_TRUE(listed(r));
    o->set_active(false);
    EXPECT_FALSE(listed(r));
    o->set_active(true);
    // The object is active at this point, so the renderer's own switch alone must take it off the
    // list.
    r->set_enabled(false);
    EXPECT_FALSE(listed(r));
    r->set_enabled(true);
    Object* other = engine().instantiate(tpl);
    Renderer* r2 = other->get_component<Renderer>();
    engine().destroy(o);
    // The destroyed object is checked after a frame has run, not straight after the destroy call.
    step();
    EXPECT_FALSE(listed(r));
    EXPECT_TRUE(listed(r2));
    // Only the second instance counts: the first is gone and the template was never listed.
    EXPECT_EQ(Renderer::visible_set().size(), 1u);
}

TEST_F(RendererTest, WorldMatrixFollowsParentMoves) {
    Object* parent = engine().create("角色");
    Object* arm = engine().create("手臂", parent);
    arm->set_local_position(Vec3(1, 0, 0));
    Renderer* r = arm->add_component<Renderer>(cube, nullptr);
    // Column 3 of a glm matrix holds the translation. Reading it before the parent moves also
    // gives the cache a value that can go stale.
    EXPECT_EQ(Vec3(r->world_matrix()[3]), Vec3(1, 0, 0));
    parent->set_position(Vec3(0, 5, 0)); // the animation moves parents, the cache must notice
    EXPECT_EQ(Vec3(r->world_matrix()[3]), Vec3(1, 5, 0));
}

TEST_F(RendererTest, SunDirectionAndSkyFollowTheLight) {
    Object* sun = engine().create("太阳");
    sun->set_rotation(glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0))); // forward turns to -y
    Light* l = sun->add_component<Light>();
    EXPECT_NEAR(l->direction().y, -1.0f, 1e-5f);
    EXPECT_EQ(Light::first(), l);

    Environment day = Environment::from(l);
    l->color = Vec4(0, 0, 1, 1); // night: blue at 0.1
    l->intensity = 0.1f;
    Environment night = Environment::from(l);
    // Sums the channels as a rough brightness, enough to compare two skies without fixing their
    // exact colours.
    auto lum = [](Vec3 c) { return c.r + c.g + c.b; };
    EXPECT_GT(lum(day.sky_color), 2.0f * lum(night.sky_color));
    EXPECT_GT(lum(day.ambient_sky), lum(night.ambient_sky));
    // Dark but readable: the ambient never drops to black.
    EXPECT_GT(lum(night.ambient_sky), 0.3f);
    // Radiance is colour times intensity: (0, 0, 1) · 0.1.
    EXPECT_EQ(night.sun_radiance, Vec3(0, 0, 0.1f));
    l->set_enabled(false);
    EXPECT_EQ(Light::first(), nullptr);
    EXPECT_FALSE(Environment::from(nullptr).has_sun);
}

} // namespace
