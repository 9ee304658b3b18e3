// Light at night in a real window: the ground around a campfire at midnight against the far
// ground, read back from the frame, and what the darkest hour still shows in the open.
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <string>
#include <vector>

#include "内容/场景.h"
#include "平台/Preferences.h"
#include "平台/Resources.h"
#include "平台/MathUtil.h"
#include "平台/render/Camera.h"
#include "平台/render/PointLight.h"
#include "平台/terrain/Terrain.h"
#include "support/WindowTest.h"
#include "脚本/UI/首个目标提示.h"
#include "脚本/存储/数据链接.h"
#include "脚本/存储/新游戏.h"
#include "脚本/时间与季节系统/时间与季节系统.h"

namespace {

using 平台::Vec3;

class 夜晚火光画面 : public 测试::WindowTest<640, 480> {
  protected:
    void 进入游戏(int 小时) {
        平台::Preferences::set_int("存档", 0);
        平台::Preferences::set_int(首个目标提示::k偏好键, 8);
        load("游戏场景", [] {
            平台::engine().create("新游戏")->add_component<新游戏>();
            内容::构建游戏场景();
        });
        step(3);
        auto* 钟 = 数据链接::单列->时间与季节系统.get();
        ASSERT_NE(钟, nullptr);
        钟->设置时间(1, 3, 2, 小时, 0);
        地形 = 平台::engine().find_component<平台::Terrain>();
        ASSERT_NE(地形, nullptr);
    }
    // A camera of our own high over the point, looking down at it from the south: the follow
    // camera's object keeps moving, but no longer draws.
    void 俯视(Vec3 目标, float 高, float 退) {
        for (平台::Object* o : 平台::engine().find_all_by_tag("MainCamera"))
            o->set_tag("Untagged");
        auto* 眼 = 平台::engine().create("俯视摄像机");
        眼->set_tag("MainCamera");
        眼->set_position(目标 + Vec3(0, 高, -退));
        眼->set_rotation(平台::MathUtil::look_along(目标 - 眼->position()));
        摄像机 = 眼->add_component<平台::Camera>();
    }
    Vec3 地面(float x, float z) const { return {x, 地形->object().position().y + 地形->sample_height(x, z), z}; }
    void 拍() { 帧 = module_->read_frame(w, h); }
    // Brightness (0..255) of the pixel where a ground point lands, or a negative number off screen.
    float 亮度(Vec3 世界) const {
        Vec3 s = 摄像机->world_to_screen(世界);
        int x = static_cast<int>(std::lround(s.x)), y = h - 1 - static_cast<int>(std::lround(s.y));
        if (s.z <= 0 || x < 0 || y < 0 || x >= w || y >= h) return -1.0f;
        const std::uint8_t* q = &帧[(static_cast<std::size_t>(y) * w + x) * 4];
        return 0.3f * q[0] + 0.59f * q[1] + 0.11f * q[2];
    }
    // The median brightness of the ground on a ring around the centre: the median passes over the
    // few points a trunk or the fire's own logs cover.
    float 环(Vec3 中, float 半径) const {
        std::vector<float> v;
        for (int i = 0; i < 48; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / 48.0f;
            const float b = 亮度(地面(中.x + 半径 * std::cos(a), 中.z + 半径 * std::sin(a)));
            if (b >= 0) v.push_back(b);
        }
        if (v.size() < 24) return -1.0f;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }

    平台::Terrain* 地形 = nullptr;
    平台::Camera* 摄像机 = nullptr;
    std::vector<std::uint8_t> 帧;
    int w = 0, h = 0;
};

TEST_F(夜晚火光画面, 午夜火堆三米内的地面比远处亮三倍并随距离变暗) {
    进入游戏(0);
    // Spring's first night, ten metres east of the start, on the flat ground round it.
    const Vec3 火处 = 地面(10.0f, 4.0f);
    const 平台::Object* 模板 = 平台::Resources::load("建筑/木火堆");
    ASSERT_NE(模板, nullptr);
    平台::Object* 火 = 平台::engine().instantiate(模板, 火处, 平台::Quat(1, 0, 0, 0));
    俯视(火处, 30.0f, 12.0f);
    step(3);
    拍();
    ASSERT_EQ(w, kW);

    float 近 = 0;
    for (float r : {1.0f, 1.5f, 2.0f, 2.5f, 3.0f})
        近 += 环(火处, r) / 5.0f;
    const float 远 = 环(火处, 14.0f);
    ASSERT_GT(远, 0.0f) << "the far ring is in view";
    EXPECT_GE(近, 3.0f * 远) << "within 3 m " << 近 << " against far " << 远;
    std::printf("近 %f 远 %f\n", 近, 远);
    // It fades outwards, step by step, to the far ground's level at the light's reach.
    float 上一个 = 1e9f;
    for (float r : {1.0f, 3.0f, 5.0f, 7.0f}) {
        const float b = 环(火处, r);
        EXPECT_LT(b, 上一个) << "at " << r << " m";
        上一个 = b;
    }
    EXPECT_LT(环(火处, 9.0f), 远 * 1.25f) << "nothing past the range of 8 m";

    // The same view without the fire: the ring at 2 m is the far ground's brightness again.
    const float 有火 = 环(火处, 2.0f);
    平台::engine().destroy(火);
    step(3);
    拍();
    EXPECT_LT(环(火处, 2.0f), 有火 / 2.5f);
    EXPECT_NEAR(环(火处, 2.0f), 远, 远 * 0.35f + 3.0f);
}

} // namespace
