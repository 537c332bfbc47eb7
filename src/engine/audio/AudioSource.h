#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioOutput.h"
#include "engine/core/Component.h"

namespace Engine {

// Plays a clip on its scene object, and one-shot clips over it. The source keeps the playback position itself,
// advancing it by real (unscaled) frame time in the animation step (AudioSystem), as a sound card plays on whatever the
// game's time scale; a clip that does not loop stops at its end. What it plays also goes to the world's audio output
// when there is one (the front end's mixer); headless there is none and the position only keeps time.
//
// Deactivating the object, or disabling the source, stops everything it plays.
class AudioSource final : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<const AudioClip> clip) : _clip(std::move(clip)) {}

    // Changing the clip stops the one playing.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    float Volume() const { return _volume; }
    void SetVolume(float volume); // clamped to [0, 1]; applies to what is playing too
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; } // takes effect at the next Play

    // The clip from its start (also when it was playing or paused). Without a clip, or while the object is inactive,
    // it is reported and nothing plays.
    void Play();
    // Plays clip once over whatever plays, at Volume() x volumeScale; leaves Clip() and Time() alone.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    void Pause();   // holds the clip and the one-shots where they are
    void UnPause(); // goes on from there
    void Stop();    // ends the clip and the one-shots; the position goes back to 0

    // The clip or a one-shot is playing and not paused.
    bool IsPlaying() const { return (_playing || !_oneShots.empty()) && !_paused; }
    bool IsPaused() const { return _paused; }
    // Seconds into the clip. Once a clip has played to its end this stays at the clip's length until it is played
    // again or stopped, so position / length reaching 1 tells that it finished.
    double Time() const { return _time; }

protected:
    void OnDisable() override;

private:
    friend class AudioSystem;

    struct OneShot {
        VoiceId Voice;
        double Length;
        double Time;
        float VolumeScale;
    };

    void Advance(double seconds);
    bool HasSomethingToPlay() const { return _playing || !_oneShots.empty(); }
    IAudioOutput* Output() const;
    VoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop);
    void StopVoice(VoiceId voice);

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    double _time = 0;
    VoiceId _voice = 0; // the clip's voice at the output
    std::vector<OneShot> _oneShots;
    bool _tracked = false; // listed by the world's AudioSystem
};

} // namespace Engine
