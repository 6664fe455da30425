/*
 * Plays a scripted flow with a real client against a real backend, both child processes. Play
 * loads the steps, starts the backend and then the client, and hands each step to Command, which
 * types it into the client, or to Directive, which carries out the words starting with "@". Both
 * work from output_, what the client printed for the latest command, and LastScreen cuts the
 * current screen out of it. Throws are counted as they are sent, and FinalChecks compares those
 * counts and the last screen with the backend's records. The steps stop at the first entry in
 * problems_.
 */
#include "tests/support/flow_runner.h"

#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/programs.h"

namespace testsupport {

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Carriage returns go with the blanks, so a script with Windows line ends reads the same. Text of
// nothing but blanks gives "", which Load then skips.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// An empty part counts as found in any text.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Lower(std::string text) {
    // The detour through unsigned char is needed: std::tolower is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether a command can aim at the label on the screen as the terminal printed it, as the terminal
// finds it: among the controls that can be used ("[3] Roll"), the one so labelled, else the only one
// whose label holds it (case aside).
bool ShowsControl(const std::string& screen, const std::string& label) {
    std::istringstream lines(screen);
    // The label group is lazy so that a trailing mark falls to the optional last group: "[3] Roll
    // (selected)" gives the label "Roll". Lines without a number in brackets are no target for a
    // command and do not match.
    static const std::regex control(R"(^\s*\[(\d+)\] (.*?)( \((link|selected)\))?$)");
    const std::string wanted = Lower(label);
    int partial = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, control)) continue;
        const std::string shown = Lower(m[2].str());
        if (shown == wanted) return true;
        // Adds 0 or 1. With "Collect all" and "Collect prize" on the screen, "collect" ends at 2
        // and is refused as ambiguous, while a line labelled exactly "Collect" returns true at
        // once, wherever it stands.
        partial += shown.find(wanted) != std::string::npos;
    }
    return partial == 1;
}

// The screen of a cash tourney's session: throws there are not world dice games.
constexpr const char* kTourneyBoard = "== GameplayTourneyScreen ==";

// The error popups a player answers by trying again: the connection's and the server's.
bool ShowsErrorPopup(const std::string& screen) {
    // The message alone is not enough: the button must be there too, because AnswerPopups answers
    // by tapping it.
    return (Has(screen, "No Connection") || Has(screen, "Something went wrong on our side")) &&
           ShowsControl(screen, "Try Again");
}

}  // namespace

FlowRun::FlowRun(FlowOptions options) : options_(std::move(options)) {
    // VARNELS_FLOW_LOG names a file the transcript is written to as the run goes.
    if (const char* path = std::getenv("VARNELS_FLOW_LOG")) log_.open(path);
}

FlowRun::~FlowRun() {
    // Play ends the client with "quit" at its end, but returns early when a start fails, which can
    // leave one running. Nothing more is wanted from it here, so it is killed outright.
    if (client_ && client_->Running()) client_->Stop(SIGKILL);
}

void FlowRun::Problem(const std::string& text) {
    // The text goes to the transcript as well, so the failure stands there right after the output
    // that led to it.
    problems_.push_back(text);
    Note("!! " + text + "\n");
}

void FlowRun::Note(const std::string& text) {
    transcript_ += text;
    // Flushed at each note, so the file is up to date even if the run hangs or dies. With no file
    // open, the first write fails and sets the stream's error state, and later notes skip it.
    if (log_) log_ << text << std::flush;
}

// The limit is looked at between commands, by the loops that repeat them; it does not cut short a
// command already under way. The steady clock keeps it free of changes to the system's time.
bool FlowRun::TimeLeft() const { return std::chrono::steady_clock::now() < deadline_; }

bool FlowRun::Load(std::vector<Step>& steps) {
    std::vector<std::string> lines = options_.lines;
    if (!options_.script.empty()) {
        std::ifstream file(options_.script);
        if (!file) {
            Problem("cannot read the flow " + options_.script.string());
            return false;
        }
        for (std::string line; std::getline(file, line);) lines.push_back(line);
    }
    int number = 0;
    for (std::string line : lines) {
        // Counted before blank lines and comments are skipped, so the numbers in messages fit the
        // text as written.
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        // What the programs start with is read first.
        if (line.starts_with("@backend ")) {
            // Split at blanks, so one argument cannot contain a blank. Several @backend lines add
            // up, and StartBackend passes them at each start, also after a kill.
            std::istringstream args(line.substr(9));
            for (std::string arg; args >> arg;) backendArgs_.push_back(arg);
        } else if (line.starts_with("@settings ")) {
            std::istringstream rest(line.substr(10));
            std::string key, value;
            rest >> key;
            // The value is the whole rest of the line, so the JSON may contain blanks. Parsing
            // runs without exceptions: malformed or missing JSON comes back as discarded and is
            // reported below.
            std::getline(rest, value);
            const json parsed = json::parse(Trim(value), nullptr, false);
            if (key.empty() || parsed.is_discarded()) {
                Problem("line " + std::to_string(number) + ": @settings takes a key and a JSON value");
                return false;
            }
            // A key given twice keeps its last value.
            settings_[key] = parsed;
        } else {
            steps.push_back({line, number});
        }
    }
    return true;
}

