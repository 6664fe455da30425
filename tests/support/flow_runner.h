#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/backend_process.h"
#include "tests/support/process_runner.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

// What a run does to the game at one of its flow's points ("@point NAME").
struct FlowFault {
    enum class Kind {
        Rule,          // posts `rule` to the backend's /__faults (before the next command)
        ExpireTokens,  // the player's bearer tokens expire
        KillBackend,   // the backend is killed; it is started again on its port and database when the
                       // client shows the connection error, before the player answers it
        KillClient,    // the client is killed (with `whenRequest`: once the backend has answered a
                       // request to that path during the next command) and started again on its
                       // data directory, which then plays `resume`
    };
    std::string point;
    Kind kind = Kind::Rule;
    nlohmann::json rule;
    std::string whenRequest;
    std::vector<std::string> resume;
};

struct FlowOptions {
    std::filesystem::path script;
    // The flow's lines, when it comes from no file.
    std::vector<std::string> lines;
    std::vector<FlowFault> faults;
    int clientSeed = 5;
    int backendSeed = 11;
    // A flow runs no longer than this, all waits included.
    std::chrono::seconds limit{600};
};

// One flow: a file of terminal commands and directives, played by the real client (its terminal
// front end reading the commands on its standard input, as a script) against the real local backend,
// each with a directory of its own, the backend on a free port. The runner hands the client one
// command at a time and takes the next step once the client has asked for its next command (it has
// settled and printed its screens), so faults, development calls and checks land between two
// commands while the client stands still.
//
// Lines of a flow file (blank lines and lines starting with '#' are skipped):
//   tap Roll, drag Swipe 0 300, ...     a terminal command; its label must be a control on the screen
//   @backend ARG...                     command-line options of the backend (read before it starts)
//   @settings KEY JSON                  a client setting (read before it starts)
//   @admin METHOD PATH [JSON]           a development call; "{uid}" is the player's id; must answer 200
//   @maybe tap LABEL                    taps LABEL if the screen shows it (a popup that may come)
//   @type LABEL :: TEXT                 types TEXT into the field whose line holds LABEL
//   @screen TEXT                        the screen the client shows now holds TEXT
//   @await TEXT                         lets the client run (wait 0.5) until its screen holds TEXT
//   @until TEXT :: COMMAND              gives COMMAND (or a directive) until the screen holds TEXT
//                                       (30 times at most)
//   @roll [N]                           N throws (1 unless told), each after answering the popups in
//                                       the way as a player in a hurry would (No thanks, Close, ...,
//                                       a minigame the backend handed the throw to played to its end);
//                                       0: only back to the roll button
//   @restart                            the client quits (exit code 0) and starts again on its data
//                                       directory: the player comes back
//   @memory NAME                        notes the client's resident memory (kB), and the backend's as
//                                       "backend NAME"
//   @snapshot NAME                      notes the backend's records of the player
//   @check KEY OP VALUE [since NAME]    a figure of the backend's records (OP = or >=); with since,
//                                       its change since the snapshot; VALUE is a number, "throws"
//                                       (the roll commands the run gave on a world's board),
//                                       "tourneyThrows" (those on the tourney board) or the name of
//                                       another figure, as it stands now; the figure
//                                       "onboarding.STEP" is 1 while the server holds that tutorial step
//   @point NAME                         the faults of the run for NAME act here
// The error popups (no connection, server error) are answered as a player would, only in a run
// with faults. At the end the runner checks the backend's records against the run (every ended
// dice game is a throw of the run, every tourney throw recorded once, every claim, purchase and
// order credited once, the balance the client shows is the backend's) and quits the client, which
// must exit with 0.
class FlowRun {
public:
    explicit FlowRun(FlowOptions options);
    ~FlowRun();
    FlowRun(const FlowRun&) = delete;
    FlowRun& operator=(const FlowRun&) = delete;

    // Plays the flow; the problems found, empty when the run passed.
    std::vector<std::string> Play();
    // What the run printed and did, for failure messages.
    const std::string& Transcript() const { return transcript_; }
    // The problems, then the end of the transcript (the screens that led to the first problem).
    std::string Describe(const std::vector<std::string>& problems) const;
    const std::string& PlayerId() const { return uid_; }
    int PopupsAnswered() const { return popupsAnswered_; }
    // The resident memory noted by "@memory NAME", in kB (0 when never noted); the backend's is
    // "backend NAME".
    long Memory(const std::string& name) const;
    int Throws() const { return throws_; }
    int TourneyThrows() const { return tourneyThrows_; }

    // The figures @check reads, from one reading of the backend's records.
    static std::map<std::string, long long> Figures(const nlohmann::json& records);

private:
    struct Step {
        std::string text;
        int line = 0;
    };
    bool Load(std::vector<Step>& steps);
    bool StartBackend();
    bool StartClient();
    bool Command(const std::string& command);
    bool Directive(const std::string& text);
    bool Fault(const FlowFault& fault);
    void CountThrow(const std::string& command);
    bool AnswerPopups();
    bool Await(const std::string& text);
    bool Until(const std::string& text);
    bool Roll(int times);
    bool Check(const std::string& text);
    void FinalChecks();
    std::optional<nlohmann::json> Call(const std::string& method, const std::string& path,
                                       const nlohmann::json& body = nullptr);
    nlohmann::json Records();
    int Seen(const std::string& path);
    std::string LastScreen() const;
    void Problem(const std::string& text);
    void Note(const std::string& text);
    bool TimeLeft() const;

    FlowOptions options_;
    TempDir dir_{"varnels-flow"};
    std::unique_ptr<BackendProcess> backend_;
    std::unique_ptr<Process> client_;
    std::vector<std::string> backendArgs_;
    nlohmann::json settings_ = nlohmann::json::object();
    int port_ = 0;
    bool backendDown_ = false;
    std::string uid_;
    std::string output_;  // what the client printed after the last command
    std::string transcript_;
    std::ofstream log_;
    std::map<std::string, nlohmann::json> snapshots_;
    std::map<std::string, long> memory_;
    std::vector<std::string> problems_;
    int throws_ = 0;         // on a world's board
    int tourneyThrows_ = 0;  // on the tourney board
    long long gamesSet_ = 0;  // dice games a development call counted as played
    int popupsAnswered_ = 0;
    size_t clientOutSeen_ = 0;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace testsupport
