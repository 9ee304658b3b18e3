#include "内容/世界模板.h"

#include "内容/层.h"
#include "内容/物品图标.h"
#include "内容/模型/掉落物网格.h"
#include "内容/模型/模型工具.h"
#include "内容/模型/自然变化.h"
#include "内容/模型/自然网格.h"
#include "平台/Engine.h"
#include "平台/Resources.h"
#include "平台/physics/BoxCollider.h"
#include "平台/physics/CapsuleCollider.h"
#include "平台/physics/MeshCollider.h"
#include "平台/physics/SphereCollider.h"
#include "平台/render/Renderer.h"
#include "平台/ui/Button.h"
#include "平台/ui/CanvasGroup.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/Sprite.h"
#include "平台/ui/Text.h"
#include "脚本/UI/获得物品提示.h"
#include "脚本/物品/物品交互.h"
#include "脚本/属性/掉落物数据.h"
#include "脚本/属性/掉落环.h"
#include "脚本/属性/树木属性.h"
#include "脚本/属性/石头属性.h"

namespace 内容::世界模板 {
namespace {

平台::Object* 资源(const std::string& 路径) {
    return 平台::Resources::load(路径);
}

掉落物数据 掉(const char* 模板名, float 几率, int 最小, int 最大) {
    掉落物数据 d;
    // The pickup is looked up here and now, so its template must already be registered when a drop
    // list is built.
    d.掉落物 = 平台::Handle<平台::Object>(拾取物(模板名));
    d.掉落几率 = 几率;
    d.最小掉落数量 = 最小;
    d.最大掉落数量 = 最大;
    return d;
}

void 创建拾取物(const 拾取物配置& 配置) {
    auto* t = 平台::engine().create_template(配置.模板名);
    t->set_layer(层::掉落物层);
    auto* 交互 = t->add_component<物品交互>();
    交互->物品名称 = 配置.物品名称;
    交互->图标 = 物品图标("图标/" + std::string(配置.物品名称));
    交互->玩家已在区域内 = false;
    交互->销毁时间 = 90.0f;
    // It lies on the ground, or on what stands on the ground; it is never simulated.
    交互->地面层 = 层::位(层::地面层) | 层::位(层::建筑层) | 层::位(层::宝箱层);
    交互->落地半径 = 0.2f;
    // The pickup volume, and nothing solid: the character walks over pickups instead of stumbling
    // on them, and nothing can shove one away. Wide enough that the drops round a trunk the player
    // has just felled are mostly in reach from where the player stood.
    auto* 范围 = t->add_component<平台::SphereCollider>();
    范围->set_radius(k拾取半径);
    范围->set_trigger(true);
    范围->set_trigger_layers(层::位(层::玩家层));
    模型::添加部件(t, "模型", 模型::掉落物网格(配置.物品名称));
    平台::Resources::register_template(std::string("掉落物/") + 配置.模板名, t);
}

// The drawn mesh's own triangles as a shape only the camera sees: the canopy reaches far past the
// trunk's capsule, and the camera must pull in (and test its view) against what the player sees.
// A trigger that listens to nothing: walking, drops and strikes never meet it. It sits on the
// model, so it takes the model's size, lean and turn.
void 添加遮挡形状(平台::Object* 模型部件) {
    模型部件->set_layer(层::遮挡层);
    auto* 形状 = 模型部件->add_component<平台::MeshCollider>();
    形状->set_mesh(模型部件->get_component<平台::Renderer>()->mesh());
    形状->set_trigger(true);
    形状->set_trigger_layers(0);
}

void 创建大树() {
    auto* t = 平台::engine().create_template("大树");
    t->set_tag("敌人");
    t->set_layer(层::资源层);
    auto* 碰撞 = t->add_component<平台::CapsuleCollider>();
    碰撞->set_radius(0.5f);
    碰撞->set_height(6.0f);
    碰撞->set_center({0.0f, 3.0f, 0.0f});
    auto* 属性 = t->add_component<树木属性>();
    属性->当前类型 = 所有的属性::类型::植物;
    属性->最大生命 = 30.0f;
    属性->掉落物列表 = {掉("掉落_木头", 1.0f, 2, 4), 掉("掉落_橡胶", 0.5f, 1, 2),
                        掉("掉落_树苗", 0.25f, 1, 1), 掉("掉落_苹果", 0.3f, 1, 2)};
    添加遮挡形状(模型::添加部件(t, "模型", 模型::大树网格()));
    auto* 变化 = t->add_component<模型::自然变化>();
    for (int i = 0; i < 模型::自然变体数; ++i)
        变化->变体.push_back(模型::大树网格变体(i));
    平台::Resources::register_template("世界/大树", t);
}

void 创建岩石() {
    auto* t = 平台::engine().create_template("岩石");
    t->set_tag("敌人");
    t->set_layer(层::资源层);
    auto* 碰撞 = t->add_component<平台::BoxCollider>();
    碰撞->set_size({1.6f, 1.2f, 1.6f});
    碰撞->set_center({0.0f, 0.6f, 0.0f});
    auto* 属性 = t->add_component<石头属性>();
    属性->当前类型 = 所有的属性::类型::植物;
    属性->最大生命 = 40.0f;
    属性->掉落物列表 = {掉("掉落_碎石", 1.0f, 2, 4), 掉("掉落_石头种子", 0.1f, 1, 1),
                        掉("掉落_地狱石", 0.03f, 1, 1)};
    添加遮挡形状(模型::添加部件(t, "模型", 模型::岩石网格()));
    auto* 变化 = t->add_component<模型::自然变化>();
    for (int i = 0; i < 模型::自然变体数; ++i)
        变化->变体.push_back(模型::岩石网格变体(i));
    // Rocks vary more than trees and do not lean: some squat, some tall.
    变化->最小缩放 = 0.75f;
    变化->最大缩放 = 1.3f;
    变化->最大倾斜 = 0.0f;
    变化->扁平 = 0.2f;
    平台::Resources::register_template("世界/岩石", t);
}

void 创建拾取按钮() {
    auto& 引擎 = 平台::engine();
    auto* t = 引擎.create_template("拾取按钮");
    平台::RectTransform::of(*t).set_size({260.0f, 64.0f});
    t->add_component<平台::Image>()->set_color({0.93f, 0.90f, 0.82f, 0.96f});
    t->add_component<平台::Button>();
    // The item's picture, square at the left, clear of the name.
    auto* 图标 = 引擎.create_template("图标", t);
    auto& 图标框 = 平台::RectTransform::of(*图标);
    图标框.set_anchors({0.0f, 0.5f}, {0.0f, 0.5f});
    图标框.set_size_delta({52.0f, 52.0f});
    // Measured from the left edge: with a centred pivot the 52 wide picture covers 10 to 62. The
    // name starts at 0.3 of the width, 0.3 × 260 = 78, which leaves a gap of 16.
    图标框.set_anchored_position({36.0f, 0.0f});
    // The picture and the name ignore the pointer so that a click on them still reaches the button
    // underneath.
    图标->add_component<平台::Image>()->set_pointer_target(false);
    auto* 名称 = 引擎.create_template("名称", t);
    auto& 名称框 = 平台::RectTransform::of(*名称);
    名称框.set_anchors({0.3f, 0.0f}, {1.0f, 1.0f});
    // A zero delta makes the name fill its anchors exactly: the right 70% of the button at full
    // height.
    名称框.set_size_delta({0.0f, 0.0f});
    auto* 文本 = 名称->add_component<平台::Text>();
    文本->set_font_size(26.0f);
    文本->set_align(平台::TextAlign::MiddleLeft);
    文本->set_color({0.1f, 0.1f, 0.1f, 1.0f});
    文本->set_pointer_target(false);
    平台::Resources::register_template("界面/拾取按钮", t);
}

void 创建获得提示文本() {
    auto* t = 平台::engine().create_template("获得提示文本");
    平台::RectTransform::of(*t).set_size({400.0f, 40.0f});
    auto* 文本 = t->add_component<平台::Text>();
    文本->set_rich_text(true);
    文本->set_align(平台::TextAlign::MiddleCenter);
    文本->set_font_size(30.0f);
    文本->set_color({1.0f, 1.0f, 1.0f, 1.0f});
    文本->set_pointer_target(false);
    t->add_component<平台::CanvasGroup>()->set_alpha(1.0f);
    auto* 提示 = t->add_component<获得物品提示>();
    提示->移动速度 = 50.0f;
    提示->持续时间 = 2.0f;
    平台::Resources::register_template("界面/获得提示文本", t);
}

} // namespace

const std::vector<拾取物配置>& 拾取物表() {
    // The first column is the template name used for registering and looking up, the second the
    // item name that selects icon and mesh. A new drop needs a row here before a drop list can
    // name it.
    static const std::vector<拾取物配置> 表 = {
        {"掉落_木头", "木头", 10},        {"掉落_橡胶", "橡胶", 10},        {"掉落_碎石", "碎石", 10},
        {"掉落_地狱石", "地狱石", 5},     {"掉落_无形刀", "无形刀", 5},     {"掉落_金丹", "金丹", 2},
        {"掉落_树苗", "树苗", 5},         {"掉落_苹果", "苹果", 5},         {"掉落_石头种子", "石头种子", 5},
        {"掉落_玉米种子", "玉米种子", 5}, {"掉落_玉米", "玉米", 5},         {"掉落_肉", "肉", 5},
        {"掉落_货币", "货币", 10},        {"掉落_普通宝箱", "普通宝箱", 3},
    };
    return 表;
}

void 确保已创建() {
    // Drops are laid round a felled tree or broken stone, never inside a building, a chest, a trunk,
    // a rock or a crop.
    掉落环::阻挡层 = 层::位(层::建筑层) | 层::位(层::宝箱层) | 层::位(层::资源层) | 层::位(层::作物层);
    掉落环::地面层 = 层::位(层::地面层);
    if (资源("世界/大树")) return;
    for (const auto& 配置 : 拾取物表())
        创建拾取物(配置);
    创建大树();
    创建岩石();
    创建拾取按钮();
    创建获得提示文本();
}

平台::Object* 大树() {
    return 资源("世界/大树");
}
平台::Object* 岩石() {
    return 资源("世界/岩石");
}
平台::Object* 拾取物(const std::string& 模板名) {
    return 资源("掉落物/" + 模板名);
}
平台::Object* 拾取按钮() {
    return 资源("界面/拾取按钮");
}
平台::Object* 获得提示文本() {
    return 资源("界面/获得提示文本");
}

} // namespace 内容::世界模板
