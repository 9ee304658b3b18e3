#include "内容/游戏场景构建.h"
#include "内容/画布缩放.h"
#include "内容/界面工具.h"

#include "内容/层.h"
#include "内容/建筑模板.h"
#include "平台/App.h"
#include "平台/Engine.h"
#include "平台/ui/Button.h"
#include "背包脚本/宝箱存档管理器.h"
#include "脚本/UI/游戏场景UI.h"
#include "脚本/存储/数据链接.h"
#include "脚本/射线检测.h"
#include "脚本/建造系统/建筑物管理器.h"
#include "脚本/建造系统/建造系统.h"
#include "脚本/种植/种植.h"

namespace 内容 {

using 界面::元素;
using 界面::图片;
using 界面::文字;
namespace {

const glm::vec4 k面板颜色{0.08f, 0.08f, 0.08f, 0.75f};
const 界面::按钮样式 k放置样式{{0.28f, 0.50f, 0.24f, 1.0f}, 28};
const 界面::按钮样式 k取消样式{{0.55f, 0.22f, 0.18f, 1.0f}, 28};

平台::Button* 面板按钮(const char* 名称, 平台::Object* 父级, glm::vec2 位置, const char* 标签,
                       const 界面::按钮样式& 样式) {
    return 界面::按钮(元素(名称, 父级, {0.5f, 0.0f}, 位置, {150, 60}), 标签, 样式);
}

// The build panel at the bottom of the screen: the item's name over 「放置」 or 「种植」 and 「取消」.
// It draws among the HUD controls, under the backpack window (it shows only while that is hidden).
平台::Object* 构建建造面板(游戏场景上下文& 上下文, 建造系统& 建造) {
    auto* 面板 = 元素("建造按钮", 上下文.画布, {0.5f, 0.0f}, {0, 110}, {420, 170});
    图片(面板, k面板颜色);
    文字(元素("名称", 面板, {0.5f, 1.0f}, {0, -30}, {400, 44}), "", 30);
    建造.确认建造按钮 =
        平台::Handle<平台::Button>(面板按钮("确认建造按钮", 面板, {-90, 55}, "放置", k放置样式));
    建造.确认种植按钮 =
        平台::Handle<平台::Button>(面板按钮("确认种植按钮", 面板, {-90, 55}, "种植", k放置样式));
    建造.取消建造按钮 =
        平台::Handle<平台::Button>(面板按钮("取消建造按钮", 面板, {90, 55}, "取消", k取消样式));
    界面::放在下面(面板, 上下文.背包背景);
    // On a narrow screen the touch controls fill the bottom edge: the panel stands above them, a
    // little narrower, left of the jump button and of the pickup list.
    排版器(上下文.画布)
        .加(面板, 定点({0.5f, 0.0f}, {0, 110}, {420, 170}), 定点({0.5f, 0.0f}, {-150, 440}, {380, 170}));
    return 面板;
}

} // namespace

// Build mode with its panel and templates, the building registry and its parent, the chest save
// manager on "游戏数据管理", and tap selection.
void 构建建造(游戏场景上下文& 上下文) {
    auto& 引擎 = 平台::engine();

    auto* 存档 = 引擎.create("游戏数据管理")->add_component<宝箱存档管理器>();
    存档->开发者模式 = 平台::app_options().developer;
    if (上下文.链接) 上下文.链接->宝箱存档管理器 = 平台::Handle<宝箱存档管理器>(存档);

    auto* 建造 = 引擎.create("建造系统")->add_component<建造系统>();
    for (auto* 模板 : 建筑模板::全部())
        建造->建筑预制体.emplace_back(模板);
    建造->可建造层 = 层::可建造层;
    建造->网格大小 = 1.0f;
    建造->检测偏移 = 0.1f;
    // The grid lines on the ground around the preview, hidden until build mode shows them.
    auto* 格线对象 = 引擎.create("放置格线");
    auto* 格线 = 格线对象->add_component<放置格线>();
    格线->贴合层 = 层::可建造层;
    格线对象->set_active(false);
    建造->格线 = 平台::Handle<放置格线>(格线);
    if (上下文.画布) {
        if (auto* 界面 = 上下文.画布->get_component<游戏场景UI>())
            建造->游戏场景ui = 平台::Handle<游戏场景UI>(界面);
        建造->建造按钮 = 平台::Handle<平台::Object>(构建建造面板(上下文, *建造));
    }

    auto* 注册表 = 引擎.create("建筑物管理器")->add_component<建筑物管理器>();
    注册表->建筑物父物体 = 平台::Handle<平台::Object>(引擎.create("建筑物父物体名称"));
    引擎.create("种植")->add_component<种植>();

    引擎.create("射线检测")->add_component<射线检测>()->可检测层 = 层::可检测层;
}

} // namespace 内容
