#pragma once
#include <memory>

#include "背包脚本/物品数据.h"

namespace 平台 {
class Object;
}

// What the backpack panel asks of build mode when the player presses "建造" or "种植". Build mode
// answers first, so that an item is used up only when a preview really starts. While the game has
// no build mode, the panel finds none and nothing happens.
class I建造模式 {
  public:
    virtual ~I建造模式() = default;
    // False while a preview is being placed, and (with a log line) when the definition's
    // 建筑物的索引 names no template.
    virtual bool 可以开始建造(const 物品数据& 数据) const = 0;
    // Whether the preview started; the panel uses the item up only then.
    virtual bool 开始建造(std::shared_ptr<const 物品数据> 数据) = 0;
    // The build panel; its child "名称" names the item a cancel gives back.
    virtual 平台::Object* 建造按钮对象() const = 0;
};
