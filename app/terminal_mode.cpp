#include "app/terminal_mode.h"

#include <unistd.h>

#include <fstream>
#include <iostream>

#include "app/client.h"
#include "engine/core/app.h"
#include "engine/frontend/terminal_frontend.h"

namespace client {

bool UsesTerminalFrontend(const Options& options) {
    if (options.terminal || !options.scriptFile.empty()) return true;
    return !options.headless && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

int RunTerminalFrontend(engine::App& app, const Options& options) {
    // Frames run on the wall clock, so server answers arrive while the front end waits.
    engine::TerminalFrontend frontend(app, [&app](double seconds) { app.RunRealTime(seconds); });
    if (!options.scriptFile.empty()) {
        std::ifstream script(options.scriptFile);
        if (!script) {
            std::cerr << "Cannot read the script " << options.scriptFile << "\n";
            return 2;
        }
        return frontend.RunScript(script, std::cout);
    }
    // Commands piped in are a script: each waits for the screen it is meant for.
    if (!isatty(STDIN_FILENO)) return frontend.RunScript(std::cin, std::cout);
    return frontend.RunInteractive(STDIN_FILENO, std::cout, isatty(STDOUT_FILENO));
}

}  // namespace client
