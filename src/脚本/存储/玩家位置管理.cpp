#include "脚本/存储/玩家位置管理.h"

#include <cmath>

#include "平台/BackgroundWriter.h"
#include "平台/Log.h"
#include "平台/Resources.h"
#include "平台/Serializer.h"
#include "平台/Storage.h"
#include "脚本/存储/存档文件.h"
#include "脚本/存储/存档集合.h"
#include "脚本/存储/存档批次.h"
#include "脚本/存储/存档提交.h"
#include "脚本/存储/数据.h"
#include "脚本/存储/新游戏.h"

namespace {
// A character that fell out of the world comes back from above.
constexpr float k坠落高度 = -5.0f;
constexpr float k重生高度 = 20.0f;
// How far past the terrain's edges, and above its highest ground, a saved position may lie. The
// walls stand at the edges, and no jump reaches that high.
constexpr float k水平余量 = 5.0f;
constexpr float k高度余量 = 100.0f;

bool 有限(平台::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

std::string 玩家位置管理::文件路径() const {
    return 平台::Storage::join(平台::Storage::save_dir(), 文件名);
}

void 玩家位置管理::on_start() {
    const bool 是否有存档 = 新游戏::单列 && 新游戏::单列->是否有存档;
    // The first start of the game scene: the save set is checked (and, when damaged, restored as a
    // whole) before any part of the game reads it.
    if (是否有存档) 存档集合::继续前检查();
    平台::Object* 模板 = 平台::Resources::load(角色资源路径);
    if (!模板) {
        // Nothing to follow or control without it; say so once instead of leaving a silent scene.
        平台::Log::error("找不到角色资源：" + 角色资源路径);
        return;
    }
    if (!地形) 地形 = 平台::Handle<平台::Terrain>(平台::engine().find_component<平台::Terrain>());
    平台::Vec3 出生点{0.0f};
    if (是否有存档) {
        出生点 = 读取玩家位置();
        // Far off the ground the character would fall for good, and be saved so every frame.
        if (!在地形范围内(出生点)) {
            平台::Log::warn("保存的玩家位置超出地形范围，从出生点开始");
            出生点 = 平台::Vec3(0.0f);
        }
        if (出生点.y <= k坠落高度) 出生点.y = k重生高度;
    }
    角色对象 = 平台::engine().instantiate(模板, 出生点, 平台::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void 玩家位置管理::on_create() {
    // Quitting or going to the background may end the process without another frame: the files
    // the background writer still holds go to disk first.
    应用事件 = 平台::engine().add_app_event_handler([](平台::Engine::AppEvent) { 写完待写的文件(); });
}

void 玩家位置管理::保存玩家位置(平台::Vec3 位置) {
    // A NaN would make the file unreadable at the next continue: keep the last good coordinates.
    if (!有限(位置)) {
        if (!报告过无效位置) 平台::Log::error("玩家位置不是有限的数，保存上一次的有效位置");
        报告过无效位置 = true;
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(位置[i])) 位置[i] = 上次有效位置[i];
    } else {
        报告过无效位置 = false;
    }
    上次有效位置 = 位置;
    // Standing still rewrites nothing. While writes fail it is queued again every call, so the
    // news of the first success arrives.
    const std::string 路径 = 文件路径();
    // A file someone removed (or set aside as damaged) is written again.
    if (已写过 && !保存失败 && 位置 == 上次写入的位置 && 平台::Storage::exists(路径)) return;
    // The text is taken when the commit goes.
    auto 自身 = self();
    存档提交::标记(路径, [自身, 路径](存档批次& 批次) {
        auto* 管理 = 自身.get();
        if (!管理) return;
        玩家数据 数据;
        数据.位置 = 管理->上次有效位置;
        批次.加入(路径, 平台::to_json(数据, 平台::Indent::Compact),
                  [自身, 路径](bool 成功, const std::string& 原因) {
                      auto* 管理 = 自身.get();
                      if (!管理) return;
                      // Handed over at every commit while it fails: report the first failure of a run.
                      if (!成功 && !管理->保存失败)
                          平台::Log::error("玩家位置保存失败：" + 路径 + "（" + 原因 + "）");
                      管理->保存失败 = !成功;
                  });
    });
    已写过 = true;
    上次写入的位置 = 位置;
}

void 玩家位置管理::写完待写的文件() {
    存档提交::提交();
    平台::BackgroundWriter::get().flush();
}

void 玩家位置管理::on_destroy() {
    if (应用事件) 平台::engine().remove_app_event_handler(应用事件);
    应用事件 = 0;
    // Leaving the game scene: the last position and attributes are on disk before the menu shows.
    写完待写的文件();
}

平台::Vec3 玩家位置管理::读取玩家位置() {
    const std::string 路径 = 文件路径();
    平台::Vec3 结果(0.0f);
    const auto 读到 = 存档文件::读取(路径, "玩家位置数据文件", [&](const 平台::Json& 根, const std::string&) {
        if (!根.is_object()) return std::optional<std::string>("顶层不是对象");
        auto 位置 = 根.find("位置");
        if (位置 == 根.end()) return std::optional<std::string>();
        // Every coordinate must be a number a float holds; one that is not (a string, 1e39, 1e999)
        // says nothing about where the character stood, so the whole position counts as missing.
        auto x = 存档文件::读浮点(*位置, "x"), y = 存档文件::读浮点(*位置, "y"),
             z = 存档文件::读浮点(*位置, "z");
        if (!x || !y || !z)
            平台::Log::warn("保存的玩家位置不是有效的数，从出生点开始");
        else
            结果 = {*x, *y, *z};
        return std::optional<std::string>();
    });
    if (读到 == 存档文件::读取结果::没有文件) 平台::Log::warn("没有找到玩家位置数据文件");
    return 结果;
}

bool 玩家位置管理::在地形范围内(平台::Vec3 位置) const {
    if (!有限(位置)) return false;
    const auto* t = 地形.get();
    if (!t) return true;
    const 平台::Vec3 角 = t->object().position();
    const 平台::Vec3 尺寸 = t->size();
    return 位置.x >= 角.x - k水平余量 && 位置.x <= 角.x + 尺寸.x + k水平余量 && 位置.z >= 角.z - k水平余量 &&
           位置.z <= 角.z + 尺寸.z + k水平余量 && 位置.y <= 角.y + 尺寸.y + k高度余量;
}
