#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "平台/App.h"

namespace 平台 {

class Object;

// Plays an input script in the normal frame loop (`linye --script FILE`): one command per line,
// `#` at the start of a line is a comment. Input goes through the same Input and UI pipeline a
// player's does. Exit status: 0 at the end or on `quit`, 2 for a script error, 3 for a failed
// expectation; the line number and reason go to stderr.
class ScriptPlayer {
  public:
    static constexpr int kScriptError = 2;
    static constexpr int kExpectFailed = 3;

    // Parses the whole script; false (and `error` set, with the line number) when it cannot.
    bool load_text(const std::string& text, std::string& error);
    bool load_file(const std::string& path, std::string& error);
    // Called after every frame: runs commands until one needs frames to pass. Returns an exit
    // status to stop with, or -1 to go on.
    int after_frame();
    // The message of the last failure (also printed to stderr).
    const std::string& failure() const { return failure_; }
    // Starts watching the log (for expect-log).
    void begin();
    ~ScriptPlayer();

    // The first active UI element named NAME (or at path "a/b/c" from a root object).
    static Object* find_element(const std::string& name);
    // The first active object of that name or path, UI or not.
    static Object* find_active(const std::string& name);

  private:
    struct Line {
        int number = 0;
        std::vector<std::string> words; // the command and its arguments
        std::string rest;               // everything after the command (for texts and names)
    };
    int run(const Line& l); // 0 done, 1 needs frames, or an exit status + 10
    int fail(int status, const Line& l, const std::string& why);
    glm::vec2 to_screen(float x, float y) const; // window pixels, top-left → bottom-left
    void press_primary(glm::vec2 p);
    void release_primary();
    void move_primary(glm::vec2 p);

    std::vector<Line> lines_;
    std::size_t pc_ = 0;
    long wait_frames_ = 0;
    std::optional<double> wait_until_;
    std::deque<std::function<void()>> steps_; // one per frame
    std::vector<std::string> log_;
    int sink_ = -1;
    bool quitting_ = false;
    std::string failure_;
};

// Sets app_hooks().start_script / after_frame to play `--script FILE`.
void install_script_player();
// Adds the input, UI and audio modules for this run (screen size from --window, the audio
// device unless headless or --mute).
void install_input_and_ui(const AppOptions& options);

} // namespace 平台
