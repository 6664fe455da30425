/*
 * Brings a group of labels to one font size, measured first and assigned afterwards with fitting
 * switched off.
 */
#include "game/ui/text/font_auto_size_matcher.h"

#include <algorithm>

float FontAutoSizeMatcher::GetFontSize(engine::Text& label) {
    // The forced update does the fitting, so the size is read only after it.
    label.SetEnableAutoSizing(true);
    label.ForceMeshUpdate();
    label.SetEnableAutoSizing(false);
    return label.fontSize();
}

void FontAutoSizeMatcher::MatchFontSizes() {
    // Also the upper limit when measuring the group: fitted sizes 40, 28 and 36 give 28.
    float size = maxFontSize;
    if (engine::Text* candidate = lowestFontCandidate.Get()) {
        size = GetFontSize(*candidate);
    } else {
        for (auto& text : texts)
            if (engine::Text* label = text.Get()) size = std::min(size, GetFontSize(*label));
    }
    for (auto& text : texts) {
        if (engine::Text* label = text.Get()) {
            label->SetEnableAutoSizing(false);
            label->SetFontSize(size);
        }
    }
}
