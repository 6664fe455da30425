#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
};

// Parses the command line; none (with the message written) when it is not valid or help was asked.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

// The built-in settings: they point at the local backend.
nlohmann::json DefaultSettings();

// Sets the process up from the options and runs the client; returns the exit code.
int Run(const Options& options);

}  // namespace client
