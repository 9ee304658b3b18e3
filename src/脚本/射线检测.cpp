/*
 * Turns a fresh press into an opened chest. The press is tested against the UI first, then a ray
 * from the main camera looks for a collider on the selectable layers. A hit lays out the backpack
 * window with its chest side showing, and the panel reached through 数据链接 is handed the chest.
 */
#include "脚本/射线检测.h"

#include "全局UI音效管理.h"
#include "平台/Log.h"
#include "平台/input/Input.h"
#include "平台/render/Camera.h"
#include "平台/ui/UiSystem.h"
#include "背包脚本/宝箱.h"
#include "背包脚本/背包.h"
#include "背包脚本/背包UI.h"
#include "脚本/存储/数据链接.h"

bool 射线检测::是否点击到UI() const {
    return !平台::UiSystem::get().hit_test(平台::Input::get().mouse_position()).empty();
}

void 射线检测::on_frame() {
    // The left button, or on a phone the first touch, which drives the mouse there.
    auto& 输入 = 平台::Input::get();
    // A press over the UI ends here, so using the open panel never picks a chest behind it.
    if (!输入.mouse_pressed(0) || 是否点击到UI()) return;
    auto* 摄像机 = 平台::Camera::main();
    if (!摄像机) return;
    const auto 射线 = 摄像机->screen_point_to_ray(输入.mouse_position());
    auto 命中 = 平台::Physics::get().raycast(射线.origin, 射线.direction, 最远距离, 可检测层);
    if (!命中 || !命中->collider) return;

    auto* 背包背景 = 平台::engine().find_by_name("背包背景");
    if (!背包背景) {
        平台::Log::error("没有找到背包背景，无法打开箱子");
        return;
    }
    if (auto* 窗口 = 背包背景->find_child("背包的子级")) 窗口->set_active(true);
    if (auto* 工作台 = 背包背景->find_child("背包的子级/工作台背景")) 工作台->set_active(false);
    if (auto* 宝箱侧 = 背包背景->find_child("背包的子级/宝箱背景")) 宝箱侧->set_active(true);

    auto* 箱 = 命中->collider->object().get_component<宝箱>();
    if (!箱) return;
    // A gap anywhere along this chain leaves 面板 null, so one check covers all three links.
    auto* 链接 = 数据链接::单列.get();
    auto* 背包对象 = 链接 ? 链接->背包.get() : nullptr;
    auto* 面板 = 背包对象 ? 背包对象->背包UI.get() : nullptr;
    if (!面板) {
        平台::Log::warn("没有背包面板，无法打开箱子");
        return;
    }
    面板->当前宝箱 = nullptr;
    面板->当前宝箱 = 平台::Handle<宝箱>(箱);
    面板->打开宝箱(箱);
    全局UI音效管理::播放点击音效();
}
