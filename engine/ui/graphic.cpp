/*
 * Collects changes to a drawn UI element as dirty flags and turns them into a mesh and material
 * update later. The setters mark what changed and queue the graphic once with the UI system;
 * Rebuild then handles only the marked parts, and reading the mesh forces that work early.
 * Geometry flows from OnPopulateMesh through a vertex helper into mesh_. Hit testing does not use
 * the mesh: it checks the rectangle, the canvas groups and the masks.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// Exact on every channel, so even the smallest colour change rebuilds the vertices.
bool Exactly(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}  // namespace

void Graphic::SetColor(Color value) {
    if (Exactly(value, color_)) return;
    color_ = value;
    SetVerticesDirty();
}

void Graphic::SetMaterial(std::shared_ptr<Material> value) {
    if (value == material_) return;
    material_ = std::move(value);
    SetMaterialDirty();
}

std::shared_ptr<Material> Graphic::DefaultUIMaterial() {
    static const auto shared = [] {
        auto m = std::make_shared<Material>();
        m->name = "Default UI Material";
        return m;
    }();
    return shared;
}

std::shared_ptr<Material> Graphic::defaultMaterial() const {
    return DefaultUIMaterial();
}

Canvas* Graphic::canvas() const {
    return Canvas::FindEnclosing(gameObject());
}

float Graphic::EffectiveAlpha() const {
    return color_.a * CanvasGroup::AlphaOf(gameObject());
}

void Graphic::Queue() {
    if (queued_) return;
    if (auto* ui = UISystem::Current()) {
        // Set only when there is a UI system to queue with, so a graphic changed before one exists
        // can still be queued by a later change.
        queued_ = true;
        ui->QueueGraphic(this);
    }
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetVerticesDirty() {
    // The flag is set even while inactive, so a read of the mesh still rebuilds it; only the
    // queueing waits, and OnEnable marks everything again.
    verticesDirty_ = true;
    if (isActiveAndEnabled()) Queue();
}

void Graphic::SetMaterialDirty() {
    materialDirty_ = true;
    if (isActiveAndEnabled()) Queue();
}

void Graphic::SetLayoutDirty() {
    if (isActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::Rebuild() {
    if (verticesDirty_ || GeometryStale()) {
        // Cleared before the update, so a change marked during it is kept for the next rebuild.
        verticesDirty_ = false;
        UpdateGeometry();
    }
    if (materialDirty_) {
        materialDirty_ = false;
        UpdateMaterial();
    }
}

const Mesh& Graphic::mesh() {
    if (verticesDirty_ || GeometryStale()) Rebuild();
    return mesh_;
}

void Graphic::UpdateGeometry() {
    UISystem* ui = UISystem::Current();
    VertexHelper local;
    // The UI system's helper is shared between graphics, so it is cleared both before use and
    // after. Without a UI system a local one serves.
    VertexHelper& vh = ui ? ui->ScratchVertexHelper() : local;
    vh.Clear();
    // Without a rectangle nothing is added, and the mesh is filled from an empty helper.
    if (rectTransform()) OnPopulateMesh(vh);
    vh.FillMesh(mesh_);
    vh.Clear();
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    Rect r = rectTransform()->rect();
    Color32 c = color_;
    // Corners run bottom-left, top-left, top-right, bottom-right, and the two triangles share the
    // diagonal from 0 to 2.
    vh.AddVert({r.x, r.y, 0}, c, {0, 0});
    vh.AddVert({r.x, r.y + r.height, 0}, c, {0, 1});
    vh.AddVert({r.x + r.width, r.y + r.height, 0}, c, {1, 1});
    vh.AddVert({r.x + r.width, r.y, 0}, c, {1, 0});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    auto* rt = rectTransform();
    if (!rt) return false;
    // Testing in local space lets a rotated or scaled rectangle be hit by its real shape. Points
    // exactly on an edge count as inside.
    Vector3 local = rt->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    Rect r = rt->rect();
    if (local.x < r.XMin() || local.x > r.XMax() || local.y < r.YMin() || local.y > r.YMax()) return false;
    // The walks up the hierarchy come last, so points outside the rectangle never pay for them.
    if (!CanvasGroup::BlocksRaycasts(gameObject())) return false;
    Rect clip;
    if (RectMask2D::ClipRectOf(gameObject(), clip) &&
        (screenPoint.x < clip.XMin() || screenPoint.x > clip.XMax() || screenPoint.y < clip.YMin() ||
         screenPoint.y > clip.YMax()))
        return false;
    return true;
}

void Graphic::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
    SetAllDirty();
}

void Graphic::OnDisable() {
    // Calls the rebuilder directly because SetLayoutDirty skips graphics that are not active and
    // enabled, and the layout must close the gap this one leaves.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::OnRectTransformDimensionsChange() {
    SetVerticesDirty();
}

}  // namespace engine
