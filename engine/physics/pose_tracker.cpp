#include "engine/physics/pose_tracker.h"

#include <algorithm>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

const Transform* ParentOf(const Transform* t) {
    const GameObject* parent = t->gameObject()->parent();
    return parent ? parent->transform() : nullptr;
}

static_assert(sizeof(Vector3) == 12 && sizeof(Quaternion) == 16);

uint64_t Word(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Two words at once (one vector register where the target has them).
using Pair16 = uint64_t __attribute__((vector_size(16)));
Pair16 Pair(const char* p) {
    Pair16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

// Where the local pose starts in a transform's bytes, and whether its three fields lie back to
// back (40 bytes of floats): then the tracker copies and compares them as one block.
PoseTracker::PoseLayout PoseTracker::LayoutOf(const Transform* t) {
    const char* base = reinterpret_cast<const char*>(t);
    const char* position = reinterpret_cast<const char*>(&t->localPosition_);
    bool packed =
        reinterpret_cast<const char*>(&t->localRotation_) == position + sizeof(Vector3) &&
        reinterpret_cast<const char*>(&t->localScale_) == position + sizeof(Vector3) + sizeof(Quaternion);
    return {position - base, packed};
}

PoseTracker::PoseTracker() {
    nodes_.reserve(256);
    changes_.reserve(256);
    changed_.reserve(64);
}

PoseTracker::~PoseTracker() = default;

const char* PoseTracker::PoseBytes(const Transform* t) const {
    return reinterpret_cast<const char*>(t) + poseOffset_;
}

bool PoseTracker::SamePose(const Transform* t, const LocalPose& pose) const {
    // Bitwise, so a NaN written by game code reads as unchanged rather than as a move every step.
    if (packed_) return std::memcmp(PoseBytes(t), &pose, sizeof(LocalPose)) == 0;
    return std::memcmp(&t->localPosition_, &pose.position, sizeof(Vector3)) == 0 &&
           std::memcmp(&t->localRotation_, &pose.rotation, sizeof(Quaternion)) == 0 &&
           std::memcmp(&t->localScale_, &pose.scale, sizeof(Vector3)) == 0;
}

void PoseTracker::TakePose(const Transform* t, LocalPose& pose) const {
    if (packed_)
        std::memcpy(&pose, PoseBytes(t), sizeof(LocalPose));
    else
        pose = {t->localPosition_, t->localRotation_, t->localScale_};
}

void PoseTracker::Take(Node& node) {
    TakePose(node.transform, node.pose);
    node.parentObject = node.object->parent();
    node.layer = node.object->layer;
}

int PoseTracker::NewNode(const Transform* transform, int parent) {
    if (poseOffset_ < 0) {
        PoseLayout layout = LayoutOf(transform);
        poseOffset_ = layout.offset;
        packed_ = layout.packed;
    }
    int id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<int>(nodes_.size());
        nodes_.emplace_back();
        changes_.push_back(0);
        chainChanges_.push_back(0);
        chainScan_.push_back(0);
        refs_.push_back(0);
        keep_.emplace_back();
    }
    const auto i = static_cast<size_t>(id);
    Node& node = nodes_[i];
    node.transform = transform;
    node.object = transform->gameObject();
    node.parent = parent;
    Take(node);
    changes_[i] = 0;
    chainScan_[i] = 0;
    refs_[i] = 0;
    keep_[i] = transform->WeakSelf().lock();
    index_.emplace(transform, id);
    return id;
}

int PoseTracker::Track(const Transform* transform) {
    chain_.clear();
    for (const Transform* t = transform; t; t = ParentOf(t)) chain_.push_back(t);
    int parent = -1;
    for (size_t k = chain_.size(); k-- > 0;) {
        auto it = index_.find(chain_[k]);
        int id;
        if (it == index_.end()) {
            id = NewNode(chain_[k], parent);
        } else {
            id = it->second;
            // Re-parented since it was recorded and not scanned yet.
            if (nodes_[static_cast<size_t>(id)].parent != parent) stale_ = true;
        }
        parent = id;
    }
    for (int n = parent; n >= 0; n = nodes_[static_cast<size_t>(n)].parent) ++refs_[static_cast<size_t>(n)];
    return parent;
}

void PoseTracker::Release(int leaf) {
    for (int n = leaf; n >= 0;) {
        const auto i = static_cast<size_t>(n);
        int parent = nodes_[i].parent;
        if (--refs_[i] == 0) {
            auto it = index_.find(nodes_[i].transform);
            if (it != index_.end() && it->second == n) index_.erase(it);
            nodes_[i] = Node{};
            changes_[i] = 0;
            chainScan_[i] = 0;
            keep_[i].reset();
            free_.push_back(n);
        }
        n = parent;
    }
}

void PoseTracker::Clear() {
    nodes_.clear();
    changes_.clear();
    chainChanges_.clear();
    chainScan_.clear();
    refs_.clear();
    keep_.clear();
    free_.clear();
    changed_.clear();
    index_.clear();
    stale_ = false;
}

void PoseTracker::Scan(bool structure) {
    if (++scan_ == 0) {  // wrapped: no node may look answered for this scan
        std::fill(chainScan_.begin(), chainScan_.end(), 0u);
        scan_ = 1;
    }
    if (packed_)
        ScanNodes<true>(structure);
    else
        ScanNodes<false>(structure);
}

template <bool packed>
void PoseTracker::ScanNodes(bool structure) {
    changed_.clear();
    const Node* nodes = nodes_.data();
    const size_t count = nodes_.size();
    const ptrdiff_t offset = poseOffset_;
    for (size_t i = 0; i < count; ++i) {
        const Node& node = nodes[i];
        const Transform* t = node.transform;
        if (!t) continue;
        // Every record every step, so the common answer ("same") takes one branch: the pose's
        // bits and the destroyed flag folded together.
        uint64_t diff = t->IsDestroyed();
        if constexpr (packed) {
            const char* now = reinterpret_cast<const char*>(t) + offset;
            const char* then = reinterpret_cast<const char*>(&node.pose);
            Pair16 x = (Pair(now) ^ Pair(then)) | (Pair(now + 16) ^ Pair(then + 16));
            diff |= x[0] | x[1] | (Word(now + 32) ^ Word(then + 32));
        } else {
            diff |= !SamePose(t, node.pose);
        }
        if (!diff && !structure) continue;
        uint8_t change;
        if (t->IsDestroyed()) {
            change = kMoved | kStructure;
        } else {
            // The object's parent and layer sit on another cache line: read when asked, or when
            // the pose moved.
            const bool moved = diff != 0;
            const GameObject* object = node.object;
            const bool reparented = object->parent() != node.parentObject;
            const bool relayered = object->layer != node.layer;
            if (!(moved | reparented | relayered)) continue;
            change = (moved ? kMoved : 0) | (reparented ? kMoved | kStructure : 0) | (relayered ? kLayer : 0);
        }
        changes_[i] = change;
        changed_.push_back(static_cast<int>(i));
        if (change & kStructure) stale_ = true;
    }
}

// Moves and structure changes of a node and its parents in the last scan. Chains share their
// upper nodes, so each node's answer is kept for the rest of the scan's queries.
uint8_t PoseTracker::ChainChanges(int node) const {
    if (node < 0) return 0;
    const auto i = static_cast<size_t>(node);
    if (chainScan_[i] == scan_) return chainChanges_[i];
    const uint8_t change = (changes_[i] & (kMoved | kStructure)) | ChainChanges(nodes_[i].parent);
    chainScan_[i] = scan_;
    chainChanges_[i] = change;
    return change;
}

void PoseTracker::Commit() {
    for (int n : changed_) {
        const auto i = static_cast<size_t>(n);
        if (nodes_[i].transform && !(changes_[i] & kStructure)) Take(nodes_[i]);
        changes_[i] = 0;
    }
    changed_.clear();
}

void PoseTracker::Retake(int leaf) {
    Node& node = nodes_[static_cast<size_t>(leaf)];
    TakePose(node.transform, node.pose);
}

}  // namespace engine
