/*
 * Builds a flat canvas of widgets whose handlers report through the log, so a run can be checked
 * from its log lines. Registration hands the engine the builder function, and the widgets appear
 * when that function runs. Two small helpers place elements and label them. Handlers that outlive
 * the builder reach their texts through handles, while polled input is logged by a separate object
 * outside the canvas.
 */
#include "内容/测试场景.h"

#include "平台/Engine.h"
#include "平台/Format.h"
#include "平台/Log.h"
#include "平台/input/Input.h"
#include "平台/input/Key.h"
#include "平台/ui/Button.h"
#include "平台/ui/Canvas.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Slider.h"
#include "平台/ui/Text.h"

namespace 内容 {
namespace {

std::string 坐标文字(glm::vec2 p) {
    std::string 结果 = "(";
    结果 += 平台::fixed(p.x, 0);
    结果 += ", ";
    结果 += 平台::fixed(p.y, 0);
    结果 += ")";
    return 结果;
}

// Logs the keys, mouse and touches it sees each frame.
class 输入记录 : public 平台::Behaviour<输入记录> {
  public:
    void on_frame() override {
        auto& 输入 = 平台::Input::get();
        // Press and release are tested separately, so one key can log both in the same frame.
        for (平台::Key 键 : {平台::Key::Space, 平台::Key::P, 平台::Key::W, 平台::Key::A}) {
            std::string 名 = 平台::key_name(键);
            if (输入.key_pressed(键)) 平台::Log::info("按键按下：" + 名);
            if (输入.key_released(键)) 平台::Log::info("按键松开：" + 名);
        }
        if (输入.mouse_pressed(0)) 平台::Log::info("鼠标左键按下 " + 坐标文字(输入.mouse_position()));
        if (输入.mouse_released(0)) 平台::Log::info("鼠标左键松开 " + 坐标文字(输入.mouse_position()));
        if (输入.mouse_pressed(1)) 平台::Log::info("鼠标右键按下 " + 坐标文字(输入.mouse_position()));
        // Touches in phases other than Began and Ended pass without a log line.
        for (int i = 0; i < 输入.touch_count(); ++i) {
            auto 触摸 = 输入.touch(i);
            if (触摸.phase == 平台::TouchPhase::Began)
                平台::Log::info("触摸开始 " + std::to_string(触摸.finger_id) + " " + 坐标文字(触摸.position));
            if (触摸.phase == 平台::TouchPhase::Ended)
                平台::Log::info("触摸结束 " + std::to_string(触摸.finger_id) + " " + 坐标文字(触摸.position));
        }
    }
};

// Logs the drag it receives.
class 拖动记录 : public 平台::Behaviour<拖动记录>, public 平台::DragHandler {
  public:
    // Runs on across drags: 5 drag events and then 3 more log 5 at the first end and 8 at the
    // second.
    int 拖动次数 = 0;
    void on_begin_drag(const 平台::PointerEvent&) override { 平台::Log::info("开始拖动"); }
    void on_drag(const 平台::PointerEvent&) override { ++拖动次数; }
    // The displacement is the end position minus the press position: from (100, 100) to (150, 80)
    // logs "(50, -20)".
    void on_end_drag(const 平台::PointerEvent& 事件) override {
        平台::Log::info("结束拖动 位移 " + 坐标文字(事件.position - 事件.press_position) + " 拖动事件 " +
                        std::to_string(拖动次数));
    }
};

平台::Object* 元素(const char* 名称, 平台::Object* 父级, glm::vec2 位置, glm::vec2 大小) {
    auto* 对象 = 平台::engine().create(名称, 父级);
    auto& 矩形 = 平台::RectTransform::of(*对象);
    矩形.set_size_delta(大小);
    矩形.set_anchored_position(位置);
    return 对象;
}

// Labels are taken out of pointer targeting so that a press on the words goes to the control they
// lie on.
平台::Text* 文字(平台::Object* 对象, std::string 内容) {
    auto* 文本 = 对象->add_component<平台::Text>();
    文本->set_text(std::move(内容));
    文本->set_pointer_target(false);
    return 文本;
}

void 构建测试场景() {
    auto& 引擎 = 平台::engine();
    引擎.create("记录器")->add_component<输入记录>();

    auto* 画布 = 引擎.create("画布");
    画布->add_component<平台::Canvas>();
    平台::RectTransform::of(*画布);

    auto* 文本对象 = 元素("测试文本", 画布, {0, 200}, {300, 50});
    auto* 文本 = 文字(文本对象, "点击次数：0");
    auto 文本句柄 = 平台::Handle<平台::Text>(文本);

    auto* 按钮对象 = 元素("测试按钮", 画布, {-300, 200}, {200, 60});
    按钮对象->add_component<平台::Image>()->set_color({0.5f, 0.5f, 0.5f, 1});
    文字(元素("文字", 按钮对象, {0, 0}, {200, 60}), "按钮");
    // The click handler owns this count through the shared pointer, which keeps it alive after the
    // builder returns; the lambda could not increment a plain captured int without being mutable.
    auto 次数 = std::make_shared<int>(0);
    按钮对象->add_component<平台::Button>()->add_click_handler([次数, 文本句柄] {
        ++*次数;
        平台::Log::info("测试按钮被点击 第" + std::to_string(*次数) + "次");
        if (auto* t = 文本句柄.get()) t->set_text("点击次数：" + std::to_string(*次数));
    });

    auto* 被遮挡 = 元素("被遮挡按钮", 画布, {300, 200}, {200, 60});
    被遮挡->add_component<平台::Image>();
    被遮挡->add_component<平台::Button>()->add_click_handler([] { 平台::Log::info("被遮挡按钮被点击"); });
    // Shares the button's centre and overhangs it by 20 units on every side, (240 - 200) / 2 and
    // (100 - 60) / 2. Zero alpha makes the cover invisible.
    元素("遮挡物", 画布, {300, 200}, {240, 100})->add_component<平台::Image>()->set_color({0, 0, 0, 0});

    auto* 滑条对象 = 元素("测试滑条", 画布, {0, 0}, {400, 40});
    滑条对象->add_component<平台::Image>();
    // The starting text uses the handler's two-decimal form, in which 0.5 reads "0.50".
    auto* 滑条文字 = 文字(元素("文本", 滑条对象, {0, 40}, {200, 30}), "0.00");
    auto* 滑条 = 滑条对象->add_component<平台::Slider>();
    滑条->add_value_changed_handler([句柄 = 平台::Handle<平台::Text>(滑条文字)](float 值) {
        平台::Log::info("滑条数值：" + 平台::fixed(值, 2));
        if (auto* t = 句柄.get()) t->set_text(平台::fixed(值, 2));
    });

    auto* 拖动区 = 元素("拖动区", 画布, {-300, -200}, {200, 200});
    拖动区->add_component<平台::Image>();
    拖动区->add_component<拖动记录>();

    auto* 隐藏 = 元素("隐藏面板", 画布, {300, -200}, {100, 100});
    文字(隐藏, "看不见");
    隐藏->set_active(false);
}

} // namespace

void 注册测试场景() {
    平台::engine().register_scene("测试场景", 构建测试场景);
}

} // namespace 内容
