// The client started in a tool scene: no sign-in, no game menu, nothing asked of the server.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/client.h"
#include "tests/support/process_runner.h"
#include "tests/support/programs.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the client with a temporary directory per test. A test takes the options from Base(),
// appends its own and passes them to Run(), which keeps $XDG_DATA_HOME inside that directory too.
class SceneOption : public ::testing::Test {
protected:
    testsupport::ProcessResult Run(std::vector<std::string> args) const {
        testsupport::ProcessOptions options;
        options.args = std::move(args);
        options.setEnv = {{"XDG_DATA_HOME", dir / "xdg"}};
        return testsupport::RunProcess(testsupport::ClientProgram(), options);
    }
    std::string Script(const std::string& text) const {
        std::string path = dir / "script.txt";
        std::ofstream(path) << text;
        return path;
    }
    // A server address where nothing listens: the tool scene must not need one.
    std::vector<std::string> Base() const {
        return {"--headless", "--server", "http://127.0.0.1:9", "--data-dir", dir / "data"};
    }

    testsupport::TempDir dir{"varnels-scene-option"};
};

TEST_F(SceneOption, TheBoardTesterShowsTheLayoutOfTheSeedTypedIn) {
    auto args = Base();
    // The script's closing quit is what ends this run, as no --run-seconds is given.
    args.insert(args.end(), {"--scene", "BoardTester", "--script",
                             Script("type Seed 42\ntap Load template\ntap Player layout\nquit\n")});
    auto first = Run(args);
    ASSERT_EQ(first.exitCode, 0) << first.Describe();
    // The last "STATIC " is taken and the crown is looked for from there on, so that text printed
    // earlier cannot satisfy the check.
    auto at = first.out.rfind("STATIC ");
    ASSERT_NE(at, std::string::npos) << first.out;
    EXPECT_NE(first.out.find("CROWN 1", at), std::string::npos) << first.out;
    // Same arguments and same data directory: whatever the first run left there must not change
    // the output.
    auto second = Run(args);
    ASSERT_EQ(second.exitCode, 0) << second.Describe();
    EXPECT_EQ(second.out, first.out) << "the same seed lays out the same board";
}

TEST_F(SceneOption, AnUnknownSceneIsABadStart) {
    auto args = Base();
    // The short run time bounds the test should the scene be accepted after all.
    args.insert(args.end(), {"--scene", "NoSuchScene", "--run-seconds", "0.1"});
    auto result = Run(args);
    EXPECT_EQ(result.exitCode, static_cast<int>(client::ExitCode::BadStart)) << result.Describe();
    // The message has to name the scene, so that a mistyped one can be spotted.
    EXPECT_NE(result.err.find("NoSuchScene"), std::string::npos) << result.err;
}

}  // namespace
