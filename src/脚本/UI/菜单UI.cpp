/*
 * Wires the menu's buttons and settings sliders at start, then keeps the slider labels in step
 * with the live values each frame. Settings go from a slider to the system they control and on to
 * the preferences, and are read back when the menu next starts. Starting and continuing both end
 * in 进入游戏场景, whose latch lets one load through. Whether a save exists is read from the shared 新游戏
 * object, which the confirmed new game also changes.
 */
#include "脚本/UI/菜单UI.h"

#include <algorithm>
#include <cmath>

#include "全局UI音效管理.h"
#include "平台/Format.h"
#include "平台/Log.h"
#include "平台/Preferences.h"
#include "平台/audio/Audio.h"
#include "平台/ui/Image.h"
#include "平台/ui/Slider.h"
#include "平台/ui/Text.h"
#include "平台/window/WindowModule.h"
#include "脚本/加载管理.h"
#include "脚本/存储/新游戏.h"

namespace {

// Looked up on every use and may be null, so each caller checks; the warning is written here once
// for all of them.
新游戏* 新游戏实例() {
    auto* 实例 = 新游戏::单列.get();
    if (!实例) 平台::Log::warn("菜单没有找到新游戏对象");
    return 实例;
}

平台::Text* 子级文本(平台::Object* 父级, const char* 路径) {
    auto* 对象 = 父级 ? 父级->find_child(路径) : nullptr;
    return 对象 ? 对象->get_component<平台::Text>() : nullptr;
}

} // namespace

float 菜单UI::应用主音量() {
    float 音量 = 平台::Preferences::get_float(k音量键, 1.0f);
    // Written as a negation so that NaN, which fails both comparisons, is also replaced by 1.
    if (!(音量 >= 0.0f && 音量 <= 1.0f)) {
        平台::Log::warn("主音量的存储值无效，按 1 处理");
        音量 = 1.0f;
    }
    平台::Audio::get().set_master_volume(音量);
    return 音量;
}

int 菜单UI::画面档(const 平台::RenderScale& 缩放) {
    if (缩放.automatic()) return k画面档数 - 1;
    // Counts steps up from the lowest scale: with steps of an eighth from a half, 0.75 gives 2.
    const float 档 = (缩放.scale() - 平台::RenderScale::kMin) / 平台::RenderScale::kStep;
    // Capped one below the last step, so a fixed scale, however large, is never shown as
    // automatic.
    return std::clamp(static_cast<int>(std::lround(档)), 0, k画面档数 - 2);
}

平台::RenderScale 菜单UI::档的画面缩放(int 档) {
    平台::RenderScale 缩放;
    // The inverse of 画面档: 5 or more is automatic, and anything below 0 is held to the lowest fixed
    // step.
    if (档 >= k画面档数 - 1)
        缩放.set_automatic();
    else
        缩放.set_fixed(平台::RenderScale::kMin +
                       static_cast<float>(std::max(档, 0)) * 平台::RenderScale::kStep);
    return 缩放;
}

std::string 菜单UI::画面缩放文本(const 平台::RenderScale& 缩放) {
    if (缩放.automatic()) return "自动";
    // Cut, not rounded, so the steps of an eighth read 87% and 62%.
    return std::to_string(static_cast<int>(缩放.scale() * 100.0f + 1e-3f)) + "%";
}

平台::RenderScale 菜单UI::当前画面缩放() {
    // A live window takes precedence over the stored text, which is parsed only when there is no
    // window.
    if (auto* 窗口 = 平台::WindowModule::instance()) return 窗口->render_scale();
    const std::string 文本 = 平台::Preferences::get_string(平台::WindowModule::kRenderScaleKey, "1");
    if (auto 缩放 = 平台::RenderScale::parse(文本)) return *缩放;
    平台::Log::warn("画面缩放的存储值无效（" + 文本 + "），按 100% 处理");
    return 平台::RenderScale{};
}

void 菜单UI::选择画面缩放(const 平台::RenderScale& 缩放) {
    平台::Log::info("画面清晰度改为 " + 画面缩放文本(缩放));
    // Without a window the scale is stored under the same key and in the text form that 当前画面缩放
    // parses.
    if (auto* 窗口 = 平台::WindowModule::instance())
        窗口->set_render_scale(缩放);
    else
        平台::Preferences::set_string(平台::WindowModule::kRenderScaleKey, 缩放.text());
}

