#pragma once
#include <string>
#include <utility>
#include <vector>

#include "平台/Engine.h"
#include "平台/MathUtil.h"
#include "平台/render/Material.h"

namespace 平台 {
class Renderer;
}

class 所有的属性;

// What the player sees when a strike lands: the target shakes and flashes, chips fly, a short
// damage number floats up from it; a felled tree topples and sinks, a broken stone bursts. All of
// it is for show: nothing here touches the target's health, drops or saved state.
namespace 打击反馈 {

// The full-screen UI parent of the floating numbers; the HUD sets it. Without one no number shows.
inline 平台::Handle<平台::Object> 飘字父级;

// A strike from 攻击者位置 has just dealt 伤害 to 目标 (after its 受伤).
void 命中(所有的属性& 目标, float 伤害, 平台::Vec3 攻击者位置);

// The hero (tagged "玩家") has just taken 伤害 from 攻击者 (none when unknown): a hurt cry, a
// flinch away from the blow, a red number over the head, and the HUD's edge flash and marker.
void 玩家受击(所有的属性& 玩家, float 伤害, const 平台::Object* 攻击者);

// The player's swing met nothing: the whiff is heard (the swing itself already played).
void 落空();

// Trees felled by the player's strikes since the program started.
int 砍倒的树();

// The damage number's text: whole amounts without decimals, others to one decimal.
std::string 伤害文本(float 伤害);

} // namespace 打击反馈

// On a struck object while it reacts: its model ("模型", else its first child) wobbles and its
// renderers flash for a moment, then everything is put back as it was. The hero flinches instead:
// the model jerks back from the blow and recovers, tinted red for a moment. Only the model's own
// placement moves, so it works on any figure and under any animation of its joints.
class 受击反应 : public 平台::Behaviour<受击反应> {
  public:
    static constexpr float k摇晃时长 = 0.3f;
    static constexpr float k闪烁时长 = 0.12f;
    static constexpr float k后仰时长 = 0.35f;
    static constexpr float k后仰角度 = 14.0f; // degrees at the jerk's peak
    static constexpr float k后退距离 = 0.12f;
    static constexpr float k受伤红时长 = 0.25f;

    // 来向: the horizontal direction the blow travels (from the striker toward the object).
    void 开始(平台::Vec3 来向);
    void 开始后仰(平台::Vec3 来向);
    bool 正在反应() const { return 摇晃剩余 > 0.0f || 闪烁剩余 > 0.0f; }
    bool 正在后仰() const { return 后仰; }

    void on_frame() override;
    void on_disable() override { 复原(); }
    // Puts the model and its colours back at once.
    void 复原();

  private:
    平台::Handle<平台::Object> 模型;
    平台::Vec3 原位置{0.0f};
    平台::Quat 原旋转{1, 0, 0, 0};
    平台::Vec3 轴{1, 0, 0};
    平台::Vec3 退向{0.0f}; // in the model's parent frame
    float 摇晃剩余 = 0.0f;
    float 闪烁剩余 = 0.0f;
    bool 后仰 = false;

    void 记下模型();
    void 设闪烁(bool 亮);
};

// A floating damage number: follows its world point up and fades out, then is destroyed.
class 伤害飘字 : public 平台::Behaviour<伤害飘字> {
  public:
    static constexpr float k时长 = 0.8f;
    平台::Vec3 世界点{0.0f};
    平台::Vec2 屏幕偏移{0.0f}; // canvas units beside the projected point
    float 已过 = 0.0f;

    void on_frame() override;
    void 放置();
};

// Chips, a toppling husk or a burst: loose pieces that move on their own and vanish.
class 碎片动画 : public 平台::Behaviour<碎片动画> {
  public:
    enum class 方式 { 碎屑, 倒下, 崩碎 };
    方式 类型 = 方式::碎屑;
    float 时长 = 0.6f;
    float 已过 = 0.0f;
    平台::Vec3 倒向轴{1, 0, 0}; // the husk topples about this world axis
    平台::Quat 原旋转{1, 0, 0, 0};
    平台::Vec3 原位置{0.0f};
    平台::Vec3 原缩放{1.0f};
    std::vector<平台::Vec3> 速度; // one per child, for chips
    std::vector<float> 块缩放;    // each chip's starting size

    void on_frame() override;
};
