// The attribute panel: eleven labelled values with two decimals, written only while shown.
#include <gtest/gtest.h>

#include "更新属性.h"
#include "support/游戏/测试工具.h"

namespace {

class 更新属性测试 : public 测试::游戏测试 {
  protected:
    void SetUp() override {
        游戏测试::SetUp();
        进入游戏(false);
        step();
        面板 = 数据链接::单列->更新属性.get();
        ASSERT_NE(面板, nullptr);
    }
    std::string 文本(const char* 名称) {
        return 面板->object().find_child(名称)->get_component<平台::Text>()->text();
    }
    更新属性* 面板 = nullptr;
};

TEST_F(更新属性测试, 十一行标签与两位小数) {
    EXPECT_EQ(更新属性::单列.get(), 面板);
    EXPECT_EQ(面板->属性.get(), &玩家()) << "the HUD's start has the panel find the player";
    EXPECT_EQ(文本("当前生命"), "") << "nothing written while the points panel is closed";
    // The panel shows inside the attribute-point panel, which the hub hides on start.
    数据链接::单列->打开();
    auto& p = 玩家();
    p.生命值 = 85.5f;
    p.最大生命 = 110;
    p.饥饿值 = 40.127f;
    p.最大饥饿值 = 100;
    p.恢复 = 0.2f;
    p.防御 = 3;
    p.攻击 = 10.5f;
    p.移动速度 = 5.2f;
    p.生活点 = 5;
    p.属性点 = 0.0583f;
    p.跳跃力量 = 1.2f;
    p.消耗速度 = 0; // keep the values still for this frame
    p.恢复 = 0;
    step();
    const std::pair<const char*, const char*> 期望[] = {
        {"当前生命", "生命：85.50"},      {"最大生命", "最大生命：110.00"}, {"当前饥饿", "饥饿：40.13"},
        {"最大饥饿", "最大饥饿：100.00"}, {"恢复", "恢复：0.00"},           {"防御", "防御：3.00"},
        {"攻击", "攻击：10.50"},          {"移速", "移速：5.20"},           {"生活点", "生活点：5.00"},
        {"属性点", "属性点：0.06"},       {"腿力", "腿力：1.20"},
    };
    for (const auto& [名称, 内容] : 期望)
        EXPECT_EQ(文本(名称), 内容) << 名称;
    // Whole attribute points read as a whole number.
    p.属性点 = 2.0f;
    step();
    EXPECT_EQ(文本("属性点"), "属性点：2");
}

TEST_F(更新属性测试, 隐藏时不写而再次显示时从第一帧写当前值) {
    数据链接::单列->打开();
    step();
    面板->object().set_active(false);
    玩家().攻击 = 42;
    step();
    EXPECT_EQ(文本("攻击"), "攻击：5.00");
    面板->object().set_active(true);
    step();
    EXPECT_EQ(文本("攻击"), "攻击：42.00");
}

TEST_F(更新属性测试, 第二个面板销毁自己的对象而缺少的文本被跳过) {
    auto* 第二 = engine().create("第二个属性面板");
    engine().create("攻击", 第二)->add_component<平台::Text>();
    第二->add_component<更新属性>();
    const 平台::Handle<平台::Object> 第二句柄(第二); // the object is gone after the frame
    step();
    EXPECT_FALSE(第二句柄);
    EXPECT_EQ(更新属性::单列.get(), 面板);

    // A panel with one text of the eleven writes that one.
    更新属性::单列 = nullptr;
    auto* 残缺 = engine().create("残缺面板");
    engine().create("攻击", 残缺)->add_component<平台::Text>();
    auto* 组件 = 残缺->add_component<更新属性>();
    组件->玩家属性赋值();
    step();
    EXPECT_EQ(残缺->find_child("攻击")->get_component<平台::Text>()->text(), "攻击：5.00");
}

} // namespace
