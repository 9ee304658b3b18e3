/*
 * Holds the loot table and rolls a fresh chance for each line, so one line's result never affects
 * another's.
 */
#include "背包脚本/宝箱物品.h"

#include <utility>

#include "平台/Random.h"

namespace 宝箱系统 {

宝箱物品::宝箱物品(std::string 名称_, std::int32_t 最小数量_, std::int32_t 最大数量_, float 获得概率_)
    : 名称(std::move(名称_)), 最小数量(最小数量_), 最大数量(最大数量_), 获得概率(获得概率_) {}

const std::vector<宝箱物品> 宝箱物品::普通宝箱物品 = {
    宝箱物品("货币", 10, 20, 1.0f),
    宝箱物品("普通药水", 1, 5, 0.7f),
};

std::vector<宝箱物品> 宝箱物品::获取多个随机物品() {
    std::vector<宝箱物品> 结果;
    for (const auto& 条目 : 普通宝箱物品)
        if (平台::Random::value() <= 条目.获得概率) 结果.push_back(条目);
    // Keeps the result non-empty; its 0 to 0 range yields no goods.
    if (结果.empty()) 结果.emplace_back(无物品, 0, 0, 0.0f);
    return 结果;
}

} // namespace 宝箱系统
