#pragma once
#include <string>
#include <vector>

#include "engine/anim/animation_event.h"

namespace engine {

// A named animation of a given length with timed events. Shared by the controllers that use it.
class AnimationClip {
public:
    std::string name;
    float length = 0;  // seconds
    bool isLooping = false;

    AnimationClip() = default;
    AnimationClip(std::string name_, float length_, bool looping = false)
        : name(std::move(name_)), length(length_), isLooping(looping) {}

    // Events in time order; events of equal time keep the order they were added in.
    const std::vector<AnimationEvent>& events() const { return events_; }
    void AddEvent(AnimationEvent event);
    void SetEvents(std::vector<AnimationEvent> events);

private:
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
