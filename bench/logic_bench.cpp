// Game logic per frame, headless: the real game scene (content, templates, terrain, navigation,
// physics, every component), a walking player, creatures, buildings and pickups. Reports the
// frame times' p50/p99/max, the start-up of a new game and of a continue, and the main-thread time
// of the autosave and of the leaving save.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "内容/世界模板.h"
#include "内容/场景.h"
#include "内容/生物模板.h"
#include "平台/BackgroundWriter.h"
#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/Preferences.h"
#include "平台/Random.h"
#include "平台/Resources.h"
#include "平台/Storage.h"
#include "平台/Time.h"
#include "平台/input/Input.h"
#include "平台/terrain/Terrain.h"
#include "背包脚本/宝箱.h"
#include "背包脚本/背包.h"
#include "脚本/存储/存档提交.h"
#include "脚本/存储/数据链接.h"
#include "脚本/存储/新游戏.h"
#include "脚本/地图/树木生成.h"
#include "脚本/地图/生成/石头生成.h"
#include "脚本/属性/玩家属性/玩家属性.h"
#include "脚本/建造系统/建筑物管理器.h"
#include "脚本/脚本优化/对象池.h"
#include "火堆.h"

namespace {

using Clock = std::chrono::steady_clock;

struct 规模 {
    int 树木, 石头, 中立生物, 主动生物, 建筑, 拾取物;
};
// The content's own counts of trees and stones, and the two worlds.
constexpr 规模 k默认{800, 400, 10, 10, 30, 20};
constexpr 规模 k压力{2000, 2000, 15, 15, 100, 50};

double 毫秒(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The main thread's own CPU time: on a shared machine the wall time also counts the waits for a core.
double 线程毫秒() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double 分位(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

// A save directory of its own for every run, removed at the end.
class 存档目录 {
  public:
    存档目录() {
        路径_ = std::filesystem::temp_directory_path() / ("linye-logic-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(路径_);
        std::filesystem::create_directories(路径_);
        平台::Storage::set_save_dir(路径_.string());
    }
    ~存档目录() {
        平台::BackgroundWriter::get().flush();
        std::filesystem::remove_all(路径_);
    }

  private:
    std::filesystem::path 路径_;
};

void 新引擎() {
    平台::Engine::reset();
    平台::Log::set_stderr(false);
    平台::Preferences::reset_for_tests();
    平台::Preferences::load();
    平台::Random::seed(20240);
    平台::engine().add_end_of_frame([] { 平台::Preferences::flush_if_dirty(); });
}

// Loads the game scene as the menu would (a new game or a continue) with the world's counts of
// trees and stones; the time of the load and of its first frame is the start-up.
double 进入游戏(bool 继续, const 规模& s) {
    平台::Preferences::set_int("存档", 继续 ? 1 : 0);
    平台::engine().register_scene("游戏场景", [s] {
        平台::engine().create("新游戏")->add_component<新游戏>();
        内容::构建游戏场景();
        if (auto* t = 平台::engine().find_component<树木生成>()) t->生成数量 = s.树木;
        if (auto* t = 平台::engine().find_component<石头生成>()) t->生成数量 = s.石头;
    });
    const auto 开始 = Clock::now();
    平台::engine().load_scene_now("游戏场景");
    平台::engine().run_frame(1.0 / 60.0);
    return 毫秒(Clock::now() - 开始);
}

平台::Vec3 地面上(平台::Vec3 p) {
    if (auto* t = 平台::engine().find_component<平台::Terrain>()) p.y = t->sample_height(p.x, p.z) + 0.5f;
    return p;
}

// A point on a ring around the player, spread by index.
平台::Vec3 环上(int i, int n, float 半径) {
    auto* 玩家 = 平台::engine().find_by_tag("玩家");
    const 平台::Vec3 中心 = 玩家 ? 玩家->position() : 平台::Vec3(0.0f);
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(n, 1));
    return 地面上({中心.x + 半径 * std::cos(a), 0.0f, 中心.z + 半径 * std::sin(a)});
}

// The creatures, buildings and pickups of a played world, placed the way the game places them: the
// creatures and pickups from the pool, the buildings as build mode records them.
void 布置(const 规模& s) {
    auto* 池 = 对象池::单列.get();
    auto* 链接 = 数据链接::单列.get();
    内容::生物模板::确保已创建();
    const 平台::Quat 无旋转(1, 0, 0, 0);
    if (池) {
        for (int i = 0; i < s.中立生物; ++i) {
            const char* 名 = i % 2 ? "鹿" : "野猪";
            if (池->获取对象(内容::生物模板::模板(名), 环上(i, s.中立生物, 18.0f), 无旋转) && 链接)
                ++链接->中立生物当前数量;
        }
        for (int i = 0; i < s.主动生物; ++i)
            if (池->获取对象(内容::生物模板::模板("僵尸"), 环上(i, s.主动生物, 26.0f), 无旋转) && 链接)
                ++链接->主动生物当前数量;
        const auto& 表 = 内容::世界模板::拾取物表();
        for (int i = 0; i < s.拾取物; ++i)
            池->获取对象(内容::世界模板::拾取物(表[static_cast<std::size_t>(i) % 表.size()].模板名),
                         环上(i, s.拾取物, 6.0f) + 平台::Vec3(0, 1, 0), 无旋转);
    }
    auto* 管理器 = 建筑物管理器::单列.get();
    const char* const 种类[] = {"木墙", "木塔", "熔炉", "照明塔", "木宝箱", "木火堆"};
    for (int i = 0; i < s.建筑; ++i) {
        auto* 模板 = 平台::Resources::load(std::string("建筑/") + 种类[i % 6]);
        if (!模板 || !管理器) continue;
        // Rings of 30 around the player, 3 m apart and out of the pickups' way.
        const 平台::Vec3 p = 环上(i % 30, 30, 10.0f + 3.0f * static_cast<float>(i / 30));
        auto* o = 平台::engine().instantiate(模板, p, 无旋转, 管理器->建筑物父物体.get());
        const std::string ID = "00000000-0000-4000-8000-" + std::to_string(100000000000 + i);
        if (auto* 箱 = o->get_component<宝箱>()) 箱->唯一ID = ID;
        if (auto* 火 = o->get_component<火堆>()) 火->火堆ID = ID;
        管理器->建筑物数据.emplace_back(p, o->name(), ID, 300.0f, o);
    }
    // The bench measures a living world: the hostile creatures must not end it.
    if (auto* 玩家 = 平台::engine().find_by_tag("玩家"))
        if (auto* 属性 = 玩家->get_component<玩家属性>()) {
            属性->最大生命 = 1.0e9f;
            属性->生命值 = 1.0e9f;
        }
}

// Walks the player: forward for two seconds, back for two, and so on.
void 走路(int 帧) {
    auto& input = 平台::Input::get();
    if (帧 % 240 == 0) {
        input.inject_key(平台::Key::S, false);
        input.inject_key(平台::Key::W, true);
    } else if (帧 % 240 == 120) {
        input.inject_key(平台::Key::W, false);
        input.inject_key(平台::Key::S, true);
    }
}

void 报告帧时间(benchmark::State& state, const std::vector<double>& 帧时间,
                const std::vector<double>& 处理器时间) {
    state.counters["p50_ms"] = 分位(帧时间, 0.50);
    state.counters["p99_ms"] = 分位(帧时间, 0.99);
    state.counters["max_ms"] = 分位(帧时间, 1.0);
    state.counters["cpu_p50_ms"] = 分位(处理器时间, 0.50);
    state.counters["cpu_p99_ms"] = 分位(处理器时间, 0.99);
    state.counters["cpu_max_ms"] = 分位(处理器时间, 1.0);
}

// One iteration is one frame of 1/60 s; the world is built once, warmed up for two seconds (the
// first-save marker, the navigation mesh's first paths), then played.
void 按规模跑帧(benchmark::State& state, const 规模& s) {
    新引擎();
    存档目录 目录;
    进入游戏(false, s);
    布置(s);
    for (int i = 0; i < 120; ++i) {
        走路(i);
        平台::engine().run_frame(1.0 / 60.0);
    }
    std::vector<double> 帧时间, 处理器时间;
    帧时间.reserve(static_cast<std::size_t>(state.max_iterations));
    处理器时间.reserve(static_cast<std::size_t>(state.max_iterations));
    int 帧 = 120;
    for (auto _ : state) {
        走路(帧++);
        const double 处理器开始 = 线程毫秒();
        const auto 开始 = Clock::now();
        平台::engine().run_frame(1.0 / 60.0);
        const auto 用时 = Clock::now() - 开始;
        处理器时间.push_back(线程毫秒() - 处理器开始);
        帧时间.push_back(毫秒(用时));
        state.SetIterationTime(std::chrono::duration<double>(用时).count());
    }
    报告帧时间(state, 帧时间, 处理器时间);
    state.counters["objects"] = static_cast<double>(平台::engine().object_count());
    平台::Engine::reset();
}

// 2400 frames (40 s of game time) hold one autosave.
void BM_逻辑帧_默认(benchmark::State& state) {
    按规模跑帧(state, k默认);
}
BENCHMARK(BM_逻辑帧_默认)->Iterations(2400)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_逻辑帧_压力(benchmark::State& state) {
    按规模跑帧(state, k压力);
}
BENCHMARK(BM_逻辑帧_压力)->Iterations(2400)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The cost against the number of trees and stones (half of each), the rest at stress size.
void BM_逻辑帧_树石数量(benchmark::State& state) {
    规模 s = k压力;
    s.树木 = static_cast<int>(state.range(0)) / 2;
    s.石头 = static_cast<int>(state.range(0)) / 2;
    按规模跑帧(state, s);
}
BENCHMARK(BM_逻辑帧_树石数量)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Iterations(1200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Start-up at stress size: a new game (scatter, first files), then a continue from its files
// (every saver's load, the buildings rebuilt), each to the end of its first frame.
void BM_启动_压力(benchmark::State& state) {
    double 新游戏总 = 0.0, 继续总 = 0.0;
    for (auto _ : state) {
        新引擎();
        存档目录 目录;
        const double 新 = 进入游戏(false, k压力);
        布置(k压力);
        for (int i = 0; i < 120; ++i)
            平台::engine().run_frame(1.0 / 60.0);
        if (auto* 链接 = 数据链接::单列.get()) 链接->保存全部(false);
        平台::BackgroundWriter::get().flush();
        新引擎();
        const double 续 = 进入游戏(true, k压力);
        state.SetIterationTime((新 + 续) / 1000.0);
        新游戏总 += 新;
        继续总 += 续;
        平台::Engine::reset();
    }
    state.counters["new_game_ms"] = 新游戏总 / static_cast<double>(state.iterations());
    state.counters["continue_ms"] = 继续总 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_启动_压力)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A stress world two seconds into a new game, for the saves below.
数据链接* 压力世界存档前() {
    进入游戏(false, k压力);
    布置(k压力);
    for (int i = 0; i < 120; ++i)
        平台::engine().run_frame(1.0 / 60.0);
    平台::BackgroundWriter::get().flush();
    return 数据链接::单列.get();
}

void 报告存档时间(benchmark::State& state, const std::vector<double>& 用时,
                  const std::vector<double>& 处理器) {
    state.counters["p50_ms"] = 分位(用时, 0.5);
    state.counters["max_ms"] = 分位(用时, 1.0);
    state.counters["cpu_p50_ms"] = 分位(处理器, 0.5);
    state.counters["cpu_max_ms"] = 分位(处理器, 1.0);
}

// The autosave at stress size, as the hub runs it every 30 seconds: the main thread's part of one
// (building the texts and handing them over); landed_* is the wall time until its line, which the
// hub logs once the background writer has every file on disk.
void BM_自动存档_压力(benchmark::State& state) {
    新引擎();
    存档目录 目录;
    auto* 链接 = 压力世界存档前();
    int 完成次数 = 0;
    const int 监听 = 平台::Log::add_sink([&](平台::LogLevel, std::string_view 行) {
        if (行.find("自动存档完成") != std::string_view::npos ||
            行.find("自动存档失败") != std::string_view::npos)
            ++完成次数;
    });
    std::vector<double> 用时表, 处理器表, 落盘表;
    for (auto _ : state) {
        const int 之前 = 完成次数;
        const double 处理器开始 = 线程毫秒();
        const auto 开始 = Clock::now();
        if (链接) 链接->自动存档();
        const auto 用时 = Clock::now() - 开始;
        处理器表.push_back(线程毫秒() - 处理器开始);
        用时表.push_back(毫秒(用时));
        state.SetIterationTime(std::chrono::duration<double>(用时).count());
        // What the end of the next frames does: take the results as they come, without writing anything.
        // (This loop runs no frames, so it asks the writer itself.)
        while (完成次数 == 之前) {
            平台::BackgroundWriter::get().deliver();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        落盘表.push_back(毫秒(Clock::now() - 开始));
    }
    平台::Log::remove_sink(监听);
    报告存档时间(state, 用时表, 处理器表);
    state.counters["landed_p50_ms"] = 分位(落盘表, 0.5);
    state.counters["landed_max_ms"] = 分位(落盘表, 1.0);
    平台::Engine::reset();
}
BENCHMARK(BM_自动存档_压力)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The leaving save (return prompt, death, quit, background) at stress size: the same set, written
// before it returns, so the main thread waits for the disk.
void BM_离开前存档_压力(benchmark::State& state) {
    新引擎();
    存档目录 目录;
    auto* 链接 = 压力世界存档前();
    std::vector<double> 用时表, 处理器表;
    for (auto _ : state) {
        const double 处理器开始 = 线程毫秒();
        const auto 开始 = Clock::now();
        if (链接) 链接->保存全部(false);
        const auto 用时 = Clock::now() - 开始;
        处理器表.push_back(线程毫秒() - 处理器开始);
        用时表.push_back(毫秒(用时));
        state.SetIterationTime(std::chrono::duration<double>(用时).count());
    }
    报告存档时间(state, 用时表, 处理器表);
    平台::Engine::reset();
}
BENCHMARK(BM_离开前存档_压力)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// One commit of the once-a-second rhythm, default world: an apple moved into the backpack and the
// player's hunger changed (the backpack, the player's file, the position), the texts built on the
// main thread and handed to the background writer, which writes them afterwards (not timed). With
// 砍树 a tree was felled in that second too, so the tree file goes with it.
void 测提交(benchmark::State& state, bool 砍树) {
    新引擎();
    存档目录 目录;
    进入游戏(false, k默认);
    for (int i = 0; i < 120; ++i)
        平台::engine().run_frame(1.0 / 60.0);
    平台::BackgroundWriter::get().flush();
    auto* 链接 = 数据链接::单列.get();
    auto* 背包对象 = 链接 ? 链接->背包.get() : nullptr;
    auto* 树 = 树木生成::单列.get();
    std::vector<double> 用时表, 处理器表;
    int 第几次 = 0;
    for (auto _ : state) {
        if (背包对象) 背包对象->添加物品("苹果", 1);
        if (auto* 玩家 = 平台::engine().find_by_tag("玩家"))
            if (auto* 属性 = 玩家->get_component<玩家属性>()) 属性->饥饿值 -= 0.01f;
        if (砍树 && 树 && !树->生成列表.empty()) 树->销毁生成(树->生成列表.back().位置);
        ++第几次;
        const double 处理器开始 = 线程毫秒();
        const auto 开始 = Clock::now();
        存档提交::提交();
        const auto 用时 = Clock::now() - 开始;
        处理器表.push_back(线程毫秒() - 处理器开始);
        用时表.push_back(毫秒(用时));
        state.SetIterationTime(std::chrono::duration<double>(用时).count());
        平台::BackgroundWriter::get().flush();
    }
    state.counters["p50_ms"] = 分位(用时表, 0.5);
    state.counters["p99_ms"] = 分位(用时表, 0.99);
    state.counters["max_ms"] = 分位(用时表, 1.0);
    // The main thread's own CPU time: on a shared machine the wall time also counts waits for a core.
    state.counters["cpu_p99_ms"] = 分位(处理器表, 0.99);
    平台::Engine::reset();
}
void BM_提交_无树木(benchmark::State& state) {
    测提交(state, false);
}
void BM_提交_含树木(benchmark::State& state) {
    测提交(state, true);
}
BENCHMARK(BM_提交_无树木)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_提交_含树木)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
