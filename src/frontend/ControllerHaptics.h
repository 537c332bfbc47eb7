#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/haptics/Haptics.h"

namespace Frontend {

// Haptics through a game controller's rumble motors: the first controller plugged in (at start or later) rumbles;
// with none there, every kind does nothing. Keeps SDL's game-controller subsystem initialised for its life.
// Install makes it the process's haptics; it puts the do-nothing back when it goes.
class ControllerHaptics final : public Engine::Haptics {
public:
    struct Rumble {
        uint16_t Low;  // the heavy, slow motor
        uint16_t High; // the light, quick one
        uint32_t Milliseconds;
    };
    static constexpr Rumble MEDIUM{0x5000, 0x9000, 60};
    static constexpr Rumble HEAVY{0xC000, 0xFFFF, 110};
    static constexpr Rumble SUCCESS{0x3000, 0xB000, 180};

    ControllerHaptics();
    ~ControllerHaptics() override;
    ControllerHaptics(const ControllerHaptics&) = delete;
    ControllerHaptics& operator=(const ControllerHaptics&) = delete;

    void Install() { Engine::Haptics::SetCurrent(this); }

    // Follows controllers being plugged in and out; true for controller events.
    bool HandleEvent(const SDL_Event& event);
    bool HasController() const { return _controller != nullptr; }

    void MediumImpact() override { Play(MEDIUM); }
    void HeavyImpact() override { Play(HEAVY); }
    void Success() override { Play(SUCCESS); }

private:
    void OpenFirst();
    void Play(const Rumble& rumble);

    bool _started = false;
    SDL_GameController* _controller = nullptr;
    SDL_JoystickID _instance = -1;
};

} // namespace Frontend