// Also brings the backend back after a kill. It then asks for the port of the previous start,
// because a running client still holds that address, and uses the same directory, so the database
// carries on where it was.
bool FlowRun::StartBackend() {
    BackendOptions options;
    options.port = port_;
    options.dir = dir_.Path() / "backend";
    std::filesystem::create_directories(options.dir);
    options.args = {"--seed", std::to_string(options_.backendSeed), "--quiet"};
    options.args.insert(options.args.end(), backendArgs_.begin(), backendArgs_.end());
    // The old process must be gone before the new one starts. Without the reset, make_unique would
    // run the new constructor while the old object still existed, and both could want the same
    // port and database.
    backend_.reset();
    backend_ = std::make_unique<BackendProcess>(options);
    if (!backend_->Started()) {
        Problem("the backend did not start:\n" + backend_->Describe());
        return false;
    }
    port_ = backend_->Port();
    backendDown_ = false;
    Note("== backend listening on port " + std::to_string(port_) + "\n");
    return true;
}

// Used for the first start, after @restart and after a kill. The data directory is the same each
// time, so a client that comes back finds what the earlier one stored.
bool FlowRun::StartClient() {
    ProcessOptions options;
    // The script the client reads is its standard input, so commands can be sent one by one
    // through the pipe as the flow decides on them.
    options.inputPipe = true;
    options.args = {"--script", "/dev/stdin", "--seed", std::to_string(options_.clientSeed), "--server",
                    backend_->Address(), "--data-dir", dir_ / "client"};
    if (!settings_.empty()) {
        const std::string path = dir_ / "settings.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the client is started with it.
        std::ofstream(path) << settings_.dump();
        options.args.insert(options.args.end(), {"--settings", path});
    }
    client_ = std::make_unique<Process>(ClientProgram(), options);
    // The new process's output begins at zero. A count left from the old one could lie past its
    // end, and substr in Command would throw.
    clientOutSeen_ = 0;
    if (!client_->Started()) {
        Problem("the client did not start: " + client_->StartError());
        return false;
    }
    Note("== client started\n");
    // The first screen: printed once the client has settled and asks for its first command.
    return Command("");
}

// Returns the problems found; an empty list means the flow went through and the final checks held.
std::vector<std::string> FlowRun::Play() {
    deadline_ = std::chrono::steady_clock::now() + options_.limit;
    std::vector<Step> steps;
    // The order matters: the client's arguments need the address of a backend that is already
    // listening.
    if (!Load(steps) || !StartBackend() || !StartClient()) return problems_;
    for (const auto& step : steps) {
        if (!problems_.empty()) break;
        Note("-- line " + std::to_string(step.line) + ": " + step.text + "\n");
        // Load drops empty lines, so there is a first character to look at.
        const bool ok = step.text[0] == '@' ? Directive(step.text) : Command(step.text);
        // Some steps return false without a message of their own, such as @memory when no figure
        // could be read; this makes sure they are reported too.
        if (!ok && problems_.empty()) Problem("line " + std::to_string(step.line) + " failed: " + step.text);
    }
    // Only after a run without problems: a flow that stopped halfway would add mismatches that
    // merely follow from the first failure.
    if (problems_.empty()) FinalChecks();
    // Done after a failed flow too, so the client gets the chance to end by itself, and an exit
    // code other than 0 is added to the problems already found.
    if (client_ && client_->Running()) {
        client_->WriteInput("quit\n");
        client_->CloseInput();
        const auto result = client_->Wait(60s);
        if (result.exitCode != 0)
            Problem("the client ended with " + result.Describe().substr(0, result.Describe().find('\n')) +
                    "\n--- client stderr ---\n" + result.err);
    }
    return problems_;
}

