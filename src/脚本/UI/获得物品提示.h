#pragma once
#include "平台/Engine.h"

// On the gain-toast text: rises 100 units while it fades out over 持续时间 seconds of game time,
// then destroys its object. A toast that starts while another under the same parent is still less
// than a line above its own start point begins a line below that one, so goods picked up one after
// another read as a list instead of covering each other.
class 获得物品提示 : public 平台::Behaviour<获得物品提示> {
  public:
    float 移动速度 = 50.0f; // kept for the template; the rise is fixed by 持续时间
    float 持续时间 = 2.0f;
    static constexpr float k行高 = 36.0f;
    // A burst of pickups pushes the newest no further than this below the start point.
    static constexpr float k最多下移 = 3.0f * k行高;

    void on_start() override;

  private:
    void 让开前一条();
    平台::Routine 文本移动淡出();
};
