// The application events: handlers called before quitting and when the app goes to the background,
// and the window layer turning SDL's background events into one notification per trip.
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "support/WindowTest.h"
#include "平台/Engine.h"
#include "平台/render/Screen.h"
#include "平台/text/Font.h"
#include "平台/internal/window/Window.h"
#include "平台/window/WindowModule.h"
#include "平台/window/XvfbDisplay.h"

using namespace 平台;

namespace {

using AppEvent = Engine::AppEvent;

// Registers handlers that count or record their calls, then raises events in two ways. The
// AppEventTest cases call notify_app_event directly and check the result at once, as handlers run
// inside that call. The window case puts SDL events in the queue, where they wait until step lets
// the window layer turn them into notifications.
class AppEventTest : public 测试::EngineTest {};

TEST_F(AppEventTest, HandlersRunInOrderUntilRemovedAndAFaultStopsNoOther) {
    std::vector<std::string> calls;
    // Only this id is kept, because only this handler is removed later.
    const auto a = engine().add_app_event_handler(
        [&](AppEvent e) { calls.push_back(e == AppEvent::Quit ? "a:quit" : "a:background"); });
    engine().add_app_event_handler([&](AppEvent) {
        calls.push_back("b");
        // Thrown after the call is recorded, so the list shows both that b ran and that c still
        // followed.
        throw std::runtime_error("broken");
    });
    engine().add_app_event_handler([&](AppEvent) { calls.push_back("c"); });

    engine().notify_app_event(AppEvent::Background);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:background", "b", "c"}));
    EXPECT_TRUE(logged("broken"));

    calls.clear();
    engine().remove_app_event_handler(a);
    engine().notify_app_event(AppEvent::Quit);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "c"}));
}

TEST_F(AppEventTest, AHandlerRemovedByAnEarlierOneIsNotCalled) {
    int later_calls = 0;
    // Declared before the first handler, which captures it by reference: the id it must remove
    // exists only once the second handler is registered.
    std::uint64_t later = 0;
    engine().add_app_event_handler([&](AppEvent) { engine().remove_app_event_handler(later); });
    later = engine().add_app_event_handler([&](AppEvent) { ++later_calls; });
    engine().notify_app_event(AppEvent::Quit);
    EXPECT_EQ(later_calls, 0);
}

class WindowAppEventTest : public 测试::WindowTest<320, 240> {
  protected:
    static void push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative value on error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

TEST_F(WindowAppEventTest, OneNotificationForEachTripToTheBackground) {
    int background = 0;
    engine().add_app_event_handler([&](AppEvent e) {
        if (e == AppEvent::Background) ++background;
    });
    // Both halves of the pair are queued before one step, and must still count as one trip.
    push(SDL_APP_WILLENTERBACKGROUND);
    push(SDL_APP_DIDENTERBACKGROUND);
    step();
    EXPECT_EQ(background, 1);
    step(3);
    EXPECT_EQ(background, 1);

    // Returning to the foreground notifies nobody, but it lets the next trip count again.
    push(SDL_APP_WILLENTERFOREGROUND);
    push(SDL_APP_DIDENTERFOREGROUND);
    step();
    EXPECT_EQ(background, 1);
    // Some systems send only the second of the pair.
    push(SDL_APP_DIDENTERBACKGROUND);
    step();
    EXPECT_EQ(background, 2);
}

} // namespace
