#pragma once
#include <vector>

#include "平台/Engine.h"
#include "平台/audio/AudioClip.h"
#include "平台/audio/AudioSource.h"

// What the two sound players share: the sources and clips the scene sets, both named by number
// (音效表), and the look-ups that check a number before it is used.
class 音效播放基类 : public 平台::Component {
  public:
    std::vector<平台::Handle<平台::AudioSource>> 主音效;
    std::vector<平台::AudioClipPtr> 音效列表;

  protected:
    bool 有音效(int 音效索引) const;
    // The source numbered 音源; none, after the warning "音源索引无效", when there is no such source.
    平台::AudioSource* 找音源(int 音源) const;
    // Gives the source the clip numbered 音效索引 (checked by the caller) and plays it.
    void 放(平台::AudioSource& 源, int 音效索引) const;
};
