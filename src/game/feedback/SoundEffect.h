#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/pool/BasePoolObject.h"
#include "core/pool/ICreationCallbackReceiver.h"
#include "core/routines/Routine.h"
#include "engine/core/Object.h"

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine

namespace Game::Entities {

// A one-shot sound player of the "sfx" pool: plays one clip on the audio source of its object and goes back to its
// pool once the clip has played to its end. It checks every COMPLETION_CHECK_SECONDS of real time, so a frozen game
// (the tutorial stops game time) still gets its players back.
class SoundEffect final : public PoolSystem::BasePoolObject<SoundEffect>, public PoolSystem::ICreationCallbackReceiver {
public:
    static constexpr std::string_view TEMPLATE_ID = "sfx";
    static constexpr float COMPLETION_CHECK_SECONDS = 0.1f;

    SoundEffect() : BasePoolObject(std::string(TEMPLATE_ID)) {}

    // Finds the audio source on its object.
    void OnCreated() override;
    // Back in the pool however it got there (a level change returns every pooled object): the watch ends with it.
    void OnRecycled() override;

    // Plays the clip from its start and watches for its end. A clip of no length is over at once.
    void Play(std::shared_ptr<const Engine::AudioClip> audioClip);
    void Pause();
    bool IsPlaying() const;
    // Ends the watch and returns the player to its pool.
    void OnComplete();

    const std::shared_ptr<const Engine::AudioClip>& Clip() const { return _audioClip; }

protected:
    void OnDestroy() override;

private:
    static RoutineSystem::Routine WatchCompletion(Engine::Handle<SoundEffect> effect);
    // Played to the end, or stopped by anything but a pause.
    bool HasFinished() const;
    std::string RoutineKey() const;
    void StopWatching();

    Engine::Handle<Engine::AudioSource> _audioSource;
    std::shared_ptr<const Engine::AudioClip> _audioClip;
    bool _watching = false; // the completion routine runs
};

} // namespace Game::Entities
