#pragma once
#include <string>

namespace testsupport {

// The built client and local backend, as the build names them; the test binaries are built after them.
std::string ClientProgram();
std::string BackendProgram();

}  // namespace testsupport
