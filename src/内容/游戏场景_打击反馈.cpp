// The HUD sheets that answer blows both ways: creature health bars and the aim marker under the
// floating numbers, the hurt flash and the attacker marker above them. None takes a press.
#include "内容/游戏场景构建.h"
#include "内容/界面工具.h"

#include "平台/Engine.h"
#include "平台/ui/Image.h"
#include "脚本/UI/受击提示.h"
#include "脚本/UI/生物血条.h"
#include "脚本/玩家/目标高亮.h"

namespace 内容 {

void 构建打击反馈层(平台::Object* 画布) {
    auto* 飘字层 = 画布->find_child("飘字层");
    auto* 血条层 = 界面::铺满("血条层", 画布);
    血条层->add_component<生物血条>();
    血条层->add_component<目标高亮>();
    if (飘字层) 界面::放在下面(血条层, 飘字层);

    // Just above the numbers: the flash tints the edges over the HUD's controls.
    auto* 受击层 = 界面::铺满("受击提示层", 画布);
    auto* 闪光对象 = 界面::铺满("边缘闪光", 受击层);
    auto* 闪光 = 闪光对象->add_component<平台::Image>();
    闪光->set_sprite(受击提示::边缘图());
    闪光->set_color({1, 1, 1, 0});
    闪光->set_pointer_target(false);
    闪光对象->set_active(false);
    auto* 标记对象 = 界面::元素("攻击者标记", 受击层, {0.5f, 0.5f}, {0, 0}, {72, 72});
    auto* 标记 = 标记对象->add_component<平台::Image>();
    标记->set_pointer_target(false);
    标记对象->set_active(false);
    auto* 提示 = 受击层->add_component<受击提示>();
    提示->边缘闪光 = 平台::Handle<平台::Image>(闪光);
    提示->标记 = 平台::Handle<平台::Image>(标记);
}

} // namespace 内容
