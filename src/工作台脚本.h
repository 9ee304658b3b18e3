#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "平台/ui/Button.h"
#include "背包脚本/物品.h"

// A cooking zone: the trigger volume beside a campfire or a furnace. While the player stands in at
// least one zone the hub's open-cooking button shows; the cooking panel it opens lists the
// backpack's roastable stacks, and roasting turns one raw item into one "考" + its name.
class 工作台脚本 : public 平台::Behaviour<工作台脚本> {
  public:
    工作台脚本() = default;
    // A copy (an instantiated template) starts outside and unbound; the scene-set fields come along.
    工作台脚本(const 工作台脚本& o)
        : Behaviour(o), 存储数量(o.存储数量), 物品名称列表(o.物品名称列表),
          上一次存储数量长度(o.上一次存储数量长度) {}

    bool 玩家在区域 = false;
    // Every zone the player stands in. A zone leaves it when the player walks out and when it is
    // destroyed (a burnt-out campfire, the scene unloading), so it never holds a dead zone.
    static inline std::vector<平台::Handle<工作台脚本>> 玩家所在工作台区域;
    std::vector<std::int32_t> 存储数量;
    std::vector<std::string> 物品名称列表;
    std::int32_t 上一次存储数量长度 = 0;

    // Whether a live zone still holds the player (a destroyed campfire asks before it hides the
    // open-cooking button).
    static bool 玩家在任何区域();

    void 考食物方法(平台::Button* 按钮, const std::shared_ptr<物品>& 物品);

    void on_start() override;
    void on_trigger_enter(平台::Collider& 其他) override;
    void on_trigger_leave(平台::Collider& 其他) override;
    void on_destroy() override;

  private:
    void 打开工作台();
    void 火堆方法();
    void 考食物详细信息(平台::Button* 按钮, const std::shared_ptr<物品>& 物品);
    void 离开区域();

    // The handler this zone put on the open-cooking button, taken off again when it goes.
    平台::Handle<平台::Button> 绑定的按钮;
    std::uint64_t 绑定编号 = 0;
};
