// SPDX-License-Identifier: GPL-3.0-or-later
// The system's calls behind src/platform/, on whichever system the tests run:
// UTF-8 names with spaces and accented letters, the atomic replace and its
// failures, the read-only protection, folders and the file lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/errors.h"
#include "model/reporter.h"
#include "persistence/file_io.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "settings/app_folders.h"
#include "settings/program_settings.h"
#include "test_support.h"

namespace platform_test {

namespace fs = std::filesystem;
using namespace mq;
using namespace mq::platform;

namespace {

// "Grüße an Zoë" and "Formular für Ärzte.qvf": two-byte letters, spaces.
const std::string kFolderName = "Gr\xC3\xBC\xC3\x9F" "e an Zo\xC3\xAB";
const std::string kFileName = "Formular f\xC3\xBCr \xC3\x84rzte.qvf";

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(PathFromUtf8(folder))) {
        names.push_back(Utf8FromPath(entry.path().filename()));
    }
    return names;
}

}  // namespace

TEST(PlatformFiles, Utf8NamesReachTheDiskAsTheyAre) {
    mqtest::TempDir tmp;
    const std::string folder = tmp.Path(kFolderName);
    ASSERT_EQ(CreatePrivateFolder(folder), 0);
    EXPECT_EQ(CreatePrivateFolder(folder), EEXIST);
    EXPECT_TRUE(AppFolders::DirectoryExists(folder));

    const std::string file = folder + "/" + kFileName;
    WriteFileAtomically(file, "Inhalt\r\n");
    EXPECT_EQ(ReadWholeFile(file), "Inhalt\r\n");  // the bytes, line ends and all
    EXPECT_TRUE(AppFolders::FileExists(file));
    EXPECT_EQ(Names(folder), std::vector<std::string>{kFileName});
    EXPECT_EQ(Names(tmp.Folder()), std::vector<std::string>{kFolderName});
    EXPECT_FALSE(IsReadOnlyFile(file));
    mqtest::SetReadOnly(file, true);
    EXPECT_TRUE(IsReadOnlyFile(file));
    EXPECT_FALSE(IsReadOnlyFile(folder)) << "a folder is not a read-only file";
    EXPECT_FALSE(IsReadOnlyFile(folder + "/missing"));
}

TEST(PlatformFiles, PathsConvertBothWays) {
    for (const std::string name : {std::string("a/b c/d.qvf"), kFolderName + "/" + kFileName, std::string("")}) {
        EXPECT_EQ(Utf8FromPath(PathFromUtf8(name)), name);
    }
    EXPECT_EQ(Utf8FromPath(PathFromUtf8(kFileName).stem()), "Formular f\xC3\xBCr \xC3\x84rzte");
    if (mqtest::kWindows) {
        // Windows' own separators come back as the program writes them.
        EXPECT_EQ(Utf8FromPath(PathFromUtf8("C:\\Users\\Zo\xC3\xAB\\x.qvf")), "C:/Users/Zo\xC3\xAB/x.qvf");
    }
}

// The replace puts the whole new file in place or leaves the whole old one, and
// never a temporary file beside it.
TEST(PlatformFiles, AFailedReplaceKeepsTheOldFileWhole) {
    mqtest::TempDir tmp;
    const std::string file = tmp.Path(kFileName);
    ASSERT_FALSE(AtomicReplace(file, std::string(1000, 'o')).has_value());
    {
        mqtest::FailingSave failing(file, 100);
        const auto failure = AtomicReplace(file, std::string(5000, 'n'));
        ASSERT_TRUE(failure.has_value());
        EXPECT_NE(failure->error, 0);
    }
    EXPECT_EQ(ReadWholeFile(file), std::string(1000, 'o'));
    EXPECT_EQ(tmp.EntryCount(), 1u);
    // Once the obstacle is gone, the same replace works.
    ASSERT_FALSE(AtomicReplace(file, std::string(5000, 'n')).has_value());
    EXPECT_EQ(ReadWholeFile(file), std::string(5000, 'n'));
}

TEST(PlatformFiles, WhatCannotBeReplacedSaysWhereItFailed) {
    mqtest::TempDir tmp;
    WriteFileAtomically(tmp.Path("plain"), "x");
    fs::create_directory(PathFromUtf8(tmp.Path("folder")));
    using Step = ReplaceFailure::Step;
    const struct { std::string target; Step step; int error; } cases[] = {
        {tmp.Path("missing/x.qvf"), Step::Create, ENOENT},
        {tmp.Path("plain/x.qvf"), Step::Create, ENOTDIR},
        {tmp.Path("folder"), Step::Replace, EISDIR},
    };
    for (const auto& c : cases) {
        const auto failure = AtomicReplace(c.target, "new");
        ASSERT_TRUE(failure.has_value()) << c.target;
        EXPECT_EQ(failure->step, c.step) << c.target;
        EXPECT_EQ(failure->error, c.error) << c.target;
    }
    EXPECT_EQ(ReadWholeFile(tmp.Path("plain")), "x");
    EXPECT_TRUE(fs::is_directory(PathFromUtf8(tmp.Path("folder"))));
    EXPECT_EQ(tmp.EntryCount(), 2u);
}

// The data folder and its missing parents are made below a folder with such a name.
TEST(PlatformFolders, TheDataFolderIsMadeBelowAnyName) {
    mqtest::TempDir tmp;
    const std::string data = tmp.Path(kFolderName + "/Einstellungen f\xC3\xBCr Zo\xC3\xAB/");
    RecordingReporter reporter;
    ProgramSettings settings(AppFolders(tmp.Path("app"), data), reporter);
    EXPECT_TRUE(AppFolders::FileExists(data + "ProgramSettings.ini"));
    EXPECT_TRUE(settings.IsFirstStart());
    EXPECT_TRUE(reporter.messages.empty());
}

TEST(PlatformFolders, TheSystemsFoldersAreAbsoluteAndEndWithASlash) {
    for (const std::string& folder : {UserSettingsFolder(), HomeFolder(), TempFolder()}) {
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder.back(), '/') << folder;
        EXPECT_TRUE(PathFromUtf8(folder).is_absolute()) << folder;
        EXPECT_EQ(folder.find('\\'), std::string::npos) << folder;
    }
    // The tests' own program file.
    const std::string exe = ExecutablePath();
    EXPECT_EQ(Utf8FromPath(PathFromUtf8(exe).stem()), "core_tests") << exe;
    EXPECT_TRUE(AppFolders::FileExists(exe)) << exe;
}

TEST(PlatformLock, OneHolderAtATime) {
    mqtest::TempDir tmp;
    const std::string name = tmp.Path(kFolderName + ".lock");
    FileLock first, second;
    ASSERT_TRUE(first.TryLock(name));
    EXPECT_TRUE(first.Locked());
    EXPECT_FALSE(second.TryLock(name)) << "a held lock cannot be taken again";
    EXPECT_FALSE(second.Locked());

    // Moved, the lock stays held; released, it can be taken.
    FileLock moved = std::move(first);
    EXPECT_FALSE(first.Locked());
    EXPECT_TRUE(moved.Locked());
    EXPECT_FALSE(second.TryLock(name));
    moved.Unlock();
    EXPECT_TRUE(second.TryLock(name));
    EXPECT_TRUE(AppFolders::FileExists(name)) << "unlocking leaves the file";

    FileLock nowhere;
    EXPECT_FALSE(nowhere.TryLock(tmp.Path("missing/x.lock")));
}

}  // namespace platform_test
