#include "内容/场景.h"
#include "内容/游戏场景构建.h"

#include "内容/物品目录.h"
#include "平台/Engine.h"
#include "平台/ui/Text.h"
#include "背包脚本/背包.h"
#include "背包脚本/背包存储.h"
#include "脚本/存储/数据链接.h"
#include "脚本/属性/玩家属性/玩家属性.h"

namespace 内容 {
namespace {

// The player template's values (content plan, character "角色/骷髅").
void 设置玩家模板属性(玩家属性& 属性) {
    属性.最大攻击 = 5;
    属性.攻击 = 5;
    属性.最大防御 = 1;
    属性.防御 = 1;
    属性.最大生命 = 100;
    属性.生命值 = 100;
    属性.最大饥饿值 = 100;
    属性.饥饿值 = 100;
    属性.最大移动 = 5;
    属性.移动速度 = 5;
    属性.跳跃力量 = 1.2f;
    属性.生活点 = 5;
    属性.恢复 = 0.2f;
    属性.属性点 = 0;
    属性.已获得的属性 = 0;
    属性.消耗速度 = 0.1f;
    属性.当前类型 = 所有的属性::类型::生物;
}

} // namespace

void 构建游戏场景() {
    auto& 引擎 = 平台::engine();
    auto* 游戏管理 = 引擎.create("游戏管理");
    游戏管理->set_tag("游戏管理");

    auto* 链接对象 = 引擎.create("数据链接");
    auto* 链接 = 链接对象->add_component<数据链接>();

    // Stand-in for the character until the position manager spawns "角色/骷髅": it carries the
    // player's tag and attributes so that the survival rules and the player file run.
    auto* 玩家 = 引擎.create("玩家");
    玩家->set_tag("玩家");
    设置玩家模板属性(*玩家->add_component<玩家属性>());

    auto* 画布 = 引擎.create("画布");
    auto* 背包背景 = 引擎.create("背包背景", 画布);
    背包背景->set_tag("背包");
    auto* 背包组件 = 背包背景->add_component<背包>();
    auto* 存储 = 背包背景->add_component<背包存储>();
    背包组件->所有物品数据 = 物品目录::全部();
    背包组件->背包容量 = 20;
    背包组件->背包存储 = 平台::Handle<背包存储>(存储);
    引擎.create("背包的子级", 背包背景);

    auto* 提示框 = 引擎.create("物品信息提示框", 画布);
    引擎.create("文本", 提示框)->add_component<平台::Text>();
    提示框->set_active(false);

    链接->背包 = 平台::Handle<背包>(背包组件);
    链接->物品信息提示框 = 平台::Handle<平台::Object>(提示框);
    链接->对象池的显示父级 = 平台::Handle<平台::Object>(画布);

    游戏场景上下文 上下文;
    上下文.游戏管理 = 游戏管理;
    上下文.画布 = 画布;
    上下文.背包背景 = 背包背景;
    上下文.链接 = 链接;
    上下文.背包组件 = 背包组件;
    上下文.玩家替身 = 玩家;
    构建世界(上下文);
    构建角色与操控(上下文);
    构建HUD(上下文);
    构建背包窗口(上下文);
}

} // namespace 内容
