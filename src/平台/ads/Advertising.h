#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "平台/Engine.h"

namespace 平台 {

// Why the advertising service could not start.
enum class AdsInitError { Unknown, Internal, InvalidArgument, Unavailable };

// The readable name of an error kind ("InvalidArgument" …).
std::string_view ads_error_name(AdsInitError error);

// Receives the outcome of Advertising::initialize, on the main thread.
class AdsInitListener {
  public:
    virtual ~AdsInitListener() = default;
    virtual void on_ads_initialized() = 0;
    virtual void on_ads_initialization_failed(AdsInitError error, const std::string& message) = 0;
};

// The advertising service. This machine has no advertising network, so the service is our own:
// it checks its arguments and reports the outcome on the next frame, like a real one would report
// from its own thread through the main loop. Tests can make it fail.
class Advertising : public Module {
  public:
    // The service of the running engine, added when missing.
    static Advertising& get();

    // The game identifier must be a non-empty string of decimal digits. The listener is held weakly:
    // a listener gone by the next frame is not called.
    void initialize(const std::string& game_id, bool test_mode,
                    const std::shared_ptr<AdsInitListener>& listener);
    bool initialized() const { return initialized_; }
    bool test_mode() const { return test_mode_; }
    const std::string& game_id() const { return game_id_; }

    // Makes every later initialisation fail with this error (tests); clear_failure undoes it.
    void set_failure(AdsInitError error, std::string message);
    void clear_failure() { failure_.reset(); }

    void poll_input() override;

  private:
    struct Pending {
        std::weak_ptr<AdsInitListener> listener;
        std::uint64_t frame = 0;
        std::optional<std::pair<AdsInitError, std::string>> error;
    };
    std::vector<Pending> pending_;
    std::optional<std::pair<AdsInitError, std::string>> failure_;
    bool initialized_ = false;
    bool test_mode_ = false;
    std::string game_id_;
};

} // namespace 平台
