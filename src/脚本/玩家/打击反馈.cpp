/*
 * Turns one strike into short-lived visuals. 命中 sorts the target into wood, stone or flesh, throws
 * chips and a number, then either starts 受击反应 on a living target or, for a dead tree or stone,
 * builds a husk that 碎片动画 moves. 玩家受击 gives the hero a flinch, a sound and a screen cue instead.
 * Spawned pieces carry their own clock and destroy themselves, while 受击反应 stays on its object and
 * must return the model to the rest pose it recorded. Both entry points read 是否已死亡, so they have
 * to run after the damage is applied.
 */
#include "脚本/玩家/打击反馈.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "平台/Format.h"
#include "平台/Time.h"
#include "平台/mesh/MeshKit.h"
#include "平台/render/Camera.h"
#include "平台/render/Material.h"
#include "平台/render/Renderer.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Text.h"
#include "脚本/属性/所有的属性.h"
#include "脚本/属性/树木属性.h"
#include "脚本/属性/石头属性.h"
#include "脚本/UI/受击提示.h"
#include "脚本/玩家/着色叠加.h"
#include "游戏场景音效管理.h"
#include "音效表.h"

using 平台::Quat;
using 平台::Vec3;

namespace {

constexpr float k重力 = 14.0f;

// The pieces scatter by their own little generator: the game's random numbers decide drops and
// must stay the same whether or not anything is drawn.
std::uint32_t g散布 = 0x9e3779b9u;
// A linear congruential step on unsigned arithmetic, where overflow simply wraps. The upper 24
// bits fit a float exactly and are divided by 2^24, so the fraction lies from 0 to just below 1; a
// fraction of 0.5 makes 散布(1, 3) return 2.
float 散布(float a, float b) {
    g散布 = g散布 * 1664525u + 1013904223u;
    return a + (b - a) * static_cast<float>(g散布 >> 8) / static_cast<float>(1u << 24);
}

enum class 材质类 { 木, 石, 肉 };

// Indexed by 材质类, so the order must follow the enum.
const Vec3 k颜色[] = {{0.55f, 0.37f, 0.19f}, {0.55f, 0.55f, 0.58f}, {0.75f, 0.12f, 0.10f}};

// One mesh per kind, built on first use and shared by later chips. The colour goes into the mesh,
// which lets one material serve all three kinds.
平台::MeshPtr 碎屑网格(材质类 类) {
    static 平台::MeshPtr 网格[3];
    auto& m = 网格[static_cast<int>(类)];
    if (!m)
        m = std::make_shared<平台::MeshData>(
            平台::MeshKit::box(Vec3(0.14f), glm::vec4(k颜色[static_cast<int>(类)], 1.0f)));
    return m;
}

平台::MaterialPtr 碎屑材质() {
    static auto 材质 = std::make_shared<平台::Material>("碎屑");
    return 材质;
}

// Flattens and normalises: (3, 5, 4) becomes (0.6, 0, 0.8). A vector with almost no horizontal
// part gives +Z, so callers get a unit vector even when both positions coincide.
Vec3 水平(Vec3 v) {
    v.y = 0.0f;
    const float l = glm::length(v);
    return l > 1e-4f ? v / l : Vec3(0, 0, 1);
}

// Cubes burst from 点, mostly back toward the striker (along −方向) and up.
void 飞溅(Vec3 点, Vec3 方向, 材质类 类, int 数量, float 大小) {
    auto& 引擎 = 平台::engine();
    auto* 群 = 引擎.create("碎屑");
    群->set_position(点);
    auto* 动画 = 群->add_component<碎片动画>();
    动画->类型 = 碎片动画::方式::碎屑;
    动画->时长 = 0.6f;
    for (int i = 0; i < 数量; ++i) {
        auto* 块 = 引擎.create("块", 群);
        const float 尺 = 大小 * 散布(0.7f, 1.3f);
        块->set_local_scale(Vec3(尺));
        // 块缩放 and 速度 each get one entry per chip in creation order, because 碎片动画 matches them to
        // the children by index.
        动画->块缩放.push_back(尺);
        块->set_local_rotation(平台::MathUtil::euler_to_quat({散布(0, 90), 散布(0, 90), 散布(0, 90)}));
        块->add_component<平台::Renderer>(碎屑网格(类), 碎屑材质())->set_casts_shadows(false);
        const Vec3 侧 = glm::cross(Vec3(0, 1, 0), 方向);
        动画->速度.push_back(-方向 * 散布(1.0f, 3.0f) + 侧 * 散布(-2.0f, 2.0f) +
                             Vec3(0, 散布(2.5f, 5.0f), 0));
    }
}

// The object's renderers, copied under a new root where the object stands, so the copy can move
// on after the object itself is gone.
平台::Object* 外壳(平台::Object& 原物, const char* 名称) {
    auto& 引擎 = 平台::engine();
    auto* 根 = 引擎.create(名称);
    根->set_position(原物.position());
    根->set_rotation(原物.rotation());
    根->set_local_scale(原物.lossy_scale());
    for (auto* r : 原物.get_components_in_children<平台::Renderer>()) {
        Vec3 位(0.0f), 缩(1.0f);
        Quat 转(1, 0, 0, 0);
        // Folds the local transforms from the renderer's object up to, but not including, 原物,
        // whose own placement the root already has. A part at (1, 0, 0) under an unrotated parent
        // at (0, 1, 0) with scale 2 ends at (2, 1, 0).
        for (const 平台::Object* x = &r->object(); x && x != &原物; x = x->parent()) {
            位 = x->local_rotation() * (x->local_scale() * 位) + x->local_position();
            转 = x->local_rotation() * 转;
            缩 = x->local_scale() * 缩;
        }
        auto* 件 = 引擎.create("件", 根);
        件->set_local_position(位);
        件->set_local_rotation(转);
        件->set_local_scale(缩);
        件->add_component<平台::Renderer>(r->mesh(), r->shared_material());
    }
    return 根;
}

} // namespace

