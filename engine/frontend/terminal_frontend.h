#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/frontend/ui_snapshot.h"

namespace engine {

class App;

// A text view of the UI tree and a command line over it. It shows what a player would see
// (UISnapshot) and turns commands into pointer and key events at the elements' centres:
//
//   tap N | tap <label>    press and release on control N (or the one with that label)
//   drag N dx dy           press on N, move by (dx, dy) screen pixels (y up) over a few frames, release
//   type N <text>          tap text field N, type the text, press Return
//   wait S                 let the client run S seconds
//   back                   the back key (Escape), the device's back button
//   look                   show the screen again
//   quit                   stop the client
//
// Time passes through `advance` (real time in the client, virtual time in tests), a frame at a
// time, and the screen is looked at after every frame: that keeps the controls' numbers with them
// and catches the screens that are shown only for a moment.
class TerminalFrontend {
public:
    using Advance = std::function<void(double seconds)>;
    struct Result {
        bool ok = true;
        bool quit = false;
        std::string message;
    };

    TerminalFrontend(App& app, Advance advance);

    // True while the client is busy with something that changes the screen by itself later (a throw
    // of the dice): settling waits for it to end.
    std::function<bool()> busy;
    // How a countdown reads in words, any number in digits ("2 days"): one changing between these
    // and a clock is only ticking, like a number changing, and neither redraws the terminal nor
    // keeps the client from settling.
    std::vector<std::string> countdownForms;

    // The screen as text.
    std::string Screen();
    // Runs one command line.
    Result Execute(const std::string& line);
    // Lets the client run until it is not busy and the screen has not changed in more than its
    // numbers for quietSeconds (at most maxSeconds).
    void Settle(double quietSeconds = 0.5, double maxSeconds = 30.0);
    // The screens (sets of views) that came and went since the screen was last printed, each as it
    // looked last, oldest first.
    std::vector<std::string> TakePassedScreens();

    // Reads commands until the end of the input or quit; before each, the client settles; after
    // each, the screens shown meanwhile and the screen are written. Returns 0, or 1 when a command failed.
    int RunScript(std::istream& in, std::ostream& out);
    // Reads command lines from a file descriptor while the client runs, and writes the screen after
    // each command and when it changes in more than its numbers or its wait indicator (a ticking
    // countdown is left until the next redraw, so that what the player types stays in view).
    // Redrawn in place with ANSI escapes when ansi is set. Ends at quit or at the end of the input.
    int RunInteractive(int inputFd, std::ostream& out, bool ansi);

    static const char* Help();
    // Written between the screens printed after one command.
    static constexpr const char* kScreenSeparator = "--";

private:
    // Lets the client run, looking at the screen after each frame.
    void Run(double seconds);
    const UISnapshot& Look();
    // What the screen looks like apart from its countdowns (clocks and the countdown forms) and,
    // with everyNumber, apart from all its numbers: a count that changes is a change to draw, but
    // settling waits only for the screen itself to stand still.
    std::string Shape(const std::string& screen, bool everyNumber = true) const;
    const UISnapshot::Element* Resolve(const std::string& target, std::string& error);
    void WriteScreens(std::ostream& out);

    App& app_;
    Advance advance_;
    UISnapshot last_;
    std::string lastText_;
    ControlNumbers numbers_;
    // The set of views on screen, how it looked last, and whether it was printed.
    std::vector<std::string> shownViews_;
    std::string shownText_;
    bool shownPrinted_ = false;
    std::vector<std::string> passed_;
};

}  // namespace engine
