#pragma once
#include <vector>

#include "平台/Engine.h"
#include "平台/audio/AudioClip.h"
#include "平台/audio/AudioSource.h"

// Interface sounds (button clicks) by number: a clip of 音效列表 played on a source of 主音效.
class 全局UI音效管理 : public 平台::Behaviour<全局UI音效管理> {
  public:
    static inline 平台::Handle<全局UI音效管理> 单列;

    std::vector<平台::Handle<平台::AudioSource>> 主音效;
    std::vector<平台::AudioClipPtr> 音效列表;

    void 播放音效(int 音效索引, int 音源);
    // The button click (sound 0 on source 0) of the live instance; silent when there is none.
    static void 播放点击音效();

    void on_create() override;
};
