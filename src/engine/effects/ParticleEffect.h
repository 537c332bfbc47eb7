#pragma once

#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Engine {

// How the front end draws a playing effect: Count particles of Size world units thrown out from the object's position
// at Spread world units per second, pulled down by Gravity, their colour going from StartColor to EndColor over the
// effect's duration. The engine only keeps time; the front end derives each particle from its index, the effect's
// instance id and PlayCount, so a replayed burst looks the same on every machine.
struct ParticleLook {
    Color StartColor = Color::White();
    Color EndColor = {1, 1, 1, 0};
    float Size = 0.1f;
    int Count = 12;
    float Spread = 1;
    float Gravity = 0;
};

// A particle effect: a burst or a looping emitter with a duration. It plays while its object is active and advances
// with the frame's scaled time in the animation step (ParticleEffectSystem). A non-looping effect stops by itself at
// the end of its duration; the stopped listener hears that and every Stop of a playing effect (a pooled effect goes
// back to its pool from there).
//
// Deactivating the object stops a playing effect quietly, without the notification: whoever deactivated it (a pool
// taking the object back) already knows, and must not be told again.
class ParticleEffect final : public Component {
public:
    using StoppedListener = std::function<void(ParticleEffect&)>;

    ParticleEffect() = default;
    explicit ParticleEffect(float durationSeconds, bool loop = false);

    // Starts from the beginning; a playing effect starts over (a new burst for every hit). Does nothing while the
    // object is inactive or the component disabled.
    void Play();
    // Stops a playing effect and tells the listener; does nothing to a stopped one.
    void Stop();
    bool IsPlaying() const { return _playing; }

    float Duration() const { return _duration; }
    void SetDuration(float seconds); // below 0 or NaN counts as 0
    bool IsLooping() const { return _loop; }
    void SetLooping(bool loop) { _loop = loop; }
    // Play every time the object becomes active (an effect that is its object's whole point, such as a pooled burst).
    bool PlayOnEnable() const { return _playOnEnable; }
    void SetPlayOnEnable(bool play) { _playOnEnable = play; }

    float Time() const { return _time; } // seconds into the current cycle; 0 when stopped
    float NormalizedTime() const { return _duration > 0 ? _time / _duration : 0; }
    int PlayCount() const { return _playCount; } // how many times Play started the effect

    const ParticleLook& Look() const { return _look; }
    void SetLook(const ParticleLook& look) { _look = look; }

    // The listener must not outlive what it captures; its owner clears it (an empty function) when it goes.
    void SetStoppedListener(StoppedListener listener) { _stoppedListener = std::move(listener); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleEffectSystem;

    bool Advance(float seconds); // whether it stopped
    void Finish();               // stops and notifies

    float _duration = 1;
    float _time = 0;
    int _playCount = 0;
    bool _loop = false;
    bool _playing = false;
    bool _playOnEnable = false;
    bool _tracked = false; // listed by the world's ParticleEffectSystem
    ParticleLook _look;
    StoppedListener _stoppedListener;
};

} // namespace Engine
