/*
 * Turns typed lines into pointer, key and text input for a running app and prints its UI back as
 * text. All observation goes through Look, which replaces the snapshot, numbers its controls and
 * renders it; Run advances the app and looks after each step, so Execute, Settle and both loops
 * share the same latest snapshot and text. Execute aims at an element, injects the input and runs
 * a few frames, while its caller lets the result settle or draws it. Screens that vanish before
 * being printed are queued between Look and WriteScreens.
 */
#include "engine/frontend/terminal_frontend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>
#include <utility>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/trace.h"
#include "engine/input/event_system.h"

namespace engine {

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}
// The whole text must be a number: "3" is accepted, "3 dice" is not, which is how Resolve tells an
// element number from a label.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (!end || *end) return false;
    out = static_cast<int>(v);
    return true;
}
// Empty text is refused, so a missing argument of drag or wait fails like a malformed one. out is
// written even when trailing characters make the result false, so it counts only after true.
bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && !*end;
}
// A countdown in words ("2 days") as the text before and after its number.
struct CountdownForm {
    std::string before, after;
};
}  // namespace

TerminalFrontend::TerminalFrontend(App& app, Advance advance) : app_(app), advance_(std::move(advance)) {}

// Copies the screen while replacing ticking numbers by '#'. With the form "2 days", both "Ready in
// 2 days" and "Ready in 23:58:13" become "Ready in #", so the switch from words to clock is no
// change.
std::string TerminalFrontend::Shape(const std::string& screen, bool everyNumber) const {
    const auto digit = [](const std::string& text, size_t at) {
        return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
    };
    std::vector<CountdownForm> forms;
    for (const auto& form : countdownForms) {
        size_t start = 0;
        while (start < form.size() && !digit(form, start)) ++start;
        if (start == form.size()) continue;
        size_t end = start;
        while (digit(form, end)) ++end;
        forms.push_back({form.substr(0, start), form.substr(end)});
    }
    // The longest form first, so that "# days" is not read as "# day" and an "s".
    std::sort(forms.begin(), forms.end(), [](const CountdownForm& a, const CountdownForm& b) {
        return a.before.size() + a.after.size() > b.before.size() + b.after.size();
    });
    std::string shape;
    shape.reserve(screen.size());
    for (size_t i = 0; i < screen.size();) {
        if (!digit(screen, i)) {
            shape += screen[i++];
            continue;
        }
        size_t end = i;
        while (digit(screen, end)) ++end;
        // A clock ("0:09", "23:58:13") is one number.
        size_t clockEnd = end;
        // A colon belongs to the clock only when a digit follows, so "Round 2: go" keeps its colon
        // and its 2 is treated as a plain number.
        while (clockEnd < screen.size() && screen[clockEnd] == ':' && digit(screen, clockEnd + 1)) {
            ++clockEnd;
            while (digit(screen, clockEnd)) ++clockEnd;
        }
        if (clockEnd > end) {
            shape += '#';
            i = clockEnd;
            continue;
        }
        const auto form = std::find_if(forms.begin(), forms.end(), [&](const CountdownForm& f) {
            // The text before the number is already in shape, so it is matched there and then
            // erased; the text after it is still unread in screen and is skipped by moving i.
            return shape.ends_with(f.before) && screen.compare(end, f.after.size(), f.after) == 0;
        });
        if (form != forms.end()) {
            shape.erase(shape.size() - form->before.size());
            shape += '#';
            i = end + form->after.size();
        } else {
            if (everyNumber)
                shape += '#';
            else
                shape.append(screen, i, end - i);
            i = end;
        }
    }
    return shape;
}

const char* TerminalFrontend::Help() {
    return "commands: tap N | tap <label> | drag N dx dy | type N <text> | wait S | back | look | quit\n";
}

const UISnapshot& TerminalFrontend::Look() {
    last_ = UISnapshot::Take(app_);
    // Numbers must be set before Render, which prints them in front of the controls.
    numbers_.Assign(last_);
    lastText_ = last_.Render();
    std::vector<std::string> views = last_.ViewNames();
    if (views != shownViews_) {
        // A change of views queues the old screen as it was at the previous look, unless it was
        // already printed. The first look has no old set and queues nothing.
        if (!shownPrinted_ && !shownViews_.empty()) passed_.push_back(shownText_);
        shownViews_ = std::move(views);
        shownPrinted_ = false;
    }
    shownText_ = lastText_;
    return last_;
}

std::string TerminalFrontend::Screen() {
    Look();
    return lastText_;
}

