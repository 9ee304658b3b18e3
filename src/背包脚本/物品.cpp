/*
 * Changes a stack's count or equipped flag and copies live stacks into save records; removing a
 * stack that reaches zero is left to the caller.
 */
#include "背包脚本/物品.h"

#include <limits>

物品::物品(std::shared_ptr<const ::物品数据> 数据, bool 是否装备, std::int32_t 数量)
    : 物品数据(std::move(数据)), 数量(数量), 是否装备(是否装备) {}

std::int32_t 物品::饱和相加(std::int64_t a, std::int64_t b) {
    // Two 32-bit counts cannot overflow in 64 bits: 2147483647 + 1 is summed exactly, then clamped
    // to 2147483647.
    const std::int64_t 和 = a + b;
    constexpr std::int64_t 上 = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t 下 = std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(和 > 上 ? 上 : (和 < 下 ? 下 : 和));
}

void 物品::增加数量(std::int32_t 数量) {
    this->数量 = 饱和相加(this->数量, 数量);
}

void 物品::使用(std::int32_t 需要数量) {
    if (物品数据 && 物品数据->是否消耗品) {
        // The count can go below zero: using 5 of 2 leaves -3.
        数量 = 饱和相加(数量, -static_cast<std::int64_t>(需要数量));
    } else if (是否装备 && 物品数据 && 物品数据->类型 == 物品类型::装备) {
        是否装备 = false;
    } else {
        是否装备 = true;
    }
}

std::vector<物品保存数据> 保存形式(const std::vector<std::shared_ptr<物品>>& 物品列表) {
    std::vector<物品保存数据> 条目们;
    条目们.reserve(物品列表.size());
    for (const auto& 格 : 物品列表) {
        if (!格 || !格->物品数据) continue;
        物品保存数据 条目;
        条目.物品名称 = 格->物品数据->名称;
        条目.数量 = 格->数量;
        条目.是否装备 = 格->是否装备;
        条目.耐久度 = 格->耐久度;
        条目们.push_back(std::move(条目));
    }
    return 条目们;
}
