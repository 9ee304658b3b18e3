#pragma once
#include <vector>

#include "平台/audio/AudioClip.h"

namespace 内容::声音 {

// The game's short sound effects, synthesised once and shared.
平台::AudioClipPtr 点击();     // 0.1 s soft click: interface buttons
平台::AudioClipPtr 挥砍();     // 0.3 s whoosh: the player's strike
平台::AudioClipPtr 敲击();     // 0.25 s knock: a tree or stone is hit
平台::AudioClipPtr 生物攻击(); // 0.4 s growl: a creature attacks
平台::AudioClipPtr 发射();     // 0.2 s twang: a tower fires
平台::AudioClipPtr 拒绝();     // 0.3 s low buzz: a refusal
平台::AudioClipPtr 拾取();     // 0.18 s two rising notes: a pickup went into the backpack
平台::AudioClipPtr 受伤();     // 0.3 s thump and grunt: the hero is struck
平台::AudioClipPtr 落空();     // 0.25 s thin rising swish: a swing that met nothing

// Every clip above, in the order declared; each is brought to one loudness when it is made.
const std::vector<平台::AudioClipPtr>& 全部();
// A clip's RMS level.
float 响度(const 平台::AudioClip& 片段);

} // namespace 内容::声音
