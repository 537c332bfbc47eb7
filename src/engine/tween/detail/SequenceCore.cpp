#include "engine/tween/detail/SequenceCore.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace Engine::detail {

SequenceCore::SequenceCore(TweenManager& manager) : TweenCore(manager, true, 0) {}

bool SequenceCore::Append(TweenCore* tween) {
    return Add(_duration, tween);
}

bool SequenceCore::Join(TweenCore* tween) {
    return Add(_lastStart, tween);
}

bool SequenceCore::Insert(double atTime, TweenCore* tween) {
    return Add(atTime, tween);
}

void SequenceCore::AppendInterval(double seconds) {
    if (CanAdd()) {
        _duration += seconds;
    }
}

void SequenceCore::InsertCallback(double atTime, TweenCallback callback) {
    if (!CanAdd()) {
        return;
    }
    _steps.push_back({atTime, atTime, nullptr, std::move(callback)});
    _lastStart = atTime;
    _duration = std::max(_duration, atTime);
}

bool SequenceCore::CanAdd() const {
    if (IsKilled()) {
        return false;
    }
    if (IsStarted() || IsNested()) {
        Log::Warning("Sequence: steps cannot be added once the sequence has started or is inside another sequence");
        return false;
    }
    return true;
}

bool SequenceCore::Add(double start, TweenCore* tween) {
    if (!CanAdd()) {
        return false;
    }
    // A sequence that takes steps is neither started nor nested, so the tween cannot be one of its parents: checking
    // for the sequence itself is enough to keep the tree free of cycles.
    if (!tween) {
        Log::Warning("Sequence: the tween to add is not active");
        return false;
    }
    if (tween == this) {
        Log::Warning("Sequence: a sequence cannot contain itself");
        return false;
    }
    if (tween->IsNested()) {
        Log::Warning("Sequence: the tween is already in a sequence");
        return false;
    }
    if (tween->IsStarted()) {
        Log::Warning("Sequence: the tween has already started");
        return false;
    }
    if (&tween->Manager() != &Manager()) {
        Log::Warning("Sequence: the tween belongs to another world");
        return false;
    }
    std::unique_ptr<TweenCore> owned = Manager().Release(*tween);
    if (!owned) {
        return false;
    }
    tween->Nest(*this);
    const double end = start + tween->Span();
    _steps.push_back({start, end, std::move(owned), {}});
    _lastStart = start;
    _duration = std::max(_duration, end);
    return true;
}

void SequenceCore::Startup() {
    std::stable_sort(_steps.begin(), _steps.end(), [](const Step& a, const Step& b) { return a.Start < b.Start; });
    _playhead = -1;
}

void SequenceCore::Render(double position, int64_t /*cycle*/) {
    double p = position;
    if (ResolvedEase() != Ease::Linear && _duration > 0 && position < _duration) {
        const float eased =
            EaseValue(ResolvedEase(), static_cast<float>(position), static_cast<float>(_duration), Parameters());
        p = std::clamp(static_cast<double>(eased) * _duration, 0.0, _duration);
    }
    const uint32_t restarts = Restarts();
    if (p > _playhead) {
        PlayForward(_playhead, p);
    } else if (p < _playhead) {
        PlayBackward(_playhead, p);
    }
    if (!Interrupted(restarts)) {
        _playhead = p;
    }
}

void SequenceCore::PlayForward(double from, double to) {
    const uint32_t restarts = Restarts();
    for (size_t i = 0; i < _steps.size(); ++i) {
        Step& step = _steps[i];
        if (step.Start > to) {
            break; // sorted by start: nothing later is reached either
        }
        if (step.Tween) {
            TweenCore& tween = *step.Tween;
            if (tween.IsKilled() || (tween.IsComplete() && to >= step.End)) {
                continue;
            }
            // Past its end, the step goes exactly to its end (a difference of sums may fall an ulp short).
            tween.SeekNested(to >= step.End ? std::numeric_limits<double>::infinity() : to - step.Start, true);
        } else if (step.Start > from) {
            _playhead = step.Start; // a call that completes this sequence must not run the calls before it again
            Fire(step.Call);
        }
        if (Interrupted(restarts)) {
            return;
        }
    }
}

void SequenceCore::PlayBackward(double from, double to) {
    for (size_t i = _steps.size(); i-- > 0;) {
        Step& step = _steps[i];
        if (!step.Tween || step.Start > from || step.End < to || step.Tween->IsKilled()) {
            continue;
        }
        step.Tween->SeekNested(std::max(0.0, to - step.Start), false);
        if (IsKilled()) {
            return;
        }
    }
}

void SequenceCore::BeginLoop() {
    switch (Loops()) {
    case LoopType::Restart:
        Rewind();
        break;
    case LoopType::Incremental:
        // Each loop goes on from where the last one ended: the steps take their start values afresh.
        for (Step& step : _steps) {
            if (step.Tween) {
                step.Tween->ResetProgress();
            }
        }
        _playhead = -1;
        break;
    case LoopType::Yoyo:
        break; // the playhead simply turns round
    }
}

void SequenceCore::Rewind() {
    PlayBackward(_playhead, 0);
    if (!IsKilled()) {
        _playhead = -1; // calls at time 0 run again
    }
}

void SequenceCore::ResetProgress() {
    TweenCore::ResetProgress();
    for (Step& step : _steps) {
        if (step.Tween) {
            step.Tween->ResetProgress();
        }
    }
    _playhead = -1;
}

void SequenceCore::KillSteps() {
    for (Step& step : _steps) {
        if (step.Tween) {
            step.Tween->Kill(false);
        }
    }
}

} // namespace Engine::detail
