#pragma once
#include <cstdint>
#include <vector>

#include "脚本/属性/所有的属性.h"
#include "脚本/属性/掉落物数据.h"

// The attributes of every creature: neutral, hostile and boss alike. A creature leaves the world
// once it has been out of the camera's view for a while; on death it scatters its drops, rewards
// the player with a fraction of an attribute point, lowers the counter of its kind and shows a
// toast. Either end happens once, and only one of them.
class 中立生物 : public 平台::Behaviour<中立生物, 所有的属性> {
  public:
    enum class 生物类型 : std::int32_t {
        主动 = 0,
        被动 = 1,
        胆小 = 2,
    };
    using 掉落物数据 = ::掉落物数据;

    float 最大离开时间 = 3.0f;

  private:
    float 离开时间 = 0.0f;

  public:
    bool 是否BOSS = false;
    生物类型 当前生物类型 = 生物类型::主动;
    std::vector<掉落物数据> 掉落物列表;

    void 受伤(float 受伤) override;
    // Only 受伤 calls it; a second call (or one after leaving) does nothing.
    void 死亡();

    // The leave timer, in game time.
    void on_frame() override;

    float 已离开视野时间() const { return 离开时间; }
    // The reward of the last death (0 before it).
    float 最后奖励() const { return 奖励; }

  private:
    float 奖励 = 0.0f;

    void 离开();
    // The counter of the data hub that follows creatures of this kind; none for a boss or a timid one.
    int* 对应计数器();
};
