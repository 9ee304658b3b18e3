#pragma once
#include "平台/Engine.h"
#include "平台/ui/Button.h"

class 背包;

// On the player character: finds the backpack and the HUD's pickup list and toast parent by tag
// when the character starts. Pickups read it from the collider that walks into them.
class 玩家交互 : public 平台::Behaviour<玩家交互> {
  public:
    平台::Handle<::背包> 背包;
    平台::Handle<平台::Object> 物品显示的父物体;
    平台::Handle<平台::Object> 获得物品提示父物体;
    // The toast template; a pickup refuses to give its item while it is missing.
    平台::Handle<平台::Object> 获得物品提示;
    平台::Handle<平台::Button> 物品按钮;

    void on_start() override;
};
