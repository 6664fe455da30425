/*
 * Runs small /bin/sh scripts and checks what the runner reports about them: outputs, exit code,
 * signal, timeout and single lines. RunProcess covers a run from start to end, while Process lets
 * a test act on a living child before Wait() collects the result.
 */
#include "tests/support/process_runner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

using testsupport::OutputStream;
using testsupport::Process;
using testsupport::ProcessOptions;
using testsupport::RunProcess;
using namespace std::chrono_literals;

ProcessOptions Shell(const std::string& script) {
    ProcessOptions options;
    options.args = {"-c", script};
    return options;
}

TEST(ProcessRunner, CapturesBothOutputsTheExitCodeAndTheEnvironment) {
    testsupport::TempDir dir;
    // The shell prints "gone" only if DROP_ME is unset or empty, so "err gone" shows that the
    // inherited value was removed.
    auto options = Shell("echo \"out $SET_ME\"; echo \"err ${DROP_ME:-gone}\" >&2; pwd; exit 3");
    ::setenv("DROP_ME", "inherited", 1);
    options.setEnv = {{"SET_ME", "here"}};
    options.unsetEnv = {"DROP_ME"};
    options.workDir = dir.Path().string();
    auto result = RunProcess("/bin/sh", options);
    EXPECT_EQ(result.exitCode, 3) << result.Describe();
    EXPECT_EQ(result.out, "out here\n" + dir.Path().string() + "\n");
    EXPECT_EQ(result.err, "err gone\n");
    EXPECT_FALSE(result.timedOut);
}

TEST(ProcessRunner, KillsWhatOutlivesItsTimeAndReportsAMissingProgram) {
    // With exec the sleep takes the shell's place, so the kill hits it directly and no orphan
    // lives on for 600 seconds.
    auto result = RunProcess("/bin/sh", Shell("echo started; exec sleep 600"), 200ms);
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.signal, SIGKILL);
    EXPECT_EQ(result.out, "started\n");

    Process missing("/nonexistent/program");
    EXPECT_FALSE(missing.Started());
    EXPECT_NE(missing.StartError().find("/nonexistent/program"), std::string::npos);
}

TEST(ProcessRunner, ReadsLinesWhileTheProgramRuns) {
    testsupport::TempDir dir;
    // The child waits for a file that the test makes only after it has read a line.
    auto options = Shell("echo one; echo two >&2; while [ ! -e go ]; do sleep 0.01; done; echo three");
    options.workDir = dir.Path().string();
    Process child("/bin/sh", options);
    ASSERT_TRUE(child.Started());
    auto two = child.WaitForLine([](std::string_view l) { return l == "two"; }, 10s, OutputStream::Err);
    EXPECT_EQ(two, "two");
    EXPECT_TRUE(child.Running());
    // Ends the child's loop. Since "two" was read before this, lines must arrive while the program
    // still runs.
    std::ofstream(dir / "go").close();
    auto three = child.WaitForLine([](std::string_view l) { return l.starts_with("th"); }, 10s);
    EXPECT_EQ(three, "three");
    auto result = child.Wait();
    EXPECT_EQ(result.exitCode, 0) << result.Describe();
    // Lines handed out by WaitForLine still count in the full output.
    EXPECT_EQ(result.out, "one\nthree\n");
    // This accepts any line, so an empty answer means none is left: the search for "th" had
    // already gone past "one".
    EXPECT_FALSE(child.WaitForLine([](std::string_view) { return true; }, 10s)) << "every line was passed";
}

}  // namespace