std::string FlowRun::LastScreen() const {
    // After a command: its screens, each followed by "--", then the screen it settled on.
    const auto separator = output_.rfind("\n--\n");
    // The separator is four characters long: "A\n--\nB" gives "B". With a single screen there is
    // no separator and the whole output is the screen.
    return separator == std::string::npos ? output_ : output_.substr(separator + 4);
}

// Sends one command, waits until the client is through with it and makes its output the new
// output_. An empty command sends only the "#" line, which is how StartClient gets the first
// screen. In a run with faults, error popups are answered before it returns.
bool FlowRun::Command(const std::string& command) {
    if (!command.empty()) {
        // Aimed at what the player sees: a label must be a control of the screen shown.
        std::smatch m;
        // The optional last group takes the coordinates: "drag Swipe 0 300" leaves the label
        // "Swipe". A target that starts with a number, as in "tap 3", names its control by number
        // and is not looked up by label.
        static const std::regex labelled(R"(^(tap|drag|type) (.+?)( -?\d+ -?\d+)?$)");
        if (std::regex_match(command, m, labelled) && !std::regex_match(m[2].str(), std::regex(R"(\d+( .*)?)")) &&
            !ShowsControl(LastScreen(), m[2].str())) {
            Problem("\"" + command + "\": no control \"" + m[2].str() + "\" on the screen:\n" + LastScreen());
            return false;
        }
        // Must come before the command is sent: it judges by the screen the throw is made on, and
        // output_ is replaced further down.
        CountThrow(command);
        if (!client_->WriteInput(command + "\n") || !client_->WaitInputTaken(std::chrono::seconds(180))) {
            Problem("the client did not take \"" + command + "\"");
            return false;
        }
    }
    // A comment is read only once the command is done and its screens are printed.
    if (!client_->WriteInput("#\n") || !client_->WaitInputTaken(std::chrono::seconds(180))) {
        Problem("the client did not finish \"" + command + "\"\n--- client stderr ---\n" + client_->Err());
        return false;
    }
    client_->WaitOutputRead();
    // One copy serves both the cut and the new mark. Asking for the output a second time to get
    // its size could step over text that arrived in between, and no command would ever show it.
    const std::string out = client_->Out();
    output_ = out.substr(clientOutSeen_);
    clientOutSeen_ = out.size();
    Note(output_);
    // Error popups are expected only where the flow sets faults. Elsewhere one means that
    // something really went wrong.
    if (!options_.faults.empty()) return AnswerPopups();
    if (ShowsErrorPopup(LastScreen())) {
        Problem("an error popup in a run without faults:\n" + LastScreen());
        return false;
    }
    return true;
}

void FlowRun::CountThrow(const std::string& command) {
    // Goes by the exact words, so a flow has to throw with "tap Roll" or "drag Roll ...". A throw
    // made by control number is not counted and would show up as a mismatch in FinalChecks.
    if (command != "tap Roll" && !command.starts_with("drag Roll ")) return;
    // A throw on the tourney board is a session update, not a dice game of a world.
    if (Has(LastScreen(), kTourneyBoard))
        ++tourneyThrows_;
    else
        ++throws_;
}

// Called by Command in runs with faults. The tap goes through Command again, so a popup that
// returns at once is met there as well.
bool FlowRun::AnswerPopups() {
    for (int presses = 0; ShowsErrorPopup(LastScreen()); ++presses) {
        if (presses == 10 || !TimeLeft()) {
            Problem("the error popup keeps coming back:\n" + LastScreen());
            return false;
        }
        // After a kill the backend stays down until the player meets the error; it has to listen
        // again before the tap, or the retry would have nothing to reach.
        if (backendDown_ && !StartBackend()) return false;
        ++popupsAnswered_;
        if (!Command("tap Try Again")) return false;
    }
    return true;
}

// Looks before it waits, so text already on the screen costs no command. Otherwise it sends up to
// 240 waits of 0.5, which let the client move on.
bool FlowRun::Await(const std::string& text) {
    for (int waits = 0; !Has(LastScreen(), text); ++waits) {
        if (waits == 240 || !TimeLeft()) {
            Problem("the screen never showed \"" + text + "\":\n" + LastScreen());
            return false;
        }
        if (!Command("wait 0.5")) return false;
    }
    return true;
}

