/*
 * Connects the small handles that callers hold with the tweens themselves. A link stores only a
 * slot and a generation; each call looks the core up again, so the link keeps no pointer that
 * could go stale, and a killed tween simply gives null. Queries then answer false or 0, and
 * settings and commands do nothing. The fluent calls in the header end in the Configure and Run
 * functions here, which is why the header can leave TweenCore undefined.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/detail/TweenCore.h"

namespace Engine {

bool TweenId::operator==(const TweenId& other) const {
    // The variant compares which kind it holds before the value, so the number 1 and the text "1"
    // differ, while two ids of none are equal.
    return _value == other._value;
}

} // namespace Engine

namespace Engine::detail {

TweenLink::TweenLink(TweenCore* core) {
    // A null core leaves both numbers at 0, as in a default-made link, which finds no tween.
    if (core) {
        _slot = core->Slot();
        _generation = core->Generation();
    }
}

TweenCore* TweenLink::Core() const {
    return LookupTween(_slot, _generation);
}

bool TweenLink::IsActive() const {
    return Core() != nullptr;
}

bool TweenLink::IsPlaying() const {
    const TweenCore* core = Core();
    return core && core->IsPlaying();
}

bool TweenLink::IsComplete() const {
    const TweenCore* core = Core();
    return core && core->IsComplete();
}

float TweenLink::Duration() const {
    const TweenCore* core = Core();
    return core ? static_cast<float>(core->Duration()) : 0.0f;
}

float TweenLink::Elapsed() const {
    const TweenCore* core = Core();
    return core ? static_cast<float>(core->Elapsed()) : 0.0f;
}

int TweenLink::CompletedLoops() const {
    const TweenCore* core = Core();
    return core ? core->CompletedLoops() : 0;
}

void TweenLink::Kill(bool complete) const {
    if (TweenCore* core = Core()) {
        core->Kill(complete);
    }
}

void TweenLink::ConfigureEase(Ease ease, std::optional<float> overshootOrAmplitude, std::optional<float> period) const {
    if (TweenCore* core = Core()) {
        // A number the caller left out stays absent, so the core can tell it from a given 0.
        core->SetEase(ease, overshootOrAmplitude, period);
    }
}

void TweenLink::ConfigureLoops(int loops, LoopType type) const {
    if (TweenCore* core = Core()) {
        core->SetLoops(loops, type);
    }
}

void TweenLink::ConfigureDelay(float seconds) const {
    if (TweenCore* core = Core()) {
        core->SetDelay(seconds);
    }
}

void TweenLink::Configure(Flag flag, bool on) const {
    TweenCore* core = Core();
    if (!core) {
        return;
    }
    // There is no default case: a new flag needs its own case here, or setting it does nothing.
    switch (flag) {
    case Flag::Relative:
        core->SetRelative(on);
        break;
    case Flag::SpeedBased:
        core->SetSpeedBased(on);
        break;
    case Flag::Unscaled:
        core->SetUnscaled(on);
        break;
    case Flag::AutoKill:
        core->SetAutoKill(on);
        break;
    }
}

// The id is copied here rather than moved in the caller: g++ 12 flags the inlined variant move as possibly
// uninitialised under the sanitizer build.
void TweenLink::ConfigureId(const TweenId& id) const {
    if (TweenCore* core = Core()) {
        core->SetId(id);
    }
}

void TweenLink::ConfigureTarget(Object* target) const {
    if (TweenCore* core = Core()) {
        core->SetTarget(target);
    }
}

void TweenLink::ConfigureCallback(Event event, TweenCallback callback) const {
    if (TweenCore* core = Core()) {
        // Assigned, not added: an event holds one callback, and setting another replaces it.
        core->Callback(event) = std::move(callback);
    }
}

void TweenLink::Run(Command command) const {
    TweenCore* core = Core();
    if (!core) {
        return;
    }
    switch (command) {
    case Command::Play:
        core->Play();
        break;
    case Command::Pause:
        core->Pause();
        break;
    case Command::Restart:
        core->Restart();
        break;
    }
}

} // namespace Engine::detail
