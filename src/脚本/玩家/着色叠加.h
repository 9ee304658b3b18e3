#pragma once
#include <array>
#include <optional>
#include <vector>

#include "平台/Engine.h"
#include "平台/render/Material.h"

namespace 平台 {
class Renderer;
}

// Tints an object's renderers by several factors at once: a struck target's flash, the highlight
// of the target in reach, the hero's red flinch. Each has its own layer, so one ending never wipes
// another; the colours the renderers had come back when the last layer goes.
class 着色叠加 : public 平台::Behaviour<着色叠加> {
  public:
    enum class 层 { 闪烁 = 0, 高亮 = 1, 受伤 = 2 };

    // The layer's factor multiplies the colour (alpha untouched).
    void 设置(层 l, 平台::Vec3 因子);
    void 清除(层 l);
    bool 有(层 l) const { return 因子[static_cast<int>(l)].has_value(); }
    // The product of the layers set, white without any.
    平台::Vec3 总因子() const;

    void on_disable() override { 全部清除(); }
    void 全部清除();

  private:
    struct 原样 {
        平台::Handle<平台::Renderer> 渲染器;
        平台::MaterialPtr 材质; // what it drew with before
        bool 自有 = false;      // it already had a material of its own: write its colour back
        平台::Vec4 颜色{1.0f};
        平台::MaterialPtr 写后; // what the last write left on it
    };
    std::array<std::optional<平台::Vec3>, 3> 因子;
    std::vector<原样> 原样表;

    void 应用();
    void 复原();
};
