#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class GameObject;
class Object;
class Transform;

// Tells the physics world which of its objects game code moved since the last step, without
// computing world poses: it keeps one record per distinct transform on the way from a collider or
// body up to the root (chains share the records of common parents) with that transform's local
// pose, parent and layer as last seen, and compares them once per step. It holds the transforms
// it watches alive, so a watched parent that was moved away and destroyed reads as a change rather
// than as freed memory.
class PoseTracker {
public:
    static constexpr uint8_t kMoved = 1;      // the transform or a parent changed its local pose
    static constexpr uint8_t kStructure = 2;  // a parent changed or went away: the chains are stale
    static constexpr uint8_t kLayer = 4;      // the object's own layer changed

    PoseTracker();
    ~PoseTracker();

    // Starts following transform and its parents; returns the id of transform's record.
    int Track(const Transform* transform);
    // The chain of leaf loses one user.
    void Release(int leaf);
    void Clear();

    // Compares every record's local pose with the live hierarchy, and with structure also every
    // object's parent and layer (a pose change always checks its own object's).
    void Scan(bool structure);
    // What changed along the chain of leaf in the last scan (the layer only for leaf itself).
    // Asked for every collider every step: the memo of the leaf's parent is looked at here.
    uint8_t Changes(int leaf) const {
        if (changed_.empty()) return 0;
        const auto i = static_cast<size_t>(leaf);
        const int up = nodes_[i].parent;
        if (up < 0) return changes_[i];
        const auto u = static_cast<size_t>(up);
        return changes_[i] | (chainScan_[u] == scan_ ? chainChanges_[u] : ChainChanges(up));
    }
    // Whether the last scan found any change at all.
    bool AnyChange() const { return !changed_.empty(); }
    // True when the chains no longer match the hierarchy; the world then tracks everything afresh.
    bool Stale() const { return stale_; }
    // Takes the poses and layers of the last scan as the new reference.
    void Commit();
    // Takes leaf's own pose again (after the world wrote it).
    void Retake(int leaf);

private:
    struct LocalPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    struct Node {
        const Transform* transform = nullptr;
        const GameObject* object = nullptr;
        const GameObject* parentObject = nullptr;
        int parent = -1;
        int layer = 0;
        LocalPose pose;
    };

    struct PoseLayout {
        ptrdiff_t offset;
        bool packed;
    };
    static PoseLayout LayoutOf(const Transform* t);
    int NewNode(const Transform* transform, int parent);
    const char* PoseBytes(const Transform* t) const;
    bool SamePose(const Transform* t, const LocalPose& pose) const;
    void TakePose(const Transform* t, LocalPose& pose) const;
    void Take(Node& node);
    template <bool packed>
    void ScanNodes(bool structure);
    uint8_t ChainChanges(int node) const;

    std::vector<Node> nodes_;  // scanned every step; a free slot has no transform
    std::vector<uint8_t> changes_;
    // Per node, the chain's changes as worked out for the scan numbered in chainScan_.
    mutable std::vector<uint8_t> chainChanges_;
    mutable std::vector<uint32_t> chainScan_;
    uint32_t scan_ = 0;
    std::vector<int> refs_;
    std::vector<std::shared_ptr<Object>> keep_;
    std::vector<int> free_;
    std::vector<int> changed_;  // nodes with changes in the last scan
    std::vector<const Transform*> chain_;
    std::unordered_map<const Transform*, int> index_;
    ptrdiff_t poseOffset_ = -1;
    bool packed_ = false;
    bool stale_ = false;
};

}  // namespace engine
