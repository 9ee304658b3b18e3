#pragma once
#include <vector>

#include "平台/Engine.h"
#include "平台/ui/Image.h"

class 中立生物;
class 所有的属性;

// Health bars over the creatures that are hurt or that the hero's strike is aimed at, and a small
// marker over whatever the strike is aimed at (also a tree or stone under its canopy). Drawn on the
// HUD at the creature's projected head, only while the camera shows it and it is near the hero.
class 生物血条 : public 平台::Behaviour<生物血条> {
  public:
    static constexpr float k刷新间隔 = 0.25f; // seconds between looks for creatures
    static constexpr float k显示距离 = 30.0f; // from the hero
    static constexpr float k条宽 = 84.0f, k条高 = 12.0f;

    void on_frame() override;

    // The bar shown over 生物 now, or none.
    平台::Object* 血条(const 中立生物& 生物) const;
    // The marker over the aimed-at target (inactive while there is none).
    平台::Object* 目标标记() const { return 标记.get(); }
    // The fill colour for a share of health left: green when healthy, through yellow to red.
    static 平台::Vec4 填充颜色(float 比例);

  private:
    struct 条 {
        平台::Handle<中立生物> 生物;
        平台::Handle<平台::Object> 框;
        平台::Handle<平台::Image> 填充;
    };
    std::vector<条> 条表;
    std::vector<平台::Handle<中立生物>> 生物表;
    float 距刷新 = 0.0f;
    平台::Handle<平台::Object> 标记;

    条& 取条(std::size_t i);
    void 摆放标记(所有的属性* 目标);
};
