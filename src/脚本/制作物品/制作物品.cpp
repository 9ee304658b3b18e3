/*
 * Wires the product buttons to a detail panel and turns backpack materials into one product. A
 * product button fills the panel, which offers the craft button only while the materials suffice
 * and binds it to that product. Pressing it looks the recipe up again, checks materials and room,
 * and only then uses the materials up and adds the product.
 */
#include "脚本/制作物品/制作物品.h"

#include <algorithm>

#include "平台/Log.h"
#include "背包脚本/背包.h"
#include "背包脚本/背包UI.h"
#include "脚本/存储/数据链接.h"

void 制作物品::on_start() {
    背包 = 平台::Handle<::背包>(object().get_component<::背包>());
    if (!背包) 平台::Log::error("制作物品没有找到同一对象上的背包");

    const std::pair<平台::Handle<平台::Button>*, const char*> 按钮[] = {
        {&木甲, "木甲"},     {&木盔, "木盔"}, {&木刀, "木刀"}, {&火把, "火把"},     {&熔炉, "熔炉"},
        {&木火堆, "木火堆"}, {&木塔, "木塔"}, {&木墙, "木墙"}, {&木宝箱, "木宝箱"}, {&照明塔, "照明塔"},
    };
    for (const auto& [句柄, 名称] : 按钮) {
        if (!*句柄) {
            平台::Log::warn(std::string("制作物品没有设置按钮：") + 名称);
            continue;
        }
        (*句柄)->add_click_handler([面板 = self(), 产品 = std::string(名称)] {
            // The handler holds a handle and looks the panel up at each click, so a click after
            // the panel is gone does nothing.
            if (auto* p = 面板.get()) p->显示合成物品详细信息(产品);
        });
    }
}

std::string 制作物品::显示名(const std::string& 名称) const {
    return 背包 ? 背包->显示名(名称) : 名称;
}

void 制作物品::显示合成物品详细信息(const std::string& 物品名称) {
    const auto* 配方 = 合成配方::找(物品名称);
    // A name outside the book leaves the panel and 当前产品 as they were.
    if (!配方) return;
    当前产品 = 配方->物品名称;
    if (auto* t = 物品名称文本.get()) t->set_text(显示名(物品名称));
    平台::Object* 制作 = 制作物品的详细信息 ? 制作物品的详细信息->find_child("制作") : nullptr;
    auto* 按钮 = 制作 ? 制作->get_component<平台::Button>() : nullptr;

    std::string 文本;
    bool 足够 = true;
    // The loop goes on after a shortage, because the text has to list every material.
    for (const auto& [材料, 数量] : 配方->所需物品和数量) {
        文本 += 显示名(材料) + ":" + std::to_string(数量) + "  ";
        if (!背包 || !背包->检查物品足够(材料, 数量)) 足够 = false;
    }
    if (auto* t = 材料需求文本.get()) t->set_text(文本);

    if (!制作) return;
    if (!足够) {
        制作->set_active(false);
        return;
    }
    制作->set_active(true);
    if (按钮) {
        // Handlers add up: without clearing them, one click would also craft the products viewed
        // before.
        按钮->remove_all_click_handlers();
        按钮->add_click_handler([面板 = self(), 产品 = 配方->物品名称] {
            if (auto* p = 面板.get()) p->确认制作物品(产品);
        });
    }
}

void 制作物品::确认制作物品(const std::string& 物品名称) {
    const auto* 配方 = 合成配方::找(物品名称);
    if (!配方 || !背包) return;
    // The backpack may have changed since the panel was filled (a material dropped or stored).
    for (const auto& [材料, 数量] : 配方->所需物品和数量)
        if (!背包->检查物品足够(材料, 数量)) {
            // Filling the panel again hides the craft button, which no longer matches the
            // backpack.
            显示合成物品详细信息(物品名称);
            return;
        }

    // The product must have room before anything is taken; a material stack the craft empties
    // frees its slot.
    const 物品* 将用完的物品 = nullptr;
    // A dry run of the consumption below. Needing 5 with stacks of 3 and 4, it takes 3 (that stack
    // is emptied and remembered) and then 2. One freed slot is enough for one product, so only the
    // first such stack is kept, and only if its item is a consumable.
    for (const auto& [材料, 数量] : 配方->所需物品和数量) {
        std::int64_t 剩余 = 数量;
        for (const auto& 格 : 背包->背包物品) {
            if (剩余 <= 0) break;
            if (!格 || !格->物品数据 || 格->物品数据->名称 != 材料 || 格->数量 <= 0) continue;
            const std::int64_t 取 = std::min<std::int64_t>(格->数量, 剩余);
            if (!将用完的物品 && 格->物品数据->是否消耗品 && 取 >= 格->数量) 将用完的物品 = 格.get();
            剩余 -= 取;
        }
    }
    if (!背包->能放入(物品名称, 1, 将用完的物品)) {
        平台::Log::warn("背包已满，无法添加物品！");
        if (auto* 链接 = 数据链接::单列.get()) 链接->显示提示("背包已满，无法添加物品！");
        显示合成物品详细信息(物品名称);
        return;
    }

    for (const auto& [材料, 数量] : 配方->所需物品和数量) {
        std::int32_t 剩余 = 数量;
        // A copy: using a stack up removes it from the list.
        const auto 列表 = 背包->背包物品;
        for (const auto& 格 : 列表) {
            if (剩余 <= 0) break;
            if (!格 || !格->物品数据 || 格->物品数据->名称 != 材料 || 格->数量 <= 0) continue;
            const std::int32_t 取 = std::min(格->数量, 剩余);
            背包->使用物品(格, 取);
            剩余 -= 取;
        }
    }
    // Checked again with the materials gone, so the button disappears when another craft is not
    // covered.
    显示合成物品详细信息(物品名称);
    const bool 已放入 = 背包->添加物品(物品名称, 1);
    if (背包->背包UI) 背包->背包UI->更新背包UI(背包->背包物品);
    if (已放入) 平台::Log::info("成功合成 " + 物品名称);
    if (auto* 链接 = 数据链接::单列.get(); 已放入 && 链接) 链接->显示提示("制作了 " + 显示名(物品名称));
}
