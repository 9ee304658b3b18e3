#include "脚本/建造系统/建造系统.h"

#include <cmath>

#include "平台/Log.h"
#include "平台/MathUtil.h"
#include "平台/Preferences.h"
#include "平台/Uuid.h"
#include "平台/input/Input.h"
#include "平台/physics/Collider.h"
#include "平台/render/Camera.h"
#include "平台/render/Renderer.h"
#include "平台/ui/Text.h"
#include "平台/ui/UiSystem.h"
#include "背包脚本/宝箱.h"
#include "背包脚本/背包.h"
#include "脚本/UI/游戏场景UI.h"
#include "脚本/存储/数据链接.h"
#include "脚本/存储/新游戏.h"
#include "脚本/建造系统/建筑物管理器.h"
#include "脚本/种植/种植.h"
#include "火堆.h"

namespace {

// The game's own components are the scripts a preview switches off; the engine's (renderers,
// lights, bodies) keep drawing it. Colliders are switched off too.
bool 是脚本或碰撞体(const 平台::Component& 组件) {
    if (dynamic_cast<const 平台::Collider*>(&组件)) return true;
    // The namespace in the type name separates engine from game components, so a game script
    // declared inside 平台 would keep running in the preview.
    return !组件.type_name().starts_with("平台::");
}

std::string 建造按钮文本(const 平台::Object* 按钮) {
    auto* 名称 = 按钮 ? 按钮->find_child("名称") : nullptr;
    auto* 文本 = 名称 ? 名称->get_component<平台::Text>() : nullptr;
    return 文本 ? 文本->text() : std::string();
}

void 显示(const 平台::Handle<平台::Object>& 对象, bool 是) {
    if (对象) 对象->set_active(是);
}

// How far the placement box reaches above and below the building: more than the height two
// buildings sharing ground can be snapped apart on the steepest slope. (A far taller box loses the
// precision of the overlap test at its thin sides.)
constexpr float k上下余量 = 3.0f;

void 显示(const 平台::Handle<平台::Button>& 按钮, bool 是) {
    if (按钮) 按钮->object().set_active(是);
}

} // namespace

// ---------------------------------------------------------------- hooks

void 建造系统::on_create() {
    if (单列 && 单列.get() != this) 平台::Log::info("可以");
    平台::claim_single(单列, this);
}

void 建造系统::on_start() {
    显示(建造按钮, false);
    // The handlers capture a handle instead of this, so a click that arrives after the system is
    // gone does nothing.
    auto 绑定 = [自身 = self()](const 平台::Handle<平台::Button>& 按钮, void (建造系统::*处理)()) {
        if (!按钮) return;
        按钮->add_click_handler([自身, 处理] {
            if (auto* s = 自身.get()) (s->*处理)();
        });
    };
    绑定(确认建造按钮, &建造系统::确认放置);
    绑定(确认种植按钮, &建造系统::确认种植);
    绑定(取消建造按钮, &建造系统::取消建造);
}

void 建造系统::on_frame() {
    if (正在建造) 更新预览建筑位置();
}

// ---------------------------------------------------------------- starting

bool 建造系统::可以开始建造(const 物品数据& 数据) const {
    if (正在建造 || 当前预览建筑) return false;
    const auto 索引 = 数据.建筑物的索引;
    if (索引 < 0 || static_cast<std::size_t>(索引) >= 建筑预制体.size() || !建筑预制体[索引]) {
        平台::Log::warn("建筑物的索引超出范围：" + 数据.名称 + "（" + std::to_string(索引) + "）");
        return false;
    }
    return true;
}

