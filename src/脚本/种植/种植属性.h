#pragma once
#include <cstdint>
#include <vector>

#include "脚本/属性/所有的属性.h"
#include "脚本/属性/掉落物数据.h"

// The attributes of a planted crop. It takes the player's blows like any other holder; at 0 health
// it reads its growth stage from its own scale, scatters that stage's drops, leaves the planting
// lists and disappears. A young crop and a full-grown one give quite different harvests.
class 种植属性 : public 平台::Behaviour<种植属性, 所有的属性> {
  public:
    enum class 成熟阶段 : std::int32_t {
        幼苗 = 0,
        阶段一 = 1,
        阶段二 = 2,
        阶段三 = 3,
    };
    using 掉落物数据 = ::掉落物数据;
    struct 阶段掉落物数据 {
        成熟阶段 阶段 = 成熟阶段::幼苗;
        std::vector<掉落物数据> 掉落物列表;
    };

    std::vector<阶段掉落物数据> 阶段掉落物;
    成熟阶段 当前阶段 = 成熟阶段::幼苗;

    void 受伤(float 受伤) override;

    // The stage of a crop of that scale; the ranges meet, so every scale has one.
    static 成熟阶段 阶段(float 缩放);
    // The drop list of the stage (empty when the crop has none for it).
    const std::vector<掉落物数据>& 获取当前阶段的掉落物列表(成熟阶段 阶段) const;

  private:
    void 死亡();
    void 掉落(const std::vector<掉落物数据>& 掉落物列表);
};
