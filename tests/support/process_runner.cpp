/*
 * Runs a child through posix_spawn and follows it from a reader thread. The constructor sets up
 * pipes, process group and environment, then starts ReadOutputs, which passes data to Append, is
 * the only caller of waitpid and records the exit last. Waiting methods sleep on changed_ and look
 * at the shared state under mutex_. Wait and Stop end the child if they must, join the reader and
 * return a Result snapshot. The input descriptor is used outside the mutex, so the calls that
 * write or close it belong on one thread.
 */
#include "tests/support/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace testsupport {

namespace {

// Removals come before additions, so a name in both lists ends up set: with A=1 inherited, A in
// unsetEnv and A=2 in setEnv, the child gets A=2.
std::vector<std::string> ChildEnvironment(const ProcessOptions& options) {
    std::map<std::string, std::string> values;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        // The first equals sign splits the entry: "A=b=c" is A with the value "b=c".
        auto at = entry.find('=');
        if (at == std::string_view::npos) continue;
        values[std::string(entry.substr(0, at))] = std::string(entry.substr(at + 1));
    }
    for (auto& name : options.unsetEnv) values.erase(name);
    for (auto& [name, value] : options.setEnv) values[name] = value;
    std::vector<std::string> entries;
    for (auto& [name, value] : values) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers lead into texts, which must stay alive and unchanged while they are used; the
// closing null marks the end for argv and envp.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& t : texts) pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

struct Pipe {
    int read = -1, write = -1;
    bool Open() {
        int fds[2];
        // Close-on-exec keeps the original ends out of the child, while the copies dup2 makes
        // there lose the flag and survive.
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
};

// The reset to -1 makes a second call harmless, where closing the same number twice could hit a
// descriptor opened since.
void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

std::string ProcessResult::Describe() const {
    std::string text = "exit code " + std::to_string(exitCode);
    if (signal) text += ", signal " + std::to_string(signal);
    if (timedOut) text += ", timed out";
    return text + "\n--- stdout ---\n" + out + "\n--- stderr ---\n" + err;
}

Process::Process(const std::string& program, ProcessOptions options) {
    Pipe out, err, in;
    if (!out.Open() || !err.Open() || (options.inputPipe && !in.Open())) {
        // errno is read before the closes below, which could overwrite it.
        startError_ = std::string("pipe: ") + std::strerror(errno);
        CloseFd(out.read), CloseFd(out.write), CloseFd(err.read), CloseFd(err.write);
        CloseFd(in.read), CloseFd(in.write);
        return;
    }
    // A child that goes before reading its input must fail the write, not end the test.
    if (options.inputPipe) signal(SIGPIPE, SIG_IGN);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.inputPipe)
        posix_spawn_file_actions_adddup2(&actions, in.read, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);
    if (!options.workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workDir.c_str());

