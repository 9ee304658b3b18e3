#include "内容/游戏场景构建.h"

#include <cstdlib>
#include <string>

#include "内容/世界模板.h"
#include "内容/建筑模板.h"
#include "内容/生物模板.h"
#include "内容/声音.h"
#include "内容/层.h"
#include "全局UI音效管理.h"
#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/audio/AudioSource.h"
#include "平台/nav/Navigation.h"
#include "平台/physics/BoxCollider.h"
#include "平台/render/Material.h"
#include "平台/render/Renderer.h"
#include "平台/terrain/Terrain.h"
#include "平台/terrain/TerrainGenerator.h"
#include "平台/ui/Image.h"
#include "平台/ui/RectMask.h"
#include "平台/ui/RectTransform.h"
#include "平台/ui/ScrollRect.h"
#include "平台/ui/VerticalLayoutGroup.h"
#include "游戏场景音效管理.h"
#include "脚本/地图/树木生成.h"
#include "脚本/地图/生成/石头生成.h"
#include "脚本/地图生成.h"
#include "脚本/存储/数据链接.h"
#include "脚本/时间与季节系统/时间与季节系统.h"
#include "脚本/脚本优化/对象池.h"
#include "音效表.h"

namespace 内容 {
namespace {

constexpr std::uint32_t 地形种子 = 20240521u;
constexpr int 树木数量 = 800;
constexpr int 石头数量 = 400;

// LINYE_WORLD_SCALE=stress scatters the stress world of the performance figures (2000 trees and
// 2000 stones) instead of the content's counts.
bool 压力世界() {
    const char* 值 = std::getenv("LINYE_WORLD_SCALE");
    if (!值 || !*值) return false;
    if (std::string(值) == "stress") return true;
    平台::Log::warn(std::string("LINYE_WORLD_SCALE 的值无效（应为 stress）：") + 值);
    return false;
}

// Bakes the navigation mesh over the terrain once the scene's objects exist (creatures walk on it).
class 导航烘焙 : public 平台::Behaviour<导航烘焙> {
  public:
    void on_start() override {
        auto& 导航 = 平台::Navigation::get();
        // Half-metre cells in small tiles are plenty for creatures on rolling hills and keep the
        // 500 × 500 bake short.
        导航.settings().cell_size = 0.5f;
        导航.settings().tile_size = 48;
        if (!导航.bake()) 平台::Log::error("导航网格烘焙失败");
    }
};

// The pickup list stays shown once a pickup has offered a button; its frame draws only while a
// button is in it, so an empty list leaves no panel at the screen's edge.
class 拾取列表外框 : public 平台::Behaviour<拾取列表外框> {
  public:
    平台::Handle<平台::Image> 外框;
    平台::Handle<平台::Object> 格子;

