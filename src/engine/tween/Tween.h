#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "engine/tween/Ease.h"

namespace Engine {

class Object;
class Sequence;
class TweenManager;

namespace detail {
class TweenCore;
}

// How a tween with more than one loop plays the later ones (the numbers are level data).
enum class LoopType : int {
    Restart = 0,     // every loop starts again from the start value
    Yoyo = 1,        // every other loop plays backwards, from the end value to the start value
    Incremental = 2, // every loop carries on from where the last one ended, adding (end - start) once more
};

// A tween's id, for killing groups of tweens at once: none, an integer (scene objects' instance ids) or a text.
// An integer id never equals a text id.
class TweenId {
public:
    TweenId() = default;
    TweenId(int id) : _value(id) {}
    TweenId(std::string id) : _value(std::move(id)) {}
    TweenId(const char* id) : _value(std::string(id)) {}

    bool IsNone() const { return _value.index() == 0; }
    bool operator==(const TweenId& other) const;

private:
    std::variant<std::monostate, int, std::string> _value;
};

using TweenCallback = std::function<void()>;

namespace detail {

enum class TweenFlag { Relative, SpeedBased, Unscaled, AutoKill };
enum class TweenEvent { Start, Update, StepComplete, Complete };
enum class TweenCommand { Play, Pause, Restart };

// The checked link behind Tween and Sequence: a slot and a generation in the process-wide tween table. A link to a
// tween that was killed, or whose world is gone, reads as inactive and every call on it does nothing.
class TweenLink {
public:
    bool IsActive() const;   // not killed; a finished tween kept with SetAutoKill(false) stays active
    bool IsPlaying() const;  // active, not paused and not finished
    bool IsComplete() const; // active and finished (only seen with SetAutoKill(false))
    explicit operator bool() const { return IsActive(); }

    // Seconds of one loop (a sequence: its whole length). A speed-based tween knows it once it has started.
    float Duration() const;
    // Seconds played since the delay ended, all loops counted.
    float Elapsed() const;
    int CompletedLoops() const;

    // Stops the tween for good; with complete, first jumps it to its end state (for an endless one, the end of the
    // current loop), running its update, step-complete and complete callbacks. Safe from inside any tween callback.
    void Kill(bool complete = false) const;

    bool operator==(const TweenLink&) const = default;

protected:
    using Flag = TweenFlag;
    using Event = TweenEvent;
    using Command = TweenCommand;

    TweenLink() = default;
    explicit TweenLink(TweenCore* core);

    TweenCore* Core() const; // none once killed

