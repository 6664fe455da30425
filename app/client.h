#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace client {

struct Options {
    std::string settingsFile;
    std::string dataDir;
    std::string server;
    bool log = false;
    bool headless = false;
    double runSeconds = 0;  // 0: until asked to quit
    bool terminal = false;  // show the UI as text and take commands
    std::string scriptFile;  // run the terminal front end's commands from this file
    std::string scene;       // start in this scene (a tool scene such as BoardTester), without sign-in
    std::optional<uint64_t> seed;  // seeds the game's randomness: the same throws on the same build
};

// How the client ends. Every code but Ok comes with one line on standard error saying why.
enum class ExitCode {
    Ok = 0,
    // A terminal script had a command that could not be carried out (the screen it met is printed).
    ScriptFailed = 1,
    // The command line or the settings were refused.
    BadStart = 2,
    // The private data directory cannot be made or used.
    DataDirUnusable = 3,
    // A headless run ended before the player was signed in (and with no error popup showing).
    NotSignedIn = 4,
    // A headless run ended on an error popup: no connection, server error, account locked, another.
    NoConnectionPopup = 5,
    ServerErrorPopup = 6,
    AccountLockedPopup = 7,
    OtherErrorPopup = 8,
};

// Parses the command line; none (with the message written) when it is not valid or help was asked.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

// Sets the process up from the options and runs the client; returns the exit code.
int Run(const Options& options);

}  // namespace client
