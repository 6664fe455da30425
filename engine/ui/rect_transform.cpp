/*
 * Turns anchors, pivot, size delta and anchored position into a local position and a rectangle,
 * and keeps them in step with the parent. Setters usually call Adopt, which takes over a position
 * written from outside, then change their values and call Apply. Apply writes the local position,
 * remembers what it wrote and against which parent, and when the rectangle changed notifies the
 * object's behaviours and syncs the children, so a resize travels down the tree. A changed parent
 * is noticed on reading: rect() syncs first when the remembered parent no longer matches.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
Vector2 LerpUnclamped(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
bool Same(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

RectTransform* UIBehaviour::rectTransform() const {
    return RectTransform::Of(transform());
}

RectTransform* RectTransform::Of(Transform* transform) {
    if (!transform) return nullptr;
    // A quick test for the exact type; derived classes fall through to the slower cast.
    if (&typeid(*transform) == &typeid(RectTransform)) return static_cast<RectTransform*>(transform);
    return dynamic_cast<RectTransform*>(transform);
}

const std::vector<RectTransform::Role>& RectTransform::Roles() const {
    GameObject* go = gameObject();
    if (!go) {
        roles_.clear();
        return roles_;
    }
    const auto& components = go->components();
    bool valid = roles_.size() == components.size();
    for (size_t i = 0; valid && i < components.size(); ++i) {
        Component* c = components[i].get();
        // The type is compared as well as the address, because a new component can be allocated
        // where a removed one was.
        valid = roles_[i].component == c && roles_[i].type == &typeid(*c);
    }
    if (valid) return roles_;
    roles_.clear();
    for (const auto& owned : components) {
        Component* c = owned.get();
        Role role;
        role.component = c;
        role.type = &typeid(*c);
        role.element = dynamic_cast<ILayoutElement*>(c);
        role.controller = dynamic_cast<ILayoutController*>(c);
        role.ignorer = dynamic_cast<ILayoutIgnorer*>(c);
        role.behaviour = dynamic_cast<UIBehaviour*>(c);
        role.selfController = dynamic_cast<ILayoutSelfController*>(c) != nullptr;
        role.group = dynamic_cast<ILayoutGroup*>(c) != nullptr;
        roles_.push_back(role);
    }
    return roles_;
}

bool RectTransform::ParentChanged() const {
    GameObject* go = gameObject();
    GameObject* p = go ? go->parent() : nullptr;
    // An id of 0 stands for being placed without a parent.
    if (!p) return parentId_ != 0;
    return p->GetInstanceID() != parentId_ || p->transform() != parentTransform_;
}

// The cached pointer is used only while the parent's identity matches; otherwise the parent is
// looked up afresh, and the cache is left for Apply to update.
RectTransform* RectTransform::parentRect() const {
    if (!ParentChanged()) return parentRect_;
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? Of(p->transform()) : nullptr;
}

Rect RectTransform::CurrentParentRect() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

// The pivot picks a point between the anchors on each axis. In a parent at (-100, -50) sized 200 x
// 100, anchors (0, 0) to (1, 0) and pivot (0.5, 0.5) give (0, -50).
Vector2 RectTransform::ReferencePoint(const Rect& parent) const {
    return parent.Position() + parent.Size() * LerpUnclamped(anchorMin_, anchorMax_, pivot_);
}

// Under the same parent, the rectangle used at the last write is the right base: a newer one would
// turn a parent's resize into an anchored offset.
Rect RectTransform::PlacedInRect() const {
    return ParentChanged() ? CurrentParentRect() : placedIn_;
}

void RectTransform::Adopt() {
    if (!applied_) return;
    // Exact comparison works because these are the very floats Apply wrote, so a difference means
    // another writer moved the object.
    if (localPosition().x == writtenX_ && localPosition().y == writtenY_) return;
    anchoredPosition_ = Vector2{localPosition().x, localPosition().y} - ReferencePoint(PlacedInRect());
}

void RectTransform::Apply() {
    GameObject* go = gameObject();
    if (!go) return;
    Register();
    if (!applied_ || ParentChanged()) {
        GameObject* p = go->parent();
        parentId_ = p ? p->GetInstanceID() : 0;
        parentTransform_ = p ? p->transform() : nullptr;
        parentRect_ = p ? Of(p->transform()) : nullptr;
    }
    placedIn_ = parentRect_ ? parentRect_->rect() : Rect{};

    // A parent width of 200 with anchors 0 to 1 and a size delta of -20 gives 180; without a
    // parent the size is the size delta alone.
    Vector2 size = placedIn_.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    Rect now(Vector2{-pivot_.x * size.x, -pivot_.y * size.y}, size);
    Vector2 local = ReferencePoint(placedIn_) + anchoredPosition_;
    writtenX_ = local.x;
    writtenY_ = local.y;
    SetLocalPosition({local.x, local.y, localPosition().z});
    bool first = !applied_;
    // Set before the children sync, since each child reads this rectangle through rect(), which
    // would start another Sync and recurse while applied_ is false.
    applied_ = true;
    // Children depend on this rectangle and not on its position, so a pure move ends here. The
    // first placement continues to the children but sends no notifications.
    if (!first && Same(now, rect_)) return;
    rect_ = now;
    if (!first) {
        const auto& roles = Roles();
        for (size_t i = 0; i < roles.size(); ++i)
            if (UIBehaviour* ui = roles[i].behaviour; ui && ui->HasAwoken() && !ui->IsDestroyed()) {
                ui->OnRectTransformDimensionsChange();
                if (roles.size() != go->components().size()) break;  // a handler changed the components
            }
    }
    // The child count is read again on each step, as the handlers above or a child's sync may
    // change the hierarchy.
    for (size_t i = 0; i < go->children().size(); ++i)
        if (auto* child = Of(go->children()[i]->transform())) child->Sync();
}

// Without a current UISystem the flag stays false, so the next Apply tries again.
void RectTransform::Register() {
    if (registered_) return;
    if (auto* ui = UISystem::Current()) {
        registered_ = true;
        ui->RegisterRect(this);
    }
}

void RectTransform::Awake() {
    // A setter may already have placed the element before it awoke; the work is then not repeated.
    if (!applied_ || ParentChanged()) Sync();
}

void RectTransform::CopyPoseFrom(const Transform& other) {
    Transform::CopyPoseFrom(other);
    // Keep where the object was: its local position becomes the anchored position.
    anchoredPosition_ = Vector2{localPosition().x, localPosition().y} - ReferencePoint(CurrentParentRect());
    Apply();
}

void RectTransform::ForceUpdateRectTransforms() {
    Sync();
}

Rect RectTransform::rect() const {
    // Reading can therefore move the element and run dimension-change handlers when it was not yet
    // placed or has a new parent.
    if (!applied_ || ParentChanged()) const_cast<RectTransform*>(this)->Sync();
    return rect_;
}

// Gives the value Adopt would store, without storing it, so an outside move is visible at once.
Vector2 RectTransform::anchoredPosition() const {
    if (applied_ && (localPosition().x != writtenX_ || localPosition().y != writtenY_))
        return Vector2{localPosition().x, localPosition().y} - ReferencePoint(PlacedInRect());
    return anchoredPosition_;
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 p = anchoredPosition();
    return {p.x, p.y, localPosition().z};
}

void RectTransform::SetAnchorMin(Vector2 value) {
    // Must come before the anchors change, because an outside position is converted with the
    // anchors it was written under. The other setters that call Adopt rely on the same order.
    Adopt();
    anchorMin_ = value;
    Apply();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    Adopt();
    anchorMax_ = value;
    Apply();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Adopt();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

void RectTransform::SetPivot(Vector2 value) {
    Adopt();
    // The anchored position is kept, so the rectangle shifts: with point anchors and width 100,
    // going from pivot 0.5 to 0 moves the left edge 50 to the right.
    pivot_ = value;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    anchoredPosition_ = value;
    Apply();
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    const Vector3 local = localPosition();
    // Only z is written here; Apply preserves it when it writes x and y.
    SetLocalPosition({local.x, local.y, value.z});
    SetAnchoredPosition({value.x, value.y});
}

void RectTransform::SetSizeDelta(Vector2 value) {
    Adopt();
    sizeDelta_ = value;
    Apply();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}

// Moves the lower-left corner and keeps the upper-right. With position 10, size delta 100 and
// pivot 0.5, the offsets are -40 and 60; setting -20 gives size delta 80 and position 20, so
// offsetMax stays 60.
void RectTransform::SetOffsetMin(Vector2 value) {
    Adopt();
    Vector2 offset = value - (anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_));
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::One() - pivot_);
    Apply();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Adopt();
    Vector2 offset = value - (anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_));
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Adopt();
    int a = static_cast<int>(axis);
    Rect parent = CurrentParentRect();
    // Solves the size formula in Apply for the size delta: size 150 in a parent of 200 with an
    // anchor span of 0.5 needs 50.
    Set(sizeDelta_, a, size - Get(parent.Size(), a) * (Get(anchorMax_, a) - Get(anchorMin_, a)));
    Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Adopt();
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Set(anchorMin_, axis, anchor);
    Set(anchorMax_, axis, anchor);
    Set(sizeDelta_, axis, size);
    float p = Get(pivot_, axis);
    // The position is that of the pivot, measured from the edge. For the right edge, inset 10,
    // size 50 and pivot 0.5 give -35, so the element spans -60 to -10.
    Set(anchoredPosition_, axis, end ? -inset - size * (1.0f - p) : inset + size * p);
    Apply();
}

// Needs no Adopt, as the anchored position is replaced outright; the pivot is left unchanged.
void RectTransform::SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta,
                                 Vector2 anchoredPosition) {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    sizeDelta_ = sizeDelta;
    anchoredPosition_ = anchoredPosition;
    Apply();
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
    Rect r = rect();
    corners[0] = {r.x, r.y, 0};
    corners[1] = {r.x, r.y + r.height, 0};
    corners[2] = {r.x + r.width, r.y + r.height, 0};
    corners[3] = {r.x + r.width, r.y, 0};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    // Comes first because its rect() call may sync the local position that TransformPoint then
    // uses.
    GetLocalCorners(corners);
    for (auto& c : corners) c = TransformPoint(c);
}

}  // namespace engine
