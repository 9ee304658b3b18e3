#pragma once
#include <string>

#include "平台/Engine.h"
#include "执行顺序.h"

namespace 内容 {

// Counts, frame by frame, whether the character's head and chest are in view: inside the frame
// and with nothing the camera collides with on the line from the camera to them (rays both ways,
// the canopies' shapes included). Scripts start and end a count with `sight begin` / `sight end`
// (under --dev); the end logs the totals.
class 视线统计 : public 平台::Behaviour<视线统计> {
  public:
    // The character's head and chest above its feet (its capsule is 1.8 high).
    float 头部高度 = 1.6f;
    float 胸口高度 = 1.2f;

    long 帧数 = 0;
    long 可见帧数 = 0;
    long 画面外帧数 = 0;
    long 被挡帧数 = 0;

    // After the camera's own follow step.
    int execution_priority() const override { return 执行顺序::视线统计; }
    void on_after_frame() override;
    std::string 总结() const;
    // The camera's heading on the ground plane, in degrees.
    float 当前朝向() const;
    float 起始朝向 = 0.0f;

  private:
    int 记下的遮挡 = 0;
    int 记下的画面外 = 0;
};

// The `sight begin|end` and `forest` script commands (only under --dev). `forest` moves the
// character into the densest stand of trees in the world.
void 注册视线命令();

} // namespace 内容
