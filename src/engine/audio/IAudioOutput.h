#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace Engine {

using VoiceId = uint64_t; // unique within a world; 0 is never a voice

// One clip being played, as a source hands it to the output.
struct AudioVoice {
    VoiceId Id = 0;
    std::shared_ptr<const AudioClip> Clip;
    float Volume = 1; // 0 to 1
    bool Loop = false;
    double StartSeconds = 0; // where in the clip playback starts
};

// Where audio sources send what they play: the front end's mixer, drained by its audio device. Headless worlds have
// none, and sources only keep time. Called on the game thread; an output that renders on another thread locks for
// itself. A voice ends by itself at the end of a clip that does not loop; calls naming a voice that has ended, or one
// the output never saw, are ignored.
class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;

    virtual void StartVoice(AudioVoice voice) = 0;
    virtual void StopVoice(VoiceId id) = 0;
    virtual void SetVoicePaused(VoiceId id, bool paused) = 0;
    virtual void SetVoiceVolume(VoiceId id, float volume) = 0;
};

} // namespace Engine
