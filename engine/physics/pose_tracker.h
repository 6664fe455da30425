#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/transform.h"

namespace engine {

class Collider;
class Object;
class Rigidbody;

// The transforms on the way from the physics world's colliders and bodies up to the root, one
// record per distinct transform (chains share the records of common parents), with the colliders
// and bodies that stand on each. The transforms report their own changes (TransformWatch), so
// finding what moved costs as much as what moved: each changed transform names the colliders and
// bodies below it. It holds the transforms it follows alive, so a followed parent that was moved
// away and destroyed is still there to be let go.
class PoseTracker {
public:
    // A collider without a body, or a body.
    struct Leaf {
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;
    };

    PoseTracker();
    ~PoseTracker();
    PoseTracker(const PoseTracker&) = delete;
    PoseTracker& operator=(const PoseTracker&) = delete;

    // Starts following transform and its parents for leaf; returns the id of transform's record.
    int Track(Transform* transform, Leaf leaf);
    // Leaf no longer stands on the record it was tracked at.
    void Release(int node, Leaf leaf);
    void Clear();

    // Reads the changes the transforms reported: moved() then lists every leaf on or below a
    // changed transform, once.
    void Collect();
    const std::vector<Leaf>& moved() const { return moved_; }
    // True when a followed transform changed parent (or was replaced): the records no longer match
    // the hierarchy, and the world tracks everything afresh.
    bool Stale() const { return stale_; }
    // Forgets the changes reported so far (after they were dealt with, or when the world itself
    // wrote the poses).
    void Done();

private:
    struct Node {
        Transform* transform = nullptr;
        int parent = -1;
        int refs = 0;
        uint32_t stamp = 0;
        std::vector<int> children;
        std::vector<Leaf> leafs;
        std::shared_ptr<Object> keep;
    };

    int NewNode(Transform* transform, int parent);
    void FreeNode(int node);
    void Mark(int node);

    TransformWatch watch_;
    std::vector<Node> nodes_;  // a free slot has no transform
    std::vector<int> free_;
    std::vector<Leaf> moved_;
    std::vector<Transform*> chain_;
    uint32_t stamp_ = 0;
    bool stale_ = false;
};

}  // namespace engine
