#include "平台/ui/Button.h"

#include "平台/Engine.h"
#include "平台/ui/UiSystem.h"

namespace 平台 {

bool Button::accepts_pointer() const {
    return interactable_ && UiSystem::group_interactable(object());
}

void Button::click() {
    auto snapshot = handlers_;
    for (auto& h : snapshot)
        if (h.run) Engine::guarded(this, "点击", [&] { h.run(); });
}

void Button::on_pointer_click(const PointerEvent&) {
    if (accepts_pointer()) click();
}

} // namespace 平台
