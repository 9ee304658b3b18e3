/*
 * Writes the creatures' movements as joint angles and wires them into state machines. Poses map
 * joint paths to Euler degrees; 剪辑 turns them into keys, either laid by hand (attacks, jump,
 * flinch, quadruped idles) or sampled round a cycle (gaits, humanoid idles). Clips then become
 * states joined by transitions that named bools and triggers drive. Each controller is built on
 * first use and shared by later callers; 装上动画 picks one by name and gives it to a new Animator.
 * Attack clips carry an event named 攻击 at the key where the blow lands, so those two times must
 * move together.
 */
#include "内容/模型/模型动画.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "内容/模型/生物模型.h"
#include "平台/Log.h"
#include "平台/anim/AnimationClip.h"

namespace 内容::模型 {

namespace {
using glm::vec3;
using 姿势 = std::map<std::string, vec3>; // joint path → Euler degrees

// The joints each humanoid key writes. Hands are absent, so they keep the pose they were built
// with. 剪辑 holds a reference to this list, which the function static keeps alive.
const std::vector<std::string>& 人形关节() {
    static const std::vector<std::string> v = {关节::骨盆,   关节::躯干, 关节::头,     关节::左臂,
                                               关节::左前臂, 关节::右臂, 关节::右前臂, 关节::左腿,
                                               关节::左小腿, 关节::右腿, 关节::右小腿};
    return v;
}
const std::vector<std::string>& 四足关节() {
    static const std::vector<std::string> v = {关节::身体,   关节::颈,     关节::兽头,   关节::左前腿,
                                               关节::右前腿, 关节::左后腿, 关节::右后腿, 关节::尾};
    return v;
}

// Every key poses every joint of the rig, so a joint left out of a key returns to the base pose
// there instead of holding whatever an earlier key gave it.
class 剪辑 {
  public:
    // The name and base pose are taken over, but the joint list is kept by reference and must
    // outlive the builder.
    剪辑(std::string 名称, float 长度, const std::vector<std::string>& 关节们, 姿势 基础)
        : clip_(std::make_shared<平台::AnimationClip>(std::move(名称), 长度)), 关节们_(关节们),
          基础_(std::move(基础)) {}

    // For each joint the angle comes from 改动, else from the base pose, else it is zero. A change
    // replaces the base angle rather than adding to it; use 加 for an offset. With no changes the
    // key is the plain stance, which is how the one-shot clips begin. A joint in 改动 that is not in
    // the rig's list is silently skipped.
    剪辑& 键(float t, const 姿势& 改动 = {}) {
        for (auto& j : 关节们_) {
            vec3 e(0.0f);
            if (auto b = 基础_.find(j); b != 基础_.end()) e = b->second;
            if (auto c = 改动.find(j); c != 改动.end()) e = c->second;
            clip_->rotation(j, t, e);
        }
        return *this;
    }
    // A cycle sampled from a pose function of the phase in [0, 1); the last key repeats the first.
    template <class F> 剪辑& 循环(int 键数, F&& 相位姿势) {
        const float 长 = clip_->length();
        // With 8 keys this writes 9: i = 8 lands at the full length but wraps to phase 0, so the
        // end equals the start and the loop has no jump. 键数 must be above zero, as it divides.
        for (int i = 0; i <= 键数; ++i) {
            float 相 = static_cast<float>(i % 键数) / static_cast<float>(键数);
            键(长 * static_cast<float>(i) / static_cast<float>(键数), 相位姿势(相));
        }
        return *this;
    }
    // Calls for the named method when playback reaches t seconds; t is in clip time, like the
    // keys.
    剪辑& 事件(float t, std::string 方法) {
        clip_->event(t, std::move(方法));
        return *this;
    }
    // Hands out the same clip the builder holds, not a copy, so a key added afterwards would still
    // change it.
    平台::ClipPtr 完成() { return clip_; }

