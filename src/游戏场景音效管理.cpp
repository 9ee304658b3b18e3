/*
 * Plays world sounds on numbered sources and feedback sounds on a separate one; both refuse an
 * invalid index with a warning, and only the numbered path starts a routine that logs the end.
 */
#include "游戏场景音效管理.h"

#include "平台/Log.h"

void 游戏场景音效管理::on_create() {
    平台::claim_single(单列, this);
}

void 游戏场景音效管理::播放音效(int 音效索引, int 音源) {
    if (!有音效(音效索引) || 主音效.empty()) {
        平台::Log::warn("音效索引无效或没有设置音效源");
        return;
    }
    // Every caller passes 0 to 2; anything else is refused the way the interface player refuses it.
    auto* 源 = 找音源(音源);
    if (!源) return;
    if (主音效[0]) 主音效[0]->stop();
    放(*源, 音效索引);
    start_routine(检查音效播放完毕(音源));
}

void 游戏场景音效管理::播放反馈音效(int 音效索引) {
    if (!有音效(音效索引)) {
        平台::Log::warn("音效索引无效或没有设置音效源");
        return;
    }
    auto* 源 = 反馈音源.get();
    if (!源) {
        if (!已警告无反馈音源) 平台::Log::warn("没有反馈音源，受伤和落空的声音不播放");
        已警告无反馈音源 = true;
        return;
    }
    源->stop();
    放(*源, 音效索引);
}

平台::Routine 游戏场景音效管理::检查音效播放完毕(int 音源) {
    const auto 片段 = 主音效[音源]->clip();
    // The wait runs for the clip's length without watching the source, so stopping the sound early
    // does not shorten it; with no clip it is zero.
    co_await 平台::WaitGame(片段 ? 片段->length() : 0.0);
    平台::Log::info("音效播放完毕");
}
