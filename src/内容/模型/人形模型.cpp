// The humanoid figures: the survivor, the zombie and the dark knight share one set of joints so
// they share the shapes of their clips.
#include <glm/gtc/quaternion.hpp>

#include "内容/模型/模型工具.h"
#include "内容/模型/生物模型.h"
#include "内容/模型/装备网格.h"
#include "内容/模型/调色板.h"
#include "平台/mesh/MeshBuilder.h"
#include "平台/mesh/MeshKit.h"

namespace 内容::模型 {

namespace {
using K = 平台::MeshKit;
using glm::vec3;
using glm::vec4;

// Joint offsets of the humanoid rig, in metres at scale 1.
constexpr vec3 骨盆位置{0.0f, 0.95f, 0.0f};
// Offsets add up along the chain: the torso joint stands at 0.95 + 0.06 = 1.01, so the head joint
// is at 1.53 and the shoulders at 1.46.
constexpr vec3 躯干位置{0.0f, 0.06f, 0.0f};
constexpr vec3 头位置{0.0f, 0.52f, 0.0f};
constexpr float 肩宽 = 0.22f, 肩高 = 0.45f, 上臂长 = 0.28f, 前臂长 = 0.25f;
// The two leg lengths have to match the hip height. The hip joint is 0.03 below the pelvis at
// 0.95, so at 0.92, and 0.45 + 0.47 = 0.92 puts the soles on y = 0. Change one of these numbers
// alone and the figure floats or sinks.
constexpr float 髋宽 = 0.1f, 大腿长 = 0.45f, 小腿长 = 0.47f; // 小腿长: knee to sole
constexpr vec3 头部挂点位置{0.0f, 0.02f, 0.0f};
constexpr vec3 身体挂点位置{0.0f, 0.12f, 0.0f};
constexpr vec3 武器挂点位置{0.0f, -0.05f, 0.0f};

// The weapon slot turns hand-held models (grip at the origin, pointing along +y) so that with
// their own placement (a 90° roll for blades, −90° pitch for the torch) a blade points forward
// and a torch stands upright while the arm hangs.
glm::quat 武器挂点朝向() {
    // The columns are where the slot's x, y and z axes end up: x to −z, y to +x, z to −y. A blade
    // along +y, rolled 90° about z, points along −x, which the slot turns to +z, forward. A torch
    // pitched −90° points along −z, which becomes +y, upright.
    return glm::quat_cast(
        glm::mat3(vec3(0.0f, 0.0f, -1.0f), vec3(1.0f, 0.0f, 0.0f), vec3(0.0f, -1.0f, 0.0f)));
}

// One mesh per kind of part: both arms and both legs draw the same limb meshes, so anything
// one-sided has to go on the pelvis, torso or head. 搭建人形 does not place 胸; the survivor's builder
// hangs it from the body slot, and the other two figures leave it unset.
struct 人形网格 {
    平台::MeshPtr 骨盆, 躯干, 胸, 头, 上臂, 前臂, 手, 大腿, 小腿;
};

// A limb block hanging from its joint (clothes, armour).
平台::MeshData 肢块(float 长, vec3 截面, vec4 c) {
    平台::MeshBuilder b;
    // Moving the box down by half its length puts its top face on the joint: a length of 0.28
    // spans y 0 to −0.28, so the limb turns about its upper end. The y of 截面 is not read, and
    // callers pass 0.
    b.add(K::box(vec3(截面.x, 长, 截面.z), c), vec3(0.0f, -长 * 0.5f, 0.0f));
    return b.build("肢块");
}

平台::MeshData 幸存者骨盆() {
    平台::MeshBuilder b;
    b.add(K::box(vec3(0.32f, 0.2f, 0.2f), 色::工裤), vec3(0.0f, -0.04f, 0.0f));
    // The belt is 1 cm larger than the trousers on each side, which keeps their faces from lying
    // in the same plane and flickering.
    b.add(K::box(vec3(0.34f, 0.05f, 0.22f), 色::皮革), vec3(0.0f, 0.05f, 0.0f));
    // The belt's front is at z 0.11. The buckle spans 0.108 to 0.118, so it is sunk 2 mm and
    // stands out 8 mm.
    b.add(K::box(vec3(0.06f, 0.045f, 0.01f), 色::黄铜), vec3(0.0f, 0.05f, 0.113f));
    // A pouch on the left hip, behind: the figure is not the same seen from either side.
    b.add(K::box(vec3(0.1f, 0.12f, 0.06f), 色::皮革), vec3(-0.11f, -0.03f, -0.12f));
    return b.build("");
}

平台::MeshData 幸存者躯干() {
    平台::MeshBuilder b;
    // The shirt, narrow enough for the wooden armour to close over it.
    b.add(K::box(vec3(0.32f, 0.44f, 0.2f), 色::衣红), vec3(0.0f, 0.23f, 0.0f));
    // These balls bridge shirt and sleeve: the shirt ends at x 0.16 and the hanging arm begins at
    // 0.22 − 0.05 = 0.17. They belong to the torso and stay put when the arm swings.
    for (float x : {-0.19f, 0.19f})
        b.add(K::icosphere(0.075f, 0, 色::衣红), vec3(x, 0.42f, 0.0f), vec3(0.0f), vec3(1.0f, 0.8f, 1.0f));
    // Cylinders grow upward from their base, so the neck spans 0.43 to 0.53 and passes the head
    // joint at 0.52.
    b.add(K::cylinder(0.05f, 0.1f, 6, 色::肤色), vec3(0.0f, 0.43f, 0.0f));
    // The backpack with a bedroll on top: read from behind, where the camera mostly is.
    b.add(K::box(vec3(0.26f, 0.3f, 0.12f), 色::皮革), vec3(0.0f, 0.25f, -0.22f));
    b.add(K::box(vec3(0.2f, 0.1f, 0.03f), 变色(色::皮革, 4u, 0.15f)), vec3(0.0f, 0.18f, -0.295f));
    // Turned −90° about z, the cylinder runs from its base toward +x, so starting at −0.16 with
    // length 0.32 centres it. Its underside at 0.39 sinks 1 cm into the backpack, whose top is at
    // 0.40.
    b.add(K::cylinder(0.06f, 0.32f, 6, 色::绳子), vec3(-0.16f, 0.45f, -0.2f), vec3(0.0f, 0.0f, -90.0f));
    // The straps are 0.22 deep against the shirt's 0.2 and shifted slightly back, so they stand
    // out 5 mm in front and 15 mm behind.
    for (float x : {-0.09f, 0.09f})
        b.add(K::box(vec3(0.04f, 0.44f, 0.22f), 变色(色::皮革, 6u, 0.1f)), vec3(x, 0.25f, -0.005f));
    return b.build("");
}

平台::MeshData 幸存者头() {
    平台::MeshBuilder b;
    // A second piece of neck that turns with the head. It reaches 4 cm below the joint into the
    // torso's own neck, so no gap opens when the head nods.
    b.add(K::cylinder(0.045f, 0.08f, 6, 色::肤影), vec3(0.0f, -0.04f, 0.0f));
    b.add(K::icosphere(0.125f, 1, 色::肤色), vec3(0.0f, 0.13f, 0.0f), vec3(0.0f), vec3(0.92f, 1.0f, 0.96f));
    // Hair: a cap over the crown and down the back of the head, a fringe in front.
    b.add(半球(0.132f, 10, 3, 色::头发), vec3(0.0f, 0.14f, -0.008f), vec3(-12.0f, 0.0f, 0.0f),
          vec3(0.95f, 1.0f, 1.0f));
    b.add(K::box(vec3(0.2f, 0.13f, 0.05f), 色::头发), vec3(0.0f, 0.11f, -0.095f));
    b.add(K::box(vec3(0.2f, 0.04f, 0.05f), 色::头发), vec3(0.0f, 0.225f, 0.085f), vec3(-20.0f, 0.0f, 0.0f));
    // The face looks along +z: eyes, brows, nose.
    for (float x : {-0.042f, 0.042f}) {
        // At this spot the skull's surface is near z 0.11, so a box centred at 0.112 is half
        // buried and half visible.
        b.add(K::box(vec3(0.026f, 0.028f, 0.02f), 色::眼窝), vec3(x, 0.135f, 0.112f));
        b.add(K::box(vec3(0.045f, 0.012f, 0.02f), 色::头发), vec3(x, 0.178f, 0.108f));
        // The ears reuse the eye offset: 0.042 × 2.75 = 0.1155, right at the side of the head,
        // whose half width is 0.125 × 0.92 = 0.115.
        b.add(K::box(vec3(0.025f, 0.05f, 0.04f), 色::肤影), vec3(x * 2.75f, 0.12f, 0.0f));
    }
    b.add(K::box(vec3(0.03f, 0.045f, 0.035f), 色::肤影), vec3(0.0f, 0.1f, 0.12f));
    b.add(K::box(vec3(0.05f, 0.012f, 0.01f), 色::衣红暗), vec3(0.0f, 0.062f, 0.112f));
    return b.build("");
}

// The set is filled on the first call and kept in a function static, so the reference stays good
// while the game runs and 构建幸存者模型 can ask for it twice without building it again.
const 人形网格& 幸存者网格() {
    static const 人形网格 网 = [] {
        人形网格 m;
        m.骨盆 = 共享网格("幸存者/骨盆", 幸存者骨盆);
        m.躯干 = 共享网格("幸存者/躯干", 幸存者躯干);
        // The scarf and shirt front, carried by 身体底座 under the body slot.
        m.胸 = 共享网格("幸存者/胸", [] {
            // Heights here count from the body slot, 0.12 above the torso joint: the scarf at 0.28
            // sits at 0.40 on the torso, just below the top of the shirt at 0.45.
            平台::MeshBuilder b;
            b.add(K::frustum(0.11f, 0.085f, 0.06f, 8, 色::围巾), vec3(0.0f, 0.28f, 0.0f), vec3(0.0f),
                  vec3(1.0f, 1.0f, 0.9f));
            b.add(K::box(vec3(0.07f, 0.12f, 0.02f), 色::围巾), vec3(0.05f, 0.22f, 0.1f),
                  vec3(0.0f, 0.0f, -12.0f));
            // Spans z 0.098 to 0.110, so it shows in front of the shirt, whose face is at 0.1.
            b.add(K::box(vec3(0.04f, 0.26f, 0.012f), 色::衣红暗), vec3(0.0f, 0.07f, 0.104f));
            return b.build("");
        });
        m.头 = 共享网格("幸存者/头", 幸存者头);
        m.上臂 = 共享网格("幸存者/上臂", [] {
            平台::MeshBuilder b;
            b.add(肢块(上臂长, vec3(0.1f, 0.0f, 0.1f), 色::衣红));
            // The cuff ends at −0.275, 5 mm short of the sleeve's end, so the two bottom faces do
            // not coincide.
            b.add(K::box(vec3(0.11f, 0.05f, 0.11f), 色::衣红暗), vec3(0.0f, -上臂长 + 0.03f, 0.0f));
            return b.build("");
        });
        m.前臂 = 共享网格("幸存者/前臂", [] {
            平台::MeshBuilder b;
            b.add(肢块(前臂长, vec3(0.075f, 0.0f, 0.075f), 色::肤色));
            // The bracer stops at −0.235 while the forearm goes on to −0.25, leaving a strip of
            // wrist visible.
            b.add(K::box(vec3(0.088f, 0.09f, 0.088f), 色::皮革), vec3(0.0f, -前臂长 + 0.06f, 0.0f));
            return b.build("");
        });
        m.手 = 共享网格("幸存者/手", [] { return 肢块(0.09f, vec3(0.065f, 0.0f, 0.085f), 色::肤色); });
        m.大腿 = 共享网格("幸存者/大腿", [] { return 肢块(大腿长, vec3(0.14f, 0.0f, 0.15f), 色::工裤); });
        m.小腿 = 共享网格("幸存者/小腿", [] {
            平台::MeshBuilder b;
            // The trouser leg is 0.32 long and the boot shaft starts at −0.31, so they overlap by
            // 1 cm. Both boot boxes end at −小腿长, the height of the ground when the figure stands.
            b.add(肢块(小腿长 - 0.15f, vec3(0.12f, 0.0f, 0.13f), 变色(色::工裤, 5u, 0.08f)));
            // Boots with the toe forward.
            b.add(K::box(vec3(0.135f, 0.16f, 0.145f), 色::靴子), vec3(0.0f, -小腿长 + 0.08f, 0.0f));
            b.add(K::box(vec3(0.13f, 0.07f, 0.22f), 色::靴子), vec3(0.0f, -小腿长 + 0.035f, 0.045f));
            return b.build("");
        });
        return m;
    }();
    return 网;
}

const 人形网格& 僵尸网格() {
    static const 人形网格 网 = [] {
        人形网格 m;
        m.骨盆 = 共享网格("僵尸/骨盆", [] {
            平台::MeshBuilder b;
            b.add(K::box(vec3(0.34f, 0.18f, 0.22f), 色::破裤), vec3(0.0f, -0.03f, 0.0f));
            return b.build("");
        });
        m.躯干 = 共享网格("僵尸/躯干", [] {
            平台::MeshBuilder b;
            // Half the width is 0.2, past the arm's inner side at 0.17, so the sleeves are already
            // sunk into the body and need no shoulder balls.
            b.add(K::box(vec3(0.4f, 0.46f, 0.22f), 色::破衣), vec3(0.0f, 0.25f, 0.0f));
            // Torn hem and a rip showing skin.
            for (int i = 0; i < 4; ++i)
                b.add(
                    K::box(vec3(0.08f, 0.06f, 0.225f), 变色(色::破衣, static_cast<std::uint32_t>(i), 0.15f)),
                    vec3(-0.15f + 0.1f * i, 0.0f - 0.02f * (i % 2), 0.0f));
            // The coat's front is at z 0.11, and the skin patch reaches 0.116 to show over it.
            b.add(K::box(vec3(0.1f, 0.12f, 0.01f), 色::僵尸皮), vec3(0.08f, 0.3f, 0.111f));
            b.add(K::cylinder(0.05f, 0.08f, 6, 色::僵尸皮), vec3(0.0f, 0.47f, 0.0f));
            return b.build("");
        });
        m.头 = 共享网格("僵尸/头", [] {
            平台::MeshBuilder b;
            b.add(K::box(vec3(0.24f, 0.26f, 0.24f), 色::僵尸皮), vec3(0.0f, 0.14f, 0.0f));
            b.add(K::box(vec3(0.25f, 0.06f, 0.25f), 色::暗树叶), vec3(0.0f, 0.26f, -0.01f));
            b.add(K::box(vec3(0.05f, 0.04f, 0.01f), 色::眼窝), vec3(-0.055f, 0.16f, 0.121f));
            // This eye is lower and narrower than the other one, which makes the face lopsided.
            b.add(K::box(vec3(0.05f, 0.03f, 0.01f), 色::眼窝), vec3(0.055f, 0.15f, 0.121f));
            b.add(K::box(vec3(0.1f, 0.03f, 0.01f), 色::地狱石暗), vec3(0.0f, 0.06f, 0.121f));
            return b.build("");
        });
        m.上臂 = 共享网格("僵尸/上臂", [] { return 肢块(上臂长, vec3(0.1f, 0.0f, 0.1f), 色::破衣); });
        m.前臂 = 共享网格("僵尸/前臂", [] { return 肢块(前臂长, vec3(0.08f, 0.0f, 0.08f), 色::僵尸皮); });
        m.手 = 共享网格("僵尸/手",
                        [] { return 肢块(0.09f, vec3(0.07f, 0.0f, 0.09f), 变色(色::僵尸皮, 3u, 0.1f)); });
        m.大腿 = 共享网格("僵尸/大腿", [] { return 肢块(大腿长, vec3(0.14f, 0.0f, 0.15f), 色::破裤); });
        m.小腿 = 共享网格("僵尸/小腿", [] {
            平台::MeshBuilder b;
            // The leg stops 0.06 above the sole, exactly where the top of the shoe begins.
            b.add(肢块(小腿长 - 0.06f, vec3(0.12f, 0.0f, 0.13f), 变色(色::破裤, 9u, 0.1f)));
            b.add(K::box(vec3(0.13f, 0.06f, 0.22f), 色::深树皮), vec3(0.0f, -小腿长 + 0.03f, 0.03f));
            return b.build("");
        });
        return m;
    }();
    return 网;
}

const 人形网格& 骑士网格() {
    static const 人形网格 网 = [] {
        人形网格 m;
        m.骨盆 = 共享网格("暗黑骑士/骨盆", [] {
            平台::MeshBuilder b;
            b.add(K::box(vec3(0.38f, 0.2f, 0.26f), 色::暗甲), vec3(0.0f, -0.03f, 0.0f));
            // Tassets over the hips.
            for (float x : {-0.12f, 0.12f})
                b.add(K::box(vec3(0.15f, 0.2f, 0.28f), 色::暗甲边), vec3(x, -0.12f, 0.0f),
                      vec3(0.0f, 0.0f, x > 0 ? 8.0f : -8.0f));
            return b.build("");
        });
        m.躯干 = 共享网格("暗黑骑士/躯干", [] {
            平台::MeshBuilder b;
            b.add(K::frustum(0.18f, 0.26f, 0.5f, 6, 色::暗甲), vec3(0.0f, 0.0f, 0.0f),
                  vec3(0.0f, 30.0f, 0.0f), vec3(1.0f, 1.0f, 0.6f));
            b.add(K::box(vec3(0.08f, 0.3f, 0.02f), 色::暗紫), vec3(0.0f, 0.26f, 0.155f));
            // Placed from 肩宽 and 肩高, so the pauldrons follow the arm joints if those constants
            // change. At radius 0.12 they cover the top of an arm 0.12 wide.
            for (float x : {-肩宽, 肩宽})
                b.add(K::icosphere(0.12f, 1, 色::暗甲边), vec3(x * 1.05f, 肩高, 0.0f), vec3(0.0f),
                      vec3(1.0f, 0.8f, 1.0f));
            b.add(K::cylinder(0.07f, 0.1f, 6, 色::暗甲), vec3(0.0f, 0.46f, 0.0f));
            return b.build("");
        });
        m.头 = 共享网格("暗黑骑士/头", [] {
            平台::MeshBuilder b;
            b.add(K::frustum(0.14f, 0.12f, 0.28f, 6, 色::暗甲), vec3(0.0f, 0.0f, 0.0f),
                  vec3(0.0f, 30.0f, 0.0f));
            // Same six sides and the same 30° turn as the helm below, so the edges line up. Its
            // radius is 5 mm more than the helm's top, which hides the seam.
            b.add(K::cone(0.125f, 0.08f, 6, 色::暗甲边), vec3(0.0f, 0.28f, 0.0f), vec3(0.0f, 30.0f, 0.0f));
            b.add(K::box(vec3(0.18f, 0.03f, 0.02f), 色::红眼), vec3(0.0f, 0.17f, 0.125f));
            b.add(K::box(vec3(0.03f, 0.1f, 0.02f), 色::眼窝), vec3(0.0f, 0.09f, 0.125f));
            // The roll is negative for the +x horn and positive for the other, so both lean
            // outward, 50° from upright.
            for (float s : {-1.0f, 1.0f})
                b.add(K::cone(0.04f, 0.22f, 5, 色::骨白), vec3(0.12f * s, 0.2f, 0.0f),
                      vec3(0.0f, 0.0f, -50.0f * s));
            return b.build("");
        });
        m.上臂 = 共享网格("暗黑骑士/上臂", [] { return 肢块(上臂长, vec3(0.12f, 0.0f, 0.12f), 色::暗甲); });
        m.前臂 = 共享网格("暗黑骑士/前臂", [] {
            平台::MeshBuilder b;
            b.add(肢块(前臂长, vec3(0.1f, 0.0f, 0.1f), 色::暗甲));
            b.add(K::box(vec3(0.13f, 0.08f, 0.13f), 色::暗甲边), vec3(0.0f, -前臂长 + 0.06f, 0.0f));
            return b.build("");
        });
        m.手 = 共享网格("暗黑骑士/手", [] { return 肢块(0.1f, vec3(0.09f, 0.0f, 0.1f), 色::铁暗); });
        m.大腿 = 共享网格("暗黑骑士/大腿", [] { return 肢块(大腿长, vec3(0.15f, 0.0f, 0.16f), 色::暗甲); });
        m.小腿 = 共享网格("暗黑骑士/小腿", [] {
            平台::MeshBuilder b;
            b.add(肢块(小腿长 - 0.06f, vec3(0.13f, 0.0f, 0.14f), 色::暗甲));
            b.add(K::box(vec3(0.15f, 0.1f, 0.08f), 色::暗甲边), vec3(0.0f, -0.04f, 0.07f));
            b.add(K::box(vec3(0.14f, 0.07f, 0.24f), 色::铁暗), vec3(0.0f, -小腿长 + 0.035f, 0.03f));
            return b.build("");
        });
        return m;
    }();
    return 网;
}

// What the builders need after the rig is made: the node to return or scale, and the joints that
// slots hang from. They are plain pointers into the object tree, and nothing here frees them.
struct 人形骨架 {
    平台::Object* 模型;
    平台::Object* 躯干;
    平台::Object* 头;
    平台::Object* 右手;
};

// Builds the joint tree the three figures share: pelvis, then torso and legs, with head and arms
// on the torso. The humanoid clips find joints by path, so a changed name or parent here must be
// matched in the joint paths they use.
人形骨架 搭建人形(平台::Object* 根, const 人形网格& m) {
    // An extra node between root and pelvis: a figure can be scaled here while the root's own
    // transform stays as the caller set it.
    平台::Object* 模型 = 添加部件(根, "模型");
    平台::Object* 骨盆 = 添加部件(模型, "骨盆", m.骨盆, 骨盆位置);
    平台::Object* 躯干 = 添加部件(骨盆, "躯干", m.躯干, 躯干位置);
    平台::Object* 头 = 添加部件(躯干, "头", m.头, 头位置);
    平台::Object* 右手 = nullptr;
    // Two passes, left then right, with the right side on +x.
    for (int s = 0; s < 2; ++s) {
        const bool 右 = s == 1;
        const std::string 侧 = 右 ? "右" : "左";
        float x = 右 ? 肩宽 : -肩宽;
        平台::Object* 臂 = 添加部件(躯干, 侧 + "臂", m.上臂, vec3(x, 肩高, 0.0f));
        平台::Object* 前臂 = 添加部件(臂, 侧 + "前臂", m.前臂, vec3(0.0f, -上臂长, 0.0f));
        平台::Object* 手 = 添加部件(前臂, 侧 + "手", m.手, vec3(0.0f, -前臂长, 0.0f));
        if (右) 右手 = 手;
        平台::Object* 腿 = 添加部件(骨盆, 侧 + "腿", m.大腿, vec3(右 ? 髋宽 : -髋宽, -0.03f, 0.0f));
        // The foot is part of this mesh; the rig has no ankle joint.
        添加部件(腿, 侧 + "小腿", m.小腿, vec3(0.0f, -大腿长, 0.0f));
    }
    return {模型, 躯干, 头, 右手};
}

} // namespace

// Adds three slots to the shared rig: weapon on the right hand, head on the head joint, body on
// the torso. Each is an empty node that moves with its joint and is marked by a tag.
平台::Object* 构建幸存者模型(平台::Object* 根) {
    人形骨架 骨 = 搭建人形(根, 幸存者网格());
    // Slot positions (equipment hangs from them) in the order the equipment code expects.
    平台::Object* 武器 = 添加部件(骨.右手, "武器挂点", nullptr, 武器挂点位置);
    武器->set_local_rotation(武器挂点朝向());
    武器->set_tag("武器位置");
    添加部件(骨.头, "头部挂点", nullptr, 头部挂点位置)->set_tag("头部");
    平台::Object* 身体 = 添加部件(骨.躯干, "身体挂点", nullptr, 身体挂点位置);
    身体->set_tag("身体");
    // Hung under the body slot rather than the torso, so its mesh is laid out from the slot's
    // origin.
    添加部件(身体, "身体底座", 幸存者网格().胸);
    // The 模型 node is returned, not the root that was passed in.
    return 骨.模型;
}

平台::Object* 构建僵尸模型(平台::Object* 根) {
    return 搭建人形(根, 僵尸网格()).模型;
}

平台::Object* 构建暗黑骑士模型(平台::Object* 根) {
    人形骨架 骨 = 搭建人形(根, 骑士网格());
    // A touch taller than a man; the template scales the whole knight up again.
    骨.模型->set_local_scale(vec3(1.12f));
    平台::Object* 握点 = 添加部件(骨.右手, "武器", nullptr, 武器挂点位置);
    握点->set_local_rotation(武器挂点朝向());
    // The 90° roll is the one the slot's orientation expects from blades, so this one points
    // forward while the arm hangs. The grip has the survivor's slot placement but no tag.
    平台::Object* 刃 = 添加部件(握点, "暗黑之刃", 暗黑之刃网格(), vec3(0.0f, 0.0f, 0.05f),
                                vec3(0.0f, 0.0f, 90.0f), 暗黑之刃材质());
    // Scales on top of the figure's own 1.12, so the blade ends up 1.5 × 1.12 = 1.68 times its
    // mesh size relative to the root.
    刃->set_local_scale(vec3(1.5f));
    return 骨.模型;
}

} // namespace 内容::模型
