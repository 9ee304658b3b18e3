// Handles do not own their targets: components that refer to each other, through fields, button
// handlers, closures or suspended routines, are freed once destroyed; the memory stays readable for a
// few frames.
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/ui/Button.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Slider.h"

using namespace 平台;

namespace {

// The shapes that used to keep destroyed components alive.
class Panel : public Behaviour<Panel> {
  public:
    Handle<Button> button;
    Handle<Slider> slider;
    Handle<Panel> partner;
    std::vector<Handle<Panel>> others;
    std::function<void()> later; // a closure field capturing a handle to this panel
    int clicks = 0;

    // Reads button, slider and partner as they are at this moment, so it has to run after those
    // fields are set. Each handler captures a handle to the panel and tests it before counting, so
    // a handler that outlives its panel does nothing.
    void bind() {
        if (button)
            button->add_click_handler([me = self()] {
                if (me) ++me->clicks;
            });
        if (slider)
            slider->add_value_changed_handler([me = self()](float) {
                if (me) ++me->clicks;
            });
        // The panel stores a closure that refers back to the panel. If the capture owned its
        // target, this would be a cycle that keeps the panel alive for good.
        later = [me = self(), partner = partner] {};
    }
    // Never finishes: it waits for one frame after another, so a panel destroyed meanwhile leaves
    // a suspended coroutine that still holds the handle passed in.
    Routine hold(Handle<Panel> other) {
        for (;;) {
            co_await NextFrame();
            if (other) ++clicks;
        }
    }
};

enum class Shape { ButtonHandler, SliderHandler, MutualFields, HandleList, ClosureField, SuspendedRoutine };

class HandleTest : public 测试::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        load("场景", [] {});
    }
    // Frames after which a destroyed entity is surely freed.
    void past_readable_window() { step(static_cast<int>(Engine::kReadableFrames) + 2); }
};

TEST_F(HandleTest, DestroyedComponentsThatReferToEachOtherAreFreed) {
    const Shape shapes[] = {Shape::ButtonHandler, Shape::SliderHandler, Shape::MutualFields,
                            Shape::HandleList,    Shape::ClosureField,  Shape::SuspendedRoutine};
    for (Shape shape : shapes) {
        SCOPED_TRACE(static_cast<int>(shape));
        const auto before = Entity::live_count();
        // Weak pointers, so that watching an entity does not itself keep it alive.
        std::vector<std::weak_ptr<Entity>> watched;
        {
            Object* root = engine().create("面板");
            Object* child = engine().create("按钮", root);
            auto* a = root->add_component<Panel>();
            auto* b = child->add_component<Panel>();
            switch (shape) {
            case Shape::ButtonHandler:
                a->button = child->add_component<Button>();
                break;
            case Shape::SliderHandler: {
                auto* s = child->add_component<Slider>();
                s->set_fill_rect(&RectTransform::of(*root));
                a->slider = s;
                break;
            }
            case Shape::MutualFields:
                a->partner = b;
                b->partner = a;
                break;
            case Shape::HandleList:
                // The list of a holds a itself as well as b, which gives a self-reference and a
                // loop of two in one shape.
                a->others = {Handle<Panel>(a), Handle<Panel>(b)};
                b->others = {Handle<Panel>(a)};
                break;
            case Shape::ClosureField:
                a->partner = b;
                break;
            case Shape::SuspendedRoutine:
                a->start_routine(a->hold(Handle<Panel>(a)));
                break;
            }
            // Bound only after the switch has set the fields. In every shape b has neither button
            // nor slider, so for b this makes just the closure.
            a->bind();
            b->bind();
            // Lets frames pass before the destruction, so that the routine is already waiting
            // inside its loop when its panel goes.
            step(2);
            // The order matters: index 2 is a, which the check after the next frame reads. The
            // child's components are added below, so b is watched twice, which does no harm.
            for (Entity* e : std::initializer_list<Entity*>{root, child, a, b})
                watched.push_back(e->shared_entity());
            for (auto& c : child->components())
                watched.push_back(c);
            engine().destroy(root);
        }
        step();
        EXPECT_FALSE(watched[2].expired()) << "kept readable for a few frames";
        past_readable_window();
        for (std::size_t i = 0; i < watched.size(); ++i)
            EXPECT_TRUE(watched[i].expired()) << "entity " << i;
        // Compared with the count taken at the start of this same round, so a leak is reported
        // under the shape that caused it.
        EXPECT_EQ(Entity::live_count(), before);
        EXPECT_EQ(engine().routine_count(), 0u);
    }
}