// Repeats a command until the text shows, up to 30 times and not at all if it is there already.
// "@until Level 2 :: @roll" throws until the screen holds "Level 2".
bool FlowRun::Until(const std::string& text) {
    // The first " :: " splits, so the command may have one of its own, as @type does.
    const auto split = text.find(" :: ");
    if (split == std::string::npos) {
        Problem("@until takes TEXT :: COMMAND: " + text);
        return false;
    }
    const std::string wanted = text.substr(0, split), command = text.substr(split + 4);
    for (int i = 0; !Has(LastScreen(), wanted); ++i) {
        if (i == 30 || !TimeLeft()) {
            Problem("\"" + command + "\" never led to \"" + wanted + "\":\n" + LastScreen());
            return false;
        }
        if (!(command[0] == '@' ? Directive(command) : Command(command))) return false;
    }
    return true;
}

bool FlowRun::Roll(int times) {
    // What a player in a hurry answers to get back to the roll button.
    static const char* const kAnswers[] = {"No thanks", "Not now", "Later", "Close", "OK", "Collect", "Continue"};
    // With 0 the loop still runs once: it clears the way to the roll button but does not throw,
    // which is what FinalChecks uses. The screen after the last throw is left as it is.
    for (int i = 0; i < std::max(times, 1); ++i) {
        // The count starts anew for each throw. Each swipe, answer or wait uses up one of the 40
        // tries.
        for (int tries = 0; !ShowsControl(LastScreen(), "Roll"); ++tries) {
            if (tries == 40 || !TimeLeft()) {
                Problem("the roll button never came back:\n" + LastScreen());
                return false;
            }
            // A throw the backend handed to a minigame: it is played to its end.
            if (ShowsControl(LastScreen(), "Swipe")) {
                if (!Command("drag Swipe 0 300")) return false;
                continue;
            }
            const char* answer = nullptr;
            for (const char* a : kAnswers)
                if (!answer && ShowsControl(LastScreen(), a)) answer = a;
            if (!Command(answer ? std::string("tap ") + answer : std::string("wait 0.5"))) return false;
        }
        if (times > 0 && !Command("tap Roll")) return false;
    }
    return true;
}

// Takes the problems as Play returned them and adds the last 60000 characters of the transcript,
// the part nearest to the failure.
std::string FlowRun::Describe(const std::vector<std::string>& problems) const {
    std::string text;
    for (const auto& p : problems) text += p + "\n";
    const size_t keep = 60000;
    return text + "\n--- transcript (its end) ---\n" +
           transcript_.substr(transcript_.size() > keep ? transcript_.size() - keep : 0);
}

long FlowRun::Memory(const std::string& name) const {
    // A name never measured gives 0 and, unlike operator[], is not added to the map.
    auto it = memory_.find(name);
    return it == memory_.end() ? 0 : it->second;
}

// Calls the backend directly, past the client. Each failure looks the same to the caller: no
// connection, a status other than 200 or a body that is not JSON all give nullopt. A method other
// than GET and DELETE is sent as POST, with "{}" for a null body.
std::optional<json> FlowRun::Call(const std::string& method, const std::string& path, const json& body) {
    httplib::Client admin("127.0.0.1", port_);
    admin.set_read_timeout(30, 0);
    httplib::Result result = method == "GET"      ? admin.Get(path.c_str())
                             : method == "DELETE" ? admin.Delete(path.c_str())
                                                  : admin.Post(path.c_str(), body.is_null() ? "{}" : body.dump(),
                                                               "application/json");
    // Whether there is a response at all has to be tested first; without one there is no status to
    // read.
    if (!result || result->status != 200) return std::nullopt;
    json answer = json::parse(result->body, nullptr, false);
    if (answer.is_discarded()) return std::nullopt;
    return answer;
}

// Counts the logged requests whose path starts this way and that have been answered; a status of 0
// marks one still open. If the log cannot be read the count is 0.
int FlowRun::Seen(const std::string& path) {
    int seen = 0;
    if (auto log = Call("GET", "/__requests"))
        for (auto& r : (*log)["requests"]) seen += r.value("path", "").starts_with(path) && r.value("status", 0) != 0;
    return seen;
}

// Reads what the backend holds on the player in five calls. One that fails leaves null under its
// key, which Figures reads as empty, so uid_ should be known before this is called.
json FlowRun::Records() {
    json records;
    const std::string uid = uid_;
    records["player"] = Call("GET", "/__players/" + uid).value_or(json());
    records["ads"] = Call("GET", "/__ads/" + uid).value_or(json());
    records["purchases"] = Call("GET", "/__purchases/" + uid).value_or(json());
    records["orders"] = Call("GET", "/__players/" + uid + "/orders").value_or(json());
    records["tourney"] = Call("GET", "/__players/" + uid + "/tourney/throws").value_or(json());
    return records;
}

