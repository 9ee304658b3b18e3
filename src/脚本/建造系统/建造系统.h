#pragma once
#include <memory>
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "平台/physics/Physics.h"
#include "平台/render/Material.h"
#include "平台/ui/Button.h"
#include "背包脚本/I建造模式.h"
#include "脚本/建造系统/放置格线.h"

class 游戏场景UI;

// Build mode: a building or plantable item from the backpack becomes a preview that follows the
// pointer over the buildable ground, snaps to the grid and shows green where it may stand and red
// where another building is in the way. The build panel's buttons place it (giving it an id and a
// record in the building registry), plant it, or cancel and give the item back. It also holds the
// template list the registry rebuilds saved buildings from.
class 建造系统 : public 平台::Behaviour<建造系统>, public I建造模式 {
  public:
    static inline 平台::Handle<建造系统> 单列;

    // Its 背包 object holds the window "背包的子级", shown again when build mode ends.
    平台::Handle<::游戏场景UI> 游戏场景ui;
    // The build panel: the three buttons and the text "名称" naming the item being built.
    平台::Handle<平台::Object> 建造按钮;
    平台::Handle<平台::Button> 确认建造按钮;
    平台::Handle<平台::Button> 确认种植按钮;
    平台::Handle<平台::Button> 取消建造按钮;
    // Every building and plantable template; an item's 建筑物的索引 indexes it.
    std::vector<平台::Handle<平台::Object>> 建筑预制体;
    // The layers the pointer ray may hit to place the preview (the ground).
    平台::LayerMask 可建造层 = 0;
    float 网格大小 = 1.0f;
    // The fraction by which the placement box is shrunk.
    float 检测偏移 = 0.1f;
    平台::Vec4 可放置颜色{0.0f, 1.0f, 0.0f, 1.0f};
    平台::Vec4 不可放置颜色{1.0f, 0.0f, 0.0f, 1.0f};
    // The grid lines shown on the ground around the preview while building (may be none).
    平台::Handle<放置格线> 格线;

    // I建造模式: false while a preview is being placed, and (with a log line) when the item's index
    // names no template.
    bool 可以开始建造(const 物品数据& 数据) const override;
    // Makes the preview and reports whether build mode started.
    bool 开始建造(std::shared_ptr<const 物品数据> 数据) override;
    平台::Object* 建造按钮对象() const override { return 建造按钮.get(); }

    // Each axis to the nearest multiple of the grid size, halves to the even neighbour.
    平台::Vec3 对齐到网格(平台::Vec3 位置) const;
    // Whether the preview may stand at the point: no other object tagged "建筑物" on its footprint
    // (its collider's box seen from above, a little shrunk, through every height).
    bool 检测建筑是否可以放置(平台::Vec3 位置) const;

    // Leaving the game while a preview is up: build mode ends as a cancel does, so the item is in the
    // backpack when the leaving saves run (with a full backpack it stays out, and a line says so).
    void 离开前退还();

    平台::Object* 当前预览() const { return 当前预览建筑.get(); }
    bool 是否正在建造() const { return 正在建造; }

    void on_create() override;
    void on_start() override;
    void on_frame() override;

  private:
    void 确认放置();
    void 确认种植();
    void 取消建造();

    void 禁用脚本和碰撞体(平台::Object& 对象);
    void 启用脚本和碰撞体(平台::Object& 对象);
    void 保存原始颜色(平台::Object& 对象);
    void 恢复原始颜色(平台::Object& 对象);
    void 设置预览建筑颜色(平台::Object& 对象, 平台::Vec4 颜色);
    void 更新预览建筑位置();

    // The camera may turn again, at the sensitivity the player chose.
    void 恢复摄像机灵敏度();
    void 显示背包窗口();
    void 隐藏格线();
    // Hides the panel, enables and untints the building, and leaves build mode.
    void 结束建造(平台::Object& 对象);

    平台::Handle<平台::Object> 当前预览建筑;
    bool 正在建造 = false;
    std::vector<平台::Vec4> 原始颜色;
    // The material each renderer shared before the tint, so a placed building draws with its kind again.
    std::vector<平台::MaterialPtr> 原始材质;
    // What the preview switched off, switched on again on placing (never what was off already).
    std::vector<平台::Handle<平台::Component>> 已禁用;
};
