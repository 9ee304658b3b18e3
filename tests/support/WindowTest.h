#pragma once
// A real window on a private X server for the engine's windowed tests: one server per suite, a window of
// W×H with the game font and the window module per test, skipped with the reason where no server starts.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/Harness.h"
#include "平台/Order.h"
#include "平台/render/Screen.h"
#include "平台/window/WindowModule.h"
#include "平台/window/XvfbDisplay.h"

namespace 测试 {

// The window module over a new window of w×h with the game font, ready to draw; none with the
// reason in error. Built in WindowTest.cpp, the only part of the support that sees SDL.
std::shared_ptr<平台::WindowModule> open_window_module(int w, int h, std::string& error);
// Hides or shows the window as the system would (a minimised or covered game).
void set_window_shown(平台::WindowModule& module, bool shown);

template <int W, int H> class WindowTest : public EngineTest {
  protected:
    static constexpr int kW = W, kH = H;

    static void SetUpTestSuite() {
        std::string why;
        xvfb_ = 平台::XvfbDisplay::start(W, H, why).release();
        if (!xvfb_) skip_reason_ = "no X server could be started (" + why + ")";
    }
    static void TearDownTestSuite() {
        delete xvfb_;
        xvfb_ = nullptr;
    }
    void SetUp() override {
        EngineTest::SetUp();
        if (!xvfb_) GTEST_SKIP() << skip_reason_;
        std::string error;
        auto m = open_window_module(W, H, error);
        ASSERT_NE(m, nullptr) << error;
        module_ = m.get();
        平台::engine().add_module(m, 平台::ModuleOrder::Window);
    }
    void TearDown() override {
        EngineTest::TearDown(); // the engine reset closes the window
        平台::Screen::set(平台::Screen::kDefaultWidth, 平台::Screen::kDefaultHeight);
    }

    static inline 平台::XvfbDisplay* xvfb_ = nullptr;
    static inline std::string skip_reason_;
    平台::WindowModule* module_ = nullptr;
};

} // namespace 测试
