#pragma once
#include <functional>
#include <optional>
#include <string>

namespace 平台 {

struct AppOptions {
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<std::string> save_dir;
    std::optional<unsigned long long> seed;
    std::optional<std::string> script;
    std::optional<std::string> screenshot;
    int window_width = 1280;
    int window_height = 720;
    bool mute = false;
    // Touch controls on a desktop: on-screen joystick and buttons, the mouse as the first touch.
    bool touch = false;
    // Developer keys (reset, chest save/reload) are off unless asked for.
    bool developer = false;
    // Debug lines in the log file and every line on stderr.
    bool verbose = false;
    std::string start_scene;
    std::string title = "林野求生";
};

// Parses the command line; on a bad argument returns nullopt and fills error.
std::optional<AppOptions> parse_app_options(int argc, char** argv, std::string& error);

// The options of this run (defaults until run_app or set_app_options is called).
const AppOptions& app_options();
void set_app_options(const AppOptions& options);

// Prepares storage, logging, random numbers and preferences, then runs the frame loop until
// the frame/second budget is used, the script ends or the game quits. Returns the exit status.
int run_app(const AppOptions& options);

// Hooks the window, input and script layers install before run_app (kept here so the core
// does not depend on them).
struct AppHooks {
    // Creates the window and adds the window/render/input modules; returns false on failure
    // (and has printed one clear line).
    std::function<bool(const AppOptions&)> open_window;
    // Installs headless modules (null video/audio).
    std::function<void(const AppOptions&)> open_headless;
    // Called once per frame after the frame ran; returns an exit status to stop with, or -1.
    std::function<int()> after_frame;
    // Installs the script player; returns false if the script cannot be read.
    std::function<bool(const AppOptions&)> start_script;
    // Waits for the next frame in windowed mode and returns the real frame time.
    std::function<double()> pace_frame;
    // Writes the last presented frame as PNG; false (after logging) when there is no frame to save.
    std::function<bool(const std::string& path)> screenshot;
};
AppHooks& app_hooks();

} // namespace 平台
