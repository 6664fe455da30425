#include "engine/core/trace.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "engine/core/time.h"

namespace engine {
namespace {
std::FILE* File() {
    static std::FILE* file = [] {
        const char* setting = std::getenv("VARNELS_TRACE");
        if (!setting || !*setting) return static_cast<std::FILE*>(nullptr);
        // "%p" stands for the process id, so that the runs of one test keep a trace each.
        std::string path = setting;
        if (auto at = path.find("%p"); at != std::string::npos) path.replace(at, 2, std::to_string(getpid()));
        return std::fopen(path.c_str(), "w");
    }();
    return file;
}
}  // namespace

bool Trace::On() { return File() != nullptr; }

void Trace::Line(std::string_view what) {
    std::FILE* file = File();
    if (!file) return;
    std::fprintf(file, "%llu %.*s\n", static_cast<unsigned long long>(Time::FrameCount()),
                 static_cast<int>(what.size()), what.data());
    std::fflush(file);
}

}  // namespace engine
