// Runs the real mailquill-cli binary, as a user or a script would.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "persistence/file_io.h"
#include "test_paths.h"
#include "test_support.h"

extern char** environ;

namespace {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CliTest : public ::testing::Test {
protected:
    // Runs the CLI with the fixture program folder and a fresh data folder.
    CliResult Run(std::vector<std::string> args, bool withFolders = true) {
        if (withFolders) {
            args.insert(args.end(), {"--app-folder", MQ_FIXTURE_DIR "/cli/app", "--data-folder", dataFolder()});
        }
        std::vector<char*> argv;
        std::string program = MQ_CLI_PATH;
        argv.push_back(program.data());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        const std::string outPath = tmp_.Path("stdout.txt"), errPath = tmp_.Path("stderr.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        CliResult r;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        r.out = mq::ReadWholeFile(outPath);
        r.err = mq::ReadWholeFile(errPath);
        return r;
    }
    std::string dataFolder() const { return tmp_.Path("data"); }
    std::string Fixture(const std::string& name) const { return MQ_FIXTURE_DIR "/project/" + name; }

    mqtest::TempDir tmp_;
};

}  // namespace

TEST_F(CliTest, ResaveTurnsAHandWrittenFileIntoTheCanonicalOne) {
    const std::string out = tmp_.Path("out.qvf");
    const CliResult r = Run({"resave", Fixture("handwritten.qvf"), out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The empty form-mailer address took the first stored link, the missing
    // captcha message the language text; element order, line breaks and
    // defaults are those of a saved document.
    EXPECT_EQ(mq::ReadWholeFile(out), mq::ReadWholeFile(Fixture("handwritten.canonical.qvf")));
    // Re-saving the canonical file changes nothing.
    const std::string again = tmp_.Path("again.qvf");
    ASSERT_EQ(Run({"resave", out, again}).exitCode, 0);
    EXPECT_EQ(mq::ReadWholeFile(again), mq::ReadWholeFile(out));
}

TEST_F(CliTest, CheckPrintsTheFieldCountAndFormType) {
    const CliResult r = Run({"--data-folder", dataFolder(), "check", Fixture("handwritten.qvf")}, false);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "fields: 4\nform type: 1 (Bootstrap)\n");
}

TEST_F(CliTest, TheDataFolderIsPreparedAsTheDesignerDoes) {
    ASSERT_EQ(Run({"check", Fixture("initial_document.qvf")}).exitCode, 0);
    for (const char* name : {"ProgramSettings.ini", "formmailers.xml", "vorlagen.xml"})
        EXPECT_TRUE(std::filesystem::exists(dataFolder() + "/" + name)) << name;
    EXPECT_EQ(mq::ReadWholeFile(dataFolder() + "/formmailers.xml"),
              mq::ReadWholeFile(MQ_FIXTURE_DIR "/cli/app/formmailers.xml"));
}

TEST_F(CliTest, AFailedLoadPrintsTheMessageAndWritesNothing) {
    mq::WriteFileAtomically(tmp_.Path("other.qvf"),
                            "<xml><FileInfo><Prog>Other</Prog></FileInfo><FileContent/></xml>");
    mq::WriteFileAtomically(tmp_.Path("broken.qvf"), "<xml><FileInfo>");
    mq::WriteFileAtomically(tmp_.Path("badvalue.qvf"),
                            "<xml><FileInfo><Prog>Mailquill</Prog></FileInfo><FileContent>"
                            "<ComboFormType>x</ComboFormType></FileContent></xml>");
    const struct { const char* input; const char* message; } cases[] = {
        {"other.qvf", "Wrong File\n"},
        {"broken.qvf", nullptr},
        {"badvalue.qvf", nullptr},
        {"missing.qvf", nullptr},
    };
    for (const auto& c : cases) {
        const std::string out = tmp_.Path("out.qvf");
        const CliResult r = Run({"resave", tmp_.Path(c.input), out});
        EXPECT_EQ(r.exitCode, 1) << c.input;
        if (c.message) EXPECT_EQ(r.err, c.message);
        else EXPECT_FALSE(r.err.empty()) << c.input;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.input;
    }
    // An existing output file stays as it was.
    mq::WriteFileAtomically(tmp_.Path("keep.qvf"), "old");
    EXPECT_EQ(Run({"resave", tmp_.Path("other.qvf"), tmp_.Path("keep.qvf")}).exitCode, 1);
    EXPECT_EQ(mq::ReadWholeFile(tmp_.Path("keep.qvf")), "old");
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate", "x.qvf"},
        {"check"},
        {"resave", "only-one.qvf"},
        {"check", "a.qvf", "--no-such-option"},
        {"check", "a.qvf", "--data-folder"},
    };
    for (const auto& args : cases) {
        const CliResult r = Run(args, false);
        EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("Usage:"), std::string::npos);
    }
    EXPECT_EQ(Run({"--help"}, false).exitCode, 0);
    const CliResult v = Run({"--version"}, false);
    EXPECT_EQ(v.exitCode, 0);
    EXPECT_EQ(v.out.rfind("mailquill-cli ", 0), 0u);
}
