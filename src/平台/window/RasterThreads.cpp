/*
 * Settles the software rasteriser's thread count and passes it on through LP_NUM_THREADS. apply
 * gathers the environment and core count, choose ranks them, and the variable is written only when
 * choose returns a number.
 */
#include "平台/window/RasterThreads.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include <sched.h>

namespace 平台 {

int RasterThreads::automatic(int cores) {
    // 1 core gives 1, 4 give 3, 16 give 4.
    return std::clamp(cores - 1, 1, 4);
}

std::optional<int> RasterThreads::choose(std::optional<int> asked, const char* environment, int cores) {
    if (asked) return std::max(*asked, 0);
    if (environment && *environment) return std::nullopt;
    return automatic(cores);
}

int RasterThreads::allowed_cores() {
#ifdef LINYE_WEB
    return 1; // a page has no affinity mask, and its browser rasterises, not Mesa
#else
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
#endif
}

std::string RasterThreads::apply(std::optional<int> asked) {
    const char* env = std::getenv("LP_NUM_THREADS");
    const int cores = allowed_cores();
    const std::optional<int> count = choose(asked, env, cores);
    // choose returns nothing only for a non-empty variable, so env is not null here.
    if (!count) return std::string("软件光栅化线程：按环境变量 LP_NUM_THREADS=") + env;
    setenv("LP_NUM_THREADS", std::to_string(*count).c_str(), 1);
    return "软件光栅化线程：" + std::to_string(*count) + (asked ? "（命令行指定）" : "") + "，可用核心 " +
           std::to_string(cores);
}

} // namespace 平台