// Flattens the records into named numbers for Check and FinalChecks. Only what occurs gets an
// entry in some groups, so callers read with operator[], where a missing name is 0.
std::map<std::string, long long> FlowRun::Figures(const json& records) {
    // Gives the member only if it has the same JSON type as the fallback, else the fallback. A
    // player that is null thus becomes {}, and the figures drawn from it come out as 0 instead of
    // throwing.
    auto part = [](const json& parent, const char* key, json fallback) {
        return parent.is_object() && parent.contains(key) && parent[key].type() == fallback.type() ? parent[key]
                                                                                                  : fallback;
    };
    std::map<std::string, long long> figures;
    const json player = part(records, "player", json::object());
    // Kept in a variable because items() only refers to the object; a temporary in the loop's head
    // could be gone before the first round.
    const json balance = part(player, "balance", json::object());
    for (auto& [key, value] : balance.items())
        if (value.is_number_integer()) figures[key] = value.get<long long>();
    figures["gamesPlayed"] = player.value("gamesPlayed", 0);
    // The tutorial step the server holds, as a figure of 1: "@check onboarding.NORMAL_FLOW = 1".
    const json status = part(player, "userAppStatus", json::object());
    if (const json step = part(status, "onBoardingStep", json("")); !step.get<std::string>().empty())
        figures["onboarding." + step.get<std::string>()] = 1;
    for (auto& world : part(player, "worlds", json::array()))
        figures["jackpotsClaimed"] += part(world, "jackpot", json::object()).value("status", "") == "CLAIMED";
    figures["cashouts"] = static_cast<long long>(part(player, "cashouts", json::array()).size());
    const json ads = part(records, "ads", json::object());
    figures["ads"] = static_cast<long long>(part(ads, "claims", json::array()).size());
    const json counts = part(ads, "counts", json::object());
    for (auto& [kind, count] : counts.items())
        if (count.is_number_integer()) figures["ads." + kind] = count.get<long long>();
    figures["purchases"] =
        static_cast<long long>(part(part(records, "purchases", json::object()), "purchases", json::array()).size());
    const json orders = part(records, "orders", json::object());
    const json gifts = part(orders, "orders", json::array());
    figures["giftOrders"] = static_cast<long long>(gifts.size());
    // Orders are also counted by status: two with status 1 give giftOrders = 2 and
    // giftOrders.status1 = 2. An order without one counts under status-1.
    for (auto& order : gifts) ++figures["giftOrders.status" + std::to_string(order.value("status", -1))];
    figures["cashOrders"] = static_cast<long long>(part(orders, "cashOrders", json::array()).size());
    for (auto& result : part(player, "tournamentResults", json::array()))
        figures["tournamentPrizesClaimed"] += result.value("claimed", false);
    const json tourney = part(records, "tourney", json::object());
    figures["tourneyThrows"] = static_cast<long long>(part(tourney, "throws", json::array()).size());
    for (auto& session : part(tourney, "sessions", json::array())) {
        ++figures["tourneySessions"];
        ++figures["tourneySessions." + session.value("state", std::string("?"))];
        figures["tourneyScore"] += session.value("score", 0);
        figures["tourneyFees"] += session.value("fee", 0);
        // Scores and fees add up over all sessions, prizes only over those whose reward was
        // collected.
        if (!session.value("rewardCollected", false)) continue;
        ++figures["tourneyPrizesClaimed"];
        const json prize = part(session, "prize", json::object());
        figures["tourneyPrizes." + prize.value("currencyCode", std::string("?"))] += prize.value("amount", 0);
    }
    return figures;
}

// With "since", only KEY becomes a difference: 40 rolls now and 32 in the snapshot give 8, which
// is compared with VALUE as it stands. "throws" and "tourneyThrows" stay totals of the whole run.
bool FlowRun::Check(const std::string& text) {
    // KEY OP VALUE [since NAME]
    std::istringstream in(text);
    std::string key, op, value, since, name;
    in >> key >> op >> value >> since >> name;
    if (key.empty() || (op != "=" && op != ">=") || value.empty() || (!since.empty() && since != "since")) {
        Problem("@check takes KEY = VALUE or KEY >= VALUE, then maybe since NAME: " + text);
        return false;
    }
    // A single reading serves both sides, so two figures compared with each other are taken from
    // the same records.
    auto figures = Figures(Records());
    // VALUE: a number, the run's throws (world or tourney), or another figure of the same reading.
    long long wanted = 0;
    if (value == "throws")
        wanted = throws_;
    else if (value == "tourneyThrows")
        wanted = tourneyThrows_;
    else if (value.find_first_not_of("-0123456789") == std::string::npos)
        wanted = std::stoll(value);
    else
        wanted = figures[value];
    // A figure with no entry is 0, so "= 0" can be asked of something that has not happened.
    long long figure = figures[key];
    std::string what = key;
    if (!since.empty()) {
        if (!snapshots_.contains(name)) {
            Problem("@check since a snapshot never taken: " + name);
            return false;
        }
        // Snapshots hold the raw records, and their figures are worked out here by the same rules
        // as the current ones.
        figure -= Figures(snapshots_[name])[key];
        what += " since " + name;
    }
    Note("== " + what + " is " + std::to_string(figure) + "\n");
    if (op == "=" ? figure == wanted : figure >= wanted) return true;
    Problem("the backend's " + what + " is " + std::to_string(figure) + ", not " + op + " " + std::to_string(wanted));
    return false;
}

