/*
 * Scales drop lists, picks the scatter point and rolls the drops. A caller scales its list before
 * rolling, and the scaling overwrites the counts in place, so a second call would scale them
 * again.
 */
#include "脚本/属性/掉落物数据.h"

#include <algorithm>

#include "平台/Log.h"
#include "平台/MathUtil.h"
#include "平台/Random.h"
#include "脚本/脚本优化/对象池.h"

void 掉落物数据::调整掉落物数据(std::vector<掉落物数据>& 列表, float 高度缩放) {
    for (auto& 项 : 列表) {
        // At scale 1.5, counts of 1 and 3 become 1.5 and 4.5, which round to 2 and 4.
        项.最小掉落数量 =
            平台::MathUtil::round_half_even_to_int(static_cast<double>(高度缩放) * 项.最小掉落数量);
        项.最大掉落数量 =
            平台::MathUtil::round_half_even_to_int(static_cast<double>(高度缩放) * 项.最大掉落数量);
        项.最小掉落数量 = std::min(项.最小掉落数量, 项.最大掉落数量);
    }
}

平台::Vec3 掉落物数据::掉落点(平台::Vec3 p) {
    const int a = 平台::Random::range_int(-2, 2);
    const int b = 平台::Random::range_int(1, 5);
    const int c = 平台::Random::range_int(-2, 2);
    return {p.x + static_cast<float>(a), p.y + static_cast<float>(b) + 5.0f, p.z + static_cast<float>(c)};
}

int 掉落物数据::掉落(const std::vector<掉落物数据>& 列表, 平台::Vec3 掉落点) {
    auto* 池 = 对象池::单列.get();
    int 数量 = 0;
    for (const auto& 项 : 列表) {
        const float r = 平台::Random::value();
        if (!(项.掉落几率 >= r)) continue;
        // The upper bound is exclusive, hence the + 1: counts 2 and 4 give 2, 3 or 4.
        const int n = 平台::Random::range_int(项.最小掉落数量, 项.最大掉落数量 + 1);
        for (int i = 0; i < n; ++i) {
            if (!池) {
                平台::Log::warn("没有对象池，掉落物无法生成");
                break;
            }
            if (池->获取对象(项.掉落物.get(), 掉落点, 平台::Quat(1, 0, 0, 0))) ++数量;
        }
    }
    return 数量;
}
