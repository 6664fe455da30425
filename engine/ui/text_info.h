#pragma once
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/mesh.h"

namespace engine {

enum class TextElementType { Character, Sprite };

// What the text generator made of one character of the parsed text (tags are not characters).
struct TextCharacterInfo {
    char32_t character = 0;
    int index = 0;  // position of the character in the source text, in bytes
    TextElementType elementType = TextElementType::Character;
    bool isVisible = false;
    int vertexIndex = 0;             // first of its four vertices in its material's mesh
    int materialReferenceIndex = 0;  // 0: the label's font; others: further fonts and sprites
    int lineNumber = 0;
    float pointSize = 0;
    float origin = 0;    // pen position before the character
    float xAdvance = 0;  // pen position after it
    float baseLine = 0;
    float ascender = 0;
    float descender = 0;
    // The glyph quad, in the label's local coordinates.
    Vector3 bottomLeft, topLeft, topRight, bottomRight;
    Color32 color;
    bool bold = false, italic = false, underline = false, strikethrough = false;
};

struct TextLineInfo {
    int firstCharacterIndex = 0;
    int lastCharacterIndex = 0;  // inclusive; first - 1 for an empty last line
    int characterCount = 0;
    float width = 0;  // without trailing spaces
    float baseline = 0;
    float ascender = 0;
    float descender = 0;
};

struct TextLinkInfo {
    std::string linkId;
    int linkTextfirstCharacterIndex = 0;
    int linkTextLength = 0;
    const std::string& GetLinkID() const { return linkId; }
};

// Geometry of one material: four vertices per visible character (bottom-left, top-left,
// top-right, bottom-right). Edit vertices or colours here, then upload them to the mesh with
// Text::UpdateVertexData.
struct TextMeshInfo {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs0;
    std::vector<Color32> colors32;
    std::vector<int> triangles;
    int vertexCount = 0;
    Mesh mesh;
};

struct TextInfo {
    int characterCount = 0;
    int spriteCount = 0;
    int lineCount = 0;
    int linkCount = 0;
    int materialCount = 0;
    std::vector<TextCharacterInfo> characterInfo;
    std::vector<TextLineInfo> lineInfo;
    std::vector<TextLinkInfo> linkInfo;
    std::vector<TextMeshInfo> meshInfo;
};

}  // namespace engine
