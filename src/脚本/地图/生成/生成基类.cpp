/*
 * Checks the positions and scales of placement records read from a save, so that the loader can
 * skip a record without a usable position and give a bad scale a usable value.
 */
#include "脚本/地图/生成/生成基类.h"

namespace 生成文件 {

bool 位置可用(const 平台::Json& 记录) {
    if (!记录.is_object()) return false;
    auto it = 记录.find("位置");
    if (it == 记录.end() || !it->is_object()) return false;
    // A number too large for a float would read back clamped, which is no real position either.
    for (const char* 轴 : {"x", "y", "z"}) {
        auto v = 存档文件::读浮点(*it, 轴);
        if (!v || std::fabs(*v) >= std::numeric_limits<float>::max()) return false;
    }
    return true;
}

平台::Vec3 修正缩放(平台::Vec3 缩放) {
    // One bad axis resets all three: (2, 0, 2) becomes (1, 1, 1), not (2, 1, 2).
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(缩放[i]) || !(缩放[i] > 0.0f) || 缩放[i] >= std::numeric_limits<float>::max())
            return 平台::Vec3(1.0f);
    return 缩放;
}

平台::Vec3 读取缩放(const 平台::Json& 记录) {
    auto it = 记录.find("缩放");
    if (it == 记录.end() || it->is_null()) return 平台::Vec3(1.0f);
    if (!it->is_object()) return 平台::Vec3(1.0f);
    平台::Vec3 缩放(1.0f);
    const char* 轴[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        auto v = it->find(轴[i]);
        // With only x = 2 stored, the result is (2, 1, 1).
        if (v == it->end()) continue;
        auto f = 存档文件::读浮点(*it, 轴[i]);
        if (!f) return 平台::Vec3(1.0f);
        缩放[i] = *f;
    }
    return 修正缩放(缩放);
}

} // namespace 生成文件