    void ConfigureEase(Ease ease, std::optional<float> overshootOrAmplitude, std::optional<float> period) const;
    void ConfigureLoops(int loops, LoopType type) const;
    void ConfigureDelay(float seconds) const;
    void Configure(Flag flag, bool on) const;
    void ConfigureId(const TweenId& id) const;
    void ConfigureTarget(Object* target) const;
    void ConfigureCallback(Event event, TweenCallback callback) const;
    void Run(Command command) const;

private:
    uint32_t _slot = 0;
    uint32_t _generation = 0; // 0 never names a live tween
};

// The settings every tween and sequence shares, as fluent calls that return the handle they were called on. A handle
// acts like a pointer: every call is const, so a handle captured by value in a callback can still pause its tween.
// Settings
// that shape the timeline (delay, loops, duration, speed) belong before the first update, and before the tween is
// added to a sequence.
template <typename Self>
class TweenControls : public TweenLink {
public:
    // Unset falls back to the default (out-quad for a tween, linear for a sequence). The one-number form sets the
    // overshoot of back curves, the amplitude of elastic ones or the number of flashes; see EaseParameters.
    const Self& SetEase(Ease ease) const {
        ConfigureEase(ease, std::nullopt, std::nullopt);
        return Me();
    }
    const Self& SetEase(Ease ease, float overshootOrAmplitude) const {
        ConfigureEase(ease, overshootOrAmplitude, std::nullopt);
        return Me();
    }
    const Self& SetEase(Ease ease, float amplitude, float period) const {
        ConfigureEase(ease, amplitude, period);
        return Me();
    }
    // loops: -1 endless; 0 counts as 1 and below -1 as -1. Inside a sequence an endless tween plays once.
    const Self& SetLoops(int loops, LoopType type = LoopType::Restart) const {
        ConfigureLoops(loops, type);
        return Me();
    }
    // Seconds before the first loop, waited once.
    const Self& SetDelay(float seconds) const {
        ConfigureDelay(seconds);
        return Me();
    }
    // The end value is an offset from the start value (for rotations: a turn applied after the start rotation).
    const Self& SetRelative(bool relative = true) const { return Set(Flag::Relative, relative); }
    // The duration given is a speed: units per second (degrees per second for rotations); the duration becomes
    // distance / speed when the tween starts. A speed that is not above 0, or a distance that gives no finite
    // duration (a start or end value that is not a number), is warned about and the tween completes at once.
    // Ignored by sequences.
    const Self& SetSpeedBased(bool speedBased = true) const { return Set(Flag::SpeedBased, speedBased); }
    // Runs on real time, not slowed or stopped by the time scale. Tweens inside a sequence follow the sequence.
    const Self& SetUnscaledTime(bool unscaled = true) const { return Set(Flag::Unscaled, unscaled); }
    // Killed as soon as it completes (the default); without, a finished tween stays active until killed and can be
    // restarted.
    const Self& SetAutoKill(bool autoKill) const { return Set(Flag::AutoKill, autoKill); }
    const Self& SetId(const TweenId& id) const {
        ConfigureId(id);
        return Me();
    }
    // The object the tween works on: once it is destroyed the tween is killed quietly (no more callbacks), and
    // TweenManager::KillTweensOf finds it. Tweens made on a transform have it set already.
    const Self& SetTarget(Object* target) const {
        ConfigureTarget(target);
        return Me();
    }

    // Once, when the tween first starts (after its delay), before its first update.
    const Self& OnStart(TweenCallback callback) const { return On(Event::Start, std::move(callback)); }
    // After every frame in which it moved.
    const Self& OnUpdate(TweenCallback callback) const { return On(Event::Update, std::move(callback)); }
    // At the end of every loop, the last one included. When more than 16 loops end within one update (loops far
    // shorter than a frame), only the first and the last 15 of them are played and called back; the tween still
    // ends up in the loop the time has reached. A value tween's incremental loops count in full; an incremental
    // sequence grows by the loops it played.
    const Self& OnStepComplete(TweenCallback callback) const { return On(Event::StepComplete, std::move(callback)); }
    // When the last loop ends (never, for an endless tween, unless it is killed with complete).
    const Self& OnComplete(TweenCallback callback) const { return On(Event::Complete, std::move(callback)); }

    // Tweens play from creation; Pause holds one where it is (its delay too) and Play resumes it. Restart rewinds to
    // the start values and plays again, delay included. A tween inside a sequence is controlled through the sequence.
    const Self& Play() const { return Do(Command::Play); }
    const Self& Pause() const { return Do(Command::Pause); }
    const Self& Restart() const { return Do(Command::Restart); }

protected:
    using TweenLink::TweenLink;

private:
    const Self& Me() const { return static_cast<const Self&>(*this); }
    const Self& Set(Flag flag, bool on) const {
        Configure(flag, on);
        return Me();
    }
    const Self& On(Event event, TweenCallback callback) const {
        ConfigureCallback(event, std::move(callback));
        return Me();
    }
    const Self& Do(Command command) const {
        Run(command);
        return Me();
    }
};

} // namespace detail

// A handle to a tween of one value (a float, a vector or a rotation) through a getter and a setter. Handles are cheap
// to copy and never dangle; a default-constructed one names no tween. Made by TweenManager or the Tweens shorthands:
//   Tweens::Move(transform, to, 0.5f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo).OnComplete([] { ... });
class Tween final : public detail::TweenControls<Tween> {
public:
    Tween() = default;

private:
    friend class Sequence;
    friend class TweenManager;
    explicit Tween(detail::TweenCore* core) : TweenControls(core) {}
};

} // namespace Engine