    // Its own process group (so a stop reaches whatever it starts), default signal handling and
    // nothing blocked, whatever the test process has set.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Group 0 gives the child a group numbered like its own pid, which kill(-pid_) relies on.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // args and env own the text that argv and envp point into, so all four must last until
    // posix_spawn returns.
    std::vector<std::string> args{program};
    args.insert(args.end(), options.args.begin(), options.args.end());
    auto env = ChildEnvironment(options);
    auto argv = Pointers(args);
    auto envp = Pointers(env);
    pid_t pid = -1;
    // The error number is the return value here, not errno.
    int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // While this process held the write ends, the outputs would never report their end; while it
    // held in.read, a write to a child that has gone would not fail.
    CloseFd(out.write);
    CloseFd(err.write);
    CloseFd(in.read);
    input_ = in.write;
    if (failed != 0) {
        CloseFd(input_);
        startError_ = "cannot start " + program + ": " + std::strerror(failed);
        CloseFd(out.read);
        CloseFd(err.read);
        return;
    }
    // Set before the thread starts, because ReadOutputs waits on this pid.
    pid_ = pid;
    reader_ = std::thread([this, outFd = out.read, errFd = err.read] { ReadOutputs(outFd, errFd); });
}

Process::~Process() {
    CloseFd(input_);
    if (Running()) {
        KillGroup();
        WaitForExit(std::chrono::seconds(10));
    }
    if (reader_.joinable()) reader_.join();
}

// Reads until both pipes have ended, or the child is reaped and the pipes are empty, then
// publishes the leftovers and the exit in one locked step.
void Process::ReadOutputs(int outFd, int errFd) {
    int fds[2] = {outFd, errFd};
    {
        std::lock_guard lock(mutex_);
        outputs_[0] = outFd;
        outputs_[1] = errFd;
    }
    char buffer[4096];
    bool reaped = false;
    int status = 0;
    while (fds[0] >= 0 || fds[1] >= 0) {
        pollfd polled[2];
        nfds_t count = 0;
        int which[2];
        for (int i = 0; i < 2; ++i)
            if (fds[i] >= 0) {
                // Only open ends are polled, and which maps a slot back to its stream: with stdout
                // closed, slot 0 is stderr and which[0] is 1.
                polled[count] = {fds[i], POLLIN, 0};
                which[count++] = i;
            }
        // After the exit, only what is already in the pipes is read: something the child started
        // may keep them open.
        int ready = poll(polled, count, reaped ? 0 : 50);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) {
            if (reaped) break;
            // A quiet 50 ms is the moment to look for the exit; the loop then goes round with a
            // zero timeout to empty the pipes.
            if (waitpid(pid_, &status, WNOHANG) == pid_) reaped = true;
            continue;
        }
        for (nfds_t p = 0; p < count; ++p) {
            if (!(polled[p].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            int i = which[p];
            {
                std::lock_guard lock(mutex_);
                // Raised before the bytes leave the pipe, so WaitOutputRead can't take an empty
                // pipe for finished work while they are on their way to Append.
                reading_ = true;
            }
            ssize_t n = read(fds[i], buffer, sizeof buffer);
            if (n > 0)
                Append(i == 0 ? OutputStream::Out : OutputStream::Err, std::string_view(buffer, size_t(n)));
            std::lock_guard lock(mutex_);
            reading_ = false;
            if (n <= 0 && (n == 0 || errno != EINTR)) {
                // Withdrawn before the close, so WaitOutputRead never queries a closed or reused
                // number.
                outputs_[i] = -1;
                CloseFd(fds[i]);
            }
        }
    }
    {
        std::lock_guard lock(mutex_);
        outputs_[0] = outputs_[1] = -1;
    }
    CloseFd(fds[0]);
    CloseFd(fds[1]);
    // A child can close both outputs and run on, so the exit may still have to be waited for.
    if (!reaped) {
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    std::lock_guard lock(mutex_);
    // Text after the last newline counts as a line once the child is gone: of "a\nb", "a" was
    // added at once and "b" is added here.
    for (int i = 0; i < 2; ++i)
        if (!partial_[i].empty()) {
            lines_.push_back({i == 0 ? OutputStream::Out : OutputStream::Err, std::move(partial_[i])});
            partial_[i].clear();
        }
    status_ = status;
    exited_ = true;
    changed_.notify_all();
}

// A chunk can end anywhere in a line, so each stream keeps its unfinished tail: "ab" and then
// "c\n" become the one line "abc".
void Process::Append(OutputStream stream, std::string_view data) {
    std::lock_guard lock(mutex_);
    int i = stream == OutputStream::Out ? 0 : 1;
    (i == 0 ? out_ : err_).append(data);
    for (char c : data) {
        if (c != '\n') {
            partial_[i] += c;
            continue;
        }
        lines_.push_back({stream, std::move(partial_[i])});
        partial_[i].clear();
    }
    changed_.notify_all();
}

// A match also uses up the lines before it, those of the other stream included: with a, b, c
// waiting, a match on b leaves c. Without a match nothing is used up. match runs under mutex_, so
// it must not call members that lock it, such as Out.
std::optional<std::string> Process::WaitForLine(const std::function<bool(std::string_view)>& match,
                                                std::chrono::milliseconds timeout,
                                                std::optional<OutputStream> stream) {
    if (!Started()) return std::nullopt;
    auto deadline = Clock::now() + timeout;
    std::unique_lock lock(mutex_);
    size_t scanned = nextLine_;
    while (true) {
        for (; scanned < lines_.size(); ++scanned) {
            auto& line = lines_[scanned];
            if (stream && line.stream != *stream) continue;
            if (!match(line.text)) continue;
            nextLine_ = scanned + 1;
            return line.text;
        }
        // Tested after the scan, so lines that arrived together with the exit are still looked at.
        if (exited_ || Clock::now() >= deadline) return std::nullopt;
        changed_.wait_until(lock, deadline);
    }
}

bool Process::WaitForExit(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return exited_; });
}

void Process::KillGroup() {
    // The negative number addresses the whole group.
    if (Started() && Running()) kill(-pid_, SIGKILL);
}

bool Process::Running() const {
    if (!Started()) return false;
    std::lock_guard lock(mutex_);
    return !exited_;
}

// A write may take only part of the text, so the rest is sent in further rounds; it can block
// while the pipe is full.
bool Process::WriteInput(std::string_view text) {
    while (!text.empty()) {
        if (input_ < 0) return false;
        ssize_t n = write(input_, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(size_t(n));
    }
    return true;
}

bool Process::WaitInputTaken(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (input_ >= 0) {
        int unread = 0;
        // Counts the bytes still in the pipe; zero means the child has read them, not that it has
        // acted on them.
        if (ioctl(input_, FIONREAD, &unread) != 0) return false;
        if (unread == 0) return true;
        if (!Running() || Clock::now() >= deadline) return false;
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(2), [this] { return exited_; });
    }
    return false;
}

void Process::CloseInput() { CloseFd(input_); }

void Process::WaitOutputRead(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::unique_lock lock(mutex_);
    while (Clock::now() < deadline) {
        int unread = 0;
        bool pending = reading_;
        for (int fd : outputs_)
            if (fd >= 0 && ioctl(fd, FIONREAD, &unread) == 0 && unread > 0) pending = true;
        if (!pending) return;
        // Gives up the mutex between checks, as the reader needs it to append.
        changed_.wait_for(lock, std::chrono::milliseconds(1));
    }
}

ProcessResult Process::Wait(std::chrono::milliseconds timeout) {
    if (!Started()) {
        ProcessResult result;
        result.err = startError_;
        return result;
    }
    if (!WaitForExit(timeout)) {
        {
            std::lock_guard lock(mutex_);
            timedOut_ = true;
        }
        KillGroup();
        WaitForExit(std::chrono::seconds(10));
    }
    // Joined only once the exit is recorded; otherwise the join could block without limit.
    if (!Running() && reader_.joinable()) reader_.join();
    return Result();
}

// Running past the grace time does not set timedOut; only the Wait that follows can.
ProcessResult Process::Stop(int signal, std::chrono::milliseconds grace) {
    if (Running()) kill(-pid_, signal);
    if (!WaitForExit(grace)) KillGroup();
    return Wait(std::chrono::seconds(10));
}

ProcessResult Process::Result() const {
    std::lock_guard lock(mutex_);
    ProcessResult result;
    result.timedOut = timedOut_;
    result.out = out_;
    result.err = err_;
    // Exit code and signal exclude each other, so a killed child keeps exit code -1.
    if (exited_ && WIFEXITED(status_)) result.exitCode = WEXITSTATUS(status_);
    if (exited_ && WIFSIGNALED(status_)) result.signal = WTERMSIG(status_);
    return result;
}

std::string Process::Out() const {
    std::lock_guard lock(mutex_);
    return out_;
}

std::string Process::Err() const {
    std::lock_guard lock(mutex_);
    return err_;
}

ProcessResult RunProcess(const std::string& program, ProcessOptions options, std::chrono::milliseconds timeout) {
    Process process(program, std::move(options));
    return process.Wait(timeout);
}

}  // namespace testsupport
