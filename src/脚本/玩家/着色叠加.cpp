/*
 * Keeps one optional factor per layer and rewrites the renderers whenever a layer changes. The
 * first write to a renderer records its look, and removing the last layer puts that look back and
 * empties the records.
 */
#include "脚本/玩家/着色叠加.h"

#include <algorithm>

#include "平台/render/Renderer.h"

void 着色叠加::设置(层 l, 平台::Vec3 值) {
    auto& 槽 = 因子[static_cast<int>(l)];
    if (槽 && *槽 == 值) return;
    槽 = 值;
    应用();
}

void 着色叠加::清除(层 l) {
    auto& 槽 = 因子[static_cast<int>(l)];
    if (!槽) return;
    槽.reset();
    应用();
}

void 着色叠加::全部清除() {
    for (auto& 槽 : 因子)
        槽.reset();
    复原();
}

平台::Vec3 着色叠加::总因子() const {
    平台::Vec3 积(1.0f);
    for (const auto& 槽 : 因子)
        if (槽) 积 *= *槽;
    return 积;
}

void 着色叠加::应用() {
    if (std::none_of(因子.begin(), 因子.end(), [](const auto& 槽) { return 槽.has_value(); })) {
        复原();
        return;
    }
    const 平台::Vec3 积 = 总因子();
    // Parts added since the last write (a newly worn helmet) are taken in as they are now.
    for (auto* r : object().get_components_in_children<平台::Renderer>()) {
        auto 项 =
            std::find_if(原样表.begin(), 原样表.end(), [r](const 原样& o) { return o.渲染器.get() == r; });
        if (项 == 原样表.end()) {
            原样表.push_back({平台::Handle<平台::Renderer>(r), r->shared_material(), r->owns_material(),
                              r->get_color(), nullptr});
            项 = 原样表.end() - 1;
        } else if (r->shared_material() != 项->写后) {
            // Someone else gave it another material meanwhile: that is its look now.
            *项 = {平台::Handle<平台::Renderer>(r), r->shared_material(), r->owns_material(), r->get_color(),
                   nullptr};
        }
        // Starts from the recorded colour, so repeated writes don't compound: 0.5 under a factor
        // of 1.35 stays 0.675 however often this runs.
        r->set_color({平台::Vec3(项->颜色) * 积, 项->颜色.a});
        // Read back after the write, so that a different material found later means other code
        // replaced it.
        项->写后 = r->shared_material();
    }
}

void 着色叠加::复原() {
    for (auto& o : 原样表) {
        auto* r = o.渲染器.get();
        // A renderer that is gone, or was given another material since the last write, is left
        // alone.
        if (!r || r->shared_material() != o.写后) continue;
        if (o.自有)
            r->set_color(o.颜色);
        else
            r->set_shared_material(o.材质);
    }
    原样表.clear();
}
