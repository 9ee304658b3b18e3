/*
 * Plays interface sounds by checking both numbers, then restarting the chosen source with the
 * chosen clip; a bad number only logs a warning.
 */
#include "全局UI音效管理.h"

#include "平台/Format.h"
#include "平台/Log.h"

void 全局UI音效管理::on_create() {
    平台::claim_single(单列, this);
}

void 全局UI音效管理::播放音效(int 音效索引, int 音源) {
    if (音效索引 < 0 || 音效索引 >= static_cast<int>(音效列表.size())) {
        平台::Log::warn(平台::format("音效索引无效: {0} (音效列表数量: {1})", 音效索引, 音效列表.size()));
        return;
    }
    // An empty handle inside the list takes the same warning path as a number outside it.
    if (音源 >= 0 && 音源 < static_cast<int>(主音效.size()) && 主音效[音源]) {
        auto& 源 = *主音效[音源];
        源.stop();
        源.set_clip(音效列表[音效索引]);
        源.play();
        平台::Log::info(平台::format("播放音效: 音效索引={0}, 音源={1}", 音效索引, 音源));
        return;
    }
    平台::Log::warn(平台::format("音源索引无效: {0} (主音效数量: {1})", 音源, 主音效.size()));
}

void 全局UI音效管理::播放点击音效() {
    if (auto* 音效 = 单列.get()) 音效->播放音效(0, 0);
}
