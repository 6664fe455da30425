/*
 * Turns a sprite into a textured quad or, for a filled image, a partial quad or a radial fan, and
 * tests pointer hits against the sprite's alpha. The setters drop equal values and otherwise only
 * mark the graphic dirty; the vertices are written later by OnPopulateMesh. Drawing and the alpha
 * test both go through DrawingRect, so they agree on where an aspect-fitted sprite lies.
 * OnPopulateMesh also records the sprite and aspect flag it built from, which GeometryStale
 * compares to notice direct writes to those public fields.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> value) {
    if (value == sprite) return;
    sprite = std::move(value);
    // The texture comes from the sprite too, so marking the vertices alone would not be enough.
    SetAllDirty();
}

void Image::SetType(Type value) {
    if (value == type_) return;
    type_ = value;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod value) {
    if (value == fillMethod_) return;
    fillMethod_ = value;
    SetVerticesDirty();
}

void Image::SetFillAmount(float value) {
    // Clamping comes before the comparison, so setting 1.5 on a full image counts as no change.
    value = Mathf::Clamp01(value);
    if (value == fillAmount_) return;
    fillAmount_ = value;
    SetVerticesDirty();
}

void Image::SetFillOrigin(FillOrigin value) {
    if (value == fillOrigin_) return;
    fillOrigin_ = value;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool value) {
    if (value == fillClockwise_) return;
    fillClockwise_ = value;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!sprite || !rt) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->rect.width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->rect.height);
}

std::shared_ptr<Texture2D> Image::mainTexture() const {
    if (sprite && sprite->texture) return sprite->texture;
    return Graphic::mainTexture();
}

// With preserveAspect, one side shrinks to the sprite's ratio and the pivot decides how the slack
// is split. A square sprite in a 200 by 100 rectangle with pivot 0.5 gets w = 100 and x moves by
// 50. Empty sizes return early, which keeps the divisions below valid.
Rect Image::DrawingRect() const {
    Rect r = rectTransform()->rect();
    if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || r.width <= 0 ||
        r.height <= 0)
        return r;
    float spriteRatio = sprite->rect.width / sprite->rect.height;
    float rectRatio = r.width / r.height;
    Vector2 pivot = rectTransform()->pivot();
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

// Expresses the sprite's pixel rectangle as fractions of its texture: x 64 and width 64 in a
// texture 256 wide give u from 0.25 to 0.5. Without a usable texture the full 0 to 1 range stands.
void Image::UVRect(Vector2& uvMin, Vector2& uvMax) const {
    uvMin = {0, 0};
    uvMax = {1, 1};
    if (!sprite || !sprite->texture || sprite->texture->width <= 0 || sprite->texture->height <= 0) return;
    float w = static_cast<float>(sprite->texture->width), h = static_cast<float>(sprite->texture->height);
    uvMin = {sprite->rect.x / w, sprite->rect.y / h};
    uvMax = {(sprite->rect.x + sprite->rect.width) / w, (sprite->rect.y + sprite->rect.height) / h};
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    builtSprite_ = sprite;
    builtPreserveAspect_ = preserveAspect;
    Rect r = DrawingRect();
    Vector2 uvMin, uvMax;
    UVRect(uvMin, uvMax);
    Color32 c = color();
    auto vertexAt = [&](float fx, float fy) {
        vh.AddVert({r.x + r.width * fx, r.y + r.height * fy, 0}, c,
                   {uvMin.x + (uvMax.x - uvMin.x) * fx, uvMin.y + (uvMax.y - uvMin.y) * fy});
    };
    // Corners are fractions of the drawing rectangle, and vertexAt applies the same fractions to
    // the UVs. A partial fill therefore crops the picture instead of squashing it.
    auto quad = [&](float x0, float y0, float x1, float y1) {
        int start = vh.currentVertCount();
        vertexAt(x0, y0);
        vertexAt(x0, y1);
        vertexAt(x1, y1);
        vertexAt(x1, y0);
        vh.AddTriangle(start, start + 1, start + 2);
        vh.AddTriangle(start + 2, start + 3, start);
    };
    if (type_ != Type::Filled) {
        quad(0, 0, 1, 1);
        return;
    }
    float f = fillAmount_;
    if (f <= 0) return;
    if (fillMethod_ == FillMethod::Horizontal) {
        if (fillOrigin_ == 1)
            quad(1 - f, 0, 1, 1);
        else
            quad(0, 0, f, 1);
        return;
    }
    if (fillMethod_ == FillMethod::Vertical) {
        if (fillOrigin_ == 1)
            quad(0, 1 - f, 1, 1);
        else
            quad(0, 0, 1, f);
        return;
    }
    // Radial: a fan from the centre, starting at the origin's edge midpoint.
    const float startAngles[] = {-90.0f, 0.0f, 90.0f, 180.0f};
    float start = startAngles[Mathf::Clamp(fillOrigin_, 0, 3)] * Mathf::Deg2Rad;
    // Angles grow counterclockwise with y pointing up, so a clockwise fill needs a negative sweep.
    float sweep = f * 2.0f * Mathf::PI * (fillClockwise_ ? -1.0f : 1.0f);
    // One segment per 1/32 of a turn, rounded up: a fill of 0.25 takes 8.
    int steps = Mathf::Max(1, Mathf::CeilToInt(f * 32.0f));
    int centre = vh.currentVertCount();
    vertexAt(0.5f, 0.5f);
    for (int i = 0; i <= steps; ++i) {
        float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        float dx = std::cos(a), dy = std::sin(a);
        // At 45 degrees both components are about 0.707, so k is about 0.707 and the point lands
        // on the corner (1, 1). The larger component is never near zero, so the division holds.
        float k = 0.5f / Mathf::Max(Mathf::Abs(dx), Mathf::Abs(dy));  // onto the square's border
        vertexAt(0.5f + dx * k, 0.5f + dy * k);
        // Rim vertex i has index centre + 1 + i, so this joins the centre to rim vertices i - 1
        // and i.
        if (i > 0) vh.AddTriangle(centre, centre + i, centre + i + 1);
    }
}

bool Image::Raycast(Vector2 screenPoint) const {
    if (!Graphic::Raycast(screenPoint)) return false;
    // Without a threshold or pixel data to read, the base class's answer stands.
    if (alphaHitTestMinimumThreshold <= 0 || !sprite || !sprite->texture || sprite->texture->rgba.empty())
        return true;
    auto* rt = rectTransform();
    Vector3 local = rt->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    Rect r = DrawingRect();
    if (r.width <= 0 || r.height <= 0) return false;
    float fx = (local.x - r.x) / r.width, fy = (local.y - r.y) / r.height;
    if (fx < 0 || fx > 1 || fy < 0 || fy > 1) return false;
    const Texture2D& t = *sprite->texture;
    // The clamp matters at the far edge, where fx = 1 can give a column one past the last.
    int px = Mathf::Clamp(static_cast<int>(sprite->rect.x + fx * sprite->rect.width), 0, t.width - 1);
    int py = Mathf::Clamp(static_cast<int>(sprite->rect.y + fy * sprite->rect.height), 0, t.height - 1);
    // Rows are stored from the top.
    size_t at =
        (static_cast<size_t>(t.height - 1 - py) * static_cast<size_t>(t.width) + static_cast<size_t>(px)) *
            4 +
        3;
    return at < t.rgba.size() && t.rgba[at] / 255.0f >= alphaHitTestMinimumThreshold;
}

}  // namespace engine
