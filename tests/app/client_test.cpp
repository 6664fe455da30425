#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/client.h"

namespace {

std::optional<client::Options> Parse(std::vector<std::string> args, int& exitCode) {
    args.insert(args.begin(), "varnels");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return client::ParseOptions(static_cast<int>(argv.size()), argv.data(), exitCode);
}

TEST(ClientOptions, ParsesEveryOptionAndRefusesBadOnes) {
    int code = -1;
    auto o = Parse({"--settings", "s.json", "--data-dir", "/tmp/d", "--server", "http://127.0.0.1:9", "--log",
                    "--headless", "--run-seconds", "2.5"},
                   code);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->settingsFile, "s.json");
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->server, "http://127.0.0.1:9");
    EXPECT_TRUE(o->log);
    EXPECT_TRUE(o->headless);
    EXPECT_DOUBLE_EQ(o->runSeconds, 2.5);
    for (auto bad : std::vector<std::vector<std::string>>{{"--run-seconds", "-1"}, {"--nope"}, {"--run-seconds", "x"}}) {
        EXPECT_FALSE(Parse(bad, code));
        EXPECT_NE(code, 0);
    }
}

TEST(Client, HeadlessRunForSomeSecondsQuitsCleanly) {
    auto dir = std::filesystem::temp_directory_path() / "varnels-client-test";
    std::filesystem::remove_all(dir);
    client::Options o;
    o.headless = true;
    o.runSeconds = 0.3;
    o.dataDir = dir.string();
    o.server = "http://127.0.0.1:9";  // nothing listens: the run must still end
    EXPECT_EQ(client::Run(o), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "pld.dat")) << "the app start is counted in the local data";
    std::filesystem::remove_all(dir);
}

TEST(Client, UnreadableSettingsFileFailsTheStart) {
    client::Options o;
    o.settingsFile = "/nonexistent/settings.json";
    EXPECT_NE(client::Run(o), 0);
}

}  // namespace
