#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "平台/Engine.h"

class 获得物品提示;

// The one lane every toast and refusal shows in, on the toasts' parent. Toasts queue: one shows
// at a time, rising and fading as it always has, and the next waits hidden until it is gone (a
// queue behind it runs the one showing three times as fast). A refusal in the notice box takes the
// lane while it is up; the toast it interrupts waits behind it. While any of the panels is open the
// lane stands in the band under the HUD's top rows, where no panel reaches, and its toasts do not
// rise out of it; they count real time then, so a toast bought over the paused backpack ends too.
class 提示道 : public 平台::Behaviour<提示道> {
  public:
    // Where the lane stands (anchored at a point of its parent) with nothing open, and in the band.
    struct 位置 {
        glm::vec2 锚点, 偏移, 大小;
    };
    位置 平时{{0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 60.0f}};
    位置 带中{{0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 44.0f}};
    std::vector<平台::Handle<平台::Object>> 面板们;
    // The notice box (a sibling of the lane): placed over the lane whenever it shows.
    平台::Handle<平台::Object> 提示框;
    // How far a toast rises over its life where there is room.
    static constexpr float k上升 = 100.0f;
    static constexpr float k排队倍速 = 3.0f;

    // The lane on the toast's parent, made there on first use.
    static 提示道* 所在(平台::Object& 提示对象);
    // New places for the lane (the screen changed shape); taken at the next frame.
    void 换位置(const 位置& 新平时, const 位置& 新带中);
    void 排队(获得物品提示& 提示);
    bool 有面板打开() const;
    // How many toasts wait behind the one showing.
    int 等待数() const;

    void on_frame() override;

  private:
    std::vector<平台::Handle<获得物品提示>> 队列;
    bool 在带中 = false;
    bool 已放 = false;

    void 放好(bool 带);
};
