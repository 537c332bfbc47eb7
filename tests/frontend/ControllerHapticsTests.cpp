/*
 * Checks that haptic calls become rumble on a connected game controller and do nothing without
 * one. A virtual SDL controller records each rumble request into a list owned by the test.
 * Controllers are found either when ControllerHaptics is constructed or later through SDL events
 * that Pump passes on, and Install makes the object the engine's current haptics backend.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/haptics/Haptics.h"
#include "frontend/ControllerHaptics.h"

namespace Frontend {

namespace {

struct Felt {
    Uint16 Low;
    Uint16 High;
};

int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    // SDL hands back the userdata pointer from the controller's description, which is the test's
    // list; returning 0 reports success.
    static_cast<std::vector<Felt>*>(userdata)->push_back({low, high});
    return 0;
}

// A game controller that exists only in SDL, with rumble motors that write down what they are asked.
class VirtualController {
public:
    explicit VirtualController(std::vector<Felt>& felt) {
        // SDL counts subsystem starts, so this one is matched by the quit in the destructor and
        // does not disturb other users. The list must outlive the controller, since SDL keeps only
        // its address.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        desc.userdata = &felt;
        desc.Rumble = &RecordRumble;
        _index = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~VirtualController() {
        Unplug();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool Attached() const { return _index >= 0; }
    void Unplug() {
        if (_index >= 0) {
            SDL_JoystickDetachVirtual(_index);
            // Forgetting the index makes a second call harmless, so the destructor can run after a
            // test has already unplugged the pad.
            _index = -1;
        }
    }

private:
    int _index = -1;
};

// Hands every waiting controller event to the haptics, as the shell's pump does.
void Pump(ControllerHaptics& haptics) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        haptics.HandleEvent(event);
    }
}

TEST(ControllerHaptics, WithoutAControllerNothingRumbles) {
    // There is nothing to measure here; the test passes if the calls return without a controller.
    ControllerHaptics haptics;
    EXPECT_FALSE(haptics.HasController());
    haptics.MediumImpact();
    haptics.HeavyImpact();
    haptics.Success();
}

TEST(ControllerHaptics, EachKindRumblesThePluggedInController) {
    std::vector<Felt> felt;
    // Plugged in before the haptics exist, and no events are pumped, so the constructor has to
    // find it by itself.
    VirtualController pad(felt);
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    ControllerHaptics haptics;
    ASSERT_TRUE(haptics.HasController());
    haptics.Install();
    Engine::Haptics::Current().Play(Engine::HapticKind::MediumImpact);
    Engine::Haptics::Current().Play(Engine::HapticKind::HeavyImpact);
    Engine::Haptics::Current().Play(Engine::HapticKind::Success);
    ASSERT_EQ(felt.size(), 3u);
    EXPECT_EQ(felt[0].Low, ControllerHaptics::MEDIUM.Low);
    EXPECT_EQ(felt[0].High, ControllerHaptics::MEDIUM.High);
    EXPECT_EQ(felt[1].Low, ControllerHaptics::HEAVY.Low);
    EXPECT_EQ(felt[2].High, ControllerHaptics::SUCCESS.High);
}

TEST(ControllerHaptics, FollowsControllersPluggedInAndOut) {
    std::vector<Felt> felt;
    // Held for the whole test, so the subsystem keeps running when the pad gives up its own start.
    // The inner block ends the haptics before the matching quit.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    {
        ControllerHaptics haptics;
        EXPECT_FALSE(haptics.HasController());
        {
            VirtualController pad(felt);
            ASSERT_TRUE(pad.Attached());
            Pump(haptics);
            EXPECT_TRUE(haptics.HasController());
            haptics.MediumImpact();
            pad.Unplug();
            Pump(haptics);
            EXPECT_FALSE(haptics.HasController());
        }
        haptics.MediumImpact(); // gone: nothing
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Only the impact between plugging in and unplugging was felt.
    EXPECT_EQ(felt.size(), 1u);
}

TEST(ControllerHaptics, GoingPutsTheDoNothingBackendBack) {
    {
        ControllerHaptics haptics;
        haptics.Install();
        EXPECT_EQ(&Engine::Haptics::Current(), &haptics);
    }
    // The cast gives null for any other type, so this also shows that the destroyed object is no
    // longer the current backend.
    EXPECT_NE(dynamic_cast<Engine::NullHaptics*>(&Engine::Haptics::Current()), nullptr);
}

} // namespace

} // namespace Frontend
