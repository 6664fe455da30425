#pragma once
#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"

namespace engine {

// A picture on a canvas: a sprite drawn over the rectangle (tinted by the colour), optionally only
// a filled share of it.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    // Set directly by asset loaders; the geometry follows at the next rebuild.
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;
    // Points whose sprite alpha is below this do not take pointer events (0: the whole rectangle does).
    float alphaHitTestMinimumThreshold = 0;

    void SetSprite(std::shared_ptr<Sprite> value);
    Type type() const { return type_; }
    void SetType(Type value);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod value);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin value);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value);
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    std::shared_ptr<Texture2D> mainTexture() const override;
    bool Raycast(Vector2 screenPoint) const override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override { return sprite ? sprite->rect.width : 0; }
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override { return sprite ? sprite->rect.height : 0; }
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool GeometryStale() const override {
        return sprite != builtSprite_ || preserveAspect != builtPreserveAspect_;
    }

private:
    Rect DrawingRect() const;
    void UVRect(Vector2& uvMin, Vector2& uvMax) const;

    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    FillOrigin fillOrigin_ = 0;
    bool fillClockwise_ = true;
    std::shared_ptr<Sprite> builtSprite_;
    bool builtPreserveAspect_ = false;
};

}  // namespace engine
