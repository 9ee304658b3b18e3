#include "脚本/UI/提示道.h"

#include <algorithm>

#include "平台/Time.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectTransform.h"
#include "脚本/UI/获得物品提示.h"

提示道* 提示道::所在(平台::Object& 提示对象) {
    auto* 父 = 提示对象.parent();
    if (!父) return nullptr;
    if (auto* 道 = 父->get_component<提示道>()) return 道;
    return 父->add_component<提示道>();
}

void 提示道::换位置(const 位置& 新平时, const 位置& 新带中) {
    平时 = 新平时;
    带中 = 新带中;
    已放 = false;
}

void 提示道::排队(获得物品提示& 提示) {
    队列.push_back(提示.self());
}

bool 提示道::有面板打开() const {
    return std::any_of(面板们.begin(), 面板们.end(),
                       [](const auto& h) { return h && h->active_in_hierarchy(); });
}

int 提示道::等待数() const {
    int n = 0;
    for (const auto& h : 队列)
        if (h && h->object().alive() && !h->object().marked_for_destruction()) ++n;
    return std::max(0, n - 1);
}

void 提示道::放好(bool 带) {
    if (已放 && 带 == 在带中) return;
    已放 = true;
    在带中 = 带;
    const 位置& p = 带 ? 带中 : 平时;
    auto& 框 = 平台::RectTransform::of(object());
    框.set_anchors(p.锚点, p.锚点);
    框.set_anchored_position(p.偏移);
    框.set_size(p.大小);
}

void 提示道::on_frame() {
    std::erase_if(队列, [](const auto& h) {
        return !h || !h->object().alive() || h->object().marked_for_destruction();
    });
    放好(有面板打开());
    if (auto* 框 = 提示框.get()) {
        const 位置& p = 在带中 ? 带中 : 平时;
        auto& r = 平台::RectTransform::of(*框);
        r.set_anchors(p.锚点, p.锚点);
        r.set_anchored_position(p.偏移);
        r.set_size({std::max(p.大小.x, 440.0f), 在带中 ? p.大小.y : 60.0f});
    }
    const bool 提示中 = 提示框 && 提示框->active_self();
    bool 显示中 = false;
    for (size_t i = 0; i < 队列.size(); ++i) {
        auto* 提示 = 队列[i].get();
        if (i > 0 || 提示中) {
            提示->藏起();
            continue;
        }
        // Paused game or not, a toast in the band runs on real time; in the open it keeps the
        // game's time, as the world it answers does.
        const float dt = 在带中 ? 平台::Time::real_delta() : 平台::Time::delta();
        const float 倍速 = 队列.size() > 1 ? k排队倍速 : 1.0f;
        if (提示->推进(dt * 倍速, 在带中 ? 0.0f : k上升))
            平台::engine().destroy(&提示->object());
        else
            显示中 = true;
    }
    // A dark strip under a toast in the band keeps it readable over sky and snow.
    if (auto* 底 = object().get_component<平台::Image>()) 底->set_alpha(在带中 && 显示中 ? 0.6f : 0.0f);
}
