#pragma once
#include <optional>
#include <string>

namespace 平台 {

// How many threads Mesa's software rasteriser (llvmpipe) may use. Left alone it starts one per
// core the system has, and on a small budget those threads cost more CPU than they save: every
// pass wakes all of them. The count is read when the GL context is made, so it is chosen before.
class RasterThreads {
  public:
    // The automatic choice for a process allowed on `cores` cores: one core stays free for the
    // game's own thread, and more than four rasteriser threads buy little for a frame this size.
    static int automatic(int cores);
    // What LP_NUM_THREADS should be set to: the command line's count when given, else nothing when
    // the environment already names one, else the automatic choice. nullopt: leave it as it is.
    static std::optional<int> choose(std::optional<int> asked, const char* environment, int cores);
    // Cores in this process's affinity mask (taskset), at least 1.
    static int allowed_cores();
    // Sets LP_NUM_THREADS for the context about to be made and returns a line for the log.
    static std::string apply(std::optional<int> asked);
};

} // namespace 平台
