// The module order inside every frame step: by the place a module is added at, whatever order the
// modules were added in.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/Order.h"

using namespace 平台;

namespace {

// Records every step it takes part in as "label.step".
class StepProbe : public Module {
  public:
    // The probes of a test share one list by reference, so its order is the call order across
    // modules. The list must outlive them.
    StepProbe(std::vector<std::string>& calls, std::string label) : calls_(calls), label_(std::move(label)) {}
    void poll_input() override { note("poll"); }
    void physics_step(float) override { note("physics"); }
    void dispatch_ui() override {
        note("ui");
        if (on_dispatch) {
            // Moved out and cleared before the call, so the action runs once, and it stays alive
            // in f even if it sets on_dispatch anew.
            auto f = std::move(on_dispatch);
            on_dispatch = nullptr;
            f();
        }
    }
    void step_navigation(float) override { note("nav"); }
    void step_animation(float) override { note("anim"); }
    void present() override { note("present"); }
    void scene_unloaded() override { note("unloaded"); }
    void scene_loaded(const std::string&) override { note("loaded"); }
    void shutdown() override { note("shutdown"); }

    // Optional one-time action, run inside the UI step just after the step is noted. It lets a
    // test change the module list while the engine is walking it.
    std::function<void()> on_dispatch;

  private:
    void note(const char* step) { calls_.push_back(label_ + "." + step); }
    std::vector<std::string>& calls_;
    std::string label_;
};

class ModuleOrderTest : public 测试::EngineTest {
  protected:
    std::vector<std::string> calls;

    // The engine takes over the shared pointer. The returned raw pointer owns nothing and is good
    // only while the engine keeps the module.
    StepProbe* add(const std::string& label, ModuleOrder place) {
        auto m = std::make_shared<StepProbe>(calls, label);
        StepProbe* raw = m.get();
        engine().add_module(std::move(m), place);
        return raw;
    }
    // The labels that took the step, in call order.
    std::vector<std::string> took(const std::string& step) const {
        std::vector<std::string> out;
        // With the dot in front, "ui" finds "window.ui" but not "ui.poll", whose label is ui. The
        // size check in the loop keeps the subtraction from wrapping below zero for short entries.
        const std::string suffix = "." + step;
        for (const auto& c : calls)
            if (c.size() > suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(c.substr(0, c.size() - suffix.size()));
        return out;
    }
};

TEST_F(ModuleOrderTest, EveryStepCallsTheModulesByPlaceAndTiesByTheOrderAdded) {
    // Added out of order on purpose: the order of the accessors must not matter.
    add("animation", ModuleOrder::Animation);
    add("last", ModuleOrder::Last);
    add("window", ModuleOrder::Window);
    add("input", ModuleOrder::Input);
    add("physics", ModuleOrder::Physics);
    add("window2", ModuleOrder::Window);
    add("ui", ModuleOrder::Ui);
    // Loading a scene is what makes the "unloaded" and "loaded" entries. The explicit shutdown
    // below adds the last ones before the lists are compared.
    load("场景", [] {});
    engine().run_frame(0.02);
    engine().shutdown();

    // window comes before window2 because both have the same place and it was added first. The
    // comparison is exact, so a probe that missed a step or took it twice would fail too.
    const std::vector<std::string> order{"input", "ui", "window", "window2", "physics", "animation", "last"};
    for (const char* step :
         {"poll", "physics", "ui", "nav", "anim", "present", "unloaded", "loaded", "shutdown"}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(took(step), order);
    }
}

TEST_F(ModuleOrderTest, AModuleAddedDuringAStepJoinsItOnlyWhenItsPlaceIsStillToCome) {
    StepProbe* ui = add("ui", ModuleOrder::Ui);
    // Both modules are added while the UI step is under way. Input's place is already behind the
    // walk, Animation's is still ahead, so only "after" joins this step.
    ui->on_dispatch = [this] {
        add("before", ModuleOrder::Input);
        add("after", ModuleOrder::Animation);
    };
    step();
    EXPECT_EQ(took("ui"), (std::vector<std::string>{"ui", "after"}));
    // Presenting comes later in the same frame and walks the list from its start, so "before"
    // takes part by then.
    EXPECT_EQ(took("present"), (std::vector<std::string>{"before", "ui", "after"}));
    // The action is spent, so the second frame adds nothing and shows the settled order.
    calls.clear();
    step();
    EXPECT_EQ(took("ui"), (std::vector<std::string>{"before", "ui", "after"}));
}

} // namespace
