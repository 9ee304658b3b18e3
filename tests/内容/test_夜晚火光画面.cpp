// Light at night in a real window: the ground around a campfire at midnight against the far
// ground, read back from the frame, and what the darkest hour still shows in the open.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "内容/场景.h"
#include "内容/生物模板.h"
#include "平台/Preferences.h"
#include "平台/Resources.h"
#include "平台/MathUtil.h"
#include "平台/render/Camera.h"
#include "平台/render/Environment.h"
#include "平台/render/PointLight.h"
#include "平台/window/WindowModule.h"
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
    // A camera of our own high over the point, looking down at it along the direction (north by
    // default): the follow camera's object keeps moving, but no longer draws.
    void 俯视(Vec3 目标, float 高, float 退, Vec3 方向 = Vec3(0, 0, 1)) {
        for (平台::Object* o : 平台::engine().find_all_by_tag("MainCamera"))
            o->set_tag("Untagged");
        auto* 眼 = 平台::engine().create("俯视摄像机");
        眼->set_tag("MainCamera");
        眼->set_position(目标 + Vec3(0, 高, 0) - 方向 * 退);
        眼->set_rotation(平台::MathUtil::look_along(目标 - 眼->position()));
        摄像机 = 眼->add_component<平台::Camera>();
    }
    Vec3 地面(float x, float z) const {
        return {x, 地形->object().position().y + 地形->sample_height(x, z), z};
    }
    void 拍() { 帧 = module_->read_frame(w, h); }
    // The colour (0..255) of the pixel where a point lands, or a negative one off screen.
    Vec3 颜色(Vec3 世界) const {
        Vec3 s = 摄像机->world_to_screen(世界);
        int x = static_cast<int>(std::lround(s.x)), y = h - 1 - static_cast<int>(std::lround(s.y));
        if (s.z <= 0 || x < 0 || y < 0 || x >= w || y >= h) return Vec3(-1.0f);
        const std::uint8_t* q = &帧[(static_cast<std::size_t>(y) * w + x) * 4];
        return {q[0], q[1], q[2]};
    }
    // Its brightness, or a negative number off screen.
    float 亮度(Vec3 世界) const {
        const Vec3 c = 颜色(世界);
        return c.r < 0 ? -1.0f : 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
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

TEST_F(夜晚火光画面, 最暗的时刻仍看得见主角十五米内的生物和地形的起伏) {
    进入游戏(6);
    平台::Object* 主角 = 平台::engine().find_by_tag("玩家");
    ASSERT_NE(主角, nullptr);
    const Vec3 脚 = 主角->position();
    // A deer 12 m out, beside the hero as the camera sees them: both against the ground round them.
    const Vec3 鹿处 = 地面(脚.x + 5.0f, 脚.z + 11.0f);
    平台::Object* 鹿 = 平台::engine().instantiate(内容::生物模板::鹿(), 鹿处, 平台::Quat(1, 0, 0, 0));
    ASSERT_NE(鹿, nullptr);
    俯视(脚 + Vec3(2.5f, 0, 5.5f), 9.0f, 14.0f);
    step(2);
    拍();
    // How far the figure's colour lies from the ground's on either side of it (RGB distance).
    auto 对比 = [&](Vec3 身, float 旁) {
        float 最近 = 1e9f;
        for (Vec3 d : {Vec3(旁, 0, 0), Vec3(-旁, 0, 0)}) {
            const Vec3 地 = 颜色(地面(身.x + d.x, 身.z + d.z));
            if (地.r >= 0) 最近 = std::min(最近, glm::length(颜色(身) - 地));
        }
        return 最近;
    };
    // Dark, but apart: about half again the ground's own level (some 25 of 255) away from it.
    EXPECT_GT(对比(脚 + Vec3(0, 1.2f, 0), 1.5f), 10.0f) << "the hero's body against the ground";
    EXPECT_GT(对比(鹿处 + Vec3(0, 0.8f, 0), 1.8f), 10.0f) << "the deer at 12 m";

    // The land's shape: looking over the hills with the moon behind, the slopes turned to it are
    // brighter than those turned away from it.
    const 平台::Environment& 环境 = module_->environment();
    const Vec3 向月 = glm::normalize(Vec3(-环境.moon_direction.x, 0, -环境.moon_direction.z));
    const Vec3 山 = 地面(脚.x - 向月.x * 60.0f, 脚.z - 向月.z * 60.0f);
    俯视(山, 30.0f, 40.0f, -向月);
    step(2);
    拍();
    std::vector<float> 向, 背;
    for (float x = -40; x <= 40; x += 2)
        for (float z = -40; z <= 40; z += 2) {
            const Vec3 p = 地面(山.x + x, 山.z + z);
            const Vec3 n = 地形->sample_normal(p.x, p.z);
            const float 坡 = glm::dot(Vec3(n.x, 0, n.z), 向月);
            const float b = 亮度(p + n * 0.05f);
            if (b < 0) continue;
            if (坡 > 0.08f) 向.push_back(b);
            if (坡 < -0.08f) 背.push_back(b);
        }
    ASSERT_GT(向.size(), 10u);
    ASSERT_GT(背.size(), 10u);
    auto 中位 = [](std::vector<float> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    EXPECT_GT(中位(向), 中位(背) * 1.12f) << 中位(向) << " against " << 中位(背);
}

} // namespace
