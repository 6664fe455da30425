#pragma once
#include <memory>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"
#include "engine/ui/mesh.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/vertex_helper.h"

namespace engine {

class Canvas;

// Something drawn on a canvas: a colour, a material and geometry that is rebuilt through a
// VertexHelper when marked dirty (at the next UI update, or at once when the mesh is read).
// A subclass draws its own shape by overriding OnPopulateMesh.
class Graphic : public UIBehaviour {
public:
    Color color() const { return color_; }
    void SetColor(Color value);
    // Takes pointer events (also when fully transparent).
    bool raycastTarget = true;

    // The material set on the graphic, else the shared default one.
    std::shared_ptr<Material> material() const { return material_ ? material_ : defaultMaterial(); }
    void SetMaterial(std::shared_ptr<Material> value);
    virtual std::shared_ptr<Material> defaultMaterial() const;
    static std::shared_ptr<Material> DefaultUIMaterial();
    // The texture drawn with: the material's main texture (none: plain white).
    virtual std::shared_ptr<Texture2D> mainTexture() const { return material()->mainTexture; }

    // The canvas that draws it.
    Canvas* canvas() const;
    // Colour alpha times the alpha of the canvas groups above it.
    float EffectiveAlpha() const;

    void SetAllDirty();
    virtual void SetVerticesDirty();
    void SetMaterialDirty();
    virtual void SetLayoutDirty();
    bool IsVerticesDirty() const { return verticesDirty_; }
    bool IsMaterialDirty() const { return materialDirty_; }

    // Rebuilds what is dirty now.
    void Rebuild();
    // The current geometry (rebuilt first when dirty).
    virtual const Mesh& mesh();

    // True when the screen point is on the graphic's rectangle and nothing above it (a canvas
    // group that lets raycasts through, a mask it lies outside of) stops the hit.
    virtual bool Raycast(Vector2 screenPoint) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    // Fills the geometry; by default one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // Builds mesh_ from the geometry (OnPopulateMesh through a shared VertexHelper).
    virtual void UpdateGeometry();
    virtual void UpdateMaterial() {}
    // Hook for graphics whose geometry depends on state kept outside their setters.
    virtual bool GeometryStale() const { return false; }

    // The geometry was rebuilt outside Rebuild (a forced regeneration).
    void MarkGeometryBuilt() { verticesDirty_ = false; }

    Mesh mesh_;

private:
    friend class UISystem;
    void Queue();

    Color color_ = Color::White();
    std::shared_ptr<Material> material_;
    bool verticesDirty_ = true;
    bool materialDirty_ = true;
    bool queued_ = false;
};

}  // namespace engine
