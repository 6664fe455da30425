#pragma once
#include <string>

namespace engine {

// A picture a camera draws into instead of the screen; its size is the camera's pixel size.
struct RenderTexture {
    std::string name;
    int width = 256;
    int height = 256;

    RenderTexture() = default;
    RenderTexture(int width_, int height_) : width(width_), height(height_) {}
};

}  // namespace engine
