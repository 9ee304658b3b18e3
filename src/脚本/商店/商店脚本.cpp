/*
 * Fills the shop panel with one entry per good and sells goods for the currency stacks in the
 * backpack. Clicking an entry shows the good's details and binds the buy button to it; buying
 * checks currency and then room before it takes any payment and adds the good. The backpack is
 * reached through the hub 数据链接 on each use, so the shop keeps no copy of the balance.
 */
#include "脚本/商店/商店脚本.h"

#include <algorithm>
#include <cstdint>

#include "全局UI音效管理.h"
#include "平台/Log.h"
#include "平台/Resources.h"
#include "游戏场景音效管理.h"
#include "背包脚本/背包.h"
#include "脚本/存储/数据链接.h"
#include "脚本/脚本优化/对象池.h"
#include "音效表.h"

namespace {

// Empty slots and items without data count as no currency, so callers may pass any slot and read
// its count afterwards.
bool 是货币(const std::shared_ptr<物品>& 格) {
    return 格 && 格->物品数据 && 格->物品数据->类型 == 物品类型::货币;
}

void 提示(const std::string& 文本) {
    // Without the hub there is nowhere to show a message, so it goes to the log.
    if (auto* 链接 = 数据链接::单列.get())
        链接->显示提示(文本);
    else
        平台::Log::warn(文本);
}

} // namespace

std::int32_t 商店管理器::实际价格(const 物品数据& 物品) {
    return std::max<std::int32_t>(0, 物品.需要价格);
}

std::int64_t 商店管理器::持有货币() {
    auto* 链接 = 数据链接::单列.get();
    auto* 包 = 链接 ? 链接->背包.get() : nullptr;
    // Summed in 64 bits, as several large 32-bit stacks could overflow a 32-bit total. Without a
    // hub or backpack the total is 0.
    std::int64_t 总数 = 0;
    if (包)
        for (const auto& 格 : 包->背包物品)
            if (是货币(格) && 格->数量 > 0) 总数 += 格->数量;
    return 总数;
}

void 商店管理器::刷新货币() {
    if (auto* t = 货币文本.get()) t->set_text("货币：" + std::to_string(持有货币()));
}

void 商店管理器::on_start() {
    auto* 父级 = 物品父级.get();
    if (!父级 || !物品按钮预制体) {
        平台::Log::warn("商店没有设置物品父级或物品按钮预制体");
    } else {
        for (const auto& 货物 : 所有物品) {
            if (!货物) continue;
            auto* 条目 = 平台::engine().instantiate(&物品按钮预制体->object(), 父级);
            // Named after the good, so a script (and a reader of the scene) can find it.
            条目->set_name(货物->名称);
            if (auto* 名称 = 条目->find_child("名称"))
                if (auto* t = 名称->get_component<平台::Text>()) t->set_text(货物->显示名());
            if (auto* 价格 = 条目->find_child("价格"))
                if (auto* t = 价格->get_component<平台::Text>())
                    t->set_text(std::to_string(实际价格(*货物)) + " 货币");
            // The entry's "图标" holds the picture; an entry without one shows it as its own image.
            auto* 图标对象 = 条目->find_child("图标");
            if (auto* 图 = (图标对象 ? 图标对象 : 条目)->get_component<平台::Image>())
                图->set_sprite(平台::Resources::load_sprite(货物->图标));
            if (auto* 按钮 = 条目->get_component<平台::Button>())
                按钮->add_click_handler([自身 = self(), 货物] {
                    if (auto* 店 = 自身.get()) 店->物品详细信息(货物);
                });
        }
    }
    if (关闭按钮)
        关闭按钮->add_click_handler([自身 = self()] {
            if (auto* 店 = 自身.get()) 店->关闭商店();
        });
    // Hidden only once the entries and handlers are in place, so the panel is ready when it is
    // next activated.
    object().set_active(false);
}

void 商店管理器::物品详细信息(const std::shared_ptr<const 物品数据>& 货物) {
    if (!货物) return;
    全局UI音效管理::播放点击音效();
    if (物品名称文本) 物品名称文本->set_text(货物->显示名());
    if (物品描述文本) 物品描述文本->set_text(货物->描述);
    if (物品需要价格) 物品需要价格->set_text("需要货币[" + std::to_string(货物->需要价格) + "]");
    if (物品图标) 物品图标->set_sprite(平台::Resources::load_sprite(货物->图标));
    if (购买按钮) {
        // The button serves whichever good was chosen last; an older handler left on it would buy
        // that good too.
        购买按钮->remove_all_click_handlers();
        购买按钮->add_click_handler([自身 = self(), 货物] {
            if (auto* 店 = 自身.get()) 店->购买物品(货物);
        });
    }
}

void 商店管理器::购买物品(const std::shared_ptr<const 物品数据>& 货物) {
    auto* 链接 = 数据链接::单列.get();
    auto* 包 = 链接 ? 链接->背包.get() : nullptr;
    if (!货物 || !包) {
        平台::Log::warn("商店没有找到背包，无法购买");
        return;
    }
    const std::int32_t 价格 = 实际价格(*货物);
    // A price of 0 passes even with no currency, and the payment loops then take nothing.
    if (持有货币() < 价格) {
        提示("货币不够");
        if (auto* 音效 = 游戏场景音效管理::单列.get()) 音效->播放音效(音效表::拒绝, 音效表::其余音源);
        return;
    }

    // Room first: the first currency stack the payment empties frees its slot for the good.
    const 物品* 将用完 = nullptr;
    {
        // The first filled currency stack decides. For a price of 5, a stack of 3 is used up and
        // frees its slot; a stack of 7 covers the whole price and stays, so no slot is freed.
        std::int64_t 剩余 = 价格;
        for (const auto& 格 : 包->背包物品) {
            if (剩余 <= 0) break;
            if (!是货币(格) || 格->数量 <= 0) continue;
            if (格->数量 <= 剩余) {
                将用完 = 格.get();
                break;
            }
            剩余 = 0;
        }
    }
    if (!包->能放入(货物->名称, 1, 将用完)) {
        平台::Log::info("背包放不下" + 货物->名称 + "，没有购买");
        提示("背包已满，无法添加物品！");
        return;
    }

    // Pay in backpack order. The count is lowered directly, so a currency definition without the
    // consumable flag still pays; an emptied stack leaves the backpack instead of keeping a slot.
    std::int32_t 剩余 = 价格;
    // Emptied stacks are gathered first and removed after the loop, since removing one there would
    // change the list being walked.
    std::vector<std::shared_ptr<物品>> 用完;
    for (const auto& 格 : 包->背包物品) {
        if (剩余 <= 0) break;
        if (!是货币(格) || 格->数量 <= 0) continue;
        // For a price of 5 and stacks of 3 and 4, this pays 3 and then 2: the first stack is
        // emptied and the second keeps 2.
        const std::int32_t 付 = std::min(格->数量, 剩余);
        格->数量 -= 付;
        剩余 -= 付;
        if (格->数量 <= 0) 用完.push_back(格);
    }
    for (const auto& 格 : 用完)
        包->移除物品(格);

    // The floating text is optional: without a pool, or a text from it, the purchase goes on.
    if (auto* 池 = 对象池::单列.get()) {
        平台::Object* 显示父级 = 链接->对象池的显示父级.get();
        if (auto* 文本 = 池->获取文本(显示父级))
            文本->set_text("获得 <color=red>" + 货物->显示名() + "</color> *1");
    }
    包->添加物品(货物->名称, 1);
    刷新货币();
    全局UI音效管理::播放点击音效();
}

void 商店管理器::关闭商店() {
    object().set_active(false);
}
