/*
 * Creates the game scene's root objects, then passes them through one context to the builders of
 * each part. The backpack, tip box and data hub come first because later builders use them through
 * that context. Builder order matters, since some find earlier objects by name.
 */
#include "内容/场景.h"
#include "内容/游戏场景构建.h"

#include "内容/物品目录.h"
#include "内容/界面工具.h"
#include "平台/Engine.h"
#include "平台/ui/Text.h"
#include "背包脚本/背包.h"
#include "背包脚本/背包存储.h"
#include "脚本/存储/数据链接.h"

namespace 内容 {
void 构建游戏场景() {
    auto& 引擎 = 平台::engine();
    auto* 游戏管理 = 引擎.create("游戏管理");
    游戏管理->set_tag("游戏管理");

    auto* 链接对象 = 引擎.create("数据链接");
    auto* 链接 = 链接对象->add_component<数据链接>();

    auto* 画布 = 界面::画布();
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
    上下文.玩家替身 = nullptr; // the position manager spawns the character "角色/骷髅" on start
    构建世界(上下文);
    构建角色与操控(上下文);
    构建时间与生物(上下文);
    构建HUD(上下文);
    构建入夜提醒(上下文);
    构建背包窗口(上下文);
    构建建造(上下文);
    构建烹饪(上下文);
    构建商店(上下文);
    // Runs last because it looks up the finished panels by name and silently skips those it cannot
    // find.
    接上面板(上下文);
}

} // namespace 内容
