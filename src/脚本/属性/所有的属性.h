#pragma once
#include <cstdint>
#include <vector>

#include "平台/Engine.h"

// The attributes every damageable thing carries: current and maximum attack, defence, health,
// hunger and speed, and whether it is a creature or a plant. Damage is worked out by the attacker;
// 受伤 only takes it.
class 所有的属性 : public 平台::Component {
  public:
    enum class 类型 : std::int32_t {
        生物 = 0,
        植物 = 1,
    };

    // Set by the template or the scene; unset values are 0.
    float 攻击 = 0.0f;
    float 最大攻击 = 0.0f;
    float 防御 = 0.0f;
    float 最大防御 = 0.0f;
    float 生命值 = 0.0f;
    float 最大生命 = 0.0f;
    float 饥饿值 = 0.0f;
    float 最大饥饿值 = 0.0f;
    float 移动速度 = 0.0f;
    float 最大移动 = 0.0f;
    类型 当前类型 = 类型::生物;

    // Fills the current values from their maxima; a holder may replace it.
    void on_start() override;
    virtual void 受伤(float 受伤) = 0;

    // A holder dies once: later blows in the same frame find it already dead.
    bool 是否已死亡() const { return 已死亡; }

    // 攻击, 防御, 饥饿值, 生命值, 移动速度 := their maxima.
    void 填充当前值();

    // What a strike of the player reaches: the holders on objects tagged "敌人" whose colliders touch
    // the sphere, in the order the physics query answers, once for every collider touched.
    static std::vector<所有的属性*> 范围内的敌人(平台::Vec3 中心, float 半径);

  protected:
    // Sets the dead flag; false when it was already set, so the death effects run only once.
    bool 标记死亡();

  private:
    bool 已死亡 = false;
};
