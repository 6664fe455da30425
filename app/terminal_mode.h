#pragma once

namespace engine {
class App;
}

namespace client {

struct Options;

// True when the run is shown in the terminal: asked for (--terminal, --script), or a run without
// --headless started from a terminal.
bool UsesTerminalFrontend(const Options& options);
// True while the client is on its way to a screen the player acts on, with no popup waiting for
// the player: the landing screen loading, or a world visit from its opening or a throw of the dice
// to the next roll, unless a tutorial tip holds it for the player's tap. The screen is about to
// change by itself.
bool ClientBusy();
// Runs the client under the terminal front end until quit (or the script's end); the exit code.
int RunTerminalFrontend(engine::App& app, const Options& options);

}  // namespace client