void 菜单UI::on_start() {
    if (游戏提示) 游戏提示->set_active(false);
    if (背景) 背景->set_active(false);

    // The handlers hold a handle rather than this, and test it, so a click that comes after the
    // menu is destroyed does nothing.
    auto 自身 = self();
    if (开始游戏按钮)
        开始游戏按钮->add_click_handler([自身] {
            if (自身) 自身->开始游戏();
        });
    if (继续游戏按钮)
        继续游戏按钮->add_click_handler([自身] {
            if (自身) 自身->继续游戏();
        });
    if (游戏设置按钮)
        游戏设置按钮->add_click_handler([自身] {
            if (自身) 自身->游戏设置();
        });
    if (退出游戏按钮)
        退出游戏按钮->add_click_handler([自身] {
            if (自身) 自身->退出游戏();
        });

    auto* 实例 = 新游戏实例();
    平台::Slider* 滑动条 = nullptr;
    if (游戏设置面板)
        if (auto* 对象 = 游戏设置面板->find_child("滚动条")) 滑动条 = 对象->get_component<平台::Slider>();
    if (!滑动条) 平台::Log::warn("游戏设置面板没有\"滚动条\"滑动条");
    if (实例) {
        // Set even when the slider was not found; on_frame tests the handle before it writes the
        // label.
        实例->灵敏度滑动条 = 平台::Handle<平台::Slider>(滑动条);
        实例->旋转灵敏度 = 平台::Preferences::get_float("摄像机灵敏度", 1.0f);
        if (滑动条) {
            滑动条->set_value(实例->旋转灵敏度);
            // Added after the value is restored, so restoring it does not write it back.
            auto 实例句柄 = 平台::Handle<新游戏>(实例);
            滑动条->add_value_changed_handler([实例句柄](float 新值) {
                if (实例句柄) 实例句柄->更新灵敏度(新值);
            });
        }
    }
    // Applied whether or not the panel has a volume slider, so the stored volume takes effect
    // either way.
    const float 音量 = 应用主音量();
    平台::Slider* 音量条 = nullptr;
    if (游戏设置面板)
        if (auto* 对象 = 游戏设置面板->find_child("音量条")) 音量条 = 对象->get_component<平台::Slider>();
    if (音量条) {
        // Set before the handler is added, so restoring the volume does not store it again.
        音量条->set_value(音量);
        音量条->add_value_changed_handler([](float 新值) {
            平台::Audio::get().set_master_volume(新值);
            // Stores what the audio system reports back rather than the raw slider value, so the
            // preference matches the volume in effect.
            平台::Preferences::set_float(k音量键, 平台::Audio::get().master_volume());
        });
        音量滑动条 = 平台::Handle<平台::Slider>(音量条);
    }
    画面缩放 = 当前画面缩放();
    平台::Slider* 画面条 = nullptr;
    if (游戏设置面板)
        if (auto* 对象 = 游戏设置面板->find_child("画面条")) 画面条 = 对象->get_component<平台::Slider>();
    if (画面条) {
        // Whole steps and the range 0 to 5 are set before the value, so the restored step is not
        // held to whatever range the slider had before.
        画面条->set_whole_numbers(true);
        画面条->set_range(0.0f, static_cast<float>(k画面档数 - 1));
        画面条->set_value(static_cast<float>(画面档(画面缩放)));
        画面条->add_value_changed_handler([自身](float 新值) {
            const 平台::RenderScale 缩放 = 档的画面缩放(static_cast<int>(std::lround(新值)));
            选择画面缩放(缩放);
            // The menu keeps its own copy because on_frame writes the label from it.
            if (自身) 自身->画面缩放 = 缩放;
        });
        画面滑动条 = 平台::Handle<平台::Slider>(画面条);
    }
    if (游戏设置面板) 游戏设置面板->set_active(false);
    刷新继续按钮();
}

void 菜单UI::刷新继续按钮() {
    auto* 按钮 = 继续游戏按钮.get();
    auto* 实例 = 新游戏::单列.get();
    // A missing 新游戏 object counts as no save. The method only greys the button and never restores
    // its look, so it relies on the button starting out normal.
    if (!按钮 || (实例 && 实例->是否有存档)) return;
    if (auto* 底 = 按钮->object().get_component<平台::Image>()) 底->set_color(k不可用底色);
    按钮->set_state_looks(false);
    if (auto* 标签 = 子级文本(&按钮->object(), "标签")) 标签->set_color(k不可用字色);
}

