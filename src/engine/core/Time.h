#pragma once

#include <cstdint>

namespace Engine {

// The clock of one world, advanced by World::Step. All values in seconds.
//  - DeltaTime / TotalTime: scaled game time (frozen at time scale 0). Inside a fixed step DeltaTime is the step.
//  - UnscaledDeltaTime / UnscaledTotalTime: real time, never scaled (real-time tweens and UI delays run on it).
// A frame's scaled delta is its real time capped at MaximumDeltaTime, times the time scale; the fixed-step
// accumulator is capped at MaximumDeltaTime too, so a long stall costs at most that many steps.
class Time {
public:
    static constexpr float DEFAULT_FIXED_DELTA_TIME = 0.02f;
    static constexpr float DEFAULT_MAXIMUM_DELTA_TIME = 1.0f / 3.0f;

    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double TotalTime() const { return _inFixedStep ? _fixedTime : _totalTime; }
    double UnscaledTotalTime() const { return _unscaledTotalTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 || scale != scale ? 0.0f : scale; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float step) {
        if (step > 0) {
            _fixedDeltaTime = step;
        }
    }
    double FixedTime() const { return _fixedTime; }
    float MaximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds) {
        if (seconds > 0) {
            _maximumDeltaTime = seconds;
        }
    }
    int64_t FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }

private:
    friend class World;

    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    double _totalTime = 0;
    double _unscaledTotalTime = 0;
    double _fixedTime = 0;
    double _fixedAccumulator = 0;
    float _timeScale = 1;
    float _fixedDeltaTime = DEFAULT_FIXED_DELTA_TIME;
    float _maximumDeltaTime = DEFAULT_MAXIMUM_DELTA_TIME;
    int64_t _frameCount = 0;
    bool _inFixedStep = false;
};

} // namespace Engine