std::vector<std::string> TerminalFrontend::TakePassedScreens() {
    return std::exchange(passed_, {});
}

void TerminalFrontend::Run(double seconds) {
    // The small tolerance keeps rounding in the sum from adding a tiny extra step: 0.05 seconds is
    // three frames, not four.
    for (double done = 0; done + 1e-9 < seconds && !app_.QuitRequested();) {
        const double step = std::min(kFrame, seconds - done);
        advance_(step);
        done += step;
        Look();
    }
}

// A target that reads as a number is never tried as a label. The pointer leads into last_, which
// the next Look replaces, so callers must be done with it before they call Run.
const UISnapshot::Element* TerminalFrontend::Resolve(const std::string& target, std::string& error) {
    int number = 0;
    if (ParseInt(target, number)) {
        const auto* e = last_.Find(number);
        if (!e) {
            error = "no element " + target + " on the screen";
            return nullptr;
        }
        if (!e->Operable()) {
            error = "element " + target + (e->interactable ? " is covered" : " cannot be used now");
            return nullptr;
        }
        return e;
    }
    return last_.FindByLabel(target, error);
}

TerminalFrontend::Result TerminalFrontend::Execute(const std::string& raw) {
    std::string line = Trim(raw);
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::string rest;
    std::getline(in, rest);
    rest = Trim(rest);
    EventSystem& events = app_.Extension<EventSystem>();
    Result result;
    auto fail = [&](std::string message) {
        result.ok = false;
        result.message = std::move(message);
        return result;
    };
    if (command.empty() || command == "look") return result;
    if (command == "help") {
        result.message = Help();
        return result;
    }
    if (command == "quit" || command == "exit") {
        app_.Quit();
        result.quit = true;
        return result;
    }
    // What the player read is what a command aims at: the controls as the screen shows them now.
    Look();
    if (command == "back") {
        events.InjectKey(KeyCode::Escape);
        Run(0.05);
        return result;
    }
    if (command == "wait") {
        double seconds = 0;
        if (!ParseNumber(rest, seconds) || seconds < 0) return fail("wait takes a number of seconds");
        Run(seconds);
        return result;
    }
    if (command == "tap") {
        if (rest.empty()) return fail("tap what? (a number or a label)");
        std::string error;
        const auto* e = Resolve(rest, error);
        if (!e) return fail(error);
        events.InjectClick(e->centre);
        Run(0.05);
        return result;
    }
    if (command == "drag") {
        std::istringstream args(rest);
        std::string target, dx, dy, extra;
        // The target is a single word here, so a label with spaces does not work: in "drag Big
        // List 0 50" the word List is taken for dx and refused.
        args >> target >> dx >> dy >> extra;
        double x = 0, y = 0;
        if (target.empty() || !ParseNumber(dx, x) || !ParseNumber(dy, y) || !extra.empty())
            return fail("drag takes an element and two distances: drag N dx dy");
        std::string error;
        const auto* e = Resolve(target, error);
        if (!e) return fail(error);
        events.InjectDrag(e->centre, e->centre + Vector2{static_cast<float>(x), static_cast<float>(y)}, 10);
        Run(0.3);
        return result;
    }
    if (command == "type") {
        std::istringstream args(rest);
        std::string target;
        args >> target;
        std::string text;
        std::getline(args, text);
        // Only the one separating space goes; further leading spaces are typed, while trailing
        // ones were already trimmed with the line. Without any text the field is still clicked and
        // Return pressed.
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        std::string error;
        const auto* e = target.empty() ? nullptr : Resolve(target, error);
        if (!e) return fail(target.empty() ? "type takes an element and the text: type N text" : error);
        if (e->kind != UISnapshot::Element::Kind::InputField) return fail("element " + target + " is not a text field");
        events.InjectClick(e->centre);
        events.InjectText(text);
        events.InjectKey(KeyCode::Return);
        Run(0.05);
        return result;
    }
    return fail("unknown command \"" + command + "\"; " + Help());
}

