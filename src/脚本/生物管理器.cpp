#include "脚本/生物管理器.h"

#include "平台/Log.h"
#include "平台/Preferences.h"
#include "平台/Random.h"
#include "平台/Time.h"
#include "平台/nav/Navigation.h"
#include "脚本/存储/数据链接.h"
#include "脚本/手机操控/手机摄像机控制.h"
#include "脚本/时间与季节系统/时间与季节系统.h"
#include "脚本/脚本优化/对象池.h"

namespace {
// Draws of a spawn point before a refresh gives up for this interval. The steep flanks round the
// home clearing have no mesh; elsewhere nearly every draw finds it.
constexpr int k生成点抽取次数 = 10;
// How far a drawn point may lie from the mesh and still be taken (the nearest mesh point is used).
constexpr float k贴网距离 = 2.0f;
} // namespace

void 生物管理器::on_start() {
    是否已经出现.assign(BOSS.size(), false);
    上次生成时间 = 平台::Time::time();
    start_routine(延迟());
}

平台::Routine 生物管理器::延迟() {
    while (!玩家) {
        if (auto* o = 平台::engine().find_by_tag("玩家")) 玩家 = 平台::Handle<平台::Object>(o);
        if (玩家) break;
        co_await 平台::NextFrame();
    }
}

void 生物管理器::on_frame() {
    auto* 钟 = 时间.get();
    auto* 链接 = 数据链接::单列.get();
    if (!钟 || !链接) {
        if (!报告过缺少时钟) 平台::Log::error("生物管理器缺少时钟或数据链接，不生成生物");
        报告过缺少时钟 = true;
        return;
    }
    // Until the player is found there is no spawn point.
    if (!玩家) return;
    const int h = 钟->小时;
    if (h >= 7 && h <= 18) {
        if (!是否可以出敌人) {
            链接->主动生物已经刷新的数量 = 0;
            是否可以出敌人 = true;
        }
        if (链接->中立生物当前数量 < 链接->中立生物最大数量) 中立生物刷新();
    } else if (h == 6 || h == 19) {
        // Dawn and dusk bring nobody.
    } else if (链接->主动生物当前数量 < 链接->主动生物最大数量) {
        主动生物刷新();
    }
    BOSS刷新(0);
}

平台::Object* 生物管理器::从池生成(const 平台::Handle<平台::Object>& 模板, 平台::Vec3 位置) {
    auto* 池 = 对象池::单列.get();
    if (!池) {
        平台::Log::warn("没有对象池，生物无法生成");
        return nullptr;
    }
    auto* o = 池->获取对象(模板.get(), 位置, 平台::Quat(1, 0, 0, 0));
    if (o) o->set_parent(中立生物父物体.get(), true);
    return o;
}

void 生物管理器::中立生物刷新() {
    auto& 链接 = *数据链接::单列;
    if (平台::Time::time() - 上次生成时间 < 生物生成间隔) return;
    const int c = 链接.中立生物当前数量;
    生物生成间隔 = c >= 15 && c < 链接.中立生物最大数量 ? 30.0f : 10.0f;
    上次生成时间 = 平台::Time::time();
    const auto p = 网格上的生成点();
    if (中立生物.empty() || !p) return;
    const int i = 平台::Random::range_int(0, static_cast<int>(中立生物.size()));
    // The counter follows the living creatures: it rises only for a creature that came.
    if (从池生成(中立生物[static_cast<std::size_t>(i)], *p)) 链接.中立生物当前数量 += 1;
}

void 生物管理器::主动生物刷新() {
    auto& 链接 = *数据链接::单列;
    if (平台::Time::time() - 上次生成时间 < 生物生成间隔) return;
    const auto p = 网格上的生成点();
    const auto& 钟 = *时间;
    if (钟.年 >= 1 && 钟.月 <= 3 && 钟.日 <= 2) {
        // The early window: a few of the first kind on the first two nights of the year's first months.
        if (是否可以出敌人) {
            链接.主动生物最大数量 = 3;
            if (auto* o = 主动生物.empty() || !p ? nullptr : 从池生成(主动生物.front(), *p)) {
                链接.主动生物当前数量 += 1;
                链接.主动生物已经刷新的数量 += 1;
                if (主动生物出现) 主动生物出现(*o);
            }
            if (链接.主动生物已经刷新的数量 >= 链接.主动生物最大数量) {
                是否可以出敌人 = false;
                平台::Log::info("已达到最大数量，不能再生成敌人");
            }
        }
    } else {
        // Every other night: one of any hostile kind per interval, up to the maximum the frame step
        // already checked.
        生物生成间隔 = 30.0f;
        if (!主动生物.empty() && p) {
            const int i = 平台::Random::range_int(0, static_cast<int>(主动生物.size()));
            if (auto* o = 从池生成(主动生物[static_cast<std::size_t>(i)], *p)) {
                链接.主动生物当前数量 += 1;
                if (主动生物出现) 主动生物出现(*o);
            }
        }
    }
    上次生成时间 = 平台::Time::time();
}

void 生物管理器::BOSS刷新(int 索引) {
    if (平台::Preferences::get_string("是否击败", "没有") != "没有") return;
    if (索引 < 0 || static_cast<std::size_t>(索引) >= BOSS.size() ||
        static_cast<std::size_t>(索引) >= 是否已经出现.size())
        return;
    if (是否已经出现[static_cast<std::size_t>(索引)]) return;
    const auto& 钟 = *时间;
    // Each counter on its own: 13:00 or later, on the 4th or a later day, of March or later.
    if (钟.年 < 1 || 钟.月 < 3 || 钟.日 < 4 || 钟.小时 < 13) return;
    // No ground with a mesh around the player this frame: the boss tries again the next one.
    const auto p = 网格上的生成点();
    if (!p) return;
    if (auto* 模板 = BOSS[static_cast<std::size_t>(索引)].get()) {
        平台::engine().instantiate(模板, *p, 平台::Quat(1, 0, 0, 0), 中立生物父物体.get());
        平台::Log::info("BOSS出现了：" + 模板->name());
    } else {
        平台::Log::warn("BOSS模板缺失，BOSS不会出现");
    }
    auto* 摄像机 = 平台::engine().find_by_name("摄像机");
    if (auto* 控制 = 摄像机 ? 摄像机->get_component<手机摄像机控制>() : nullptr)
        控制->开始抖动();
    else
        平台::Log::warn("没有找到摄像机，BOSS出现时不抖动");
    是否已经出现[static_cast<std::size_t>(索引)] = true;
}

平台::Vec3 生物管理器::获取家周围的随机位置() {
    const float dx = 平台::Random::range_float(-生成半径, 生成半径);
    const float dz = 平台::Random::range_float(-生成半径, 生成半径);
    const 平台::Vec3 o = 玩家 ? 玩家->position() : 平台::Vec3(0.0f);
    const float x = o.x + dx;
    const float z = o.z + dz;
    // Measured from the terrain's own base: the game's terrain lies at height 0.
    const float y = 地形 ? 地形->sample_height(x, z) : o.y;
    return {x, y, z};
}

std::optional<平台::Vec3> 生物管理器::网格上的生成点() {
    // A creature put down off the mesh could never walk: its agent would stand for good.
    auto& 导航 = 平台::Navigation::get();
    if (导航.baked())
        for (int i = 0; i < k生成点抽取次数; ++i)
            if (auto 点 = 导航.nearest_point(获取家周围的随机位置(), k贴网距离)) return 点;
    if (!报告过没有生成点) 平台::Log::warn("玩家周围找不到有导航网格的生成点，这次不生成生物");
    报告过没有生成点 = true;
    return std::nullopt;
}
