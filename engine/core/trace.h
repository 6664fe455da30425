#pragma once
#include <string_view>

namespace engine {

// A line-per-event record of what a run drew from Random and which answers reached it, each under
// its frame, for comparing two runs that should have gone the same way. Off unless the environment
// variable VARNELS_TRACE names a file to write it to ("%p" in it: the process id).
class Trace {
public:
    static bool On();
    static void Line(std::string_view what);
};

}  // namespace engine
