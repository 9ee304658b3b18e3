#pragma once
#include "平台/Engine.h"
#include "平台/ui/Image.h"

// The HUD's answer to a blow on the hero: a red flash along the screen's edges, and while the
// attacker stands off screen, a marker at the edge on its side pointing toward it. Both fade on
// real time, so they also end while a panel holds the game still.
class 受击提示 : public 平台::Behaviour<受击提示> {
  public:
    static inline 平台::Handle<受击提示> 单列;

    static constexpr float k闪光时长 = 0.6f;
    // The flash's strength right after a blow: a graze shows softer than a heavy blow.
    static constexpr float k闪光峰值 = 0.75f;
    static float 闪光峰值(float 伤害);
    static constexpr float k标记时长 = 2.5f;
    // The marker's centre keeps this far (canvas units) from the screen's edge.
    static constexpr float k标记内缩 = 56.0f;

    平台::Handle<平台::Image> 边缘闪光; // over the whole screen, clear in its middle
    平台::Handle<平台::Image> 标记;     // the arrow

    void 受击(float 伤害, const 平台::Object* 攻击者);

    void on_create() override;
    void on_frame() override;

    float 闪光强度() const;
    bool 标记显示中() const;

    // The direction on the screen (x right, y up, unit length) toward a world point, as seen from
    // the main camera turned about the vertical: ahead is up, behind is down, left is left.
    static 平台::Vec2 屏幕方向(平台::Vec3 世界点);
    // Whether the main camera shows the point.
    static bool 在画面内(平台::Vec3 世界点);

    // The vignette and the arrows, made once.
    static 平台::SpritePtr 边缘图();
    static 平台::SpritePtr 箭头图(平台::Vec2 方向);

  private:
    float 闪光剩余 = 0.0f;
    float 峰值 = k闪光峰值;
    float 标记剩余 = 0.0f;
    平台::Handle<平台::Object> 攻击者;
    平台::Vec3 攻击者位置{0.0f};

    void 摆放标记();
};
