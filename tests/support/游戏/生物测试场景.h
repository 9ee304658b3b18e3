#pragma once
// A small world for the creature tests: flat ground with its navigation mesh, the game's pool with
// the pickups and the pooled creatures, the hub, the world sounds, a camera and a player.
#include <string>

#include "内容/生物模板.h"
#include "内容/声音.h"
#include "平台/MathUtil.h"
#include "平台/Random.h"
#include "平台/nav/NavAgent.h"
#include "平台/nav/Navigation.h"
#include "平台/physics/CapsuleCollider.h"
#include "平台/render/Camera.h"
#include "游戏场景音效管理.h"
#include "support/游戏/世界测试工具.h"
#include "脚本/物品/物品交互.h"
#include "脚本/属性/生物属性/中立生物.h"
#include "脚本/属性/生物属性/中立生物控制器.h"
#include "脚本/属性/生物属性/主动生物控制器.h"
#include "脚本/属性/玩家属性/玩家属性.h"
#include "support/游戏/测试工具.h"

namespace 测试 {

// An attribute holder that only takes damage: a building with attributes, a training dummy.
class 木桩 : public 平台::Behaviour<木桩, 所有的属性> {
  public:
    float 受到的伤害 = 0.0f;
    int 次数 = 0;
    void 受伤(float 伤害) override {
        受到的伤害 += 伤害;
        ++次数;
        生命值 -= 伤害;
    }
};

class 生物测试 : public EngineTest {
  protected:
    // 边长: the side of the flat ground (its navigation mesh covers all of it).
    void 构建(float 边长 = 60.0f) {
        load("生物场景", [this, 边长] {
            auto& e = 平台::engine();
            平地(边长);
            池 = 游戏对象池();
            auto* 画布 = e.create("画布");
            auto* 提示父物体 = e.create("获得提示父物体", 画布);
            auto* 提示框 = e.create("物品信息提示框", 画布);
            e.create("文本", 提示框)->add_component<平台::Text>();
            提示框->set_active(false);
            链接组件 = e.create("数据链接")->add_component<数据链接>();
            链接组件->物品信息提示框 = 平台::Handle<平台::Object>(提示框);
            链接组件->对象池的显示父级 = 平台::Handle<平台::Object>(提示父物体);
            内容::生物模板::确保已创建();
            for (const auto& 配置 : 内容::生物模板::池配置表())
                池->所有池配置.push_back(
                    {平台::Handle<平台::Object>(内容::生物模板::模板(配置.模板名)), 配置.池初始数量});
            auto* 音效 = 平台::engine().create("游戏场景音效管理")->add_component<游戏场景音效管理>();
            auto* 音效对象 = &音效->object();
            for (int i = 0; i < 3; ++i)
                音效->主音效.push_back(
                    平台::Handle<平台::AudioSource>(音效对象->add_component<平台::AudioSource>()));
            音效->音效列表 = {内容::声音::挥砍(), 内容::声音::敲击(), 内容::声音::生物攻击(),
                              内容::声音::发射(), 内容::声音::拒绝()};
            摄像机 = 平台::engine().create("摄像机");
            摄像机->set_tag("MainCamera");
            摄像机->add_component<平台::Camera>();
            看向({0, 0, 0});
            玩家对象 = 平台::engine().create("骷髅");
            玩家对象->set_tag("玩家");
            玩家对象->set_position({0, 0, 0});
            auto* 胶囊 = 玩家对象->add_component<平台::CapsuleCollider>();
            胶囊->set_radius(0.35f);
            胶囊->set_height(1.8f);
            胶囊->set_center({0, 0.9f, 0});
            玩家属性组件 = 玩家对象->add_component<玩家属性>();
            玩家属性组件->最大生命 = 100;
            玩家属性组件->最大饥饿值 = 100;
            玩家属性组件->最大防御 = 1;
            玩家属性组件->最大攻击 = 5;
            玩家属性组件->最大移动 = 5;
        });
        ASSERT_TRUE(平台::Navigation::get().bake());
        step();
    }
    // The camera 10 m south of the point and 4 m up, looking at it.
    void 看向(平台::Vec3 点) {
        摄像机->set_position(点 + 平台::Vec3(0, 4, -10));
        摄像机->set_rotation(平台::MathUtil::look_along(点 - 摄像机->position()));
    }
    // A creature from the pool, where the spawner would take it.
    平台::Object* 生成(const std::string& 名称, 平台::Vec3 位置) {
        auto* o = 池->获取对象(内容::生物模板::模板(名称), 位置, 平台::Quat(1, 0, 0, 0));
        EXPECT_NE(o, nullptr) << 名称;
        return o;
    }
    // A bare creature: only its attributes, no controller.
    中立生物* 单纯生物(中立生物::生物类型 类型, bool boss = false, 平台::Vec3 位置 = {0, 0, 3}) {
        auto* o = 平台::engine().create("生物");
        o->set_tag("敌人");
        o->set_position(位置);
        auto* s = o->add_component<中立生物>();
        s->当前生物类型 = 类型;
        s->是否BOSS = boss;
        s->最大生命 = 10;
        s->最大攻击 = 3;
        s->掉落物列表 = {掉(1.0f, 2, 2)};
        return s;
    }
    掉落物数据 掉(float 几率, int 最小, int 最大, const char* 模板名 = "掉落_肉") {
        掉落物数据 d;
        d.掉落物 = 平台::Handle<平台::Object>(内容::世界模板::拾取物(模板名));
        d.掉落几率 = 几率;
        d.最小掉落数量 = 最小;
        d.最大掉落数量 = 最大;
        return d;
    }
    // Pickups handed out by the pool and still lying in the world.
    int 世界里的掉落物() {
        int n = 0;
        for (auto* d : 平台::engine().find_components<物品交互>())
            if (d->object().active_in_hierarchy()) ++n;
        return n;
    }
    平台::Object* 建筑(平台::Vec3 位置, bool 有属性) {
        auto* o = 平台::engine().create("木墙");
        o->set_tag("建筑物");
        o->set_position(位置);
        if (有属性) {
            auto* h = o->add_component<木桩>();
            h->最大生命 = 200;
            h->最大防御 = 3;
        }
        return o;
    }
    数据链接& 链接() { return *链接组件; }

    对象池* 池 = nullptr;
    数据链接* 链接组件 = nullptr;
    平台::Object* 摄像机 = nullptr;
    平台::Object* 玩家对象 = nullptr;
    玩家属性* 玩家属性组件 = nullptr;
};

} // namespace 测试
