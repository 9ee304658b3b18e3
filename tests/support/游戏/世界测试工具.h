#pragma once
// Shared pieces of the world tests: flat ground, the pickup templates and a small scene with the
// pool, the HUD pickup list, the hub's tip box, a backpack and a walking player.
#include <string>

#include "内容/世界模板.h"
#include "内容/层.h"
#include "内容/物品目录.h"
#include "平台/Engine.h"
#include "平台/physics/CharacterMover.h"
#include "平台/terrain/Terrain.h"
#include "平台/terrain/TerrainGenerator.h"
#include "平台/ui/Image.h"
#include "平台/ui/Text.h"
#include "背包脚本/背包.h"
#include "脚本/存储/数据链接.h"
#include "脚本/玩家/玩家交互.h"
#include "脚本/脚本优化/对象池.h"

namespace 测试 {

// A flat terrain at height 0 with its corner at (−half, 0, −half).
inline 平台::Terrain* 平地(float 边长 = 60.0f) {
    auto* o = 平台::engine().create("地形");
    o->set_layer(内容::层::地面层);
    auto* t = o->add_component<平台::Terrain>();
    t->set_size({边长, 10.0f, 边长});
    t->set_heights(9, std::vector<float>(81, 0.0f));
    o->set_position({-边长 * 0.5f, 0.0f, -边长 * 0.5f});
    return t;
}

// The game's pool: its pickup button and toast templates and every pickup configured.
inline 对象池* 游戏对象池() {
    内容::世界模板::确保已创建();
    auto* 池 = 平台::engine().create("对象池")->add_component<对象池>();
    池->按钮预制体 = 平台::Handle<平台::Button>(内容::世界模板::拾取按钮()->get_component<平台::Button>());
    池->获得提示文本预制体 =
        平台::Handle<平台::Text>(内容::世界模板::获得提示文本()->get_component<平台::Text>());
    for (const auto& 配置 : 内容::世界模板::拾取物表())
        池->所有池配置.push_back(
            {平台::Handle<平台::Object>(内容::世界模板::拾取物(配置.模板名)), 配置.池初始数量});
    return 池;
}

// The HUD pieces and the hub a pickup talks to, and a backpack holding the game's catalogue.
struct 拾取场景 {
    平台::Object* 物品显示 = nullptr;
    平台::Object* 格子 = nullptr;
    平台::Object* 提示父物体 = nullptr;
    数据链接* 链接 = nullptr;
    背包* 背包组件 = nullptr;
    对象池* 池 = nullptr;

    void 构建() {
        auto& e = 平台::engine();
        平地();
        池 = 游戏对象池();
        auto* 画布 = e.create("画布");
        物品显示 = e.create("物品显示", 画布);
        物品显示->set_tag("物品显示");
        格子 = e.create("格子", e.create("背景", 物品显示));
        提示父物体 = e.create("获得提示父物体", 画布);
        提示父物体->set_tag("获得物品提示父物体");
        auto* 背包对象 = e.create("背包背景", 画布);
        背包对象->set_tag("背包");
        e.create("背包的子级", 背包对象);
        背包组件 = 背包对象->add_component<背包>();
        背包组件->所有物品数据 = 内容::物品目录::全部();
        auto* 提示框 = e.create("物品信息提示框", 画布);
        e.create("文本", 提示框)->add_component<平台::Text>();
        提示框->set_active(false);
        链接 = e.create("数据链接")->add_component<数据链接>();
        链接->背包 = 平台::Handle<背包>(背包组件);
        链接->物品信息提示框 = 平台::Handle<平台::Object>(提示框);
        链接->对象池的显示父级 = 平台::Handle<平台::Object>(提示父物体);
    }

    // The character as the pickups see it: a mover tagged "玩家" with its interaction.
    static 平台::Object* 玩家(平台::Vec3 位置) {
        auto* o = 平台::engine().create("骷髅");
        o->set_tag("玩家");
        o->set_layer(内容::层::玩家层);
        o->set_position(位置);
        auto* m = o->add_component<平台::CharacterMover>();
        m->set_height(1.8f);
        m->set_radius(0.35f);
        m->set_center({0.0f, 0.9f, 0.0f});
        o->add_component<玩家交互>()->获得物品提示 =
            平台::Handle<平台::Object>(内容::世界模板::获得提示文本());
        return o;
    }

    // Active pickup buttons waiting in the list.
    int 按钮数() const {
        int n = 0;
        for (auto& c : 格子->children())
            if (c->active_self() && c->get_component<平台::Button>()) ++n;
        return n;
    }
};

} // namespace 测试
