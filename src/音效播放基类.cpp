/*
 * Looks up clips and sources by number and plays one on the other.
 */
#include "音效播放基类.h"

#include "平台/Format.h"
#include "平台/Log.h"

bool 音效播放基类::有音效(int 音效索引) const {
    return 音效索引 >= 0 && 音效索引 < static_cast<int>(音效列表.size());
}

平台::AudioSource* 音效播放基类::找音源(int 音源) const {
    // An in-range slot whose handle is empty also ends in the warning.
    if (音源 >= 0 && 音源 < static_cast<int>(主音效.size()) && 主音效[音源]) return 主音效[音源].get();
    平台::Log::warn(平台::format("音源索引无效: {0} (主音效数量: {1})", 音源, 主音效.size()));
    return nullptr;
}

void 音效播放基类::放(平台::AudioSource& 源, int 音效索引) const {
    源.set_clip(音效列表[音效索引]);
    源.play();
}
