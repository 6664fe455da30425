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

// A control with a number whose label holds the text anywhere, as "tap <text>" finds one by part of
// its label (e.g. "$0.99" in "[13] 50 rolls $0.99").
inline bool TappableHolding(const std::string& screen, const std::string& text) {
    size_t start = 0;
    while (start < screen.size()) {
        size_t end = screen.find('\n', start);
        if (end == std::string::npos) end = screen.size();
        size_t at = screen.find_first_not_of(' ', start);
        if (at < end && screen[at] == '[') {
            size_t digit = at + 1;
            while (digit < end && std::isdigit(static_cast<unsigned char>(screen[digit]))) ++digit;
            if (digit > at + 1 && screen.compare(digit, 2, "] ") == 0 &&
                screen.substr(digit + 2, end - digit - 2).find(text) != std::string::npos)
                return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace testsupport
