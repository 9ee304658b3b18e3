#include "脚本/种植/种植属性.h"

#include "平台/Log.h"
#include "脚本/种植/种植.h"

void 种植属性::受伤(float 受伤) {
    // Dies once: further blows of the same frame find it gone. A crop plays no hit sound.
    if (是否已死亡()) return;
    生命值 -= 受伤;
    if (生命值 <= 0.0f) 死亡();
}

种植属性::成熟阶段 种植属性::阶段(float 缩放) {
    if (缩放 <= 0.5f) return 成熟阶段::幼苗;
    if (缩放 < 0.7f) return 成熟阶段::阶段一;
    if (缩放 < 1.0f) return 成熟阶段::阶段二;
    return 成熟阶段::阶段三;
}

const std::vector<种植属性::掉落物数据>& 种植属性::获取当前阶段的掉落物列表(成熟阶段 阶段) const {
    static const std::vector<掉落物数据> 空;
    for (const auto& 项 : 阶段掉落物)
        if (项.阶段 == 阶段) return 项.掉落物列表;
    return 空;
}

void 种植属性::死亡() {
    if (!标记死亡()) return;
    const float x = object().local_scale().x;
    当前阶段 = 阶段(x);
    if (当前阶段 == 成熟阶段::幼苗) 平台::Log::info("小");
    掉落(获取当前阶段的掉落物列表(当前阶段));
    // The harvest is final: the record goes too, so the crop is not rebuilt on the next continue.
    if (auto* 管理器 = 种植::单列.get()) 管理器->移除记录(&object());
    平台::engine().destroy(&object());
}

void 种植属性::掉落(const std::vector<掉落物数据>& 掉落物列表) {
    掉落物数据::环形掉落(掉落物列表, object());
}
