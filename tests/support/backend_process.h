#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

struct BackendOptions {
    int port = 0;  // 0: a free port of the system's choosing
    // Further command-line options, e.g. {"--seed", "7", "--pass-phrase", "..."}.
    std::vector<std::string> args;
    // Where it runs and keeps "backend.db"; empty: a temporary directory of its own. Giving the
    // directory of an earlier backend starts one on the same database.
    std::filesystem::path dir;
    std::chrono::milliseconds startTimeout{30000};
};

// The real varnels-backend as a child process. The constructor starts it and waits for its
// "listening on" line; the destructor stops it (SIGTERM, then SIGKILL).
class BackendProcess {
public:
    explicit BackendProcess(BackendOptions options = {});
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    // Whether it is listening; otherwise Describe() tells what it said.
    bool Started() const { return port_ > 0; }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>", as the client's --server takes it.
    const std::string& Address() const { return address_; }
    const std::filesystem::path& Dir() const { return dir_; }
    Process& Program() { return *process_; }
    // Stops it and returns how it ended (exit code 0 after a clean stop).
    ProcessResult Stop();
    // Both outputs so far, for failure messages.
    std::string Describe() const;

private:
    std::unique_ptr<TempDir> ownDir_;
    std::filesystem::path dir_;
    std::unique_ptr<Process> process_;
    std::string address_;
    int port_ = -1;
};

}  // namespace testsupport
