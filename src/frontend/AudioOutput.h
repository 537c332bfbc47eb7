#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "frontend/WorldLink.h"

namespace Engine {
class World;
}

namespace Frontend {

// The speakers: our mixer played through one SDL audio device (32-bit float, SDL converting to what the device
// takes), pulled by SDL's audio thread. Where no device opens (no sound card, no driver) the game runs silent: one
// line says so, and an attached world keeps no output, so its sources only keep time, as headless.
class AudioOutput {
public:
    static constexpr int RATE = 48000;
    static constexpr int CHANNELS = 2;
    static constexpr int BUFFER_FRAMES = 1024; // about 21 ms at 48 kHz

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool IsOpen() const { return _device != 0; }
    Engine::AudioMixer& Mixer() { return *_mixer; }

    // Sends the world's audio sources here (when the device is open). Safe in either order of going: detaching
    // from a world that is gone, or the world going while attached, is fine.
    void Attach(Engine::World& world);
    void Detach();
    // Stops and restarts the device's pulling (a paused game is quiet).
    void SetPaused(bool paused);

    // The device callback: fills bytes with the mixer's float samples.
    static void Fill(void* self, Uint8* stream, int bytes);

private:
    SDL_AudioDeviceID _device = 0;
    bool _audioStarted = false;
    std::unique_ptr<Engine::AudioMixer> _mixer; // outlives the device: the destructor closes the device first
    Engine::World* _world = nullptr;
    WorldLink::Token _link = 0;
};

} // namespace Frontend
