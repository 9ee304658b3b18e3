// F11 on a bare X server (no window manager, so nobody honours a full-screen request): the
// window really comes to fill the display and goes back to its size, and the frame is laid out at
// the size the X server gives the window each way, never at a size only asked for.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/Engine.h"
#include "平台/Order.h"
#include "平台/input/Input.h"
#include "平台/render/Screen.h"
#include "平台/text/Font.h"
#include "平台/internal/window/Window.h"
#include "平台/window/WindowModule.h"
#include "平台/window/XvfbDisplay.h"

namespace {

constexpr int kServerW = 1600, kServerH = 900, kWindowW = 800, kWindowH = 600;
const char* const kTitle = "林野求生 全屏测试";

class FullscreenWindowTest : public 测试::EngineTest {
  protected:
    static void SetUpTestSuite() {
        std::string why;
        xvfb_ = 平台::XvfbDisplay::start(kServerW, kServerH, why).release();
        if (!xvfb_) skip_reason_ = "no X server could be started (" + why + ")";
    }
    static void TearDownTestSuite() {
        delete xvfb_;
        xvfb_ = nullptr;
    }
    void TearDown() override {
        EngineTest::TearDown();
        平台::Screen::set(平台::Screen::kDefaultWidth, 平台::Screen::kDefaultHeight);
    }
    // The window's size as the X server has it, read by the X tools rather than by the game.
    static std::pair<int, int> real_size() {
        std::FILE* p = popen("xwininfo -name '林野求生 全屏测试' 2>/dev/null", "r");
        if (!p) return {0, 0};
        int w = 0, h = 0;
        char line[256];
        while (std::fgets(line, sizeof line, p)) {
            std::sscanf(line, "  Width: %d", &w);
            std::sscanf(line, "  Height: %d", &h);
        }
        pclose(p);
        return {w, h};
    }
    void press_f11() {
        平台::Input::get().inject_key(平台::Key::F11, true);
        step();
        平台::Input::get().inject_key(平台::Key::F11, false);
        step(3);
    }
    // The size of the frame the window module last drew.
    static std::pair<int, int> drawn(const 平台::WindowModule& m) {
        int w = 0, h = 0;
        m.read_frame(w, h);
        return {w, h};
    }
    static std::pair<int, int> laid_out() {
        EXPECT_EQ(平台::Input::get().screen_width(), 平台::Screen::width());
        EXPECT_EQ(平台::Input::get().screen_height(), 平台::Screen::height());
        return {平台::Screen::width(), 平台::Screen::height()};
    }

    static inline 平台::XvfbDisplay* xvfb_ = nullptr;
    static inline std::string skip_reason_;
};

TEST_F(FullscreenWindowTest, F11InAndOutLaysTheFrameOutAtTheWindowsRealSize) {
    if (!xvfb_) GTEST_SKIP() << skip_reason_;
    if (std::system("command -v xwininfo > /dev/null 2>&1") != 0) GTEST_SKIP() << "xwininfo is not installed";
    平台::Font* font = 平台::Font::game_font();
    ASSERT_NE(font, nullptr) << 平台::Font::missing_font_message();
    std::string error;
    auto window = 平台::Window::open(kTitle, kWindowW, kWindowH, error);
    ASSERT_NE(window, nullptr) << error;
    auto m = std::make_shared<平台::WindowModule>(std::move(window), font);
    ASSERT_TRUE(m->init());
    engine().add_module(m, 平台::ModuleOrder::Window);
    step(2);
    ASSERT_EQ(real_size(), std::pair(kWindowW, kWindowH));
    EXPECT_EQ(laid_out(), real_size());

    press_f11();
    EXPECT_EQ(real_size(), std::pair(kServerW, kServerH)) << "the window fills the display";
    EXPECT_EQ(laid_out(), real_size());
    EXPECT_EQ(drawn(*m), real_size());

    press_f11();
    EXPECT_EQ(real_size(), std::pair(kWindowW, kWindowH)) << "and has its own size back";
    EXPECT_EQ(laid_out(), real_size());
    EXPECT_EQ(drawn(*m), real_size());
}

} // namespace
