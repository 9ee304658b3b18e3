#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "平台/BackgroundWriter.h"
#include "平台/Log.h"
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

TEST_F(BackgroundWriterTest, ASetHandedOverInOrderLandsInThatOrderAndDurableTextWaitsForNoInterval) {
    BackgroundWriter w(10s); // a Fast text would wait ten seconds after a path's first write
    // Queued in the autosave's order, which is not the order of the names.
    const std::vector<std::string> names = {"时间数据.json", "建筑物数据.json", "背包数据.json",
                                            "种植数据.json", "宝箱存档.json",   "树木数据.json"};
    for (const auto& n : names)
        ASSERT_TRUE(w.write_now(path(n), "旧"));
    std::vector<std::string> landed;
    for (const auto& n : names)
        w.write(path(n), "新 " + n, 平台::Durability::Durable,
                [&landed, n](bool ok, const std::string&) { landed.push_back(n + (ok ? "" : " failed")); });
    // Only the worker writes now: no flush, and every path had a write less than ten seconds ago.
    ASSERT_TRUE(eventually([&] {
        w.deliver();
        return landed.size() == names.size();
    }));
    EXPECT_EQ(landed, names);
    for (const auto& n : names)
        EXPECT_EQ(read(path(n)), "新 " + n);
}

TEST_F(BackgroundWriterTest, FlushWritesInTheOrderOfTheLatestHandOver) {
    BackgroundWriter w(10s);
    const std::string a = path("a.json"), b = path("b.json"), c = path("c.json");
    for (const auto& p : {a, b, c})
        ASSERT_TRUE(w.write_now(p, "0", 平台::Durability::Fast));
    std::vector<std::string> landed;
    auto note = [&landed](std::string what) {
        return [&landed, what](bool, const std::string&) { landed.push_back(what); };
    };
    // All held by the interval; b is queued again last, so it goes last with its newest text.
    w.write(b, "b1", 平台::Durability::Fast, note("b1"));
    w.write(c, "c1", 平台::Durability::Fast, note("c1"));
    w.write(a, "a1", 平台::Durability::Fast, note("a1"));
    w.write(b, "b2", 平台::Durability::Fast, note("b2"));
    EXPECT_TRUE(w.flush());
    EXPECT_EQ(landed, (std::vector<std::string>{"c1", "a1", "b1", "b2"}));
    EXPECT_EQ(read(b), "b2");
}

TEST_F(BackgroundWriterTest, NewerTextKeepsTheDurabilityAndBackupTheTextItReplacedWasPromised) {
    BackgroundWriter w(50ms);
    const std::string file = path("背包数据.json");
    ASSERT_TRUE(Storage::write_text(file, "上一版"));
    // A directory where the temp file would go holds the autosave's text back (it fails and waits
    // for another try) while a per-frame text replaces it.
    fs::create_directories(Storage::to_path(file + ".tmp") / "占位");
    int results = 0;
    w.write(
        file, "自动存档", 平台::Durability::Durable, [&](bool, const std::string&) { ++results; },
        平台::Backup::KeepPrevious);
    ASSERT_TRUE(eventually([&] { return w.status(file).failing; }));
    w.write(file, "每帧", 平台::Durability::Fast);
    fs::remove_all(Storage::to_path(file + ".tmp"));
    EXPECT_TRUE(w.flush());
    EXPECT_EQ(read(file), "每帧");
    EXPECT_EQ(read(Storage::backup_path(file)), "上一版")
        << "the autosave's backup was kept by the text that replaced it";
    EXPECT_EQ(results, 1);
}

