/*
 * Owns a world's top-level tweens in one list and advances them once a frame through a hook on
 * that world. New tweens enter through Adopt, and Release takes one out again when a sequence
 * claims it as a step. Killed tweens and the empty slots left by Release stay in the list, so each
 * walk over it must skip both. Compact removes them at the end of an outermost Update, which keeps
 * indices steady while tweens run callbacks.
 */
#include "engine/tween/TweenManager.h"

#include <utility>

#include "engine/tween/detail/SequenceCore.h"
#include "engine/tween/detail/TweenCore.h"

namespace Engine {

namespace {

using TweenList = std::vector<std::unique_ptr<detail::TweenCore>>;

// Kills the matching tweens present now. Completing runs callbacks that may make new tweens (they grow the list and
// are left alone) or kill others (skipped).
template <typename Match>
int KillMatching(TweenList& tweens, Match match, bool complete) {
    // Counts only the kills made by this loop; a tween that a callback killed first is skipped and
    // not counted.
    int killed = 0;
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Indexed afresh each time, because a callback that makes a tween can reallocate the list
        // and would invalidate an iterator.
        detail::TweenCore* tween = tweens[i].get();
        if (tween && !tween->IsKilled() && match(*tween)) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

// Turns a negative delta into 0, and NaN too, since any comparison with NaN is false.
float FrameDelta(float seconds) {
    return seconds > 0 ? seconds : 0;
}

} // namespace

TweenManager::TweenManager(World& world) : _world(world) {
    _hook = world.AddHook(FramePhase::Tweens, [this] {
        const Time& time = _world.GetTime();
        Update(time.DeltaTime(), time.UnscaledDeltaTime());
    });
}

TweenManager::~TweenManager() {
    // The hook's lambda captures this, so it must not outlive the manager.
    _world.RemoveHook(_hook);
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                       float duration) {
    return Tween(Adopt(detail::MakeValueTween(*this, std::move(getter), std::move(setter), endValue, duration)));
}

Tween TweenManager::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                       float duration) {
    return Tween(Adopt(detail::MakeValueTween(*this, std::move(getter), std::move(setter), endValue, duration)));
}

Tween TweenManager::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue,
                       float duration) {
    return Tween(Adopt(detail::MakeValueTween(*this, std::move(getter), std::move(setter), endValue, duration)));
}

Tween TweenManager::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    // The getter returns the captured from, so the tween takes the same path as any other float
    // tween.
    return To(std::function<float()>([from] { return from; }), std::move(onValue), to, duration);
}

Sequence TweenManager::CreateSequence() {
    return Sequence(Adopt(std::make_unique<detail::SequenceCore>(*this)));
}

Sequence TweenManager::DelayedCall(float delay, TweenCallback callback) {
    Sequence call = CreateSequence();
    // The interval must come first: the callback goes at the sequence's current end, so a delay of
    // 2 puts it at time 2.
    call.AppendInterval(delay).AppendCallback(std::move(callback));
    return call;
}

int TweenManager::Kill(const TweenId& id, bool complete) {
    // An empty id selects nothing and is never compared with the tweens' ids.
    if (id.IsNone()) {
        return 0;
    }
    return KillMatching(
        _tweens, [&id](const detail::TweenCore& tween) { return tween.Id() == id; }, complete);
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
    return KillMatching(
        _tweens, [&target](const detail::TweenCore& tween) { return tween.TargetMatches(target); }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillMatching(
        _tweens, [](const detail::TweenCore&) { return true; }, complete);
}

bool TweenManager::IsTweening(const TweenId& id) const {
    if (id.IsNone()) {
        return false;
    }
    for (const auto& tween : _tweens) {
        if (tween && !tween->IsKilled() && tween->Id() == id) {
            return true;
        }
    }
    return false;
}

size_t TweenManager::ActiveCount() const {
    size_t count = 0;
    for (const auto& tween : _tweens) {
        // The list's size would be too high between compactions: 5 slots with one empty and one
        // killed count as 3.
        count += tween && !tween->IsKilled() ? 1 : 0;
    }
    return count;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    const double scaled = FrameDelta(scaledDelta);
    const double unscaled = FrameDelta(unscaledDelta);
    ++_updateDepth;
    const size_t count = _tweens.size(); // tweens made during the pass wait for the next one
    constexpr size_t AHEAD = 4;          // tweens live apart in memory: ask for the next ones early
    for (size_t i = 0; i < count; ++i) {
        // Keeps the look-ahead index in range: with 10 tweens the last prefetch is of slot 9, at i
        // = 5. Prefetching a null pointer does no harm.
        if (i + AHEAD < count) {
            __builtin_prefetch(_tweens[i + AHEAD].get());
        }
        detail::TweenCore* tween = _tweens[i].get(); // re-read: the list may have grown
        if (tween && !tween->IsKilled()) {
            tween->Update(tween->IsUnscaled() ? unscaled : scaled);
        }
    }
    --_updateDepth;
    // An Update called from a callback ends at depth 1 and leaves the list alone, since the outer
    // pass still walks it by index.
    if (_updateDepth == 0 && _needsCompaction) {
        Compact();
    }
}

detail::TweenCore* TweenManager::Adopt(std::unique_ptr<detail::TweenCore> tween) {
    // Taken before the move empties the unique_ptr. It stays valid when the list grows, because
    // only the owning pointers move, not the tweens.
    detail::TweenCore* raw = tween.get();
    _tweens.push_back(std::move(tween));
    return raw;
}

Tween TweenManager::AdoptTween(std::unique_ptr<detail::TweenCore> tween) {
    return Tween(Adopt(std::move(tween)));
}

std::unique_ptr<detail::TweenCore> TweenManager::Release(detail::TweenCore& tween) {
    for (size_t i = _tweens.size(); i-- > 0;) { // usually the tween was made just now
        if (_tweens[i].get() == &tween) {
            _needsCompaction = true;
            // Leaves a null slot rather than erasing, so the other tweens keep their indices
            // during a running pass.
            return std::move(_tweens[i]);
        }
    }
    return nullptr;
}

void TweenManager::Compact() {
    // Cleared first, so a request raised while the dead tweens are destroyed survives until the
    // next pass.
    _needsCompaction = false;
    TweenList dead;
    size_t kept = 0;
    // Closes gaps without changing creation order. For A, null, killed B, C: A stays, B goes to
    // dead, C moves from slot 3 to slot 1, and the list is cut to 2.
    for (size_t i = 0; i < _tweens.size(); ++i) {
        if (!_tweens[i]) {
            continue;
        }
        if (_tweens[i]->IsKilled()) {
            dead.push_back(std::move(_tweens[i]));
        } else if (kept != i) {
            _tweens[kept++] = std::move(_tweens[i]);
        } else {
            ++kept;
        }
    }
    _tweens.resize(kept);
    // dead goes here, once the list is whole again: a destructor of something a callback held may make tweens.
}

} // namespace Engine
