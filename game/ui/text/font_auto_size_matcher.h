#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

// Lets every label of a group fit its box and then gives all of them the smallest size found, so
// the labels of a group share one size.
class FontAutoSizeMatcher : public engine::Component {
public:
    static constexpr float maxFontSize = 300;

    std::vector<engine::Ref<engine::Text>> texts;
    // When set, its fitted size is the group's, without fitting the others.
    engine::Ref<engine::Text> lowestFontCandidate;

    void MatchFontSizes();
    // The size the label picks when it fits its box.
    static float GetFontSize(engine::Text& label);

protected:
    void Start() override { MatchFontSizes(); }
};
