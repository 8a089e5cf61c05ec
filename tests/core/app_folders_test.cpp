// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "model/errors.h"
#include "persistence/file_io.h"
#include "settings/app_folders.h"
#include "test_paths.h"
#include "test_support.h"

namespace app_folders_test {

namespace fs = std::filesystem;
using mq::AppFolders;

using mqtest::TempDir;

namespace {

// Sets (or unsets, with nullopt) an environment variable for one scope.
struct ScopedEnv {
    std::string name;
    // Holds the variable's value from before this scope, or nullopt if it was unset, so the
    // destructor can restore either state.
    std::optional<std::string> old;
    ScopedEnv(const char* n, std::optional<std::string> value) : name(n) {
        // Read before SetEnvironment overwrites it; getenv's pointer may not stay valid after the
        // change, so the text is copied into the optional.
        if (const char* v = std::getenv(n)) old = v;
        mqtest::SetEnvironment(name, value);
    }
    // Restoring nullopt unsets the variable again, so a test that sets a variable that was absent
    // leaves no trace.
    ~ScopedEnv() { mqtest::SetEnvironment(name, old); }
};

// Writes exact bytes to a file, replacing any earlier content, so the text-reading tests control
// every byte on disk.
void WriteBytes(const std::string& path, const std::string& bytes) {
    // Missing parent folders are created first; otherwise the stream would fail to open and
    // nothing would be written.
    fs::create_directories(fs::path(path).parent_path());
    // Binary mode stops Windows from turning "\n" into "\r\n" on write, which would hide what
    // OpenTextFile itself converts. The temporary stream closes and flushes at the end of this
    // statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

// A trailing slash is added only when missing ("/opt/mq/res" gains one, the data folder keeps its
// own), and a name is appended directly after it.
TEST(Platform, ExplicitFoldersEndWithSlashAndTakeNames) {
    const AppFolders p("/opt/mq/res", "/home/u/.config/mailquill/");
    EXPECT_EQ(p.GetApplicationFolder(), "/opt/mq/res/");
    EXPECT_EQ(p.GetApplicationFolder("cal/cal.js"), "/opt/mq/res/cal/cal.js");
    EXPECT_EQ(p.GetApplicationDataFolder(), "/home/u/.config/mailquill/");
    EXPECT_EQ(p.GetApplicationDataFolder("formmailers.xml"), "/home/u/.config/mailquill/formmailers.xml");
    EXPECT_EQ(AppFolders::GetLanguage(), "Deutsch");
}

// An empty application folder makes AppFolders detect it from the running program instead.
TEST(Platform, DetectsTheRunningProgramsFolder) {
    // The tests run from the build's bin folder, which is not an installed prefix.
    EXPECT_EQ(AppFolders("", "/x").GetApplicationFolder(),
              mq::platform::Utf8FromPath(fs::weakly_canonical(MQ_BIN_DIR)) + "/");
}

TEST(Platform, DataFolderFollowsXdgConfigHomeElseHome) {
    if (mqtest::kWindows) GTEST_SKIP() << "Windows has no XDG folders; its data folder is tested below";
    TempDir home;
    // HOME is given without the trailing slash that TempDir paths carry, so the checks below show
    // that the slash is added.
    ScopedEnv homeEnv("HOME", home.path.substr(0, home.path.size() - 1));
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg/here");
        EXPECT_EQ(AppFolders("/app", "").GetApplicationDataFolder(), "/cfg/here/mailquill/");
    }
    const std::string fallback = home.path + ".config/mailquill/";
    // Unset, empty and relative values are each ignored, falling back to HOME plus
    // ".config/mailquill/".
    const std::optional<std::string> ignored[] = {std::nullopt, "", "relative/cfg"};
    for (const auto& value : ignored) {
        ScopedEnv xdg("XDG_CONFIG_HOME", value);
        // value_or labels a failure, since nullopt has no text to print.
        EXPECT_EQ(AppFolders("/app", "").GetApplicationDataFolder(), fallback) << value.value_or("(unset)");
    }
    // The home folder comes back with the slash restored.
    EXPECT_EQ(AppFolders::GetHomeDir(), home.path);
    // Detecting a folder never creates it.
    EXPECT_FALSE(fs::exists(fallback));
}

// %APPDATA%, the roaming application data folder, which the system names (the
// variable only says it): the program's folder below it, with "/" throughout.
TEST(Platform, DataFolderOnWindowsIsBelowAppData) {
    if (!mqtest::kWindows) GTEST_SKIP() << "Windows only";
    const char* appData = std::getenv("APPDATA");
    ASSERT_NE(appData, nullptr);
    std::string expected = mq::platform::Utf8FromPath(mq::platform::PathFromUtf8(appData));
    // The expected folder ends in exactly one slash whether or not APPDATA has one.
    if (expected.back() != '/') expected += '/';
    const std::string folder = AppFolders("C:/app", "").GetApplicationDataFolder();
    EXPECT_EQ(folder, expected + "mailquill/");
    // Separators must all be "/", even though APPDATA uses backslashes.
    EXPECT_EQ(folder.find('\\'), std::string::npos) << folder;
}

TEST(Platform, TempFolderIsTmpdirElseTmp) {
    if (mqtest::kWindows) GTEST_SKIP() << "Windows names its temporary folder by %TMP%; tested below";
    {
        ScopedEnv tmp("TMPDIR", "/var/tmp/mq");
        EXPECT_EQ(AppFolders::GetTempFolder(), "/var/tmp/mq/");
        EXPECT_EQ(AppFolders::GetTempFolder("tempqvform.htm"), "/var/tmp/mq/tempqvform.htm");
    }
    // With TMPDIR unset, the folder falls back to "/tmp/".
    ScopedEnv tmp("TMPDIR", std::nullopt);
    EXPECT_EQ(AppFolders::GetTempFolder(), "/tmp/");
}

TEST(Platform, TempFolderOnWindowsIsTmp) {
    if (!mqtest::kWindows) GTEST_SKIP() << "Windows only";
    TempDir tmp;
    // The folder name holds a space and non-ASCII UTF-8 bytes, so it checks the UTF-8 and path
    // conversion both ways.
    const std::string folder = tmp.Path("Temp f\xC3\xBCr alle");
    fs::create_directories(mq::platform::PathFromUtf8(folder));
    ScopedEnv env("TMP", folder);
    EXPECT_EQ(AppFolders::GetTempFolder(), folder + "/");
    EXPECT_EQ(AppFolders::GetTempFolder("tempqvform.htm"), folder + "/tempqvform.htm");
}

TEST(Platform, ApplicationFolderOfAnExecutable) {
    // Only a "Contents/MacOS" folder inside an ".app" bundle maps to "Contents/Resources", keeping
    // any subfolder below MacOS; other executables get their own folder.
    const struct { const char* exe; const char* folder; } cases[] = {
        {"/opt/mailquill/mailquill", "/opt/mailquill/"},
        {"/Applications/Mailquill.app/Contents/MacOS/mailquill", "/Applications/Mailquill.app/Contents/Resources/"},
        {"/Users/a/Mailquill.app/Contents/MacOS/sub/mailquill", "/Users/a/Mailquill.app/Contents/Resources/sub/"},
        {"/opt/Contents/MacOS/mailquill", "/opt/Contents/MacOS/"},  // not inside an ".app" bundle
        {"/nonexistent-prefix/bin/mailquill", "/nonexistent-prefix/bin/"},  // no share folder: stays
    };
    for (const auto& c : cases) EXPECT_EQ(AppFolders::ApplicationFolderForExecutable(c.exe), c.folder) << c.exe;
}

TEST(Platform, InstalledProgramFindsItsResourcesInShare) {
    TempDir prefix;
    fs::create_directories(prefix.path + "bin");
    fs::create_directories(prefix.path + "share/mailquill");
    const std::string exe = prefix.path + "bin/mailquill";
    // A "bin" folder with a sibling "share/mailquill" maps to that share folder.
    EXPECT_EQ(AppFolders::ApplicationFolderForExecutable(exe), prefix.path + "share/mailquill/");

    // A program that carries its own language table runs in place.
    WriteBytes(prefix.path + "bin/lang.ini", "[Deutsch]\n");
    // The same executable now stays in bin: a lang.ini beside it wins over the share folder.
    EXPECT_EQ(AppFolders::ApplicationFolderForExecutable(exe), prefix.path + "bin/");

    // Only a folder named "bin" counts as an installed prefix.
    fs::create_directories(prefix.path + "other");
    EXPECT_EQ(AppFolders::ApplicationFolderForExecutable(prefix.path + "other/mailquill"), prefix.path + "other/");
}

TEST(Platform, OpenTextFileEndsEveryLineWithCrLf) {
    // Every break (LF, CR LF or lone CR) becomes one CR LF, and the last line always gets one, so
    // even an empty file yields "\r\n". Other bytes pass through; the NUL cases give explicit
    // lengths because a literal would end at the NUL.
    const struct { const char* name; std::string bytes; std::string text; } cases[] = {
        {"empty file", "", "\r\n"},
        {"only a line break", "\n", "\r\n"},
        {"no final break", "a", "a\r\n"},
        {"LF", "a\nb\n", "a\r\nb\r\n"},
        {"LF, last line without break", "a\nb", "a\r\nb\r\n"},
        {"CR LF kept as one break", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"lone CR", "a\rb", "a\r\nb\r\n"},
        {"empty lines kept", "a\n\n\nb", "a\r\n\r\n\r\nb\r\n"},
        {"bytes untouched", "Gr\xC3\xBC\xC3\x9F" "e\t\x01\xFF", "Gr\xC3\xBC\xC3\x9F" "e\t\x01\xFF\r\n"},
        {"NUL byte", std::string("a\0b", 3), std::string("a\0b\r\n", 5)},
    };
    TempDir dir;
    for (const auto& c : cases) {
        // One path is reused; WriteBytes replaces the content on each pass.
        const std::string path = dir.path + "t.txt";
        WriteBytes(path, c.bytes);
        EXPECT_EQ(AppFolders::OpenTextFile(path), c.text) << c.name;
    }
}

TEST(Platform, OpenTextFileFromAppPathReadsBesideTheProgram) {
    TempDir app;
    WriteBytes(app.path + "cal/cal.css", "body {}\n.x {}");
    const AppFolders p(app.path, "/unused");
    // The relative name is read below the application folder, with its breaks converted.
    EXPECT_EQ(p.OpenTextFileFromAppPath("cal/cal.css"), "body {}\r\n.x {}\r\n");
}

TEST(Platform, OpenTextFileRaisesInOutErrorNamingTheFile) {
    TempDir app;
    const AppFolders p(app.path, "/unused");
    for (const std::string name : {"missing.htm", "cal"}) {
        // The folder exists only for the second name; the first name is simply absent.
        if (name == "cal") fs::create_directories(app.path + name);  // a folder cannot be read as a file
        try {
            p.OpenTextFileFromAppPath(name);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << name << " did not raise";
        } catch (const mq::FileAccessError& e) {
            // The message must contain the full path, application folder included.
            EXPECT_NE(std::string(e.what()).find(app.path + name), std::string::npos) << e.what();
        }
    }
}

}  // namespace app_folders_test
