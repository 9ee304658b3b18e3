#include "平台/App.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <SDL.h>

#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/Preferences.h"
#include "平台/Random.h"
#include "平台/Storage.h"

namespace 平台 {

namespace {
AppOptions& current_options() {
    static AppOptions o;
    return o;
}
} // namespace

const AppOptions& app_options() {
    return current_options();
}
void set_app_options(const AppOptions& options) {
    current_options() = options;
}

AppHooks& app_hooks() {
    static AppHooks hooks;
    return hooks;
}

namespace {
bool parse_long(const char* s, long& out) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (errno || !end || *end || end == s) return false;
    out = v;
    return true;
}
bool parse_double(const char* s, double& out) {
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (!end || *end || end == s) return false;
    out = v;
    return true;
}
} // namespace

std::optional<AppOptions> parse_app_options(int argc, char** argv, std::string& error) {
    AppOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " 需要一个值";
                return nullptr;
            }
            return argv[++i];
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
        } else if (a == "--frames") {
            const char* v = value("--frames");
            long n;
            if (!v || !parse_long(v, n) || n < 0) {
                if (error.empty()) error = "--frames 需要一个非负整数";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            const char* v = value("--seconds");
            double s;
            if (!v || !parse_double(v, s) || s < 0) {
                if (error.empty()) error = "--seconds 需要一个非负数";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--save-dir") {
            const char* v = value("--save-dir");
            if (!v) return std::nullopt;
            o.save_dir = v;
        } else if (a == "--seed") {
            const char* v = value("--seed");
            long n;
            if (!v || !parse_long(v, n)) {
                if (error.empty()) error = "--seed 需要一个整数";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--script") {
            const char* v = value("--script");
            if (!v) return std::nullopt;
            o.script = v;
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--window") {
            const char* v = value("--window");
            int w = 0, h = 0;
            if (!v || std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 16 || h < 16) {
                if (error.empty()) error = "--window 需要 宽x高，例如 1280x720";
                return std::nullopt;
            }
            o.window_width = w;
            o.window_height = h;
        } else if (a == "--scene") {
            const char* v = value("--scene");
            if (!v) return std::nullopt;
            o.start_scene = v;
        } else if (a == "--help" || a == "-h") {
            error = "用法：linye [--headless] [--frames N | --seconds S] [--save-dir 目录] [--seed N] "
                    "[--script 文件] [--window 宽x高] [--screenshot 文件] [--mute] [--touch] [--dev] "
                    "[--verbose]";
            return std::nullopt;
        } else {
            error = "未知参数：" + a;
            return std::nullopt;
        }
    }
    return o;
}

int run_app(const AppOptions& options) {
    set_app_options(options);
    std::string dir;
    if (options.save_dir)
        dir = *options.save_dir;
    else if (const char* env = std::getenv("LINYE_SAVE_DIR"); env && *env)
        dir = env;
    if (!dir.empty()) {
        if (!Storage::set_save_dir(dir)) {
            std::fprintf(stderr, "无法使用存档目录：%s\n", dir.c_str());
            return 1;
        }
    }
    Log::set_verbose(options.verbose);
    Log::open_file(Storage::join(Storage::save_dir(), "linye.log"));
    if (options.seed) Random::seed(*options.seed);
    Preferences::load();

    Engine& e = Engine::get();
    e.add_end_of_frame([] { Preferences::flush_if_dirty(); });

    auto& hooks = app_hooks();
    bool windowed = !options.headless;
    if (windowed) {
        if (!hooks.open_window || !hooks.open_window(options)) {
            Log::flush();
            return 1;
        }
    } else if (hooks.open_headless) {
        hooks.open_headless(options);
    }
    if (options.script) {
        if (!hooks.start_script || !hooks.start_script(options)) {
            Log::flush();
            return 2;
        }
    }

    std::string first = options.start_scene.empty() ? std::string("启动场景") : options.start_scene;
    if (!e.load_scene_now(first)) {
        Log::flush();
        return 1;
    }

    const double step = 1.0 / 60.0;
    long frame_budget = -1;
    if (options.frames) frame_budget = *options.frames;
    if (options.seconds) frame_budget = static_cast<long>(*options.seconds * 60.0 + 0.5);

    int status = 0;
    auto last = std::chrono::steady_clock::now();
    for (long frame = 0; frame_budget < 0 || frame < frame_budget; ++frame) {
        double dt = step;
        if (windowed) {
            if (hooks.pace_frame) {
                dt = hooks.pace_frame();
            } else {
                auto now = std::chrono::steady_clock::now();
                dt = std::chrono::duration<double>(now - last).count();
                last = now;
            }
        }
        e.run_frame(dt);
        if (hooks.after_frame) {
            int s = hooks.after_frame();
            if (s >= 0) {
                status = s;
                break;
            }
        }
        if (e.quit_requested()) break;
    }
    Log::info("游戏退出");
    e.shutdown();
    Preferences::flush_if_dirty();
    Log::flush();
    return status;
}

} // namespace 平台
