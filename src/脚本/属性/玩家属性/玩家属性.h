#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "脚本/存储/数据.h"
#include "脚本/属性/所有的属性.h"

// The player's attributes and survival rules: hunger drains, health regenerates, an empty stomach
// drains health, and health at 0 ends the game once. Every frame the values go to "玩家数据.json".
class 玩家属性 : public 平台::Behaviour<玩家属性, 所有的属性> {
  public:
    float 跳跃力量 = 0.0f;
    float 生活点 = 0.0f;
    float 恢复 = 0.0f;
    float 属性点 = 0.0f;
    float 已获得的属性 = 0.0f;
    float 消耗速度 = 0.0f;

    void 受伤(float 伤害) override;
    // Runs the game-data reset; only the first call does anything.
    void 死亡();
    // The per-frame survival step.
    void 更新属性方法();

    // Default priority: the HUD's frame hook runs first and sees health at or below 0 before this
    // step would act on it.
    void on_start() override;
    void on_frame() override { 更新属性方法(); }

  private:
    friend struct 玩家数据;
    平台::Handle<玩家属性> 玩家;
    // What the last frame wrote, so an unchanged frame neither writes nor even formats the text.
    std::optional<玩家数据> 上次保存的数据;
    std::string 上次保存的路径;
    bool 保存失败 = false;
};
