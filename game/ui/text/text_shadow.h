#pragma once
#include <array>
#include <memory>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/vertex_helper.h"

// A soft glow or shadow behind a label, painted from the label's own glyph quads: each glyph is
// drawn fadeSteps times, growing from a small copy to the full glyph in faint layers that add up.
class TextShadow : public engine::Graphic {
public:
    // Divides the colour: higher is fainter.
    float softness = 1;
    // How far each layer reaches towards the glyph's bottom-left and top-right corners.
    engine::Vector2 bottomLeftStretch{1, 1};
    engine::Vector2 topRightStretch{1, 1};
    // Layers per glyph.
    int fadeSteps = 3;

    engine::Text* text() const { return Text.Get(); }
    void SetText(engine::Text* value);

    std::shared_ptr<engine::Texture2D> mainTexture() const override;

    static void AddQuad(engine::VertexHelper& vh, engine::Vector2 corner1, engine::Vector2 corner2,
                        engine::Vector2 uvCorner1, engine::Vector2 uvCorner2, engine::Color32 color);
    static void AddQuad(engine::VertexHelper& vh, engine::Vector2 corner1, engine::Vector2 corner2,
                        engine::Vector2 uvCorner1, engine::Vector2 uvCorner2,
                        const std::array<engine::Color32, 4>& colors);

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;
    void OnRectTransformDimensionsChange() override;

private:
    engine::Ref<engine::Text> Text;
};
