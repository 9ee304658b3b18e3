#include "脚本/属性/生物属性/中立生物.h"

#include "平台/Format.h"
#include "平台/Log.h"
#include "平台/Preferences.h"
#include "平台/Random.h"
#include "平台/Time.h"
#include "平台/render/Camera.h"
#include "脚本/存储/数据链接.h"
#include "脚本/属性/玩家属性/玩家属性.h"
#include "脚本/脚本优化/对象池.h"

int* 中立生物::对应计数器() {
    auto* 链接 = 数据链接::单列.get();
    // A boss is spawned without a raise, so its end must not lower anything either.
    if (!链接 || 是否BOSS) return nullptr;
    switch (当前生物类型) {
    case 生物类型::主动:
        return &链接->主动生物当前数量;
    case 生物类型::被动:
        return &链接->中立生物当前数量;
    default:
        return nullptr;
    }
}

void 中立生物::on_frame() {
    if (是否已死亡()) return;
    平台::Vec3 v(0.0f);
    if (auto* 摄像机 = 平台::Camera::main()) v = 摄像机->world_to_viewport(object().position());
    // Depth is not tested: a creature behind the camera that projects into the frame counts as seen.
    if (v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f) {
        离开时间 = 0.0f;
        return;
    }
    离开时间 += 平台::Time::delta();
    if (离开时间 >= 最大离开时间) 离开();
}

void 中立生物::离开() {
    if (!标记死亡()) return;
    // No drops and no reward: the creature only goes away.
    if (int* 计数 = 对应计数器(); 计数 && *计数 > 0) *计数 -= 1;
    平台::engine().destroy(&object());
}

void 中立生物::受伤(float 受伤) {
    // Later blows of the same frame (a second collider, a tower and the player) find it gone.
    if (是否已死亡()) return;
    生命值 -= 受伤;
    if (生命值 <= 0.0f) 死亡();
}

void 中立生物::死亡() {
    if (!标记死亡()) return;

    const 平台::Vec3 p = object().position();
    const float ox = 平台::Random::range_float(-0.5f, 0.5f);
    const float oy = 平台::Random::range_float(0.5f, 1.0f);
    const float oz = 平台::Random::range_float(-0.5f, 0.5f);
    掉落物数据::掉落(掉落物列表, {p.x + ox, p.y + oy, p.z + oz});

    玩家属性* 玩家 = nullptr;
    if (auto* 玩家对象 = 平台::engine().find_by_tag("玩家")) 玩家 = 玩家对象->get_component<玩家属性>();

    if (是否BOSS) {
        平台::Preferences::set_string("是否击败", "击败了");
        if (!平台::Preferences::save()) 平台::Log::error("偏好设置保存失败，击败BOSS的记录可能丢失");
    }

    float r = 0.0f;
    switch (当前生物类型) {
    case 生物类型::主动:
        r = 平台::Random::range_float(0.05f, 0.06f);
        break;
    case 生物类型::被动:
        r = 平台::Random::range_float(0.05f, 0.07f);
        break;
    case 生物类型::胆小:
        r = 平台::Random::range_float(0.01f, 0.03f);
        break;
    }
    奖励 = r;
    if (int* 计数 = 对应计数器(); 计数 && *计数 > 0) *计数 -= 1;
    if (玩家) 玩家->属性点 += r;

    auto* 池 = 对象池::单列.get();
    auto* 链接 = 数据链接::单列.get();
    if (池 && 链接) {
        if (auto* 文本 = 池->获取文本(链接->对象池的显示父级.get()))
            文本->set_text("获得 <color=red>" + 平台::fixed(r, 2) + "</color> *1");
    } else {
        平台::Log::warn("没有对象池或数据链接，不显示奖励提示");
    }
    平台::engine().destroy(&object());
}
