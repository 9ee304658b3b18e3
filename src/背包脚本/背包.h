#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "平台/Engine.h"
#include "背包脚本/物品.h"

class 背包UI;
class 背包存储;

// The player's inventory: up to 背包容量 stacks in the order they were added, and the catalogue of
// every item definition. Everything that gives the player goods goes through 添加物品.
class 背包 : public 平台::Behaviour<背包> {
  public:
    平台::Handle<::背包UI> 背包UI;
    std::vector<std::shared_ptr<物品>> 背包物品;
    std::vector<std::shared_ptr<const 物品数据>> 所有物品数据;
    std::int32_t 背包容量 = 20;
    平台::Handle<::背包存储> 背包存储;

    // Joins the count to the first stack of the item below its limit, or appends a new stack while
    // there is room. True when all of the goods went in; a full backpack logs and takes nothing.
    bool 添加物品(const std::string& 名称, std::int32_t 数量);
    // Whether 添加物品 would take the goods. 将用完的物品 is a stack the caller is about to empty
    // (the last material of a craft, the last raw food, the last coin): its slot counts as free.
    bool 能放入(const std::string& 名称, std::int32_t 数量, const 物品* 将用完的物品 = nullptr) const;
    // The same for several goods at once: each good without a joinable stack needs a slot of its own.
    bool 能全部放入(const std::vector<std::pair<std::string, std::int32_t>>& 物品列表,
                    const 物品* 将用完的物品 = nullptr) const;
    // Uses the stack (crafting materials, roasting) and removes it once it is empty.
    void 使用物品(const std::shared_ptr<物品>& 物品, std::int32_t 数量);
    bool 检查物品足够(const std::string& 物品名称, std::int32_t 需要数量) const;
    std::shared_ptr<const 物品数据> 获取物品数据(const std::string& 物品名称) const;

    // Starts before the backpack panel, which rebuilds the equipment from the loaded stacks.
    int execution_priority() const override { return -90; }
    void on_start() override;

  private:
    void 更新背包UI();
    // The first stack of this definition that still takes more, skipping the one about to be emptied.
    物品* 可叠加的物品(const 物品数据* 数据, const 物品* 跳过 = nullptr) const;
};
