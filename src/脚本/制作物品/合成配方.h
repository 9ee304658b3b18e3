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

    // The game's recipe book, one recipe per product.
    static const std::vector<合成配方>& 全部();
    // The recipe of the product, none when the book has no such product.
    static const 合成配方* 找(const std::string& 物品名称);
};