bool 建造系统::开始建造(std::shared_ptr<const 物品数据> 数据) {
    if (!数据 || !可以开始建造(*数据)) return false;
    显示(建造按钮, true);
    const bool 种植 = 数据->类型 == 物品类型::可种植;
    显示(确认种植按钮, 种植);
    显示(确认建造按钮, !种植);

    const auto* 模板 = 建筑预制体[数据->建筑物的索引].get();
    auto* 预览 = 平台::engine().instantiate(模板, 模板->local_position(), 模板->local_rotation());
    当前预览建筑 = 平台::Handle<平台::Object>(预览);
    // The colours must be saved before the next frame tints the preview, or the tint itself would
    // be restored on placing.
    保存原始颜色(*预览);
    禁用脚本和碰撞体(*预览);
    正在建造 = true;
    平台::Log::info("进入建造模式！");
    return true;
}

// ---------------------------------------------------------------- the preview

void 建造系统::更新预览建筑位置() {
    auto* 预览 = 当前预览建筑.get();
    if (!预览) {
        隐藏格线();
        return;
    }
    // A pointer over the build panel (or any other UI) leaves the preview where it is. On a phone
    // the test asks for the first touch, and without one there is nothing over the UI.
    if (!平台::UiSystem::get().pointer_over_ui()) {
        if (auto* 摄像机 = 平台::Camera::main()) {
            const auto 射线 = 摄像机->screen_point_to_ray(平台::Input::get().mouse_position());
            if (auto 命中 = 平台::Physics::get().raycast(射线.origin, 射线.direction,
                                                         平台::Physics::kUnlimited, 可建造层)) {
                const 平台::Vec3 点 = 对齐到网格(命中->point);
                预览->set_position(点);
                设置预览建筑颜色(*预览, 检测建筑是否可以放置(点) ? 可放置颜色 : 不可放置颜色);
            }
        }
    }
    if (预览->name() == "树(Clone)") 预览->set_local_scale(平台::Vec3(0.03f));
    if (预览->name() == "石头(Clone)") 预览->set_local_scale(平台::Vec3(0.1f));
    // The grid stays with the preview wherever it stands, also before the pointer first finds ground.
    if (auto* 线 = 格线.get()) 线->显示在(预览->position(), 网格大小);
}

平台::Vec3 建造系统::对齐到网格(平台::Vec3 位置) const {
    // A grid of no size cannot be snapped to: the point stays as it is.
    if (!(网格大小 > 0.0f) || !std::isfinite(网格大小)) return 位置;
    auto 对齐 = [&](float v) {
        // With a grid size of 2, 5 becomes 2.5, rounds to 2 and lands on 4, while 7 becomes 3.5,
        // rounds to 4 and lands on 8.
        return static_cast<float>(平台::MathUtil::round_half_even(v / 网格大小)) * 网格大小;
    };
    return {对齐(位置.x), 对齐(位置.y), 对齐(位置.z)};
}

bool 建造系统::检测建筑是否可以放置(平台::Vec3 位置) const {
    auto* 预览 = 当前预览建筑.get();
    if (!预览) return false;
    // The box stands over the collider's own centre, not the pivot at its base: from the pivot it
    // would test only the lower part of the building. Heights are snapped to the grid, so on a slope
    // two buildings on the same ground can stand a cell apart in height; the box therefore reaches
    // well above and below, and anything tagged as a building on the footprint is in the way.
    平台::Vec3 中心 = 位置;
    平台::Vec3 半尺寸(0.0f);
    if (auto* 碰撞体 = 预览->get_component<平台::Collider>()) {
        // The world box is axis-aligned already (a turned preview gives the box around it).
        const auto 盒 = 碰撞体->world_bounds();
        中心 += 盒.center() - 预览->position();
        半尺寸 = 盒.size() * (1.0f - 检测偏移) * 0.5f;
        半尺寸.y = 盒.size().y * 0.5f;
    } else {
        平台::Log::warn("预览建筑没有碰撞体，只检测放置点：" + 预览->name());
    }
    半尺寸.y += k上下余量;
    const auto 碰到 =
        平台::Physics::get().overlap_box(中心, 半尺寸, 平台::Quat(1, 0, 0, 0), 平台::kAllLayers, true);
    for (auto* 碰撞体 : 碰到) {
        auto& 对象 = 碰撞体->object();
        if (&对象 == 预览 || 对象.is_descendant_of(预览)) continue;
        if (对象.tag() == "建筑物") return false;
    }
    return true;
}

