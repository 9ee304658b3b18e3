#include "内容/模型/受伤动作.h"

#include "内容/模型/模型动画.h"
#include "平台/Time.h"
#include "脚本/属性/玩家属性/玩家属性.h"

namespace 内容::模型 {

void 受伤动作::on_start() {
    属性 = 平台::Handle<玩家属性>(object().get_component<玩家属性>());
    动画 = 平台::Handle<平台::Animator>(object().get_component<平台::Animator>());
}

void 受伤动作::on_frame() {
    if (!属性) return;
    const float 生命 = 属性->生命值;
    // The first frame only takes the health: a loaded game sets it in the attributes' own start.
    const bool 受击 =
        已有生命 && 上次生命 - 生命 >= k最小伤害 && 平台::Time::delta() > 0.0f && !属性->是否已死亡();
    上次生命 = 生命;
    已有生命 = true;
    if (受击 && 动画) 播放受伤(*动画);
}

} // namespace 内容::模型