// Carries out one fault when the flow reaches its @point. False stops the flow, with or without a
// message from here.
bool FlowRun::Fault(const FlowFault& fault) {
    switch (fault.kind) {
        case FlowFault::Kind::Rule:
            Note("== fault " + fault.rule.dump() + "\n");
            if (!Call("POST", "/__faults", fault.rule)) {
                Problem("the backend refused the fault " + fault.rule.dump());
                return false;
            }
            return true;
        case FlowFault::Kind::ExpireTokens:
            Note("== the player's tokens expire\n");
            return Call("POST", "/__players/" + uid_ + "/tokens/expire").has_value();
        case FlowFault::Kind::KillBackend:
            Note("== backend killed\n");
            // SIGKILL leaves the backend no chance to finish anything. It is not started again
            // here: backendDown_ tells AnswerPopups to do so when the player taps "Try Again".
            backend_->Program().Stop(SIGKILL);
            backendDown_ = true;
            return true;
        case FlowFault::Kind::KillClient: {
            if (!fault.whenRequest.empty()) {
                // The next command of the flow goes out; the client dies once the backend has
                // answered that request, while the command is still under way.
                const int before = Seen(fault.whenRequest);
                if (fault.resume.empty()) {
                    Problem("a client killed during a command needs the command in resume");
                    return false;
                }
                // The command is written straight to the client, not through Command, which would
                // wait for it to finish; so its throw has to be counted here.
                CountThrow(fault.resume.front());
                client_->WriteInput(fault.resume.front() + "\n");
                // Asks the backend's log again and again until one more such request is answered.
                // It gives up when the time is over or the client has ended by itself.
                while (Seen(fault.whenRequest) == before) {
                    if (!TimeLeft() || !client_->Running()) {
                        Problem("the backend never answered " + fault.whenRequest);
                        return false;
                    }
                    client_->WaitInputTaken(20ms);
                    std::this_thread::yield();
                }
            }
            client_->Stop(SIGKILL);
            // Keeps what the client printed before it died. This has to precede StartClient, which
            // replaces the process and sets clientOutSeen_ back to 0.
            Note("== client killed\n" + client_->Out().substr(clientOutSeen_) + "\n");
            if (!StartClient()) return false;
            // With whenRequest, the first entry of resume is the command that was cut off and has
            // been sent already: of {"tap Roll", "@await Roll"} only the second is played now.
            // Without it, all entries are.
            const size_t first = fault.whenRequest.empty() ? 0 : 1;
            for (size_t i = first; i < fault.resume.size(); ++i) {
                Note("-- resume: " + fault.resume[i] + "\n");
                if (!(fault.resume[i][0] == '@' ? Directive(fault.resume[i]) : Command(fault.resume[i]))) return false;
            }
            return true;
        }
    }
    return false;
}

