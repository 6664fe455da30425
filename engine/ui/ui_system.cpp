/*
 * Drives the UI once per Input phase and answers which graphics lie under a screen point. An
 * update places root canvases, picks up hierarchy changes, then drains the layout queue before the
 * graphic queue, so geometry is built from settled rectangles. Raycasts rebuild the draw order
 * from the object tree on each call and walk it backwards, topmost first. The queues and scratch
 * vectors are shared members, swapped or cleared rather than reallocated.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
bool Same(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}
// Counts ancestors, so a root object has depth 0.
int Depth(const RectTransform* rect) {
    int depth = 0;
    for (const GameObject* at = rect->gameObject(); at && at->parent(); at = at->parent()) ++depth;
    return depth;
}
}  // namespace

UISystem::UISystem(App& app) : app_(app) {
    app.AddSystem(App::Phase::Input, [this](float, float) { Update(); });
}

UISystem* UISystem::Current() {
    App* app = App::Current();
    return app ? &app->Extension<UISystem>() : nullptr;
}

void UISystem::RegisterRect(RectTransform* rect) {
    rects_.Add(rect);
}
void UISystem::RegisterCanvas(Canvas* canvas) {
    canvases_.Add(canvas);
}
void UISystem::UnregisterCanvas(Canvas* canvas) {
    canvases_.Remove(canvas);
}
void UISystem::RegisterLayoutGroup(LayoutGroup* group) {
    layoutGroups_.Add(group);
}
void UISystem::UnregisterLayoutGroup(LayoutGroup* group) {
    layoutGroups_.Remove(group);
}

void UISystem::Update() {
    // A nested call made while an update is running returns at once, leaving the queues to the
    // outer call.
    if (updating_) return;
    updating_ = true;
    UpdateRootCanvases();
    // Objects moved to another parent outside the rect transform's own calls.
    rects_.ForEach([](RectTransform* rect) {
        if (rect->applied_ && rect->ParentChanged()) rect->Sync();
    });
    layoutGroups_.ForEach([](LayoutGroup* group) {
        // An inactive group keeps its old signature, so a change of children made meanwhile is
        // still noticed once it is active again.
        if (!group->isActiveAndEnabled()) return;
        uint64_t signature = group->ChildrenSignature();
        if (signature == group->childrenSignature_) return;
        // Stored before SetDirty, so the same set of children marks the group dirty once and not
        // on each update.
        group->childrenSignature_ = signature;
        group->SetDirty();
    });
    RebuildLayouts();
    RebuildGraphics();
    updating_ = false;
}

void UISystem::UpdateRootCanvases() {
    canvases_.ForEach([this](Canvas* canvas) {
        if (canvas->isActiveAndEnabled()) PlaceRootCanvas(*canvas);
    });
}

// Sizes the canvas in its own units and scales it back up to cover the screen: 1920 x 1080 at
// scale 1.5 gives a 1280 x 720 rectangle with local scale 1.5. Each setter runs only when the
// value differs, so a settled canvas is not written again every update.
void UISystem::PlaceRootCanvas(Canvas& canvas) {
    if (!canvas.gameObject() || !canvas.isRootCanvas()) return;
    float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
    float scale = canvas.scaleFactorWithoutScaler;
    if (auto* scaler = canvas.GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scale = scaler->ScaleFor(width, height);
    // Written as a negation so that NaN is caught along with zero and negative scales; the value
    // is a divisor below.
    if (!(scale > 0)) scale = 1.0f;
    canvas.scale_ = scale;
    RectTransform* rect = canvas.rectTransform();
    if (!rect) return;
    Vector2 size{width / scale, height / scale};
    if (!Same(rect->pivot(), {0.5f, 0.5f})) rect->SetPivot({0.5f, 0.5f});
    if (!Same(rect->anchorMin(), Vector2::Zero()) || !Same(rect->anchorMax(), Vector2::Zero()) ||
        !Same(rect->sizeDelta(), size))
        rect->SetPlacement(Vector2::Zero(), Vector2::Zero(), size, rect->anchoredPosition());
    // Dividing by the parent's scale cancels it: scale 2 under a parent scaled 0.5 needs a local
    // scale of 4. An axis whose parent scale is zero is divided by 1 instead.
    Vector3 parentScale = rect->parent() ? rect->parent()->lossyScale() : Vector3::One();
    Vector3 wantScale{scale / (parentScale.x != 0 ? parentScale.x : 1),
                      scale / (parentScale.y != 0 ? parentScale.y : 1),
                      scale / (parentScale.z != 0 ? parentScale.z : 1)};
    if (rect->localScale().x != wantScale.x || rect->localScale().y != wantScale.y ||
        rect->localScale().z != wantScale.z)
        rect->SetLocalScale(wantScale);
    Vector3 centre{width / 2, height / 2, 0};
    if (!rect->parent()) {
        if (rect->localRotation() != Quaternion::Identity()) rect->SetLocalRotation(Quaternion::Identity());
        if (!Same(rect->anchoredPosition(), {centre.x, centre.y}) || rect->localPosition().z != 0) {
            const Vector3 local = rect->localPosition();
            rect->SetLocalPosition({local.x, local.y, 0});
            rect->SetAnchoredPosition({centre.x, centre.y});
        }
    } else {
        // Under a parent the canvas is centred by world position, since its anchored position
        // would depend on the parent's rectangle.
        Vector3 at = rect->position();
        if (at.x != centre.x || at.y != centre.y || at.z != centre.z) {
            rect->SetPosition(centre);
            rect->ForceUpdateRectTransforms();
        }
    }
}

void UISystem::QueueLayoutRoot(RectTransform* root) {
    // A root waits in the queue once. During a rebuild the queue has been swapped out, so a root
    // being processed can be queued again for the next pass.
    for (auto& queued : layoutQueue_)
        if (queued == root) return;
    layoutQueue_.emplace_back(root);
}

void UISystem::QueueGraphic(Graphic* graphic) {
    graphicQueue_.emplace_back(graphic);
}

void UISystem::RebuildLayouts() {
    if (layoutQueue_.empty()) return;
    rebuildingLayout_ = true;
    // A pass can change sizes that queue layouts again; a few passes settle them.
    for (int pass = 0; pass < 4 && !layoutQueue_.empty(); ++pass) {
        // Swapping lets rebuilds append to the emptied queue without disturbing the loop over this
        // batch. Whatever is still queued after the fourth pass waits for the next update.
        layoutScratch_.swap(layoutQueue_);
        std::sort(layoutScratch_.begin(), layoutScratch_.end(),
                  [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) {
                      RectTransform* ra = a.Get();
                      RectTransform* rb = b.Get();
                      // References whose object is gone sort first and compare equal to each
                      // other, which keeps the ordering valid for std::sort; the loop below skips
                      // them.
                      if (!ra || !rb) return rb != nullptr && ra == nullptr;
                      // Shallower roots go first, so an outer layout sets its children's sizes
                      // before the inner layouts use them.
                      return Depth(ra) < Depth(rb);
                  });
        for (auto& ref : layoutScratch_)
            if (RectTransform* root = ref.Get()) LayoutRebuilder::Rebuild(root);
        layoutScratch_.clear();
    }
    rebuildingLayout_ = false;
}

void UISystem::RebuildGraphics() {
    for (int pass = 0; pass < 2 && !graphicQueue_.empty(); ++pass) {
        graphicScratch_.swap(graphicQueue_);
        for (auto& ref : graphicScratch_) {
            Graphic* graphic = ref.Get();
            if (!graphic) continue;
            // Cleared before Rebuild, so a change made during the rebuild can queue the graphic
            // again for the second pass. An inactive graphic also leaves the queue here.
            graphic->queued_ = false;
            if (graphic->isActiveAndEnabled()) graphic->Rebuild();
        }
        graphicScratch_.clear();
    }
}

// Walks the tree depth first, parents before children, adding active graphics in hierarchy order.
// The group is an index into groups_, passed by value, so a canvas that opens a new group affects
// its own subtree but not its siblings; -1 means no canvas has been met yet, and graphics there
// are left out.
void UISystem::Collect(GameObject* go, int group, std::vector<UIRaycastHit>& out) {
    if (!go->activeInHierarchy()) return;
    for (auto& c : go->components())
        if (auto* canvas = dynamic_cast<Canvas*>(c.get());
            canvas && canvas->enabled() && !canvas->IsDestroyed()) {
            // A nested canvas without overrideSorting stays in the enclosing group and is sorted
            // with it.
            if (group < 0 || canvas->overrideSorting) {
                groups_.push_back({canvas, canvas->sortingOrder, static_cast<int>(groups_.size())});
                group = static_cast<int>(groups_.size()) - 1;
            }
            break;
        }
    if (group >= 0)
        for (auto& c : go->components())
            if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->isActiveAndEnabled())
                out.push_back({graphic, go, groups_[static_cast<size_t>(group)].canvas, {}, group});
    for (size_t i = 0; i < go->children().size(); ++i) Collect(go->children()[i].get(), group, out);
}

void UISystem::CollectDrawOrder(std::vector<UIRaycastHit>& out) {
    out.clear();
    groups_.clear();
    for (size_t i = 0; i < app_.Roots().size(); ++i) Collect(app_.Roots()[i].get(), -1, out);
    // Groups sort by sortingOrder, then by the order they were found: orders 0, 5, 0 draw as
    // first, third, second. Stability keeps hierarchy order inside a group.
    std::stable_sort(out.begin(), out.end(), [this](const UIRaycastHit& a, const UIRaycastHit& b) {
        const SortGroup& ga = groups_[static_cast<size_t>(a.depth)];
        const SortGroup& gb = groups_[static_cast<size_t>(b.depth)];
        if (ga.sortingOrder != gb.sortingOrder) return ga.sortingOrder < gb.sortingOrder;
        return ga.sequence < gb.sequence;
    });
    // Must follow the sort, because the comparator reads depth as a group index.
    for (size_t i = 0; i < out.size(); ++i) out[i].depth = static_cast<int>(i);
}

void UISystem::RaycastAll(Vector2 screenPoint, std::vector<UIRaycastHit>& out) {
    out.clear();
    CollectDrawOrder(drawScratch_);
    // Testing i before decrementing it lets the unsigned index reach 0 and skips an empty list.
    for (size_t i = drawScratch_.size(); i-- > 0;) {
        UIRaycastHit hit = drawScratch_[i];
        if (!hit.graphic->raycastTarget || !hit.graphic->Raycast(screenPoint)) continue;
        hit.screenPosition = screenPoint;
        out.push_back(hit);
    }
}

// Stops at the topmost graphic that accepts the point; on a miss, hit keeps its previous contents.
bool UISystem::Raycast(Vector2 screenPoint, UIRaycastHit& hit) {
    CollectDrawOrder(drawScratch_);
    for (size_t i = drawScratch_.size(); i-- > 0;) {
        const UIRaycastHit& at = drawScratch_[i];
        if (!at.graphic->raycastTarget || !at.graphic->Raycast(screenPoint)) continue;
        hit = at;
        hit.screenPosition = screenPoint;
        return true;
    }
    return false;
}

}  // namespace engine
