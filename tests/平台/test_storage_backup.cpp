// One generation back (.bak), the leftover temp files a killed process leaves, and the kill hook the
// kill test drives the game with.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "平台/Storage.h"
#include "support/Harness.h"

namespace fs = std::filesystem;
using 平台::Backup;
using 平台::Durability;
using 平台::Storage;

namespace {

class StorageBackupTest : public 测试::EngineTest {
  protected:
    static std::string read(const std::string& p) {
        auto text = Storage::read_text(p);
        return text ? *text : std::string("<none>");
    }
    static void plant(const std::string& p, const std::string& bytes) {
        std::ofstream(Storage::to_path(p), std::ios::binary) << bytes;
    }
};

TEST_F(StorageBackupTest, EachBackedUpWriteKeepsTheVersionItReplaces) {
    const std::string file = save_path("建筑物数据.json");
    const std::string bak = Storage::backup_path(file);
    EXPECT_EQ(bak, file + ".bak");

    ASSERT_TRUE(Storage::write_text(file, "一", Durability::Durable, Backup::KeepPrevious));
    EXPECT_FALSE(Storage::exists(bak)) << "a first write has nothing to keep";
    ASSERT_TRUE(Storage::write_text(file, "二", Durability::Durable, Backup::KeepPrevious));
    EXPECT_EQ(read(bak), "一");
    ASSERT_TRUE(Storage::write_text(file, "三", Durability::Durable, Backup::KeepPrevious));
    EXPECT_EQ(read(bak), "二");
    EXPECT_EQ(read(file), "三");

    // Without the flag, and for the per-frame kind, the backup is left alone.
    ASSERT_TRUE(Storage::write_text(file, "四", Durability::Fast));
    EXPECT_EQ(read(bak), "二");
    EXPECT_FALSE(Storage::exists(bak + ".tmp"));
    EXPECT_FALSE(Storage::exists(file + ".tmp"));

    // A write that fails (its temp name taken by a directory) moves nothing back a generation.
    fs::create_directories(Storage::to_path(file + ".tmp") / "占位");
    EXPECT_FALSE(Storage::write_text(file, "五", Durability::Durable, Backup::KeepPrevious));
    EXPECT_EQ(read(file), "四");
    EXPECT_EQ(read(bak), "二");
}

TEST_F(StorageBackupTest, LeftoverTempFilesGoWhenTheSaveDirectoryIsChosen) {
    测试::TempDir dir;
    const std::string d = dir.path();
    plant(d + "/背包数据.json.tmp", "{\"物品列表\":[");
    plant(d + "/时间数据.json.bak.tmp", "");
    plant(d + "/背包数据.json", "{}");
    fs::create_directories(Storage::to_path(d + "/不是文件.tmp"));

    ASSERT_TRUE(Storage::set_save_dir(d));
    EXPECT_FALSE(Storage::exists(d + "/背包数据.json.tmp"));
    EXPECT_FALSE(Storage::exists(d + "/时间数据.json.bak.tmp"));
    EXPECT_TRUE(Storage::exists(d + "/背包数据.json"));
    EXPECT_TRUE(Storage::exists(d + "/不是文件.tmp")) << "only files are ours to remove";
    EXPECT_EQ(log_count("已删除上次未写完的临时文件"), 2);
    EXPECT_TRUE(logged("已删除上次未写完的临时文件：" + d + "/背包数据.json.tmp"));
    EXPECT_EQ(Storage::remove_leftover_temp_files(d), 0) << "nothing left the second time";
}

// A child process sets the hook and writes; the parent looks at what the kill left.
TEST_F(StorageBackupTest, KillHookStopsTheNthDurableWriteAtItsStage) {
    struct Case {
        int n;
        const char* target; // the file's text after the kill
        const char* temp;   // the temp file's text, or <none>
        const char* backup; // the backup's text, or <none>
    };
    // Writes: "旧" (no backup), Fast "快" (not counted), then n-1 more durable ones before the kill.
    const Case cases[] = {
        {3, "旧1", "新新", "<none>"},     // 3 % 3 == 0: half of "新新新新" written
        {4, "旧2", "新新新新", "<none>"}, // 1: the temp file complete, no backup yet
        {2, "快", "新新新新", "快"},      // 2: the backup made, the rename not done
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const std::string file = save_path("时间数据-" + std::to_string(c.n) + ".json");
        fs::remove(Storage::to_path(Storage::backup_path(file)));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv(Storage::kKillAtWriteVariable, std::to_string(c.n).c_str(), 1);
            Storage::write_text(file, "旧");
            Storage::write_text(file, "快", Durability::Fast);
            for (int i = 1; i < c.n - 1; ++i)
                Storage::write_text(file, "旧" + std::to_string(i));
            Storage::write_text(file, "新新新新", Durability::Durable, Backup::KeepPrevious);
            ::_exit(0); // not reached when the hook works
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
        EXPECT_EQ(read(file), c.target);
        EXPECT_EQ(read(file + ".tmp"), c.temp);
        EXPECT_EQ(read(Storage::backup_path(file)), c.backup);
    }
}

} // namespace
