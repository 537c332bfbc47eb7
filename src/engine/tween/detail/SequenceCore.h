#pragma once

#include <memory>
#include <vector>

#include "engine/tween/detail/TweenCore.h"

namespace Engine::detail {

// A sequence: steps (tweens it owns, or calls) at start times on one timeline, played by a playhead.
//
// Going forwards the playhead brings every reached step that has not finished to its local time (in start order,
// so of two steps on one value the later one wins) and runs the calls it passes. Going backwards (back-and-forth
// loops) it only moves values, in reverse start order, so the earliest step's start value is what remains at 0.
class SequenceCore final : public TweenCore {
public:
    explicit SequenceCore(TweenManager& manager);

    bool Append(TweenCore* tween);
    bool Join(TweenCore* tween);
    bool Insert(double atTime, TweenCore* tween);
    void AppendInterval(double seconds);
    void InsertCallback(double atTime, TweenCallback callback);
    void AppendCallback(TweenCallback callback) { InsertCallback(_duration, std::move(callback)); }

protected:
    void Startup() override;
    void Render(double position, int64_t cycle) override;
    void BeginLoop() override;
    void Rewind() override;
    void ResetProgress() override;
    void KillSteps() override;

private:
    struct Step {
        double Start;
        double End;
        std::unique_ptr<TweenCore> Tween; // none for a call
        TweenCallback Call;
    };

    bool CanAdd() const;
    bool Add(double start, TweenCore* tween);
    void PlayForward(double from, double to);
    void PlayBackward(double from, double to);

    std::vector<Step> _steps; // in the order added until the sequence starts, then by start time
    double _lastStart = 0;    // start of the step added last, where Join puts the next one
    double _playhead = -1;    // sequence time shown now; below 0 before the first render of a loop
};

} // namespace Engine::detail
