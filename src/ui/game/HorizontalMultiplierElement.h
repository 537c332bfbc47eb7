#pragma once

#include <vector>

#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "ui/game/MultiplierElement.h"

namespace Game::UI {

// How the slider's pointer moves: in the pointer's local x (its anchored position), between MinX and MaxX.
struct HorizontalMultiplierSettings {
    float speed = 10; // local units per second
    float minX = -100;
    float maxX = 100;
    Engine::Ease ease = Engine::Ease::Linear;
};

// A slider whose pointer sweeps back and forth over a row of zones, one per multiplier, tiling [MinX, MaxX] from left
// to right in equal widths. The pointer restarts from MinX each time the widget is enabled and moves while enabled;
// the change notification is raised each time the multiplier under it changes (not for the one it starts on).
class HorizontalMultiplierElement final : public MultiplierElement {
public:
    HorizontalMultiplierElement() = default;
    HorizontalMultiplierElement(MultiplierElementParts parts, HorizontalMultiplierSettings settings);

    // The pointer's tween is alive and playing; false before the first enable, while paused and once disabled.
    bool IsActive() const override;
    // True plays the pointer's tween, false pauses it; nothing while there is none (disabled).
    void SetIsActive(bool active) override;
    // The multiplier of the first zone holding the pointer's x, borders included (a pointer on a shared border
    // belongs to the zone on its left); 1 outside every zone, or with no zones at all.
    float GetMultiplier() const override;

    // The zones as (from x, to x), one per multiplier in order; built when the component is created.
    const std::vector<Engine::Vector2>& MultiplierRanges() const { return _multiplierRanges; }
    const HorizontalMultiplierSettings& Settings() const { return _settings; }

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTweenStep();

    HorizontalMultiplierSettings _settings;
    std::vector<Engine::Vector2> _multiplierRanges;
    Engine::Tween _tween;
    float _lastMultiplier = 1; // the multiplier the last notification (or the start) reported
};

} // namespace Game::UI
