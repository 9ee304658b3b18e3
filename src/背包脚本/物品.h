#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "平台/Serializer.h"
#include "背包脚本/物品数据.h"

// A quantity of one item in the backpack or a chest. Points at its shared definition.
class 物品 {
  public:
    std::shared_ptr<const ::物品数据> 物品数据;
    std::int32_t 数量 = 0;
    bool 是否装备 = false;
    float 耐久度 = 300.0f;
    float 消耗速度 = 1.0f;

    物品(std::shared_ptr<const ::物品数据> 数据, bool 是否装备, std::int32_t 数量);
    virtual ~物品() = default;

    // Adds to the count, saturating at the 32-bit maximum.
    void 增加数量(std::int32_t 数量);
    // A consumable loses the amount; a non-consumable only has its equipped flag changed
    // (equipment toggles, every other kind is set).
    virtual void 使用(std::int32_t 需要数量);

    // a + b held to the 32-bit range, so a huge stack never wraps to a negative count.
    static std::int32_t 饱和相加(std::int64_t a, std::int64_t b);
};

// One saved stack of the backpack file (and of the chest file).
struct 物品保存数据 {
    std::string 物品名称;
    std::int32_t 数量 = 0;
    bool 是否装备 = false;
    float 耐久度 = 0.0f;
    平台::ObjectRefField 物品图标;
    LINYE_FIELDS(物品保存数据, 物品名称, 数量, 是否装备, 耐久度, 物品图标)
};

// The saved form of live stacks, in their order; a stack without a definition has nothing to save.
std::vector<物品保存数据> 保存形式(const std::vector<std::shared_ptr<物品>>& 物品列表);

// Root object of "背包数据.json".
struct 背包数据 {
    std::vector<物品保存数据> 物品列表;
    LINYE_FIELDS(背包数据, 物品列表)
};
