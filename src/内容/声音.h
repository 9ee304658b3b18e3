#pragma once
#include "平台/audio/AudioClip.h"

namespace 内容::声音 {

// The game's short sound effects, synthesised once and shared.
平台::AudioClipPtr 点击();     // 0.1 s soft click: interface buttons
平台::AudioClipPtr 挥砍();     // 0.3 s whoosh: the player's strike
平台::AudioClipPtr 敲击();     // 0.25 s knock: a tree or stone is hit
平台::AudioClipPtr 生物攻击(); // 0.4 s growl: a creature attacks
平台::AudioClipPtr 发射();     // 0.2 s twang: a tower fires
平台::AudioClipPtr 拒绝();     // 0.3 s low buzz: a refusal

} // namespace 内容::声音