// Counts quiet time in steps of 0.1 seconds: by default five steps in a row must be idle and leave
// the shape unchanged. Any change or pending input starts the count again, and maxSeconds ends the
// wait even on a screen that never rests.
void TerminalFrontend::Settle(double quietSeconds, double maxSeconds) {
    const double step = 0.1;
    // A countdown ticking on the wall clock is not the client moving on: were it counted, how long
    // a command waits, and so what a seeded run plays, would hang on where the seconds fall.
    std::string before = Shape(Screen());
    double quiet = 0;
    for (double spent = 0; spent < maxSeconds && !app_.QuitRequested(); spent += step) {
        Run(step);
        // busy may be unset, and calling an empty std::function throws, hence the test before the
        // call.
        const bool idle = !app_.Extension<EventSystem>().HasPendingInput() && !(busy && busy());
        std::string now = Shape(lastText_);
        if (now == before && idle) {
            quiet += step;
            if (quiet + 1e-9 >= quietSeconds) return;
        } else {
            if (Trace::On()) Trace::Line(idle ? "settling again: the screen changed" : "settling again: busy");
            quiet = 0;
            before = std::move(now);
        }
    }
}

void TerminalFrontend::WriteScreens(std::ostream& out) {
    // Looking first may still queue a screen that has just gone, so it has to come before the
    // queue is taken.
    Look();
    for (auto& screen : TakePassedScreens()) out << screen << kScreenSeparator << "\n";
    out << lastText_ << std::flush;
    // From now on leaving this set of views queues nothing, since it has been written out.
    shownPrinted_ = true;
}

// Blank lines and lines starting with '#' are skipped. A failed command makes the final status 1
// but does not stop the script; quit ends it without printing the screen again.
int TerminalFrontend::RunScript(std::istream& in, std::ostream& out) {
    int status = 0;
    Settle();
    WriteScreens(out);
    std::string line;
    while (!app_.QuitRequested() && std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        out << "> " << line << "\n";
        Trace::Line("command " + line);
        Result r = Execute(line);
        if (!r.message.empty()) out << r.message << (r.message.back() == '\n' ? "" : "\n");
        if (!r.ok) status = 1;
        if (r.quit) break;
        Settle();
        WriteScreens(out);
    }
    return status;
}

int TerminalFrontend::RunInteractive(int inputFd, std::ostream& out, bool ansi) {
    std::string pending, shownShape;
    std::string status = ansi ? Help() : "";
    bool inputOpen = true;
    double sinceLook = 1;
    // What the client itself writes on the standard output (a page it opened) would be wiped by the
    // next redraw: it is kept and shown under the screen with the command's answer.
    std::ostringstream written;
    // Made from the buffer of out before std::cout is redirected, so drawing still reaches the
    // terminal when out is std::cout itself.
    std::ostream screen(out.rdbuf());
    struct Restore {
        std::streambuf* buffer;
        // Gives std::cout its buffer back on every way out. restore is declared after written and
        // so destroyed first, which keeps std::cout from pointing to a dead buffer.
        ~Restore() { std::cout.rdbuf(buffer); }
    } restore{std::cout.rdbuf(written.rdbuf())};
    auto takeWritten = [&] {
        std::string text = written.str();
        written.str("");
        return text;
    };
    // A wait indicator coming and going is no reason to draw again either.
    auto draw = [&](bool force) {
        const std::string shape = Shape(last_.Render(false), false);
        if (!force && shape == shownShape) return;
        shownShape = shape;
        shownPrinted_ = true;
        passed_.clear();
        if (ansi) screen << "\x1b[H\x1b[2J";
        screen << lastText_;
        if (!status.empty()) screen << status << (status.back() == '\n' ? "" : "\n");
        screen << (ansi ? "> " : "\n") << std::flush;
    };
    Look();
    draw(true);
    while (!app_.QuitRequested()) {
        Run(kFrame);
        sinceLook += kFrame;
        while (inputOpen) {
            pollfd p{inputFd, POLLIN, 0};
            // The zero timeout makes poll return at once, so waiting for input does not hold up
            // the client's frames.
            if (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP))) break;
            char buffer[512];
            ssize_t n = read(inputFd, buffer, sizeof buffer);
            if (n <= 0) {
                inputOpen = false;
                break;
            }
            pending.append(buffer, static_cast<size_t>(n));
        }
        bool ran = false;
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            Result r = Execute(line);
            status = takeWritten() + r.message;
            ran = true;
            if (r.quit) return 0;
        }
        // Written between commands (a link opened by a popup's own timer) shows with the next drawing.
        if (!ran && written.tellp() > 0) {
            status = takeWritten();
            ran = true;
        }
        if (!inputOpen && pending.empty()) {
            // The input ended (a pipe or a closed terminal): let the last command take effect, then stop.
            Settle();
            draw(false);
            app_.Quit();
            break;
        }
        if (ran || sinceLook >= 0.2) {
            // A command or captured output forces the drawing; otherwise the shape is compared
            // about five times a second.
            draw(ran);
            sinceLook = 0;
        }
    }
    return 0;
}

}  // namespace engine
