/*
 * Turns argument lists into client options and checks which of them select the terminal front end,
 * then runs the client once to see its exit code when the script file is missing.
 */
#include "app/terminal_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/client.h"

namespace {

std::optional<client::Options> Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "varnels");
    std::vector<char*> argv;
    // These pointers borrow the strings in args, so args must not change or go away before parsing
    // returns.
    for (auto& a : args) argv.push_back(a.data());
    int code = 0;
    return client::ParseOptions(static_cast<int>(argv.size()), argv.data(), code);
}

TEST(TerminalMode, TheTerminalAndScriptOptionsChooseTheFrontEnd) {
    auto terminal = Parse({"--terminal"});
    ASSERT_TRUE(terminal);
    EXPECT_TRUE(terminal->terminal);
    EXPECT_TRUE(client::UsesTerminalFrontend(*terminal));

    auto script = Parse({"--script", "steps.txt", "--headless"});
    ASSERT_TRUE(script);
    EXPECT_EQ(script->scriptFile, "steps.txt");
    EXPECT_TRUE(client::UsesTerminalFrontend(*script)) << "a script runs the front end, headless or not";

    EXPECT_FALSE(Parse({"--script"})) << "the script needs a file";
}

TEST(TerminalMode, AScriptThatCannotBeReadFailsTheRun) {
    auto dir = std::filesystem::temp_directory_path() / "varnels-terminal-mode-test";
    // Clearing leftovers of an earlier run first guarantees that missing.txt does not exist when
    // the client looks for it.
    std::filesystem::remove_all(dir);
    client::Options o;
    o.dataDir = dir.string();
    o.server = "http://127.0.0.1:9";
    o.scriptFile = (dir / "missing.txt").string();
    EXPECT_EQ(client::Run(o), 2);
    std::filesystem::remove_all(dir);
}

}  // namespace
