#pragma once

#include <string>
#include <vector>

namespace Engine {

// A named point of a clip at which the animator tells its listeners something happened ("OnHitEvent" at the moment a
// pick strikes). Receivers switch on the name.
struct AnimationEvent {
    std::string Name;
    float NormalizedTime = 0; // 0 = the clip's start, 1 = its end
};

// One animation as the animator sees it: a length, whether it loops, and events at fixed points. There are no poses;
// the front end draws objects from their transforms, so a clip is timing only.
class AnimationClip {
public:
    // A length that is not a positive number of seconds is reported and replaced by one second.
    AnimationClip(std::string name, float lengthSeconds, bool loop = true);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; } // seconds at speed 1
    bool IsLooping() const { return _loop; }

    // Events stay sorted by time; events at the same time keep the order they were added in. A time outside the clip
    // is reported and moved to the nearer end.
    AnimationClip& AddEvent(std::string name, float normalizedTime);
    AnimationClip& AddEventAtSeconds(std::string name, float seconds);
    const std::vector<AnimationEvent>& Events() const { return _events; }

private:
    std::string _name;
    float _length;
    bool _loop;
    std::vector<AnimationEvent> _events;
};

} // namespace Engine