// The order of the branches matters. Words that need no player come first, then @admin, which
// needs one only where it says {uid}, and last those that read the player's records, behind the
// check for an empty uid_.
bool FlowRun::Directive(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    in >> word;
    std::string rest;
    std::getline(in, rest);
    rest = Trim(rest);
    // Tried at each directive until it succeeds. FinalChecks needs the id, so a flow must have a
    // directive that runs after the client has asked for its game data.
    if (uid_.empty()) {
        // The player's id, from the first game data the client asked for.
        if (auto log = Call("GET", "/__requests"))
            for (auto& r : (*log)["requests"]) {
                const std::string path = r.value("path", "");
                if (path.starts_with("/v6/gamedata/")) {
                    // The prefix is 13 characters long: "/v6/gamedata/ab12" gives "ab12".
                    uid_ = path.substr(13);
                    break;
                }
            }
    }
    const auto withUid = [&](std::string s) {
        for (auto at = s.find("{uid}"); at != std::string::npos; at = s.find("{uid}")) s.replace(at, 5, uid_);
        return s;
    };
    if (word == "@screen") {
        if (Has(LastScreen(), rest)) return true;
        Problem("the screen does not show \"" + rest + "\":\n" + LastScreen());
        return false;
    }
    if (word == "@await") return Await(rest);
    if (word == "@restart") {
        // The player leaves and comes back: the client quits and starts again on its data directory.
        client_->WriteInput("quit\n");
        client_->CloseInput();
        const auto result = client_->Wait(std::chrono::seconds(60));
        // What the client printed while quitting goes to the transcript. The minimum keeps substr
        // within the text should it be shorter than the mark.
        Note(result.out.substr(std::min(clientOutSeen_, result.out.size())));
        if (result.exitCode != 0) {
            Problem("the client quit with " + result.Describe());
            return false;
        }
        return StartClient();
    }
    if (word == "@until") return Until(rest);
    // Without a number it is one throw; "@roll 0" only clears the way to the button.
    if (word == "@roll") return Roll(rest.empty() ? 1 : std::stoi(rest));
    if (word == "@memory") {
        // The client's under NAME, the backend's under "backend NAME".
        const auto resident = [](int pid) {
            long kb = 0;
            std::ifstream status("/proc/" + std::to_string(pid) + "/status");
            for (std::string line; std::getline(status, line);)
                if (line.starts_with("VmRSS:")) kb = std::stol(line.substr(6));
            return kb;
        };
        memory_[rest] = resident(client_->Pid());
        memory_["backend " + rest] = resident(backend_->Program().Pid());
        Note("== memory " + rest + ": " + std::to_string(Memory(rest)) + " kB, the backend's " +
             std::to_string(Memory("backend " + rest)) + " kB\n");
        return Memory(rest) > 0;
    }
    if (word == "@point") {
        // Several faults may share a point and run in the order of the list. A point without any
        // passes, so the same flow can be played with and without faults.
        for (const auto& fault : options_.faults)
            if (fault.point == rest && !Fault(fault)) return false;
        return true;
    }
    if (word == "@maybe") {
        // A popup that may or may not stand in the way: its control is tapped only when shown.
        std::smatch m;
        // Only the "tap LABEL" form depends on the screen; another command after @maybe is sent
        // regardless.
        if (std::regex_match(rest, m, std::regex(R"(^tap (.+)$)")) && !ShowsControl(LastScreen(), m[1].str()))
            return true;
        return Command(rest);
    }
    if (word == "@type") {
        // The field's number, from the control whose line holds the label.
        const auto split = rest.find(" :: ");
        std::smatch m;
        std::istringstream lines(LastScreen());
        std::string number;
        const std::string wanted = Lower(rest.substr(0, split));
        // Takes the first numbered line that holds the label: with "[4] Name" on the screen,
        // "@type Name :: Bob" sends "type 4 Bob". Sending the number keeps the typed text from
        // being read as part of the label.
        for (std::string line; number.empty() && std::getline(lines, line);)
            if (std::regex_search(line, m, std::regex(R"(\[(\d+)\] )")) && Lower(line).find(wanted) != std::string::npos)
                number = m[1].str();
        if (split == std::string::npos || number.empty()) {
            Problem("no field for " + text + " on the screen:\n" + LastScreen());
            return false;
        }
        return Command("type " + number + " " + rest.substr(split + 4));
    }
    if (uid_.empty() && Has(rest, "{uid}")) {
        Problem(word + " before the player signed in");
        return false;
    }
    if (word == "@admin") {
        std::istringstream args(rest);
        std::string method, path, body;
        args >> method >> path;
        // The body is the rest of the line, so its JSON may contain blanks. No body is sent on as
        // null, while malformed JSON is reported without making the call.
        std::getline(args, body);
        body = Trim(withUid(body));
        const json parsed = body.empty() ? json(nullptr) : json::parse(body, nullptr, false);
        // Games the call sets as played were played by no throw of the run.
        const bool setsGames = parsed.is_object() && parsed.contains("gamesPlayed");
        // Read before the call, because gamesSet_ takes the difference: a call that moves the
        // count from 3 to 10 adds 7, which FinalChecks subtracts before it compares games with
        // throws.
        const long long gamesBefore = setsGames ? Figures(Records())["gamesPlayed"] : 0;
        if (parsed.is_discarded() || !Call(method, withUid(path), parsed)) {
            Problem("the development call failed: " + text);
            return false;
        }
        if (setsGames) gamesSet_ += Figures(Records())["gamesPlayed"] - gamesBefore;
        return true;
    }
    if (uid_.empty()) {
        Problem(word + " before the player signed in");
        return false;
    }
    if (word == "@snapshot") {
        // Taking a name again replaces the earlier snapshot.
        snapshots_[rest] = Records();
        return true;
    }
    if (word == "@check") return Check(rest);
    Problem("unknown directive: " + text);
    return false;
}

