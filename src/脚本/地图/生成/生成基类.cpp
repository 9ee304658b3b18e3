#include "脚本/地图/生成/生成基类.h"

namespace 生成文件 {

bool 位置可用(const 平台::Json& 记录) {
    if (!记录.is_object()) return false;
    auto it = 记录.find("位置");
    if (it == 记录.end() || !it->is_object()) return false;
    for (const char* 轴 : {"x", "y", "z"}) {
        auto v = it->find(轴);
        if (v == it->end() || !v->is_number()) return false;
        const double d = v->get<double>();
        // A number too large for a float reads back clamped, which is no real position either.
        if (!std::isfinite(d) || std::fabs(d) >= static_cast<double>(std::numeric_limits<float>::max()))
            return false;
    }
    return true;
}

平台::Vec3 修正缩放(平台::Vec3 缩放) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(缩放[i]) || !(缩放[i] > 0.0f) || 缩放[i] >= std::numeric_limits<float>::max())
            return 平台::Vec3(1.0f);
    return 缩放;
}

} // namespace 生成文件
