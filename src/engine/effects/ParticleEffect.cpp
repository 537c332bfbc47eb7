/*
 * Keeps one effect's clock. Play rewinds it and lists the effect with the world's
 * ParticleEffectSystem, whose tick calls Advance until the duration is used up. Stop and the end
 * of a one-shot both go through Finish, which notifies the listener; OnDisable clears the same
 * state without it.
 */
#include "engine/effects/ParticleEffect.h"

#include <cmath>
#include <utility>

#include "engine/core/World.h"
#include "engine/effects/ParticleEffectSystem.h"

namespace Engine {

ParticleEffect::ParticleEffect(float durationSeconds, bool loop) : _loop(loop) {
    SetDuration(durationSeconds);
}

void ParticleEffect::SetDuration(float seconds) {
    _duration = seconds > 0 && std::isfinite(seconds) ? seconds : 0;
}

void ParticleEffect::Play() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    _playing = true;
    _time = 0;
    ++_playCount;
    GetWorld().GetSystem<ParticleEffectSystem>().Track(*this);
}

void ParticleEffect::Stop() {
    if (_playing) {
        Finish();
    }
}

void ParticleEffect::Finish() {
    // Cleared before the listener runs, so a Play from inside it is not undone.
    _playing = false;
    _time = 0;
    if (_stoppedListener) {
        const StoppedListener listener = _stoppedListener; // may replace itself while it runs
        listener(*this);
    }
}

void ParticleEffect::OnEnable() {
    if (_playOnEnable) {
        Play();
    }
}

void ParticleEffect::OnDisable() {
    _playing = false;
    _time = 0;
}

bool ParticleEffect::Advance(float seconds) {
    _time += seconds;
    if (_time < _duration) {
        return false;
    }
    if (!_loop) {
        Finish();
        return true;
    }
    if (_duration > 0) {
        // Carries the overshoot into the next cycle: with duration 1, a time of 1.25 continues at
        // 0.25.
        _time = std::fmod(_time, _duration);
    } else {
        _time = 0;
    }
    return false;
}

} // namespace Engine