TEST_F(BackgroundWriterTest, WriteNowLandsAfterEverythingQueuedBeforeAndTellsTheReplacedTextsCallbacks) {
    BackgroundWriter w(10s);
    const std::string a = path("a.json"), b = path("b.json");
    ASSERT_TRUE(w.write_now(a, "0", 平台::Durability::Fast));
    ASSERT_TRUE(w.write_now(b, "0", 平台::Durability::Fast));
    std::vector<std::string> results;
    w.write(a, "a1", 平台::Durability::Fast,
            [&](bool ok, const std::string&) { results.push_back(ok ? "a ok" : "a no"); });
    w.write(b, "b1", 平台::Durability::Fast,
            [&](bool ok, const std::string&) { results.push_back(ok ? "b ok" : "b no"); });
    // The game hands its own changes over first; while it does, the worker must not let b2 overtake a1.
    w.set_before_flush([] { std::this_thread::sleep_for(50ms); });
    std::string error = "未设";
    EXPECT_TRUE(w.write_now(b, "b2", 平台::Durability::Durable, 平台::Backup::None, &error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(read(a), "a1");
    EXPECT_EQ(read(b), "b2");
    EXPECT_EQ(results, (std::vector<std::string>{"a ok", "b ok"}));
    // A refused write says why.
    fs::create_directories(Storage::to_path(b + ".tmp") / "占位");
    EXPECT_FALSE(w.write_now(b, "b3", 平台::Durability::Durable, 平台::Backup::None, &error));
    EXPECT_NE(error.find("b.json"), std::string::npos) << error;
    EXPECT_EQ(read(b), "b2");
}

TEST_F(BackgroundWriterTest, WhatStorageWouldLogOnTheWorkerIsLoggedWhereTheResultsAreDelivered) {
    BackgroundWriter w(50ms);
    const std::string file = path("树木数据.json");
    ASSERT_TRUE(Storage::write_text(file, "一"));
    // A directory in the backup's place: the backup cannot be made, the write still goes in.
    fs::create_directories(Storage::to_path(Storage::backup_path(file)) / "占位");
    std::mutex m;
    std::vector<std::thread::id> warned_on;
    const int sink = 平台::Log::add_sink([&](平台::LogLevel, std::string_view line) {
        if (line.find("无法保留上一版") == std::string_view::npos) return;
        std::lock_guard lock(m);
        warned_on.push_back(std::this_thread::get_id());
    });
    w.write(file, "二", 平台::Durability::Durable, {}, 平台::Backup::KeepPrevious);
    ASSERT_TRUE(eventually([&] { return w.status(file).written == 1 && !w.status(file).waiting; }));
    {
        std::lock_guard lock(m);
        EXPECT_TRUE(warned_on.empty()) << "the worker logged";
    }
    w.deliver();
    平台::Log::remove_sink(sink);
    ASSERT_EQ(warned_on.size(), 1u);
    EXPECT_EQ(warned_on[0], std::this_thread::get_id());
    EXPECT_EQ(read(file), "二");
}

} // namespace

// Without threads (the browser build) nothing is written until the frame's end calls write_due,
// which keeps the worker's rules: the interval for fast text, none for a commit, order of hand-over.
TEST_F(BackgroundWriterTest, OnTheMainThreadWritesWaitForWriteDueAndKeepTheWorkersRules) {
    BackgroundWriter w(200ms, BackgroundWriter::Threading::MainThread);
    const std::string pos = path("玩家位置.json"), bag = path("背包数据.json");
    std::vector<std::string> order;
    auto note = [&](const std::string& what) {
        return [&order, what](bool ok, const std::string&) { order.push_back(what + (ok ? "" : " fail")); };
    };
    w.write(pos, "帧0", 平台::Durability::Fast, note("位置0"));
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(read(pos), "<none>") << "no worker: nothing lands by itself";
    EXPECT_EQ(w.write_due(), 1);
    EXPECT_EQ(read(pos), "帧0");

    w.write(pos, "帧1", 平台::Durability::Fast, note("位置1"));
    w.commit(dir, {{"背包数据.json", "木头×3"}}, note("提交"));
    EXPECT_EQ(w.write_due(), 1) << "the commit goes at once, the fast text waits for its interval";
    EXPECT_EQ(read(bag), "木头×3");
    EXPECT_EQ(read(pos), "帧0");
    EXPECT_TRUE(w.status(pos).waiting);
    std::this_thread::sleep_for(220ms);
    EXPECT_EQ(w.write_due(), 1);
    EXPECT_EQ(read(pos), "帧1");
    EXPECT_EQ(w.write_due(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"位置0", "提交", "位置1"}));

    // A refusing disk: kept, not retried within the pause, and flush still writes on this thread.
    fs::create_directories(Storage::to_path(pos + ".tmp") / "占位");
    w.write(pos, "帧2", 平台::Durability::Durable, note("位置2"));
    EXPECT_EQ(w.write_due(), 1);
    EXPECT_EQ(w.write_due(), 0) << "within the pause after a failure";
    EXPECT_TRUE(w.status(pos).failing);
    fs::remove_all(Storage::to_path(pos + ".tmp"));
    EXPECT_EQ(order.back(), "位置2 fail") << "its callback learns of the first attempt";
    EXPECT_TRUE(w.flush());
    EXPECT_EQ(read(pos), "帧2");
    EXPECT_FALSE(w.status(pos).failing);
}
