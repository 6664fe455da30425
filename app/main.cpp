/*
 * Parses the command line, then runs the client unless parsing ended it.
 */
#include "app/client.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = client::ParseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    return client::Run(*options);
}
