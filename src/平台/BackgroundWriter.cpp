#include "平台/BackgroundWriter.h"

#include <algorithm>
#include <vector>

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

BackgroundWriter::BackgroundWriter(std::chrono::milliseconds min_interval) : min_interval_(min_interval) {
    worker_ = std::thread([this] { run(); });
}

BackgroundWriter::~BackgroundWriter() {
    flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void BackgroundWriter::write(std::string path, std::string text, Durability durability, Done done) {
    {
        std::lock_guard lock(mutex_);
        auto& pending = paths_[std::move(path)].pending;
        // The callbacks of replaced text learn the fate of the text that replaced it.
        std::vector<Done> callbacks = pending ? std::move(pending->done) : std::vector<Done>{};
        if (done) callbacks.push_back(std::move(done));
        pending = Pending{std::move(text), durability, std::move(callbacks)};
    }
    wake_.notify_one();
    deliver();
}

void BackgroundWriter::deliver() {
    std::vector<std::pair<Done, std::pair<bool, std::string>>> ready;
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        ready.swap(finished_);
    }
    for (auto& [done, result] : ready)
        done(result.first, result.second);
}

void BackgroundWriter::finish(PathState& state, bool ok, std::string error, Pending&& job) {
    ++attempts_;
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
        // Kept for another try, unless newer text came meanwhile.
        if (!state.pending) state.pending = std::move(job);
    }
}

void BackgroundWriter::cancel(std::string_view path) {
    std::unique_lock lock(mutex_);
    auto it = paths_.find(path);
    if (it == paths_.end()) return;
    it->second.pending.reset();
    done_.wait(lock, [&] { return !busy_ || in_flight_ != path; });
}

bool BackgroundWriter::flush() {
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
    lock.unlock();
    bool all_ok = true;
    std::vector<std::string> errors(work.size());
    std::vector<char> ok(work.size(), 0);
    for (std::size_t i = 0; i < work.size(); ++i) {
        ok[i] = Storage::write_text(work[i].first, work[i].second.text, work[i].second.durability);
        if (!ok[i]) {
            errors[i] = Storage::last_error();
            all_ok = false;
        }
    }
    lock.lock();
    const auto now = Clock::now();
    for (std::size_t i = 0; i < work.size(); ++i) {
        PathState& state = paths_[work[i].first];
        state.next_allowed = now + (ok[i] ? min_interval_ : std::max(min_interval_, kRetry));
        finish(state, ok[i] != 0, std::move(errors[i]), std::move(work[i].second));
    }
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
        if (!it->second.pending) continue;
        if (it->second.next_allowed <= now) {
            // The path that has waited longest goes first, so a busy file cannot starve the others.
            if (due == paths_.end() || it->second.next_allowed < due->second.next_allowed) due = it;
        } else {
            wake = std::min(wake, it->second.next_allowed);
        }
    }
    return due;
}

void BackgroundWriter::run() {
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
        const bool ok = Storage::write_text(path, job.text, job.durability);
        std::string error = ok ? std::string() : Storage::last_error();
        lock.lock();
        PathState& state = it->second;
        state.next_allowed = Clock::now() + (ok ? min_interval_ : std::max(min_interval_, kRetry));
        finish(state, ok, std::move(error), std::move(job));
        busy_ = false;
        in_flight_.clear();
        done_.notify_all();
    }
}

} // namespace 平台
