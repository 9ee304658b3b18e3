#include "内容/游戏场景构建.h"
#include "内容/画布缩放.h"
#include "内容/界面工具.h"

#include "平台/Engine.h"
#include "平台/ui/Button.h"
#include "平台/ui/VerticalLayoutGroup.h"
#include "脚本/UI/游戏场景UI.h"
#include "脚本/存储/数据链接.h"

namespace 内容 {
namespace {

using glm::vec2;
using glm::vec4;
using 平台::Object;
using 界面::区域;

const vec4 k底色{0.12f, 0.10f, 0.08f, 1.0f};
const vec4 k条目色{0.30f, 0.22f, 0.14f, 1.0f};
const vec4 k按钮色{0.55f, 0.30f, 0.12f, 1.0f};
// The game finds the labels by the name "文本".
const 界面::按钮样式 k按钮{k按钮色, 28, vec4(1.0f), "文本"};

// One entry of the cooking list: icon at the left, name, count at the right. Made once per engine.
平台::Button* 烹饪条目模板() {
    static 平台::Handle<平台::Button> 已有;
    if (已有) return 已有.get();
    auto* 条目 = 界面::模板区域("烹饪物品按钮", nullptr, vec2(0.5f), vec2(0.5f), {}, {300, 56});
    界面::图片(条目, k条目色);
    auto* 按钮 = 条目->add_component<平台::Button>();
    界面::图片(界面::模板区域("图标", 条目, {0, 0.5f}, {0, 0.5f}, {32, 0}, {44, 44}), vec4(1.0f))
        ->set_pointer_target(false);
    界面::文字(界面::模板区域("名称", 条目, {0, 0}, {1, 1}, {10, 0}, {-140, 0}), "", 22,
               平台::TextAlign::MiddleLeft);
    界面::文字(界面::模板区域("数量", 条目, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {70, 40}), "", 22,
               平台::TextAlign::MiddleRight);
    已有 = 平台::Handle<平台::Button>(按钮);
    return 按钮;
}

} // namespace

// The cooking panel "烹饪背景" on the left of the screen: the roastable stacks as a list, and the
// chosen one's details with the roast button. It draws above the backpack window and under the shop.
void 构建烹饪(游戏场景上下文& 上下文) {
    auto* 画布 = 上下文.画布;
    if (!画布) return;
    const 摆放 宽 = 面板(0.0f, 250, {460, 560}), 窄 = 面板(0.5f, 0, {600, 560});
    auto* 面板 = 区域("烹饪背景", 画布, 宽.锚点最小, 宽.锚点最大, 宽.位置, 宽.大小);
    auto* 底 = 界面::图片(面板, k底色);
    界面::文字(区域("标题", 面板, {0.5f, 1}, {0.5f, 1}, {0, -30}, {400, 44}), "烤制食物", 30);

    auto* 列表 = 区域("列表", 面板, {0, 0}, {1, 1}, {0, 25}, {-40, -210});
    auto* 内容 = 区域("内容", 列表, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1.0f});
    auto* 排列 = 内容->add_component<平台::VerticalLayoutGroup>();
    排列->set_spacing(6);
    排列->set_fit_height(true);

    auto* 详细 = 区域("详细信息", 面板, {0, 0}, {1, 0}, {0, 70}, {-40, 120}, {0.5f, 0.5f});
    界面::图片(详细, {0.0f, 0.0f, 0.0f, 0.35f});
    界面::图片(区域("图标", 详细, {0, 0.5f}, {0, 0.5f}, {50, 0}, {72, 72}), vec4(1.0f))
        ->set_pointer_target(false);
    界面::文字(区域("名称", 详细, {0.5f, 0.5f}, {0.5f, 0.5f}, {-20, 0}, {160, 50}), "", 26);
    界面::按钮(区域("考食物", 详细, {1, 0.5f}, {1, 0.5f}, {-70, 0}, {110, 60}), "烤", k按钮);
    详细->set_active(false);

    auto 关闭样式 = k按钮;
    关闭样式.字号 = 22;
    auto* 关闭按钮 =
        界面::按钮(区域("关闭工作台按钮", 面板, {1, 1}, {1, 1}, {-50, -32}, {80, 48}), "关闭", 关闭样式);

    if (auto* 加点面板 = 画布->find_child("属性加点面板")) 界面::放在下面(面板, 加点面板);
    // A narrow screen has no room beside the panel: it takes the middle, a little wider.
    排版器(画布).加(面板, 宽, 窄);
    面板->set_active(false);

    if (auto* 链接 = 上下文.链接) {
        链接->工作台背景 = 平台::Handle<平台::Image>(底);
        链接->工作台详细信息 = 平台::Handle<Object>(详细);
        链接->工作台按钮父物体 = 平台::Handle<Object>(内容);
        链接->实例化工作台按钮 = 平台::Handle<平台::Button>(烹饪条目模板());
    }
    if (auto* 界面组件 = 画布->get_component<游戏场景UI>())
        界面组件->关闭工作台按钮 = 平台::Handle<平台::Button>(关闭按钮);
}

} // namespace 内容
