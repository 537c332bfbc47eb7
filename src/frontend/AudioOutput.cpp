/*
 * Opens an SDL audio device and feeds it from a mixer that an attached world's audio system plays
 * into. The constructor settles the format, builds the mixer to match and only then starts the
 * device, whose callback, Fill, pulls samples from it. Attach and Detach connect one world at a
 * time, with a WorldLink listener clearing _world when that world goes.
 */
#include "frontend/AudioOutput.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Frontend {

AudioOutput::AudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Engine::Log::Warning(std::string("Frontend: no audio (") + SDL_GetError() + "); the game runs silent");
        // Built even without a device, because Mixer() dereferences it unconditionally.
        _mixer = std::make_unique<Engine::AudioMixer>(RATE, CHANNELS);
        return;
    }
    _audioStarted = true;
    SDL_AudioSpec wanted{};
    wanted.freq = RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = CHANNELS;
    wanted.samples = BUFFER_FRAMES;
    wanted.callback = &AudioOutput::Fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // The rate and channel count may be the device's own; the sample format SDL converts for us.
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (_device == 0) {
        Engine::Log::Warning(std::string("Frontend: no audio device (") + SDL_GetError() + "); the game runs silent");
        _mixer = std::make_unique<Engine::AudioMixer>(RATE, CHANNELS);
        return;
    }
    // The device starts paused, so the callback cannot run before the mixer exists.
    _mixer = std::make_unique<Engine::AudioMixer>(obtained.freq, obtained.channels);
    SDL_PauseAudioDevice(_device, 0);
}

AudioOutput::~AudioOutput() {
    // Comes first so that the world's audio system lets go of the mixer before it is destroyed.
    Detach();
    if (_device != 0) {
        SDL_CloseAudioDevice(_device); // no Mix call runs past this
    }
    if (_audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioOutput::Attach(Engine::World& world) {
    Detach();
    if (!IsOpen()) {
        return;
    }
    _world = &world;
    // Without this, a later Detach would reach into a world that no longer exists.
    _link = world.GetSystem<WorldLink>().Listen([this] { _world = nullptr; });
    world.GetSystem<Engine::AudioSystem>().SetOutput(_mixer.get());
}

void AudioOutput::Detach() {
    if (!_world) {
        return;
    }
    if (auto* audio = _world->FindSystem<Engine::AudioSystem>()) {
        audio->SetOutput(nullptr);
    }
    if (auto* link = _world->FindSystem<WorldLink>()) {
        link->Forget(_link);
    }
    _world = nullptr;
}

void AudioOutput::SetPaused(bool paused) {
    if (_device != 0) {
        SDL_PauseAudioDevice(_device, paused ? 1 : 0);
    }
}

void AudioOutput::Fill(void* self, Uint8* stream, int bytes) {
    auto* output = static_cast<AudioOutput*>(self);
    const size_t channels = static_cast<size_t>(output->_mixer->Channels());
    // A frame is one float per channel: 8192 bytes in stereo make 8192 / (4 * 2) = 1024 frames.
    const size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * channels);
    output->_mixer->Mix(reinterpret_cast<float*>(stream), frames);
}

} // namespace Frontend
