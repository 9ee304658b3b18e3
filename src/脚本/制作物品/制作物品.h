#pragma once
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "平台/ui/Button.h"
#include "平台/ui/Text.h"
#include "脚本/制作物品/合成配方.h"

class 背包;

// The crafting panel: ten product buttons over the recipe book (合成配方::全部), and a detail panel
// that lists a product's materials and offers "制作" when the backpack holds enough of each. Sits on
// the backpack's own object.
class 制作物品 : public 平台::Behaviour<制作物品> {
  public:
    平台::Handle<::背包> 背包;
    平台::Handle<平台::Button> 木甲, 木盔, 木刀, 火把, 熔炉, 木火堆, 木塔, 木墙, 木宝箱, 照明塔;
    平台::Handle<平台::Object> 制作物品的详细信息;
    平台::Handle<平台::Text> 材料需求文本;
    平台::Handle<平台::Text> 物品名称文本;

    // Fills the detail panel for a product of the book and arms "制作" when every material suffices.
    void 显示合成物品详细信息(const std::string& 物品名称);
    // The product the detail panel shows, by its name (the text shows its display name); empty
    // until one is chosen.
    const std::string& 显示中的产品() const { return 当前产品; }

    void on_start() override;

  private:
    void 确认制作物品(const std::string& 物品名称);
    // What the player reads for an item: the backpack's display name for it.
    std::string 显示名(const std::string& 名称) const;

    std::string 当前产品;
};
