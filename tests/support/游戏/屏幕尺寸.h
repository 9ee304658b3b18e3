#pragma once
// The screen shapes the layout tests lay the game out at: the landscape phone reference, full
// HD, a 20:9 phone, a near-square desktop window and a phone held upright. One table for every test of
// where things land, with the gtest names w1280h720 and so on.
#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "平台/ui/UiTypes.h"

namespace 测试 {

struct 屏幕尺寸 {
    int 宽, 高;
    // A phone's screen, where every control must take a finger; the near-square window is a
    // desktop one, worked by the mouse.
    bool 手机 = true;
};
inline void PrintTo(const 屏幕尺寸& s, std::ostream* os) {
    *os << s.宽 << "x" << s.高;
}
inline const 屏幕尺寸 k屏幕们[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {900, 900, false}, {720, 1280}};

inline std::string 尺寸名(const ::testing::TestParamInfo<屏幕尺寸>& i) {
    // Built in a stream: gcc 12 warns falsely (-Wrestrict) on "w" + std::to_string(...).
    std::ostringstream 名;
    名 << "w" << i.param.宽 << "h" << i.param.高;
    return 名.str();
}

// Rectangles on the screen: a inside b, and a and b sharing more than a hair of area.
inline bool 在内(const 平台::UiRect& a, const 平台::UiRect& b) {
    const float e = 0.5f;
    return a.min.x >= b.min.x - e && a.min.y >= b.min.y - e && a.max.x <= b.max.x + e &&
           a.max.y <= b.max.y + e;
}
inline bool 相交(const 平台::UiRect& a, const 平台::UiRect& b) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 0.5f &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 0.5f;
}
inline std::string 写(const 平台::UiRect& r) {
    std::ostringstream s;
    s << "(" << r.min.x << "," << r.min.y << ")-(" << r.max.x << "," << r.max.y << ")";
    return s.str();
}

} // namespace 测试
