#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace 宝箱系统 {

// One line of a loot chest's table: the item given, its count range (both ends included) and the
// chance from 0 to 1 that the line is drawn at all.
struct 宝箱物品 {
    std::string 名称;
    std::int32_t 最小数量 = 0;
    std::int32_t 最大数量 = 0;
    float 获得概率 = 0.0f;

    宝箱物品(std::string 名称, std::int32_t 最小数量, std::int32_t 最大数量, float 获得概率);

    // The table of grade 普通: currency always, ordinary potions most of the time.
    static const std::vector<宝箱物品> 普通宝箱物品;
    // The marker of an empty draw.
    static constexpr const char* 无物品 = "无物品";

    // Each line of the table that passes its chance, in table order; the marker line alone when
    // none does. The counts are drawn by whoever gives the goods.
    static std::vector<宝箱物品> 获取多个随机物品();
};

} // namespace 宝箱系统
