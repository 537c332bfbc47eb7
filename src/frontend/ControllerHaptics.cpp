/*
 * Plays haptic kinds as rumble on one open game controller. OpenFirst picks it at start, and
 * HandleEvent calls it again as controllers come and go, so _controller and _instance change
 * together; Play does nothing while there is none.
 */
#include "frontend/ControllerHaptics.h"

#include <string>

#include "engine/core/Log.h"

namespace Frontend {

ControllerHaptics::ControllerHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Engine::Log::Info(std::string("Frontend: no game controllers (") + SDL_GetError() + "); no rumble");
        return;
    }
    _started = true;
    OpenFirst();
}

ControllerHaptics::~ControllerHaptics() {
    // Only withdraws itself: haptics installed since then stay in place.
    if (&Engine::Haptics::Current() == this) {
        Engine::Haptics::SetCurrent(nullptr);
    }
    if (_controller) {
        SDL_GameControllerClose(_controller);
    }
    if (_started) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void ControllerHaptics::OpenFirst() {
    // Makes repeated calls harmless: a controller already in use is neither replaced nor opened
    // twice.
    if (_controller || !_started) {
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        if (SDL_GameController* controller = SDL_GameControllerOpen(i)) {
            _controller = controller;
            _instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            const char* name = SDL_GameControllerName(controller);
            Engine::Log::Info(std::string("Frontend: rumble on ") + (name ? name : "a game controller"));
            return;
        }
    }
}

bool ControllerHaptics::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        OpenFirst();
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // For a removal, which holds the instance id, whereas for an addition it is a device
        // index; hence the id saved on opening.
        if (_controller && event.cdevice.which == _instance) {
            SDL_GameControllerClose(_controller);
            _controller = nullptr;
            _instance = -1;
            OpenFirst(); // another one may still be plugged in
        }
        return true;
    default:
        return false;
    }
}

void ControllerHaptics::Play(const Rumble& rumble) {
    if (_controller) {
        // A new rumble replaces one still running. The result is ignored, so a controller without
        // motors simply stays still.
        SDL_GameControllerRumble(_controller, rumble.Low, rumble.High, rumble.Milliseconds);
    }
}

} // namespace Frontend
