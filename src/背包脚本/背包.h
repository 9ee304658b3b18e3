#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "平台/Engine.h"
#include "平台/Storage.h"
#include "背包脚本/物品.h"
#include "执行顺序.h"

class 背包UI;
class 背包存储;
class 存档批次;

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
    // Uses the stack (crafting materials, roasting, food) and removes it once it is empty.
    void 使用物品(const std::shared_ptr<物品>& 物品, std::int32_t 数量);
    // Takes the stack out whatever its count (dropped, burnt out, used up by build mode); a stack
    // that is not in the backpack is left alone.
    void 移除物品(const std::shared_ptr<物品>& 物品);
    bool 检查物品足够(const std::string& 物品名称, std::int32_t 需要数量) const;
    std::shared_ptr<const 物品数据> 获取物品数据(const std::string& 物品名称) const;
    // What the player reads for the item: its display name, or the name itself for an unknown one.
    std::string 显示名(const std::string& 物品名称) const;

    // Writes the stacks to the backpack file through 背包存储 before it returns (leaving the game, a
    // test). False when the file was not written. Once a reset has ended the game nothing is
    // written, which is not a failure.
    bool 保存背包(平台::Durability 方式 = 平台::Durability::Durable);
    // The stacks handed to a commit (the autosave, a commit's poll), logged once written. Without a
    // 背包存储 the file counts as not written.
    void 交出(存档批次& 批次);
    // Whether a stack was added, removed or moved, or a count or an equipped flag changed, since the
    // file was last written. A torch's durability alone does not count: the autosave carries it.
    bool 有未保存的变化() const;
    // The game-data reset has written the emptied file, which must stand: the game is over.
    void 停止保存() { 已停止保存 = true; }
    bool 是否已停止保存() const { return 已停止保存; }

    // Starts before the backpack panel, which rebuilds the equipment from the loaded stacks.
    int execution_priority() const override { return 执行顺序::背包; }
    void on_start() override;
    // The stacks join every commit in which they changed (存档提交 asks at each), together with the
    // player's attributes and whatever else changed: quitting or a kill cannot pair an old backpack
    // with newer attributes (an apple eaten twice, a sword's bonus counted twice) or a newer chest.
    void on_destroy() override;

  private:
    // What the file records of one stack, durability aside.
    struct 存档内容 {
        const 物品数据* 定义 = nullptr;
        std::int32_t 数量 = 0;
        bool 是否装备 = false;
        bool operator==(const 存档内容&) const = default;
    };
    std::vector<存档内容> 当前内容() const;
    std::vector<存档内容> 已写入的内容;
    bool 已停止保存 = false;
    std::uint64_t 提交来源 = 0;

    void 更新背包UI();
    // The first stack of this definition that still takes more, skipping the one about to be emptied.
    物品* 可叠加的物品(const 物品数据* 数据, const 物品* 跳过 = nullptr) const;
};
