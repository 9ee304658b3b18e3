#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "平台/BackgroundWriter.h"
#include "平台/Storage.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using 平台::BackgroundWriter;
using 平台::Storage;

namespace {

class BackgroundWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = Storage::from_path(fs::temp_directory_path()) + "/后台写入-" + std::to_string(::getpid()) +
              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(Storage::to_path(dir));
        fs::create_directories(Storage::to_path(dir));
    }
    void TearDown() override { fs::remove_all(Storage::to_path(dir)); }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    static std::string read(const std::string& p) { return Storage::read_text(p).value_or("<none>"); }
    // Waits up to two seconds for cond.
    template <class F> static bool eventually(F cond) {
        for (int i = 0; i < 200; ++i) {
            if (cond()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return cond();
    }
    std::string dir;
};

TEST_F(BackgroundWriterTest, ARunOfChangesCostsOneWriteAndTheLatestLands) {
    BackgroundWriter w(200ms);
    const std::string file = path("玩家位置.json");
    // The first text goes at once; the next 99 within the interval collapse into one write.
    for (int i = 0; i < 100; ++i)
        w.write(file, "帧" + std::to_string(i));
    // The file is in place a moment before the worker has recorded it: wait for both.
    ASSERT_TRUE(eventually([&] { return read(file) == "帧99" && !w.status(file).waiting; })) << read(file);
    EXPECT_LE(w.attempts(), 2u);
    EXPECT_EQ(w.status(file).written, w.attempts());
    EXPECT_FALSE(w.status(file).waiting);
    EXPECT_FALSE(fs::exists(Storage::to_path(file + ".tmp")));
}

TEST_F(BackgroundWriterTest, FlushWritesWhatWaitsAtOnceAndReportsEachTextsFate) {
    BackgroundWriter w(10s); // the worker would wait for ten seconds: only flush can write now
    const std::string a = path("a.json"), b = path("b.json");
    w.write(a, "first");
    ASSERT_TRUE(eventually([&] { return read(a) == "first"; }));
    std::vector<std::string> results;
    auto note = [&](const std::string& what) {
        return [&results, what](bool ok, const std::string&) {
            results.push_back(what + (ok ? " ok" : " fail"));
        };
    };
    w.write(a, "second", 平台::Durability::Fast, note("a2"));
    w.write(a, "third", 平台::Durability::Fast, note("a3"));
    w.write(b, "b", 平台::Durability::Durable, note("b")); // a new path: the worker may write it at once
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(read(a), "first") << "within the interval nothing more is written";
    EXPECT_TRUE(w.status(a).waiting);
    EXPECT_TRUE(w.flush());
    EXPECT_EQ(read(a), "third");
    EXPECT_EQ(read(b), "b");
    // The replaced text learns the fate of the text that replaced it; callbacks run in flush.
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<std::string>{"a2 ok", "a3 ok", "b ok"}));
}

TEST_F(BackgroundWriterTest, CancelledTextNeverLandsAfterTheCallersOwnWrite) {
    BackgroundWriter w(300ms);
    const std::string file = path("背包数据.json");
    w.write(file, "old");
    ASSERT_TRUE(eventually([&] { return read(file) == "old"; }));
    w.write(file, "per-frame");
    w.cancel(file);
    ASSERT_TRUE(Storage::write_text(file, "reset"));
    std::this_thread::sleep_for(450ms);
    EXPECT_EQ(read(file), "reset");
    EXPECT_TRUE(w.flush());
    EXPECT_EQ(read(file), "reset");
}

TEST_F(BackgroundWriterTest, AFailedWriteKeepsTheOldFileIsReportedAndIsTriedAgain) {
    BackgroundWriter w(50ms);
    const std::string file = path("玩家数据.json");
    ASSERT_TRUE(Storage::write_text(file, "old"));
    // A directory where the temp file would go makes every write fail.
    fs::create_directories(Storage::to_path(file + ".tmp") / "占位");
    std::string error;
    int calls = 0;
    w.write(file, "new", 平台::Durability::Fast, [&](bool ok, const std::string& e) {
        ++calls;
        if (!ok) error = e;
    });
    EXPECT_FALSE(w.flush());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(w.status(file).failing);
    EXPECT_TRUE(w.status(file).waiting) << "kept for another try";
    EXPECT_EQ(read(file), "old");
    fs::remove_all(Storage::to_path(file + ".tmp"));
    // The worker tries again by itself (after its one-second pause for a refusing disk).
    ASSERT_TRUE(eventually([&] { return read(file) == "new" && !w.status(file).waiting; }));
    EXPECT_FALSE(w.status(file).failing);
    EXPECT_EQ(w.status(file).written, 1u);
}

TEST_F(BackgroundWriterTest, TheDestructorWritesWhatStillWaits) {
    const std::string file = path("玩家位置.json");
    {
        BackgroundWriter w(10s);
        w.write(file, "1");
        ASSERT_TRUE(eventually([&] { return read(file) == "1"; }));
        w.write(file, "2");
    }
    EXPECT_EQ(read(file), "2");
}

} // namespace
