// Display names: the roasts are saved as "考肉" and "考玉米" (the roasting rule builds "考" + name,
// and every save holds those names), yet the player reads "烤肉" and "烤玉米" wherever an item is
// shown: the backpack and its detail card and hints, a chest, the shop, the cooking panel, the
// recipes, the pickup list and the toasts. An item without a display name shows its name.
#include <algorithm>

#include <gtest/gtest.h>

#include "support/游戏/建造测试.h"
#include "内容/世界模板.h"
#include "工作台脚本.h"
#include "脚本/商店/商店脚本.h"
#include "脚本/物品/物品交互.h"
#include "脚本/脚本优化/对象池.h"

namespace {

using 平台::Object;

class 显示名称测试 : public 测试::建造测试 {
  protected:
    void SetUp() override {
        测试::游戏测试::SetUp();
        进入游戏(false);
        // The shop sells no roast; here it sells one, the catalogue's own, from its start on.
        for (const auto& d : 内容::物品目录::全部())
            if (d->名称 == "考肉") 店().所有物品.push_back(d);
        step();
        窗口()->set_active(true);
    }
    商店管理器& 店() { return *engine().find_by_path("画布/商店背景")->get_component<商店管理器>(); }
    // The backpack's definition of the item, replaced by one the player reads as 显示.
    void 改显示名(const std::string& 名称, const std::string& 显示) {
        for (auto& d : 背包组件().所有物品数据)
            if (d->名称 == 名称) {
                auto 新 = std::make_shared<物品数据>(*d);
                新->显示名称 = 显示;
                d = 新;
                return;
            }
        FAIL() << 名称;
    }
    // How many toasts (pooled texts under the hub's toast parent) read the text.
    int 获得提示(const std::string& 内容) {
        int n = 0;
        for (auto* t : 背包UI::有效子级(数据链接::单列->对象池的显示父级.get()))
            if (auto* 文 = t->get_component<平台::Text>(); 文 && t->active_self() && 文->text() == 内容) ++n;
        return n;
    }
    int 数量(const std::string& 名称) {
        int n = 0;
        for (auto& g : 背包组件().背包物品)
            if (g->物品数据->名称 == 名称) n += g->数量;
        return n;
    }
    // A campfire beside the player, its cooking panel open.
    void 打开烹饪() {
        auto* t = 平台::Resources::load("建筑/木火堆");
        ASSERT_NE(t, nullptr);
        auto* 角色 = engine().find_by_tag("玩家");
        engine().instantiate(t, 角色->position() + 平台::Vec3(1, 0, 0), 平台::Quat(1, 0, 0, 0));
        step(3);
        按(&数据链接::单列->打开工作台按钮->object());
    }
    std::vector<Object*> 烹饪条目() { return 背包UI::有效子级(数据链接::单列->工作台按钮父物体.get()); }
};

TEST_F(显示名称测试, 存档和烤制规则仍用原来的名称) {
    const auto& 包 = 背包组件();
    EXPECT_EQ(包.获取物品数据("考肉")->显示名(), "烤肉");
    EXPECT_EQ(包.获取物品数据("考玉米")->显示名(), "烤玉米");
    EXPECT_EQ(包.获取物品数据("肉")->显示名(), "肉") << "no display name: the name itself";
    EXPECT_EQ(包.显示名("没有这种东西"), "没有这种东西");
    EXPECT_FALSE(包.获取物品数据("烤肉")) << "a display name finds nothing: the name stays the key";

    放入("肉", 1);
    放入("玉米", 1);
    打开烹饪();
    for (const char* 生 : {"肉", "玉米"}) {
        const auto 条目 = 烹饪条目();
        auto 这条 = std::find_if(条目.begin(), 条目.end(), [&](Object* e) { return e->name() == 生; });
        ASSERT_NE(这条, 条目.end()) << 生;
        按(*这条);
        按(数据链接::单列->工作台背景->object().find_child("详细信息/考食物"));
    }
    EXPECT_EQ(数量("考肉"), 1);
    EXPECT_EQ(数量("考玉米"), 1);

    ASSERT_TRUE(背包组件().保存背包());
    const std::string 文件 = 测试::读文件(save_path("背包数据.json"));
    EXPECT_NE(文件.find("\"考肉\""), std::string::npos) << 文件;
    EXPECT_NE(文件.find("\"考玉米\""), std::string::npos) << 文件;
    EXPECT_EQ(文件.find("烤"), std::string::npos) << 文件;

    // Continued from that file, the stacks are the roasts again, and read as such.
    测试::重新启动();
    进入游戏(true);
    step();
    窗口()->set_active(true);
    EXPECT_EQ(数量("考肉"), 1);
    EXPECT_EQ(数量("考玉米"), 1);
    EXPECT_NE(格子("烤肉"), nullptr);
    EXPECT_NE(格子("烤玉米"), nullptr);
}

TEST_F(显示名称测试, 背包详细信息提示和箱子里都读到显示名称) {
    auto 堆 = 放入("考肉", 3);
    EXPECT_NE(格子("烤肉"), nullptr);
    EXPECT_EQ(格子("考肉"), nullptr);

    点格子("烤肉");
    EXPECT_EQ(文本(详细("名称")), "烤肉");
    按详细("使用");
    EXPECT_EQ(文本(面板().提示.get()), "吃了 烤肉");
    按详细("丢弃按钮/背景/确认");
    EXPECT_EQ(文本(面板().提示.get()), "丢弃了 烤肉");
    EXPECT_EQ(数量("考肉"), 0);

    auto* 箱对象 = 放置("木宝箱", {3, 0, 3});
    ASSERT_NE(箱对象, nullptr);
    auto* 箱 = 箱对象->get_component<宝箱>();
    面板().当前宝箱 = 平台::Handle<宝箱>(箱);
    面板().打开宝箱(箱);
    放入("考玉米", 2);
    点格子("烤玉米");
    按详细("存入");
    const auto 箱格 = 背包UI::有效子级(面板().宝箱容器.get());
    ASSERT_EQ(箱格.size(), 1u);
    EXPECT_EQ(文本(箱格.front(), "名称"), "烤玉米");
    ASSERT_EQ(箱->宝箱物品列表.size(), 1u);
    EXPECT_EQ(箱->宝箱物品列表.front()->物品数据->名称, "考玉米");
    按(箱格.front());
    EXPECT_EQ(文本(详细("名称")), "烤玉米");
}

TEST_F(显示名称测试, 商店的格子详细信息和获得提示读到显示名称) {
    auto* 条目 = 店().物品父级->find_child("考肉");
    ASSERT_NE(条目, nullptr) << "the entry keeps the name, so a script finds it";
    EXPECT_EQ(文本(条目, "名称"), "烤肉");
    按(engine().find_by_name("打开商店按钮"));
    按(条目);
    EXPECT_EQ(店().物品名称文本->text(), "烤肉");
    按(&店().购买按钮->object()); // the roast costs nothing
    EXPECT_EQ(数量("考肉"), 1);
    EXPECT_EQ(获得提示("获得 <color=red>烤肉</color> *1"), 1);
}

TEST_F(显示名称测试, 烤制面板列出显示名称并告诉烤出了什么) {
    改显示名("肉", "生肉");
    放入("肉", 2);
    打开烹饪();
    const auto 条目 = 烹饪条目();
    ASSERT_EQ(条目.size(), 1u);
    EXPECT_EQ(条目.front()->name(), "肉") << "named by the item, as the scene's scripts find it";
    EXPECT_EQ(文本(条目.front(), "名称"), "生肉");
    按(条目.front());
    EXPECT_EQ(文本(数据链接::单列->工作台详细信息.get(), "名称"), "生肉");
    按(数据链接::单列->工作台背景->object().find_child("详细信息/考食物"));
    EXPECT_EQ(数量("考肉"), 1);
    EXPECT_EQ(数据链接::单列->当前提示文本(), "烤好了 烤肉");
    EXPECT_TRUE(数据链接::单列->物品信息提示框->active_self());
    EXPECT_EQ(文本(烹饪条目().front(), "名称"), "生肉");
}

TEST_F(显示名称测试, 配方读到显示名称而仍按名称制作) {
    改显示名("木头", "木料");
    改显示名("木塔", "箭塔");
    auto* 制作区 = 窗口()->find_child("工作台背景");
    ASSERT_NE(制作区, nullptr);
    auto* 详细 = 制作区->find_child("制作详细信息");
    auto* 木塔按钮 = 制作区->find_child("木塔");
    ASSERT_NE(详细, nullptr);
    auto 制作文本 = [&](const char* 子级) { return 文本(详细, 子级); };
    按(木塔按钮);
    EXPECT_EQ(制作文本("物品名称文本"), "箭塔");
    EXPECT_EQ(制作文本("材料需求文本"), "木料:10  ");
    step();
    EXPECT_EQ(制作文本("材料缺少文本"), "还缺：木料 10");
    EXPECT_NE(制作文本("材料拥有文本").find("木料 0"), std::string::npos) << 制作文本("材料拥有文本");

    放入("木头", 10);
    按(木塔按钮);
    step();
    EXPECT_NE(制作文本("材料拥有文本").find("木料 10"), std::string::npos);
    按(详细->find_child("制作"));
    EXPECT_EQ(数量("木塔"), 1);
    EXPECT_EQ(数量("木头"), 0);
    EXPECT_EQ(数据链接::单列->当前提示文本(), "制作了 箭塔");
}

TEST_F(显示名称测试, 拾取按钮和获得提示读到显示名称) {
    // An apple pickup that gives a roast.
    auto* 角色 = engine().find_by_tag("玩家");
    auto* 拾取 = 对象池::单列->获取对象(内容::世界模板::拾取物("掉落_苹果"),
                                        角色->position() + 平台::Vec3(0, 0.3f, 0), 平台::Quat(1, 0, 0, 0));
    ASSERT_NE(拾取, nullptr);
    拾取->get_component<物品交互>()->物品名称 = "考肉";
    step(10);
    auto* 格子 = engine().find_by_tag("物品显示")->find_child("背景/格子");
    const auto 按钮 = 背包UI::有效子级(格子);
    ASSERT_EQ(按钮.size(), 1u);
    EXPECT_EQ(文本(按钮.front(), "名称"), "烤肉");
    按(按钮.front());
    EXPECT_EQ(数量("考肉"), 1);
    EXPECT_EQ(获得提示("获得 <color=red>烤肉</color> *1"), 1);
}

} // namespace
