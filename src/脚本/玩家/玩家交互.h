#pragma once
#include <string>
#include <vector>

#include "平台/Engine.h"
#include "平台/ui/Button.h"

class 背包;
class 物品交互;

// On the player character: finds the backpack and the HUD's pickup list and toast parent by tag
// when the character starts. Pickups read it from the collider that walks into them.
//
// Pickups of one kind in reach share one button in the list, labelled with their total; a press on
// it (or the key E) collects them all with one toast.
class 玩家交互 : public 平台::Behaviour<玩家交互> {
  public:
    平台::Handle<::背包> 背包;
    平台::Handle<平台::Object> 物品显示的父物体;
    平台::Handle<平台::Object> 获得物品提示父物体;
    // The toast template; a pickup refuses to give its item while it is missing.
    平台::Handle<平台::Object> 获得物品提示;

    void on_start() override;
    void on_frame() override;

    // A pickup the player has walked into joins the button of its kind (taken from the pool for the
    // first of the kind). Returns that button, or none when the pool has none.
    平台::Button* 加入拾取(物品交互& 拾取物);
    // The pickup is out of reach or gone: it leaves its kind's button, which goes back to the pool
    // with the last of them.
    void 离开拾取(物品交互& 拾取物);
    // Collects every pickup of the kind in reach, as far as the backpack has room. The name is a copy:
    // the key E passes the name held by the list's first group, which the last pickup leaving
    // erases, and the next group's name would then take its place under a reference.
    void 领取(std::string 名称);

    // The pickups in reach of one kind, and the text their button shows.
    int 可拾取数量(const std::string& 名称) const;
    static std::string 按钮文字(const std::string& 名称, int 数量);

  private:
    struct 拾取组 {
        std::string 名称;
        平台::Handle<平台::Button> 按钮;
        std::vector<平台::Handle<物品交互>> 成员;
    };
    std::vector<拾取组> 拾取组列表;

    拾取组* 找组(const std::string& 名称);
    void 刷新文字(拾取组& 组);
    // What the button and the toast call the item: the backpack's display name for it.
    std::string 显示名(const std::string& 名称) const;
};
