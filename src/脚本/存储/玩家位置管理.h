#pragma once
#include <cstdint>
#include <string>

#include "平台/Engine.h"
#include "平台/terrain/Terrain.h"
#include "执行顺序.h"

// Spawns the character when the game scene starts (at the origin in a new game, at the saved
// position when continuing) and keeps its position in "玩家位置.json", which the controllers
// rewrite every frame. Sits on the management object tagged "游戏管理".
class 玩家位置管理 : public 平台::Behaviour<玩家位置管理> {
  public:
    std::string 文件名 = "玩家位置.json";
    std::string 角色资源路径 = "角色/骷髅";
    // The ground a saved position must lie over; when unset, the scene's terrain is looked up on start.
    平台::Handle<平台::Terrain> 地形;

    // The file (compact 玩家数据 record, only 位置 filled) joins the next commit with this position
    // when it moved.
    void 保存玩家位置(平台::Vec3 位置);
    // The saved position; (0, 0, 0) when there is no usable file, or when a coordinate is not a
    // number a float holds.
    平台::Vec3 读取玩家位置();
    // Whether a saved position lies over the terrain (with a margin, and not far above it). True
    // when there is no terrain to measure against.
    bool 在地形范围内(平台::Vec3 位置) const;

    // The spawned character, none before start or when the template is missing.
    平台::Object* 角色() const { return 角色对象.get(); }
    std::string 文件路径() const;

    // Before every other start of the scene: the HUD and the backpack panel look the character up.
    int execution_priority() const override { return 执行顺序::玩家位置管理; }
    void on_create() override;
    void on_start() override;
    void on_destroy() override;

    // Everything changed (position, attributes, backpack…) is committed and on disk now: on leaving
    // the scene, quitting and going to the background.
    static void 写完待写的文件();

  private:
    平台::Handle<平台::Object> 角色对象;
    平台::Vec3 上次有效位置{0.0f};
    bool 保存失败 = false;
    bool 报告过无效位置 = false;
    bool 已写过 = false;
    平台::Vec3 上次写入的位置{0.0f};
    std::uint64_t 应用事件 = 0;
};
