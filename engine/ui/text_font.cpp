/*
 * Supplies the fixed metrics and atlas coordinates that text layout works from, plus a
 * process-wide table of fonts keyed by name. Widths come from a short chain of character classes,
 * so no font file is read. Lookup and registration both create the default font first, so the
 * table holds it before they touch it.
 */
#include "engine/ui/text_font.h"

#include <cstring>
#include <map>

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<TextFont>>& Registry() {
    static std::map<std::string, std::shared_ptr<TextFont>> fonts;
    return fonts;
}
}  // namespace

float TextFont::Advance(char32_t c) const {
    if (c == ' ' || c == 0xA0) return 0.25f;
    if (c == '\t') return 1.0f;
    // This return also keeps code 0 away from strchr below, which would match the string's
    // terminator.
    if (c < 32 || c == 0x200B) return 0.0f;
    if (c >= '0' && c <= '9') return 0.55f;
    if (c < 128) {
        if (std::strchr("iIl|!.,:;'`", static_cast<int>(c))) return 0.25f;
        if (std::strchr("ft()[]{}jr\"", static_cast<int>(c))) return 0.35f;
        if (std::strchr("mwMW@%", static_cast<int>(c))) return 0.85f;
        if (c >= 'A' && c <= 'Z') return 0.65f;
        return 0.5f;
    }
    return 0.6f;
}

void TextFont::GlyphUV(char32_t c, Vector2& uvMin, Vector2& uvMax) const {
    // Codes from 256 up share the '?' cell. Rows count down from the top of the atlas: 'A' (65) is
    // column 1, row 4, giving u 0.0625 to 0.125 and v 0.6875 to 0.75.
    unsigned cell = c < 256 ? static_cast<unsigned>(c) : static_cast<unsigned>('?');
    float cx = static_cast<float>(cell % 16), cy = static_cast<float>(cell / 16);
    uvMin = {cx / 16.0f, 1.0f - (cy + 1.0f) / 16.0f};
    uvMax = {(cx + 1.0f) / 16.0f, 1.0f - cy / 16.0f};
}

bool TextFont::IsWhitespace(char32_t c) const {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0 || c == 0x200B || c < 32;
}

std::shared_ptr<TextFont> TextFont::Make(const std::string& name) {
    auto font = std::make_shared<TextFont>();
    font->name = name;
    auto atlas = std::make_shared<Texture2D>();
    atlas->name = name + " Atlas";
    atlas->width = 16;
    atlas->height = 16;
    atlas->rgba.assign(16 * 16 * 4, 255);
    font->material = std::make_shared<Material>();
    font->material->name = name + " Material";
    font->material->mainTexture = atlas;
    return font;
}

std::shared_ptr<TextFont> TextFont::Default() {
    static const std::shared_ptr<TextFont> font = [] {
        auto f = Make("Default");
        Registry()[f->name] = f;
        return f;
    }();
    return font;
}

std::shared_ptr<TextFont> TextFont::Find(const std::string& name) {
    Default();
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

void TextFont::Register(std::shared_ptr<TextFont> font) {
    Default();
    // A font with a name already in the table replaces that entry; null is ignored.
    if (font) Registry()[font->name] = std::move(font);
}

}  // namespace engine
