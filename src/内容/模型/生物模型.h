#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "平台/Object.h"

// Rigid-part figures: each part is a child object with a renderer, the joints named so the clips
// of 模型动画 can pose them. Every builder adds one child "模型" under the given root (the object
// that carries the animator) and returns it; the feet stand on the root's y = 0 and the figure
// faces +z. Under a template root the whole figure is template objects.
namespace 内容::模型 {

// The player's survivor (the character template's figure "骷髅"), 1.8 high: hair, a red shirt, a
// yellow scarf and a backpack. Humanoid joints:
//   模型/骨盆/躯干/头/头部挂点                          tag "头部"   (empty)
//   模型/骨盆/躯干/身体挂点/身体底座 (scarf, shirt front) tag "身体" on 身体挂点
//   模型/骨盆/躯干/右臂/右前臂/右手/武器挂点            tag "武器位置" (empty)
//   模型/骨盆/躯干/左臂/左前臂/左手, 模型/骨盆/左腿/左小腿, 模型/骨盆/右腿/右小腿
平台::Object* 构建幸存者模型(平台::Object* 根);
// A shambling green zombie on the same humanoid joints (no slot positions), 1.8 high.
平台::Object* 构建僵尸模型(平台::Object* 根);
// The dark knight, 2.0 high at scale 1 (its template doubles it), with horned helm and a great
// dark blade under 右手/武器.
平台::Object* 构建暗黑骑士模型(平台::Object* 根);
// Quadruped joints: 模型/身体, 身体/颈/头, 身体/左前腿, 右前腿, 左后腿, 右后腿, 身体/尾.
平台::Object* 构建鹿模型(平台::Object* 根);   // deer, 1.3 long, head at ≈1.45, antlers to 1.8
平台::Object* 构建野猪模型(平台::Object* 根); // stocky boar with tusks, 1.1 long, 0.85 high

// By name (骷髅 or 幸存者 for the survivor, 僵尸, 暗黑骑士, 鹿, 野猪); none (and an error line) for
// another name.
平台::Object* 构建生物模型(std::string_view 名称, 平台::Object* 根);

// The solid capsule that fits each figure at scale 1 (centre at half the height).
struct 胶囊尺寸 {
    float 半径;
    float 高度;
};
胶囊尺寸 生物胶囊(std::string_view 名称);

// Joint paths below the root, shared by the figures and the clips.
namespace 关节 {
inline const std::string 骨盆 = "模型/骨盆";
inline const std::string 躯干 = 骨盆 + "/躯干";
inline const std::string 头 = 躯干 + "/头";
inline const std::string 左臂 = 躯干 + "/左臂";
inline const std::string 左前臂 = 左臂 + "/左前臂";
inline const std::string 右臂 = 躯干 + "/右臂";
inline const std::string 右前臂 = 右臂 + "/右前臂";
inline const std::string 左腿 = 骨盆 + "/左腿";
inline const std::string 左小腿 = 左腿 + "/左小腿";
inline const std::string 右腿 = 骨盆 + "/右腿";
inline const std::string 右小腿 = 右腿 + "/右小腿";
inline const std::string 武器挂点 = 右前臂 + "/右手/武器挂点";
inline const std::string 头部挂点 = 头 + "/头部挂点";
inline const std::string 身体挂点 = 躯干 + "/身体挂点";

inline const std::string 身体 = "模型/身体";
inline const std::string 颈 = 身体 + "/颈";
inline const std::string 兽头 = 颈 + "/头";
inline const std::string 左前腿 = 身体 + "/左前腿";
inline const std::string 右前腿 = 身体 + "/右前腿";
inline const std::string 左后腿 = 身体 + "/左后腿";
inline const std::string 右后腿 = 身体 + "/右后腿";
inline const std::string 尾 = 身体 + "/尾";
} // namespace 关节

} // namespace 内容::模型
