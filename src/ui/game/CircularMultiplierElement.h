#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/ListenerList.h"
#include "ui/game/MultiplierElement.h"

namespace Game::UI {

// One zone of the wheel: the angles, in degrees counter-clockwise from the pointer's rest (pointing up), from
// minAngle (included) to maxAngle (left out).
struct MultiplierArea {
    float multiplier = 0;
    float minAngle = 0;
    float maxAngle = 0;
};

struct CircularMultiplierSettings {
    float rotationSpeed = 10; // degrees per second of game time
    std::vector<MultiplierArea> multiplierAreas;
};

// A wheel whose pointer turns about the view axis over zones of multipliers. Enabling it turns the pointer back to
// rest, reports the multiplier there and starts it turning from the angle it had reached (so the first frame jumps
// back to that angle, one step on); it turns only while IsActive. A pointer in no zone (a gap between zones) keeps
// the last multiplier and logs "angle: <angle> multiplier: 0" on every frame it spends there.
//
// Changes are raised on OnMultiplierChanged and, for listeners of the interface, on OnMultiplierChangedEvent too.
class CircularMultiplierElement final : public MultiplierElement {
public:
    static constexpr std::string_view NOT_FOUND_FORMAT = "Multiplier {0} not found";

    CircularMultiplierElement() = default;
    CircularMultiplierElement(MultiplierElementParts parts, CircularMultiplierSettings settings);

    bool IsActive() const override { return _isActive; }
    void SetIsActive(bool active) override { _isActive = active; }
    // The multiplier of the first zone holding the pointer's angle (read from its rotation, in [0, 360), to a
    // thousandth of a degree); 0 when no zone holds it.
    float GetMultiplier() const override;
    // Turns the pointer at once to an angle drawn at random (from the game's random source) inside the first zone of
    // that multiplier; with no such zone, logs the error "Multiplier <multiplier> not found" and leaves it.
    void SetMultiplier(int32_t multiplier);

    // The pointer's angle as the widget keeps it, in degrees; the rotation it last gave the pointer.
    float CurrentAngle() const { return _currentAngle; }
    // Turns the pointer at once to an angle (degrees, taken within one turn); it turns on from there.
    void SetCurrentAngle(float degrees);
    float CurrentMultiplier() const { return _currentMultiplier; }
    const std::vector<MultiplierArea>& MultiplierAreas() const { return _settings.multiplierAreas; }

    Engine::ListenerList<float> OnMultiplierChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void TurnPointerTo(float degrees);
    void Raise(float multiplier);

    CircularMultiplierSettings _settings;
    float _currentAngle = 0;
    float _currentMultiplier = 0;
    bool _isActive = false;
};

} // namespace Game::UI
