// SPDX-License-Identifier: GPL-3.0-or-later
// Crash-safe writing: the target is always the complete old or the complete new file.
#include <gtest/gtest.h>
#ifndef _WIN32
// The tests that kill a writer run it in a child process of their own (fork).
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "model/errors.h"
#include "model/reporter.h"
#include "persistence/file_io.h"
#include "test_support.h"

namespace file_io_test {

using namespace mq;

using mqtest::ModeOf;

#ifndef _WIN32
namespace {

// Runs one save in a child process and returns how that process ended.
template <typename Setup>
int SaveInChild(const std::string& path, const std::string& bytes, Setup setup) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        setup();
        try {
            WriteFileAtomically(path, bytes);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    return pid;
}

}  // namespace
#endif

// A file protected as its system protects files: no write bits, or the read-only
// attribute on Windows.
TEST(FileIo, AReadOnlyFileIsRefusedAndKeptUntilItIsWritableAgain) {
    mqtest::TempDir tmp;
    const std::string path = tmp.Path("form.qvf");
    WriteFileAtomically(path, "old");
    mqtest::SetReadOnly(path, true);
    EXPECT_THROW(WriteFileAtomically(path, "new"), FileAccessError);
    EXPECT_EQ(ReadWholeFile(path), "old");
    mqtest::SetReadOnly(path, false);
    WriteFileAtomically(path, "new");
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_EQ(tmp.EntryCount(), 1u);
}

TEST(FileIo, AFileWithoutWriteBitsIsRefusedAndKept) {
    if (mqtest::kWindows) GTEST_SKIP() << "Windows files have no mode bits; the read-only attribute is tested above";
    // Decided by the mode bits alone, so this holds for root as well.
    const struct { unsigned mode; bool refused; } cases[] = {
        {0444, true}, {0400, true}, {0000, true}, {0555, true},
        {0644, false}, {0200, false}, {0464, false}, {0446, false},
    };
    for (const auto& c : cases) {
        mqtest::TempDir tmp;
        const std::string path = tmp.Path("form.qvf");
        WriteFileAtomically(path, "old");
        std::filesystem::permissions(path, std::filesystem::perms(c.mode));
        if (c.refused) {
            try {
                WriteFileAtomically(path, "new");
                ADD_FAILURE() << std::oct << c.mode << " was overwritten";
            } catch (const FileAccessError& e) {
                EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            }
            std::filesystem::permissions(path, std::filesystem::perms(0600));
            EXPECT_EQ(ReadWholeFile(path), "old") << std::oct << c.mode;
            std::filesystem::permissions(path, std::filesystem::perms(c.mode));
        } else {
            EXPECT_NO_THROW(WriteFileAtomically(path, "new")) << std::oct << c.mode;
            std::filesystem::permissions(path, std::filesystem::perms(0600));
            EXPECT_EQ(ReadWholeFile(path), "new") << std::oct << c.mode;
            std::filesystem::permissions(path, std::filesystem::perms(c.mode));
        }
        EXPECT_EQ(ModeOf(path), c.mode) << "the protection stays as it was";
        EXPECT_EQ(tmp.EntryCount(), 1u) << std::oct << c.mode;
    }
}

// Besides its English message, a file error says which step failed, on which file and
// why, so that the designer can say it in the user's language.
TEST(FileIo, AFileErrorNamesItsStepItsFileAndItsReason) {
    mqtest::TempDir tmp;
    const std::string plain = tmp.Path("plain");
    WriteFileAtomically(plain, "x");
    const std::string readOnly = tmp.Path("locked.qvf");
    WriteFileAtomically(readOnly, "old");
    mqtest::SetReadOnly(readOnly, true);
    using Step = FileAccessError::Step;
    const struct {
        const char* what;
        std::function<void()> run;
        std::string path;
        Step step;
        int error;
        const char* message;
    } cases[] = {
        {"missing file", [&] { ReadWholeFile(tmp.Path("missing.qvf")); }, tmp.Path("missing.qvf"), Step::Open, ENOENT,
         "Cannot open file \"%s\": No such file or directory"},
        {"a folder", [&] { ReadWholeFile(tmp.Path("")); }, tmp.Path(""), Step::Read, EISDIR,
         "Cannot read file \"%s\": it is a folder"},
        {"read-only file", [&] { WriteFileAtomically(readOnly, "new"); }, readOnly, Step::Write,
         FileAccessError::kReadOnlyFile, "Cannot write file \"%s\": the file is read-only"},
        {"folder that is a file", [&] { WriteFileAtomically(plain + "/form.qvf", "new"); }, plain + "/form.qvf",
         Step::Create, ENOTDIR, "Cannot create file \"%s\": Not a directory"},
        {"missing folder", [&] { WriteFileAtomically(tmp.Path("nowhere/form.qvf"), "new"); },
         tmp.Path("nowhere/form.qvf"), Step::Create, ENOENT, "Cannot create file \"%s\": No such file or directory"},
    };
    for (const auto& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const FileAccessError& e) {
            EXPECT_EQ(e.FailedStep(), c.step) << c.what;
            EXPECT_EQ(e.Path(), c.path) << c.what;
            EXPECT_EQ(e.Error(), c.error) << c.what;
            std::string message = c.message;
            message.replace(message.find("%s"), 2, c.path);
            EXPECT_EQ(e.what(), message) << c.what;
        }
    }
    // Errors raised with a message alone have no step.
    EXPECT_EQ(FileAccessError("x").FailedStep(), Step::Unknown);
}