TEST_F(HandleTest, TemplatesBoundToThemselvesAreFreedWithTheEngine) {
    // Drops the scene loaded in SetUp, so the count starts from a fresh engine. The template is
    // never destroyed by a call here; the second reset alone has to free it, although its panel
    // refers to itself through partner, the click handler and the closure.
    Engine::reset();
    const auto before = Entity::live_count();
    Object* t = engine().create_template("模板按钮");
    auto* p = t->add_component<Panel>();
    p->button = t->add_component<Button>();
    p->partner = p;
    p->bind();
    Handle<Panel> h(p);
    EXPECT_GT(Entity::live_count(), before);
    Engine::reset();
    EXPECT_EQ(h.raw(), nullptr);
    EXPECT_EQ(Entity::live_count(), before);
}

TEST_F(HandleTest, ADestroyedTargetStaysReadableForAFewFramesAndThenReadsAsNone) {
    Object* o = engine().create("木箱");
    Handle<Object> h(o);
    const Handle<Object> copy = h;
    const auto id = h.id();
    engine().destroy(o);
    EXPECT_TRUE(h) << "destruction waits for the end of the frame";
    step();
    EXPECT_FALSE(h);
    EXPECT_EQ(h.get(), nullptr);
    // The arrow checks the target and throws once it is destroyed, while raw() skips that check
    // and reaches the memory as long as it is kept.
    EXPECT_THROW(h->name(), Fault);
    ASSERT_NE(h.raw(), nullptr);
    EXPECT_EQ(h.raw()->name(), "木箱");
    // Together with the step above this makes kReadableFrames frames since the destruction was
    // requested, the last point at which the memory is expected; two more frames go past it.
    step(static_cast<int>(Engine::kReadableFrames) - 1);
    ASSERT_NE(h.raw(), nullptr) << "still kept";
    step(2);
    EXPECT_EQ(h.raw(), nullptr);
    EXPECT_THROW(h->name(), Fault);
    EXPECT_EQ(h.id(), id) << "the id outlives the memory";
    // A handle whose target is gone equals its copy and also equals null, so equality with null
    // does not mean that it never had a target.
    EXPECT_TRUE(h == copy);
    EXPECT_TRUE(h == nullptr);
}

TEST_F(HandleTest, DestroyedButtonsAndSlidersDropTheirHandlersAndIgnoreNewOnes) {
    Object* o = engine().create("控件");
    auto* fill = engine().create("填充", o);
    Handle<Button> button(o->add_component<Button>());
    Handle<Slider> slider(o->add_component<Slider>());
    // Shared with every handler, so its use count also shows whether any closure is still alive at
    // the end.
    auto calls = std::make_shared<int>(0);
    button->add_click_handler([calls] { ++*calls; });
    button->add_click_handler([calls] { ++*calls; });
    slider->add_value_changed_handler([calls](float) { ++*calls; });
    slider->set_fill_rect(&RectTransform::of(*fill));
    button->click();
    slider->set_value(0.5f);
    // Two click handlers and one slider handler, each called once.
    EXPECT_EQ(*calls, 3);
    engine().destroy(o);
    step();
    ASSERT_NE(button.raw(), nullptr);
    EXPECT_EQ(button.raw()->click_handler_count(), 0u);
    // Goes through raw() because the arrow would throw by now. The new handler must be refused, or
    // its closure would keep the counter alive.
    button.raw()->add_click_handler([calls] { ++*calls; });
    EXPECT_EQ(button.raw()->click_handler_count(), 0u);
    slider.raw()->add_value_changed_handler([calls](float) { ++*calls; });
    slider.raw()->set_value(0.9f); // its fill rectangle is gone with it
    button.raw()->click();
    EXPECT_EQ(*calls, 3);
    EXPECT_EQ(calls.use_count(), 1) << "no closure holds the counter any more";
}

} // namespace