void 菜单UI::on_frame() {
    // The label follows the master volume itself, so a change made other than by the slider shows
    // too.
    if (auto* 条 = 音量滑动条.get())
        if (auto* 文本 = 子级文本(&条->object(), "文本"))
            文本->set_text(
                std::to_string(static_cast<int>(std::lround(平台::Audio::get().master_volume() * 100.0f))) +
                "%");
    if (auto* 条 = 画面滑动条.get())
        if (auto* 文本 = 子级文本(&条->object(), "文本")) 文本->set_text(画面缩放文本(画面缩放));
    auto* 实例 = 新游戏::单列.get();
    // This return skips only the sensitivity label, so that block has to stay last.
    if (!实例 || !实例->灵敏度滑动条) return;
    if (auto* 文本 = 子级文本(&实例->灵敏度滑动条->object(), "文本"))
        文本->set_text(平台::fixed(实例->旋转灵敏度, 2));
}

void 菜单UI::显示提示(const std::string& 文本) {
    if (!游戏提示) return;
    游戏提示->set_active(true);
    if (auto* t = 子级文本(游戏提示.get(), "文本"))
        t->set_text(文本);
    else
        平台::Log::warn("游戏提示没有\"文本\"：" + 文本);
}

void 菜单UI::开始游戏() {
    全局UI音效管理::播放点击音效();
    auto* 实例 = 新游戏实例();
    // With no save, or no object to ask, there is nothing to overwrite and the game starts without
    // a question.
    if (!实例 || !实例->是否有存档) {
        进入游戏场景();
        return;
    }
    显示提示("发现有存档，确认要开始新游戏吗");
    auto* 确认对象 = 游戏提示 ? 游戏提示->find_child("确认按钮") : nullptr;
    if (auto* 确认 = 确认对象 ? 确认对象->get_component<平台::Button>() : nullptr) {
        // Each press on start comes through here again; clearing first leaves one handler however
        // often it is pressed.
        确认->remove_all_click_handlers();
        auto 自身 = self();
        确认->add_click_handler([自身] {
            if (自身) 自身->确认进入游戏();
        });
    } else {
        平台::Log::warn("游戏提示没有\"确认按钮\"");
    }
    // The question goes away after a delay of 1; if it was not confirmed, the save flag is
    // unchanged.
    start_routine(隐藏提示(1.0f));
}

void 菜单UI::确认进入游戏() {
    // Tested before anything else, so a second press during the load neither plays the sound nor
    // touches the save flag again.
    if (正在离开) return;
    全局UI音效管理::播放点击音效();
    if (auto* 实例 = 新游戏实例()) 实例->是否有存档 = false;
    // The old save is about to be overwritten: mark it gone on disk before the game scene starts,
    // so a new game left before its first save never continues into a mix of old and new files.
    平台::Preferences::set_int("存档", 0);
    // A failed write is only logged; the new game still starts.
    if (!平台::Preferences::save()) 平台::Log::error("偏好设置保存失败");
    进入游戏场景();
}

void 菜单UI::继续游戏() {
    全局UI音效管理::播放点击音效();
    auto* 实例 = 新游戏实例();
    // The save flag is left set on this path, whereas a confirmed new game clears it first.
    if (实例 && 实例->是否有存档) {
        if (背景) 背景->set_active(true);
        进入游戏场景();
        return;
    }
    显示提示(k没有存档提示);
    start_routine(隐藏提示(0.5f));
}

void 菜单UI::游戏设置() {
    if (!游戏设置面板) return;
    游戏设置面板->set_active(true);
    auto* 返回对象 = 游戏设置面板->find_child("返回");
    if (auto* 返回 = 返回对象 ? 返回对象->get_component<平台::Button>() : nullptr) {
        // The panel can be opened many times, and without this each opening would add another
        // handler.
        返回->remove_all_click_handlers();
        auto 自身 = self();
        返回->add_click_handler([自身] {
            if (自身) 自身->设置返回();
        });
    } else {
        平台::Log::warn("游戏设置面板没有\"返回\"按钮");
    }
}

void 菜单UI::设置返回() {
    if (游戏设置面板) 游戏设置面板->set_active(false);
}

void 菜单UI::退出游戏() {
    平台::Log::info("退出游戏");
    平台::engine().request_quit();
}

平台::Routine 菜单UI::隐藏提示(float 延迟时间) {
    co_await 平台::WaitGame(延迟时间);
    // Tested after the wait, because the prompt may have been destroyed in the meantime.
    if (游戏提示) 游戏提示->set_active(false);
}

void 菜单UI::进入游戏场景() {
    if (正在离开) return;
    // Set before the load begins and not reset in this class, so later requests from this menu are
    // ignored.
    正在离开 = true;
    start_routine(加载场景());
}

平台::Routine 菜单UI::加载场景() {
    return 加载管理::加载场景(背景, "游戏场景");
}
