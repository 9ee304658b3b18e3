#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One recipe of the book: the product and its materials with their counts, kept in the order they
// were given (the requirement text and the consumption walk them in that order).
struct 合成配方 {
    std::string 物品名称;
    std::vector<std::pair<std::string, std::int32_t>> 所需物品和数量;

    合成配方(std::string 物品名称, std::vector<std::pair<std::string, std::int32_t>> 所需物品和数量);
};