// Runs after the last step of a run without problems. Once the player's records are found, a
// mismatch does not end the checks, so one run can report several.
void FlowRun::FinalChecks() {
    if (uid_.empty()) {
        Problem("the player never signed in");
        return;
    }
    json records = Records();
    if (records["player"].is_null()) {
        Problem("the backend does not know the player " + uid_);
        return;
    }
    // A throw that a fault moved along the backend's dice may have been the one handed to a
    // minigame: it is played to its end, as the player would, before the balance is compared.
    if (ShowsControl(LastScreen(), "Swipe")) {
        if (!Roll(0)) return;
        // Playing the minigame can change the balance, so the records read before it are out of
        // date.
        records = Records();
    }
    auto figures = Figures(records);
    // Every throw of the run ended one dice game, and no other did: a lost end report would be
    // missing, a re-sent one counted twice.
    if (figures["gamesPlayed"] - gamesSet_ != throws_)
        Problem("the backend ended " + std::to_string(figures["gamesPlayed"] - gamesSet_) + " dice games for " +
                std::to_string(throws_) + " throws");
    // Every throw on the tourney board was recorded once, in the session it was made in.
    if (figures["tourneyThrows"] != tourneyThrows_)
        Problem("the backend recorded " + std::to_string(figures["tourneyThrows"]) + " tourney throws for " +
                std::to_string(tourneyThrows_) + " throws on the tourney board");
    // The backend's own books must agree: a session that says 5 throws needs five recorded throws
    // with its eventId.
    for (auto& session : records["tourney"].value("sessions", json::array())) {
        long long recorded = 0;
        for (auto& t : records["tourney"].value("throws", json::array()))
            recorded += t.value("eventId", "") == session.value("eventId", "");
        if (recorded != session.value("throws", 0))
            Problem("the tourney session " + session.dump() + " counts other throws than the " +
                    std::to_string(recorded) + " it recorded");
    }
    // Each claim, purchase and order credited once.
    std::set<std::string> seen;
    for (auto& c : records["ads"].value("claims", json::array()))
        if (!seen.insert("ad " + c.value("kind", "") + " " + c.value("claimId", "")).second)
            Problem("the ad claim " + c.dump() + " was paid twice");
    for (auto& p : records["purchases"].value("purchases", json::array()))
        if (!seen.insert("purchase " + p.value("orderId", "")).second)
            Problem("the purchase " + p.dump() + " was credited twice");
    for (auto& o : records["orders"].value("orders", json::array()))
        if (!seen.insert("order " + o.value("externalRefId", "")).second)
            Problem("the gift-card order " + o.dump() + " was made twice");
    // What the player sees is what the backend holds: the bar's counters on the last screen.
    const std::string screen = LastScreen();
    int shown = 0;
    for (const char* currency : {"rolls", "tokens"}) {
        std::smatch m;
        const std::string label = currency == std::string("rolls") ? "Rolls" : "Tokens";
        // A line such as "[2] Rolls 40" gives 40, to be compared with the figure "rolls". A
        // counter the screen does not have is passed over, but at least one must be found, or
        // nothing would have been compared.
        if (!std::regex_search(screen, m, std::regex("\\] " + label + " (\\d+)\\b"))) continue;
        ++shown;
        if (std::stoll(m[1].str()) != figures[currency])
            Problem("the client shows " + label + " " + m[1].str() + ", the backend holds " +
                    std::to_string(figures[currency]));
    }
    if (shown == 0) Problem("the last screen shows no balance to compare:\n" + screen);
    // Every fault the run set was met, and every request the backend took was answered but those a
    // fault dropped: nothing is left waiting.
    if (auto rules = Call("GET", "/__faults"); rules && !(*rules).value("faults", json::array()).empty())
        Problem("faults never met: " + rules->dump());
    if (auto log = Call("GET", "/__requests"))
        for (auto& r : (*log)["requests"])
            if (r.value("status", 0) == 0 && r.value("fault", "").empty())
                Problem("a request left unanswered: " + r.dump());
    // Written whether or not the checks held, so the transcript ends with the data they were made
    // on.
    Note("== records " + records.dump() + "\n");
}

}  // namespace testsupport