namespace 打击反馈 {

namespace {
int g砍倒 = 0;

// A number that rises from a world point on the floating-number sheet; none without the sheet.
// A dark copy just behind it keeps it readable over a red flash or a bright sky.
void 飘字(Vec3 点, const std::string& 内容, glm::vec4 颜色, float 字号, 平台::Vec2 偏移 = {0, 0},
          bool 带阴影 = false) {
    auto* 父 = 飘字父级.get();
    if (!父) return;
    auto* 字 = 平台::engine().create("伤害数字", 父);
    auto& 框 = 平台::RectTransform::of(*字);
    框.set_size_delta({200.0f, 56.0f});
    if (带阴影) {
        auto* 影 = 平台::engine().create("阴影", 字);
        auto& 影框 = 平台::RectTransform::of(*影);
        影框.set_anchors({0, 0}, {1, 1});
        影框.set_size_delta({0, 0});
        影框.set_anchored_position({2.5f, -2.5f});
        auto* 影字 = 影->add_component<平台::Text>();
        影字->set_text(内容);
        影字->set_font_size(字号);
        影字->set_align(平台::TextAlign::MiddleCenter);
        影字->set_color({0.1f, 0.0f, 0.0f, 1.0f});
        影字->set_pointer_target(false);
        auto* 前 = 平台::engine().create("数字", 字);
        auto& 前框 = 平台::RectTransform::of(*前);
        前框.set_anchors({0, 0}, {1, 1});
        前框.set_size_delta({0, 0});
        字 = 前;
    }
    auto* 文本 = 字->add_component<平台::Text>();
    文本->set_text(内容);
    文本->set_font_size(字号);
    文本->set_align(平台::TextAlign::MiddleCenter);
    文本->set_color(颜色);
    文本->set_pointer_target(false);
    // Back to the holder, so that moving, fading and destroying it takes the shadow and the front
    // text together.
    if (带阴影) 字 = 字->parent();
    auto* 飘 = 字->add_component<伤害飘字>();
    飘->世界点 = 点;
    飘->屏幕偏移 = 偏移;
    // Placed at once, after the point and offset are set, so the number does not wait for its
    // first on_frame to reach its spot.
    飘->放置();
}
} // namespace

int 砍倒的树() {
    return g砍倒;
}

// Rounds to tenths first and then decides on the decimal: 12.34 gives "-12.3", while 11.96 rounds
// to 12.0 and gives "-12". Infinity and NaN leave early because converting them to an integer is
// undefined.
std::string 伤害文本(float 伤害) {
    if (!std::isfinite(伤害)) return "-?";
    const float 十分 = std::round(伤害 * 10.0f) / 10.0f;
    std::string 文本("-");
    if (十分 == std::round(十分))
        文本 += std::to_string(static_cast<long long>(std::round(十分)));
    else
        文本 += 平台::fixed(十分, 1);
    return 文本;
}

void 命中(所有的属性& 目标, float 伤害, Vec3 攻击者位置) {
    auto& 对象 = 目标.object();
    const bool 是树 = dynamic_cast<树木属性*>(&目标) != nullptr;
    const bool 是石 = dynamic_cast<石头属性*>(&目标) != nullptr;
    const 材质类 类 = 是树 ? 材质类::木 : (是石 ? 材质类::石 : 材质类::肉);
    const Vec3 方向 = 水平(对象.position() - 攻击者位置);
    const float 高 = 是树 ? 1.2f : (是石 ? 0.7f : 1.0f);
    飞溅(对象.position() + Vec3(0, 高, 0) - 方向 * 0.45f, 方向, 类, 是石 ? 5 : 4, 1.0f);

    飘字(对象.position() + Vec3(0, 是树 ? 2.6f : 1.6f, 0), 伤害文本(伤害),
         类 == 材质类::肉 ? glm::vec4(1.0f, 0.3f, 0.25f, 1.0f) : glm::vec4(1.0f, 0.92f, 0.4f, 1.0f), 34.0f);

    auto* 反应 = 对象.get_component<受击反应>();
    if (目标.是否已死亡() && (是树 || 是石)) {
        // Upright again before the copy, otherwise a husk made in mid-wobble would keep the tilt.
        if (反应) 反应->复原();
        // The husk copies the colours it sees: the plain ones, not the highlight's.
        if (auto* 着色 = 对象.get_component<着色叠加>()) 着色->全部清除();
        auto* 根 = 外壳(对象, 是树 ? "倒下的树" : "碎裂的石头");
        auto* 动画 = 根->add_component<碎片动画>();
        // The animation computes each frame from these starting values instead of adding to the
        // last pose, so they must be filled in before it runs.
        动画->原旋转 = 根->rotation();
        动画->原位置 = 根->position();
        动画->原缩放 = 根->local_scale();
        if (是树) {
            ++g砍倒;
            动画->类型 = 碎片动画::方式::倒下;
            动画->时长 = 1.5f;
            // Turning about up × 方向 tips the top along 方向, away from the striker: for a blow along
            // +Z the axis is +X, which carries +Y toward +Z.
            动画->倒向轴 = glm::normalize(glm::cross(Vec3(0, 1, 0), 方向));
        } else {
            动画->类型 = 碎片动画::方式::崩碎;
            动画->时长 = 0.35f;
            飞溅(对象.position() + Vec3(0, 0.6f, 0), 方向, 材质类::石, 8, 2.2f);
        }
        return;
    }
    // A dead target that is neither tree nor stone gets the chips and the number but no wobble.
    if (目标.是否已死亡()) return;
    if (!反应) 反应 = 对象.add_component<受击反应>();
    反应->开始(方向);
}

void 玩家受击(所有的属性& 玩家, float 伤害, const 平台::Object* 攻击者) {
    if (玩家.是否已死亡()) return;
    auto& 对象 = 玩家.object();
    if (auto* 音效 = 游戏场景音效管理::单列.get()) 音效->播放反馈音效(音效表::受伤);
    // With no known attacker the blow is taken to come from the front, so the hero is pushed
    // backward.
    const Vec3 来向 = 攻击者 ? 对象.position() - 攻击者->position() : -对象.forward();
    auto* 反应 = 对象.get_component<受击反应>();
    if (!反应) 反应 = 对象.add_component<受击反应>();
    反应->开始后仰(来向);
    // Beside the head, clear of an attacker in front, and larger than the numbers on what the hero strikes.
    飘字(对象.position() + Vec3(0, 1.9f, 0), 伤害文本(伤害), {1.0f, 0.25f, 0.2f, 1.0f}, 44.0f, {70.0f, 0.0f},
         true);
    if (auto* 提示 = 受击提示::单列.get()) 提示->受击(伤害, 攻击者);
}

void 落空() {
    if (auto* 音效 = 游戏场景音效管理::单列.get()) 音效->播放反馈音效(音效表::落空);
}

} // namespace 打击反馈

