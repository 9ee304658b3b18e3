#pragma once
#include <string_view>

#include "平台/Object.h"
#include "平台/anim/Animator.h"
#include "平台/anim/AnimatorController.h"

// Clips and state machines for the figures of 生物模型. Each controller is built once and shared;
// its clips key the joints by path below the object that carries the animator (the root given to
// the figure builder). Event moments call "攻击" on the object's components.
namespace 内容::模型 {

// State names.
inline constexpr const char* 待机状态 = "待机";
inline constexpr const char* 行走状态 = "行走";
inline constexpr const char* 奔跑状态 = "奔跑";
inline constexpr const char* 跳跃状态 = "跳跃";
inline constexpr const char* 攻击状态 = "攻击";
inline constexpr const char* 受伤状态 = "受伤";
// The player's trigger for 受伤状态.
inline constexpr const char* 受伤触发 = "受伤";

// The player: 待机 ⇄ 行走 on bool "移动"; 跳跃 while bool "跳跃" is set (or played directly, then
// it runs once); 攻击 (0.6 s, event "攻击" at 0.25 s) is played from its start by the controls and
// goes back to 待机 or 行走 at its end; 受伤 (0.4 s flinch) on trigger "受伤" from 待机, 行走 or
// 跳跃 (never from 攻击), back to 待机 or 行走 at its end.
平台::ControllerPtr 幸存者动画控制器();
// Fires the player's flinch unless a swing is playing (it must reach its hit) or a flinch already is.
void 播放受伤(平台::Animator& 动画);
// Neutral creatures: 待机, 行走 (bool "移动"), 奔跑 (bool "追击", over 移动), 攻击 on trigger
// "攻击" (1.0 s, event at 0.4 s), left at its end.
平台::ControllerPtr 鹿动画控制器();
平台::ControllerPtr 野猪动画控制器();
// Hostile and boss: 待机, 奔跑 (bool "追击"), 攻击 on trigger "攻击", left only at its end whatever
// "追击" says (zombie 1.0 s with the hit at 0.4 s; knight 1.2 s with the hit at 0.5 s).
平台::ControllerPtr 僵尸动画控制器();
平台::ControllerPtr 暗黑骑士动画控制器();

// By figure name (骷髅 or 幸存者, 鹿, 野猪, 僵尸, 暗黑骑士); none for another name.
平台::ControllerPtr 动画控制器(std::string_view 名称);

// Adds an animator running the figure's controller to 根 (the root its figure was built under).
平台::Animator* 装上动画(平台::Object* 根, std::string_view 名称);

} // namespace 内容::模型
