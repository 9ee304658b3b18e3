/*
 * Builds a recipe by moving both by-value arguments into the like-named members.
 */
#include "脚本/制作物品/合成配方.h"

合成配方::合成配方(std::string 物品名称, std::vector<std::pair<std::string, std::int32_t>> 所需物品和数量)
    : 物品名称(std::move(物品名称)), 所需物品和数量(std::move(所需物品和数量)) {}