void 受击反应::记下模型() {
    auto* m = object().find_child("模型");
    if (!m && object().child_count() > 0) m = object().child(0);
    模型 = 平台::Handle<平台::Object>(m);
    if (m) {
        原位置 = m->local_position();
        原旋转 = m->local_rotation();
    }
}

void 受击反应::开始(Vec3 来向) {
    // The rest pose is recorded only while idle. A second hit in mid-wobble would otherwise store
    // a tilted model as its rest pose, and 复原 would leave it bent.
    if (!正在反应()) {
        记下模型();
        设闪烁(true);
    }
    // Takes over from a flinch still running. 来向 must be horizontal and not zero, since the axis
    // is a normalised cross product with up; 命中 passes the result of 水平.
    后仰 = false;
    // The wobble leans away from the blow, about the horizontal axis across it, in the object's frame.
    轴 = glm::inverse(object().rotation()) * glm::normalize(glm::cross(Vec3(0, 1, 0), 来向));
    摇晃剩余 = k摇晃时长;
    闪烁剩余 = k闪烁时长;
}

void 受击反应::开始后仰(Vec3 来向) {
    if (!正在反应()) 记下模型();
    后仰 = true;
    const Vec3 向 = 水平(来向);
    const Quat 逆 = glm::inverse(object().rotation());
    轴 = 逆 * glm::normalize(glm::cross(Vec3(0, 1, 0), 向));
    // Axis and push direction are turned into the object's frame because they are applied to the
    // model's local rotation and position.
    退向 = 逆 * 向;
    摇晃剩余 = k后仰时长;
    // The red tint shares the flash's timer; when it runs out, 设闪烁(false) clears both colour
    // layers.
    闪烁剩余 = k受伤红时长;
    auto* 着色 = object().get_component<着色叠加>();
    if (!着色) 着色 = object().add_component<着色叠加>();
    着色->设置(着色叠加::层::受伤, {1.8f, 0.45f, 0.4f});
}

