#pragma once
#include <cctype>
#include <string>

namespace testsupport {

// A control on a printed terminal screen can be tapped once it has a number ("[~]" is one that
// waits, e.g. under a spinner).
inline bool Tappable(const std::string& screen, const std::string& label) {
    for (size_t at = screen.find("] " + label); at != std::string::npos; at = screen.find("] " + label, at + 1))
        if (at > 0 && std::isdigit(static_cast<unsigned char>(screen[at - 1]))) return true;
    return false;
}

}  // namespace testsupport
