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

#include "平台/FileSet.h"
#include "平台/Platform.h"
#include "平台/Storage.h"

namespace 平台 {

// Writes whole files off the main thread: the state that changes every frame, and the autosave's
// set. One worker thread; for each path only the latest text waits, so a run of changes costs one
// write, and a Fast path is written at most once per min_interval (a file replaced sixty times a
// second would cost the flash gigabytes an hour); Durable text is not held back by the interval.
// Texts go to disk in the order they were last queued, across paths too, so a set handed over
// file by file lands file by file. Each write is Storage::write_text's atomic replace. A failed
// write is tried again after a pause unless newer text has replaced it. flush() writes everything
// still waiting at once and returns when it is on disk; the game calls it wherever the process
// may end or the state must be final (quit, leaving a scene, background, death). What Storage
// would log on the worker (a backup it could not make) is logged on the thread that delivers.
// Where there are no threads (a browser page) the writer has no worker: write_due(), called at the
// end of every frame, does the worker's writes on the main thread, with the same order, interval
// and retries.
class BackgroundWriter {
  public:
    enum class Threading { Worker, MainThread };
    // The process-wide writer, started on first use and never destroyed (nothing may write while the
    // process exits): run_app flushes it before it returns, and the engine delivers its results at
    // the end of every frame.
    static BackgroundWriter& get();

    explicit BackgroundWriter(std::chrono::milliseconds min_interval = std::chrono::milliseconds(1000),
                              Threading threading = kThreadsAvailable ? Threading::Worker
                                                                      : Threading::MainThread);
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // What became of one queued text: true when it is on disk; the error when it is not.
    using Done = std::function<void(bool ok, const std::string& error)>;

    // Queues text for path, replacing any text still waiting for it (its done is then called with
    // the newer text's result, and the newer text keeps the stronger durability and backup of the
    // two). Cheap: one move under a lock. done runs on the thread that calls write, flush or
    // deliver after the attempt: the game's main thread, never the worker.
    void write(std::string path, std::string text, Durability durability = Durability::Fast, Done done = {},
               Backup backup = Backup::None);
    // Queues files as one commit of the file set in directory (FileSet::commit): they reach the disk
    // together or not at all. A commit still waiting for that directory takes them in (a file's
    // newer text replaces its older one), so what lands is always one moment's set. Never held back
    // by the interval; the caller decides how often it commits.
    void commit(std::string directory, std::vector<FileSet::File> files, Done done = {});
    // Queues text for path and flushes: everything queued before it lands first, this text is the
    // last word on the file, and the result is this write's (the error, when error is given).
    bool write_now(std::string path, std::string text, Durability durability = Durability::Durable,
                   Backup backup = Backup::None, std::string* error = nullptr);
    // Runs the done callbacks of the attempts finished so far (for the shared writer, the engine
    // does this at the end of every frame).
    void deliver();
    // Without a worker: writes, on the calling thread, everything a worker would write now (the
    // interval and the pause after a failure still hold), then delivers; the number of attempts
    // made. With a worker it does nothing.
    int write_due();
    // Drops the text waiting for path (its callbacks are never called) and waits for a write of it
    // in progress, so that a write the caller makes next is the last word on that file. write_now
    // does the same without losing anyone's callback.
    void cancel(std::string_view path);
    // Writes everything waiting on the calling thread, ignoring the interval, in the order it was
    // queued, then delivers; true when every write succeeded. The hook set with set_before_flush
    // runs first, so that whatever the game has changed but not handed over yet goes too.
    bool flush();
    // What flush() runs first, on its own thread (not again from inside itself).
    void set_before_flush(std::function<void()> hook);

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
        Backup backup = Backup::None;
        std::uint64_t order = 0; // when it was queued: lower goes to disk first
        std::vector<Done> done;
        // A commit of a file set instead of one text.
        bool is_commit = false;
        std::string directory;
        std::vector<FileSet::File> files;
    };
    // One attempt at a job, on whichever thread runs it.
    static bool perform(const std::string& path, const Pending& job, std::string& error);
    struct PathState {
        std::optional<Pending> pending;
        Clock::time_point next_allowed{}; // the interval since the last write (Fast text only)
        Clock::time_point retry_at{};     // the pause after a failed write (any text)
        Status status;
    };
    using Result = std::pair<bool, std::string>;

    void run();
    // With the lock held: records one attempt's result and queues its callbacks, after the
    // warnings Storage kept while writing it.
    void finish(PathState& state, bool ok, std::string error, Pending&& job,
                std::vector<std::string> warnings);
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
    std::uint64_t next_order_ = 0;
    std::vector<std::pair<Done, Result>> finished_;
    std::function<void()> before_flush_;
    bool in_before_flush_ = false;
    Threading threading_;
    std::thread worker_;
};

} // namespace 平台
