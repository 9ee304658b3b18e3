#pragma once
#include <functional>

#include "平台/Engine.h"

class 所有的属性;
class 玩家位置管理;

// What the touch and the desktop controls do alike: walking relative to the camera, turning to
// the way the character walks, a game controller's strike buttons, the strike itself and the
// look-ups of the start with their error lines.
class 玩家操控共用 {
  public:
    // "<控制名>找不到<名称>，<后果>": a piece of the scene the controls rely on is missing.
    static void 报告缺少(const char* 控制名, const char* 名称, const char* 后果);
    // The position manager on the object tagged "游戏管理" (reported when missing).
    static 平台::Handle<玩家位置管理> 找位置管理(const char* 控制名);

    // The horizontal speed for 输入 (x right, y forward) along the camera's ground-plane axes; none
    // without a camera. The vertical speed stays.
    static void 按摄像机走(平台::Vec3& 速度, const 平台::Object* 摄像机, 平台::Vec2 输入, float 移动速度);
    // Turns the object a step towards the horizontal 走向, at 旋转速度 per second of game time.
    static void 转向(平台::Object& 对象, 平台::Vec3 走向, float 旋转速度);

    // A game controller's strike: West, the right shoulder or a fresh pull of the right trigger.
    // The trigger is read every frame (扳机按下 remembers it), so call it before any early return.
    static bool 扣下扳机(bool& 扳机按下);
    static bool 手柄攻击(bool 扣下扳机);

    // Strikes everything within 攻击范围 of the object with the damage 伤害 gives each target; a
    // strike that meets nothing is a whiff.
    static void 打击(平台::Object& 玩家, float 攻击范围, const std::function<float(const 所有的属性&)>& 伤害);
};
