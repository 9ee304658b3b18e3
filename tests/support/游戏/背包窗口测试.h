#pragma once
// The game scene with its backpack window, and short ways to reach the window's parts.
#include <string>
#include <vector>

#include "support/游戏/测试工具.h"
#include "平台/ui/Button.h"
#include "平台/ui/Image.h"
#include "平台/ui/Text.h"
#include "背包脚本/背包UI.h"

namespace 测试 {

class 背包窗口测试 : public 游戏测试 {
  protected:
    void SetUp() override {
        游戏测试::SetUp();
        进入游戏(false);
        step();
        // Open, as the HUD leaves it while the player works in it.
        窗口()->set_active(true);
    }
    背包UI& 面板() { return *背包组件().背包UI; }
    平台::Object* 窗口() { return 背包组件().object().find_child("背包的子级"); }
    平台::Object* 详细(const std::string& 路径) { return 面板().物品详细信息->find_child(路径); }
    bool 显示中(const std::string& 路径) { return 详细(路径)->active_self(); }
    void 按(平台::Object* 对象) {
        ASSERT_NE(对象, nullptr);
        auto* 按钮 = 对象->get_component<平台::Button>();
        ASSERT_NE(按钮, nullptr) << 对象->name();
        按钮->click();
    }
    void 按详细(const std::string& 路径) { 按(详细(路径)); }
    static std::string 文本(平台::Object* 对象, const std::string& 子级 = "") {
        if (对象 && !子级.empty()) 对象 = 对象->find_child(子级);
        auto* t = 对象 ? 对象->get_component<平台::Text>() : nullptr;
        return t ? t->text() : std::string("<无文本>");
    }
    // The live cells of the backpack grid, in order.
    std::vector<平台::Object*> 格子() { return 背包UI::有效子级(面板().背包容器.get()); }
    平台::Object* 格子(const std::string& 名称) {
        for (auto* g : 格子())
            if (文本(g, "名称") == 名称) return g;
        return nullptr;
    }
    // Adds goods and returns the stack they went into.
    std::shared_ptr<物品> 放入(const std::string& 名称, int 数量) {
        EXPECT_TRUE(背包组件().添加物品(名称, 数量)) << 名称;
        for (auto& g : 背包组件().背包物品)
            if (g->物品数据->名称 == 名称) return g;
        return nullptr;
    }
    // A definition of the test's own, known to the backpack.
    std::shared_ptr<物品数据> 新定义(const std::string& 名称, 物品类型 类型, bool 消耗品 = true) {
        auto d = std::make_shared<物品数据>();
        d->名称 = 名称;
        d->类型 = 类型;
        d->是否消耗品 = 消耗品;
        d->叠加上限 = 99;
        背包组件().所有物品数据.push_back(d);
        return d;
    }
    void 点格子(const std::string& 名称) { 按(格子(名称)); }
    平台::Object* 装备位置(const char* 标签) { return 平台::engine().find_by_tag(标签); }
    std::size_t 模型数(const char* 标签) { return 背包UI::有效子级(装备位置(标签)).size(); }
};

} // namespace 测试
