/*
 * Keeps the playing state and clock of one clip and its one-shots, and mirrors each change to the
 * output by voice id when there is an output. Play and PlayOneShot both go through StartVoice,
 * which lists the source with the AudioSystem; Advance then moves the clocks and decides when
 * sounds are over. The source never asks the output how far it is, so the state runs the same with
 * or without one.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
float ClampVolume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}
} // namespace

IAudioOutput* AudioSource::Output() const {
    const AudioSystem* system = GetWorld().FindSystem<AudioSystem>();
    return system ? system->Output() : nullptr;
}

VoiceId AudioSource::StartVoice(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    AudioSystem& system = GetWorld().GetSystem<AudioSystem>();
    system.Track(*this);
    // An id is taken even without an output, so callers need no separate case for it.
    const VoiceId voice = system.NextVoiceId();
    if (IAudioOutput* output = system.Output()) {
        clip->Samples(); // a clip still to be rendered is rendered here, on the game thread, not in the output's mixing
        output->StartVoice({voice, clip, volume, loop, 0});
    }
    return voice;
}

void AudioSource::StopVoice(VoiceId voice) {
    if (IAudioOutput* output = Output()) {
        output->StopVoice(voice);
    }
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (_playing) {
        StopVoice(_voice);
        _playing = false;
    }
    // One-shots outlive a change of clip, so while some are held the pause has to stay in force
    // for them.
    if (_oneShots.empty()) {
        _paused = false; // nothing left to hold
    }
    _time = 0;
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // Stored before the output is looked up, so the volume also holds for sounds started later.
    _volume = ClampVolume(volume);
    IAudioOutput* output = Output();
    if (!output) {
        return;
    }
    if (_playing) {
        output->SetVoiceVolume(_voice, _volume);
    }
    for (const OneShot& shot : _oneShots) {
        // Worked out from the stored scale each time, so repeated changes do not add up: volume
        // 0.5 with scale 0.4 gives 0.2.
        output->SetVoiceVolume(shot.Voice, _volume * shot.VolumeScale);
    }
}

void AudioSource::Play() {
    if (!_clip) {
        Log::Warning("Audio source on '" + GetGameObject().GetName() + "': no clip to play");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("Audio source on '" + GetGameObject().GetName() + "': cannot play '" + _clip->Name() +
                     "' while inactive");
        return;
    }
    if (_playing) {
        StopVoice(_voice);
    }
    if (_paused) {
        // Held one-shots resume too, since one flag covers the whole source. Left set, it would
        // make Advance return early and the new clip's time stay at 0.
        UnPause();
    }
    _playing = true;
    _time = 0;
    _voice = StartVoice(_clip, _volume, _loop);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("Audio source on '" + GetGameObject().GetName() + "': no clip given to play once");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("Audio source on '" + GetGameObject().GetName() + "': cannot play '" + clip->Name() +
                     "' while inactive");
        return;
    }
    const float scale = ClampVolume(volumeScale);
    const VoiceId voice = StartVoice(clip, _volume * scale, false);
    _oneShots.push_back({voice, clip->Length(), 0, scale});
    if (_paused) {
        UnPause(); // a new sound is meant to be heard
    }
}

void AudioSource::Pause() {
    // With nothing playing the flag stays false, so IsPaused does not report a pause that holds no
    // sound.
    if (_paused || !HasSomethingToPlay()) {
        return;
    }
    _paused = true;
    if (IAudioOutput* output = Output()) {
        if (_playing) {
            output->SetVoicePaused(_voice, true);
        }
        for (const OneShot& shot : _oneShots) {
            output->SetVoicePaused(shot.Voice, true);
        }
    }
}

void AudioSource::UnPause() {
    if (!_paused) {
        return;
    }
    _paused = false;
    if (IAudioOutput* output = Output()) {
        if (_playing) {
            output->SetVoicePaused(_voice, false);
        }
        for (const OneShot& shot : _oneShots) {
            output->SetVoicePaused(shot.Voice, false);
        }
    }
}

void AudioSource::Stop() {
    // The output is told first, while _playing and _oneShots still say which voices are ours; the
    // state below is reset even without an output.
    if (IAudioOutput* output = Output()) {
        if (_playing) {
            output->StopVoice(_voice);
        }
        for (const OneShot& shot : _oneShots) {
            output->StopVoice(shot.Voice);
        }
    }
    _oneShots.clear();
    _playing = false;
    _paused = false;
    _time = 0;
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Advance(double seconds) {
    if (_paused) {
        return;
    }
    // Each one-shot's clock moves inside the test: at 0.99 s of a 1 s clip, a step of 0.02 s
    // reaches 1.01 and removes it. No stop is sent, as these voices do not loop and run out in the
    // mixer by themselves.
    std::erase_if(_oneShots, [seconds](OneShot& shot) { return (shot.Time += seconds) >= shot.Length; });
    if (!_playing) {
        return;
    }
    _time += seconds;
    // _clip is set whenever _playing is: Play refuses to start without one, and SetClip clears
    // _playing before swapping it.
    const double length = _clip->Length();
    if (_time < length) {
        return;
    }
    // A 2 s loop at 2.01 s goes on from 0.01. A clip of length 0 ends below instead, because fmod
    // by 0 would turn the time into NaN.
    if (_loop && length > 0) {
        _time = std::fmod(_time, length);
        return;
    }
    // Cuts off the overshoot, so Time divided by the clip's length is exactly 1 for a clip that
    // has finished.
    _time = length;
    _playing = false;
    StopVoice(_voice); // the output has most likely ended it already
}

} // namespace Engine
