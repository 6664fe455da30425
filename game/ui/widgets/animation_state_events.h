/*
 * Maps a state's key to a pair of configured events and invokes the one for entering or leaving.
 * Both calls look the key up in the same list, and an unknown key does nothing.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui_event.h"

// Runs configured callbacks when an animation state carrying a key is entered or left.
class AnimationStateEvents : public engine::Component {
public:
    struct StateData {
        std::string data;
        engine::UIEvent<> enterStateEvent;
        engine::UIEvent<> exitStateEvent;
    };
    std::vector<StateData> stateDataList;

    void OnEnterState(const std::string& data) {
        if (auto* entry = Find(data)) entry->enterStateEvent.Invoke();
    }
    void OnExitState(const std::string& data) {
        if (auto* entry = Find(data)) entry->exitStateEvent.Invoke();
    }

private:
    // The first entry with the key wins, so a later duplicate is never invoked.
    StateData* Find(const std::string& data) {
        for (auto& entry : stateDataList)
            if (entry.data == data) return &entry;
        return nullptr;
    }
};
