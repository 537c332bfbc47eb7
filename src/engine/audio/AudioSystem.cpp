/*
 * Advances the listed audio sources once per frame and swaps the output they send voices to. Track
 * flags a source as it lists it, so it is listed once; Tick, run by a world hook, advances the
 * live ones and then drops the rest. The hook captures this object's address, so the destructor
 * has to remove it.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace Engine {

bool AudioSystem::IsLive(const AudioSource* source) {
    return source && source->HasSomethingToPlay() && source->IsActiveAndEnabled() &&
           !source->GetGameObject().IsMarkedForDestroy();
}

AudioSystem::AudioSystem(World& world)
    : _world(world), _hook(world.AddHook(
                         FramePhase::Animation, [this] { Tick(); }, HOOK_ORDER)) {}

AudioSystem::~AudioSystem() {
    _world.RemoveHook(_hook);
}

void AudioSystem::SetOutput(IAudioOutput* output) {
    if (output == _output) {
        return;
    }
    // Only the voices are stopped; the sources keep their playing state and stay listed.
    if (_output) {
        for (const Handle<AudioSource>& handle : _sources) {
            if (const AudioSource* source = handle.Get()) {
                if (source->_playing) {
                    _output->StopVoice(source->_voice);
                }
                for (const AudioSource::OneShot& shot : source->_oneShots) {
                    _output->StopVoice(shot.Voice);
                }
            }
        }
    }
    _output = output;
}

void AudioSystem::Track(AudioSource& source) {
    if (!source._tracked) {
        source._tracked = true;
        _sources.emplace_back(&source);
    }
}

void AudioSystem::Tick() {
    const double seconds = _world.GetTime().UnscaledDeltaTime();
    const size_t count = _sources.size(); // sources started during this pass move from the next frame
    // A source started here is appended by Track, which may move the vector's storage, so the walk
    // uses indexes.
    for (size_t i = 0; i < count; ++i) {
        AudioSource* source = _sources[i].Get();
        if (IsLive(source)) {
            source->Advance(seconds);
        }
    }
    std::erase_if(_sources, [](const Handle<AudioSource>& handle) {
        AudioSource* source = handle.Get();
        if (IsLive(source)) {
            return false;
        }
        if (source) {
            // Clearing the flag lets Track list the source again later.
            source->_tracked = false;
        }
        return true;
    });
}

} // namespace Engine
