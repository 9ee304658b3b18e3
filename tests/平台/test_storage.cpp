/*
 * Exercises the static Storage functions on real files: writing and reading back, failed writes,
 * moving a corrupt file aside, joining paths and choosing the save directory. StorageTest gives
 * each test its own directory and plants raw files there without going through Storage, so its
 * results can be compared with known bytes. The file size limit, the signal handler and the save
 * directory belong to the whole process, so a test that changes one puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "平台/Storage.h"

namespace fs = std::filesystem;
using 平台::Durability;
using 平台::Storage;

namespace {

// A fresh directory with a Chinese name under the system temp dir, removed afterwards.
class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string base = Storage::from_path(fs::temp_directory_path());
        // The process id and test name keep concurrent runs and neighbouring tests out of each
        // other's files.
        dir = base + "/存储测试-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what a killed run with the same process id may have left, since TearDown did not
        // run then.
        fs::remove_all(Storage::to_path(dir));
        fs::create_directories(Storage::to_path(dir));
    }
    void TearDown() override { fs::remove_all(Storage::to_path(dir)); }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Parent directories are not created and a failed open goes unreported.
    static void plant(const std::string& p, const std::string& bytes) {
        std::ofstream(Storage::to_path(p), std::ios::binary) << bytes;
    }
    std::string dir;
};

TEST_F(StorageTest, WriteOverwriteAndReadBackLeaveNoTempFile) {
    const std::string file = path("玩家数据.json");
    EXPECT_FALSE(Storage::exists(file));
    EXPECT_FALSE(Storage::read_text(file).has_value());

    // Create, replace, then empty the same file. The empty text must read back as a present but
    // empty string, not as a missing value.
    for (auto [text, durability] : {std::pair{std::string("{\"生命\":100}"), Durability::Durable},
                                    std::pair{std::string("{\"生命\":99.5}"), Durability::Fast},
                                    std::pair{std::string(), Durability::Durable}}) {
        ASSERT_TRUE(Storage::write_text(file, text, durability)) << Storage::last_error();
        EXPECT_EQ(Storage::read_text(file), text);
        EXPECT_FALSE(Storage::exists(file + ".tmp"));
    }
    EXPECT_TRUE(Storage::exists(file));
}

TEST_F(StorageTest, ReadStripsByteOrderMark) {
    const std::string file = path("时间数据.json");
    // The first three bytes are the UTF-8 byte order mark. The brace ends the last hex escape
    // because it is not a hex digit.
    plant(file, "\xEF\xBB\xBF{\"天\":1}");
    EXPECT_EQ(Storage::read_text(file), "{\"天\":1}");
    EXPECT_FALSE(Storage::read_text(dir).has_value()) << "a directory is not a readable file";
}

// Each case makes a different step of the write fail; the old file (if any) must survive intact and
// no temp file may be left behind.
TEST_F(StorageTest, FailedWriteKeepsOldFileAndRemovesTemp) {
    const std::string old_text = "{\"旧\":true}";

    {
        SCOPED_TRACE("writing the temp file fails (file size limit)");
        const std::string file = path("背包数据.json");
        ASSERT_TRUE(Storage::write_text(file, old_text));
        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Passing the limit raises SIGXFSZ, which by default kills the process. When it is
        // ignored, the write call returns an error instead.
        auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = saved;
        // Only the soft limit drops, so the process may raise it again. The 4096 bytes below
        // cannot fit in 64.
        tight.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
        // The result is kept and checked later, because a failing assertion here could return with
        // the tight limit still in force.
        const bool ok = Storage::write_text(file, std::string(4096, 'x'), Durability::Fast);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, old_handler);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(Storage::last_error().empty());
        EXPECT_EQ(Storage::read_text(file), old_text);
        EXPECT_FALSE(Storage::exists(file + ".tmp"));
    }
    {
        SCOPED_TRACE("renaming over the target fails (target is a non-empty directory)");
        const std::string target = path("宝箱存档.json");
        fs::create_directories(Storage::to_path(target));
        // A file cannot be renamed over a directory, and the child file shows that the directory
        // was not emptied to make room.
        plant(target + "/留着.txt", old_text);
        EXPECT_FALSE(Storage::write_text(target, "new"));
        EXPECT_EQ(Storage::read_text(target + "/留着.txt"), old_text);
        EXPECT_FALSE(Storage::exists(target + ".tmp"));
    }
    {
        SCOPED_TRACE("the temp file cannot be created (parent is a file)");
        const std::string parent = path("不是目录");
        plant(parent, old_text);
        EXPECT_FALSE(Storage::write_text(parent + "/树木数据.json", "new"));
        EXPECT_EQ(Storage::read_text(parent), old_text);
    }
}

TEST_F(StorageTest, MoveAsideCorruptReplacesOlderCopy) {
    const std::string file = path("建筑物数据.json");
    EXPECT_FALSE(Storage::move_aside_corrupt(file)) << "nothing to move";

    // The two texts differ, so the last check can tell which copy survived.
    plant(file, "{坏1");
    ASSERT_TRUE(Storage::move_aside_corrupt(file));
    plant(file, "{坏2");
    ASSERT_TRUE(Storage::move_aside_corrupt(file));
    EXPECT_FALSE(Storage::exists(file));
    EXPECT_EQ(Storage::read_text(file + ".corrupt"), "{坏2");
}

TEST(StorageJoin, InsertsSeparatorOnlyWhenMissing) {
    struct Case {
        const char* a;
        const char* b;
        const char* expected;
    };
    // A backslash also counts as a separator, and an empty first part adds none, so the result
    // stays relative.
    for (const Case& c :
         {Case{"存档", "宝箱存档.json", "存档/宝箱存档.json"},
          Case{"存档/", "宝箱存档.json", "存档/宝箱存档.json"}, Case{"存档\\", "x.json", "存档\\x.json"},
          Case{"/", "x", "/x"}, Case{"", "x.json", "x.json"}})
        EXPECT_EQ(Storage::join(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

TEST_F(StorageTest, SaveDirHasNoTrailingSeparatorSoPlantingFileLiesBesideIt) {
    // Stays empty when no directory was chosen, which decides how the state is restored at the
    // end.
    std::optional<std::string> previous;
    if (Storage::save_dir_chosen()) previous = Storage::save_dir();
    const std::string wanted = path("子目录/存档");
    ASSERT_TRUE(Storage::set_save_dir(wanted + "//"));
    EXPECT_EQ(Storage::save_dir(), wanted);
    EXPECT_TRUE(fs::is_directory(Storage::to_path(wanted))) << "created when missing";

    // Raw concatenation, as the planting save does it.
    const std::string planting = Storage::save_dir() + "种植数据.json";
    // With no trailing slash, the joined name is 存档种植数据.json inside 子目录, a sibling of 存档.
    ASSERT_TRUE(Storage::write_text(planting, "{}"));
    EXPECT_TRUE(fs::exists(Storage::to_path(path("子目录/存档种植数据.json"))));
    EXPECT_TRUE(fs::is_empty(Storage::to_path(wanted)));

    // A directory that cannot be created leaves the old one in place.
    const std::string blocker = path("文件");
    plant(blocker, "x");
    EXPECT_FALSE(Storage::set_save_dir(blocker + "/存档"));
    EXPECT_EQ(Storage::save_dir(), wanted);

    // TearDown deletes the directory chosen here, so later tests must not inherit it.
    if (previous)
        ASSERT_TRUE(Storage::set_save_dir(*previous));
    else
        Storage::forget_save_dir_for_tests();
}

} // namespace
