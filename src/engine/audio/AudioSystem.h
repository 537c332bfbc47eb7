#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/IAudioOutput.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace Engine {

class AudioSource;

// Keeps time for a world's playing audio sources, in the frame's animation step after animators and particles, by the
// frame's real (unscaled) time, and holds the world's audio output. Sources are listed when they start playing and
// leave the list once nothing plays on them, or they are inactive or destroyed.
class AudioSystem final : public WorldSystem {
public:
    static constexpr int HOOK_ORDER = 200;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Where sources send their voices: the front end's mixer, none headless. Not owned; it must stay alive until it is
    // replaced or the world is gone. Voices already on the old output are stopped there; sources playing at the
    // switch stay silent on the new one until they play again.
    void SetOutput(IAudioOutput* output);
    IAudioOutput* Output() const { return _output; }

    VoiceId NextVoiceId() { return ++_lastVoice; }
    size_t TrackedCount() const { return _sources.size(); }

private:
    friend class AudioSource;

    void Track(AudioSource& source);
    void Tick();
    static bool IsLive(const AudioSource* source);

    World& _world;
    HookId _hook;
    IAudioOutput* _output = nullptr;
    VoiceId _lastVoice = 0;
    std::vector<Handle<AudioSource>> _sources;
};

} // namespace Engine
