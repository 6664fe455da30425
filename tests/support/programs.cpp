/*
 * Returns the two program paths that the build supplies as macros.
 */
#include "tests/support/programs.h"

namespace testsupport {

std::string ClientProgram() { return VARNELS_CLIENT_PROGRAM; }
std::string BackendProgram() { return VARNELS_BACKEND_PROGRAM; }

}  // namespace testsupport
