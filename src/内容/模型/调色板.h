/*
 * Holds the named colours that the mesh builders pass to their primitives as RGBA floats from 0 to
 * 1, each with alpha 1. The constants are inline constexpr, so many source files can include them
 * without duplicate definitions. Light and dark partners are written out separately, and none is
 * computed from another, so retuning a base colour means retuning its shades by hand.
 */
#pragma once
#include <glm/glm.hpp>

// The game's colours in one place, so trees, buildings and creatures look like one world.
// Vertex colours carry these; every material's "_Color" stays white so previews can tint.
namespace 内容::模型::色 {

using 颜色 = glm::vec4;

// 地面与植物
inline constexpr 颜色 草{0.42f, 0.62f, 0.28f, 1.0f};
inline constexpr 颜色 深草{0.30f, 0.50f, 0.22f, 1.0f};
inline constexpr 颜色 树皮{0.45f, 0.31f, 0.20f, 1.0f};
inline constexpr 颜色 深树皮{0.33f, 0.22f, 0.14f, 1.0f};
inline constexpr 颜色 树叶{0.32f, 0.62f, 0.27f, 1.0f};
inline constexpr 颜色 亮树叶{0.48f, 0.74f, 0.32f, 1.0f};
inline constexpr 颜色 暗树叶{0.22f, 0.48f, 0.22f, 1.0f};
inline constexpr 颜色 玉米叶{0.45f, 0.70f, 0.28f, 1.0f};
inline constexpr 颜色 玉米黄{0.98f, 0.82f, 0.28f, 1.0f};
inline constexpr 颜色 苹果红{0.85f, 0.16f, 0.14f, 1.0f};

// 石头
inline constexpr 颜色 石头{0.56f, 0.56f, 0.54f, 1.0f};
inline constexpr 颜色 亮石{0.68f, 0.67f, 0.64f, 1.0f};
inline constexpr 颜色 暗石{0.40f, 0.40f, 0.40f, 1.0f};
inline constexpr 颜色 青苔{0.36f, 0.50f, 0.26f, 1.0f};

// 木材与建筑
inline constexpr 颜色 木材{0.72f, 0.52f, 0.32f, 1.0f};
inline constexpr 颜色 浅木{0.82f, 0.64f, 0.42f, 1.0f};
inline constexpr 颜色 深木{0.50f, 0.34f, 0.20f, 1.0f};
inline constexpr 颜色 绳子{0.80f, 0.72f, 0.52f, 1.0f};
inline constexpr 颜色 金属{0.62f, 0.64f, 0.68f, 1.0f};
inline constexpr 颜色 铁暗{0.30f, 0.31f, 0.34f, 1.0f};
inline constexpr 颜色 黄铜{0.85f, 0.66f, 0.30f, 1.0f};
inline constexpr 颜色 灰烬{0.22f, 0.20f, 0.19f, 1.0f};

// 火与光
inline constexpr 颜色 火焰{1.00f, 0.55f, 0.15f, 1.0f};
// Keeps red at full but lifts green from 0.55 to 0.86 and blue from 0.15 to 0.40, so the torch's
// inner cone looks yellower than the outer one.
inline constexpr 颜色 火焰芯{1.00f, 0.86f, 0.40f, 1.0f};
inline constexpr 颜色 灯光{1.00f, 0.92f, 0.65f, 1.0f};
inline constexpr 颜色 熔岩{1.00f, 0.35f, 0.08f, 1.0f};

// 物品
inline constexpr 颜色 橡胶{0.55f, 0.36f, 0.12f, 1.0f};
inline constexpr 颜色 地狱石{0.62f, 0.12f, 0.10f, 1.0f};
inline constexpr 颜色 地狱石暗{0.25f, 0.06f, 0.08f, 1.0f};
inline constexpr 颜色 无形刀{0.72f, 0.88f, 1.00f, 1.0f};
inline constexpr 颜色 金丹{1.00f, 0.80f, 0.20f, 1.0f};
// Almost equal to 金丹 but kept as its own constant, so either can change alone.
inline constexpr 颜色 金币{0.98f, 0.78f, 0.22f, 1.0f};
inline constexpr 颜色 生肉{0.82f, 0.33f, 0.32f, 1.0f};
inline constexpr 颜色 肥肉{0.96f, 0.86f, 0.80f, 1.0f};
inline constexpr 颜色 种子{0.80f, 0.68f, 0.40f, 1.0f};

// 角色与生物
inline constexpr 颜色 骨白{0.92f, 0.90f, 0.82f, 1.0f};
inline constexpr 颜色 骨影{0.76f, 0.73f, 0.64f, 1.0f};
inline constexpr 颜色 眼窝{0.10f, 0.09f, 0.10f, 1.0f};
// The survivor: warm clothes, so the hero stands apart from the cold-coloured dead.
inline constexpr 颜色 肤色{0.93f, 0.73f, 0.56f, 1.0f};
inline constexpr 颜色 肤影{0.80f, 0.58f, 0.44f, 1.0f};
inline constexpr 颜色 头发{0.30f, 0.18f, 0.10f, 1.0f};
inline constexpr 颜色 衣红{0.80f, 0.20f, 0.14f, 1.0f};
// About three quarters of 衣红 in each channel, for example 0.80 × 0.75 = 0.60 in red; keep that
// ratio if the base changes.
inline constexpr 颜色 衣红暗{0.60f, 0.15f, 0.11f, 1.0f};
inline constexpr 颜色 围巾{0.94f, 0.72f, 0.22f, 1.0f};
inline constexpr 颜色 工裤{0.27f, 0.29f, 0.36f, 1.0f};
inline constexpr 颜色 皮革{0.52f, 0.33f, 0.17f, 1.0f};
inline constexpr 颜色 靴子{0.25f, 0.16f, 0.10f, 1.0f};
inline constexpr 颜色 鹿毛{0.60f, 0.46f, 0.33f, 1.0f}; // grey-brown, apart from the hero's red
inline constexpr 颜色 鹿腹{0.88f, 0.78f, 0.62f, 1.0f};
inline constexpr 颜色 鹿角{0.86f, 0.80f, 0.66f, 1.0f};
inline constexpr 颜色 蹄子{0.20f, 0.15f, 0.12f, 1.0f};
inline constexpr 颜色 猪毛{0.36f, 0.26f, 0.20f, 1.0f};
inline constexpr 颜色 猪鬃{0.22f, 0.16f, 0.13f, 1.0f};
inline constexpr 颜色 猪鼻{0.80f, 0.55f, 0.52f, 1.0f};
inline constexpr 颜色 獠牙{0.96f, 0.93f, 0.84f, 1.0f};
// Green is the strongest channel here, while red leads in 肤色, which separates the two skins by hue
// as well as brightness.
inline constexpr 颜色 僵尸皮{0.46f, 0.60f, 0.40f, 1.0f};
inline constexpr 颜色 破衣{0.28f, 0.40f, 0.58f, 1.0f};
inline constexpr 颜色 破裤{0.38f, 0.30f, 0.24f, 1.0f};
inline constexpr 颜色 暗甲{0.16f, 0.14f, 0.20f, 1.0f};
inline constexpr 颜色 暗甲边{0.36f, 0.30f, 0.42f, 1.0f};
// Colours the dark blade's guard and edge strip. The material's emission colour is a separate
// literal in 暗黑之刃材质 and does not follow a change made here.
inline constexpr 颜色 暗紫{0.42f, 0.12f, 0.55f, 1.0f};
inline constexpr 颜色 红眼{1.00f, 0.18f, 0.10f, 1.0f};

} // namespace 内容::模型::色
