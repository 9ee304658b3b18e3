// The first presented frame of a scene loaded in the background: its start hooks have already run,
// so what they hide (or destroy) never reaches the screen.
#include <algorithm>

#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/input/Input.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/UiSystem.h"

using namespace 平台;

namespace {

// Hides its object on start, as a HUD hides panels that must not show until they are asked for.
class HideOnStart : public Behaviour<HideOnStart> {
  public:
    void on_start() override { object().set_active(false); }
};

// Destroys its object on start, as a second single-instance manager does.
class DestroyOnStart : public Behaviour<DestroyOnStart> {
  public:
    void on_start() override { Engine::get().destroy(&object()); }
};

// Records, at every present, the scene and the names of the objects in the UI draw list.
class PresentProbe : public Module {
  public:
    struct Frame {
        std::string scene;
        std::vector<std::string> drawn;
    };
    std::vector<Frame> frames;
    void present() override {
        std::vector<UiDrawItem> items;
        UiSystem::get().collect_draw_list(items);
        Frame f{Engine::get().current_scene(), {}};
        for (auto& i : items)
            f.drawn.push_back(i.object->name());
        frames.push_back(std::move(f));
    }
};

class SceneFirstFrameTest : public 测试::EngineTest {};

Object* panel(const char* name, Object* canvas) {
    auto* o = Engine::get().create(name, canvas);
    RectTransform::of(*o).set_size_delta({200, 100});
    o->add_component<Image>();
    return o;
}

TEST_F(SceneFirstFrameTest, NoFrameOfALoadedSceneIsPresentedBeforeItsStartPass) {
    UiSystem::get();
    auto probe = std::make_shared<PresentProbe>();
    engine().add_module(probe, ModuleOrder::Last);
    load("菜单", [] {
        auto* c = Engine::get().create("画布");
        c->add_component<Canvas>();
        panel("开始按钮", c);
    });
    engine().register_scene("游戏", [] {
        auto* c = Engine::get().create("画布");
        c->add_component<Canvas>();
        panel("血条", c);
        panel("死亡面板", c)->add_component<HideOnStart>();
        panel("多余的管理器", c)->add_component<DestroyOnStart>();
    });
    step(2);
    auto op = engine().load_scene("游戏");
    for (int i = 0; i < 20 && !op->done; ++i)
        step();
    ASSERT_TRUE(op->done);
    step();

    auto first = std::find_if(probe->frames.begin(), probe->frames.end(),
                              [](const PresentProbe::Frame& f) { return f.scene == "游戏"; });
    ASSERT_NE(first, probe->frames.end());
    EXPECT_EQ(first->drawn, (std::vector<std::string>{"血条"}));
    for (auto it = first; it != probe->frames.end(); ++it)
        EXPECT_EQ(it->drawn, (std::vector<std::string>{"血条"}));
    EXPECT_EQ(engine().find_by_name("多余的管理器"), nullptr);
}

} // namespace
