/*
 * Turns the command line into options and carries one run of the game from start to exit status.
 * run_app calls begin_run, which settles options, save directory, log, seeds, preferences, drivers
 * and first scene in that order; step_frame then repeats until it returns false, and end_run shuts
 * down and passes the status on. Window, script, random player and recorder are reached through
 * app_hooks, so the hooks a run needs have to be set before run_app. Options, id seed, hooks and
 * frame state sit in function-local statics, which lets the native loop and the browser callback
 * share the same step.
 */
#include "平台/App.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "平台/BackgroundWriter.h"
#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/Preferences.h"
#include "平台/Random.h"
#include "平台/FileSet.h"
#include "平台/Storage.h"
#include "平台/Uuid.h"
#include "平台/script/StrictParse.h"
#ifdef LINYE_WEB
#include <emscripten.h>

#include "平台/web/WebPage.h"
#endif

namespace 平台 {

namespace {
AppOptions& current_options() {
    static AppOptions o;
    return o;
}
std::optional<std::uint64_t>& current_id_seed() {
    static std::optional<std::uint64_t> s;
    return s;
}
} // namespace

const AppOptions& app_options() {
    return current_options();
}
void set_app_options(const AppOptions& options) {
    current_options() = options;
}

// The seed is also stored in the current options, so app_options().seed tells which one is in
// force. Without ids the id generator and its remembered seed stay as they were.
void reseed(std::uint64_t seed, std::optional<std::uint64_t> ids) {
    Random::seed(seed);
    current_options().seed = seed;
    if (ids) {
        Uuid::seed(*ids);
        current_id_seed() = ids;
    }
}

std::optional<std::uint64_t> id_seed() {
    return current_id_seed();
}

AppHooks& app_hooks() {
    static AppHooks hooks;
    return hooks;
}

namespace {

// "1280x720": two decimal numbers joined by one 'x', nothing else.
bool parse_window(std::string_view v, int& w, int& h) {
    // The split is at the first 'x', and both sides must then parse as whole numbers within the
    // side limits. "1280x720" gives 1280 and 720; "1280" has no 'x' and fails.
    auto x = v.find('x');
    if (x == std::string_view::npos) return false;
    long long a = 0, b = 0;
    if (!parse_integer(v.substr(0, x), kMinWindowSide, kMaxWindowSide, a) ||
        !parse_integer(v.substr(x + 1), kMinWindowSide, kMaxWindowSide, b))
        return false;
    // Written only after both sides have parsed, so a rejected value leaves the caller's size
    // unchanged.
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

bool same_file(const std::string& a, const std::string& b) {
    // Equal text is settled first because equivalent() needs existing files, and a recording's
    // target may not exist yet. The second test catches two spellings of one file, such as "a.txt"
    // and "./a.txt"; an error there counts as different files.
    if (a == b) return true;
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

// "" or why the options cannot go together.
std::string conflict(const AppOptions& o) {
    if (o.script && o.autoplay) return "--script 和 --autoplay 不能同时使用：两者都要驱动输入";
    if (o.bench && (o.script || o.autoplay || o.record))
        return "--bench 自带固定路线，不能与 --script、--autoplay 或 --record 同时使用";
    // Recording onto the script being played would overwrite the input of the same run.
    if (o.script && o.record && same_file(*o.script, *o.record))
        return "--record 不能写到正在播放的脚本文件：" + clip_text(*o.record);
    return "";
}

} // namespace

const char* app_usage() {
    return "用法：linye [选项]\n"
           "  --headless           不开窗口，用空的画面和声音后端按固定步长尽快运行\n"
           "  --frames N           运行 N 帧后退出（0 到 1000000000）\n"
           "  --seconds S          运行 S 秒后退出（按每秒 60 帧计，0 到 16666666）\n"
           "  --save-dir 目录      存档、偏好设置和日志放在这个目录（也可用环境变量 LINYE_SAVE_DIR）\n"
           "  --seed N             固定随机数种子，让运行可以重复\n"
           "  --script 文件        从文本文件播放输入，结束时退出码 0，脚本错误 2，期望不符 3\n"
           "  --autoplay 种子      让带种子的随机玩家来玩（不能与 --script 同用）\n"
           "  --record 文件        把玩家的操作记录成脚本\n"
           "  --window 宽x高       窗口大小（各 16 到 16384），例如 1280x720\n"
           "  --screenshot 文件    结束时把最后一帧存为 PNG\n"
           "  --mute               静音\n"
           "  --touch              在电脑上使用触屏操控\n"
           "  --dev                打开开发者按键和脚本的 dev 命令\n"
           "  --verbose            日志写入调试信息，每一行也显示在标准错误\n"
           "  --scene 场景         从另一个已注册的场景开始\n"
           "  --bench              跑固定的性能测试路线，每个阶段打印一行帧时间和每分钟的 CPU 秒数\n"
           "  --raster-threads N   软件光栅化的线程数（0 到 64；默认按可用核心自动选）\n"
           "  --render-scale 比例  本次运行的 3D 画面缩放：auto（自动）或 0.5 到 1\n"
           "  -h, --help           显示本帮助后退出\n"
           "  --version            显示版本后退出\n";
}

// Reads the arguments from left to right and stops at the first bad one, with error set and no
// options returned. A repeated option overwrites its earlier value. Pairs that exclude each other
// are judged after the loop, so their order on the command line does not matter.
std::optional<AppOptions> parse_app_options(int argc, char** argv, std::string& error) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* raw = nullptr;
        // The option's value; false (with the error set) when it is missing or empty.
        auto value = [&]() -> bool {
            if (i + 1 >= argc) {
                error = a + " 需要一个值";
                return false;
            }
            raw = argv[++i];
            if (!*raw) {
                error = a + " 的值不能为空";
                return false;
            }
            return true;
        };
        // Sets the message and returns nullopt, so a failed branch can report and leave in one
        // statement.
        auto bad = [&](const std::string& want) {
            error = a + " 需要" + want + "，收到：" + clip_text(raw ? raw : "");
            return std::nullopt;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--dev") {
            o.developer = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--bench") {
            o.bench = true;
        } else if (a == "--frames") {
            if (!value()) return std::nullopt;
            long long n = 0;
            if (!parse_integer(raw, 0, kMaxFrames, n)) return bad(" 0 到 1000000000 之间的整数");
            o.frames = static_cast<long>(n);
        } else if (a == "--seconds") {
            if (!value()) return std::nullopt;
            double s = 0.0;
            if (!parse_real(raw, 0.0, kMaxSeconds, s)) return bad(" 0 到 16666666 之间的秒数");
            o.seconds = s;
        } else if (a == "--seed" || a == "--autoplay") {
            if (!value()) return std::nullopt;
            unsigned long long n = 0;
            if (!parse_unsigned(raw, n)) return bad(" 0 到 18446744073709551615 之间的整数");
            (a == "--seed" ? o.seed : o.autoplay) = n;
        } else if (a == "--raster-threads") {
            if (!value()) return std::nullopt;
            long long n = 0;
            if (!parse_integer(raw, 0, 64, n)) return bad(" 0 到 64 之间的整数");
            o.raster_threads = static_cast<int>(n);
        } else if (a == "--render-scale") {
            if (!value()) return std::nullopt;
            const std::string v = raw;
            char* end = nullptr;
            const double f = std::strtod(raw, &end);
            // The number must use up the whole text, so "0.75" passes while "0.75x" and "1.2" do
            // not. A NaN fails both comparisons.
            const bool number = end == raw + v.size() && f >= 0.5 && f <= 1.0;
            if (v != "auto" && v != "自动" && !number) return bad(" auto 或 0.5 到 1 之间的比例");
            // Kept as text, since the value may be a word as well as a number.
            o.render_scale = v;
        } else if (a == "--window") {
            if (!value()) return std::nullopt;
            if (!parse_window(raw, o.window_width, o.window_height))
                return bad(" 宽x高（各 16 到 16384），例如 1280x720");
            o.window_given = true;
        } else if (a == "--save-dir" || a == "--script" || a == "--screenshot" || a == "--record" ||
                   a == "--scene") {
            if (!value()) return std::nullopt;
            if (a == "--save-dir") o.save_dir = raw;
            if (a == "--script") o.script = raw;
            if (a == "--screenshot") o.screenshot = raw;
            if (a == "--record") o.record = raw;
            if (a == "--scene") o.start_scene = raw;
        } else if (a == "--help" || a == "-h") {
            // Help and version return at once: later arguments are not read and the conflict check
            // is skipped, though a bad argument before them has already failed.
            o.help = true;
            return o;
        } else if (a == "--version") {
            o.version = true;
            return o;
        } else {
            error = "未知参数：" + clip_text(a);
            return std::nullopt;
        }
    }
    if (std::string why = conflict(o); !why.empty()) {
        error = why;
        return std::nullopt;
    }
    return o;
}

namespace {

// --save-dir, else LINYE_SAVE_DIR, else the default; false (with the line on stderr) when unusable.
bool choose_save_dir(const AppOptions& options) {
    std::string dir;
    if (options.save_dir)
        dir = *options.save_dir;
    else if (const char* env = std::getenv("LINYE_SAVE_DIR"); env && *env)
        dir = env;
    if (!dir.empty() && !Storage::set_save_dir(dir)) {
        // Goes to stderr because the log file is opened inside the save directory, which has to be
        // settled first.
        std::fprintf(stderr, "无法使用存档目录：%s\n", dir.c_str());
        return false;
    }
    return true;
}

// A random player's run repeats from its seed alone; a recording fixes both generators and writes
// their seeds down, so its replay draws the same numbers and ids.
void seed_run(const AppOptions& options) {
    std::optional<std::uint64_t> seed = options.seed;
    // An explicit --seed wins; the random player's seed also drives the game's random numbers only
    // when none was given.
    if (!seed && options.autoplay) seed = *options.autoplay;
    std::optional<std::uint64_t> ids;
    if (options.record) {
        std::random_device device;
        // Two device draws fill the upper and lower 32 bits, and the clock is mixed into the
        // lower-order bits as well as the rest of the value. A seed given by the user is kept.
        if (!seed)
            seed = (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                   static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        ids = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }
    // A plain run has no seed here, so neither generator is touched. Ids are drawn only for a
    // recording, which by this point has a seed too.
    if (seed) reseed(*seed, ids);
}

// The window (or the headless stand-in), then the script, the random player and the recorder.
// The exit status when one of them cannot start, or -1.
int start_drivers(const AppOptions& options) {
    auto& hooks = app_hooks();
    if (!options.headless) {
        // A missing window hook fails the run with 1, while a missing headless hook is accepted.
        // For script, random player and recorder, an absent hook and a refused start both give 2.
        if (!hooks.open_window || !hooks.open_window(options)) return 1;
    } else if (hooks.open_headless) {
        hooks.open_headless(options);
    }
    if (options.script && (!hooks.start_script || !hooks.start_script(options))) return 2;
    if (options.autoplay && (!hooks.start_autoplay || !hooks.start_autoplay(options))) return 2;
    // After the script: a replayed recording may have set the seeds the new recording writes down.
    if (options.record && (!hooks.start_recording || !hooks.start_recording(options))) return 2;
    return -1;
}

// Frames to run: --frames or --seconds, whichever ends first; -1 for no end.
long frame_budget(const AppOptions& options) {
    long budget = -1;
    if (options.frames) budget = *options.frames;
    if (options.seconds) {
        // Seconds count as 60 frames each, rounded to the nearest: 0.5 gives 30. With --frames 100
        // and --seconds 2 the candidates are 100 and 120, so the run ends after 100.
        long from_seconds = std::lround(*options.seconds * 60.0);
        budget = budget < 0 ? from_seconds : std::min(budget, from_seconds);
    }
    return budget;
}

// What one run carries from frame to frame. In a browser page the frames are called back by the
// page after run_app has returned to it, so none of this can live on run_app's stack.
struct RunState {
    bool windowed = false;
    long frame = 0;
    long budget = -1;
    std::chrono::steady_clock::time_point last;
};
RunState& run_state() {
    static RunState r;
    return r;
}

// One frame; false when the run is over, with status set when a driver ended it.
bool step_frame(int& status) {
    RunState& run = run_state();
    Engine& e = Engine::get();
    auto& hooks = app_hooks();
    const double step = 1.0 / 60.0;
    // Tested before the counter moves: a budget of 3 lets frames through at counts 0, 1 and 2 and
    // stops the fourth call. A budget of 0 runs no frame, and status keeps the caller's value.
    if (run.budget >= 0 && run.frame >= run.budget) return false;
    ++run.frame;
    // A hook result of 0 or more is an exit status and ends the run before the engine steps; a
    // negative one lets the frame go on.
    if (hooks.before_frame)
        if (int s = hooks.before_frame(); s >= 0) {
            status = s;
            return false;
        }
    // Headless runs keep this fixed step, so their game time does not depend on how fast the
    // machine is. A windowed run takes its time from pace_frame or, without that hook, from the
    // clock.
    double dt = step;
    if (run.windowed) {
        if (hooks.pace_frame) {
            dt = hooks.pace_frame();
        } else {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - run.last).count();
            run.last = now;
        }
    }
    // Has the last word over the step chosen above. pace_frame has still been called by then, so a
    // windowed run stays paced even when its time is dictated.
    if (hooks.frame_time)
        if (auto fixed = hooks.frame_time()) dt = *fixed;
    e.run_frame(dt);
    if (hooks.frame_done) hooks.frame_done(dt);
    if (hooks.after_frame)
        if (int s = hooks.after_frame(); s >= 0) {
            status = s;
            return false;
        }
    return !e.quit_requested();
}

// Everything before the first frame; the exit status when the run cannot start.
std::optional<int> begin_run(const AppOptions& options) {
    // Stored before seeding, because reseed writes the chosen seed into these options and a later
    // store would overwrite it.
    set_app_options(options);
    // Clears the id seed of an earlier run in the same process, so id_seed() does not report it
    // for this one.
    current_id_seed().reset();
    if (!choose_save_dir(options)) return 1;
    Log::set_verbose(options.verbose);
    Log::open_file(Storage::join(Storage::save_dir(), "linye.log"));
    seed_run(options);
    Preferences::load();

    Engine& e = Engine::get();
    e.add_end_of_frame([] { Preferences::flush_if_dirty(); });
#ifdef LINYE_WEB
    e.add_end_of_frame([] { WebPage::end_of_frame(); });
#endif
    if (int s = start_drivers(options); s >= 0) {
        Log::flush();
        return s;
    }

    auto& hooks = app_hooks();
    // --scene takes precedence over the program's own first scene. With neither set, or when
    // loading fails, the run ends with 1.
    const std::string& first = options.start_scene.empty() ? options.first_scene : options.start_scene;
    if (first.empty()) Log::error("没有指定首个场景");
    if (first.empty() || !e.load_scene_now(first)) {
        // The drivers have already started by now, so they are told that the run is over.
        if (hooks.run_ended) hooks.run_ended();
        Log::flush();
        return 1;
    }
    RunState& run = run_state();
    run = RunState{};
    run.windowed = !options.headless;
    run.budget = frame_budget(options);
    // Taken after the scene has loaded, so the loading time does not count into the first frame's
    // step.
    run.last = std::chrono::steady_clock::now();
    return std::nullopt;
}

// The order matters: the hooks hear of the end while the engine is still up, the Quit event goes
// out before shutdown, and the flushes follow so that they include what the teardown wrote. The
// log goes last to catch lines from the earlier steps.
int end_run(int status) {
    Engine& e = Engine::get();
    auto& hooks = app_hooks();
    if (hooks.run_ended) hooks.run_ended();
    Log::info("游戏退出");
    e.notify_app_event(Engine::AppEvent::Quit);
    e.shutdown();
    BackgroundWriter::get().flush(); // whatever the scene's teardown queued
    Preferences::flush_if_dirty();
    Log::flush();
    return status;
}

#ifdef LINYE_WEB
void web_frame() {
    int status = 0;
    if (step_frame(status)) return;
    // The callback is cancelled before the shutdown, so the page does not ask for another frame
    // from an engine that has been torn down.
    emscripten_cancel_main_loop();
    end_run(status);
    // Follows end_run, whose flushes write the last saves and preferences that are to be synced.
    WebPage::sync_storage();
}
#endif

} // namespace

#ifdef LINYE_WEB
int run_app(const AppOptions& options) {
    // A failed start returns its status before any callback is registered, so the page is left
    // without a frame loop.
    if (auto failed = begin_run(options)) return *failed;
    // The page calls each frame back when it draws (requestAnimationFrame): no loop of ours and no
    // sleep, which would block the page. This does not return while the game runs.
    emscripten_set_main_loop(web_frame, 0, 1);
    return 0;
}
#else
// The same steps as in the browser, but the loop runs here and the exit status goes back to the
// caller.
int run_app(const AppOptions& options) {
    if (auto failed = begin_run(options)) return *failed;
    int status = 0;
    while (step_frame(status)) {
    }
    return end_run(status);
}
#endif

} // namespace 平台
