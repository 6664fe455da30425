#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/bounds.h"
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

// A picture cut from a texture: rectangle in pixels, pivot in 0..1 of the rectangle, and how many
// pixels make one world unit when it is drawn in the scene.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100);

    // The sprite's box in world units around its pivot (depth 0).
    Bounds bounds() const {
        float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
        Vector3 size{rect.width / ppu, rect.height / ppu, 0};
        Vector3 center{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0};
        return Bounds(center, size);
    }
};

// Shader inputs by name. A copy (`std::make_shared<Material>(*shared)`) is an instance that can be
// changed without touching the shared asset, as a renderer's own material is.
struct Material {
    std::string name;
    std::shared_ptr<Texture2D> mainTexture;
    Color color = Color::White();
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;

    bool HasProperty(const std::string& property) const {
        return property == "_Color" || colors.count(property) || floats.count(property);
    }
    // "_Color" is the main colour.
    void SetColor(const std::string& property, Color value) {
        if (property == "_Color")
            color = value;
        else
            colors[property] = value;
    }
    Color GetColor(const std::string& property) const {
        if (property == "_Color") return color;
        auto it = colors.find(property);
        return it == colors.end() ? Color::Clear() : it->second;
    }
    void SetFloat(const std::string& property, float value) { floats[property] = value; }
    float GetFloat(const std::string& property) const {
        auto it = floats.find(property);
        return it == floats.end() ? 0.0f : it->second;
    }
};

}  // namespace engine
