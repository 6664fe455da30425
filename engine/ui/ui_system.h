#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "engine/ui/vertex_helper.h"

namespace engine {

class App;
class Canvas;
class GameObject;
class Graphic;
class LayoutGroup;
class RectTransform;

// Weak list of engine objects iterated every frame: a dead entry is dropped when met, a live one is
// read through its raw pointer without locking.
template <class T>
class LiveList {
public:
    void Add(T* object) {
        if (!object) return;
        entries_.push_back({static_cast<Object*>(object)->WeakSelf(), object});
    }
    void Remove(const T* object) {
        for (auto& e : entries_)
            if (e.object == object) e.object = nullptr;
    }
    template <class F>
    void ForEach(F&& f) {
        size_t kept = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (!e.object || e.alive.expired() || static_cast<Object*>(e.object)->IsDestroyed()) continue;
            if (kept != i) entries_[kept] = std::move(e);
            ++kept;
        }
        entries_.resize(kept);
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].object && !entries_[i].alive.expired()) f(entries_[i].object);
    }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Object> alive;
        T* object = nullptr;
    };
    std::vector<Entry> entries_;
};

// One hit of a UI raycast: the graphic under the point and where.
struct UIRaycastHit {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    Canvas* canvas = nullptr;  // the canvas that sorts it
    Vector2 screenPosition;
    int depth = 0;  // place in the draw order; larger is drawn later (on top)
};

// The UI of one app (App::Extension<UISystem>()): places root canvases on the screen, re-reads
// hierarchy changes, runs the layout passes and rebuilds the geometry of changed graphics, once
// at the start of every frame (before pointer input is dispatched) and whenever
// Canvas::ForceUpdateCanvases asks. Also answers in which order graphics are drawn and which one
// is topmost under a point.
class UISystem {
public:
    explicit UISystem(App& app);
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The current app's UI system (made on first use), none without an app.
    static UISystem* Current();

    void Update();
    // Covers the screen with a root canvas (no effect on a nested one).
    void PlaceRootCanvas(Canvas& canvas);
    bool IsRebuildingLayout() const { return rebuildingLayout_; }

    void RegisterRect(RectTransform* rect);
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    void RegisterLayoutGroup(LayoutGroup* group);
    void UnregisterLayoutGroup(LayoutGroup* group);
    // A layout root whose layout is computed again at the next update.
    void QueueLayoutRoot(RectTransform* root);
    void QueueGraphic(Graphic* graphic);

    // Every drawn graphic, bottom first: canvases by sorting order (root canvases and nested ones
    // that override sorting; equal orders keep hierarchy order), within a canvas in hierarchy order.
    void CollectDrawOrder(std::vector<UIRaycastHit>& out);
    // The graphics under a screen point that take raycasts, topmost first.
    void RaycastAll(Vector2 screenPoint, std::vector<UIRaycastHit>& out);
    // The topmost one; false when nothing takes the point.
    bool Raycast(Vector2 screenPoint, UIRaycastHit& hit);

    // Shared scratch for graphics that rebuild their mesh.
    VertexHelper& ScratchVertexHelper() { return scratch_; }

private:
    void UpdateRootCanvases();
    void RebuildLayouts();
    void RebuildGraphics();
    void Collect(GameObject* go, int group, std::vector<UIRaycastHit>& out);

    struct SortGroup {
        Canvas* canvas;
        int sortingOrder;
        int sequence;
    };

    App& app_;
    LiveList<RectTransform> rects_;
    LiveList<Canvas> canvases_;
    LiveList<LayoutGroup> layoutGroups_;
    std::vector<Ref<RectTransform>> layoutQueue_, layoutScratch_;
    std::vector<Ref<Graphic>> graphicQueue_, graphicScratch_;
    std::vector<SortGroup> groups_;
    std::vector<UIRaycastHit> drawScratch_;
    VertexHelper scratch_;
    bool rebuildingLayout_ = false;
    bool updating_ = false;
};

}  // namespace engine
