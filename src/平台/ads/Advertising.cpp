/*
 * Answers start requests at least one frame late. initialize() settles the outcome at once and
 * queues it with the current frame number; poll_input() reports it to the listener once the frame
 * counter has moved on. A failure set after a request was queued therefore does not change its
 * outcome.
 */
#include "平台/ads/Advertising.h"

#include <algorithm>

#include "平台/Log.h"
#include "平台/Time.h"

namespace 平台 {

std::string_view ads_error_name(AdsInitError error) {
    switch (error) {
    case AdsInitError::Internal:
        return "Internal";
    case AdsInitError::InvalidArgument:
        return "InvalidArgument";
    case AdsInitError::Unavailable:
        return "Unavailable";
    case AdsInitError::Unknown:
        break;
    }
    return "Unknown";
}

Advertising& Advertising::get() {
    auto& e = Engine::get();
    if (auto* a = e.module<Advertising>()) return *a;
    auto a = std::make_shared<Advertising>();
    auto* raw = a.get();
    e.add_module(std::move(a), ModuleOrder::Advertising);
    return *raw;
}

void Advertising::initialize(const std::string& game_id, bool test_mode,
                             const std::shared_ptr<AdsInitListener>& listener) {
    Pending p;
    p.listener = listener;
    p.frame = Time::frame();
    const bool digits = !game_id.empty() && std::all_of(game_id.begin(), game_id.end(),
                                                        [](char c) { return c >= '0' && c <= '9'; });
    // A forced failure wins over the digit check, and either failure leaves the identifier and
    // test mode of an earlier call in place.
    if (failure_) {
        p.error = failure_;
    } else if (!digits) {
        p.error = std::make_pair(AdsInitError::InvalidArgument,
                                 "游戏标识必须由十进制数字组成：\"" + game_id + "\"");
    } else {
        game_id_ = game_id;
        test_mode_ = test_mode;
    }
    pending_.push_back(std::move(p));
}

void Advertising::set_failure(AdsInitError error, std::string message) {
    failure_ = std::make_pair(error, std::move(message));
}

void Advertising::poll_input() {
    if (pending_.empty()) return;
    const std::uint64_t now = Time::frame();
    std::vector<Pending> due;
    // Requests stamped with the current frame stay in front and the older ones move behind the
    // split, both in request order: stamp 7 is due when now is 8.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [now](const Pending& p) { return p.frame >= now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
    pending_.erase(split, pending_.end());
    // The due requests have already left pending_, so a callback may call initialize() again
    // without disturbing this loop.
    for (auto& p : due) {
        // Set before the callback, and even when the listener is gone; a later failure does not
        // clear it.
        if (!p.error) initialized_ = true;
        auto listener = p.listener.lock();
        if (!listener) continue;
        // A listener that is also a scene component may already be destroyed while still in memory.
        if (auto* entity = dynamic_cast<Entity*>(listener.get()); entity && !entity->alive()) continue;
        try {
            if (p.error)
                listener->on_ads_initialization_failed(p.error->first, p.error->second);
            else
                listener->on_ads_initialized();
        } catch (const std::exception& ex) {
            Log::error(std::string("广告服务回调出错：") + ex.what());
        }
    }
}

} // namespace 平台
