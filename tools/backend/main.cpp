// varnels-backend: a local stand-in server that speaks the game client's API.
#include "backend_server.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <pthread.h>
#include <thread>
#include <unistd.h>

#ifndef VARNELS_BACKEND_DATA_DIR
// Applies only when the build does not define the macro. The path is relative, so it is looked up
// from the working directory.
#define VARNELS_BACKEND_DATA_DIR "data"
#endif

namespace {

bool IsLoopback(const std::string& host)
{
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Local stand-in backend for the dice game client"};
    backend::ServerOptions options;
    // Has to be set before the options are added, because capture_default_str takes the variable's
    // value at that moment for the help text.
    options.dataDir = VARNELS_BACKEND_DATA_DIR;
    bool allowRemote = false;
    bool quiet = false;
    std::uint64_t seed = 0;
    app.add_option("--port", options.port, "TCP port (0 picks a free one)")->capture_default_str()->check(CLI::Range(0, 65535));
    app.add_option("--host", options.host, "address to listen on")->capture_default_str();
    app.add_flag("--allow-remote", allowRemote, "allow listening on a non-loopback address");
    app.add_option("--db", options.dbPath, "SQLite database file")->capture_default_str();
    app.add_option("--pass-phrase", options.game.passPhrase, "pass phrase that client tokens are bcrypt hashes of");
    app.add_option("--store-key", options.game.storeKey, "key the store's receipts are signed with");
    app.add_option("--data-dir", options.dataDir, "folder holding worlds/<id>/world_template.json")
        ->capture_default_str()
        ->check(CLI::ExistingDirectory);
    app.add_option("--onboarding-step", options.game.onboardingStep, "tutorial step of new players")
        ->capture_default_str()
        ->check(CLI::IsMember(backend::kOnboardingSteps));
    // The returned option is kept so that count() can tell an explicit --seed 0 from no --seed at
    // all; the value 0 alone could not.
    auto* seedOption = app.add_option("--seed", seed, "seed of the dice and rewards (random when left out)");
    app.add_flag("--manual-delivery", options.game.manualOrderDelivery,
                 "orders wait until POST /__players/<uid>/orders/advance moves them on");
    app.add_option("--ad-prompts", options.game.adPromptRolls,
                   "a post-roll ad offer may follow every N rolls (0: never)")
        ->capture_default_str()
        ->check(CLI::Range(0, 1000));
    app.add_option("--hand-off", options.game.handOff, "hand the first world roll to this minigame")
        ->check(CLI::IsMember(backend::kHandOffMinigames));
    app.add_flag("--quiet", quiet, "do not print one line per request");
    try {
        // Help also arrives as a ParseError. app.exit prints the text and returns 0 for it, and a
        // nonzero code for a real error.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help is a success; every refused command line exits 2.
        return app.exit(e) == 0 ? 0 : 2;
    }

    if (!allowRemote && !IsLoopback(options.host)) {
        std::fprintf(stderr, "refusing to listen on %s: not a loopback address (use --allow-remote)\n",
                     options.host.c_str());
        return 2;
    }
    if (seedOption->count() > 0) {
        options.game.seed = seed;
    }
    options.logRequests = !quiet;

    // Block the stop signals in every thread; the main thread waits for them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A new thread inherits the mask of the thread that starts it, so this has to run before any
    // other thread exists. A thread with SIGTERM unblocked could take the signal and end the
    // process before sigwait sees it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection that the client has closed then fails with an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        backend::BackendServer server(options);
        const auto& worlds = server.Worlds();
        std::printf("world templates: %zu (%s)\n", worlds.Count(),
                    worlds.Generated() ? "generated" : options.dataDir.c_str());
        // Cleared so that a value left by an earlier call is not reported as the cause. If it is
        // still 0 after a failure, the message says "bind failed".
        errno = 0;
        const int port = server.Bind();
        if (port < 0) {
            // Copied at once, since the printing calls below may change errno.
            const int error = errno;
            if (error == EADDRINUSE) {
                std::fprintf(stderr,
                             "cannot listen on %s:%d: the port is already in use (choose another --port, or 0 "
                             "for a free one)\n",
                             options.host.c_str(), options.port);
            } else {
                std::fprintf(stderr, "cannot listen on %s:%d: %s\n", options.host.c_str(), options.port,
                             error != 0 ? std::strerror(error) : "bind failed");
            }
            return 1;
        }
        // Prints the port that Bind returned, which differs from options.port when --port is 0.
        // The flush matters when stdout is a pipe or file, where the line would otherwise stay in
        // the buffer while the server runs.
        std::printf("listening on http://%s:%d\n", options.host.c_str(), port);
        std::fflush(stdout);

        std::atomic<bool> failed = false;
        std::atomic<bool> done = false;
        // When Listen returns by itself, nobody has sent a stop signal, so the thread sends
        // SIGTERM to wake sigwait. The result is stored before done, so a main thread that sees
        // done also sees the right value of failed.
        std::thread listener([&] {
            failed = !server.Listen();
            done = true;
            kill(getpid(), SIGTERM);
        });
        int received = 0;
        sigwait(&signals, &received);
        // A stop that comes before the server runs is repeated until the listener returns.
        while (!done) {
            server.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The thread uses server, failed and done by reference, so it must end before they go out
        // of scope.
        listener.join();
        std::printf("stopped\n");
        return failed ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "varnels-backend: %s\n", e.what());
        return 1;
    }
}
