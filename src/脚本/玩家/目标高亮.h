#pragma once
#include "平台/Engine.h"

#include "脚本/属性/所有的属性.h"

// The tree, stone or creature the hero's next strike is aimed at: the nearest holder within reach
// in front of the hero, or the nearest within reach when none is in front. It is drawn brighter
// while it is the one; the touch strike turns the hero to it.
class 目标高亮 : public 平台::Behaviour<目标高亮> {
  public:
    static inline 平台::Handle<目标高亮> 单列;
    static constexpr 平台::Vec3 k高亮因子{1.35f, 1.32f, 1.2f};

    所有的属性* 当前目标() const { return 目标.get(); }

    // What a strike of 玩家 with this reach would be aimed at; none when nothing is within it.
    // The choice follows what the strike reaches (the holders on "敌人" colliders in the sphere).
    static 所有的属性* 选择目标(const 平台::Object& 玩家, float 攻击范围);
    // The reach of the controller the character carries (0 without one).
    static float 攻击范围(const 平台::Object& 玩家);
    // Turns 玩家 about the vertical to face 目标 at once.
    static void 转向(平台::Object& 玩家, const 平台::Object& 目标);

    void on_create() override;
    void on_frame() override;
    void on_disable() override { 换目标(nullptr); }

  private:
    平台::Handle<所有的属性> 目标;
    平台::Handle<平台::Object> 玩家;

    void 换目标(所有的属性* 新);
};
