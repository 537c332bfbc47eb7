/*
 * Turns a pointer over angle zones and reports the multiplier beneath it. Each active Update
 * advances _currentAngle, writes it to the arrow's rotation, then reads the zone back from that
 * rotation, so the angle must be applied before GetMultiplier is asked. Raise passes a change on
 * to both kinds of listener.
 */
#include "ui/game/CircularMultiplierElement.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "game/random/GameRandom.h"
#include "ui/game/TextFormat.h"

namespace Game::UI {

namespace {

std::string Shortest(float value) {
    char digits[32];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

// A uniformly drawn angle from low to high, from the game's one random source.
float DrawAngle(float low, float high) {
    // The unit lies in [0, 1): bits of 8388608 give 0.5, which between 30 and 90 is an angle of
    // 60.
    const uint64_t bits = GameRandom::Current().NextWord() >> 40; // 24 bits: every value a float holds exactly
    const float unit = static_cast<float>(bits) / static_cast<float>(1u << 24);
    return low + (high - low) * unit;
}

} // namespace

CircularMultiplierElement::CircularMultiplierElement(MultiplierElementParts parts, CircularMultiplierSettings settings)
    : MultiplierElement(std::move(parts)), _settings(std::move(settings)) {}

void CircularMultiplierElement::OnEnable() {
    if (Engine::UI::RectTransform* arrow = _arrow.Get()) {
        arrow->GetTransform().SetLocalRotation(Engine::Quaternion::Identity());
    }
    _currentMultiplier = GetMultiplier();
    // Raised even when the value equals the last one or is 0, unlike in Update.
    Raise(_currentMultiplier);
    _isActive = true;
}

void CircularMultiplierElement::OnDisable() {
    _isActive = false;
}

void CircularMultiplierElement::Update() {
    if (!_isActive) {
        return;
    }
    // Kept within one turn, so the angle keeps its precision however long the wheel turns.
    float angle = std::fmod(_currentAngle + _settings.rotationSpeed * GetWorld().GetTime().DeltaTime(), 360.0f);
    // Keeps the angle above 0 and up to 360: 355 plus a step of 5 wraps to 0 and is stored as 360,
    // and a backward step to -5 becomes 355.
    if (angle <= 0) {
        angle += 360;
    }
    TurnPointerTo(angle);

    const float multiplier = GetMultiplier();
    // Exact comparison works because both sides are values copied from the zones, or a plain 0.
    if (multiplier == _currentMultiplier) {
        return;
    }
    // A gap leaves _currentMultiplier alone, so coming back into the same zone raises nothing.
    if (multiplier != 0) {
        _currentMultiplier = multiplier;
        Raise(multiplier);
        return;
    }
    Engine::Log::Info("angle: " + Shortest(_currentAngle) + " multiplier: " + Shortest(multiplier));
}

void CircularMultiplierElement::SetCurrentAngle(float degrees) {
    // A NaN or infinity would stay in _currentAngle, since each later step is computed from it.
    if (!std::isfinite(degrees)) {
        return;
    }
    // fmod keeps the sign of its input: -90 stays -90 and then becomes 270.
    float angle = std::fmod(degrees, 360.0f);
    if (angle < 0) {
        angle += 360;
    }
    TurnPointerTo(angle);
}

void CircularMultiplierElement::TurnPointerTo(float degrees) {
    _currentAngle = degrees;
    if (Engine::UI::RectTransform* arrow = _arrow.Get()) {
        arrow->GetTransform().SetLocalRotation(Engine::Quaternion::Euler(0, 0, degrees));
    }
}

void CircularMultiplierElement::Raise(float multiplier) {
    OnMultiplierChanged.Invoke(multiplier);
    // Qualified because the listener list of the same name hides the base class's method.
    MultiplierElement::OnMultiplierChanged(multiplier);
}

float CircularMultiplierElement::GetMultiplier() const {
    const Engine::UI::RectTransform* arrow = _arrow.Get();
    if (!arrow) {
        return 0;
    }
    // The rotation's round trip leaves 90 as 89.99999: a thousandth of a degree is as fine as a zone border needs.
    float angle = std::round(arrow->GetTransform().LocalEulerAngles().z * 1000.0f) / 1000.0f;
    // Rounding can reach a full turn: 359.9996 becomes 360, which must count as 0 to fall into a
    // zone that starts there.
    if (angle >= 360) {
        angle -= 360;
    }
    for (const MultiplierArea& area : _settings.multiplierAreas) {
        if (area.minAngle <= angle && angle < area.maxAngle) {
            return area.multiplier;
        }
    }
    return 0;
}

void CircularMultiplierElement::SetMultiplier(int32_t multiplier) {
    for (const MultiplierArea& area : _settings.multiplierAreas) {
        // A zone of 0 is passed over, since 0 stands for "no zone" here. Nothing is raised by the
        // move itself; the next active Update notices the new zone.
        if (area.multiplier == static_cast<float>(multiplier) && area.multiplier != 0) {
            TurnPointerTo(DrawAngle(area.minAngle, area.maxAngle));
            return;
        }
    }
    Engine::Log::Error(FormatText(NOT_FOUND_FORMAT, std::to_string(multiplier)));
}

} // namespace Game::UI