void 受击反应::on_frame() {
    if (!正在反应()) return;
    const float dt = 平台::Time::delta();
    if (闪烁剩余 > 0.0f) {
        闪烁剩余 -= dt;
        if (闪烁剩余 <= 0.0f) 设闪烁(false);
    }
    if (摇晃剩余 > 0.0f) {
        if (auto* m = 模型.get()) {
            if (后仰) {
                // A jerk back within a tenth of a second, then an easing recovery.
                摇晃剩余 = std::max(0.0f, 摇晃剩余 - dt);
                // Rises to the peak in 0.08 s and falls over the remaining 0.27 s. At 0.04 s and
                // again at 0.215 s 量 is 0.5, which gives 7 degrees and 0.06 back. The smoothing
                // curve on the next lines flattens both ends, so the motion has no jolt.
                const float 过 = k后仰时长 - 摇晃剩余;
                const float 峰 = 0.08f;
                const float 量 = 过 < 峰 ? 过 / 峰 : 1.0f - (过 - 峰) / (k后仰时长 - 峰);
                const float 缓 = 量 * 量 * (3.0f - 2.0f * 量);
                m->set_local_rotation(glm::angleAxis(glm::radians(k后仰角度) * 缓, 轴) * 原旋转);
                m->set_local_position(原位置 + 退向 * (k后退距离 * 缓));
            } else {
                摇晃剩余 = std::max(0.0f, 摇晃剩余 - dt);
                // Two full swings whose 7 degree reach shrinks linearly to nothing: at one eighth
                // of the time the sine is 1 and the angle 6.125 degrees.
                const float 进度 = 1.0f - 摇晃剩余 / k摇晃时长;
                const float 角 = glm::radians(7.0f) * std::sin(进度 * 3.14159265f * 4.0f) * (1.0f - 进度);
                m->set_local_rotation(glm::angleAxis(角, 轴) * 原旋转);
                // A flinch cut short by 开始 may have left the model pushed back, and the wobble
                // itself only turns it.
                m->set_local_position(原位置);
            }
        } else {
            // The clock runs on without a model, or the reaction would not end.
            摇晃剩余 = std::max(0.0f, 摇晃剩余 - dt);
        }
    }
    if (!正在反应()) 复原();
}

