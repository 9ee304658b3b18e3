// The canvas and light registries answer what a walk over every object answered: the enabled
// components on active scene objects, in creation order, with templates, inactive parents,
// disabled components, clones and destroyed objects sorted out, also while a scene is built.
#include <algorithm>

#include "support/Harness.h"
#include "平台/render/Light.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/UiSystem.h"

using namespace 平台;

namespace {

class RegistryTest : public 测试::EngineTest {};

// What UiSystem::canvases answered before the registry: a scan with the layer rules.
std::vector<Canvas*> scanned_layers() {
    std::vector<Canvas*> out;
    for (Canvas* c : engine().find_components<Canvas>()) {
        bool nested = false;
        for (const Object* p = c->object().parent(); p; p = p->parent())
            if (p->get_component<Canvas>()) nested = true;
        if (c->enabled() && (c->override_sorting() || !nested)) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sort_order() < b->sort_order(); });
    return out;
}
Light* scanned_first_light() {
    for (Light* l : engine().find_components<Light>())
        if (l->enabled()) return l;
    return nullptr;
}

Canvas* canvas(const char* name, int sort, Object* parent = nullptr, bool override_sorting = false) {
    Object* o = engine().create(name, parent);
    RectTransform::of(*o);
    auto* c = o->add_component<Canvas>();
    c->set_sort_order(sort);
    c->set_override_sorting(override_sorting);
    return c;
}

TEST_F(RegistryTest, CanvasesAndFirstLightMatchAScanThroughChanges) {
    Canvas* hud = canvas("界面", 0);
    Canvas* top = canvas("顶层", 5);
    Canvas* same = canvas("同层", 0);                           // ties keep creation order
    canvas("嵌套", 9, &hud->object());                          // part of its parent
    Canvas* dialog = canvas("对话框", 3, &hud->object(), true); // a layer of its own
    Object* off = engine().create("隐藏父级");
    canvas("隐藏", 1, off);
    off->set_active(false);
    Canvas* disabled = canvas("停用", 2);
    disabled->set_enabled(false);
    Object* tpl = engine().create_template("模板画布");
    RectTransform::of(*tpl);
    tpl->add_component<Canvas>()->set_sort_order(-1);
    Object* sun_a = engine().create("太阳甲");
    Light* a = sun_a->add_component<Light>();
    Object* sun_b = engine().create("太阳乙");
    sun_b->add_component<Light>();

    auto same_answers = [&](const char* when) {
        EXPECT_EQ(UiSystem::get().canvases(), scanned_layers()) << when;
        EXPECT_EQ(Light::first(), scanned_first_light()) << when;
    };
    same_answers("first build");
    ASSERT_EQ(UiSystem::get().canvases(), (std::vector<Canvas*>{hud, same, dialog, top}));

    off->set_active(true);
    disabled->set_enabled(true);
    a->set_enabled(false);
    same_answers("after reactivation");
    Object* clone = engine().instantiate(tpl); // a clone is a scene canvas
    top->set_sort_order(7);
    same_answers("after a clone and a new sort order");
    EXPECT_EQ(UiSystem::get().canvases().front(), clone->get_component<Canvas>());
    engine().destroy(&hud->object());
    engine().destroy(sun_b);
    step();
    same_answers("after destruction");
    EXPECT_EQ(Light::first(), nullptr);
}

TEST_F(RegistryTest, FirstLightIsFoundWhileTheSceneIsBuilt) {
    Light* seen = nullptr;
    load("场景", [&] {
        engine().create("太阳")->add_component<Light>();
        seen = Light::first(); // the game scene's controls ask this before the builder returns
    });
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen, Light::first());
}

} // namespace
