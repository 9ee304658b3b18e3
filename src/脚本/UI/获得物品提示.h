#pragma once
#include "平台/Engine.h"

class 提示道;

// On the gain-toast text: rises 100 units while it fades out over 持续时间 seconds, then destroys
// its object. It shows in its parent's lane (提示道), after the toasts before it: two never cover
// each other.
class 获得物品提示 : public 平台::Behaviour<获得物品提示> {
  public:
    float 移动速度 = 50.0f; // kept for the template; the rise is fixed by 持续时间
    float 持续时间 = 2.0f;

    void on_start() override;

  private:
    friend class 提示道;
    float 计时 = 0.0f;
    // Moves the toast on by dt seconds, rising 上升 over its life; true once it is over.
    bool 推进(float dt, float 上升);
    void 藏起();
};
