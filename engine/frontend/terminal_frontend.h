#pragma once
#include <functional>
#include <iosfwd>
#include <string>

#include "engine/frontend/ui_snapshot.h"

namespace engine {

class App;

// A text view of the UI tree and a command line over it. It shows what a player would see
// (UISnapshot) and turns commands into pointer and key events at the elements' centres:
//
//   tap N | tap <label>    press and release on element N (or the one with that label)
//   drag N dx dy           press on N, move by (dx, dy) screen pixels (y up) over a few frames, release
//   type N <text>          tap N, type the text, press Return
//   wait S                 let the client run S seconds
//   back                   the back key (Escape)
//   look                   show the screen again
//   quit                   stop the client
//
// Time passes through `advance` (real time in the client, virtual time in tests).
class TerminalFrontend {
public:
    using Advance = std::function<void(double seconds)>;
    struct Result {
        bool ok = true;
        bool quit = false;
        std::string message;
    };

    TerminalFrontend(App& app, Advance advance);

    // The screen as text.
    std::string Screen();
    // Runs one command line.
    Result Execute(const std::string& line);
    // Lets the client run until the screen has not changed for quietSeconds (at most maxSeconds).
    void Settle(double quietSeconds = 0.5, double maxSeconds = 15.0);

    // Reads commands until the end of the input or quit; before each, the client settles; after
    // each, the screen is written. Returns 0, or 1 when a command failed.
    int RunScript(std::istream& in, std::ostream& out);
    // Reads command lines from a file descriptor while the client runs, and writes the screen each
    // time it changes (redrawn in place with ANSI escapes when ansi is set). Ends at quit or at the
    // end of the input.
    int RunInteractive(int inputFd, std::ostream& out, bool ansi);

    static const char* Help();

private:
    const UISnapshot::Element* Resolve(const std::string& target, std::string& error);

    App& app_;
    Advance advance_;
    UISnapshot last_;
};

}  // namespace engine
