#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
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
//
// A script whose first command is `replay` is a recording (see Recorder): its leading `seed`,
// `screen` and `options` lines apply before the first scene is built, each frame's input comes
// before that frame, and `step DT [N]` runs the frame(s) with exactly the recorded time step.
class ScriptPlayer {
  public:
    static constexpr int kScriptError = 2;
    static constexpr int kExpectFailed = 3;

    // What a registered command did.
    struct CommandResult {
        std::string error; // not empty: a script error on that line
        long frames = 0;   // frames to let pass before the script goes on
        // Checked once those frames have passed: "" or an error (e.g. "the save did not run").
        std::function<std::string()> then;
    };
    // A command another layer adds to the language (the content's `dev`). words[0] is its name.
    struct Command {
        // When the script loads: "" or what is wrong with the line.
        std::function<std::string(const std::vector<std::string>& words)> check;
        std::function<CommandResult(const std::vector<std::string>& words)> run;
    };
    static void register_command(const std::string& name, Command command);
    static void unregister_command(const std::string& name);
    // Told of every registered command as it runs, with the line's text (a recording copies it).
    static void set_command_observer(std::function<void(const std::string& line)> observer);

    // A script is typed or recorded, never this large: bigger ones are refused before they are read.
    static constexpr std::size_t kMaxScriptBytes = 16u << 20;
    static constexpr std::size_t kMaxLineBytes = 64u << 10;

    // Parses the whole script; false (and `error` set, with the line number) when it cannot. A script
    // larger than kMaxScriptBytes or with a line longer than kMaxLineBytes is refused.
    bool load_text(const std::string& text, std::string& error);
    // The same for a file, which must be a regular file (not a directory, a FIFO or a device such as
    // /dev/zero); it is opened without blocking and read no further than the size limit.
    bool load_file(const std::string& path, std::string& error);
    // A recording's leading lines (seeds, screen size, options); call before the scene is built.
    void apply_header();
    bool is_replay() const { return replay_; }
    // Called before every frame (replays run their input here). Returns an exit status or -1.
    int before_frame();
    // The time step the coming frame must take (a replay's `step`), or none.
    std::optional<double> frame_time() const { return next_dt_; }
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

    // Bounds of script numbers.
    static constexpr double kMaxCoordinate = 1.0e6;
    static constexpr double kMaxDragSeconds = 600.0;
    static constexpr double kMaxStep = 3600.0;
    static constexpr long long kMaxTouchId = 1000000;

  private:
    struct Line {
        int number = 0;
        std::vector<std::string> words; // the command and its arguments
        std::string rest;               // everything after the command (for texts and names)
        std::string text;               // the whole line, trimmed
        int watch = -1;                 // expect-log: its entry in watched_
    };
    struct Watched {
        std::string text;
        bool seen = false;
    };
    struct Deferred {
        long frames = 0;
        std::function<std::string()> check;
        int line = 0;
    };
    // Where a command line lies in text_ (trimmed); its Line is rebuilt when it runs, so a script of
    // millions of short lines takes little more memory than its own text.
    struct Stored {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        std::int32_t number = 0;
        std::int32_t watch = -1;
    };
    // The language's own commands, each one's check and run side by side (ScriptPlayer.cpp).
    struct Commands;
    // What a check may read and change while the script loads.
    struct Loading {
        bool first = false;     // the line is the script's first command
        bool in_header = false; // still among a recording's leading lines
    };
    // One command of the table: one of the language's own (its check, its run and, for a recording's
    // leading lines, what it does before the scene is built), or one another layer registered.
    struct Entry {
        std::string (*check)(ScriptPlayer&, Line&, Loading&) = nullptr; // "" or what is wrong
        int (*run)(ScriptPlayer&, const Line&) = nullptr; // 0 done, 1 needs frames, or an exit status + 10
        void (*header)(ScriptPlayer&, const Line&) = nullptr;
        Command registered;
        bool built_in() const { return run != nullptr; }
    };
    // Every command by name: the language's own first, then the registered ones.
    static std::map<std::string, Entry, std::less<>>& table();

    Line line_at(std::size_t index) const;
    int run(const Line& l); // 0 done, 1 needs frames, or an exit status + 10
    int run_registered(const Line& l);
    int fail(int status, const Line& l, const std::string& why);
    int fail_at(int status, int line, const std::string& why);
    int check_deferred(); // replays: the checks of registered commands; exit status or -1
    glm::vec2 to_screen(double x, double y) const; // window pixels, top-left → bottom-left
    void press_primary(glm::vec2 p);
    void release_primary();
    void move_primary(glm::vec2 p);

    std::string text_;
    std::vector<Stored> lines_;
    std::size_t pc_ = 0;
    std::size_t header_end_ = 0; // replays: the first line after the header
    bool replay_ = false;
    long wait_frames_ = 0;
    std::optional<double> wait_until_;
    // While a click or drag waits for its element to appear: when it gives up.
    std::optional<double> element_deadline_;
    static constexpr double kElementWaitSeconds = 10.0;
    std::optional<Deferred> then_; // a registered command's check, once its frames have passed
    std::vector<Deferred> deferred_;
    std::optional<double> next_dt_;
    double step_dt_ = 0.0;
    long step_left_ = 0;
    std::deque<std::function<void()>> steps_; // one per frame
    // Only the texts expect-log asks for, and whether a line held them: the log itself is not kept.
    std::vector<Watched> watched_;
    std::size_t log_lines_ = 0;
    int sink_ = -1;
    bool quitting_ = false;
    std::string failure_;
};

// Sets app_hooks().start_script / before_frame / frame_time / after_frame to play `--script FILE`.
void install_script_player();
// Adds the input, UI and audio modules for this run (screen size from --window, the audio
// device unless headless or --mute).
void install_input_and_ui(const AppOptions& options);

} // namespace 平台
