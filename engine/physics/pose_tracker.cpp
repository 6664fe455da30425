/*
 * Keeps reference-counted records that mirror the parent chains of tracked transforms, and turns
 * reported changes into a list of affected leaves. Track creates or shares records from the root
 * down; Release gives the counts back from the leaf up. Collect marks the subtrees of changed
 * transforms, and its result lasts until the next Collect, Done or Clear. The tag given to the
 * watch is the record's index in nodes_, so a changed transform leads straight to its record.
 */
#include "engine/physics/pose_tracker.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

namespace {

Transform* ParentOf(const Transform* t) {
    const GameObject* parent = t->gameObject()->parent();
    return parent ? parent->transform() : nullptr;
}

}  // namespace

PoseTracker::PoseTracker() {
    nodes_.reserve(256);
    moved_.reserve(64);
}

PoseTracker::~PoseTracker() { Clear(); }

int PoseTracker::NewNode(Transform* transform, int parent) {
    int id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<int>(nodes_.size());
        nodes_.emplace_back();
    }
    // Taken only after emplace_back, which may move the records and would leave an earlier
    // reference dangling.
    Node& node = nodes_[static_cast<size_t>(id)];
    node.transform = transform;
    node.parent = parent;
    node.refs = 0;
    node.stamp = 0;
    node.keep = transform->WeakSelf().lock();
    watch_.Follow(transform, id);
    if (parent >= 0) nodes_[static_cast<size_t>(parent)].children.push_back(id);
    return id;
}

// Called when refs drops to zero. A parent also counts the leaves of its children, so its record
// is still in use here and can drop this id.
void PoseTracker::FreeNode(int id) {
    Node& node = nodes_[static_cast<size_t>(id)];
    if (node.parent >= 0) {
        auto& siblings = nodes_[static_cast<size_t>(node.parent)].children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), id));
    }
    watch_.Unfollow(node.transform);
    node.transform = nullptr;
    node.parent = -1;
    node.children.clear();
    node.leafs.clear();
    // Last: the transform may go with it.
    node.keep.reset();
    free_.push_back(id);
}

int PoseTracker::Track(Transform* transform, Leaf leaf) {
    chain_.clear();
    for (Transform* t = transform; t; t = ParentOf(t)) chain_.push_back(t);
    int parent = -1;
    for (size_t k = chain_.size(); k-- > 0;) {
        Transform* t = chain_[k];
        int id;
        if (watch_.Follows(t)) {
            id = TransformWatch::Tag(t);
            // Re-parented since it was recorded and not collected yet.
            if (nodes_[static_cast<size_t>(id)].parent != parent) stale_ = true;
        } else {
            id = NewNode(t, parent);
        }
        parent = id;
    }
    // Counts follow the recorded parents, not chain_, so Release walks the same links back. Two
    // leaves on separate children of one root give the root 2 and each child 1.
    for (int n = parent; n >= 0; n = nodes_[static_cast<size_t>(n)].parent) ++nodes_[static_cast<size_t>(n)].refs;
    nodes_[static_cast<size_t>(parent)].leafs.push_back(leaf);
    return parent;
}

void PoseTracker::Release(int leafNode, Leaf leaf) {
    if (leafNode < 0) return;
    auto& leafs = nodes_[static_cast<size_t>(leafNode)].leafs;
    auto it = std::find_if(leafs.begin(), leafs.end(),
                           [&](const Leaf& l) { return l.collider == leaf.collider && l.body == leaf.body; });
    if (it != leafs.end()) leafs.erase(it);
    for (int n = leafNode; n >= 0;) {
        Node& node = nodes_[static_cast<size_t>(n)];
        // Read before FreeNode, which sets the record's parent to -1 and would end the walk early.
        const int parent = node.parent;
        if (--node.refs == 0) FreeNode(n);
        n = parent;
    }
}

void PoseTracker::Clear() {
    // Unfollowed first, while keep still holds the transforms alive.
    for (Node& node : nodes_)
        if (node.transform) watch_.Unfollow(node.transform);
    nodes_.clear();
    free_.clear();
    moved_.clear();
    watch_.Clear();
    stale_ = false;
}

void PoseTracker::Collect() {
    moved_.clear();
    if (watch_.changed().empty()) return;
    if (++stamp_ == 0) {  // wrapped: no record may look visited in this pass
        for (Node& node : nodes_) node.stamp = 0;
        stamp_ = 1;
    }
    for (Transform* t : watch_.changed()) {
        if (!t) continue;
        if (TransformWatch::Reparented(t)) stale_ = true;
        Mark(TransformWatch::Tag(t));
    }
}

// Every leaf on and below node. A record visited in this pass was marked with all below it.
void PoseTracker::Mark(int id) {
    Node& node = nodes_[static_cast<size_t>(id)];
    // When a parent and its child both changed, whichever is handled second finds the child
    // already stamped, so its leaves are listed once.
    if (node.stamp == stamp_) return;
    node.stamp = stamp_;
    moved_.insert(moved_.end(), node.leafs.begin(), node.leafs.end());
    for (size_t i = 0; i < node.children.size(); ++i) Mark(nodes_[static_cast<size_t>(id)].children[i]);
}

// Leaves stale_ as it is; only Clear resets that.
void PoseTracker::Done() {
    watch_.Clear();
    moved_.clear();
}

}  // namespace engine
