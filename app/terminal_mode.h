#pragma once

namespace engine {
class App;
}

namespace client {

struct Options;

// True when the run is shown in the terminal: asked for (--terminal, --script), or a run without
// --headless started from a terminal.
bool UsesTerminalFrontend(const Options& options);
// True while a world visit is between states the player can act in (from a throw of the dice to
// the next roll) and no popup waits for the player: the screen is about to change by itself.
bool ThrowUnderWay();
// Runs the client under the terminal front end until quit (or the script's end); the exit code.
int RunTerminalFrontend(engine::App& app, const Options& options);

}  // namespace client
