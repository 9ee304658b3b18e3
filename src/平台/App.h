#pragma once
#include <cstdint>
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
    // A seeded random player (soak and fuzz runs); its seed also seeds the game unless --seed is given.
    std::optional<unsigned long long> autoplay;
    // Writes what the player does, frame by frame, as a script that --script plays back.
    std::optional<std::string> record;
    int window_width = 1280;
    int window_height = 720;
    bool window_given = false; // --window was on the command line: no remembered size replaces it
    bool mute = false;
    // Touch controls on a desktop: on-screen joystick and buttons, the mouse as the first touch.
    bool touch = false;
    // Developer keys (reset, chest save/reload) and the script's `dev` commands are off unless asked for.
    bool developer = false;
    // Debug lines in the log file and every line on stderr.
    bool verbose = false;
    // --bench: the game's fixed measuring route (its own seed and an empty save folder), one
    // line of frame timings per phase.
    bool bench = false;
    // --raster-threads: the software rasteriser's thread count (0: it draws on the calling thread).
    std::optional<int> raster_threads;
    // --render-scale: the 3D render scale for this run ("auto"/"自动" or 0.5 to 1), instead of the
    // saved setting.
    std::optional<std::string> render_scale;
    // --help / --version: the caller prints the usage or its version and exits without running.
    bool help = false;
    bool version = false;
    // --scene: starts the run in this scene instead of the first one.
    std::string start_scene;
    // Told by the game before run_app, not read from the command line: the scene a run starts in
    // and the window title.
    std::string first_scene;
    std::string title;
};

// Limits of the command line and of script numbers: about 190 days of frames at 60 per second.
constexpr long kMaxFrames = 1000000000L;
constexpr double kMaxSeconds = kMaxFrames / 60.0;
constexpr int kMinWindowSide = 16;
constexpr int kMaxWindowSide = 16384;

// Parses the command line; on a bad argument returns nullopt and fills error (one line).
// --help or --version ends the parse there, whatever follows.
std::optional<AppOptions> parse_app_options(int argc, char** argv, std::string& error);
// The usage: the synopsis and one line per option, ending in a newline.
const char* app_usage();

// The options of this run (defaults until run_app or set_app_options is called).
const AppOptions& app_options();
void set_app_options(const AppOptions& options);

// Seeds the game's random numbers (and, when given, the id generator) and notes the seed in the
// options of this run, so a recording can write it down.
void reseed(std::uint64_t seed, std::optional<std::uint64_t> id_seed = std::nullopt);
// The id generator's seed of this run, when one was fixed (a recording or its replay).
std::optional<std::uint64_t> id_seed();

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
    // Called once per frame before the frame runs; returns an exit status to stop with, or -1.
    std::function<int()> before_frame;
    // The time step the next frame must take (a replay takes the recorded ones), or none.
    std::function<std::optional<double>()> frame_time;
    // Called right after each frame ran, with the time step it took (the recorder).
    std::function<void(double real_dt)> frame_done;
    // Called once per frame after the frame ran; returns an exit status to stop with, or -1.
    std::function<int()> after_frame;
    // Called once when the frame loop has ended, before the engine shuts down.
    std::function<void()> run_ended;
    // Installs the script player; returns false if the script cannot be read.
    std::function<bool(const AppOptions&)> start_script;
    // Starts the random player (--autoplay); false after one clear line.
    std::function<bool(const AppOptions&)> start_autoplay;
    // Opens the recording (--record); false after one clear line.
    std::function<bool(const AppOptions&)> start_recording;
    // Waits for the next frame in windowed mode and returns the real frame time.
    std::function<double()> pace_frame;
    // Writes the last presented frame as PNG; false (after logging) when there is no frame to save.
    std::function<bool(const std::string& path)> screenshot;
};
AppHooks& app_hooks();

} // namespace 平台