TEST(FileIo, ANewFileFollowsTheUmaskAndAnExistingOneKeepsItsMode) {
    if (mqtest::kWindows) GTEST_SKIP() << "Windows has neither a umask nor mode bits";
    mqtest::TempDir tmp;
    const mqtest::ScopedUmask mask(022);
    WriteFileAtomically(tmp.Path("new.txt"), "x");
    EXPECT_EQ(ModeOf(tmp.Path("new.txt")), 0644u);
    std::filesystem::permissions(tmp.Path("new.txt"), std::filesystem::perms(0640));
    WriteFileAtomically(tmp.Path("new.txt"), "y");
    EXPECT_EQ(ModeOf(tmp.Path("new.txt")), 0640u);
}

// A killed save leaves nothing behind where the file system has unnamed files.
// Windows has none, nor fork and a file-size limit that kills the writer: a save
// killed there can leave its temporary file beside the target (the target itself
// stays whole, which the tests of a failing save show).
TEST(FileIo, AWriterKilledMidWayLeavesTheOldFileAndNothingElse) {
#ifdef _WIN32
    GTEST_SKIP() << "no fork, no file-size limit and no unnamed files on Windows";
#else
    mqtest::TempDir tmp;
    const std::string path = tmp.Path("big.qvf");
    WriteFileAtomically(path, "old");
    const std::string bytes(8 << 20, 'n');
    // The file-size limit with its default action kills the writer at its first write past it.
    const pid_t pid = SaveInChild(path, bytes, [] {
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
    });
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer should have been killed";
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_EQ(tmp.EntryCount(), 1u) << "a killed save left a temporary file behind";
#endif
}

TEST(FileIo, SavesKilledAtAnyMomentLeaveTheOldOrTheNewFile) {
#ifdef _WIN32
    GTEST_SKIP() << "no fork on Windows, and no unnamed files that a killed save leaves nowhere";
#else
    mqtest::TempDir tmp;
    const std::string path = tmp.Path("big.qvf");
    const std::string oldBytes(3 << 20, 'o'), newBytes(24 << 20, 'n');
    WriteFileAtomically(path, oldBytes);
    for (int round = 0; round < 20; ++round) {
        const pid_t pid = SaveInChild(path, newBytes, [] {});
        std::this_thread::sleep_for(std::chrono::microseconds(round * 1500));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::string now = ReadWholeFile(path);
        EXPECT_TRUE(now == oldBytes || now == newBytes) << "round " << round << ": " << now.size() << " bytes";
        // Only a kill in the moment between naming the finished file and renaming it can leave a name.
        EXPECT_EQ(tmp.EntryCount(), 1u) << "round " << round;
        if (now == newBytes) WriteFileAtomically(path, oldBytes);
    }
#endif
}

// ---------------------------------------------------------------- SaveTextFile

namespace {

class SaveTextFileTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return tmp_.Path(name); }

    mqtest::TempDir tmp_;
    RecordingReporter reporter_;
};

}  // namespace

TEST_F(SaveTextFileTest, WritesTheTextAndOneLineFeed) {
    const std::string path = Path("page.htm");
    const struct { std::string text; std::string expected; } cases[] = {
        {"<html>\r\n</html>", "<html>\r\n</html>\n"},
        {"", "\n"},
        {"Gr\xC3\xB6\xC3\x9F" "e", "Gr\xC3\xB6\xC3\x9F" "e\n"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SaveTextFile(path, c.text, reporter_));
        EXPECT_EQ(ReadWholeFile(path), c.expected);  // each save replaces the last one whole
    }
    EXPECT_TRUE(reporter_.messages.empty());
}

TEST_F(SaveTextFileTest, UnwritableTargetIsReportedAndGivesFalse) {
    const std::string regular = Path("plain.txt");
    WriteFileAtomically(regular, "x");
    std::filesystem::create_directory(Path("folder"));
    // Tests run as root, so permissions cannot make a target unwritable; these can.
    const std::string targets[] = {
        regular + "/x.htm",         // below a regular file
        Path("missing/x.htm"),      // in a folder that does not exist
        Path("folder"),             // a folder, not a file
    };
    for (const auto& target : targets) {
        RecordingReporter reporter;
        EXPECT_FALSE(SaveTextFile(target, "<html></html>", reporter)) << target;
        ASSERT_EQ(reporter.messages.size(), 1u) << target;
        EXPECT_NE(reporter.messages[0].find(target), std::string::npos) << reporter.messages[0];
    }
    EXPECT_EQ(ReadWholeFile(regular), "x");
    EXPECT_TRUE(std::filesystem::is_directory(Path("folder")));
}

TEST_F(SaveTextFileTest, FailedWriteLeavesTheOldFileUntouched) {
    const std::string path = Path("page.htm");
    ASSERT_TRUE(SaveTextFile(path, "old page", reporter_));

    bool written = true;
    {
        mqtest::FailingSave failing(path, 64);
        written = SaveTextFile(path, std::string(10000, 'n'), reporter_);
    }

    EXPECT_FALSE(written);
    ASSERT_EQ(reporter_.messages.size(), 1u);
    EXPECT_NE(reporter_.messages[0].find(path), std::string::npos) << reporter_.messages[0];
    EXPECT_EQ(ReadWholeFile(path), "old page\n");
    // No temporary file is left beside it.
    EXPECT_EQ(tmp_.EntryCount(), 1u);
}

}  // namespace file_io_test
