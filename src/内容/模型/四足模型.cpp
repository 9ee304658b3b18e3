// The four-legged creatures: deer and boar share one set of joints (and the shapes of their clips).
#include <string>

#include "内容/模型/模型工具.h"
#include "内容/模型/生物模型.h"
#include "内容/模型/调色板.h"
#include "平台/Log.h"
#include "平台/mesh/MeshBuilder.h"
#include "平台/mesh/MeshKit.h"

namespace 内容::模型 {

namespace {
using K = 平台::MeshKit;
using glm::vec3;
using glm::vec4;

// The proportions that tell one four-legged rig from another. Body height and leg joint together
// fix the leg length: the leg meshes are built 身高 + 腿位.y long so that the hooves reach y = 0.
struct 四足尺寸 {
    float 身高;     // body centre above the ground
    vec3 腿位;      // front-right leg joint relative to the body (x, y, z); back legs at −z
    // With the boar's 0.3 and 0.02, the front legs are at z 0.3 and the back legs at −0.32.
    float 后腿后移; // back legs this far behind the front legs' mirror
    vec3 颈位;
    vec3 头位; // relative to the neck joint
    vec3 尾位;
};

// One leg mesh serves all four legs, so it has to look right on either side and at both ends.
struct 四足网格 {
    平台::MeshPtr 身体, 颈, 头, 腿, 尾;
};

// Neck, legs and tail hang from the body joint and the head from the neck. Turning the body
// therefore carries the legs with it, and turning the neck carries the head. The clips rely on
// these names and parents.
平台::Object* 搭建四足(平台::Object* 根, const 四足尺寸& d, const 四足网格& m) {
    平台::Object* 模型 = 添加部件(根, "模型");
    平台::Object* 身体 = 添加部件(模型, "身体", m.身体, vec3(0.0f, d.身高, 0.0f));
    平台::Object* 颈 = 添加部件(身体, "颈", m.颈, d.颈位);
    添加部件(颈, "头", m.头, d.头位);
    for (int i = 0; i < 4; ++i) {
        // The index gives 0 left front, 1 right front, 2 left back, 3 right back.
        const bool 前 = i < 2, 右 = i % 2 == 1;
        std::string 名 = std::string(右 ? "右" : "左") + (前 ? "前腿" : "后腿");
        vec3 p(右 ? d.腿位.x : -d.腿位.x, d.腿位.y, 前 ? d.腿位.z : -d.腿位.z - d.后腿后移);
        添加部件(身体, 名, m.腿, p);
    }
    添加部件(身体, "尾", m.尾, d.尾位);
    return 模型;
}

// Fur on the back, a lighter belly.
平台::MeshData 毛色(const 平台::MeshData& m, vec4 背, vec4 腹, std::uint32_t 种子) {
    // The colour is chosen by the way a face points: a normal with y below −0.35, more than about
    // 20° under the horizontal, counts as belly. The face index goes into the seed, so
    // neighbouring faces get slightly different shades, and the same seed gives the same coat
    // again.
    return 按面着色(m, [&](vec3 c, vec3 n, int i) {
        vec4 col = n.y < -0.35f ? 腹 : 背;
        return 变色(col, 种子 + static_cast<std::uint32_t>(i) * 3u, 0.04f) *
               (0.97f + 0.03f * K::noise(c * 6.0f, 种子));
    });
}

// Leg length is 0.92 − 0.1 = 0.82 for the deer and 0.5 − 0.08 = 0.42 for the boar.
constexpr 四足尺寸 鹿尺寸{
    0.92f, {0.13f, -0.1f, 0.4f}, 0.0f, {0.0f, 0.1f, 0.46f}, {0.0f, 0.34f, 0.18f}, {0.0f, 0.08f, -0.55f}};
constexpr 四足尺寸 野猪尺寸{
    0.5f, {0.16f, -0.08f, 0.3f}, 0.02f, {0.0f, 0.03f, 0.46f}, {0.0f, 0.0f, 0.06f}, {0.0f, 0.08f, -0.5f}};

const 四足网格& 鹿网格() {
    static const 四足网格 网 = [] {
        四足网格 m;
        m.身体 = 共享网格("鹿/身体", [] {
            平台::MeshBuilder b;
            // A unit sphere stretched to half axes 0.21, 0.23 and 0.58 makes the barrel, and the
            // smaller second one thickens the chest. The tail joint at z −0.55 lies about on the
            // surface of the rump.
            b.add(K::icosphere(1.0f, 1, 色::鹿毛, 0.05f, 71u), vec3(0.0f), vec3(0.0f),
                  vec3(0.21f, 0.23f, 0.58f));
            b.add(K::icosphere(1.0f, 1, 色::鹿毛, 0.05f, 73u), vec3(0.0f, 0.03f, 0.32f), vec3(0.0f),
                  vec3(0.2f, 0.22f, 0.25f));
            return 毛色(b.build(""), 色::鹿毛, 色::鹿腹, 5u);
        });
        m.颈 = 共享网格("鹿/颈", [] {
            平台::MeshBuilder b;
            // The neck leans 28° forward: its 0.4 length ends about 0.35 up and 0.19 ahead, just
            // past the head joint at 0.34 and 0.18. Change the tilt or length and 头位 has to
            // follow, or the head comes off the neck.
            b.add(K::frustum(0.1f, 0.065f, 0.4f, 6, 色::鹿毛), vec3(0.0f), vec3(28.0f, 0.0f, 0.0f),
                  vec3(1.0f, 1.0f, 1.2f));
            b.add(K::box(vec3(0.08f, 0.2f, 0.04f), 色::鹿腹), vec3(0.0f, 0.12f, 0.12f),
                  vec3(28.0f, 0.0f, 0.0f));
            return b.build("");
        });
        m.头 = 共享网格("鹿/头", [] {
            平台::MeshBuilder b;
            b.add(K::icosphere(1.0f, 1, 色::鹿毛), vec3(0.0f, 0.02f, 0.04f), vec3(0.0f),
                  vec3(0.085f, 0.09f, 0.13f));
            // Pitched 80°, the muzzle runs nearly level from z 0.1 to about 0.24, where the nose
            // box closes it.
            b.add(K::frustum(0.06f, 0.04f, 0.14f, 6, 色::鹿腹), vec3(0.0f, 0.0f, 0.1f),
                  vec3(80.0f, 0.0f, 0.0f));
            b.add(K::box(vec3(0.05f, 0.03f, 0.02f), 色::蹄子), vec3(0.0f, -0.005f, 0.245f));
            // Mirroring flips the x offsets and the rolls about z; pitches about x are the same on
            // both sides.
            for (float s : {-1.0f, 1.0f}) {
                b.add(K::box(vec3(0.02f, 0.02f, 0.02f), 色::眼窝), vec3(0.07f * s, 0.05f, 0.09f));
                b.add(K::cone(0.035f, 0.12f, 4, 色::鹿毛), vec3(0.07f * s, 0.08f, -0.02f),
                      vec3(-20.0f, 0.0f, -70.0f * s), vec3(1.0f, 1.0f, 0.4f));
                // Antlers: a main beam with two tines.
                vec3 基(0.04f * s, 0.1f, 0.0f);
                // The beam leans outward and back. The tines below start at points lying along it,
                // about 0.14 and 0.26 from its foot out of 0.3, so a new tilt for the beam means
                // new starting points for them.
                b.add(K::frustum(0.017f, 0.01f, 0.3f, 4, 色::鹿角), 基, vec3(-15.0f, 0.0f, -30.0f * s));
                b.add(K::frustum(0.012f, 0.006f, 0.14f, 4, 色::鹿角), 基 + vec3(0.07f * s, 0.12f, -0.03f),
                      vec3(-60.0f, 0.0f, 0.0f));
                b.add(K::frustum(0.012f, 0.006f, 0.13f, 4, 色::鹿角), 基 + vec3(0.12f * s, 0.22f, -0.06f),
                      vec3(-10.0f, 0.0f, 20.0f * s));
            }
            return b.build("");
        });
        m.腿 = 共享网格("鹿/腿", [] {
            平台::MeshBuilder b;
            // Split from the joint down: upper leg 0 to −0.35, shank −0.35 to −0.76, hoof −0.76 to
            // −0.82. The shank takes up whatever a change in leg length adds.
            const float 长 = 鹿尺寸.身高 + 鹿尺寸.腿位.y;
            b.add(K::frustum(0.045f, 0.065f, 0.35f, 5, 色::鹿毛), vec3(0.0f, -0.35f, 0.0f));
            b.add(K::cylinder(0.026f, 长 - 0.35f - 0.06f, 5, 变色(色::鹿毛, 2u, 0.1f)),
                  vec3(0.0f, -长 + 0.06f, 0.0f));
            b.add(K::frustum(0.04f, 0.03f, 0.06f, 5, 色::蹄子), vec3(0.0f, -长, 0.01f));
            return b.build("");
        });
        m.尾 = 共享网格("鹿/尾", [] {
            平台::MeshBuilder b;
            // Turned −130° about x, the cone points backward and down.
            b.add(K::cone(0.05f, 0.14f, 5, 色::鹿腹), vec3(0.0f), vec3(-130.0f, 0.0f, 0.0f));
            return b.build("");
        });
        return m;
    }();
    return 网;
}

const 四足网格& 野猪网格() {
    static const 四足网格 网 = [] {
        四足网格 m;
        m.身体 = 共享网格("野猪/身体", [] {
            平台::MeshBuilder b;
            b.add(K::icosphere(1.0f, 1, 色::猪毛, 0.06f, 81u), vec3(0.0f), vec3(0.0f),
                  vec3(0.26f, 0.25f, 0.5f));
            b.add(K::icosphere(1.0f, 1, 色::猪毛, 0.06f, 83u), vec3(0.0f, 0.04f, 0.22f), vec3(0.0f),
                  vec3(0.27f, 0.27f, 0.3f));
            // The coat is painted before the ridge is added, so the bristles keep their own colour
            // and are not shaded as back or belly.
            平台::MeshData 体 = 毛色(b.build(""), 色::猪毛, 变色(色::猪毛, 1u, 0.25f), 9u);
            // A second builder takes the painted body and then six bristles from z 0.3 back to
            // −0.3. Their heights rise and fall as 0.23, 0.245, 0.26, 0.26, 0.245, 0.23, following
            // the arch of the back.
            平台::MeshBuilder c;
            c.add(体);
            // The bristle ridge along the back.
            for (int i = 0; i < 6; ++i)
                c.add(K::cone(0.05f, 0.1f, 4, 色::猪鬃),
                      vec3(0.0f, 0.23f + 0.015f * (i < 3 ? i : 5 - i), 0.3f - 0.12f * i),
                      vec3(-25.0f, 0.0f, 0.0f), vec3(0.5f, 1.0f, 1.0f));
            return c.build("");
        });
        m.颈 = 共享网格("野猪/颈", [] {
            平台::MeshBuilder b;
            // A short plug rather than a real neck: the head joint is just 0.06 ahead of it, and
            // this blob fills the joint as the head turns.
            b.add(K::icosphere(1.0f, 1, 色::猪毛, 0.05f, 85u), vec3(0.0f), vec3(0.0f),
                  vec3(0.2f, 0.2f, 0.12f));
            return b.build("");
        });
        m.头 = 共享网格("野猪/头", [] {
            平台::MeshBuilder b;
            // At 95° the head points forward and dips slightly. The snout disc has the same pitch,
            // so it sits square on the end at z 0.28.
            b.add(K::frustum(0.17f, 0.1f, 0.3f, 6, 色::猪毛), vec3(0.0f, -0.02f, -0.02f),
                  vec3(95.0f, 0.0f, 0.0f), vec3(1.0f, 1.0f, 0.85f));
            b.add(K::cylinder(0.075f, 0.03f, 8, 色::猪鼻), vec3(0.0f, -0.06f, 0.28f),
                  vec3(95.0f, 0.0f, 0.0f));
            for (float s : {-1.0f, 1.0f}) {
                b.add(K::box(vec3(0.015f, 0.025f, 0.015f), 色::蹄子), vec3(0.025f * s, -0.055f, 0.31f));
                b.add(K::box(vec3(0.025f, 0.025f, 0.02f), 色::眼窝), vec3(0.09f * s, 0.06f, 0.1f));
                b.add(K::cone(0.02f, 0.1f, 4, 色::獠牙), vec3(0.075f * s, -0.09f, 0.22f),
                      vec3(-30.0f, 0.0f, -15.0f * s));
                b.add(K::cone(0.05f, 0.1f, 4, 色::猪鬃), vec3(0.09f * s, 0.1f, 0.0f),
                      vec3(-25.0f, 0.0f, -30.0f * s), vec3(1.0f, 1.0f, 0.4f));
            }
            return b.build("");
        });
        m.腿 = 共享网格("野猪/腿", [] {
            平台::MeshBuilder b;
            // The leg fills 0 to −0.37 and the hoof the last 0.05.
            const float 长 = 野猪尺寸.身高 + 野猪尺寸.腿位.y;
            b.add(K::frustum(0.05f, 0.075f, 长 - 0.05f, 5, 色::猪毛), vec3(0.0f, -长 + 0.05f, 0.0f));
            b.add(K::frustum(0.055f, 0.045f, 0.05f, 5, 色::蹄子), vec3(0.0f, -长, 0.01f));
            return b.build("");
        });
        m.尾 = 共享网格("野猪/尾", [] {
            平台::MeshBuilder b;
            b.add(K::cylinder(0.015f, 0.14f, 4, 色::猪鬃), vec3(0.0f), vec3(-160.0f, 0.0f, 0.0f));
            return b.build("");
        });
        return m;
    }();
    return 网;
}

} // namespace

平台::Object* 构建鹿模型(平台::Object* 根) {
    return 搭建四足(根, 鹿尺寸, 鹿网格());
}
平台::Object* 构建野猪模型(平台::Object* 根) {
    return 搭建四足(根, 野猪尺寸, 野猪网格());
}

// Picks a figure by creature name; 骷髅 gets the survivor's body. The names match those in 动画控制器, so
// a new creature needs an entry in both. An unknown name logs an error, returns null and adds
// nothing to the root.
平台::Object* 构建生物模型(std::string_view 名称, 平台::Object* 根) {
    if (名称 == "骷髅" || 名称 == "幸存者") return 构建幸存者模型(根);
    if (名称 == "僵尸") return 构建僵尸模型(根);
    if (名称 == "暗黑骑士") return 构建暗黑骑士模型(根);
    if (名称 == "鹿") return 构建鹿模型(根);
    if (名称 == "野猪") return 构建野猪模型(根);
    平台::Log::error("没有这种生物的模型：" + std::string(名称));
    return nullptr;
}

// Unlike 构建生物模型, an unknown name is not reported here and gets the survivor's size. The deer's
// antlers reach about 1.7, inside its 1.8, and the boar's bristles about 0.85, inside 0.9.
胶囊尺寸 生物胶囊(std::string_view 名称) {
    if (名称 == "鹿") return {0.45f, 1.8f}; // antlers included
    if (名称 == "野猪") return {0.45f, 0.9f};
    if (名称 == "暗黑骑士") return {0.45f, 2.0f};
    return {0.35f, 1.8f}; // the survivor, 僵尸
}

} // namespace 内容::模型
