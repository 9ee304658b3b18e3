#include "脚本/属性/资源属性.h"

#include "脚本/地图/树木生成.h"
#include "脚本/地图/生成/石头生成.h"
#include "游戏场景音效管理.h"
#include "音效表.h"

template <class T生成器> void 资源属性<T生成器>::on_start() {
    生成器() = T生成器::单列;
    填充当前值();
}

template <class T生成器> void 资源属性<T生成器>::受伤(float 受伤) {
    // Dies once: further blows of the same frame (two colliders, two strikers) find it gone.
    if (是否已死亡()) return;
    if (auto* 音效 = 游戏场景音效管理::单列.get()) 音效->播放音效(音效表::敲击, 音效表::敲击音源);
    生命值 -= 受伤;
    if (生命值 <= 0.0f) 死亡();
}

template <class T生成器> void 资源属性<T生成器>::死亡() {
    if (!标记死亡()) return;
    const 平台::Vec3 p = object().position();
    if (auto* 生成 = 生成器().get()) 生成->销毁生成(p);
    平台::engine().destroy(&object());
    掉落();
}

template <class T生成器> void 资源属性<T生成器>::掉落() {
    调整掉落物数据();
    // Round the spot it stood on, where the player who struck it is (掉落环).
    掉落物数据::环形掉落(掉落物列表, object());
}

template <class T生成器> void 资源属性<T生成器>::调整掉落物数据() {
    掉落物数据::调整掉落物数据(掉落物列表, object().local_scale().y);
}

// The template bodies are defined here, so a new kind of spawner needs its own instantiation line.
template class 资源属性<树木生成>;
template class 资源属性<石头生成>;