    void on_after_frame() override {
        if (!外框 || !格子) return;
        bool 有按钮 = false;
        for (const auto& 子 : 格子->children())
            if (子->active_self()) 有按钮 = true;
        外框->set_enabled(有按钮);
    }
};

平台::TerrainGenerator::Settings 地形设置() {
    平台::TerrainGenerator::Settings s;
    s.position = {-250.0f, 0.0f, -250.0f};
    s.size = {500.0f, 40.0f, 500.0f};
    s.resolution = 257;
    s.frequency = 1.0f / 128.0f;
    // A new game starts at the origin: flat ground at height 0 there, the hills rising around it.
    s.flat_radius = 15.0f;
    s.flat_blend = 40.0f;
    s.flat_height = 0.0f;
    return s;
}

} // namespace

平台::Terrain* 构建地形画面() {
    auto& 引擎 = 平台::engine();
    auto* 地形对象 = 引擎.create("地形");
    地形对象->set_layer(层::地面层);
    auto* 地形 = 地形对象->add_component<平台::Terrain>();
    平台::TerrainGenerator(地形种子, 地形设置()).apply(*地形);
    // The spawn area lies at the terrain's lowest height, which would draw it as beach: this land
    // has no shore. The hills around it are steep, so rock shows only on the steepest faces;
    // otherwise a grey wall would hide the sky from the spawn.
    地形->colours.sand_height = -1.0f;
    地形->colours.rock_slope = 50.0f;
    // A new game starts in spring: the clock recolours the grass only when it shows another season.
    地形->colours.grass = 时间与季节系统::季节草色[0];
    地形->colours.grass_high = 时间与季节系统::季节高草色[0];
    地形->colours.high_from = 0.25f;
    地形->colours.rock = {0.50f, 0.47f, 0.43f, 1.0f};
    地形->colours.speckle = 0.06f;
    // Drawn in chunks with coarser far levels, so the view culls and thins the ground like the rest.
    地形->add_chunk_renderers(平台::Material::make("地形"));
    return 地形;
}

namespace {

平台::Terrain* 构建地形() {
    auto* 地形 = 构建地形画面();
    auto* 地形对象 = &地形->object();
    auto& 引擎 = 平台::engine();
    地形对象->add_component<地图生成>();
    地形对象->add_component<导航烘焙>();

    // Nothing else stops the player at the edge.
    auto* 墙 = 引擎.create("边界墙");
    const 平台::Vec3 尺寸 = 地形->size();
    const 平台::Vec3 角 = 地形对象->position();
    const 平台::Vec3 中 = 角 + 平台::Vec3(尺寸.x * 0.5f, 尺寸.y * 0.5f, 尺寸.z * 0.5f);
    struct 面 {
        平台::Vec3 位置, 大小;
    };
    const 面 四面[4] = {
        {{角.x - 0.5f, 中.y, 中.z}, {1.0f, 尺寸.y * 2.0f, 尺寸.z}},
        {{角.x + 尺寸.x + 0.5f, 中.y, 中.z}, {1.0f, 尺寸.y * 2.0f, 尺寸.z}},
        {{中.x, 中.y, 角.z - 0.5f}, {尺寸.x, 尺寸.y * 2.0f, 1.0f}},
        {{中.x, 中.y, 角.z + 尺寸.z + 0.5f}, {尺寸.x, 尺寸.y * 2.0f, 1.0f}},
    };
    for (const auto& f : 四面) {
        auto* w = 引擎.create("墙", 墙);
        w->set_layer(层::地面层);
        w->set_position(f.位置);
        w->add_component<平台::BoxCollider>()->set_size(f.大小);
    }
    return 地形;
}

// Wider than a canopy (1.6 m) plus the camera's orbit (5 m): the first view is open from any side.
constexpr float 出生空地半径 = 7.0f;

void 构建生成器(平台::Terrain* 地形) {
    auto& 引擎 = 平台::engine();
    auto* 树木 = 引擎.create("树木生成")->add_component<树木生成>();
    树木->地形 = 平台::Handle<平台::Terrain>(地形);
    树木->预制体 = 平台::Handle<平台::Object>(世界模板::大树());
    树木->父物体 = 平台::Handle<平台::Object>(引擎.create("树木父物体"));
    树木->生成数量 = 压力世界() ? 2000 : 树木数量;
    树木->出生空地半径 = 出生空地半径;

    auto* 石头 = 引擎.create("石头生成")->add_component<石头生成>();
    石头->地形 = 平台::Handle<平台::Terrain>(地形);
    石头->预制体 = 平台::Handle<平台::Object>(世界模板::岩石());
    石头->父物体 = 平台::Handle<平台::Object>(引擎.create("石头父物体"));
    石头->生成数量 = 压力世界() ? 2000 : 石头数量;
    石头->出生空地半径 = 出生空地半径;
}

void 构建对象池() {
    auto* 池 = 平台::engine().create("对象池")->add_component<对象池>();
    池->获得提示文本预制体 = 平台::Handle<平台::Text>(世界模板::获得提示文本()->get_component<平台::Text>());
    池->按钮预制体 = 平台::Handle<平台::Button>(世界模板::拾取按钮()->get_component<平台::Button>());
    for (const auto& 配置 : 世界模板::拾取物表())
        池->所有池配置.push_back(
            {平台::Handle<平台::Object>(世界模板::拾取物(配置.模板名)), 配置.池初始数量});
    // The pooled creatures (the boss is instantiated directly), and the tower's bullet.
    生物模板::确保已创建();
    for (const auto& 配置 : 生物模板::池配置表())
        池->所有池配置.push_back({平台::Handle<平台::Object>(生物模板::模板(配置.模板名)), 配置.池初始数量});
    池->所有池配置.push_back({平台::Handle<平台::Object>(建筑模板::木塔子弹()), 10});
}

平台::Handle<平台::AudioSource> 新音源(平台::Object* 对象) {
    return 平台::Handle<平台::AudioSource>(对象->add_component<平台::AudioSource>());
}

void 构建音效() {
    auto& 引擎 = 平台::engine();
    auto* 界面 = 引擎.create("全局UI音效管理");
    auto* 界面音效 = 界面->add_component<全局UI音效管理>();
    界面音效->主音效 = {新音源(界面)};
    界面音效->音效列表 = {声音::点击()};

    auto* 世界 = 引擎.create("游戏场景音效管理");
    auto* 世界音效 = 世界->add_component<游戏场景音效管理>();
    世界音效->主音效.resize(音效表::世界音源数量);
    for (auto& 源 : 世界音效->主音效)
        源 = 新音源(世界);
    // Each clip at the number its callers play it by.
    auto& 列表 = 世界音效->音效列表;
    列表.resize(音效表::世界音效数量);
    列表[音效表::挥砍] = 声音::挥砍();
    列表[音效表::敲击] = 声音::敲击();
    列表[音效表::生物攻击] = 声音::生物攻击();
    列表[音效表::发射] = 声音::发射();
    列表[音效表::拒绝] = 声音::拒绝();
    列表[音效表::拾取] = 声音::拾取();
    列表[音效表::受伤] = 声音::受伤();
    列表[音效表::落空] = 声音::落空();
    世界音效->反馈音源 = 新音源(世界);
}

// The HUD's pickup list and toast parent. The rest of the HUD is built in 游戏场景_HUD.cpp.
void 构建拾取列表与提示父物体(游戏场景上下文& 上下文) {
    auto& 引擎 = 平台::engine();
    auto* 列表 = 引擎.create("物品显示", 上下文.画布);
    列表->set_tag("物品显示");
    列表->set_layer(层::界面层);
    auto& 列表框 = 平台::RectTransform::of(*列表);
    列表框.set_anchors({1.0f, 0.5f}, {1.0f, 0.5f});
    列表框.set_pivot({1.0f, 0.5f});
    列表框.set_size({280.0f, 360.0f});
    列表框.set_anchored_position({-40.0f, 0.0f});
    auto* 背景 = 引擎.create("背景", 列表);
    auto& 背景框 = 平台::RectTransform::of(*背景);
    背景框.set_anchors({0.0f, 0.0f}, {1.0f, 1.0f});
    背景框.set_size_delta({0.0f, 0.0f});
    // A new element reads its unset place as an offset from a non-centred parent pivot: set it.
    背景框.set_anchored_position({0.0f, 0.0f});
    auto* 外框 = 背景->add_component<平台::Image>();
    外框->set_color({0.0f, 0.0f, 0.0f, 0.35f});
    外框->set_enabled(false);
    // Four felled trees drop more buttons than the frame holds: the frame is a scroll view, so
    // every button can be brought into view by dragging the list or turning the wheel over it.
    背景->add_component<平台::RectMask>();
    auto* 滚动 = 背景->add_component<平台::ScrollRect>();
    auto* 格子 = 引擎.create("格子", 背景);
    auto& 格子框 = 平台::RectTransform::of(*格子);
    格子框.set_size_delta({0.0f, 0.0f});
    auto* 布局 = 格子->add_component<平台::VerticalLayoutGroup>();
    布局->set_spacing(8.0f);
    布局->set_padding({10.0f, 10.0f, 10.0f, 10.0f});
    布局->set_fit_height(true);
    滚动->set_content(&格子框);
    滚动->set_wheel_step(72.0f); // one button and its gap per notch
    // A thin bar in the right margin shows where the visible part lies.
    auto* 滚动条 = 引擎.create("滚动条", 背景);
    auto& 滚动条框 = 平台::RectTransform::of(*滚动条);
    滚动条框.set_anchors({1.0f, 0.0f}, {1.0f, 1.0f});
    滚动条框.set_pivot({1.0f, 0.5f});
    滚动条框.set_size_delta({5.0f, -8.0f});
    滚动条框.set_anchored_position({-2.0f, 0.0f});
    auto* 滑块 = 引擎.create("滑块", 滚动条);
    auto* 滑块图 = 滑块->add_component<平台::Image>();
    滑块图->set_color({1.0f, 1.0f, 1.0f, 0.6f});
    滑块图->set_pointer_target(false);
    滚动->set_indicator(&平台::RectTransform::of(*滑块));
    auto* 外框开关 = 列表->add_component<拾取列表外框>();
    外框开关->外框 = 平台::Handle<平台::Image>(外框);
    外框开关->格子 = 平台::Handle<平台::Object>(格子);

    auto* 提示父物体 = 引擎.create("获得提示父物体", 上下文.画布);
    提示父物体->set_tag("获得物品提示父物体");
    提示父物体->set_layer(层::界面层);
    auto& 提示框 = 平台::RectTransform::of(*提示父物体);
    提示框.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    提示框.set_size({400.0f, 60.0f});
    if (上下文.链接) 上下文.链接->对象池的显示父级 = 平台::Handle<平台::Object>(提示父物体);
}

} // namespace

// The game scene's terrain, spawners, pool and world sounds.
void 构建世界(游戏场景上下文& 上下文) {
    世界模板::确保已创建();
    auto* 地形 = 构建地形();
    构建对象池();
    构建生成器(地形);
    构建音效();
    构建拾取列表与提示父物体(上下文);
}

} // namespace 内容
