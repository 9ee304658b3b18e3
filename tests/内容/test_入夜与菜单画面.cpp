// Where the dusk warning and the menu's continue button land in the rendered frame of a real
// window: the pixels are read back and checked inside and around the rectangles the layout gave.
// Also: the orbiting menu draws every frame, and not at all while its window is hidden.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "内容/场景.h"
#include "平台/Preferences.h"
#include "平台/input/Input.h"
#include "平台/render/Camera.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Text.h"
#include "平台/ui/UiSystem.h"
#include "support/WindowTest.h"
#include "脚本/UI/入夜提醒.h"
#include "脚本/UI/菜单UI.h"
#include "脚本/UI/首个目标提示.h"
#include "脚本/存储/数据链接.h"
#include "脚本/存储/新游戏.h"
#include "脚本/时间与季节系统/时间与季节系统.h"

namespace {

using 平台::UiRect;
using 颜色 = glm::ivec3;

// The banner's dark red (0.30, 0.08, 0.04 at 0.92 over the world) and its warm yellow words.
bool 横幅底(颜色 c) {
    return c.r >= 60 && c.r <= 105 && c.g <= 48 && c.b <= 42 && c.r - c.g >= 30;
}
bool 横幅字(颜色 c) {
    return c.r >= 200 && c.g >= 160 && c.b <= 170;
}
// Either, or a blend of the two at a glyph's edge: red well above green, blue under both.
bool 横幅色(颜色 c) {
    return c.r >= 60 && c.r - c.g >= 28 && c.b <= c.g + 10;
}
// The goal line's near-black green.
bool 目标底(颜色 c) {
    return c.r <= 30 && c.g <= 40 && c.b <= 30 && c.g >= c.r;
}

template <int W, int H> class 画面测试 : public 测试::WindowTest<W, H> {
  protected:
    struct 帧 {
        int 宽 = 0, 高 = 0;
        std::vector<std::uint8_t> 像素; // rows top first
        // The pixel at x, y counted from the bottom (as the UI's rectangles are).
        颜色 取(int x, int y) const {
            const std::size_t i = (static_cast<std::size_t>(高 - 1 - y) * 宽 + x) * 4;
            return {像素[i], 像素[i + 1], 像素[i + 2]};
        }
        // The share of the rectangle's pixels (a margin of 3 inside each edge) that pass.
        float 比例(const UiRect& r, const std::function<bool(颜色)>& 是) const {
            int n = 0, 总 = 0;
            for (int y = static_cast<int>(r.min.y) + 3; y < static_cast<int>(r.max.y) - 3; ++y)
                for (int x = static_cast<int>(r.min.x) + 3; x < static_cast<int>(r.max.x) - 3; ++x) {
                    if (x < 0 || y < 0 || x >= 宽 || y >= 高) continue;
                    n += 是(取(x, y));
                    ++总;
                }
            return 总 ? static_cast<float>(n) / 总 : 0.0f;
        }
        int 个数(const UiRect& r, const std::function<bool(颜色)>& 是) const {
            const int 面积 = static_cast<int>((r.max.x - r.min.x - 6) * (r.max.y - r.min.y - 6));
            return static_cast<int>(比例(r, 是) * 面积 + 0.5f);
        }
    };

    平台::Engine& 引擎() { return 平台::engine(); }
    void 进入游戏(int 目标进度) {
        平台::Preferences::set_int("存档", 0);
        平台::Preferences::set_int(首个目标提示::k偏好键, 目标进度);
        this->load("游戏场景", [] {
            平台::engine().create("新游戏")->add_component<新游戏>();
            内容::构建游戏场景();
        });
        this->step(3);
    }
    void 打开菜单(bool 有存档) {
        平台::Preferences::set_int("存档", 有存档 ? 1 : 0);
        内容::注册场景();
        引擎().load_scene_now("菜单场景");
        this->step(3);
    }
    平台::Object* 找(const std::string& 路径) {
        auto* o = 引擎().find_by_path("画布/" + 路径);
        EXPECT_NE(o, nullptr) << 路径;
        return o;
    }
    UiRect 矩形(const std::string& 路径) {
        平台::UiSystem::get().layout();
        return 找(路径)->template get_component<平台::RectTransform>()->world_rect();
    }
    帧 拍() {
        帧 f;
        f.像素 = this->module_->read_frame(f.宽, f.高);
        EXPECT_EQ(f.宽, W);
        EXPECT_EQ(f.高, H);
        return f;
    }
    static bool 在屏内(const UiRect& r) {
        return r.min.x >= 0 && r.min.y >= 0 && r.max.x <= W && r.max.y <= H;
    }
    static bool 相交(const UiRect& a, const UiRect& b) {
        return std::min(a.max.x, b.max.x) > std::max(a.min.x, b.min.x) &&
               std::min(a.max.y, b.max.y) > std::max(a.min.y, b.min.y);
    }
    void 点(glm::vec2 p) {
        auto& in = 平台::Input::get();
        in.inject_mouse_move(p);
        in.inject_mouse_button(0, true);
        this->step();
        in.inject_mouse_button(0, false);
        this->step();
    }

    void 黄昏横幅落在目标行下方() {
        this->进入游戏(0);
        auto* 钟 = 数据链接::单列->时间与季节系统.get();
        ASSERT_NE(钟, nullptr);
        钟->设置时间(1, 3, 1, 17, 29);
        this->step(2);
        const UiRect 横幅 = this->矩形("入夜提醒/横幅"), 目标 = this->矩形("首个目标提示");
        ASSERT_TRUE(this->在屏内(横幅))
            << 横幅.min.x << "," << 横幅.min.y << " " << 横幅.max.x << "," << 横幅.max.y;
        EXPECT_FALSE(this->相交(横幅, 目标));
        EXPECT_GT(目标.min.y, 横幅.max.y) << "the banner hangs below the goal line";
        const auto 之前 = this->拍();
        EXPECT_LT(之前.比例(横幅, 横幅底), 0.05f) << "before 17:30 the world shows there";

        this->step_seconds(1.5);
        ASSERT_TRUE(this->找("入夜提醒/横幅")->active_self());
        const std::string 话 = this->找("入夜提醒/横幅/文本")->template get_component<平台::Text>()->text();
        EXPECT_EQ(话.rfind("天快黑了！", 0), 0u) << 话;
        const auto 之后 = this->拍();
        EXPECT_GT(之后.比例(横幅, 横幅色), 0.97f) << "the banner covers its rectangle";
        EXPECT_GT(之后.比例(横幅, 横幅底), 0.7f);
        EXPECT_GT(之后.个数(横幅, 横幅字), 400) << "its words are drawn in it";
        // The words stay inside: the rows just above and below the banner show none of its red.
        const UiRect 上边{{横幅.min.x, 横幅.max.y + 2}, {横幅.max.x, 横幅.max.y + 10}};
        const UiRect 下边{{横幅.min.x, 横幅.min.y - 10}, {横幅.max.x, 横幅.min.y - 2}};
        EXPECT_LT(之后.比例(上边, 横幅底), 0.05f);
        EXPECT_LT(之后.比例(下边, 横幅底), 0.05f);
        EXPECT_GT(之后.比例(目标, 目标底), 0.5f) << "the goal line is still whole above it";
        EXPECT_LT(之后.比例(目标, 横幅色), 0.01f);
    }
};

using 宽屏 = 画面测试<1280, 720>;
using 竖屏 = 画面测试<720, 1280>;

TEST_F(宽屏, 黄昏提醒的横幅画在目标行下方) {
    黄昏横幅落在目标行下方();
}
TEST_F(竖屏, 黄昏提醒的横幅画在目标行下方) {
    黄昏横幅落在目标行下方();
}

// The live buttons' green (0.28, 0.36, 0.24) and the greyed-out continue (0.30, 0.31, 0.30).
bool 绿钮(颜色 c) {
    return c.g - c.r >= 14 && c.g - c.b >= 18 && c.g >= 70 && c.g <= 110;
}
bool 灰钮(颜色 c) {
    return std::abs(c.r - c.g) <= 6 && std::abs(c.g - c.b) <= 6 && c.r >= 65 && c.r <= 95;
}
bool 白字(颜色 c) {
    return c.r >= 235 && c.g >= 235 && c.b >= 235;
}

TEST_F(宽屏, 没有存档时继续游戏是灰的按下说没有可以继续的存档) {
    打开菜单(false);
    const UiRect 开始 = 矩形("开始游戏按钮"), 继续 = 矩形("继续游戏按钮");
    auto 画面 = 拍();
    EXPECT_GT(画面.比例(开始, [](颜色 c) { return 绿钮(c) || c.r > 120; }), 0.97f);
    EXPECT_GT(画面.比例(继续, [](颜色 c) { return 灰钮(c) || c.r > 100; }), 0.97f) << "grey, not green";
    EXPECT_LT(画面.比例(继续, 绿钮), 0.01f);
    EXPECT_GT(画面.个数(开始, 白字), 150) << "a live label is white";
    EXPECT_EQ(画面.个数(继续, 白字), 0) << "the greyed label is dim";

    // The pointer over it does not light it up; a press through the real input says why.
    平台::Input::get().inject_mouse_move(继续.center());
    step(2);
    EXPECT_LT(拍().比例(继续, 绿钮), 0.01f);
    点(继续.center());
    ASSERT_TRUE(找("游戏提示")->active_self());
    EXPECT_EQ(找("游戏提示/文本")->get_component<平台::Text>()->text(), 菜单UI::k没有存档提示);
    const UiRect 提示 = 矩形("游戏提示"), 提示字 = 矩形("游戏提示/文本");
    EXPECT_TRUE(在屏内(提示));
    画面 = 拍();
    EXPECT_GT(
        画面.比例(提示, [](颜色 c) { return (c.r <= 26 && c.g <= 26 && c.b <= 26) || c.r > 100 || 绿钮(c); }),
        0.97f)
        << "the prompt box stands over the menu";
    EXPECT_GT(画面.个数(提示字, 白字), 300) << "its words are drawn";
    EXPECT_FALSE(找("背景")->active_self()) << "nothing loads";
}

TEST_F(宽屏, 有存档时继续游戏和开始游戏一样是绿的) {
    打开菜单(true);
    // The pointer off the buttons (the X server starts it in the middle, over continue).
    平台::Input::get().inject_mouse_move({5, 5});
    step(2);
    const auto 画面 = 拍();
    EXPECT_GT(画面.比例(矩形("继续游戏按钮"), [](颜色 c) { return 绿钮(c) || c.r > 120; }), 0.97f);
    EXPECT_GT(画面.个数(矩形("继续游戏按钮"), 白字), 150);
}

TEST_F(宽屏, 菜单背后的林子在转而窗口隐藏时不画) {
    打开菜单(false);
    auto* 摄像机 = 平台::Camera::main();
    ASSERT_NE(摄像机, nullptr) << "the menu looks at the world";
    // The forest is drawn behind the buttons: the band left of them is not the old flat panel.
    const UiRect 左边{{40, 200}, {400, 520}};
    auto 一 = 拍();
    EXPECT_LT(一.比例(左边, [](颜色 c) { return std::abs(c.r - 26) <= 3 && std::abs(c.g - 41) <= 3; }), 0.2f);
    const 平台::Vec3 原处 = 摄像机->object().position();
    const int 画过 = module_->frames_drawn();
    step(30);
    EXPECT_EQ(module_->frames_drawn() - 画过, 30) << "a moving view is drawn every frame";
    EXPECT_GT(glm::length(摄像机->object().position() - 原处), 0.1f) << "the camera circles";
    const auto 二 = 拍();
    int 变了 = 0;
    for (std::size_t i = 0; i < 一.像素.size(); i += 4 * 97)
        变了 += 一.像素[i] != 二.像素[i] || 一.像素[i + 1] != 二.像素[i + 1];
    EXPECT_GT(变了, 100) << "the picture behind the buttons moved";

    测试::set_window_shown(*module_, false);
    step(2);
    const int 隐藏时 = module_->frames_drawn();
    const int 跳过 = module_->frames_out_of_sight();
    step(30);
    EXPECT_EQ(module_->frames_drawn(), 隐藏时) << "nothing is drawn while hidden";
    EXPECT_EQ(module_->frames_out_of_sight() - 跳过, 30);

    测试::set_window_shown(*module_, true);
    step(3);
    EXPECT_GE(module_->frames_drawn() - 隐藏时, 2) << "drawn again once shown";
}

} // namespace
