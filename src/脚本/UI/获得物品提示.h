#pragma once
#include "平台/Engine.h"

// On the gain-toast text: rises 100 units while it fades out over 持续时间 seconds of game time,
// then destroys its object.
class 获得物品提示 : public 平台::Behaviour<获得物品提示> {
  public:
    float 移动速度 = 50.0f; // kept for the template; the rise is fixed by 持续时间
    float 持续时间 = 2.0f;

    void on_start() override;

  private:
    平台::Routine 文本移动淡出();
};
