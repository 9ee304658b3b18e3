#include "脚本/属性/树木属性.h"

#include "脚本/地图/树木生成.h"
#include "游戏场景音效管理.h"

void 树木属性::on_start() {
    树木 = 树木生成::单列;
    填充当前值();
}

void 树木属性::受伤(float 受伤) {
    // Dies once: further blows of the same frame (two colliders, two strikers) find it gone.
    if (是否已死亡()) return;
    if (auto* 音效 = 游戏场景音效管理::单列.get()) 音效->播放音效(1, 1);
    生命值 -= 受伤;
    if (生命值 <= 0.0f) 死亡();
}

void 树木属性::死亡() {
    if (!标记死亡()) return;
    const 平台::Vec3 p = object().position();
    if (auto* 生成器 = 树木.get()) 生成器->销毁生成(p);
    平台::engine().destroy(&object());
    掉落();
}

void 树木属性::掉落() {
    调整掉落物数据();
    const 平台::Vec3 点 = 掉落物数据::掉落点(object().position());
    掉落物数据::掉落(掉落物列表, 点);
}

void 树木属性::调整掉落物数据() {
    掉落物数据::调整掉落物数据(掉落物列表, object().local_scale().y);
}
