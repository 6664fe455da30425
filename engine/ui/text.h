#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/text_font.h"
#include "engine/ui/text_info.h"

namespace engine {

class Camera;

// A label with rich text and per-character geometry from the built-in metric font.
//
// Rich text (when richText is on) keeps its markup in text(); tags are not characters:
// <b> <i> <u> <s>, <color=#RRGGBB[AA]|name>, <alpha=#AA>, <size=N|N%|+N|-N>, <link="id">,
// <font="name">, <sprite=N> (one character drawn from the sprite sheet, its own material), <br>,
// <noparse>; each with its closing tag. An unknown tag is shown as text.
//
// Geometry is regenerated when the label is rebuilt (at the next UI update after a change) or at
// once by ForceMeshUpdate; edits to textInfo().meshInfo are uploaded with UpdateVertexData.
class Text : public Graphic, public ILayoutElement {
public:
    enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, Underline = 4, Strikethrough = 8 };
    enum VertexAttributes { Position = 1, Colors32 = 2, Uv0 = 4, All = 7 };

    const std::string& text() const { return text_; }
    void SetText(std::string value);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float value);
    // Automatic sizing picks the largest size within [fontSizeMin, fontSizeMax] at which the text
    // fits its rectangle without breaking a word; fontSize() then reads the size chosen.
    bool enableAutoSizing() const { return enableAutoSizing_; }
    void SetEnableAutoSizing(bool value);
    float fontSizeMin() const { return fontSizeMin_; }
    void SetFontSizeMin(float value);
    float fontSizeMax() const { return fontSizeMax_; }
    void SetFontSizeMax(float value);
    bool richText() const { return richText_; }
    void SetRichText(bool value);
    bool enableWordWrapping() const { return enableWordWrapping_; }
    void SetEnableWordWrapping(bool value);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor value);
    // Extra space between lines and between characters, in hundredths of an em.
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float value);
    float characterSpacing() const { return characterSpacing_; }
    void SetCharacterSpacing(float value);
    int fontStyle() const { return fontStyle_; }
    void SetFontStyle(int styleFlags);
    const std::shared_ptr<TextFont>& font() const { return font_; }
    void SetFont(std::shared_ptr<TextFont> value);
    std::shared_ptr<Material> fontSharedMaterial() const { return font_->material; }
    std::shared_ptr<Texture2D> mainTexture() const override { return font_->material->mainTexture; }

    // True from a change of text, settings or rectangle until the geometry is regenerated.
    bool havePropertiesChanged() const { return havePropertiesChanged_; }
    // Regenerates the geometry now (an inactive label only with ignoreActiveState).
    void ForceMeshUpdate(bool ignoreActiveState = false, bool forceTextReparsing = false);
    // Copies the edited positions, colours or texture coordinates of textInfo().meshInfo into the meshes.
    void UpdateVertexData(int attributes = All);
    TextInfo& textInfo() { return textInfo_; }
    const Mesh& mesh() override;
    // The text without markup, as shown.
    std::string GetParsedText() const;
    // The index in textInfo().linkInfo of the link under a screen point, or -1.
    int FindIntersectingLink(Vector2 screenPoint, const Camera* camera = nullptr);

    // Raised with the label each time a label regenerates its geometry.
    static Event<Object*>& TextChanged();

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

    void SetVerticesDirty() override;

protected:
    void UpdateGeometry() override;

private:
    struct Element {
        char32_t ch = 0;
        int sourceIndex = 0;
        float sizeValue = 1;  // by sizeKind: a factor of the base size, points, or points added to it
        int sizeKind = 0;
        Color32 color;
        bool hasColor = false;
        float alpha = 1;
        int style = 0;
        int link = -1;
        int material = 0;
        bool sprite = false;
        int spriteIndex = 0;
        float x = 0;  // pen position within its line
        float advance = 0;
        int line = 0;
    };
    struct Line {
        int first = 0;
        int last = -1;
        float width = 0;
        float maxSize = 0;
    };
    struct Extent {
        float width = 0;
        float height = 0;
        bool brokeWord = false;
    };

    void Changed(bool reparse, bool layout);
    void Parse() const;
    float PointSize(const Element& e, float base) const;
    float AdvanceOf(const Element& e, float base) const;
    Extent LayOut(float base, float width, bool wrap, std::vector<Line>& lines) const;
    float FittedSize(const Rect& r) const;
    void Generate();
    const TextFont& FontOf(const Element& e) const;

    std::string text_;
    float fontSize_ = 36;
    bool enableAutoSizing_ = false;
    float fontSizeMin_ = 18;
    float fontSizeMax_ = 72;
    bool richText_ = true;
    bool enableWordWrapping_ = true;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 0;
    float characterSpacing_ = 0;
    int fontStyle_ = 0;
    std::shared_ptr<TextFont> font_ = TextFont::Default();

    bool havePropertiesChanged_ = true;
    TextInfo textInfo_;

    // Parse results and scratch, rebuilt when the text changes; measurements cached per version.
    mutable std::vector<Element> elements_;
    mutable std::vector<std::string> linkIds_;
    mutable std::vector<std::shared_ptr<TextFont>> materialFonts_;  // per material index; none: sprites
    mutable bool parsed_ = false;
    mutable std::vector<Line> lines_;
    mutable uint64_t version_ = 1;
    mutable uint64_t widthVersion_ = 0;
    mutable uint64_t heightVersion_ = 0;
    mutable float heightForWidth_ = -1;
    mutable float preferredWidth_ = 0;
    mutable float preferredHeight_ = 0;
};

}  // namespace engine