void 建造系统::设置预览建筑颜色(平台::Object& 对象, 平台::Vec4 颜色) {
    for (auto* 渲染 : 对象.get_components_in_children<平台::Renderer>(true))
        渲染->set_color(颜色);
}

void 建造系统::保存原始颜色(平台::Object& 对象) {
    const auto 渲染器 = 对象.get_components_in_children<平台::Renderer>(true);
    if (渲染器.empty()) {
        平台::Log::info("没有找到 Renderer 组件，跳过保存原始颜色");
        return;
    }
    原始颜色.clear();
    原始材质.clear();
    // Both lists get one entry per renderer, in traversal order, because 恢复原始颜色 matches them by
    // index. That is why a renderer without the colour property still stores white, and one that
    // owns its material stores null and later gets only its colour back.
    for (auto* 渲染 : 渲染器) {
        if (渲染->has_color(平台::Material::kMainColor)) {
            原始颜色.push_back(渲染->get_color(平台::Material::kMainColor));
        } else {
            平台::Log::warn("材质 " + 渲染->material_name() + " 不支持 _Color 属性，跳过");
            原始颜色.emplace_back(1.0f, 1.0f, 1.0f, 1.0f);
        }
        原始材质.push_back(渲染->owns_material() ? nullptr : 渲染->shared_material());
    }
}

void 建造系统::恢复原始颜色(平台::Object& 对象) {
    const auto 渲染器 = 对象.get_components_in_children<平台::Renderer>(true);
    for (std::size_t i = 0; i < 渲染器.size() && i < 原始颜色.size(); ++i) {
        auto* 渲染 = 渲染器[i];
        const auto& 原材质 = i < 原始材质.size() ? 原始材质[i] : nullptr;
        // The tinted copy goes; the renderer shares its kind's material again, which has that colour.
        if (原材质 && 原材质->get_color(平台::Material::kMainColor) == 原始颜色[i])
            渲染->set_shared_material(原材质);
        else
            渲染->set_color(原始颜色[i]);
    }
}

void 建造系统::禁用脚本和碰撞体(平台::Object& 对象) {
    已禁用.clear();
    // An explicit stack walks the whole subtree, so scripts and colliders on nested children are
    // switched off too.
    std::vector<平台::Object*> 栈{&对象};
    while (!栈.empty()) {
        auto* o = 栈.back();
        栈.pop_back();
        for (const auto& 组件 : o->components())
            if (组件->enabled() && 是脚本或碰撞体(*组件)) {
                组件->set_enabled(false);
                已禁用.emplace_back(组件);
            }
        for (const auto& 子 : o->children())
            栈.push_back(子.get());
    }
}

void 建造系统::启用脚本和碰撞体(平台::Object&) {
    // Works from the recorded list, not from the object passed in; a component destroyed in the
    // meantime reads as none and is skipped.
    for (auto& 组件 : 已禁用)
        if (auto* c = 组件.get()) c->set_enabled(true);
    已禁用.clear();
}

// ---------------------------------------------------------------- ending

void 建造系统::恢复摄像机灵敏度() {
    if (auto* 新游戏实例 = 新游戏::单列.get())
        新游戏实例->旋转灵敏度 = 平台::Preferences::get_float("摄像机灵敏度", 1.0f);
}

void 建造系统::显示背包窗口() {
    auto* 界面 = 游戏场景ui.get();
    auto* 背包对象 = 界面 && 界面->背包 ? 界面->背包.get() : nullptr;
    auto* 窗口 = 背包对象 ? 背包对象->find_child("背包的子级") : nullptr;
    if (窗口)
        窗口->set_active(true);
    else
        平台::Log::warn("建造系统没有找到背包的子级");
}

void 建造系统::隐藏格线() {
    if (auto* 线 = 格线.get()) 线->隐藏();
}

