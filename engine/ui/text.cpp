/*
 * Turns a tagged UTF-8 string into laid-out characters and one mesh per material. Parse fills
 * elements_ with styled characters, LayOut gives them positions and splits them into lines, and
 * Generate writes the results to textInfo_, from which UpdateVertexData fills the meshes. Setters
 * call Changed, which drops only what the property affects: parsed_ guards the elements, and
 * version_ guards the cached preferred sizes. elements_ and lines_ are shared working storage that
 * each layout overwrites, so measuring at another size or width has to be followed by a new layout
 * before positions are read.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/math/color_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// How a size value combines with the base size: multiplied, used in its place, or added.
enum SizeKind { kFactor = 0, kPoints = 1, kOffset = 2 };

// Reads one code point and moves i past it; i must be below s.size(). Malformed input gives
// U+FFFD: a bad lead byte uses up one byte, a sequence cut off by the end uses up the rest, and a
// wrong continuation byte is left to be decoded by the next call. i therefore advances every time
// and the caller's loop ends.
char32_t DecodeUtf8(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. E2 82 AC has extra 2, so E2 & 0x0F is 2, and
    // two shifts by six bits give 0x20AC.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

void EncodeUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Changes ASCII letters only and keeps the length, so an offset found in the lowered tag also fits
// the original.
std::string Lower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string Unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The whole string must be a number, so "12px" fails. out may be overwritten even when the result
// is false.
bool ParseNumber(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0';
}

// Stands in the element list for a sprite, which has no character of its own.
constexpr char32_t kSpriteCharacter = 0xFFFC;

}  // namespace

// One event shared by all Text objects; the argument tells handlers which one was rebuilt.
Event<Object*>& Text::TextChanged() {
    static Event<Object*> changed;
    return changed;
}

// ---------------------------------------------------------------- properties

void Text::Changed(bool reparse, bool layout) {
    // A new version makes preferredWidth and preferredHeight measure again on their next call.
    ++version_;
    if (reparse) parsed_ = false;
    SetVerticesDirty();
    if (layout) SetLayoutDirty();
}

void Text::SetVerticesDirty() {
    havePropertiesChanged_ = true;
    Graphic::SetVerticesDirty();
}

void Text::SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    Changed(true, true);
}

void Text::SetFontSize(float value) {
    if (value == fontSize_) return;
    fontSize_ = value;
    Changed(false, true);
}

void Text::SetEnableAutoSizing(bool value) {
    if (value == enableAutoSizing_) return;
    enableAutoSizing_ = value;
    Changed(false, true);
}

void Text::SetFontSizeMin(float value) {
    if (value == fontSizeMin_) return;
    fontSizeMin_ = value;
    Changed(false, true);
}

void Text::SetFontSizeMax(float value) {
    if (value == fontSizeMax_) return;
    fontSizeMax_ = value;
    Changed(false, true);
}

void Text::SetRichText(bool value) {
    if (value == richText_) return;
    richText_ = value;
    Changed(true, true);
}

void Text::SetEnableWordWrapping(bool value) {
    if (value == enableWordWrapping_) return;
    enableWordWrapping_ = value;
    Changed(false, true);
}

void Text::SetAlignment(TextAnchor value) {
    if (value == alignment_) return;
    alignment_ = value;
    // Alignment only shifts finished lines inside the rectangle, so the parsed elements and the
    // preferred size stay valid.
    Changed(false, false);
}

void Text::SetLineSpacing(float value) {
    if (value == lineSpacing_) return;
    lineSpacing_ = value;
    Changed(false, true);
}

void Text::SetCharacterSpacing(float value) {
    if (value == characterSpacing_) return;
    characterSpacing_ = value;
    Changed(false, true);
}

void Text::SetFontStyle(int styleFlags) {
    if (styleFlags == fontStyle_) return;
    fontStyle_ = styleFlags;
    // Parse merges the style flags into each element, so a new style needs a new parse.
    Changed(true, true);
}

void Text::SetFont(std::shared_ptr<TextFont> value) {
    // Null is replaced because FontOf, LayOut and Generate dereference font_ without a test.
    if (!value) value = TextFont::Default();
    if (value == font_) return;
    font_ = std::move(value);
    // Parse stores the font as material 0, so the elements and the material list have to be
    // rebuilt.
    Changed(true, true);
}

// ---------------------------------------------------------------- parsing

void Text::Parse() const {
    // Clears and rebuilds the elements, link ids and materials in one pass over text_. Material 0
    // is the text's own font, and elements outside a font tag refer to it.
    elements_.clear();
    linkIds_.clear();
    materialFonts_.clear();
    materialFonts_.push_back(font_);
    int spriteMaterial = -1;
    struct SizeRule {
        float value;
        int kind;
    };
    // Colours, sizes and fonts nest as stacks, and the style tags as counters. Link and alpha hold
    // just one current value.
    std::vector<Color32> colors;
    std::vector<SizeRule> sizes;
    std::vector<int> fonts;
    int bold = 0, italic = 0, underline = 0, strike = 0, link = -1;
    float alpha = 1;
    bool noparse = false;

    // Appends one element with the tag state in force now. The returned pointer is valid only
    // until the next push, since the vector may reallocate.
    auto push = [&](char32_t ch, int source) {
        Element e;
        e.ch = ch;
        e.sourceIndex = source;
        if (!sizes.empty()) {
            e.sizeValue = sizes.back().value;
            e.sizeKind = sizes.back().kind;
        }
        if (!colors.empty()) {
            e.color = colors.back();
            e.hasColor = true;
        }
        e.alpha = alpha;
        // Style bits: 1 bold, 2 italic, 4 underline, 8 strikethrough.
        e.style = fontStyle_ | (bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0) | (strike ? 8 : 0);
        e.link = link;
        e.material = fonts.empty() ? 0 : fonts.back();
        elements_.push_back(e);
        return &elements_.back();
    };

    // Applies one tag body, given without its angle brackets. False means it isn't a valid tag,
    // and the caller then shows the '<' as ordinary text. Inside noparse only "/noparse" is
    // recognised.
    auto tag = [&](const std::string& body, int source) -> bool {
        std::string lower = Lower(body);
        if (noparse) {
            if (lower != "/noparse") return false;
            noparse = false;
            return true;
        }
        size_t eq = body.find('=');
        size_t sp = body.find(' ');
        // npos is the largest size_t, so min picks whichever separator exists, or the whole body
        // when there is none.
        std::string name = lower.substr(0, std::min(eq, sp));
        std::string value = eq == std::string::npos ? "" : Unquote(body.substr(eq + 1));
        if (name == "b") return ++bold, true;
        if (name == "/b") return bold = std::max(0, bold - 1), true;
        if (name == "i") return ++italic, true;
        if (name == "/i") return italic = std::max(0, italic - 1), true;
        if (name == "u") return ++underline, true;
        if (name == "/u") return underline = std::max(0, underline - 1), true;
        if (name == "s") return ++strike, true;
        if (name == "/s") return strike = std::max(0, strike - 1), true;
        if (name == "noparse") return noparse = true, true;
        if (name == "br") {
            push('\n', source);
            return true;
        }
        if (name == "color") {
            auto c = ColorUtility::TryParseHtmlString(value);
            if (!c) return false;
            colors.push_back(Color32(*c));
            return true;
        }
        if (name == "/color") {
            if (!colors.empty()) colors.pop_back();
            return true;
        }
        if (name == "alpha") {
            // Takes exactly '#' and two digits: "#80" is 128 / 255, about 0.5. There is no closing
            // tag, so the value holds until the next alpha tag.
            if (value.size() != 3 || value[0] != '#') return false;
            char* end = nullptr;
            long a = std::strtol(value.c_str() + 1, &end, 16);
            if (!end || *end) return false;
            alpha = static_cast<float>(a) / 255.0f;
            return true;
        }
        if (name == "size") {
            float v = 0;
            // "150%" stores factor 1.5, "+4" an offset of 4 and "30" a fixed size of 30.
            if (!value.empty() && value.back() == '%') {
                if (!ParseNumber(value.substr(0, value.size() - 1), v)) return false;
                sizes.push_back({v / 100.0f, kFactor});
            } else if (!value.empty() && (value[0] == '+' || value[0] == '-')) {
                if (!ParseNumber(value, v)) return false;
                sizes.push_back({v, kOffset});
            } else {
                if (!ParseNumber(value, v)) return false;
                sizes.push_back({v, kPoints});
            }
            return true;
        }
        if (name == "/size") {
            if (!sizes.empty()) sizes.pop_back();
            return true;
        }
        if (name == "link") {
            // The link's number is its place in linkIds_. A new link tag replaces one that is
            // still open.
            link = static_cast<int>(linkIds_.size());
            linkIds_.push_back(value);
            return true;
        }
        if (name == "/link") return link = -1, true;
        if (name == "font") {
            auto f = TextFont::Find(value);
            if (!f) return false;
            // A font already in the list keeps its index, so its characters share one mesh. An
            // unknown font leaves the tag visible as text.
            int index = -1;
            for (size_t k = 0; k < materialFonts_.size(); ++k)
                if (materialFonts_[k] == f) index = static_cast<int>(k);
            if (index < 0) {
                index = static_cast<int>(materialFonts_.size());
                materialFonts_.push_back(f);
            }
            fonts.push_back(index);
            return true;
        }
        if (name == "/font") {
            if (!fonts.empty()) fonts.pop_back();
            return true;
        }
        if (name == "sprite") {
            float index = 0;
            size_t at = lower.find("index=");
            // "sprite" has six letters, so eq is 6 when '=' follows the name directly. "sprite
            // index=3" has its '=' later and takes the next branch, which reads up to the
            // following space.
            if (eq == 4 + 2 && ParseNumber(value, index)) {  // <sprite=N>
            } else if (at != std::string::npos) {
                std::string rest = body.substr(at + 6);
                ParseNumber(Unquote(rest.substr(0, rest.find(' '))), index);
            } else if (lower.find("name=") == std::string::npos) {
                return false;
            }
            // All sprites share one material, added at the first sprite. Its font entry is null,
            // which FontOf replaces with font_.
            if (spriteMaterial < 0) {
                spriteMaterial = static_cast<int>(materialFonts_.size());
                materialFonts_.push_back(nullptr);
            }
            Element* e = push(kSpriteCharacter, source);
            e->sprite = true;
            e->spriteIndex = static_cast<int>(index);
            e->material = spriteMaterial;
            return true;
        }
        return false;
    };

    for (size_t i = 0; i < text_.size();) {
        if (richText_ && text_[i] == '<') {
            size_t close = text_.find('>', i + 1);
            // A rejected tag falls through, so '<' becomes a character and the scan goes on right
            // behind it. The source index is a byte offset into text_, not a character count.
            if (close != std::string::npos && tag(text_.substr(i + 1, close - i - 1), static_cast<int>(i))) {
                i = close + 1;
                continue;
            }
        }
        int source = static_cast<int>(i);
        char32_t ch = DecodeUtf8(text_, i);
        // Dropping '\r' makes "\r\n" a single line break; i has already moved past it.
        if (ch == '\r') continue;
        push(ch, source);
    }
    parsed_ = true;
}

// ---------------------------------------------------------------- measuring

const TextFont& Text::FontOf(const Element& e) const {
    size_t m = static_cast<size_t>(e.material);
    return m < materialFonts_.size() && materialFonts_[m] ? *materialFonts_[m] : *font_;
}

float Text::PointSize(const Element& e, float base) const {
    float size = e.sizeKind == kFactor   ? base * e.sizeValue
                 : e.sizeKind == kPoints ? e.sizeValue
                                         : base + e.sizeValue;
    // A negative offset can exceed the base, such as 20 with -30, and the size then stops at 0.
    return size > 0 ? size : 0;
}

// Pen movement for one element: the glyph's width, 5% of the size more for bold, and spacing in
// hundredths of the size. At size 20, bold adds 1 and a spacing of 10 adds 2.
float Text::AdvanceOf(const Element& e, float base) const {
    float size = PointSize(e, base);
    float advance = e.sprite ? size : FontOf(e).Advance(e.ch) * size;
    if (!e.sprite && (e.style & 1)) advance += 0.05f * size;
    return advance + characterSpacing_ / 100.0f * size;
}

// Gives every element its x, advance and line for the given base size, and returns the extent of
// the block. x counts from the line's start; alignment comes later in Generate. A width of 0 or
// less turns wrapping off.
Text::Extent Text::LayOut(float base, float width, bool wrap, std::vector<Line>& lines) const {
    if (!parsed_) Parse();
    lines.clear();
    Extent extent;
    Line current;
    float pen = 0;
    int lastSpace = -1;
    const int count = static_cast<int>(elements_.size());
    // Closes a line. Trailing whitespace doesn't count towards its width, which keeps centred and
    // right-aligned lines in place, but it does count towards maxSize. A line without elements
    // takes the base size, so it still has height.
    auto finish = [&](Line& line) {
        line.width = 0;
        line.maxSize = 0;
        for (int j = line.first; j <= line.last; ++j) {
            const Element& e = elements_[static_cast<size_t>(j)];
            line.maxSize = std::max(line.maxSize, PointSize(e, base));
            if (e.sprite || !FontOf(e).IsWhitespace(e.ch)) line.width = std::max(line.width, e.x + e.advance);
        }
        if (line.last < line.first) line.maxSize = base;
        extent.width = std::max(extent.width, line.width);
        lines.push_back(line);
    };
    for (int i = 0; i < count; ++i) {
        Element& e = elements_[static_cast<size_t>(i)];
        if (e.ch == '\n') {
            e.x = pen;
            e.advance = 0;
            e.line = static_cast<int>(lines.size());
            // The break belongs to the line it ends. The new line starts empty with last one below
            // first, so text that ends in a break gets an empty final line.
            current.last = i;
            finish(current);
            current = Line{i + 1, i, 0, 0};
            pen = 0;
            lastSpace = -1;
            continue;
        }
        e.advance = AdvanceOf(e, base);
        bool white = !e.sprite && FontOf(e).IsWhitespace(e.ch);
        // Whitespace doesn't trigger a wrap and may hang past the edge. The i > current.first test
        // puts at least one element on each line, even when it is wider than the line.
        if (wrap && width > 0 && !white && i > current.first && pen + e.advance > width + 0.001f) {
            if (lastSpace >= current.first) {
                current.last = lastSpace;
                finish(current);
                int start = lastSpace + 1;
                // The word begun after the last space moves to the new line. With width 50 and
                // advances of 10, "ab cdef" overflows at 'e': shift is 30, 'c' and 'd' move to 0
                // and 10, and the pen goes from 50 to 20.
                float shift = start < i ? elements_[static_cast<size_t>(start)].x : pen;
                for (int j = start; j < i; ++j) {
                    elements_[static_cast<size_t>(j)].x -= shift;
                    elements_[static_cast<size_t>(j)].line = static_cast<int>(lines.size());
                }
                pen -= shift;
                current = Line{start, start - 1, 0, 0};
            }
            if (i > current.first && pen + e.advance > width + 0.001f) {
                // A word longer than the line: break it.
                extent.brokeWord = true;
                current.last = i - 1;
                finish(current);
                current = Line{i, i - 1, 0, 0};
                pen = 0;
            }
            // Earlier spaces now lie on a finished line and can't serve as a break point.
            lastSpace = -1;
        }
        e.x = pen;
        e.line = static_cast<int>(lines.size());
        pen += e.advance;
        if (white) lastSpace = i;
    }
    current.last = count - 1;
    finish(current);

    const TextFont& f = *font_;
    for (size_t l = 0; l < lines.size(); ++l) {
        float m = lines[l].maxSize;
        extent.height += (f.ascender - f.descender) * m;
        // The gap counts between lines only. Extra spacing scales with the base size, not with the
        // line's largest character.
        if (l > 0) extent.height += f.lineGap * m + lineSpacing_ / 100.0f * base;
    }
    return extent;
}

// Finds the largest size that fits by halving the range, assuming that smaller text fits whenever
// larger text does. When even the minimum is too large it is returned anyway, and the text
// overflows. Each trial overwrites lines_ and the element positions.
float Text::FittedSize(const Rect& r) const {
    float lo = std::min(fontSizeMin_, fontSizeMax_), hi = std::max(fontSizeMin_, fontSizeMax_);
    auto fits = [&](float size) {
        Extent e = LayOut(size, r.width, enableWordWrapping_, lines_);
        // A broken word counts as not fitting, so the size shrinks until whole words fit on a
        // line.
        return !e.brokeWord && e.width <= r.width + 0.001f && e.height <= r.height + 0.001f;
    };
    if (fits(hi)) return hi;
    if (!fits(lo)) return lo;
    for (int i = 0; i < 20; ++i) {
        float mid = (lo + hi) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid;
    }
    // Rounding down to hundredths keeps the size within what fitted, 23.457 becoming 23.45, and
    // the minimum still holds.
    return std::max(std::floor(lo * 100.0f) / 100.0f, std::min(fontSizeMin_, fontSizeMax_));
}

float Text::preferredWidth() const {
    if (widthVersion_ != version_) {
        widthVersion_ = version_;
        // Without wrapping only explicit breaks end a line, so this is the width of the widest
        // one.
        preferredWidth_ = LayOut(fontSize_, 0, false, lines_).width;
    }
    return preferredWidth_;
}

float Text::preferredHeight() const {
    float width = rectTransform() ? rectTransform()->rect().width : 0;
    // Height depends on where lines wrap, so the cache also remembers the width it was measured
    // for.
    if (heightVersion_ != version_ || heightForWidth_ != width) {
        heightVersion_ = version_;
        heightForWidth_ = width;
        preferredHeight_ = LayOut(fontSize_, width, enableWordWrapping_, lines_).height;
    }
    return preferredHeight_;
}

// ---------------------------------------------------------------- geometry

void Text::UpdateGeometry() {
    Generate();
}

// Builds at once, without waiting for a rebuild. An inactive text is skipped unless
// ignoreActiveState is set.
void Text::ForceMeshUpdate(bool ignoreActiveState, bool forceTextReparsing) {
    if (!ignoreActiveState && !isActiveAndEnabled()) return;
    if (forceTextReparsing) parsed_ = false;
    Generate();
    MarkGeometryBuilt();
}

const Mesh& Text::mesh() {
    if (IsVerticesDirty()) Rebuild();
    // Before the first Generate there is no mesh entry, so an empty one is made for the reference
    // to point to.
    if (textInfo_.meshInfo.empty()) textInfo_.meshInfo.resize(1);
    return textInfo_.meshInfo[0].mesh;
}

void Text::Generate() {
    if (!parsed_) Parse();
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    float base = fontSize_;
    if (enableAutoSizing_) {
        base = FittedSize(r);
        if (base != fontSize_) {
            // The fitted size becomes the font size, so the preferred sizes, which are measured
            // with it, must be dropped.
            fontSize_ = base;
            ++version_;
        }
    }
    // Needed even after FittedSize, whose last trial may have used another size.
    LayOut(base, r.width, enableWordWrapping_, lines_);

    const TextFont& f = *font_;
    // Repeats the height sum of LayOut, including the gaps, and the two must stay in step for
    // vertical alignment to hold.
    float blockHeight = 0;
    for (size_t l = 0; l < lines_.size(); ++l) {
        blockHeight += (f.ascender - f.descender) * lines_[l].maxSize;
        if (l > 0) blockHeight += f.lineGap * lines_[l].maxSize + lineSpacing_ / 100.0f * base;
    }
    // The anchor's value counts across rows of three: 5 is row 1 (middle) with a horizontal factor
    // of 1 (right).
    int row = static_cast<int>(alignment_) / 3;
    float horizontal = static_cast<float>(static_cast<int>(alignment_) % 3) * 0.5f;
    float top = row == 0   ? r.y + r.height
                : row == 1 ? r.y + r.height / 2 + blockHeight / 2
                           : r.y + blockHeight;

    TextInfo& info = textInfo_;
    size_t count = elements_.size();
    info.characterCount = static_cast<int>(count);
    info.characterInfo.resize(count);
    info.lineCount = static_cast<int>(lines_.size());
    info.lineInfo.resize(lines_.size());
    // Mesh entries run parallel to materialFonts_, so an element's material number selects its
    // mesh.
    info.materialCount = static_cast<int>(materialFonts_.size());
    info.meshInfo.resize(materialFonts_.size());
    for (auto& m : info.meshInfo) {
        m.vertices.clear();
        m.uvs0.clear();
        m.colors32.clear();
        m.triangles.clear();
        m.vertexCount = 0;
    }
    info.spriteCount = 0;
    Color base32Color = color();

    float baseline = top;
    for (size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        float m = line.maxSize;
        // Steps from baseline to baseline: the depth of the previous line, the gap, then this
        // line's ascent. With ascender 0.8, descender -0.2, gap 0.1, size 20 and no extra spacing
        // the step is 4 + 2 + 16 = 22.
        if (l > 0)
            baseline -= -f.descender * lines_[l - 1].maxSize + f.lineGap * m + lineSpacing_ / 100.0f * base;
        baseline -= f.ascender * m;
        float lineX = r.x + (r.width - line.width) * horizontal;
        TextLineInfo& li = info.lineInfo[l];
        li.firstCharacterIndex = line.first;
        li.lastCharacterIndex = line.last;
        li.characterCount = line.last - line.first + 1;
        li.width = line.width;
        li.baseline = baseline;
        li.ascender = baseline + f.ascender * m;
        li.descender = baseline + f.descender * m;
        for (int i = line.first; i <= line.last; ++i) {
            const Element& e = elements_[static_cast<size_t>(i)];
            TextCharacterInfo& ci = info.characterInfo[static_cast<size_t>(i)];
            const TextFont& ef = FontOf(e);
            float size = PointSize(e, base);
            float x0 = lineX + e.x;
            // The quad's width leaves out character spacing, so spacing moves the next glyph
            // without stretching this one.
            float glyph = e.sprite ? size : ef.Advance(e.ch) * size + ((e.style & 1) ? 0.05f * size : 0.0f);
            ci.character = e.ch;
            ci.index = e.sourceIndex;
            ci.elementType = e.sprite ? TextElementType::Sprite : TextElementType::Character;
            ci.isVisible = e.sprite || !ef.IsWhitespace(e.ch);
            ci.materialReferenceIndex = e.material;
            ci.lineNumber = static_cast<int>(l);
            ci.pointSize = size;
            ci.origin = x0;
            ci.xAdvance = x0 + e.advance;
            ci.baseLine = baseline;
            ci.ascender = baseline + ef.ascender * size;
            ci.descender = baseline + ef.descender * size;
            ci.bottomLeft = {x0, ci.descender, 0};
            ci.topLeft = {x0, ci.ascender, 0};
            ci.topRight = {x0 + glyph, ci.ascender, 0};
            ci.bottomRight = {x0 + glyph, ci.descender, 0};
            Color32 c = e.hasColor ? e.color : Color32(base32Color);
            // A colour tag replaces the component's colour but is still faded by its alpha.
            // Without a tag c.a already holds that alpha, so it isn't multiplied in twice.
            float a = (static_cast<float>(c.a) / 255.0f) * (e.hasColor ? base32Color.a : 1.0f) * e.alpha;
            c.a = Color32(Color{0, 0, 0, a}).a;
            // Sprites keep their own colours and take only the alpha.
            if (e.sprite) c = Color32(255, 255, 255, c.a);
            ci.color = c;
            ci.bold = e.style & 1;
            ci.italic = e.style & 2;
            ci.underline = e.style & 4;
            ci.strikethrough = e.style & 8;
            TextMeshInfo& mesh = info.meshInfo[static_cast<size_t>(e.material)];
            // An invisible character gets the index where the next quad will start, so isVisible
            // has to be checked before using it.
            ci.vertexIndex = mesh.vertexCount;
            if (!ci.isVisible) continue;
            Vector2 uvMin{0, 0}, uvMax{1, 1};
            if (e.sprite) {
                ++info.spriteCount;
                // Cells form an 8 by 8 grid counted from the top left, with v running upwards.
                // Index 10 is column 2, row 1, so uvMin is (0.25, 0.75); index 64 wraps round to
                // cell 0.
                int cell = e.spriteIndex % 64;
                uvMin = {static_cast<float>(cell % 8) / 8.0f, 1.0f - static_cast<float>(cell / 8 + 1) / 8.0f};
                uvMax = {uvMin.x + 0.125f, uvMin.y + 0.125f};
            } else {
                ef.GlyphUV(e.ch, uvMin, uvMax);
            }
            int vi = mesh.vertexCount;
            // Corner order is bottom left, top left, top right, bottom right; the UVs and the two
            // triangles rely on it.
            mesh.vertices.push_back(ci.bottomLeft);
            mesh.vertices.push_back(ci.topLeft);
            mesh.vertices.push_back(ci.topRight);
            mesh.vertices.push_back(ci.bottomRight);
            mesh.uvs0.push_back({uvMin.x, uvMin.y});
            mesh.uvs0.push_back({uvMin.x, uvMax.y});
            mesh.uvs0.push_back({uvMax.x, uvMax.y});
            mesh.uvs0.push_back({uvMax.x, uvMin.y});
            for (int k = 0; k < 4; ++k) mesh.colors32.push_back(c);
            for (int k : {0, 1, 2, 2, 3, 0}) mesh.triangles.push_back(vi + k);
            mesh.vertexCount += 4;
        }
    }
    info.linkCount = static_cast<int>(linkIds_.size());
    info.linkInfo.resize(linkIds_.size());
    for (size_t k = 0; k < linkIds_.size(); ++k) {
        TextLinkInfo& link = info.linkInfo[k];
        link.linkId = linkIds_[k];
        // A link without text keeps -1, which FindIntersectingLink skips.
        link.linkTextfirstCharacterIndex = -1;
        link.linkTextLength = 0;
    }
    for (size_t i = 0; i < count; ++i) {
        int k = elements_[i].link;
        if (k < 0) continue;
        TextLinkInfo& link = info.linkInfo[static_cast<size_t>(k)];
        // Only one link is open at a time in Parse, so its characters are consecutive, and a first
        // index with a length describes them all.
        if (link.linkTextfirstCharacterIndex < 0) link.linkTextfirstCharacterIndex = static_cast<int>(i);
        ++link.linkTextLength;
    }
    UpdateVertexData(All);
    havePropertiesChanged_ = false;
    // Raised last, so handlers see complete character data and meshes.
    TextChanged().Raise(this);
}

// Copies the working arrays into the meshes for the chosen attributes. Code that edits the arrays
// in textInfo_ has to call this for the change to reach a mesh. Triangles go with the position
// flag.
void Text::UpdateVertexData(int attributes) {
    for (auto& m : textInfo_.meshInfo) {
        if (attributes & Position) {
            m.mesh.vertices.assign(m.vertices.begin(), m.vertices.end());
            m.mesh.triangles.assign(m.triangles.begin(), m.triangles.end());
        }
        if (attributes & Colors32) m.mesh.colors32.assign(m.colors32.begin(), m.colors32.end());
        if (attributes & Uv0) m.mesh.uv.assign(m.uvs0.begin(), m.uvs0.end());
        m.mesh.RecalculateBounds();
    }
}

// The text without its tags, with one '*' per sprite, so its code points match the indices of
// characterInfo.
std::string Text::GetParsedText() const {
    if (!parsed_) Parse();
    std::string out;
    for (const auto& e : elements_) {
        if (e.sprite)
            out += '*';
        else
            EncodeUtf8(e.ch, out);
    }
    return out;
}

int Text::FindIntersectingLink(Vector2 screenPoint, const Camera*) {
    RectTransform* rt = rectTransform();
    if (!rt) return -1;
    // The boxes tested below come from the last build, so pending changes have to be built first.
    if (IsVerticesDirty()) Rebuild();
    Vector3 local = rt->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    for (int k = 0; k < textInfo_.linkCount; ++k) {
        const TextLinkInfo& link = textInfo_.linkInfo[static_cast<size_t>(k)];
        // Testing each character's box keeps a link that wraps over several lines from reacting in
        // the empty space beside it.
        for (int i = link.linkTextfirstCharacterIndex;
             i >= 0 && i < link.linkTextfirstCharacterIndex + link.linkTextLength; ++i) {
            const TextCharacterInfo& ci = textInfo_.characterInfo[static_cast<size_t>(i)];
            if (local.x >= ci.bottomLeft.x && local.x <= ci.topRight.x && local.y >= ci.bottomLeft.y &&
                local.y <= ci.topRight.y)
                return k;
        }
    }
    return -1;
}

}  // namespace engine
