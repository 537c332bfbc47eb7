/*
 * Keeps a big integer and writes it to a label, either in one jump or through a float tween that
 * rewrites both at each step. UpdateValue chooses between the two. SetCurrent and ShowStep store
 * the number before showing it, so a count that is cut short leaves its last number as the start
 * of the next one.
 */
#include "ui/game/NumberAnimator.h"

#include <cmath>
#include <utility>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "ui/game/HelperExtensions.h"
#include "ui/game/TextFormat.h"

namespace Game::UI {

NumberAnimator::NumberAnimator(const mpz_class& current, Engine::UI::Text* tmpText, std::string format)
    : tmpText(tmpText), format(std::move(format)) {
    SetCurrent(current);
}

NumberAnimator::~NumberAnimator() {
    // The tween's callbacks hold a bare this, so the count must not outlive the object.
    _count.Kill();
}

void NumberAnimator::Show(const std::string& text) {
    if (Engine::UI::Text* label = tmpText.Get()) {
        label->SetText(text);
    }
}

std::string NumberAnimator::FormattedText(const mpz_class& number) const {
    std::string text = HelperExtensions::FormatNumber3(number);
    return format.empty() ? text : FormatText(format, text);
}

void NumberAnimator::SetCurrent(const mpz_class& current, bool) {
    _current = current;
    Show(FormattedText(current));
}

void NumberAnimator::SetCurrent(const mpz_class& to) {
    _current = to;
    Show(HelperExtensions::FormatNumber3(to));
}

void NumberAnimator::UpdateValue(const mpz_class& to, float duration, bool) {
    _count.Kill();
    Engine::UI::Text* label = tmpText.Get();
    if (to > static_cast<long>(LARGEST_COUNTED) || !label) { // a long everywhere; int64_t is not one on wasm32
        SetCurrent(to);
        return;
    }
    const float from = static_cast<float>(_current.get_d());
    const float target = static_cast<float>(to.get_d());
    auto& tweens = label->GetWorld().GetSystem<Engine::TweenManager>();
    _count = tweens.Value(from, target, duration, [this](float value) { ShowStep(value); });
    // A float is exact only up to 2^24: a target of 16,777,217 is tweened to 16,777,216, and this
    // last call puts the exact number back. The target is captured by value, since the caller's
    // reference may be gone by then.
    _count.SetUnscaledTime().SetTarget(label).OnComplete([this, to] { SetCurrent(to, false); });
}

void NumberAnimator::ShowStep(float value) {
    _current = static_cast<double>(std::trunc(value)); // a whole double: exact
    Show(FormattedText(_current));
}

} // namespace Game::UI
