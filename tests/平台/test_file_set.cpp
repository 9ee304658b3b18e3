// The file set's commit: one generation at a time, the previous one kept whole in the backups, a
// commit killed at each of its own steps finished or undone by the next start, and the previous
// generation put back as a whole.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "平台/FileSet.h"
#include "平台/Storage.h"
#include "support/Harness.h"

namespace fs = std::filesystem;
using 平台::FileSet;
using 平台::Storage;

namespace {

// "a3": written out to keep GCC 12's -Wrestrict quiet about "a" + std::to_string(3).
std::string text(char c, int i) {
    std::string s(1, c);
    s += std::to_string(i);
    return s;
}

class FileSetTest : public 测试::EngineTest {
  protected:
    std::string dir() const { return Storage::save_dir(); }
    std::string read(const std::string& name) const {
        auto t = Storage::read_text(dir() + "/" + name);
        return t ? *t : std::string("<none>");
    }
    bool commit(std::map<std::string, std::string> files) {
        std::vector<FileSet::File> list;
        for (auto& [n, t] : files)
            list.push_back({n, t});
        std::string error;
        const bool ok = FileSet::commit(dir(), list, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // What the disk says: name → text, for a, b and c.
    std::string set() const { return read("a") + "|" + read("b") + "|" + read("c"); }
};

TEST_F(FileSetTest, EachCommitIsAGenerationAndTheBackupsHoldThePreviousOneWhole) {
    commit({{"a", "a1"}, {"b", "b1"}, {"c", "c1"}});
    commit({{"a", "a2"}, {"b", "b2"}});
    commit({{"a", "a3"}});
    const auto s = FileSet::read_state(dir());
    ASSERT_TRUE(s.current && s.previous);
    EXPECT_EQ(s.current->number, 3u);
    EXPECT_EQ(s.previous->number, 2u);
    EXPECT_EQ(set(), "a3|b2|c1");
    // Generation 2 in the backups: b was changed by commit 2, not 3, so its backup was refreshed.
    EXPECT_EQ(read("a.bak"), "a2");
    EXPECT_EQ(read("b.bak"), "b2");
    EXPECT_EQ(s.previous->files.at("b"), (FileSet::Entry{2, FileSet::checksum("b2")}));
    // Text equal to what is on disk makes no generation.
    commit({{"a", "a3"}});
    EXPECT_EQ(FileSet::read_state(dir()).current->number, 3u);

    ASSERT_TRUE(Storage::move_aside_corrupt(dir() + "/b"));
    std::string error;
    ASSERT_TRUE(FileSet::restore_previous(dir(), error)) << error;
    EXPECT_EQ(set(), "a2|b2|c1") << "generation 2, every file of it";
    EXPECT_EQ(FileSet::read_state(dir()).current->number, 4u);
}

TEST_F(FileSetTest, WithoutACompletePreviousGenerationNothingIsRestored) {
    std::string error;
    EXPECT_FALSE(FileSet::restore_previous(dir(), error)) << "nothing committed yet";
    commit({{"a", "a1"}, {"b", "b1"}});
    EXPECT_FALSE(FileSet::restore_previous(dir(), error)) << "the first generation has none before it";
    commit({{"a", "a2"}, {"b", "b2"}});
    // The previous generation's a is damaged in its backup too.
    std::ofstream(Storage::to_path(dir() + "/a.bak"), std::ios::binary | std::ios::trunc) << "a?";
    EXPECT_FALSE(FileSet::restore_previous(dir(), error));
    EXPECT_NE(error.find("a"), std::string::npos) << error;
    EXPECT_EQ(read("a") + read("b"), "a2b2") << "nothing changed";
}

TEST_F(FileSetTest, HeldFilesAreNeverWritten) {
    commit({{"a", "a1"}, {"b", "b1"}});
    FileSet::hold(dir() + "/b");
    commit({{"a", "a2"}, {"b", "b2"}});
    FileSet::release_all();
    EXPECT_EQ(read("a") + read("b"), "a2b1");
}

// A commit killed at each of its six steps (the write hook's N % 6): the next start's recover()
// leaves either the old generation or the new one, whole.
TEST_F(FileSetTest, AKillAtAnyStepOfACommitLeavesOneWholeGeneration) {
    for (int stage = 0; stage < 6; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        for (const auto& e : fs::directory_iterator(Storage::to_path(dir())))
            fs::remove_all(e.path());
        commit({{"a", "a1"}, {"b", "b1"}, {"c", "c1"}});
        // The stage is N % 6 of the N-th durable write; each commit is one.
        const int n = stage == 0 ? 6 : stage;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv(Storage::kKillAtWriteVariable, std::to_string(n).c_str(), 1);
            std::string error;
            for (int i = 1; i <= n; ++i)
                FileSet::commit(dir(), {{"a", text('a', i + 1)}, {"b", text('b', i + 1)}}, error);
            std::_Exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed inside the commit";
        FileSet::recover(dir());
        Storage::remove_leftover_temp_files(dir());
        const auto s = FileSet::read_state(dir());
        ASSERT_TRUE(s.current);
        const std::string a = read("a"), b = read("b");
        EXPECT_EQ(a.substr(1), b.substr(1)) << "a and b from the same commit: " << a << " " << b;
        EXPECT_EQ(read("c"), "c1");
        for (const auto& [name, e] : s.current->files)
            EXPECT_EQ(FileSet::checksum(read(name)), e.checksum) << name;
        // Killed before the record, the commit never happened; after it, it was finished.
        if (stage <= 1) {
            EXPECT_EQ(a, text('a', n)) << "undone";
        } else {
            EXPECT_EQ(a, text('a', n + 1)) << "finished";
        }
        for (const auto& e : fs::directory_iterator(Storage::to_path(dir())))
            EXPECT_NE(e.path().extension().string(), ".tmp") << "no temp file is left";
    }
}

} // namespace
