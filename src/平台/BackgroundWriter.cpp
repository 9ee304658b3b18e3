#include "平台/BackgroundWriter.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "平台/Log.h"

namespace 平台 {
namespace {
// A disk that refuses is not asked again at once, whatever the interval.
constexpr std::chrono::milliseconds kRetry{1000};
} // namespace

BackgroundWriter& BackgroundWriter::get() {
    // Never destroyed: at exit the thread-local state Storage reports errors through is already gone,
    // so the shared writer must not write then. run_app flushes it before it returns.
    static BackgroundWriter* writer = new BackgroundWriter;
    return *writer;
}

BackgroundWriter::BackgroundWriter(std::chrono::milliseconds min_interval, Threading threading)
    : min_interval_(min_interval), threading_(threading) {
    if (threading_ == Threading::Worker) worker_ = std::thread([this] { run(); });
}

BackgroundWriter::~BackgroundWriter() {
    flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void BackgroundWriter::write(std::string path, std::string text, Durability durability, Done done,
                             Backup backup) {
    {
        std::lock_guard lock(mutex_);
        auto& pending = paths_[std::move(path)].pending;
        std::vector<Done> callbacks;
        if (pending) {
            // The callbacks of replaced text learn the fate of the text that replaced it, which
            // keeps what the older one was promised: its fsync, its kept backup.
            callbacks = std::move(pending->done);
            if (pending->durability == Durability::Durable) durability = Durability::Durable;
            if (pending->backup == Backup::KeepPrevious) backup = Backup::KeepPrevious;
        }
        if (done) callbacks.push_back(std::move(done));
        pending = Pending{};
        pending->text = std::move(text);
        pending->durability = durability;
        pending->backup = backup;
        pending->order = ++next_order_;
        pending->done = std::move(callbacks);
    }
    wake_.notify_one();
    deliver();
}

namespace {
std::string commit_key(const std::string& directory) {
    // Not a file name: a NUL cannot occur in a path.
    return directory + std::string(1, '\0') + "commit";
}
} // namespace

void BackgroundWriter::commit(std::string directory, std::vector<FileSet::File> files, Done done) {
    {
        std::lock_guard lock(mutex_);
        auto& pending = paths_[commit_key(directory)].pending;
        if (!pending) {
            pending = Pending{};
            pending->is_commit = true;
            pending->durability = Durability::Durable;
            pending->directory = directory;
        }
        for (auto& f : files) {
            auto same = std::find_if(pending->files.begin(), pending->files.end(),
                                     [&](const FileSet::File& o) { return o.name == f.name; });
            if (same != pending->files.end())
                *same = std::move(f);
            else
                pending->files.push_back(std::move(f));
        }
        if (done) pending->done.push_back(std::move(done));
        pending->order = ++next_order_;
    }
    wake_.notify_one();
    deliver();
}

bool BackgroundWriter::perform(const std::string& path, const Pending& job, std::string& error) {
    if (job.is_commit) return FileSet::commit(job.directory, job.files, error);
    const bool ok = Storage::write_text(path, job.text, job.durability, job.backup);
    if (!ok) error = Storage::last_error();
    return ok;
}

bool BackgroundWriter::write_now(std::string path, std::string text, Durability durability, Backup backup,
                                 std::string* error) {
    // The worker stands still from before this text is queued: Durable text waits for no interval,
    // so the worker would otherwise write it at once, ahead of older Fast text the flush still owes
    // the disk (and the hook flush runs first can take a while).
    {
        std::lock_guard lock(mutex_);
        ++flushing_;
    }
    // flush() delivers every callback of what it wrote, this one included.
    auto result = std::make_shared<Result>(false, "没有写入");
    write(
        std::move(path), std::move(text), durability,
        [result](bool ok, const std::string& why) {
            *result = {ok, why};
        },
        backup);
    flush();
    {
        std::lock_guard lock(mutex_);
        --flushing_;
    }
    wake_.notify_all();
    if (error) *error = result->second;
    return result->first;
}

void BackgroundWriter::deliver() {
    std::vector<std::pair<Done, Result>> ready;
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        ready.swap(finished_);
    }
    for (auto& [done, result] : ready)
        done(result.first, result.second);
}

int BackgroundWriter::write_due() {
    if (threading_ == Threading::Worker) return 0;
    int made = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        auto wake = Clock::time_point::max();
        auto it = next_due(Clock::now(), wake);
        if (it == paths_.end()) break;
        Pending job = std::move(*it->second.pending);
        it->second.pending.reset();
        lock.unlock();
        std::string error;
        const bool ok = perform(it->first, job, error);
        if (ok) error.clear();
        lock.lock();
        finish(it->second, ok, std::move(error), std::move(job), {});
        ++made;
    }
    lock.unlock();
    deliver();
    return made;
}

