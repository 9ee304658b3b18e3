#pragma once
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "平台/ui/Text.h"
#include "执行顺序.h"

// The tip line of the open backpack: slides down a little, switches to a random tip, snaps back
// and waits, all in real time so it runs while the backpack pauses the game. The HUD shows it by
// its alpha and lets it count; its object stays active so closing the backpack never stops it.
class 小提示 : public 平台::Behaviour<小提示> {
  public:
    std::vector<std::string> 提示;
    平台::Handle<平台::Text> 文本;
    float 时间 = 1.0f;
    float 移动速度 = 50.0f;
    bool 是否计时 = false;

    // After the HUD, which sets 是否计时 in its own frame hook.
    int execution_priority() const override { return 执行顺序::小提示; }
    void on_start() override;
    void on_frame() override;

    bool 是否已到达目标位置() const { return 已到达目标位置; }

  private:
    glm::vec2 初始位置{0.0f};
    glm::vec2 目标位置{0.0f};
    bool 已到达目标位置 = false;

    平台::Routine 文本移动和切换();
};
