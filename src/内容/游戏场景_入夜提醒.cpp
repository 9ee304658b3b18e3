#include "内容/游戏场景构建.h"
#include "内容/画布缩放.h"
#include "内容/界面工具.h"

#include "平台/Engine.h"
#include "平台/Log.h"
#include "脚本/UI/入夜提醒.h"
#include "脚本/存储/数据链接.h"
#include "脚本/生物管理器.h"

namespace 内容 {

// The night's banner: under the first-goal line at the top, clear of the clock and the buttons;
// in the fourth row on a narrow screen. It draws under the backpack window and every panel.
void 构建入夜提醒(游戏场景上下文& 上下文) {
    auto* 画布 = 上下文.画布;
    if (!画布) return;
    const glm::vec2 k上中{0.5f, 1.0f};
    const 摆放 宽 = 定点(k上中, {0, -166}, {640, 56}), 窄 = 定点(k上中, {0, -234}, {680, 64});
    auto* 提醒对象 = 界面::元素("入夜提醒", 画布, 宽.锚点最小, 宽.位置, 宽.大小);
    auto* 横幅 = 界面::铺满("横幅", 提醒对象);
    界面::图片(横幅, {0.30f, 0.08f, 0.04f, 0.92f})->set_pointer_target(false);
    auto* 文本 = 界面::文字(界面::区域("文本", 横幅, {0, 0}, {1, 1}, {0, 0}, {-24, 0}), "", 24,
                            平台::TextAlign::MiddleCenter, {1.0f, 0.86f, 0.45f, 1});
    排版器(画布).加(提醒对象, 宽, 窄);
    if (上下文.背包背景) 界面::放在下面(提醒对象, 上下文.背包背景);

    auto* 提醒 = 提醒对象->add_component<入夜提醒>();
    提醒->横幅 = 平台::Handle<平台::Object>(横幅);
    提醒->文本 = 平台::Handle<平台::Text>(文本);
    if (上下文.链接) 提醒->时钟 = 上下文.链接->时间与季节系统;
    auto* 管理对象 = 平台::engine().find_by_name("生物管理器");
    auto* 管理 = 管理对象 ? 管理对象->get_component<生物管理器>() : nullptr;
    if (!管理) {
        平台::Log::warn("没有生物管理器，夜里来敌不会提醒");
        return;
    }
    管理->主动生物出现 = [h = 平台::Handle<入夜提醒>(提醒)](平台::Object& 敌人) {
        if (auto* p = h.get()) p->有敌人来了(敌人);
    };
}

} // namespace 内容
