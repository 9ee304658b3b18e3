#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "平台/Storage.h"

namespace 平台 {

// Writes whole files off the main thread for state that changes every frame. One worker thread;
// for each path only the latest text waits, so a run of changes costs one write, and a path is
// written at most once per min_interval (a file replaced sixty times a second would cost the
// flash gigabytes an hour). Each write is Storage::write_text's atomic replace. A failed write is
// tried again at the next interval unless newer text has replaced it. flush() writes everything
// still waiting at once and returns when it is on disk; the game calls it wherever the process
// may end or the state must be final (quit, leaving a scene, background, death).
class BackgroundWriter {
  public:
    // The process-wide writer (started on first use; its destructor flushes and stops it).
    static BackgroundWriter& get();

    explicit BackgroundWriter(std::chrono::milliseconds min_interval = std::chrono::milliseconds(1000));
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // What became of one queued text: true when it is on disk; the error when it is not.
    using Done = std::function<void(bool ok, const std::string& error)>;

    // Queues text for path, replacing any text still waiting for it (its done is then called with
    // the newer text's result). Cheap: one move under a lock. done runs on the thread that calls
    // write, flush or deliver after the attempt: the game's main thread, never the worker.
    void write(std::string path, std::string text, Durability durability = Durability::Fast, Done done = {});
    // Runs the done callbacks of the attempts finished so far.
    void deliver();
    // Drops the text waiting for path and waits for a write of it in progress, so that a write the
    // caller makes next is the last word on that file.
    void cancel(std::string_view path);
    // Writes everything waiting on the calling thread, ignoring the interval, then delivers; true
    // when every write succeeded.
    bool flush();

    struct Status {
        std::uint64_t written = 0; // successful writes of this path so far
        bool failing = false;      // whether the most recent attempt failed
        std::string error;         // why it failed (Storage::last_error of the worker)
        bool waiting = false;      // whether text is still queued for it
    };
    // What has happened to path; all zero for a path never written through this writer.
    Status status(std::string_view path) const;

    // Tests and measurements: the interval between two writes of one path.
    void set_min_interval(std::chrono::milliseconds interval);
    // Writes attempted by the worker (successful or not) since the start.
    std::uint64_t attempts() const;

  private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        std::string text;
        Durability durability = Durability::Fast;
        std::vector<Done> done;
    };
    struct PathState {
        std::optional<Pending> pending;
        Clock::time_point next_allowed{};
        Status status;
    };

    void run();
    // With the lock held: records one attempt's result and queues its callbacks.
    void finish(PathState& state, bool ok, std::string error, Pending&& job);
    // With the lock held: a path whose text may be written now, or none (and when the next is due).
    std::map<std::string, PathState, std::less<>>::iterator next_due(Clock::time_point now,
                                                                     Clock::time_point& wake);

    mutable std::mutex mutex_;
    std::condition_variable wake_; // the worker: new text, a flush, or the end
    std::condition_variable done_; // flush and cancel: a write finished
    std::map<std::string, PathState, std::less<>> paths_;
    std::string in_flight_; // the path the worker is writing, empty when none
    bool busy_ = false;
    int flushing_ = 0; // while above 0 the interval does not apply
    bool stopping_ = false;
    std::chrono::milliseconds min_interval_;
    std::uint64_t attempts_ = 0;
    std::vector<std::pair<Done, std::pair<bool, std::string>>> finished_;
    std::thread worker_;
};

} // namespace 平台
