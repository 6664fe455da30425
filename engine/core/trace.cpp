#include "engine/core/trace.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/time.h"

namespace engine {
namespace {
std::FILE* File() {
    static std::FILE* file = [] {
        const char* path = std::getenv("VARNELS_TRACE");
        return path && *path ? std::fopen(path, "w") : nullptr;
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
