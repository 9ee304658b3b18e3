// The shop: goods listed once on start, details and price of the chosen good, buying from the
// currency stacks in backpack order, and no currency taken for a good that cannot arrive.
#include <gtest/gtest.h>

#include "support/游戏/背包窗口测试.h"
#include "脚本/商店/商店脚本.h"

namespace {

// The fixture works on the live backpack list: tests put stacks in, buy through 购买物品 directly or
// through the panel's buttons, then compare the whole list as text, so amounts, order and vanished
// stacks are checked together.
class 商店测试 : public 测试::背包窗口测试 {
  protected:
    // The lookup has to find the panel while it is inactive, since the first test calls this
    // before opening the shop.
    商店管理器& 店() { return *平台::engine().find_by_path("画布/商店背景")->get_component<商店管理器>(); }
    // A purchase that succeeds is expected to leave the hint empty, so text from an earlier
    // refused row must be wiped first.
    void 链接提示清空() {
        数据链接::单列->物品信息提示框->find_child("文本")->get_component<平台::Text>()->set_text("");
    }
    // Null for a name the shop does not list; callers dereference the result at once, so they must
    // pass a listed good.
    std::shared_ptr<const 物品数据> 货物(const std::string& 名称) {
        for (auto& g : 店().所有物品)
            if (g->名称 == 名称) return g;
        return nullptr;
    }
    // The stacks as "名称×数量", in order.
    std::vector<std::string> 堆() {
        std::vector<std::string> r;
        for (auto& g : 背包组件().背包物品)
            r.push_back(g->物品数据->名称 + "×" + std::to_string(g->数量));
        return r;
    }
};

TEST_F(商店测试, 开始时列出货物并隐藏面板) {
    EXPECT_FALSE(店().object().active_self());
    std::vector<std::string> 名称;
    for (auto* e : 背包UI::有效子级(店().物品父级.get()))
        名称.push_back(文本(e, "名称"));
    EXPECT_EQ(名称, (std::vector<std::string>{"普通药水", "玉米种子", "树苗", "石头种子", "火把", "普通宝箱",
                                              "金丹"}));

    // The HUD's shop button shows it, an entry shows its details, the close button hides it.
    按(平台::engine().find_by_name("打开商店按钮"));
    EXPECT_TRUE(店().object().active_self());
    按(店().物品父级->find_child("普通宝箱"));
    EXPECT_EQ(店().物品名称文本->text(), "普通宝箱");
    EXPECT_EQ(店().物品需要价格->text(), "需要货币[25]");
    EXPECT_EQ(店().物品描述文本->text(), 货物("普通宝箱")->描述);
    按(&店().关闭按钮->object());
    EXPECT_FALSE(店().object().active_self());
}

TEST_F(商店测试, 购买的情形) {
    // A second good of the currency type shows that payment goes by type, not by the name 货币.
    新定义("金叶", 物品类型::货币);
    struct 情形 {
        const char* 名称;
        std::vector<std::pair<std::string, int>> 放入;
        int 价格;
        bool 填满;
        std::vector<std::string> 之后;
        bool 买到;
        const char* 提示;
    };
    // Paying 10 from 3 and 20 empties the first stack and takes 7 from the second, leaving 13.
    // With a full backpack, 9 - 5 leaves a stack of 4 and no free slot, while 5 - 5 frees the one
    // the good needs.
    const 情形 表[] = {
        {"正好够，货币堆消失", {{"货币", 5}}, 5, false, {"普通药水×1"}, true, ""},
        {"两堆货币按顺序付", {{"货币", 3}, {"金叶", 20}}, 10, false, {"金叶×13", "普通药水×1"}, true, ""},
        {"不够", {{"货币", 3}, {"金叶", 1}}, 5, false, {"货币×3", "金叶×1"}, false, "货币不够"},
        {"价格为0不用货币", {}, 0, false, {"普通药水×1"}, true, ""},
        {"负价格算作0", {{"货币", 2}}, -4, false, {"货币×2", "普通药水×1"}, true, ""},
        {"背包满且付款不腾格", {{"货币", 9}}, 5, true, {"货币×9"}, false, "背包已满，无法添加物品！"},
        {"背包满但付款腾出一格", {{"货币", 5}}, 5, true, {"普通药水×1"}, true, ""},
    };
    for (const auto& c : 表) {
        SCOPED_TRACE(c.名称);
        背包组件().背包物品.clear();
        for (const auto& [名, n] : c.放入)
            放入(名, n);
        // The loop ends only because each 99 of wood becomes a stack of its own.
        if (c.填满)
            while (背包组件().背包物品.size() < 20)
                放入("木头", 99);
        // The price is set on a copy, so the shop's own entry keeps its price for later rows.
        auto 药水 = std::make_shared<物品数据>(*货物("普通药水"));
        药水->需要价格 = c.价格;
        链接提示清空();
        店().购买物品(药水);
        auto 结果 = 堆();
        // Drops the filler, so the expected lists name only currency and goods.
        std::erase(结果, "木头×99");
        EXPECT_EQ(结果, c.之后);
        EXPECT_EQ(药水->需要价格, c.价格) << "the price itself never changes";
        EXPECT_EQ(数据链接::单列->当前提示文本(), c.提示);
        if (c.填满 && c.买到) {
            EXPECT_EQ(背包组件().背包物品.size(), 20u) << "the emptied currency slot took the good";
        }
    }
}

TEST_F(商店测试, 购买显示获得提示而不够时什么都不变) {
    放入("货币", 30);
    按(平台::engine().find_by_name("打开商店按钮"));
    按(店().物品父级->find_child("普通药水"));
    按(&店().购买按钮->object());
    按(&店().购买按钮->object()); // the armed button buys again at the same price
    // Two purchases at 5 each take 30 down to 20.
    EXPECT_EQ(堆(), (std::vector<std::string>{"货币×20", "普通药水×2"}));
    int 提示数 = 0;
    // Each purchase must show its own line; inactive children are not counted.
    for (auto* t : 背包UI::有效子级(数据链接::单列->对象池的显示父级.get()))
        if (auto* 文 = t->get_component<平台::Text>())
            if (文->text() == "获得 <color=red>普通药水</color> *1" && t->active_self()) ++提示数;
    EXPECT_EQ(提示数, 2);

    按(店().物品父级->find_child("金丹"));
    按(&店().购买按钮->object());
    EXPECT_EQ(堆(), (std::vector<std::string>{"货币×20", "普通药水×2"}));
    EXPECT_EQ(数据链接::单列->当前提示文本(), "货币不够");
    EXPECT_TRUE(数据链接::单列->物品信息提示框->active_self());
}

} // namespace
