#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "平台/Engine.h"
#include "平台/terrain/Terrain.h"

class 时间与季节系统;

// Populates the world around the player: neutral creatures by day up to the hub's maximum,
// hostile ones by night, and once the calendar has passed a fixed date and hour the boss, with the
// camera's shake. Every spawn lands on the navigation mesh within a square around the player.
class 生物管理器 : public 平台::Behaviour<生物管理器> {
  public:
    std::vector<平台::Handle<平台::Object>> 中立生物;
    // The first one is used in the early window.
    std::vector<平台::Handle<平台::Object>> 主动生物;
    // Only the first one is ever spawned.
    std::vector<平台::Handle<平台::Object>> BOSS;
    // One flag per boss template; not saved, so a new load of the scene may bring the boss again.
    std::vector<bool> 是否已经出现;
    平台::Handle<时间与季节系统> 时间;
    平台::Handle<平台::Object> 中立生物父物体;
    平台::Handle<平台::Terrain> 地形;
    bool 是否可以出敌人 = true;
    float 生物生成间隔 = 15.0f;
    float 生成半径 = 20.0f;

  private:
    double 上次生成时间 = 0.0;

  public:
    平台::Handle<平台::Object> 玩家;
    // Told of every hostile creature that came (the night's announcement listens); spawning does
    // not depend on it.
    std::function<void(平台::Object&)> 主动生物出现;

    void on_start() override;
    void on_frame() override;

  private:
    平台::Routine 延迟();
    void 中立生物刷新();
    void 主动生物刷新();
    void BOSS刷新(int 索引);
    平台::Vec3 获取家周围的随机位置();
    // A random point around home that lies on the navigation mesh (the mesh's own point), drawn a
    // few times; none when every draw missed the mesh or there is no mesh.
    std::optional<平台::Vec3> 网格上的生成点();
    // Takes the template from the pool at 位置 and hangs it under the creature parent; none when
    // the pool gave nothing.
    平台::Object* 从池生成(const 平台::Handle<平台::Object>& 模板, 平台::Vec3 位置);
    bool 报告过缺少时钟 = false;
    bool 报告过没有生成点 = false;
};
