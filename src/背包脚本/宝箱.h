#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "背包脚本/物品.h"

class 宝箱存档管理器;

// A placed chest: up to 容量上限 stacks moved whole to and from the backpack. Every change is
// reported at once to the chest save manager, which keeps one record per chest id.
class 宝箱 : public 平台::Behaviour<宝箱> {
  public:
    // Equal to the 建筑物ID of the chest's building record.
    std::string 唯一ID;
    // Most stacks the chest takes by deposit.
    std::int32_t 容量上限 = 15;
    // The contents, in the order they arrived.
    std::vector<std::shared_ptr<物品>> 宝箱物品列表;
    // Found on start on the object named "游戏数据管理".
    平台::Handle<::宝箱存档管理器> 存档管理器;

    // Joins the count to the first stack of the item while that one is at most at its limit,
    // otherwise appends a new stack (unequipped, full durability). No capacity test.
    void 添加物品(const std::shared_ptr<物品>& 新物品, std::int32_t 数量);
    // Removes that stack object; nothing happens if it is not there.
    void 移除物品(const std::shared_ptr<物品>& 目标物品);
    // Whether the stack object is one of this chest's.
    bool 包含(const std::shared_ptr<物品>& 格) const;
    // Whether a deposit would be refused (the test counts stacks).
    bool 已满() const { return static_cast<std::int64_t>(宝箱物品列表.size()) >= 容量上限; }

    void on_start() override;

  private:
    void 报告();
};
