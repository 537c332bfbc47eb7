#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace Engine::detail {

namespace {

constexpr const char* NESTED_CONTROL =
    "Tween: a tween inside a sequence is played, paused and restarted by its sequence";

// An endless tween counts its loops up to here and no further, so a loop number always converts to a double and back
// exactly, however short its loops and however long it runs.
constexpr int64_t MAX_ENDLESS_CYCLE = int64_t{1} << 53;

struct Slot {
    TweenCore* Live = nullptr;
    uint32_t Generation = 1;
};

struct SlotTable {
    std::vector<Slot> Slots;
    std::vector<uint32_t> Free;
};

SlotTable& Table() {
    static SlotTable* table = new SlotTable; // never freed: tweens of a world torn down at exit still release slots
    return *table;
}

uint32_t TakeSlot(TweenCore* core, uint32_t& generation) {
    SlotTable& table = Table();
    uint32_t slot;
    if (!table.Free.empty()) {
        slot = table.Free.back();
        table.Free.pop_back();
    } else {
        slot = static_cast<uint32_t>(table.Slots.size());
        table.Slots.push_back({});
    }
    table.Slots[slot].Live = core;
    generation = table.Slots[slot].Generation;
    return slot;
}

void ReleaseSlot(uint32_t slot) {
    SlotTable& table = Table();
    table.Slots[slot].Live = nullptr;
    ++table.Slots[slot].Generation; // every handle taken before now reads none
    table.Free.push_back(slot);
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

TweenCore* LookupTween(uint32_t slot, uint32_t generation) {
    const SlotTable& table = Table();
    if (slot >= table.Slots.size()) {
        return nullptr;
    }
    const Slot& entry = table.Slots[slot];
    return entry.Generation == generation ? entry.Live : nullptr;
}

double ValidTime(float seconds, const char* what) {
    if (seconds >= 0 && std::isfinite(seconds)) {
        return seconds;
    }
    Log::Warning(std::string("Tween: ") + what + " " + Number(seconds) + " is not a valid time; 0 is used");
    return 0;
}

TweenCore::TweenCore(TweenManager& manager, bool isSequence, double duration)
    : _duration(duration), _manager(manager), _isSequence(isSequence) {
    _slot = TakeSlot(this, _generation);
    SetEase(Ease::Unset, std::nullopt, std::nullopt);
}

TweenCore::~TweenCore() {
    if (!_killed) {
        ReleaseSlot(_slot);
    }
}

void TweenCore::SetEase(Ease ease, std::optional<float> overshootOrAmplitude, std::optional<float> period) {
    const int number = static_cast<int>(ease);
    if (ease == Ease::Unset || number < 0 || number >= EASE_COUNT) {
        ease = _isSequence ? Ease::Linear : Ease::OutQuad;
    }
    _ease = ease;
    _parameters = DefaultEaseParameters(ease);
    if (overshootOrAmplitude) {
        _parameters.OvershootOrAmplitude = *overshootOrAmplitude;
    }
    if (period) {
        _parameters.Period = *period;
    }
}

void TweenCore::SetLoops(int loops, LoopType type) {
    if (loops == 0) {
        loops = 1;
    }
    if (loops < -1) {
        loops = -1;
    }
    if (loops < 0 && _parent) {
        loops = 1; // endless tweens play once inside a sequence
    }
    _loops = loops;
    ForgetSteady();
    const int number = static_cast<int>(type);
    _loopType = number >= 0 && number <= static_cast<int>(LoopType::Incremental) ? type : LoopType::Restart;
}

void TweenCore::SetDelay(float seconds) {
    _delay = ValidTime(seconds, "delay");
}

void TweenCore::SetTarget(Object* target) {
    _target = Handle<Object>(target);
    _hasTarget = target != nullptr;
}

TweenCallback& TweenCore::Callback(TweenEvent event) {
    switch (event) {
    case TweenEvent::Start:
        return _onStart;
    case TweenEvent::Update:
        return _onUpdate;
    case TweenEvent::StepComplete:
        return _onStepComplete;
    case TweenEvent::Complete:
    default:
        return _onComplete;
    }
}

int TweenCore::CompletedLoops() const {
    const int64_t loops = _complete ? _cycle + 1 : _cycle;
    return static_cast<int>(std::min<int64_t>(loops, INT_MAX));
}

bool TweenCore::TargetMatches(const Object& object) const {
    const Object* target = _target.Get();
    if (!target) {
        return false;
    }
    if (target == &object) {
        return true;
    }
    const auto* component = dynamic_cast<const Component*>(target);
    return component && static_cast<const Object*>(&component->GetGameObject()) == &object;
}

bool TweenCore::Controllable() const {
    if (_killed) {
        return false;
    }
    if (_parent) {
        Log::Warning(NESTED_CONTROL); // a tween in a sequence is played, paused and restarted through the sequence
        return false;
    }
    return true;
}

void TweenCore::Play() {
    if (!Controllable()) {
        return;
    }
    _playing = true;
}

void TweenCore::Pause() {
    if (!Controllable()) {
        return;
    }
    _playing = false;
}

void TweenCore::Restart() {
    if (!Controllable()) {
        return;
    }
    if (_started) {
        if (TargetGone()) {
            return;
        }
        Rewind();
        if (_killed) {
            return;
        }
    }
    _elapsed = 0;
    _delayElapsed = 0;
    _cycle = 0;
    _complete = false;
    _playing = true;
    ++_restarts;
}

void TweenCore::Rewind() {
    if (_duration > 0) {
        Render(0, 0);
    }
}

void TweenCore::Kill(bool complete) {
    if (_killed) {
        return;
    }
    if (complete) {
        Complete();
        if (_killed) {
            return;
        }
    }
    _killed = true;
    _playing = false;
    ReleaseSlot(_slot);
    KillSteps();
    if (!_parent) {
        _manager.NoteDead();
    }
}

void TweenCore::Complete() {
    if (_complete || TargetGone()) {
        return;
    }
    if (!_started && !Begin()) {
        return;
    }
    if (_loops >= 0) {
        AdvanceTo(std::numeric_limits<double>::infinity(), true);
        return;
    }
    // Endless: the end of the loop being played.
    RenderAt(_duration, _cycle);
    if (_killed) {
        return;
    }
    Fire(_onUpdate);
    if (_killed) {
        return;
    }
    Finish(true);
}

void TweenCore::Update(double delta) {
    if (!_playing || _complete || _killed || TargetGone()) {
        return;
    }
    if (_delayElapsed < _delay) {
        _delayElapsed += delta;
        if (_delayElapsed < _delay) {
            return;
        }
        delta = _delayElapsed - _delay; // the rest of the frame after the delay ended
        _delayElapsed = _delay;
    }
    if (!_started && !Begin()) {
        return;
    }
    AdvanceTo(_elapsed + delta, true);
}

void TweenCore::SeekNestedOther(double local, bool forward) {
    if (_killed || TargetGone()) {
        return;
    }
    if (!_started) {
        if (!forward || local < _delay) {
            return;
        }
        if (!Begin()) {
            return;
        }
    }
    if (_duration <= 0) {
        if (forward) {
            FinishAtOnce(true);
        } else {
            _complete = false; // plays again when the playhead next passes it going forwards
        }
        return;
    }
    AdvanceTo(local - _delay, forward);
}

double TweenCore::Span() const {
    return _delay + _duration * std::max(_loops, 1);
}

void TweenCore::Nest(SequenceCore& parent) {
    _parent = &parent;
    _playing = true;
    if (_loops < 0) {
        _loops = 1;
    }
    ForgetSteady();
    if (NeedsSpeed() && !TargetGone()) {
        FixSpeedForNesting();
    }
}

void TweenCore::ResetProgress() {
    _started = false;
    _elapsed = 0;
    _delayElapsed = 0;
    _cycle = 0;
    _complete = false;
}

void TweenCore::FixSpeed(double distance) {
    const double speed = _duration;
    _speedFixed = true;
    ForgetSteady();
    if (!(speed > 0)) {
        Log::Warning("Tween: a speed-based tween needs a speed above 0, not " + Number(speed) +
                     "; it completes at once");
        _duration = 0;
        return;
    }
    const double duration = distance / speed;
    if (!std::isfinite(duration)) {
        // A start or end value that is not a number (or a distance too long for the speed): no time fits it.
        Log::Warning("Tween: a speed-based tween over a distance of " + Number(distance) + " at " + Number(speed) +
                     " per second has no finite duration; it completes at once");
        _duration = 0;
        return;
    }
    _duration = duration;
}

bool TweenCore::LoseTarget() {
    Kill(false);
    return true;
}

void TweenCore::Run(TweenCallback& callback) {
    // Run it from a local so that a callback that replaces itself (or its tween's other callbacks) does not destroy
    // the function while it runs; put it back unless it was replaced.
    TweenCallback running;
    running.swap(callback);
    running();
    if (!callback) {
        callback.swap(running);
    }
}

bool TweenCore::Begin() {
    Startup();
    _started = true;
    if (!_startFired) {
        _startFired = true;
        Fire(_onStart);
    }
    return !_killed;
}

int64_t TweenCore::LoopAt(double position) const {
    if (_loops == 1) {
        return 0; // the only loop, wherever position falls (what the bound below gives too, without a division)
    }
    // Worked out in floating point and bounded before it becomes an integer: position / duration may be huge (loops
    // far shorter than a frame) or infinite, and neither converts to an integer.
    const double loops = std::floor(position / _duration);
    const int64_t last = _loops < 0 ? MAX_ENDLESS_CYCLE : _loops - 1;
    if (!(loops < static_cast<double>(last))) {
        return last;
    }
    return loops > 0 ? static_cast<int64_t>(loops) : 0;
}

void TweenCore::AdvanceTo(double target, bool fire) {
    if (_cycle == _steadyCycle && target >= _elapsed && target <= _steadyUntil) {
        // Within the loop being played (and not at the end): what AdvanceAcross comes to, without the search.
        const uint32_t restarts = _restarts;
        _elapsed = target;
        RenderAt(std::clamp(target - static_cast<double>(_cycle) * _duration, 0.0, _duration), _cycle);
        if (fire && !Interrupted(restarts)) {
            Fire(_onUpdate);
        }
        return;
    }
    AdvanceAcross(target, fire);
}

void TweenCore::AdvanceAcross(double target, bool fire) {
    if (_duration <= 0) {
        FinishAtOnce(fire);
        return;
    }
    if (std::isnan(target)) {
        target = _elapsed;
    }
    const bool endless = _loops < 0;
    const double total = endless ? std::numeric_limits<double>::infinity() : _duration * _loops;
    target = std::clamp(target, 0.0, total);
    const bool atEnd = target >= total;
    const int64_t cycle = atEnd ? _loops - 1 : LoopAt(target);
    const uint32_t restarts = _restarts;
    if (target < _elapsed) {
        // Backwards (a sequence playing back): values only.
        _complete = false;
        _cycle = cycle;
        _elapsed = target;
        RenderAt(std::clamp(target - static_cast<double>(cycle) * _duration, 0.0, _duration), cycle);
        return;
    }
    while (_cycle < cycle) {
        RenderAt(_duration, _cycle); // the end of the loop just played
        if (Interrupted(restarts)) {
            return;
        }
        if (fire) {
            Fire(_onStepComplete);
            if (Interrupted(restarts)) {
                return;
            }
        }
        // Of the loops that end within one advance, the first and the last few are played; those between are
        // counted, not played, so one advance costs the same however many loops it passes.
        const bool skip = cycle - _cycle > MAX_LOOP_ENDS_PER_ADVANCE;
        _cycle = skip ? cycle - (MAX_LOOP_ENDS_PER_ADVANCE - 1) : _cycle + 1;
        BeginLoop();
        if (Interrupted(restarts)) {
            return;
        }
    }
    _elapsed = target;
    RenderAt(atEnd ? _duration : std::clamp(target - static_cast<double>(_cycle) * _duration, 0.0, _duration), _cycle);
    if (Interrupted(restarts)) {
        return;
    }
    if (fire) {
        Fire(_onUpdate);
        if (Interrupted(restarts)) {
            return;
        }
    }
    if (atEnd) {
        if (!_complete) {
            Finish(fire);
        }
    } else if (_cycle != _steadyCycle || !(target <= _steadyUntil)) {
        NoteSteady();
    }
}

void TweenCore::NoteSteady() {
    ForgetSteady();
    _steadyCycle = _cycle;
    const int64_t last = _loops < 0 ? MAX_ENDLESS_CYCLE : _loops - 1;
    if (_cycle >= last) {
        if (_loops > 0) {
            // The last loop runs to the end, which is not included (it completes the tween).
            _steadyUntil = std::nextafter(_duration * _loops, 0.0);
        }
        return;
    }
    // The loop's end as far as the loop count goes: the product may land an ulp or two either side of where the
    // division below turns to the next loop, so step down to a time that is still in this one.
    double until = static_cast<double>(_cycle + 1) * _duration;
    for (int i = 0; i < 4 && LoopAt(until) > _cycle; ++i) {
        until = std::nextafter(until, 0.0);
    }
    if (LoopAt(until) == _cycle && std::isfinite(until)) {
        _steadyUntil = until;
    }
}

void TweenCore::FinishAtOnce(bool fire) {
    if (_complete) {
        return;
    }
    const uint32_t restarts = _restarts;
    _cycle = _loops < 0 ? 0 : _loops - 1;
    RenderAt(_duration, _cycle);
    if (Interrupted(restarts)) {
        return;
    }
    if (fire) {
        Fire(_onUpdate);
        if (Interrupted(restarts)) {
            return;
        }
    }
    Finish(fire);
}

void TweenCore::Finish(bool fire) {
    const uint32_t restarts = _restarts;
    _complete = true;
    if (fire) {
        Fire(_onStepComplete);
        if (Interrupted(restarts)) {
            return;
        }
        Fire(_onComplete);
        if (Interrupted(restarts)) {
            return; // restarted from its own completion: it plays again instead of dying
        }
    }
    if (_autoKill && !_parent) {
        Kill(false);
    }
}

void TweenCore::RenderAt(double position, int64_t cycle) {
    if (_loopType == LoopType::Yoyo && cycle % 2 != 0) {
        position = _duration - position;
    }
    Render(position, cycle);
}

// Value tweens.

namespace {

float Offset(float start, float by) {
    return start + by;
}
Vector3 Offset(Vector3 start, Vector3 by) {
    return start + by;
}
Quaternion Offset(Quaternion start, Quaternion by) {
    return start * by;
}

double Distance(float a, float b) {
    return std::abs(b - a);
}
double Distance(Vector3 a, Vector3 b) {
    return Vector3::Distance(a, b);
}
double Distance(Quaternion a, Quaternion b) {
    return Quaternion::Angle(a, b);
}

// e is the eased progress (may leave [0, 1]); loops is how many times (end - start) has been added already.
float Interpolate(float a, float b, float e, int64_t loops) {
    if (e == 1 && loops == 0) {
        return b;
    }
    return a + (b - a) * (e + static_cast<float>(loops));
}

Vector3 Interpolate(Vector3 a, Vector3 b, float e, int64_t loops) {
    if (e == 1 && loops == 0) {
        return b;
    }
    return a + (b - a) * (e + static_cast<float>(loops));
}

// The arc between two rotations, the shorter way round: what a blend along it needs besides the blend fraction.
// A tween keeps the arc of its two ends, so each frame only weighs the ends.
struct Arc {
    Quaternion From, To; // To turned to the same side as From
    float Theta = 0;
    float Sine = 0;
    bool Straight = false; // nearly the same rotation: a straight blend, brought back to unit length
};

Arc ArcBetween(Quaternion a, Quaternion b) {
    Arc arc;
    arc.From = a;
    float cosine = Quaternion::Dot(a, b);
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    arc.To = b;
    arc.Straight = cosine > 0.9995f;
    if (!arc.Straight) {
        arc.Theta = std::acos(cosine);
        arc.Sine = std::sin(arc.Theta);
    }
    return arc;
}

// Along the arc, and past either end for curves that overshoot.
Quaternion Along(const Arc& arc, float t) {
    const Quaternion a = arc.From;
    const Quaternion b = arc.To;
    if (arc.Straight) {
        const float wa = 1 - t;
        return Quaternion{a.x * wa + b.x * t, a.y * wa + b.y * t, a.z * wa + b.z * t, a.w * wa + b.w * t}.Normalized();
    }
    // Along the great circle the blend of two unit rotations stays a unit rotation.
    const float wa = std::sin((1 - t) * arc.Theta) / arc.Sine;
    const float wb = std::sin(t * arc.Theta) / arc.Sine;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// The turn that takes from to to, made times times.
Quaternion RepeatedTurn(Quaternion from, Quaternion to, int64_t times) {
    Quaternion turn = (to * Quaternion::Inverse(from)).Normalized();
    if (turn.w < 0) {
        turn = {-turn.x, -turn.y, -turn.z, -turn.w};
    }
    const float half = std::acos(std::min(turn.w, 1.0f));
    const float sine = std::sin(half);
    if (sine < 1e-6f) {
        return Quaternion::Identity();
    }
    const Vector3 axis{turn.x / sine, turn.y / sine, turn.z / sine};
    // In double and brought back to one turn before it meets single precision: after many loops the angle is too
    // large for a float to hold its fraction, and the turn would jump at every loop.
    const double degrees =
        std::fmod(2.0 * half * static_cast<double>(Mathf::RAD2DEG) * static_cast<double>(times), 360.0);
    return Quaternion::AngleAxis(static_cast<float>(degrees), axis);
}

// What blending two rotations needs besides the blend fraction, kept between frames: the arc between the ends, worked
// out when the tween takes its start values (the only time its ends change), and the turn of whole loops an
// incremental tween adds, for the loop count asked last. New ends drop both; the turn is keyed on the loop count.
class RotationBlend {
public:
    // The tween took its start values: the ends every blend until the next start is given.
    void Ends(Quaternion a, Quaternion b) {
        _arc = ArcBetween(a, b);
        _turnKnown = false;
    }

    Quaternion Blend(Quaternion a, Quaternion b, float e, int64_t loops) {
        if (e == 1 && loops == 0) {
            return b;
        }
        const Quaternion within = Along(_arc, e);
        if (loops == 0) {
            return within;
        }
        if (!_turnKnown || _turnLoops != loops) {
            _turn = RepeatedTurn(a, b, loops);
            _turnLoops = loops;
            _turnKnown = true;
        }
        return _turn * within;
    }

private:
    Arc _arc;
    Quaternion _turn;
    int64_t _turnLoops = 0;
    bool _turnKnown = false;
};

// Rotations keep what their ends give between frames; other values blend straight from the ends.
template <typename T>
struct BlendState {
    void Ends(T, T) {}
    T Blend(T a, T b, float e, int64_t loops) { return Interpolate(a, b, e, loops); }
};
template <>
struct BlendState<Quaternion> : RotationBlend {};

// A value reached through a getter and a setter the caller gave.
template <typename T>
struct FunctionAccess {
    std::function<T()> Getter;
    std::function<void(T)> Setter;

    T Read() const { return Getter(); }
    void Write(T value) const { Setter(value); }
};

// A value of a transform, read and written directly. The tween's target is the transform, so it is alive whenever
// the tween reads or writes; the handle is checked all the same in case the target was changed to something else.
template <typename T, TransformChannel Channel>
struct TransformAccess {
    Handle<Transform> Target;

    T Read() const {
        const Transform& t = *Target.Get();
        if constexpr (Channel == TransformChannel::Position) {
            return t.Position();
        } else if constexpr (Channel == TransformChannel::LocalPosition) {
            return t.LocalPosition();
        } else if constexpr (Channel == TransformChannel::LocalX) {
            return t.LocalPosition().x;
        } else if constexpr (Channel == TransformChannel::LocalY) {
            return t.LocalPosition().y;
        } else if constexpr (Channel == TransformChannel::Rotation) {
            return t.Rotation();
        } else if constexpr (Channel == TransformChannel::LocalRotation) {
            return t.LocalRotation();
        } else {
            return t.LocalScale();
        }
    }

    void Write(T value) const {
        Transform* t = Target.Get();
        if (!t) {
            return;
        }
        if constexpr (Channel == TransformChannel::Position) {
            t->SetPosition(value);
        } else if constexpr (Channel == TransformChannel::LocalPosition) {
            t->SetLocalPosition(value);
        } else if constexpr (Channel == TransformChannel::LocalX) {
            Vector3 p = t->LocalPosition();
            p.x = value;
            t->SetLocalPosition(p);
        } else if constexpr (Channel == TransformChannel::LocalY) {
            Vector3 p = t->LocalPosition();
            p.y = value;
            t->SetLocalPosition(p);
        } else if constexpr (Channel == TransformChannel::Rotation) {
            t->SetRotation(value);
        } else if constexpr (Channel == TransformChannel::LocalRotation) {
            t->SetLocalRotation(value);
        } else {
            t->SetLocalScale(value);
        }
    }
};

template <typename T, typename Access>
class ValueTween final : public TweenCore {
public:
    ValueTween(TweenManager& manager, Access access, T end, float duration)
        : TweenCore(manager, false, ValidTime(duration, "duration")), _access(std::move(access)), _endValue(end),
          _to(end) {}

protected:
    void Startup() override {
        _from = _access.Read();
        _to = Relative() ? Offset(_from, _endValue) : _endValue;
        _blend.Ends(_from, _to);
        if (NeedsSpeed()) {
            FixSpeed(Distance(_from, _to));
        }
    }

    void Render(double position, int64_t cycle) override {
        const float e =
            EaseValue(ResolvedEase(), static_cast<float>(position), static_cast<float>(_duration), Parameters());
        _access.Write(_blend.Blend(_from, _to, e, Loops() == LoopType::Incremental ? cycle : 0));
    }

    void FixSpeedForNesting() override {
        const T from = _access.Read();
        FixSpeed(Distance(from, Relative() ? Offset(from, _endValue) : _endValue));
    }

private:
    Access _access;
    T _endValue; // as given: an offset when relative
    T _from{};
    T _to;
    BlendState<T> _blend;
};

template <typename T>
std::unique_ptr<TweenCore> Make(TweenManager& manager, std::function<T()> getter, std::function<void(T)> setter, T end,
                                float duration) {
    if (!getter || !setter) {
        Log::Warning("Tween: a value tween needs both a getter and a setter; this one does nothing");
        getter = [end] { return end; };
        setter = [](T) {};
    }
    return std::make_unique<ValueTween<T, FunctionAccess<T>>>(
        manager, FunctionAccess<T>{std::move(getter), std::move(setter)}, end, duration);
}

template <typename T, TransformChannel Channel>
std::unique_ptr<TweenCore> MakeOf(TweenManager& manager, Transform& transform, T end, float duration) {
    auto tween = std::make_unique<ValueTween<T, TransformAccess<T, Channel>>>(
        manager, TransformAccess<T, Channel>{Handle<Transform>(&transform)}, end, duration);
    tween->SetTarget(&transform);
    return tween;
}

} // namespace

std::unique_ptr<TweenCore> MakeValueTween(TweenManager& manager, std::function<float()> getter,
                                          std::function<void(float)> setter, float end, float duration) {
    return Make(manager, std::move(getter), std::move(setter), end, duration);
}

std::unique_ptr<TweenCore> MakeValueTween(TweenManager& manager, std::function<Vector3()> getter,
                                          std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return Make(manager, std::move(getter), std::move(setter), end, duration);
}

std::unique_ptr<TweenCore> MakeValueTween(TweenManager& manager, std::function<Quaternion()> getter,
                                          std::function<void(Quaternion)> setter, Quaternion end, float duration) {
    return Make(manager, std::move(getter), std::move(setter), end, duration);
}

std::unique_ptr<TweenCore> MakeTransformTween(TweenManager& manager, Transform& transform, TransformChannel channel,
                                              Vector3 end, float duration) {
    switch (channel) {
    case TransformChannel::Position:
        return MakeOf<Vector3, TransformChannel::Position>(manager, transform, end, duration);
    case TransformChannel::LocalPosition:
        return MakeOf<Vector3, TransformChannel::LocalPosition>(manager, transform, end, duration);
    case TransformChannel::LocalScale:
    default:
        return MakeOf<Vector3, TransformChannel::LocalScale>(manager, transform, end, duration);
    }
}

std::unique_ptr<TweenCore> MakeTransformTween(TweenManager& manager, Transform& transform, TransformChannel channel,
                                              float end, float duration) {
    if (channel == TransformChannel::LocalY) {
        return MakeOf<float, TransformChannel::LocalY>(manager, transform, end, duration);
    }
    return MakeOf<float, TransformChannel::LocalX>(manager, transform, end, duration);
}

std::unique_ptr<TweenCore> MakeTransformTween(TweenManager& manager, Transform& transform, TransformChannel channel,
                                              Quaternion end, float duration) {
    if (channel == TransformChannel::Rotation) {
        return MakeOf<Quaternion, TransformChannel::Rotation>(manager, transform, end, duration);
    }
    return MakeOf<Quaternion, TransformChannel::LocalRotation>(manager, transform, end, duration);
}

} // namespace Engine::detail