void 受击反应::设闪烁(bool 亮) {
    auto* 着色 = object().get_component<着色叠加>();
    if (亮) {
        if (!着色) 着色 = object().add_component<着色叠加>();
        着色->设置(着色叠加::层::闪烁, {1.9f, 1.7f, 1.5f});
    } else if (着色) {
        着色->清除(着色叠加::层::闪烁);
        着色->清除(着色叠加::层::受伤);
    }
}

void 受击反应::复原() {
    if (auto* m = 模型.get()) {
        m->set_local_position(原位置);
        m->set_local_rotation(原旋转);
    }
    设闪烁(false);
    // Both timers at zero make 正在反应 false, so the next hit records a fresh rest pose.
    摇晃剩余 = 0.0f;
    闪烁剩余 = 0.0f;
    后仰 = false;
}

void 伤害飘字::放置() {
    auto* 摄像机 = 平台::Camera::main();
    const float 进度 = std::clamp(已过 / k时长, 0.0f, 1.0f);
    const Vec3 v =
        摄像机 ? 摄像机->world_to_viewport(世界点 + Vec3(0, 1.3f * 进度, 0)) : 平台::Camera::kOutOfView;
    // In front of the camera and inside the viewport's 0 to 1 square. Otherwise the old anchors
    // stay and the text is made transparent, while its clock keeps running.
    const bool 可见 = v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
    auto& 框 = 平台::RectTransform::of(object());
    if (可见) 框.set_anchors({v.x, v.y}, {v.x, v.y});
    框.set_anchored_position(屏幕偏移);
    // Fades slowly at first: halfway through, the alpha is still 0.75.
    for (auto* 文本 : object().get_components_in_children<平台::Text>())
        文本->set_alpha(可见 ? 1.0f - 进度 * 进度 : 0.0f);
}

void 伤害飘字::on_frame() {
    已过 += 平台::Time::delta();
    if (已过 >= k时长) {
        平台::engine().destroy(&object());
        return;
    }
    放置();
}

void 碎片动画::on_frame() {
    const float dt = 平台::Time::delta();
    已过 += dt;
    // Leaving here keeps 进度 below 1 and also avoids dividing by a 时长 of zero.
    if (已过 >= 时长) {
        平台::engine().destroy(&object());
        return;
    }
    const float 进度 = 已过 / 时长;
    switch (类型) {
    case 方式::碎屑: {
        // Stops at the shorter of the two, so a child without a velocity stays where it is.
        for (std::size_t i = 0; i < object().child_count() && i < 速度.size(); ++i) {
            auto* 块 = object().child(i);
            速度[i].y -= k重力 * dt;
            块->set_local_position(块->local_position() + 速度[i] * dt);
            const float 尺 = i < 块缩放.size() ? 块缩放[i] : 1.0f;
            块->set_local_scale(Vec3(尺 * std::max(0.05f, 1.0f - 进度 * 进度)));
        }
        break;
    }
    case 方式::倒下: {
        // Falls faster and faster for most of a second, then sinks into the ground and shrinks away.
        constexpr float k倒地 = 0.85f;
        const float 倒 = std::min(1.0f, 已过 / k倒地);
        // Squaring the time gives the acceleration: half of k倒地 has turned the trunk only 22 of
        // its 88 degrees.
        const float 角 = glm::radians(88.0f) * 倒 * 倒;
        object().set_rotation(glm::angleAxis(角, 倒向轴) * 原旋转);
        // Stays 0 until the trunk is down, then runs to 1 over what is left of 时长, which must
        // therefore exceed k倒地. With 1.5 s, at 1.175 s it is 0.5: sunk by 0.4 and scaled to 65%.
        const float 沉 = std::max(0.0f, (已过 - k倒地) / (时长 - k倒地));
        object().set_position(原位置 - Vec3(0, 0.8f * 沉, 0));
        object().set_local_scale(原缩放 * (1.0f - 0.7f * 沉));
        break;
    }
    case 方式::崩碎: {
        // The floor of 0.02 keeps the scale from reaching zero.
        object().set_local_scale(原缩放 * std::max(0.02f, 1.0f - 进度));
        object().set_position(原位置 - Vec3(0, 0.3f * 进度, 0));
        break;
    }
    }
}
