/*
 * Plays interface clips by index on a chosen source; a bad index logs a warning, while a missing
 * source returns silently.
 */
#include "全局UI音效管理.h"

#include "平台/Format.h"
#include "平台/Log.h"
#include "音效表.h"

void 全局UI音效管理::on_create() {
    平台::claim_single(单列, this);
}

void 全局UI音效管理::播放音效(int 音效索引, int 音源) {
    if (!有音效(音效索引)) {
        平台::Log::warn(平台::format("音效索引无效: {0} (音效列表数量: {1})", 音效索引, 音效列表.size()));
        return;
    }
    auto* 源 = 找音源(音源);
    if (!源) return;
    // Ends whatever this source still plays before the new clip.
    源->stop();
    放(*源, 音效索引);
    平台::Log::info(平台::format("播放音效: 音效索引={0}, 音源={1}", 音效索引, 音源));
}

void 全局UI音效管理::播放点击音效() {
    if (auto* 音效 = 单列.get()) 音效->播放音效(音效表::点击, 音效表::点击音源);
}
