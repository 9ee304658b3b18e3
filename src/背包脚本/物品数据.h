#pragma once
#include <cstdint>
#include <string>

#include "平台/Serializer.h"

// What an item is for.
enum class 物品类型 : std::int32_t {
    消耗品 = 0,
    装备 = 1,
    资源 = 2,
    杂项 = 3,
    火把 = 4,
    宝箱 = 5,
    建筑物 = 6,
    货币 = 7,
    可种植 = 8,
};

// The body slot an equipped stack occupies.
enum class 装备部位 : std::int32_t {
    武器 = 0,
    头 = 1,
    铠甲 = 2,
};

// Whether the cooking panel offers the item for roasting.
enum class 食物类型 : std::int32_t {
    不能吃 = 0,
    可考 = 1,
    不可考 = 2,
};

// Grade of a loot chest; only 普通 has a loot table.
enum class 宝箱等介 : std::int32_t {
    普通 = 0,
    中级 = 1,
    高级 = 2,
    地域 = 3,
    天空 = 4,
    虚空 = 5,
};

// An item definition: authored content, shared read-only by every stack of the item. Every part of
// the game finds a definition by its 名称.
struct 物品数据 {
    std::string 名称;
    std::string 描述;
    // The icon's sprite name ("图标/<名称>"); resolved to an image by whoever draws it.
    std::string 图标;
    物品类型 类型 = 物品类型::消耗品;
    装备部位 装备类型 = 装备部位::武器;
    宝箱等介 宝箱当前等介 = 宝箱等介::普通;
    食物类型 当前食物类型 = 食物类型::不能吃;
    std::int32_t 叠加上限 = 99;
    bool 是否消耗品 = false;
    std::int32_t 需要价格 = 0;
    std::int32_t 建筑物的索引 = 0;
    float 防御 = 0.0f;
    float 攻击 = 0.0f;
    float 生命 = 0.0f;
    float 回复饥饿 = 0.0f;
    float 回复生命 = 0.0f;
    // What the player reads where the item is shown, when it differs from 名称: saves, recipes and
    // the roasting rule ("考" + name) keep the name, so a name can never be corrected in place.
    std::string 显示名称;

    // The name as the player reads it: 显示名称, or 名称 when the item has none.
    const std::string& 显示名() const { return 显示名称.empty() ? 名称 : 显示名称; }

    // The catalogue file names every field as declared here (显示名称 only where it is set).
    LINYE_FIELDS(物品数据, 名称, 描述, 图标, 类型, 装备类型, 宝箱当前等介, 当前食物类型, 叠加上限, 是否消耗品,
                 需要价格, 建筑物的索引, 防御, 攻击, 生命, 回复饥饿, 回复生命, 显示名称)
};
