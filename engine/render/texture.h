#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace engine {

// Decoded pixels, RGBA8, rows from the top.
struct Texture2D {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A picture cut from a texture: rectangle in pixels and pivot in 0..1 of the rectangle.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot);
};

struct Material {
    std::string name;
    std::shared_ptr<Texture2D> mainTexture;
    Color color = Color::White();
};

}  // namespace engine
