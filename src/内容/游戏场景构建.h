#pragma once

#include "平台/Object.h"

class 数据链接;
namespace 平台 {
class Terrain;
}
class 背包;

namespace 内容 {

// What the parts of the game scene share while it is built. Each part lives in its own file
// (游戏场景_*.cpp) and is called by 构建游戏场景 in this order: world, character and controls,
// clock and creatures, HUD, backpack window, building, cooking panel, shop. Later parts may use what
// earlier ones set here.
struct 游戏场景上下文 {
    平台::Object* 游戏管理 = nullptr;
    平台::Object* 画布 = nullptr;     // the HUD overlay canvas
    平台::Object* 背包背景 = nullptr; // the backpack window root, tagged "背包"
    数据链接* 链接 = nullptr;
    背包* 背包组件 = nullptr;
    平台::Object* 玩家替身 = nullptr; // stand-in "玩家" until the character is spawned
};

void 构建世界(游戏场景上下文& 上下文);
// The world's ground as it is drawn, generated and coloured the same in every scene that shows it
// (the game's world and the menu's backdrop): the object "地形" with its chunks, nothing else.
平台::Terrain* 构建地形画面();
void 构建角色与操控(游戏场景上下文& 上下文);
// The clock, its HUD texts and the sun; the creature spawner (游戏场景_生物.cpp).
void 构建时间与生物(游戏场景上下文& 上下文);
void 构建HUD(游戏场景上下文& 上下文);
// Health bars, the aim marker, the hurt flash and the attacker marker (游戏场景_打击反馈.cpp).
void 构建打击反馈层(平台::Object* 画布);
// The dusk warning and the night's first-arrival banner (游戏场景_入夜提醒.cpp), after the HUD.
void 构建入夜提醒(游戏场景上下文& 上下文);
// The keys and the controller on the HUD's buttons, and the desktop key hint (游戏场景_按键提示.cpp).
void 构建按键提示(游戏场景上下文& 上下文);
void 构建背包窗口(游戏场景上下文& 上下文);
void 构建建造(游戏场景上下文& 上下文);
void 构建烹饪(游戏场景上下文& 上下文);
void 构建商店(游戏场景上下文& 上下文);
// Last: the toast lane and the first-goal hint learn which panels stand over the screen.
void 接上面板(游戏场景上下文& 上下文);

} // namespace 内容
