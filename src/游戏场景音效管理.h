#pragma once
#include "平台/Engine.h"
#include "平台/audio/AudioSource.h"
#include "音效播放基类.h"

// World sounds (attacks, hits, refusals) by number; logs when a sound has finished.
class 游戏场景音效管理 : public 平台::Behaviour<游戏场景音效管理, 音效播放基类> {
  public:
    static inline 平台::Handle<游戏场景音效管理> 单列;

    // Every world sound first stops source 0, whichever source plays it.
    void 播放音效(int 音效索引, int 音源);

    // The hurt cry and the whiff play on a source of their own and stop nothing: a cry must not
    // silence the swing it interrupts. Without that source they are left out (one warning).
    平台::Handle<平台::AudioSource> 反馈音源;
    void 播放反馈音效(int 音效索引);

    void on_create() override;

  private:
    bool 已警告无反馈音源 = false;
    平台::Routine 检查音效播放完毕(int 音源);
};
