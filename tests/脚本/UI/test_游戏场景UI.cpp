// The game scene's HUD as the game builds it: backpack open and close with the time scale, the
// return prompt, the bars, and death with its real-time countdown back to the menu.
#include <cmath>
#include <functional>
#include <memory>

#include "小提示.h"
#include "更新属性.h"
#include "背包脚本/背包UI.h"
#include "平台/ui/Button.h"
#include "平台/ui/Text.h"
#include "support/游戏/慢加载.h"
#include "脚本/UI/游戏场景UI.h"
#include "脚本/地图/树木生成.h"
#include "脚本/UI/菜单UI.h"
#include "support/游戏/测试工具.h"

namespace {

class 游戏场景UI测试 : public 测试::游戏测试 {
  protected:
    void SetUp() override {
        游戏测试::SetUp();
        进入游戏(false);
        step();
    }
    平台::Object* 对象(const std::string& 路径) {
        auto* o = engine().find_by_path("画布/" + 路径);
        EXPECT_NE(o, nullptr) << 路径;
        return o;
    }
    bool 显示(const std::string& 路径) { return 对象(路径)->active_in_hierarchy(); }
    void 按下(const std::string& 路径) {
        auto* 按钮 = 对象(路径)->get_component<平台::Button>();
        ASSERT_NE(按钮, nullptr) << 路径;
        ASSERT_TRUE(按钮->object().active_in_hierarchy()) << 路径 << " is hidden";
        按钮->click();
    }
    std::string 倒计时() { return 对象("游戏结束界面/倒计时文本")->get_component<平台::Text>()->text(); }
    游戏场景UI& 界面() { return *engine().find_by_name("画布")->get_component<游戏场景UI>(); }
    std::unique_ptr<测试::慢加载> 加载 = std::make_unique<测试::慢加载>();
};

TEST_F(游戏场景UI测试, 开始时的面板状态) {
    EXPECT_FALSE(显示("背包背景/背包的子级"));
    EXPECT_FALSE(显示("游戏结束界面"));
    EXPECT_FALSE(显示("加载背景"));
    EXPECT_FALSE(显示("返回菜单按钮/背景"));
    EXPECT_FALSE(显示("属性加点面板"));
    EXPECT_TRUE(显示("背包背景/小提示")) << "the tip line stays active, shown by alpha";
    EXPECT_FLOAT_EQ(对象("背包背景/小提示")->get_component<平台::Text>()->color().a, 0.0f);
    EXPECT_TRUE(显示("打开背包按钮"));
}

TEST_F(游戏场景UI测试, 打开背包暂停而关闭恢复) {
    auto* 子级 = 对象("背包背景/背包的子级");
    // The window's two sides, as the backpack window provides them.
    auto* 工作台 =
        子级->find_child("工作台背景") ? 子级->find_child("工作台背景") : engine().create("工作台背景", 子级);
    auto* 宝箱 =
        子级->find_child("宝箱背景") ? 子级->find_child("宝箱背景") : engine().create("宝箱背景", 子级);
    auto& 提示 = *对象("背包背景/小提示")->get_component<小提示>();

    按下("打开背包按钮");
    EXPECT_FLOAT_EQ(平台::Time::scale(), 0.0f);
    EXPECT_TRUE(子级->active_self());
    EXPECT_FALSE(显示("打开背包按钮"));
    EXPECT_FALSE(显示("返回菜单按钮"));
    EXPECT_TRUE(提示.是否计时);
    EXPECT_FLOAT_EQ(提示.文本->color().a, 1.0f);
    const float 饥饿 = 玩家().饥饿值;
    step_seconds(2);
    EXPECT_FLOAT_EQ(玩家().饥饿值, 饥饿) << "the survival rules stand still";

    工作台->set_active(false);
    宝箱->set_active(true);
    按下("背包背景/背包的子级/关闭背包按钮");
    EXPECT_FLOAT_EQ(平台::Time::scale(), 1.0f);
    EXPECT_FALSE(子级->active_self());
    EXPECT_TRUE(显示("打开背包按钮"));
    EXPECT_TRUE(显示("返回菜单按钮"));
    EXPECT_FALSE(提示.是否计时);
    EXPECT_FLOAT_EQ(提示.文本->color().a, 0.0f);
    EXPECT_TRUE(工作台->active_self()) << "the window next opens on its workbench side";
    EXPECT_FALSE(宝箱->active_self());
    step();
    EXPECT_LT(玩家().饥饿值, 饥饿);
}

TEST_F(游戏场景UI测试, 返回菜单提示与返回游戏) {
    按下("返回菜单按钮");
    按下("返回菜单按钮"); // twice: the dialog's buttons still carry one handler each
    EXPECT_TRUE(显示("返回菜单按钮/背景"));
    EXPECT_FALSE(显示("打开背包按钮"));
    EXPECT_FLOAT_EQ(平台::Time::scale(), 0.0f);
    EXPECT_EQ(对象("返回菜单按钮/背景/确认")->get_component<平台::Button>()->click_handler_count(), 1u);
    EXPECT_EQ(对象("返回菜单按钮/背景/返回")->get_component<平台::Button>()->click_handler_count(), 1u);

    按下("返回菜单按钮/背景/返回");
    EXPECT_FLOAT_EQ(平台::Time::scale(), 1.0f);
    EXPECT_FALSE(显示("返回菜单按钮/背景"));
    EXPECT_TRUE(显示("打开背包按钮"));
    EXPECT_EQ(加载->次数, 0);

    按下("返回菜单按钮");
    按下("返回菜单按钮/背景/确认");
    按下("返回菜单按钮/背景/确认");
    step(30);
    EXPECT_EQ(加载->次数, 1) << "one load however often it is asked";
    EXPECT_EQ(加载->场景, "菜单场景");
    EXPECT_FLOAT_EQ(平台::Time::scale(), 1.0f);
    EXPECT_TRUE(显示("加载背景"));
}

TEST_F(游戏场景UI测试, 血条和饥饿条) {
    struct 例 {
        float 值, 最大, 填充;
    };
    const 例 表[] = {{50, 100, 0.5f}, {150, 100, 1}, {0, 100, 0}, {-5, 100, 0},
                     {10, 0, 0},      {10, -5, 0},   {0, 0, 0}};
    for (const auto& e : 表) {
        const float f = 游戏场景UI::填充比例(e.值, e.最大);
        EXPECT_FALSE(std::isnan(f));
        EXPECT_FLOAT_EQ(f, e.填充) << e.值 << "/" << e.最大;
    }
    玩家().生命值 = 50;
    玩家().饥饿值 = 25;
    step();
    EXPECT_NEAR(界面().血量图片->fill_amount(), 0.5f, 0.01f);
    EXPECT_NEAR(界面().饥饿图片->fill_amount(), 0.25f, 0.01f);
    玩家().最大饥饿值 = 0;
    step();
    EXPECT_FLOAT_EQ(界面().饥饿图片->fill_amount(), 0.0f);
}

TEST_F(游戏场景UI测试, 死亡倒计时按真实时间走完回到菜单) {
    按下("打开背包按钮"); // the game is paused: the countdown runs all the same
    玩家().生命值 = 0;
    step();
    ASSERT_TRUE(显示("游戏结束界面")) << "seen the same frame";
    EXPECT_EQ(倒计时(), "9秒将回到主界面了哦\n你也可以点击按钮返回");
    step_seconds(5);
    EXPECT_EQ(倒计时().substr(0, 1), "4");
    step_seconds(4.5);
    EXPECT_EQ(加载->次数, 0);
    step_seconds(1);
    EXPECT_EQ(加载->次数, 1);
    EXPECT_FLOAT_EQ(平台::Time::scale(), 1.0f);
    // Still dead and the countdown spent: the load is asked for once while it runs.
    step(30);
    EXPECT_EQ(加载->次数, 1);
    EXPECT_TRUE(显示("游戏结束界面"));
    EXPECT_EQ(倒计时().substr(0, 1), "0");
}

TEST_F(游戏场景UI测试, 死亡标记也算死亡) {
    // Reset already run while health still reads above 0: the HUD, stepping first, shows death.
    玩家().死亡();
    ASSERT_GT(玩家().生命值, 0.0f);
    step();
    EXPECT_TRUE(显示("游戏结束界面"));
}

TEST_F(游戏场景UI测试, 死亡按钮立即返回) {
    玩家().受伤(1000);
    step();
    按下("游戏结束界面/按钮");
    按下("游戏结束界面/按钮");
    step(10);
    EXPECT_EQ(加载->次数, 1);
    EXPECT_TRUE(logged("死亡"));
}

TEST_F(游戏场景UI测试, 回到菜单不再提供继续) {
    加载.reset(); // the engine's own load for this one
    内容::注册场景();
    玩家().生命值 = 0;
    step();
    按下("游戏结束界面/按钮");
    step(10);
    ASSERT_EQ(engine().current_scene(), "菜单场景");
    EXPECT_FALSE(新游戏::单列->是否有存档);
    engine().find_by_path("画布/继续游戏按钮")->get_component<平台::Button>()->click();
    EXPECT_EQ(engine().find_by_path("画布/游戏提示/文本")->get_component<平台::Text>()->text(),
              菜单UI::k没有存档提示);
}

TEST_F(游戏场景UI测试, 背包窗口与加点面板接在HUD上) {
    // One open and one close button in the whole scene, the ones the HUD's controller wires.
    std::vector<平台::Object*> 打开, 关闭;
    std::function<void(平台::Object*)> 走 = [&](平台::Object* o) {
        if (o->get_component<平台::Button>()) {
            if (o->name() == "打开背包按钮") 打开.push_back(o);
            if (o->name() == "关闭背包按钮") 关闭.push_back(o);
        }
        for (const auto& c : o->children())
            走(c.get());
    };
    for (auto* r : engine().roots())
        走(r);
    ASSERT_EQ(打开.size(), 1u);
    ASSERT_EQ(关闭.size(), 1u);
    EXPECT_EQ(&界面().打开背包按钮->object(), 打开[0]);
    EXPECT_EQ(&界面().关闭背包按钮->object(), 关闭[0]);
    EXPECT_EQ(关闭[0], engine().find_by_path("画布/背包背景/背包的子级/关闭背包按钮"));
    EXPECT_EQ(界面().物品详细信息.get(), engine().find_by_path("画布/背包背景/背包的子级/物品详细信息"));
    auto* 面板 = engine().find_by_path("画布/背包背景")->get_component<背包UI>();
    ASSERT_NE(面板, nullptr);
    EXPECT_EQ(面板->游戏场景ui.get(), &界面());

    // The attribute texts sit in the points panel and are the hub's attribute panel.
    auto* 属性面板 = engine().find_by_path("画布/属性加点面板/属性面板");
    ASSERT_NE(属性面板, nullptr);
    EXPECT_EQ(数据链接::单列->更新属性.get(), 属性面板->get_component<更新属性>());
    EXPECT_EQ(更新属性::单列.get(), 数据链接::单列->更新属性.get());

    // Later siblings draw on top: controls, backpack window, points panel, tip box, game over, loading.
    auto 次序 = [&](const char* 名称) { return 对象(名称)->sibling_index(); };
    EXPECT_LT(次序("打开背包按钮"), 次序("背包背景"));
    EXPECT_LT(次序("返回菜单按钮"), 次序("背包背景"));
    EXPECT_LT(次序("背包背景"), 次序("属性加点面板"));
    EXPECT_LT(次序("属性加点面板"), 次序("物品信息提示框"));
    EXPECT_LT(次序("物品信息提示框"), 次序("游戏结束界面"));
    EXPECT_EQ(次序("加载背景"), engine().find_by_name("画布")->children().size() - 1);
}

TEST_F(游戏场景UI测试, 血量条读属性面板的玩家) {
    // The bars follow the player the attribute panel holds, not merely the first object tagged "玩家".
    auto* 替身 = engine().create("另一个玩家");
    auto& 另一个 = *替身->add_component<玩家属性>();
    step(); // its own start has run
    另一个.最大生命 = 100;
    另一个.生命值 = 10;
    另一个.最大饥饿值 = 100;
    另一个.饥饿值 = 100;
    数据链接::单列->更新属性->属性 = 平台::Handle<玩家属性>(&另一个);
    step();
    EXPECT_NEAR(界面().血量图片->fill_amount(), 0.1f, 0.01f);
}

// Leaving the game scene runs every save of the autosave first: what only the autosave writes (the
// trees, a torch's durability) is then as fresh as what is written every frame.
class 离开前存档测试 : public 游戏场景UI测试 {
  protected:
    void SetUp() override {
        游戏场景UI测试::SetUp();
        step_seconds(1.5); // past the first-save marker
        auto& 包 = 背包组件();
        包.添加物品("火把", 1);
        包.背包物品.back()->是否装备 = true; // burns from here on
        step();
        // A felled tree leaves the list at once, and the file with the next commit.
        auto& 树 = *树木生成::单列;
        ASSERT_FALSE(树.生成列表.empty());
        树数 = 树.生成列表.size();
        树.销毁生成(树.生成列表.front().位置);
        step_seconds(2);
    }
    std::size_t 文件里的树() {
        return 平台::Json::parse(测试::读文件(save_path("树木数据.json")))["生成列表"].size();
    }
    float 文件里的火把耐久() {
        auto j = 平台::Json::parse(测试::读文件(save_path("背包数据.json")));
        return j["物品列表"][0]["耐久度"].get<float>();
    }
    std::size_t 树数 = 0;
};

TEST_F(离开前存档测试, 确认返回菜单先写下全部) {
    ASSERT_EQ(文件里的树(), 树数 - 1) << "the felling's own commit, long before any autosave";
    ASSERT_GT(文件里的火把耐久(), 299.9f) << "durability alone is not written every frame";
    按下("返回菜单按钮");
    按下("返回菜单按钮/背景/确认");
    EXPECT_TRUE(logged("返回菜单前的存档完成"));
    EXPECT_EQ(文件里的树(), 树数 - 1);
    EXPECT_LT(文件里的火把耐久(), 299.0f);
    EXPECT_EQ(加载->次数, 1);
}

TEST_F(离开前存档测试, 死亡后返回不改动重置后的背包) {
    玩家().受伤(1000);
    step();
    按下("游戏结束界面/按钮");
    EXPECT_TRUE(logged("返回菜单前的存档完成"));
    auto j = 平台::Json::parse(测试::读文件(save_path("背包数据.json")));
    ASSERT_EQ(j["物品列表"].size(), 1u);
    EXPECT_EQ(j["物品列表"][0]["数量"], 0) << "the reset's file stands";
    EXPECT_EQ(测试::磁盘上的存档值(), 0);
}

TEST_F(离开前存档测试, 退出或切到后台时也写下全部且不打乱自动存档) {
    const float 计时 = 数据链接::单列->时间;
    engine().notify_app_event(平台::Engine::AppEvent::Background);
    EXPECT_TRUE(logged("切到后台前的存档完成"));
    EXPECT_EQ(文件里的树(), 树数 - 1);
    EXPECT_LT(文件里的火把耐久(), 299.0f);
    EXPECT_FLOAT_EQ(数据链接::单列->时间, 计时) << "the 30 s rhythm goes on";
    engine().notify_app_event(平台::Engine::AppEvent::Quit);
    EXPECT_TRUE(logged("退出游戏前的存档完成"));
}

TEST_F(离开前存档测试, 场景卸载后不再响应) {
    加载.reset();
    内容::注册场景();
    按下("返回菜单按钮");
    按下("返回菜单按钮/背景/确认");
    step(10);
    ASSERT_EQ(engine().current_scene(), "菜单场景");
    平台::Log::clear_capture();
    engine().notify_app_event(平台::Engine::AppEvent::Quit);
    EXPECT_FALSE(logged("存档完成")) << "the game scene's hub is gone";
}

} // namespace