void BackgroundWriter::finish(PathState& state, bool ok, std::string error, Pending&& job,
                              std::vector<std::string> warnings) {
    ++attempts_;
    const auto now = Clock::now();
    state.next_allowed = now + min_interval_;
    state.retry_at = ok ? Clock::time_point{} : now + std::max(min_interval_, kRetry);
    if (!warnings.empty())
        finished_.push_back({[lines = std::move(warnings)](bool, const std::string&) {
                                 for (const auto& line : lines)
                                     Log::warn(line);
                             },
                             {ok, std::string()}});
    for (auto& d : job.done)
        finished_.push_back({std::move(d), {ok, error}});
    job.done.clear();
    if (ok) {
        ++state.status.written;
        state.status.failing = false;
        state.status.error.clear();
    } else {
        state.status.failing = true;
        state.status.error = std::move(error);
        // Kept for another try, unless newer text came meanwhile. A newer commit still needs the
        // files of this one it does not carry itself.
        if (!state.pending) {
            state.pending = std::move(job);
        } else if (job.is_commit) {
            for (auto& f : job.files)
                if (std::none_of(state.pending->files.begin(), state.pending->files.end(),
                                 [&](const FileSet::File& o) { return o.name == f.name; }))
                    state.pending->files.push_back(std::move(f));
        }
    }
}

void BackgroundWriter::cancel(std::string_view path) {
    std::unique_lock lock(mutex_);
    auto it = paths_.find(path);
    if (it == paths_.end()) return;
    it->second.pending.reset();
    done_.wait(lock, [&] { return !busy_ || in_flight_ != path; });
}

void BackgroundWriter::set_before_flush(std::function<void()> hook) {
    before_flush_ = std::move(hook);
}

bool BackgroundWriter::flush() {
    // Only the threads that hand text over flush; the hook belongs to them, not to the worker.
    if (before_flush_ && !in_before_flush_) {
        in_before_flush_ = true;
        before_flush_();
        in_before_flush_ = false;
    }
    std::unique_lock lock(mutex_);
    // The worker stands still while a flush runs, so no older text of a path can land after it.
    ++flushing_;
    done_.wait(lock, [&] { return !busy_; });
    std::vector<std::pair<std::string, Pending>> work;
    for (auto& [path, state] : paths_)
        if (state.pending) {
            work.emplace_back(path, std::move(*state.pending));
            state.pending.reset();
        }
    std::sort(work.begin(), work.end(),
              [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    lock.unlock();
    bool all_ok = true;
    std::vector<std::string> errors(work.size());
    std::vector<char> ok(work.size(), 0);
    for (std::size_t i = 0; i < work.size(); ++i) {
        ok[i] = perform(work[i].first, work[i].second, errors[i]);
        if (!ok[i]) all_ok = false;
    }
    lock.lock();
    for (std::size_t i = 0; i < work.size(); ++i)
        finish(paths_[work[i].first], ok[i] != 0, std::move(errors[i]), std::move(work[i].second), {});
    --flushing_;
    lock.unlock();
    wake_.notify_all();
    deliver();
    return all_ok;
}

BackgroundWriter::Status BackgroundWriter::status(std::string_view path) const {
    std::lock_guard lock(mutex_);
    auto it = paths_.find(path);
    if (it == paths_.end()) return {};
    Status s = it->second.status;
    s.waiting = it->second.pending.has_value() || (busy_ && in_flight_ == path);
    return s;
}

void BackgroundWriter::set_min_interval(std::chrono::milliseconds interval) {
    {
        std::lock_guard lock(mutex_);
        min_interval_ = interval;
        for (auto& [path, state] : paths_)
            state.next_allowed = std::min(state.next_allowed, Clock::now() + interval);
    }
    wake_.notify_all();
}

std::uint64_t BackgroundWriter::attempts() const {
    std::lock_guard lock(mutex_);
    return attempts_;
}

std::map<std::string, BackgroundWriter::PathState, std::less<>>::iterator
BackgroundWriter::next_due(Clock::time_point now, Clock::time_point& wake) {
    auto due = paths_.end();
    for (auto it = paths_.begin(); it != paths_.end(); ++it) {
        const PathState& state = it->second;
        if (!state.pending) continue;
        // Durable text (the autosave's) is rare and waits for no interval, only for the pause
        // after a failure.
        const auto at = state.pending->durability == Durability::Durable
                            ? state.retry_at
                            : std::max(state.retry_at, state.next_allowed);
        if (at <= now) {
            // The text queued first goes first: a set handed over in order lands in order, and a
            // busy file, queued anew every frame, cannot starve the others.
            if (due == paths_.end() || state.pending->order < due->second.pending->order) due = it;
        } else {
            wake = std::min(wake, at);
        }
    }
    return due;
}

void BackgroundWriter::run() {
    // The log's sinks belong to the main thread: what Storage would log here goes back with the result.
    Storage::DeferWarnings defer;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_) return; // the destructor has flushed
        if (flushing_ > 0) {
            wake_.wait(lock);
            continue;
        }
        auto wake = Clock::time_point::max();
        auto it = next_due(Clock::now(), wake);
        if (it == paths_.end()) {
            if (wake == Clock::time_point::max())
                wake_.wait(lock);
            else
                wake_.wait_until(lock, wake);
            continue;
        }
        Pending job = std::move(*it->second.pending);
        it->second.pending.reset();
        const std::string path = it->first;
        in_flight_ = path;
        busy_ = true;
        lock.unlock();
        std::string error;
        const bool ok = perform(path, job, error);
        if (ok) error.clear();
        auto warnings = Storage::take_deferred_warnings();
        lock.lock();
        finish(it->second, ok, std::move(error), std::move(job), std::move(warnings));
        busy_ = false;
        in_flight_.clear();
        done_.notify_all();
    }
}

} // namespace 平台
