#pragma once
#include <memory>
#include <vector>

#include "平台/Engine.h"
#include "平台/ui/Button.h"
#include "平台/ui/Image.h"
#include "平台/ui/Text.h"
#include "背包脚本/物品数据.h"

// The shop panel: a fixed list of goods, the chosen good's details and price, and buying with the
// currency stacks of the backpack (every item of kind 货币 counts one unit).
class 商店管理器 : public 平台::Behaviour<商店管理器> {
  public:
    std::vector<std::shared_ptr<const 物品数据>> 所有物品;
    // One goods entry: a button whose own image shows the icon, with a child "名称" (text).
    平台::Handle<平台::Button> 物品按钮预制体;
    平台::Handle<平台::Object> 物品父级;
    平台::Handle<平台::Text> 物品名称文本;
    平台::Handle<平台::Text> 物品描述文本;
    平台::Handle<平台::Text> 物品需要价格;
    平台::Handle<平台::Image> 物品图标;
    平台::Handle<平台::Button> 购买按钮;
    平台::Handle<平台::Button> 关闭按钮;
    // Shows "货币：N", the currency the backpack holds, while the panel is up (optional). Each
    // entry's child "价格" (optional) shows its good's price under the name.
    平台::Handle<平台::Text> 货币文本;

    // Pays the price from the currency stacks in backpack order and adds one of the good. Too
    // little currency, or no room for the good, changes nothing.
    void 购买物品(const std::shared_ptr<const 物品数据>& 物品);

    // What a purchase costs: a negative price counts as 0.
    static std::int32_t 实际价格(const 物品数据& 物品);
    // The currency the hub's backpack holds, every currency item one unit.
    static std::int64_t 持有货币();

    void on_start() override;
    void on_enable() override { 刷新货币(); }
    void on_frame() override { 刷新货币(); }

  private:
    void 物品详细信息(const std::shared_ptr<const 物品数据>& 物品);
    void 关闭商店();
    void 刷新货币();
};
