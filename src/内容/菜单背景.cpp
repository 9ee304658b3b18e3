#include "内容/菜单背景.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "内容/游戏场景构建.h"
#include "内容/模型/模型工具.h"
#include "内容/模型/自然变化.h"
#include "内容/模型/自然网格.h"
#include "平台/MathUtil.h"
#include "平台/Time.h"
#include "平台/render/Camera.h"
#include "平台/render/Light.h"
#include "平台/terrain/Terrain.h"

namespace 内容 {
namespace {

// A fixed scatter of its own: the menu draws nothing from the game's random numbers, so a seeded
// game plays the same whether or not the menu was shown first.
constexpr std::uint32_t k散布种子 = 20240917u;
// A grove in the middle and the forest beyond; the band between is left clear for the camera's
// circle (its radius is 30), so no trunk ever fills the view. Nothing past where the fog swallows it.
struct 环 {
    float 最近, 最远;
    int 树, 石;
};
constexpr 环 k环[] = {{5.0f, 19.0f, 34, 10}, {40.0f, 95.0f, 240, 36}};

void 散布(平台::Terrain& 地形, std::mt19937& 随机, const 环& 圈, int 数量, const char* 名称, bool 是树) {
    auto& 引擎 = 平台::engine();
    auto* 父 = 引擎.create(是树 ? "菜单树木" : "菜单石头");
    std::uniform_real_distribution<float> 角(0.0f, 6.2831853f), 份(0.0f, 1.0f);
    for (int i = 0; i < 数量; ++i) {
        // Even over the ring's area: the radius from the square root of a uniform share.
        const float r = std::sqrt(圈.最近 * 圈.最近 + 份(随机) * (圈.最远 * 圈.最远 - 圈.最近 * 圈.最近));
        const float a = 角(随机);
        const float x = std::cos(a) * r, z = std::sin(a) * r;
        auto* o = 引擎.create(名称, 父);
        o->set_position({x, 地形.object().position().y + 地形.sample_height(x, z), z});
        模型::添加部件(o, "模型", 是树 ? 模型::大树网格() : 模型::岩石网格());
        auto* 变化 = o->add_component<模型::自然变化>();
        for (int v = 0; v < 模型::自然变体数; ++v)
            变化->变体.push_back(是树 ? 模型::大树网格变体(v) : 模型::岩石网格变体(v));
        if (!是树) {
            变化->最小缩放 = 0.75f;
            变化->最大缩放 = 1.3f;
            变化->最大倾斜 = 0.0f;
            变化->扁平 = 0.2f;
        }
    }
}

} // namespace

void 菜单背景::构建() {
    auto& 引擎 = 平台::engine();
    auto* 地形 = 构建地形画面();
    std::mt19937 随机(k散布种子);
    for (const auto& 圈 : k环) {
        散布(*地形, 随机, 圈, 圈.树, "树", true);
        散布(*地形, 随机, 圈, 圈.石, "石", false);
    }

    // The sun of the game's first morning, in the day's full white light.
    auto* 太阳 = 引擎.create("太阳");
    太阳->set_rotation(平台::MathUtil::euler_to_quat({50.0f, -30.0f, 0.0f}));
    // No shadow map: the circling camera would redraw it every frame, which the budget cannot hold
    // on a software rasteriser; the trees' own shading carries the light.
    太阳->add_component<平台::Light>()->casts_shadows = false;

    auto* 摄像机 = 引擎.create("摄像机");
    摄像机->set_tag("MainCamera");
    auto* 镜头 = 摄像机->add_component<平台::Camera>();
    镜头->far_plane = 300.0f;
    auto* 背景 = 摄像机->add_component<菜单背景>();
    背景->中心.y = 地形->object().position().y + 地形->sample_height(0.0f, 0.0f);
}

void 菜单背景::on_frame() {
    // Real time, capped: a long frame (a load, a stall) must not jump the view.
    角度 = std::fmod(角度 + 转速 * std::min(平台::Time::real_delta(), 0.1f), 360.0f);
    摆好();
}

void 菜单背景::摆好() {
    const float 弧 = 角度 * 3.14159265f / 180.0f;
    const 平台::Vec3 位置 = 中心 + 平台::Vec3(std::sin(弧) * 半径, 高度, std::cos(弧) * 半径);
    // Looking across the clearing at the trees beyond it, a little above the ground.
    const 平台::Vec3 看向 = 中心 + 平台::Vec3(0.0f, 4.0f, 0.0f);
    object().set_position(位置);
    object().set_rotation(平台::MathUtil::look_along(看向 - 位置));
}

} // namespace 内容
