#pragma once

namespace Engine {

// The kinds of vibration the game asks for.
enum class HapticKind { MediumImpact, HeavyImpact, Success };

const char* HapticKindName(HapticKind kind); // "MediumImpact", "HeavyImpact", "Success"

// The platform's vibration motor. How each kind feels is the back end's business; where there is nothing to vibrate
// the operations do nothing. Back ends: NullHaptics (the default), RecordingHaptics (tests), and the front end's
// game-controller rumble. Main thread only.
class Haptics {
public:
    virtual ~Haptics() = default;

    virtual void MediumImpact() = 0;
    virtual void HeavyImpact() = 0;
    virtual void Success() = 0; // a success notification: a level won
    void Play(HapticKind kind);

    // The process's back end; a do-nothing one until the front end installs another. Not owned: whoever installs a
    // back end puts nullptr back (the do-nothing one) before it goes.
    static Haptics& Current();
    static void SetCurrent(Haptics* haptics);
};

// Vibrates nothing.
class NullHaptics final : public Haptics {
public:
    void MediumImpact() override {}
    void HeavyImpact() override {}
    void Success() override {}
};

} // namespace Engine
