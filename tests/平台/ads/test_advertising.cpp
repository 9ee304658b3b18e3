// The advertising service reports on the next frame, to live listeners only, and can be made to fail.
#include <memory>
#include <string>
#include <vector>

#include "平台/ads/Advertising.h"
#include "support/Harness.h"

namespace {

// Turns each report into one string, "ok" or the error name, a colon and the message, so a test
// can check both content and number of calls.
struct Recorder : 平台::AdsInitListener {
    std::vector<std::string> calls;
    void on_ads_initialized() override { calls.push_back("ok"); }
    void on_ads_initialization_failed(平台::AdsInitError e, const std::string& m) override {
        calls.push_back(std::string(平台::ads_error_name(e)) + ":" + m);
    }
};

// A listener that is a scene component, to check that a destroyed one is not called.
class ListenerComponent : public 平台::Behaviour<ListenerComponent>, public 平台::AdsInitListener {
  public:
    int calls = 0;
    // Asks and is destroyed in the same frame, before the report comes.
    void on_start() override {
        // The component owns itself through a shared pointer to its base type, so a dynamic cast
        // is needed to reach the listener interface.
        平台::Advertising::get().initialize(
            "1234567", true, std::dynamic_pointer_cast<平台::AdsInitListener>(shared_entity()));
        平台::Engine::get().destroy(&object());
    }
    // Success and failure raise the same counter, so zero means no report of either kind arrived.
    void on_ads_initialized() override { ++calls; }
    void on_ads_initialization_failed(平台::AdsInitError, const std::string&) override { ++calls; }
};

class AdsService : public 测试::EngineTest {};

TEST_F(AdsService, ReportsOnTheNextFrameOnly) {
    auto r = std::make_shared<Recorder>();
    step();
    平台::Advertising::get().initialize("1234567", true, r);
    EXPECT_TRUE(r->calls.empty()) << "never inside initialize";
    step();
    ASSERT_EQ(r->calls, std::vector<std::string>{"ok"});
    EXPECT_TRUE(平台::Advertising::get().initialized());
    EXPECT_TRUE(平台::Advertising::get().test_mode());
    // Further frames must not repeat the report.
    step(3);
    EXPECT_EQ(r->calls.size(), 1u) << "reported once";
}

TEST_F(AdsService, FailuresByArgumentAndByRequest) {
    struct Case {
        std::string id;
        bool forced;
        std::string expect_prefix;
    };
    const std::vector<Case> cases = {
        {"", false, "InvalidArgument:"},
        {"12a4567", false, "InvalidArgument:"},
        {"1234567", true, "Unavailable:没有网络"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto& ads = 平台::Advertising::get();
        // The service is one shared object, so a failure forced by an earlier case would still
        // apply without this.
        ads.clear_failure();
        if (c.forced) ads.set_failure(平台::AdsInitError::Unavailable, "没有网络");
        auto r = std::make_shared<Recorder>();
        ads.initialize(c.id, false, r);
        step();
        ASSERT_EQ(r->calls.size(), 1u);
        // Searching backwards from position 0 tests for a prefix. The first two cases leave the
        // message text open; the last one fixes its beginning too.
        EXPECT_EQ(r->calls[0].rfind(c.expect_prefix, 0), 0u) << r->calls[0];
        EXPECT_FALSE(ads.initialized());
    }
}

TEST_F(AdsService, ListenersGoneBeforeTheReportAreSkipped) {
    auto gone = std::make_shared<Recorder>();
    平台::Advertising::get().initialize("1234567", true, gone);
    // Drops the test's own reference before the report is due.
    gone.reset();

    平台::Handle<ListenerComponent> keep(engine().create("listener")->add_component<ListenerComponent>());
    step(3);
    ASSERT_FALSE(keep.valid());
    // The handle no longer counts as valid, so the counter is read through raw().
    EXPECT_EQ(keep.raw()->calls, 0);
    // Losing both listeners does not stop the initialization itself.
    EXPECT_TRUE(平台::Advertising::get().initialized());
}

} // namespace
