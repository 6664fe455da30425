#pragma once
#include <map>
#include <string>

#include "engine/math/color.h"

namespace engine {

// Per-renderer overrides of material properties: a renderer draws with these in place of its
// material's values, and the shared material stays as it is.
class MaterialPropertyBlock {
public:
    void SetColor(const std::string& property, Color value) { colors_[property] = value; }
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }
    bool HasFloat(const std::string& property) const { return floats_.count(property) > 0; }
    // Clear / 0 when the block does not set the property.
    Color GetColor(const std::string& property) const {
        auto it = colors_.find(property);
        return it == colors_.end() ? Color::Clear() : it->second;
    }
    float GetFloat(const std::string& property) const {
        auto it = floats_.find(property);
        return it == floats_.end() ? 0.0f : it->second;
    }
    bool isEmpty() const { return colors_.empty() && floats_.empty(); }
    void Clear() {
        colors_.clear();
        floats_.clear();
    }

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

}  // namespace engine
