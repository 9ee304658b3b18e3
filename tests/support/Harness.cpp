/*
 * Gives each engine test its own save directory and a reset engine, then clears both away. SetUp
 * chooses the directory before preferences load, and frames run through step, which waits for
 * background writes so tests can read files straight after. TearDown resets the engine, flushes
 * pending writes and only then deletes the directory.
 */
#include "support/Harness.h"

#include <atomic>
#include <unistd.h>

#include "平台/BackgroundWriter.h"
#include "平台/Preferences.h"
#include "平台/Random.h"
#include "平台/Storage.h"

namespace 测试 {
namespace {
// Process id plus counter keeps parallel processes and repeated calls apart. The returned path is
// the inner 存档 folder, so cleanup must remove its parent.
std::string make_temp_dir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() /
                ("linye-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "存档");
    return (base / "存档").string();
}
} // namespace

TempDir::TempDir() : path_(make_temp_dir()) {}
TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(std::filesystem::path(path_).parent_path(), ec);
}

void EngineTest::SetUp() {
    平台::Engine::reset();
    save_dir_ = make_temp_dir();
    平台::Storage::set_save_dir(save_dir_);
    平台::Preferences::reset_for_tests();
    平台::Preferences::load();
    平台::Random::seed(12345);
    // Any value turns this on, even an empty one.
    平台::Log::set_stderr(std::getenv("LINYE_TEST_LOG") != nullptr);
    平台::Log::begin_capture();
    engine().add_end_of_frame([] { 平台::Preferences::flush_if_dirty(); });
}

void EngineTest::TearDown() {
    平台::Engine::reset();
    // Nothing of this test may land in the next one's directory.
    平台::BackgroundWriter::get().flush();
    平台::Log::end_capture();
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(save_dir_).parent_path(), ec);
}

void EngineTest::step(int n, double dt) {
    for (int i = 0; i < n; ++i)
        engine().run_frame(dt);
    // The per-frame files are written off the main thread; a test reads them as they stand after
    // its frames.
    平台::BackgroundWriter::get().flush();
}

void EngineTest::step_seconds(double seconds) {
    // Rounds to the nearest frame: 1.1 s gives 66.
    step(static_cast<int>(seconds * 60.0 + 0.5));
}

void EngineTest::load(const std::string& name, std::function<void()> builder) {
    engine().register_scene(name, std::move(builder));
    engine().load_scene_now(name);
}

std::string EngineTest::log_text() const {
    std::string s;
    for (auto& l : 平台::Log::captured())
        s += l.text + "\n";
    return s;
}

} // namespace 测试
