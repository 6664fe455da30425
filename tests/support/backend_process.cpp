/*
 * Runs the backend program as a child process and learns its address from its own output. The
 * constructor waits for the "listening on " line; without it port_ keeps its initial -1, and the
 * program's output stays readable for a failure message.
 */
#include "tests/support/backend_process.h"

#include <signal.h>

#include <cstdlib>

#include "tests/support/programs.h"

namespace testsupport {

BackendProcess::BackendProcess(BackendOptions options) {
    if (options.dir.empty()) {
        ownDir_ = std::make_unique<TempDir>("varnels-backend");
        dir_ = ownDir_->Path();
    } else {
        dir_ = options.dir;
    }
    ProcessOptions run;
    run.workDir = dir_.string();
    run.args = {"--port", std::to_string(options.port), "--db", (dir_ / "backend.db").string()};
    // The caller's options follow the port and database options set here.
    run.args.insert(run.args.end(), options.args.begin(), options.args.end());
    process_ = std::make_unique<Process>(BackendProgram(), std::move(run));
    const std::string prefix = "listening on ";
    auto line = process_->WaitForLine([&](std::string_view l) { return l.starts_with(prefix); },
                                      options.startTimeout, OutputStream::Out);
    if (!line) return;
    address_ = line->substr(prefix.size());
    auto colon = address_.rfind(':');
    if (colon == std::string::npos) return;
    port_ = std::atoi(address_.c_str() + colon + 1);
}

BackendProcess::~BackendProcess() {
    if (process_ && process_->Running()) process_->Stop(SIGTERM);
}

ProcessResult BackendProcess::Stop() { return process_->Stop(SIGTERM); }

std::string BackendProcess::Describe() const {
    if (!process_->Started()) return process_->StartError();
    return "--- backend stdout ---\n" + process_->Out() + "\n--- backend stderr ---\n" + process_->Err();
}

}  // namespace testsupport
