/*
 * Checks the preference store against real files: typed values in memory, their way to the disk
 * and back, and what a load makes of a damaged or missing file. The store is static, so the
 * fixture empties it and points it at a folder of its own before each test. reload() repeats that
 * in the middle of a test, which leaves the disk as the only source of values. Log lines are
 * captured and counted, because the log is what tells a skipped entry from a damaged file. A
 * second fixture runs the load over pairs of main file and backup.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "平台/Log.h"
#include "平台/Preferences.h"
#include "平台/Storage.h"

namespace fs = std::filesystem;
using 平台::Log;
using 平台::Preferences;
using 平台::Storage;

namespace {

class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests run in parallel out of each other's folders. A
        // parameterised test has a slash in its name, so the folder may be two levels deep, which
        // create_directories handles.
        dir = Storage::from_path(fs::temp_directory_path()) + "/偏好测试-" + std::to_string(::getpid()) +
              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(Storage::to_path(dir));
        fs::create_directories(Storage::to_path(dir));
        Preferences::reset_for_tests();
        Preferences::load_from(dir);
        // Capture starts after the first load, so its lines are not counted in any test.
        Log::begin_capture();
    }
    void TearDown() override {
        Log::end_capture();
        Preferences::reset_for_tests();
        fs::remove_all(Storage::to_path(dir));
    }
    std::string file() const { return Preferences::file_path(); }
    // Emptying the store first drops unsaved values, so whatever a test reads afterwards came from
    // the file.
    void reload() {
        Preferences::reset_for_tests();
        Preferences::load_from(dir);
    }
    // Counts lines at Error level since the capture began or was last cleared. Warnings do not
    // count.
    static int errors() {
        int n = 0;
        for (auto& l : Log::captured())
            n += l.level == 平台::LogLevel::Error;
        return n;
    }
    std::string dir;
};

TEST_F(PreferencesTest, TypedGetsReturnDefaultForAbsentOrOtherTypedKeys) {
    Preferences::set_int("存档", 1);
    Preferences::set_float("摄像机灵敏度", 0.3f);
    Preferences::set_string("是否击败", "击败了");

    // What each typed get should return for the key. Only the column of the type it was stored
    // with holds the stored value, the others hold that get's default.
    struct Case {
        const char* key;
        int as_int;
        float as_float;
        const char* as_string;
    };
    // Defaults: int -7, float -7.5, string "默认".
    for (const Case& c : {Case{"存档", 1, -7.5f, "默认"}, Case{"摄像机灵敏度", -7, 0.3f, "默认"},
                          Case{"是否击败", -7, -7.5f, "击败了"}, Case{"没有这个键", -7, -7.5f, "默认"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Preferences::get_int(c.key, -7), c.as_int);
        EXPECT_EQ(Preferences::get_float(c.key, -7.5f), c.as_float);
        EXPECT_EQ(Preferences::get_string(c.key, "默认"), c.as_string);
    }

    // Setting another type replaces the key's type.
    Preferences::set_string("存档", "一");
    // The key now holds a string, so the old 1 must be gone and the int get falls back to its
    // default.
    EXPECT_EQ(Preferences::get_int("存档", 0), 0);
    EXPECT_EQ(Preferences::get_string("存档"), "一");

    Preferences::delete_key("存档");
    EXPECT_FALSE(Preferences::has_key("存档"));
    Preferences::delete_key("存档"); // absent: no-op
    EXPECT_TRUE(Preferences::has_key("是否击败"));
}

TEST_F(PreferencesTest, ValuesSurviveAReloadExactly) {
    Preferences::set_int("存档", -123456);
    Preferences::set_float("摄像机灵敏度", 0.3f);
    // The smallest normal float. It comes back equal only if the file keeps enough digits.
    Preferences::set_float("小", 1.17549435e-38f);
    // Quotes and a line break have to be escaped in the JSON file and restored on reading.
    Preferences::set_string("是否击败", "击败了 \"引号\"\n换行");
    Preferences::set_int("删掉的", 5);
    Preferences::delete_key("删掉的");
    ASSERT_TRUE(Preferences::save());

    reload();
    EXPECT_EQ(Preferences::get_int("存档"), -123456);
    EXPECT_EQ(Preferences::get_float("摄像机灵敏度"), 0.3f);
    EXPECT_EQ(Preferences::get_float("小"), 1.17549435e-38f);
    EXPECT_EQ(Preferences::get_string("是否击败"), "击败了 \"引号\"\n换行");
    EXPECT_FALSE(Preferences::has_key("删掉的"));
    EXPECT_EQ(Preferences::get_float("存档", 2.0f), 2.0f) << "the type is kept through the file";
    EXPECT_EQ(errors(), 0);
}

// A write is detected by the file coming back after the test has deleted it, so each step checks
// both the return value and the disk.
TEST_F(PreferencesTest, FlushWritesOnlyWhenSomethingChanged) {
    EXPECT_FALSE(Preferences::flush_if_dirty()) << "nothing set yet";
    EXPECT_FALSE(Storage::exists(file()));

    Preferences::set_int("存档", 1);
    Preferences::set_string("是否击败", "没有");
    EXPECT_TRUE(Preferences::flush_if_dirty()) << "two sets, one write";
    ASSERT_TRUE(Storage::exists(file()));

    // Remove the file: a flush that writes would bring it back.
    fs::remove(Storage::to_path(file()));
    EXPECT_FALSE(Preferences::flush_if_dirty());
    Preferences::set_int("存档", 1); // same value: not a change
    // Deleting an absent key changes nothing, so it must not mark the store as changed either.
    Preferences::delete_key("不存在");
    EXPECT_FALSE(Preferences::flush_if_dirty());
    EXPECT_FALSE(Storage::exists(file()));

    Preferences::set_int("存档", 0);
    EXPECT_TRUE(Preferences::flush_if_dirty());
    reload();
    // The default is 9, so a 0 here can only be the stored value.
    EXPECT_EQ(Preferences::get_int("存档", 9), 0);
    EXPECT_EQ(Preferences::get_string("是否击败"), "没有");
}

TEST_F(PreferencesTest, DamagedFileIsLoggedMovedAsideAndStartsEmpty) {
    // Four kinds of damage: JSON cut off in the middle, an array at the top level, a section that
    // is no object, and an empty file.
    for (const char* bad : {"{\"int\": {\"存档\": 1", "[1, 2, 3]", "{\"int\": 5}", ""}) {
        SCOPED_TRACE(bad);
        // Makes errors() count this round's lines alone.
        Log::clear_capture();
        std::ofstream(Storage::to_path(file()), std::ios::binary) << bad;
        reload();
        EXPECT_EQ(errors(), 1);
        EXPECT_FALSE(Preferences::has_key("存档"));
        EXPECT_FALSE(Storage::exists(file()));
        // The same .corrupt name serves each round, so the newest damaged file replaces the one
        // before it.
        EXPECT_EQ(Storage::read_text(file() + ".corrupt"), bad);

        // The store must be usable after the damage. The damaged file has been moved away by now,
        // so this save has no previous version to keep, and the next round finds no .bak to
        // restore from.
        Preferences::set_int("存档", 1);
        ASSERT_TRUE(Preferences::save());
        reload();
        EXPECT_EQ(Preferences::get_int("存档"), 1);
    }
}

TEST_F(PreferencesTest, EntryOfWrongTypeInFileIsSkippedWithWarning) {
    std::ofstream(Storage::to_path(file()), std::ios::binary)
        << R"({"int": {"存档": "一", "好的": 2, "太大": 99999999999, "超过六十四位": 18446744073709551615},)"
           R"( "float": {"灵敏度": 1.5, "超出浮点": 1e300}, "string": {"名": 3}})";
    reload();
    // A bad entry costs only itself: the file does not count as damaged, and its good entries are
    // loaded.
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(Preferences::get_int("好的"), 2);
    EXPECT_EQ(Preferences::get_float("灵敏度"), 1.5f);
    EXPECT_FALSE(Preferences::has_key("存档"));
    EXPECT_FALSE(Preferences::has_key("太大"));
    // These once read as -1 and as infinity.
    EXPECT_FALSE(Preferences::has_key("超过六十四位"));
    EXPECT_FALSE(Preferences::has_key("超出浮点"));
    EXPECT_FALSE(Preferences::has_key("名"));
    // One warning for each entry dropped: text under int, 99999999999 beyond a 32-bit int, 2^64 -
    // 1 beyond a signed 64-bit one, 1e300 beyond a float, and a number under string.
    EXPECT_EQ(Log::count("偏好设置中的键"), 5);
}

TEST_F(PreferencesTest, EverySaveKeepsThePreviousVersionAsBak) {
    Preferences::set_int("存档", 1);
    ASSERT_TRUE(Preferences::save());
    EXPECT_FALSE(Storage::exists(Storage::backup_path(file()))) << "nothing to keep before the first save";
    const auto first = Storage::read_text(file());
    // The second save needs different content, or the backup and the new file could not be told
    // apart.
    Preferences::set_float("音量", 0.5f);
    ASSERT_TRUE(Preferences::save());
    EXPECT_EQ(Storage::read_text(Storage::backup_path(file())), first);
    EXPECT_NE(Storage::read_text(file()), first);
}

// The file and its .bak as the disk holds them (nullptr: absent), and what a load makes of them.
struct BackupCase {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    const char* file;
    // Written and compared without a null check, so each case has to give a text, even if an empty
    // one.
    const char* backup;
    int saved_flag; // the 存档 value read back; -1: absent (the store starts empty)
    // In the cases below this is 1 when the backup could be used and 3 when both files were bad.
    int error_lines;
    const char* line; // a log line the load writes
};

class PreferencesBackupTest : public PreferencesTest, public ::testing::WithParamInterface<BackupCase> {};

TEST_P(PreferencesBackupTest, DamagedOrMissingFileIsRestoredFromBakBeforeDefaults) {
    const auto& c = GetParam();
    const std::string backup = Storage::backup_path(file());
    if (c.file) std::ofstream(Storage::to_path(file()), std::ios::binary) << c.file;
    std::ofstream(Storage::to_path(backup), std::ios::binary) << c.backup;
    // SetUp has already loaded from the empty folder, so this is the load that meets the two
    // files.
    reload();
    EXPECT_EQ(Preferences::has_key("存档") ? Preferences::get_int("存档") : -1, c.saved_flag);
    EXPECT_EQ(errors(), c.error_lines);
    EXPECT_TRUE(Log::contains(c.line)) << c.line;
    // A damaged file is kept as .corrupt, never overwritten by the restore.
    if (c.file) {
        EXPECT_EQ(Storage::read_text(file() + ".corrupt"), c.file);
    }
    EXPECT_EQ(Storage::read_text(backup), c.backup) << "the .bak stays until the next save replaces it";
    // A value of 0 or more means the backup was used, so the main file must now hold the backup's
    // exact text.
    if (c.saved_flag >= 0) {
        // Put back in the file's place: the next load reads it without a line.
        EXPECT_EQ(Storage::read_text(file()), c.backup);
        Log::clear_capture();
        reload();
        EXPECT_EQ(Preferences::get_int("存档"), c.saved_flag);
        EXPECT_EQ(errors(), 0);
    } else {
        // With both files bad the load writes no new one. The damaged file has been moved aside,
        // and its place stays empty.
        EXPECT_FALSE(Storage::exists(file()));
    }
}

// An empty file counts as damaged, not as missing. A key given twice does too, whether it is a
// section or an entry, because keeping either one would silently lose the other.
INSTANTIATE_TEST_SUITE_P(
    Files, PreferencesBackupTest,
    ::testing::Values(BackupCase{"DamagedFileGoodBak", "{\"int\": {\"存档\": 1", R"({"int": {"存档": 1}})", 1,
                                 1, "偏好设置已从上一版恢复"},
                      BackupCase{"BothDamaged", "{\"int\": 5}", "[1, 2", -1, 3, "偏好设置改用空设置"},
                      BackupCase{"MissingFileGoodBak", nullptr,
                                 R"({"int": {"存档": 1}, "float": {"音量": 0.25}})", 1, 1,
                                 "偏好设置文件不存在，但有上一版"},
                      BackupCase{"EmptyFileEmptyBak", "", "", -1, 3, "偏好设置的上一版"},
                      // A second "int" would have dropped the saved-game flag without a word.
                      BackupCase{"DuplicateKeyGoodBak", R"({"int": {"存档": 1}, "int": {}})",
                                 R"({"int": {"存档": 1}})", 1, 1, "出现了不止一次"},
                      BackupCase{"DuplicateKeyDamagedBak", R"({"int": {"存档": 1, "存档": 0}})", "[1, 2", -1,
                                 3, "偏好设置改用空设置"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