  private:
    std::shared_ptr<平台::AnimationClip> clip_;
    const std::vector<std::string>& 关节们_;
    姿势 基础_;
};

// Phase and offset are in whole turns, not radians: 正弦(0.25) is 1, and an offset of 0.5 is half a
// cycle.
float 正弦(float 相, float 偏 = 0.0f) {
    return std::sin(glm::two_pi<float>() * (相 + 偏));
}
float 余弦(float 相, float 偏 = 0.0f) {
    return std::cos(glm::two_pi<float>() * (相 + 偏));
}

// ---- humanoids ----

enum class 人形 { 幸存者, 僵尸, 骑士 };

// The stance a figure returns to between movements; joints not listed stand at zero. Signs follow
// from the rig: on a hanging limb a negative x swings it forward, while on the upright torso and
// head a positive x leans forward. A positive z moves the right arm outward, a negative one the
// left.
姿势 人形基础(人形 k) {
    switch (k) {
    // Upper arm −8 and forearm −30 add up to 38°, so a blade that points level with a hanging arm
    // is raised 38°.
    case 人形::幸存者: // weapon hand a little forward, so a sword points ahead and up
        return {{关节::右臂, {-8, 0, 6}},
                {关节::右前臂, {-30, 0, 0}},
                {关节::左臂, {0, 0, -6}},
                {关节::左前臂, {-10, 0, 0}}};
    case 人形::僵尸: // arms reaching forward, hunched
        return {{关节::躯干, {12, 0, 0}},    {关节::头, {-8, 0, 6}},     {关节::右臂, {-80, 0, 6}},
                {关节::右前臂, {-10, 0, 0}}, {关节::左臂, {-74, 0, -6}}, {关节::左前臂, {-12, 0, 0}}};
    case 人形::骑士: // blade held up in front
        return {{关节::躯干, {4, 0, 0}},
                {关节::右臂, {-20, 0, 8}},
                {关节::右前臂, {-50, 0, 0}},
                {关节::左臂, {0, 0, -12}},
                {关节::左前臂, {-20, 0, 0}}};
    }
    // Reached just for a value outside the enum, and gives a pose of zeros.
    return {};
}

// Base angle plus an offset, for use inside pose functions: 键 replaces the base, so writing a bare
// swing for an arm would lose the stance.
vec3 加(const 姿势& p, const std::string& j, vec3 d) {
    auto it = p.find(j);
    return (it != p.end() ? it->second : vec3(0.0f)) + d;
}

// Two seconds of breathing. A quarter in, the sine is 1 and the cosine 0: the torso leans 2°
// forward while the head tips 1.5° back, which keeps the gaze nearly steady. The head's slow turn
// follows the cosine and so peaks at another moment than the breath. The zombie also sways
// sideways.
平台::ClipPtr 人形待机(人形 k) {
    const 姿势 基 = 人形基础(k);
    return 剪辑("待机", 2.0f, 人形关节(), 基)
        .循环(8,
              [&](float 相) {
                  float s = 正弦(相), c = 余弦(相);
                  姿势 p;
                  p[关节::躯干] = 加(基, 关节::躯干, {2.0f * s, 0, k == 人形::僵尸 ? 4.0f * c : 0.0f});
                  p[关节::头] = 加(基, 关节::头, {-1.5f * s, 5.0f * c, 0});
                  p[关节::右臂] = 加(基, 关节::右臂, {-2.0f * s, 0, 0});
                  p[关节::左臂] = 加(基, 关节::左臂, {2.0f * s, 0, -1.5f * s});
                  return p;
              })
        .完成();
}

// Walking and running share one gait with different swings.
平台::ClipPtr 人形步态(人形 k, const char* 名称, float 长度, float 腿, float 膝, float 臂, float 前倾) {
    // 腿 and 臂 are the largest swing to either side in degrees, 膝 the deepest knee bend, 前倾 the
    // steady lean of the torso.
    const 姿势 基 = 人形基础(k);
    return 剪辑(名称, 长度, 人形关节(), 基)
        .循环(8,
              [&](float 相) {
                  float s = 正弦(相);
                  姿势 p;
                  // Opposite arm and leg go together. With the survivor's 28 and 22, at phase 0.25
                  // the left leg is 28° forward, the right 28° back, and the right arm at −8 − 22
                  // = −30, forward.
                  p[关节::左腿] = {-腿 * s, 0, 0};
                  p[关节::右腿] = {腿 * s, 0, 0};
                  // The half-and-half form keeps the bend between 0 and 膝, so a knee cannot fold
                  // the wrong way. The left knee bends most at phase 0.9, while its leg swings
                  // forward, and is straight at 0.4, while the leg passes back under the body. The
                  // right knee runs half a cycle later.
                  p[关节::左小腿] = {膝 * (0.5f + 0.5f * 余弦(相, 0.1f)), 0, 0};
                  p[关节::右小腿] = {膝 * (0.5f + 0.5f * 余弦(相, 0.6f)), 0, 0};
                  p[关节::右臂] = 加(基, 关节::右臂, {-臂 * s, 0, 0});
                  p[关节::左臂] = 加(基, 关节::左臂, {臂 * s, 0, 0});
                  // The chest twists against the pelvis, which turns −5° when this turns +4°, as a
                  // walker's shoulders and hips do.
                  p[关节::躯干] = 加(基, 关节::躯干, {前倾, 4.0f * s, k == 人形::僵尸 ? 5.0f * s : 0.0f});
                  p[关节::骨盆] = {0, -5.0f * s, 0};
                  // The head takes back half the lean so the figure looks ahead rather than at the
                  // ground.
                  p[关节::头] = 加(基, 关节::头, {-前倾 * 0.5f, -3.0f * s, 0});
                  return p;
              })
        .完成();
}

平台::ClipPtr 幸存者跳跃() {
    const 姿势 基 = 人形基础(人形::幸存者);
    const 姿势 收腿 = {{关节::左腿, {-45, 0, 0}},   {关节::左小腿, {75, 0, 0}},  {关节::右腿, {-20, 0, 0}},
                       {关节::右小腿, {45, 0, 0}},  {关节::左臂, {-35, 0, -35}}, {关节::右臂, {-45, 0, 35}},
                       {关节::右前臂, {-40, 0, 0}}, {关节::躯干, {6, 0, 0}}};
    // The tuck is reached at 0.14 s and keyed again at the end, so the legs stay drawn up through
    // the rest of the clip instead of unfolding in the air. Landing is the state machine's work,
    // by fading to a ground state.
    return 剪辑("跳跃", 0.5f, 人形关节(), 基).键(0.0f).键(0.14f, 收腿).键(0.5f, 收腿).完成();
}

// An overhead chop: wind up with the weight back, the blade comes down at the hit moment with a
// step onto the left foot, then a short follow-through.
平台::ClipPtr 幸存者攻击() {
    const 姿势 基 = 人形基础(人形::幸存者);
    // The right arm goes from −160 at 0.12 s to −55 at 0.25 s, and the event falls on that second
    // key. Joints named in one key and dropped in the next head back to the stance: the left
    // forearm is at −30 in the wind-up and at its base −10 by the hit.
    return 剪辑("攻击", 0.6f, 人形关节(), 基)
        .键(0.0f)
        .键(0.12f, {{关节::右臂, {-160, 0, 15}},
                    {关节::右前臂, {-35, 0, 0}},
                    {关节::躯干, {-8, -20, 0}},
                    {关节::头, {4, 12, 0}},
                    {关节::骨盆, {0, -10, 0}},
                    {关节::左臂, {-30, 0, -25}},
                    {关节::左前臂, {-30, 0, 0}},
                    {关节::右腿, {8, 0, 0}}})
        .键(0.25f, {{关节::右臂, {-55, 0, 0}},
                    {关节::右前臂, {-5, 0, 0}},
                    {关节::躯干, {16, 22, 0}},
                    {关节::头, {-10, -12, 0}},
                    {关节::骨盆, {0, 12, 0}},
                    {关节::左臂, {15, 0, -15}},
                    {关节::左腿, {-22, 0, 0}},
                    {关节::左小腿, {16, 0, 0}},
                    {关节::右腿, {12, 0, 0}}})
        .键(0.4f, {{关节::右臂, {-35, 0, 5}},
                   {关节::右前臂, {-15, 0, 0}},
                   {关节::躯干, {8, 12, 0}},
                   {关节::骨盆, {0, 6, 0}},
                   {关节::左腿, {-10, 0, 0}},
                   {关节::左小腿, {8, 0, 0}}})
        .键(0.6f)
        .事件(0.25f, "攻击")
        .完成();
}

// Struck: thrown back from the chest, head snapping back, arms out, a knee giving way; then back
// to the stance.
平台::ClipPtr 幸存者受伤() {
    const 姿势 基 = 人形基础(人形::幸存者);
    // The full recoil comes within 0.07 s and the remaining third of a second is recovery. The
    // left forearm and right leg are left out at 0.18 on purpose of the builder's rule: they are
    // back in the stance by then, ahead of the rest.
    return 剪辑("受伤", 0.4f, 人形关节(), 基)
        .键(0.0f)
        .键(0.07f, {{关节::躯干, {-18, 10, -6}},
                    {关节::头, {-22, -8, 0}},
                    {关节::右臂, {-30, 0, 35}},
                    {关节::右前臂, {-45, 0, 0}},
                    {关节::左臂, {-20, 0, -40}},
                    {关节::左前臂, {-35, 0, 0}},
                    {关节::左腿, {-12, 0, 0}},
                    {关节::左小腿, {25, 0, 0}},
                    {关节::右腿, {8, 0, 0}}})
        .键(0.18f, {{关节::躯干, {-8, 4, -2}},
                    {关节::头, {-8, -3, 0}},
                    {关节::右臂, {-18, 0, 18}},
                    {关节::右前臂, {-38, 0, 0}},
                    {关节::左臂, {-8, 0, -20}},
                    {关节::左腿, {-5, 0, 0}},
                    {关节::左小腿, {12, 0, 0}}})
        .键(0.4f)
        .完成();
}

平台::ClipPtr 僵尸攻击() {
    const 姿势 基 = 人形基础(人形::僵尸);
    // Both arms rise from their reaching stance to −150, then fall to −55 at 0.4 s as the torso
    // pitches from −8 to 26, where the event fires. The pose is nearly held until 0.6 so the lunge
    // reads, and the rest is a slow return.
    return 剪辑("攻击", 1.0f, 人形关节(), 基)
        .键(0.0f)
        .键(0.25f, {{关节::右臂, {-150, 0, 10}},
                    {关节::左臂, {-150, 0, -10}},
                    {关节::躯干, {-8, 0, 0}},
                    {关节::头, {-10, 0, 0}}})
        .键(0.4f, {{关节::右臂, {-55, 0, 5}},
                   {关节::左臂, {-55, 0, -5}},
                   {关节::躯干, {26, 0, 0}},
                   {关节::头, {8, 0, 0}},
                   {关节::左腿, {-15, 0, 0}},
                   {关节::右腿, {10, 0, 0}}})
        .键(0.6f, {{关节::右臂, {-60, 0, 5}}, {关节::左臂, {-60, 0, -5}}, {关节::躯干, {20, 0, 0}}})
        .键(1.0f)
        .事件(0.4f, "攻击")
        .完成();
}

平台::ClipPtr 骑士攻击() {
    const 姿势 基 = 人形基础(人形::骑士);
    // The slowest swing of the humanoids: the blade goes up for 0.35 s and lands at 0.5 s, with
    // the event on that key. The twist of the torso, −18 to 22, carries the blow across the body.
    return 剪辑("攻击", 1.2f, 人形关节(), 基)
        .键(0.0f)
        .键(0.35f, {{关节::右臂, {-170, 0, 10}},
                    {关节::右前臂, {-25, 0, 0}},
                    {关节::左臂, {-130, 0, -20}},
                    {关节::躯干, {-10, -18, 0}}})
        .键(0.5f, {{关节::右臂, {-50, 0, 0}},
                   {关节::右前臂, {-15, 0, 0}},
                   {关节::左臂, {-40, 0, -8}},
                   {关节::躯干, {20, 22, 0}},
                   {关节::左腿, {-25, 0, 0}},
                   {关节::左小腿, {20, 0, 0}},
                   {关节::右腿, {15, 0, 0}}})
        .键(0.75f, {{关节::右臂, {-35, 0, 5}}, {关节::右前臂, {-30, 0, 0}}, {关节::躯干, {12, 12, 0}}})
        .键(1.2f)
        .事件(0.5f, "攻击")
        .完成();
}

// ---- quadrupeds ----

平台::ClipPtr 四足待机(bool 鹿) {
    // Quadrupeds have an empty base pose: zero angles are the shape the model was built in, so
    // changes can be written without 加.
    剪辑 c("待机", 2.4f, 四足关节(), {});
    if (鹿) {
        // Lowers its head to graze, looks up and around.
        const 姿势 吃草 = {{关节::颈, {40, 0, 0}}, {关节::兽头, {20, 0, 0}}};
        // Two equal keys from 0.5 to 1.4 s hold the head down while it grazes. The neck then
        // passes its rest angle to −5 and the head turns aside, before the last key closes the
        // loop at rest.
        c.键(0.0f)
            .键(0.5f, 吃草)
            .键(1.4f, 吃草)
            .键(1.8f, {{关节::颈, {-5, 0, 0}}, {关节::兽头, {0, 18, 0}}, {关节::尾, {0, 0, 20}}});
        c.键(2.4f);
    } else {
        // Snuffles the ground.
        c.键(0.0f)
            .键(0.6f, {{关节::颈, {18, 0, 0}}, {关节::兽头, {10, -10, 0}}})
            .键(1.2f, {{关节::颈, {20, 0, 0}}, {关节::兽头, {12, 10, 0}}, {关节::尾, {0, 0, 25}}})
            .键(1.8f, {{关节::颈, {16, 0, 0}}, {关节::兽头, {6, -6, 0}}})
            .键(2.4f);
    }
    return c.完成();
}

平台::ClipPtr 四足步态(const char* 名称, float 长度, float 摆幅, bool 奔跑) {
    // 摆幅 is the legs' largest swing in degrees, and 奔跑 chooses the pattern of the legs, not just
    // the speed.
    return 剪辑(名称, 长度, 四足关节(), {})
        .循环(8,
              [&](float 相) {
                  float s = 正弦(相);
                  姿势 p;
                  if (奔跑) {
                      // Bounding: the front pair together, the back pair opposite, the body rocking.
                      p[关节::左前腿] = {-摆幅 * s, 0, 0};
                      // The right leg of each pair runs 0.08 of a cycle ahead of the left, about
                      // 44 ms in the deer's 0.55 s run, so the pair does not move as one piece.
                      p[关节::右前腿] = {-摆幅 * 正弦(相, 0.08f), 0, 0};
                      p[关节::左后腿] = {摆幅 * s, 0, 0};
                      p[关节::右后腿] = {摆幅 * 正弦(相, 0.08f), 0, 0};
                      p[关节::身体] = {6.0f * 余弦(相), 0, 0};
                      // The neck turns against the rocking body, slightly more than it, so the
                      // head stays roughly level.
                      p[关节::颈] = {-8.0f * 余弦(相), 0, 0};
                  } else {
                      // Trot: diagonal pairs swing together.
                      p[关节::左前腿] = {-摆幅 * s, 0, 0};
                      p[关节::右后腿] = {-摆幅 * s, 0, 0};
                      p[关节::右前腿] = {摆幅 * s, 0, 0};
                      p[关节::左后腿] = {摆幅 * s, 0, 0};
                      p[关节::身体] = {0, 0, 2.0f * s};
                      // Nods twice per cycle, once for each diagonal pair. Doubling the phase
                      // still closes the loop because it makes two whole turns.
                      p[关节::颈] = {3.0f * 正弦(相 * 2.0f), 0, 0};
                  }
                  // The tail swings sideways once per cycle in both gaits.
                  p[关节::尾] = {0, 0, 12.0f * s};
                  return p;
              })
        .完成();
}

平台::ClipPtr 四足攻击(bool 鹿) {
    // Both creatures share the clip's length and hit time. Each branch must therefore keep its
    // striking key at 0.4 s, where the event added at the end fires.
    剪辑 c("攻击", 1.0f, 四足关节(), {});
    if (鹿) {
        // Rears a little and butts with the antlers.
        c.键(0.0f)
            .键(0.25f, {{关节::身体, {-10, 0, 0}},
                        {关节::颈, {-20, 0, 0}},
                        {关节::兽头, {-10, 0, 0}},
                        {关节::左前腿, {-30, 0, 0}},
                        {关节::右前腿, {-25, 0, 0}}})
            .键(0.4f, {{关节::身体, {6, 0, 0}},
                       {关节::颈, {50, 0, 0}},
                       {关节::兽头, {15, 0, 0}},
                       {关节::左前腿, {10, 0, 0}},
                       {关节::右前腿, {10, 0, 0}},
                       {关节::左后腿, {-10, 0, 0}},
                       {关节::右后腿, {-10, 0, 0}}})
            .键(0.6f, {{关节::颈, {40, 0, 0}}, {关节::兽头, {10, 0, 0}}});
    } else {
        // Coils back and gores upward with the tusks.
        c.键(0.0f)
            .键(0.25f, {{关节::身体, {-5, 0, 0}},
                        {关节::颈, {-15, 0, 0}},
                        {关节::左后腿, {15, 0, 0}},
                        {关节::右后腿, {15, 0, 0}},
                        {关节::左前腿, {-10, 0, 0}},
                        {关节::右前腿, {-10, 0, 0}}})
            .键(0.4f, {{关节::身体, {8, 0, 0}},
                       {关节::颈, {30, 0, 0}},
                       {关节::兽头, {-25, 0, 0}},
                       {关节::左前腿, {20, 0, 0}},
                       {关节::右前腿, {20, 0, 0}},
                       {关节::左后腿, {-20, 0, 0}},
                       {关节::右后腿, {-20, 0, 0}}})
            .键(0.6f, {{关节::颈, {15, 0, 0}}, {关节::兽头, {-10, 0, 0}}});
    }
    // The shared ending: back to rest at 1.0 s, and the blow's event at 0.4 s for either branch.
    return c.键(1.0f).事件(0.4f, "攻击").完成();
}

// ---- state machines ----

constexpr float 淡入 = 0.15f;

// 攻击 is entered on the trigger from any other state and left only once it has played out.
void 加攻击(平台::AnimatorController& c) {
    // The trigger, the state and the clip's event are separate things here, though the trigger and
    // the event have the same name: the trigger starts the swing, the event reports its hit.
    c.add_trigger("攻击");
    c.add_any_transition(攻击状态).on_trigger("攻击").fade(0.08f);
}

// The controller for creatures that wander and may be provoked: 移动 chooses between standing and
// walking, and 追击 overrides it with running. The two bools are the caller's to keep up to date,
// while an attack is started by the trigger.
平台::ControllerPtr 构建中立(平台::ClipPtr 待机, 平台::ClipPtr 行走, 平台::ClipPtr 奔跑, 平台::ClipPtr 攻击) {
    auto c = std::make_shared<平台::AnimatorController>();
    c->add_state(待机状态, std::move(待机));
    c->add_state(行走状态, std::move(行走));
    c->add_state(奔跑状态, std::move(奔跑));
    // The last argument is false for clips that play through once; idle and gaits leave it out and
    // loop.
    c->add_state(攻击状态, std::move(攻击), false);
    c->add_bool("移动");
    c->add_bool("追击");
    加攻击(*c);
    for (const char* 从 : {待机状态, 行走状态})
        c->add_transition(从, 奔跑状态).when("追击", true).fade(淡入);
    c->add_transition(待机状态, 行走状态).when("移动", true).fade(淡入);
    c->add_transition(行走状态, 待机状态).when("移动", false).fade(淡入);
    // Leaving a run needs 追击 off, and 移动 then decides between walking and standing, so exactly one
    // of these two conditions holds.
    c->add_transition(奔跑状态, 行走状态).when("追击", false).when("移动", true).fade(淡入);
    c->add_transition(奔跑状态, 待机状态).when("追击", false).when("移动", false).fade(淡入);
    c->add_transition(攻击状态, 奔跑状态).when("追击", true).exit_at(1.0f).fade(0.1f);
    c->add_transition(攻击状态, 行走状态).when("移动", true).exit_at(1.0f).fade(0.1f);
    // The way out with no condition, added after the two conditional ones. Without it a creature
    // that neither chases nor moves would stay in the finished swing.
    c->add_transition(攻击状态, 待机状态).exit_at(1.0f).fade(0.1f);
    return c;
}

// The controller for creatures that either stand or chase: there is no walking state and no 移动
// parameter, so 追击 alone decides between the two.
平台::ControllerPtr 构建主动(平台::ClipPtr 待机, 平台::ClipPtr 奔跑, 平台::ClipPtr 攻击) {
    auto c = std::make_shared<平台::AnimatorController>();
    c->add_state(待机状态, std::move(待机));
    c->add_state(奔跑状态, std::move(奔跑));
    c->add_state(攻击状态, std::move(攻击), false);
    c->add_bool("追击");
    加攻击(*c);
    c->add_transition(待机状态, 奔跑状态).when("追击", true).fade(淡入);
    c->add_transition(奔跑状态, 待机状态).when("追击", false).fade(淡入);
    // No way out of 攻击 before its end: the hit event must fire or the creature stays attacking.
    c->add_transition(攻击状态, 奔跑状态).when("追击", true).exit_at(1.0f).fade(0.1f);
    // Used when the target is gone by the end of the swing.
    c->add_transition(攻击状态, 待机状态).exit_at(1.0f).fade(0.1f);
    return c;
}

} // namespace

平台::ControllerPtr 幸存者动画控制器() {
    // Built on the first call; later calls return the same object, so a change made to it would
    // reach each figure that uses it.
    static const 平台::ControllerPtr 控制器 = [] {
        auto c = std::make_shared<平台::AnimatorController>();
        c->add_state(待机状态, 人形待机(人形::幸存者));
        // One cycle of two steps takes 0.8 s, with legs swinging 28° each way, knees bending up to
        // 35°, arms swinging 22° and a lean of 3°.
        c->add_state(行走状态, 人形步态(人形::幸存者, "行走", 0.8f, 28.0f, 35.0f, 22.0f, 3.0f));
        c->add_state(跳跃状态, 幸存者跳跃(), false);
        // No transition in this controller leads into the swing and it has no attack trigger, so
        // the state has to be entered by name from outside. The ways out are below.
        c->add_state(攻击状态, 幸存者攻击(), false);
        c->add_state(受伤状态, 幸存者受伤(), false);
        c->add_bool("移动");
        c->add_bool("跳跃");
        c->add_trigger(受伤触发);
        for (const char* 从 : {待机状态, 行走状态})
            c->add_transition(从, 跳跃状态).when("跳跃", true).fade(0.08f);
        c->add_transition(待机状态, 行走状态).when("移动", true).fade(淡入);
        c->add_transition(行走状态, 待机状态).when("移动", false).fade(淡入);
        // Landing (or a jump played on its own running out) goes back to the ground states.
        c->add_transition(跳跃状态, 行走状态).when("跳跃", false).when("移动", true).exit_at(0.3f).fade(淡入);
        // Exit times are fractions of the clip: 0.3 of 0.5 s is 0.15 s, just after the tuck is
        // reached at 0.14, so even a very short hop shows it.
        c->add_transition(跳跃状态, 待机状态).when("跳跃", false).exit_at(0.3f).fade(淡入);
        c->add_transition(攻击状态, 行走状态).when("移动", true).exit_at(1.0f).fade(0.1f);
        c->add_transition(攻击状态, 待机状态).exit_at(1.0f).fade(0.1f);
        // A blow flinches from the ground states and mid-jump, never from a swing: the swing's hit
        // moment has to come.
        for (const char* 从 : {待机状态, 行走状态, 跳跃状态})
            c->add_transition(从, 受伤状态).on_trigger(受伤触发).fade(0.05f);
        // The flinch has no way straight back to the jump. A figure still in the air when it ends
        // passes through walking or standing, and from there 跳跃, still true, takes it into the
        // jump again.
        c->add_transition(受伤状态, 行走状态).when("移动", true).exit_at(1.0f).fade(0.1f);
        c->add_transition(受伤状态, 待机状态).exit_at(1.0f).fade(0.1f);
        return c;
    }();
    return 控制器;
}

void 播放受伤(平台::Animator& 动画) {
    // The next state counts too: during the fade into a swing the current state is still the old
    // one, and a trigger set then would be left waiting.
    const bool 挥击中 = 动画.current_state() == 攻击状态 || 动画.next_state() == 攻击状态;
    // A trigger left set through a swing would flinch after it, long after the blow.
    if (挥击中 || 动画.current_state() == 受伤状态) return;
    动画.set_trigger(受伤触发);
}

平台::ControllerPtr 鹿动画控制器() {
    // The run's cycle is 0.55 s against 1.0 s for the walk, and the legs swing 38° instead of 22°.
    static const 平台::ControllerPtr 控制器 = 构建中立(四足待机(true), 四足步态("行走", 1.0f, 22.0f, false),
                                                       四足步态("奔跑", 0.55f, 38.0f, true), 四足攻击(true));
    return 控制器;
}

平台::ControllerPtr 野猪动画控制器() {
    // Shorter cycles and smaller swings than the deer's in both gaits, to suit legs about half as
    // long.
    static const 平台::ControllerPtr 控制器 = 构建中立(四足待机(false), 四足步态("行走", 0.8f, 20.0f, false),
                                                       四足步态("奔跑", 0.45f, 34.0f, true), 四足攻击(false));
    return 控制器;
}

平台::ControllerPtr 僵尸动画控制器() {
    // The chase state plays a shuffle: a full second per cycle and arms that move 6° around their
    // reaching pose. It has to use the run state because that is the one 构建主动 enters on 追击.
    static const 平台::ControllerPtr 控制器 = 构建主动(
        人形待机(人形::僵尸), 人形步态(人形::僵尸, "奔跑", 1.0f, 22.0f, 25.0f, 6.0f, 4.0f), 僵尸攻击());
    return 控制器;
}

平台::ControllerPtr 暗黑骑士动画控制器() {
    // A longer stride than the zombie's in less time, 32° in 0.7 s, with the torso leaning 8° more
    // than in the knight's stance.
    static const 平台::ControllerPtr 控制器 = 构建主动(
        人形待机(人形::骑士), 人形步态(人形::骑士, "奔跑", 0.7f, 32.0f, 45.0f, 10.0f, 8.0f), 骑士攻击());
    return 控制器;
}

// An unknown name returns null without a message; 装上动画 does the reporting. The names are those
// 构建生物模型 accepts, and 骷髅 shares the survivor's controller as it shares the body.
平台::ControllerPtr 动画控制器(std::string_view 名称) {
    if (名称 == "骷髅" || 名称 == "幸存者") return 幸存者动画控制器();
    if (名称 == "鹿") return 鹿动画控制器();
    if (名称 == "野猪") return 野猪动画控制器();
    if (名称 == "僵尸") return 僵尸动画控制器();
    if (名称 == "暗黑骑士") return 暗黑骑士动画控制器();
    return nullptr;
}

平台::Animator* 装上动画(平台::Object* 根, std::string_view 名称) {
    auto 控制器 = 动画控制器(名称);
    // Checked before the component is added, so a failed call leaves the object as it was. A null
    // root and an unknown name give the same message.
    if (!根 || !控制器) {
        平台::Log::error("无法装上动画：" + std::string(名称));
        return nullptr;
    }
    auto* a = 根->add_component<平台::Animator>();
    // The move gives away this function's own reference; the static in the creature's function
    // keeps the controller alive for the next caller.
    a->set_controller(std::move(控制器));
    return a;
}

} // namespace 内容::模型
