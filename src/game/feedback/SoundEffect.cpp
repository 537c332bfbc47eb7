/*
 * Runs one pooled sound player from start to return: Play hands a clip to the audio source and
 * starts a routine that polls until the clip is over, then OnComplete gives the player back to its
 * pool. The _watching flag and the routine key, built from the instance id, tie these steps
 * together. Recycling, destruction and a new Play end the running watch through them.
 */
#include "game/feedback/SoundEffect.h"

#include <utility>

#include "core/routines/RoutineController.h"
#include "core/routines/Waits.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace Game::Entities {

void SoundEffect::OnCreated() {
    _audioSource = GetComponent<Engine::AudioSource>();
}

void SoundEffect::OnRecycled() {
    BasePoolObject::OnRecycled();
    StopWatching();
}

void SoundEffect::OnDestroy() {
    StopWatching();
}

std::string SoundEffect::RoutineKey() const {
    return "SoundEffect_" + std::to_string(GetInstanceID());
}

// The flag makes repeat calls harmless: recycling a player and then destroying it stops its
// routine once.
void SoundEffect::StopWatching() {
    if (_watching) {
        _watching = false;
        RoutineSystem::RoutineController::StopRoutine(RoutineKey());
    }
}

void SoundEffect::Play(std::shared_ptr<const Engine::AudioClip> audioClip) {
    _audioClip = std::move(audioClip);
    if (!_audioSource) {
        _audioSource = GetComponent<Engine::AudioSource>();
    }
    if (Engine::AudioSource* source = _audioSource.Get()) {
        source->SetClip(_audioClip);
        source->Play();
    }
    // A replay ends the earlier watch first, since both run under the same key.
    StopWatching();
    _watching = true;
    RoutineSystem::RoutineController::StartRoutine(RoutineKey(), WatchCompletion(this));
}

void SoundEffect::Pause() {
    if (Engine::AudioSource* source = _audioSource.Get()) {
        source->Pause();
    }
}

bool SoundEffect::IsPlaying() const {
    const Engine::AudioSource* source = _audioSource.Get();
    return source && source->IsPlaying();
}

bool SoundEffect::HasFinished() const {
    const Engine::AudioSource* source = _audioSource.Get();
    // The negated comparison also catches a length that is not a number, so the division below has
    // a positive divisor.
    if (!source || !_audioClip || !(_audioClip->Length() > 0)) {
        return true;
    }
    if (source->Time() / _audioClip->Length() >= 1) {
        return true;
    }
    return !source->IsPlaying() && !source->IsPaused();
}

RoutineSystem::Routine SoundEffect::WatchCompletion(Engine::Handle<SoundEffect> effect) {
    while (true) {
        // Resolved again after each wait, because the player can be destroyed or recycled while
        // the routine sleeps.
        SoundEffect* self = effect.Get();
        if (!self || !self->_watching) {
            co_return;
        }
        if (self->HasFinished()) {
            self->OnComplete();
            co_return;
        }
        co_await RoutineSystem::WaitForSecondsRealtime(COMPLETION_CHECK_SECONDS);
    }
}

void SoundEffect::OnComplete() {
    // The routine is forgotten before the recycle, whose OnRecycled would otherwise stop the routine running this.
    _watching = false;
    RoutineSystem::RoutineController::StopRoutine(RoutineKey());
    if (GetPool()) {
        Recycle();
    }
}

} // namespace Game::Entities
