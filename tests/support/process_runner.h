#pragma once
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

enum class OutputStream { Out, Err };

struct ProcessOptions {
    std::vector<std::string> args;
    // Laid over this process's environment; unsetEnv names are removed from it.
    std::map<std::string, std::string> setEnv;
    std::vector<std::string> unsetEnv;
    // Empty: this process's working directory.
    std::string workDir;
    // Standard input from a pipe the test writes (WriteInput) instead of /dev/null.
    bool inputPipe = false;
};

struct ProcessResult {
    int exitCode = -1;  // -1 when it did not exit by itself
    int signal = 0;     // the signal that ended it, if one did
    bool timedOut = false;
    std::string out;
    std::string err;
    // Exit code, signal and both outputs, for failure messages.
    std::string Describe() const;
};

// A child program with its standard input on /dev/null and its two outputs read by a thread of
// its own as they come, so a chatty child never stalls on a full pipe. It runs in a process group
// of its own; whatever still runs when the object goes is killed and reaped.
class Process {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kDefaultTimeout{60000};

    Process(const std::string& program, ProcessOptions options = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // False (with the reason in StartError) when the program could not be started.
    bool Started() const { return pid_ > 0; }
    const std::string& StartError() const { return startError_; }
    pid_t Pid() const { return pid_; }

    // The next output line (after the last one a call returned) that matches, from either
    // output or only the one given; none when the time is up or the child has ended without one.
    std::optional<std::string> WaitForLine(const std::function<bool(std::string_view)>& match,
                                           std::chrono::milliseconds timeout = kDefaultTimeout,
                                           std::optional<OutputStream> stream = std::nullopt);
    // Waits for the exit; kills the process group when the time is up (the result says so).
    ProcessResult Wait(std::chrono::milliseconds timeout = kDefaultTimeout);
    // Sends the signal, and kills the group when it has not ended within the grace time.
    ProcessResult Stop(int signal, std::chrono::milliseconds grace = std::chrono::milliseconds(10000));
    bool Running() const;

    // With inputPipe: writes to the child's standard input (false once it is closed or the child
    // has gone), waits until the child has read everything written so far (false when the time
    // is up or the child ended first), and closes it (the child reads the end of its input).
    bool WriteInput(std::string_view text);
    bool WaitInputTaken(std::chrono::milliseconds timeout = kDefaultTimeout);
    void CloseInput();
    // Waits until what the child has written so far is in Out() and Err() (bounded).
    void WaitOutputRead(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    std::string Out() const;
    std::string Err() const;

private:
    struct Line {
        OutputStream stream;
        std::string text;
    };
    void ReadOutputs(int outFd, int errFd);
    void Append(OutputStream stream, std::string_view data);
    bool WaitForExit(std::chrono::milliseconds timeout);
    void KillGroup();
    ProcessResult Result() const;

    pid_t pid_ = -1;
    int input_ = -1;
    int outputs_[2] = {-1, -1};  // the reader's ends, while it reads them
    bool reading_ = false;       // between a read and its Append
    std::string startError_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string out_, err_;
    std::string partial_[2];
    std::vector<Line> lines_;
    size_t nextLine_ = 0;
    bool exited_ = false;
    int status_ = 0;
    bool timedOut_ = false;
    std::thread reader_;
};

// Starts the program, waits for it (bounded) and returns what it did.
ProcessResult RunProcess(const std::string& program, ProcessOptions options = {},
                         std::chrono::milliseconds timeout = Process::kDefaultTimeout);

}  // namespace testsupport
