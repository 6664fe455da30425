#pragma once
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The project's table of the 32 object layers and bit masks over them. Layers 0 ("Default"),
// 1 ("TransparentFX"), 2 ("Ignore Raycast"), 4 ("Water") and 5 ("UI") are built in; the game names
// the others once at start-up, as a phone project's settings do.
class LayerMask {
public:
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}  // NOLINT: a mask converts both ways
    constexpr operator int() const { return value; }

    static constexpr int kLayerCount = 32;

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name) {
        if (name.empty()) return -1;
        const auto& names = Names();
        for (int i = 0; i < kLayerCount; ++i)
            if (names[static_cast<size_t>(i)] == name) return i;
        return -1;
    }
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer) {
        if (layer < 0 || layer >= kLayerCount) return {};
        return Names()[static_cast<size_t>(layer)];
    }
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> layerNames) {
        unsigned mask = 0;
        for (auto name : layerNames)
            if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
        return static_cast<int>(mask);
    }
    // Names a layer that is not built in (an empty name clears it); false when refused.
    static bool SetLayerName(int layer, std::string name) {
        if (layer < 0 || layer >= kLayerCount || BuiltIn(layer)) return false;
        Names()[static_cast<size_t>(layer)] = std::move(name);
        return true;
    }
    static constexpr bool Contains(int mask, int layer) {
        return layer >= 0 && layer < kLayerCount && (static_cast<unsigned>(mask) >> layer & 1u) != 0;
    }

private:
    static constexpr bool BuiltIn(int layer) { return layer <= 2 || layer == 4 || layer == 5; }
    static std::array<std::string, kLayerCount>& Names() {
        static std::array<std::string, kLayerCount> names = {"Default", "TransparentFX", "Ignore Raycast",
                                                             "",        "Water",         "UI"};
        return names;
    }
};

}  // namespace engine
