// What the figures look like in a real window: the survivor's head, worn and held equipment where
// the frame shows them, and the hero's colours and outline apart from every creature's.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/WindowTest.h"
#include "内容/模型/模型动画.h"
#include "内容/模型/生物模型.h"
#include "内容/装备模板.h"
#include "平台/MathUtil.h"
#include "平台/Resources.h"
#include "平台/mesh/MeshKit.h"
#include "平台/render/Camera.h"
#include "平台/render/ImageFile.h"
#include "平台/render/Light.h"
#include "平台/render/Renderer.h"
#include "平台/window/WindowModule.h"

using namespace 平台;
namespace 模 = 内容::模型;

namespace {

struct 像素 {
    float r = 0, g = 0, b = 0; // 0..255
    float 亮度() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
    // Hue in degrees, and saturation 0..1.
    float 色相() const {
        float mx = std::max({r, g, b}), mn = std::min({r, g, b});
        if (mx - mn < 1e-3f) return 0.0f;
        float h = mx == r   ? (g - b) / (mx - mn)
                  : mx == g ? 2.0f + (b - r) / (mx - mn)
                            : 4.0f + (r - g) / (mx - mn);
        h *= 60.0f;
        return h < 0 ? h + 360.0f : h;
    }
    float 饱和度() const {
        float mx = std::max({r, g, b}), mn = std::min({r, g, b});
        return mx > 0 ? (mx - mn) / mx : 0.0f;
    }
};

float 色相差(float a, float b) {
    float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

// Two colours a player tells apart at a glance: another hue, or much lighter or darker.
bool 看得出不同(const 像素& a, const 像素& b) {
    const bool 都有颜色 = a.饱和度() > 0.25f && b.饱和度() > 0.25f;
    return (都有颜色 && 色相差(a.色相(), b.色相()) > 25.0f) || std::fabs(a.亮度() - b.亮度()) > 45.0f ||
           std::fabs(a.饱和度() - b.饱和度()) > 0.3f;
}

class 角色画面测试 : public 测试::WindowTest<480, 480> {
  protected:
    // A bare ground, a sun from behind the camera's shoulder and a camera looking at 目标 from 眼.
    void 布景(Vec3 眼, Vec3 目标, const std::function<void()>& 摆放) {
        load("角色画面", [&] {
            摄像机 = engine().create("摄像机");
            摄像机->set_tag("MainCamera");
            摄像机->set_position(眼);
            摄像机->set_rotation(MathUtil::look_along(目标 - 眼));
            摄像机->add_component<Camera>();
            Object* 太阳 = engine().create("太阳");
            太阳->set_rotation(MathUtil::look_along(Vec3(-0.3f, -1.0f, -0.6f)));
            太阳->add_component<Light>()->casts_shadows = false;
            Object* 地 = engine().create("地面");
            地->set_position(Vec3(0, -0.05f, 0));
            地->add_component<Renderer>(
                std::make_shared<const MeshData>(MeshKit::box(Vec3(60, 0.1f, 60), Vec4(0.5f, 0.5f, 0.5f, 1))),
                Material::make("地"));
            摆放();
        });
        step(3);
        帧 = module_->read_frame(w, h);
    }
    Object* 幸存者(Vec3 位置) {
        Object* 根 = engine().create("骷髅");
        根->set_position(位置);
        模::构建幸存者模型(根);
        模::装上动画(根, "骷髅");
        return 根;
    }
    // The equipment model hung under the slot as the backpack does it: the template with its own
    // local placement.
    Object* 穿戴(Object* 角色, const std::string& 物品, const std::string& 挂点) {
        const Object* 模板 = Resources::load("装备/" + 物品);
        EXPECT_NE(模板, nullptr) << 物品;
        return 模板 ? engine().instantiate(模板, 角色->find_child(挂点)) : nullptr;
    }
    Vec2 投影(Vec3 世界) const {
        Vec3 s = 摄像机->get_component<Camera>()->world_to_screen(世界);
        return {s.x, static_cast<float>(h) - 1.0f - s.y}; // rows top first
    }
    // The mean of a small square of the frame around a projected point.
    像素 取色(Vec3 世界, int 半径 = 1) const { return 取色(帧, 世界, 半径); }
    像素 取色(const std::vector<std::uint8_t>& 图, Vec3 世界, int 半径) const {
        Vec2 p = 投影(世界);
        像素 c;
        int n = 0;
        for (int dy = -半径; dy <= 半径; ++dy)
            for (int dx = -半径; dx <= 半径; ++dx) {
                int x = static_cast<int>(std::lround(p.x)) + dx, y = static_cast<int>(std::lround(p.y)) + dy;
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const std::uint8_t* q = &图[(static_cast<std::size_t>(y) * w + x) * 4];
                c.r += q[0];
                c.g += q[1];
                c.b += q[2];
                ++n;
            }
        if (n) c = {c.r / n, c.g / n, c.b / n};
        return c;
    }
    // The frame of the same view with nobody in it, to tell the figure from what is behind it.
    void 拍空景(Vec3 眼, Vec3 目标) {
        布景(眼, 目标, [] {});
        空帧 = 帧;
    }
    bool 是背景(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return true;
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
        int d = 0;
        for (int k = 0; k < 3; ++k)
            d = std::max(d, std::abs(int(帧[i + k]) - int(空帧[i + k])));
        return d < 8;
    }
    // Pixels that are not background: the figure's outline.
    std::vector<char> 剪影() const {
        std::vector<char> m(static_cast<std::size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                m[static_cast<std::size_t>(y * w + x)] = !是背景(x, y);
        return m;
    }
    void 留图(const char* 名) const {
        if (const char* dir = std::getenv("LINYE_KEEP_SCREENSHOT"))
            ImageFile::write_png(std::string(dir) + "/" + 名 + ".png", w, h, 帧);
    }

    Object* 摄像机 = nullptr;
    std::vector<std::uint8_t> 帧, 空帧;
    int w = 0, h = 0;
};

Vec3 世界点(Object* 根, const std::string& 关节, Vec3 局部) {
    return Vec3(根->find_child(关节)->world_matrix() * Vec4(局部, 1.0f));
}

TEST_F(角色画面测试, 幸存者的脸头发与穿戴的装备落在画面上该在的地方) {
    内容::注册装备模板();
    // Three-quarter front, from a little above: face, crown, chest and the right hand all show.
    const Vec3 眼(1.1f, 1.9f, 1.8f), 看(0.0f, 1.25f, 0.0f);

    拍空景(眼, 看);
    Object* 人 = nullptr;
    布景(眼, 看, [&] { 人 = 幸存者(Vec3(0.0f)); });
    留图("幸存者");
    const Vec3 脸 = 世界点(人, 模::关节::头, {0.02f, 0.12f, 0.12f});
    const Vec3 头顶 = 世界点(人, 模::关节::头, {0.0f, 0.25f, 0.0f});
    const Vec3 胸 = 世界点(人, 模::关节::躯干, {0.13f, 0.2f, 0.1f});
    const 像素 肤 = 取色(脸), 发 = 取色(头顶), 衣 = 取色(胸);
    const std::vector<std::uint8_t> 裸帧 = 帧;
    auto 文 = [](const 像素& p) {
        return std::to_string(int(p.r)) + "," + std::to_string(int(p.g)) + "," + std::to_string(int(p.b));
    };
    SCOPED_TRACE("face " + 文(肤) + " hair " + 文(发) + " shirt " + 文(衣));
    // Skin: warm and light, not the pale grey-white of bone.
    EXPECT_GT(肤.r - 肤.b, 50.0f);
    EXPECT_GT(肤.亮度(), 110.0f);
    EXPECT_LT(色相差(肤.色相(), 25.0f), 20.0f);
    // Dark hair on the crown.
    EXPECT_LT(发.亮度(), 90.0f);
    EXPECT_GT(发.r, 发.b);
    // A red shirt.
    EXPECT_LT(色相差(衣.色相(), 10.0f), 15.0f);
    EXPECT_GT(衣.饱和度(), 0.5f);
    const Vec2 手 = 投影(世界点(人, 模::关节::武器挂点, {}));

    // Worn items are looked for at fixed places on the body (the crown, the chest), held ones at a
    // point of their own model, which then has to show near the hand.
    struct 情形 {
        const char* 物品;
        const std::string& 挂点;
        const std::string* 身体关节; // none: 局部 is a point of the item's model
        Vec3 局部;
        float 色相, 容差; // the colour it shows
        float 最低饱和;
    };
    const 情形 表[] = {
        {"木盔", 模::关节::头部挂点, &模::关节::头, {0.03f, 0.27f, 0.03f}, 32.0f, 14.0f, 0.3f},
        {"木甲", 模::关节::身体挂点, &模::关节::躯干, {0.13f, 0.2f, 0.1f}, 32.0f, 14.0f, 0.3f},
        {"木刀", 模::关节::武器挂点, nullptr, {0.0f, 0.45f, 0.0f}, 32.0f, 14.0f, 0.3f},
        {"火把", 模::关节::武器挂点, nullptr, {0.0f, 0.47f, 0.0f}, 28.0f, 20.0f, 0.5f},
    };
    for (const 情形& c : 表) {
        SCOPED_TRACE(c.物品);
        Object* 模型 = nullptr;
        布景(眼, 看, [&] {
            人 = 幸存者(Vec3(0.0f));
            模型 = 穿戴(人, c.物品, c.挂点);
        });
        留图(c.物品);
        ASSERT_NE(模型, nullptr);
        const Vec3 点 =
            c.身体关节 ? 世界点(人, *c.身体关节, c.局部) : Vec3(模型->world_matrix() * Vec4(c.局部, 1.0f));
        const 像素 p = 取色(点, 0);
        SCOPED_TRACE(文(p));
        EXPECT_LT(色相差(p.色相(), c.色相), c.容差);
        EXPECT_GT(p.饱和度(), c.最低饱和);
        EXPECT_GT(p.亮度(), 60.0f);
        // The bare figure showed something else at that pixel: the item is in front, not inside.
        const 像素 裸 = 取色(裸帧, 点, 0);
        EXPECT_GT(std::max({std::fabs(p.r - 裸.r), std::fabs(p.g - 裸.g), std::fabs(p.b - 裸.b)}), 25.0f)
            << 文(裸);
        if (c.物品 == std::string("木盔")) {
            // Over the hair, not over the eyes.
            const 像素 脸上 = 取色(脸);
            EXPECT_GT(脸上.r - 脸上.b, 50.0f) << 文(脸上);
            EXPECT_LT(色相差(脸上.色相(), 25.0f), 20.0f);
        }
        if (!c.身体关节) {
            // Held: the shown point is within a forearm's length of the hand on the screen.
            const float 前臂像素 = glm::length(投影(世界点(人, 模::关节::右前臂, {})) - 手);
            const Vec2 q = 投影(点);
            EXPECT_LT(glm::length(q - 手), 2.5f * 前臂像素);
            EXPECT_FALSE(是背景(static_cast<int>(q.x), static_cast<int>(q.y)));
            // A torch burns above the hand that holds it.
            if (c.物品 == std::string("火把")) {
                EXPECT_LT(q.y, 手.y - 0.5f * 前臂像素);
            }
        }
    }
}

TEST_F(角色画面测试, 英雄与僵尸首领鹿野猪的颜色和剪影都彼此不同) {
    struct 生物 {
        const char* 名;
        float 缩放;
        const std::string* 关节;
        Vec3 身上; // a point on the figure's main colour, seen from the side
    };
    const 生物 表[] = {{"骷髅", 1.0f, &模::关节::躯干, {0.17f, 0.25f, 0.0f}},
                       {"僵尸", 1.0f, &模::关节::躯干, {0.2f, 0.3f, 0.0f}},
                       {"暗黑骑士", 1.0f, &模::关节::躯干, {0.18f, 0.2f, 0.0f}},
                       {"鹿", 1.0f, &模::关节::身体, {0.2f, 0.05f, 0.0f}},
                       {"野猪", 1.0f, &模::关节::身体, {0.25f, 0.0f, 0.0f}}};
    // Each alone, at the same spot, seen from the side (+x) as a player passing it would.
    const Vec3 眼(4.0f, 1.2f, 0.0f), 看(0.0f, 1.0f, 0.0f);
    拍空景(眼, 看);
    std::vector<像素> 颜色;
    std::vector<std::vector<char>> 剪影们;
    for (const 生物& s : 表) {
        SCOPED_TRACE(s.名);
        Object* 根 = nullptr;
        布景(眼, 看, [&] {
            根 = engine().create(s.名);
            模::构建生物模型(s.名, 根);
            模::装上动画(根, s.名);
        });
        留图(s.名);
        ASSERT_NE(根->find_child(*s.关节), nullptr);
        颜色.push_back(取色(世界点(根, *s.关节, s.身上), 2));
        剪影们.push_back(剪影());
    }
    const std::size_t n = std::size(表);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            SCOPED_TRACE(std::string(表[i].名) + " / " + 表[j].名);
            EXPECT_TRUE(看得出不同(颜色[i], 颜色[j]))
                << 颜色[i].r << "," << 颜色[i].g << "," << 颜色[i].b << " vs " << 颜色[j].r << ","
                << 颜色[j].g << "," << 颜色[j].b;
            // Outlines: the share of the two that overlaps stays well below a match.
            long 交 = 0, 并 = 0;
            for (std::size_t k = 0; k < 剪影们[i].size(); ++k) {
                交 += 剪影们[i][k] && 剪影们[j][k];
                并 += 剪影们[i][k] || 剪影们[j][k];
            }
            ASSERT_GT(并, 0);
            EXPECT_LT(static_cast<double>(交) / static_cast<double>(并), 0.6);
        }
}

} // namespace
