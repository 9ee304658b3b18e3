#pragma once
#include <cstdint>
#include <vector>

#include "脚本/属性/所有的属性.h"

// A placed defence tower (and, unable to attack, a wall or a lighting tower). It notes every
// creature that stays in its range volume, aims at the nearest one and fires a homing bullet from
// the pool at a fixed interval. Creatures that attack buildings hit it; at 0 health it leaves the
// building registry and disappears.
class 防御塔脚本 : public 平台::Behaviour<防御塔脚本, 所有的属性> {
  public:
    enum class 可攻击 : std::int32_t {
        可以攻击 = 0,
        不能攻击 = 1,
    };

    // The muzzle: bullets start at its position.
    平台::Handle<平台::Object> 发射的点;
    // Bullet templates; only the first is fired.
    std::vector<平台::Handle<平台::Object>> 子弹;
    // Seconds of game time between shots.
    float 攻击间隔 = 1.0f;

  private:
    double 上次攻击时间 = 0.0;
    std::vector<平台::Handle<平台::Object>> 敌人列表;
    平台::Handle<平台::Object> 当前目标;

  public:
    可攻击 可攻击类型 = 可攻击::可以攻击;

    void 受伤(float 受伤) override;

    平台::Object* 目标() const { return 当前目标.get(); }
    std::size_t 敌人数量() const { return 敌人列表.size(); }

    void on_trigger_stay(平台::Collider& other) override;
    void on_frame() override;
    void remap_references(const 平台::CloneMap& map) override;

  private:
    void 选择最近敌人();
    void 攻击方法();
    void 死亡();
};
