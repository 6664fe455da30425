#pragma once
#include <memory>
#include <string>

#include "engine/math/vector2.h"
#include "engine/render/texture.h"

namespace engine {

// A font with built-in metrics, so text geometry is the same on every machine: advances and
// vertical metrics are fixed fractions of the point size, glyphs sit in a 16 x 16 atlas by code.
class TextFont {
public:
    std::string name;
    // Vertical metrics in ems (fractions of the point size), from the baseline.
    float ascender = 0.8f;
    float descender = -0.2f;
    float lineGap = 0.2f;
    // The glyph atlas material (its main texture is the atlas).
    std::shared_ptr<Material> material;

    // Horizontal advance of a code point, in ems.
    float Advance(char32_t c) const;
    // The glyph's cell in the atlas.
    void GlyphUV(char32_t c, Vector2& uvMin, Vector2& uvMax) const;
    bool IsWhitespace(char32_t c) const;

    static std::shared_ptr<TextFont> Default();
    // A named font registered for rich-text <font> tags (the default one is "Default").
    static std::shared_ptr<TextFont> Find(const std::string& name);
    static void Register(std::shared_ptr<TextFont> font);
    static std::shared_ptr<TextFont> Make(const std::string& name);
};

}  // namespace engine