void 建造系统::结束建造(平台::Object& 对象) {
    显示(建造按钮, false);
    隐藏格线();
    启用脚本和碰撞体(对象);
    恢复原始颜色(对象);
    正在建造 = false;
}

void 建造系统::确认放置() {
    auto* 预览 = 当前预览建筑.get();
    if (!预览) return;
    if (!检测建筑是否可以放置(预览->position())) {
        平台::Log::info("无法放置建筑，位置被占用！");
        return;
    }
    恢复摄像机灵敏度();
    const std::string ID = 平台::Uuid::v4();
    if (auto* 箱 = 预览->get_component<宝箱>()) 箱->唯一ID = ID;
    if (auto* 火 = 预览->get_component<火堆>()) 火->火堆ID = ID;
    if (auto* 管理器 = 建筑物管理器::单列.get()) {
        管理器->建筑物数据.emplace_back(预览->position(), 预览->name(), ID, 300.0f, 预览);
        管理器->记下变化();
    } else
        平台::Log::warn("没有建筑物管理器，这个建筑不会被保存：" + 预览->name());
    结束建造(*预览);
    平台::Log::info("建筑已放置！");
    当前预览建筑.reset();
    显示背包窗口();
}

void 建造系统::确认种植() {
    auto* 预览 = 当前预览建筑.get();
    if (!预览) return;
    if (!检测建筑是否可以放置(预览->position())) {
        平台::Log::info("无法放置建筑，位置被占用！");
        return;
    }
    恢复摄像机灵敏度();
    const std::string& 名称 = 预览->name();
    float 缩放 = 0.0f;
    if (名称 == "玉米苗(Clone)") 缩放 = 0.3f;
    if (名称 == "树(Clone)") 缩放 = 0.03f;
    if (名称 == "石头(Clone)") 缩放 = 0.1f;
    if (缩放 > 0.0f) {
        预览->set_local_scale(平台::Vec3(缩放));
        // Every kind's record starts at 0.3; the first growth step gives trees and stones that scale.
        if (auto* 管理器 = 种植::单列.get()) {
            种植信息 信息(预览->position(), 名称, 平台::Vec3(种植::初始缩放));
            信息.自己 = 平台::Handle<平台::Object>(预览);
            管理器->种植列表.push_back(std::move(信息));
            管理器->记下变化();
        } else {
            平台::Log::warn("没有种植管理器，作物不会被保存：" + 名称);
        }
    }
    结束建造(*预览);
    当前预览建筑.reset();
    显示背包窗口();
}

void 建造系统::取消建造() {
    if (!正在建造 && !当前预览建筑) return;
    const std::string 名称 = 建造按钮文本(建造按钮.get());
    auto* 链接 = 数据链接::单列.get();
    auto* 背包对象 = 链接 ? 链接->背包.get() : nullptr;
    const bool 有此物品 = 背包对象 && 背包对象->获取物品数据(名称);
    // The item goes back only if it fits; otherwise build mode stays, and the player may still place.
    if (有此物品 && !背包对象->能放入(名称, 1)) {
        链接->显示提示("背包已满，无法添加物品！");
        return;
    }
    恢复摄像机灵敏度();
    显示(建造按钮, false);
    if (有此物品)
        背包对象->添加物品(名称, 1);
    else
        平台::Log::warn("取消建造：没有可以退还的物品“" + 名称 + "”");
    if (auto* 预览 = 当前预览建筑.get()) 平台::engine().destroy(预览);
    当前预览建筑.reset();
    正在建造 = false;
    已禁用.clear();
    隐藏格线();
    显示背包窗口();
}

void 建造系统::离开前退还() {
    if (!正在建造 && !当前预览建筑) return;
    取消建造();
    // 取消建造 returns nothing; build mode still being on is the sign that it refused because the
    // backpack was full.
    if (正在建造)
        平台::Log::warn("离开时背包已满，正在建造的物品没能放回背包：" + 建造按钮文本(建造按钮.get()));
}
