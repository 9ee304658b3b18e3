#include "脚本/玩家/玩家交互.h"

#include "平台/Log.h"
#include "背包脚本/背包.h"

void 玩家交互::on_start() {
    auto& 引擎 = 平台::engine();
    if (auto* 背包对象 = 引擎.find_by_tag("背包")) {
        背包 = 平台::Handle<::背包>(背包对象->get_component<::背包>());
        if (auto* 窗口 = 背包对象->find_child("背包的子级")) 窗口->set_active(false);
    } else {
        平台::Log::warn("没有找到标签为\"背包\"的对象");
    }
    物品显示的父物体 = 平台::Handle<平台::Object>(引擎.find_by_tag("物品显示"));
    获得物品提示父物体 = 平台::Handle<平台::Object>(引擎.find_by_tag("获得物品提示父物体"));
    if (!物品显示的父物体) 平台::Log::warn("没有找到标签为\"物品显示\"的对象");
    if (物品显示的父物体) 物品显示的父物体->set_active(false);
}
