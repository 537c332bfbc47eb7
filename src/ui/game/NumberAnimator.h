#pragma once

#include <gmpxx.h>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class Text;
}

namespace Game::UI {

// Drives one text label with a number in the compact format (HelperExtensions::FormatNumber3), shown at once or
// counted to. A count is a float tween of real time (the game's time scale does not slow the UI) with the tweens'
// default ease, each step showing the tweened value truncated to an integer; the last step shows the exact target.
// Targets above 2,147,483,647 are shown at once.
//
// A plain object owned by the component whose label it drives; its count dies with it, or with the label.
class NumberAnimator {
public:
    static constexpr int64_t LARGEST_COUNTED = 2147483647;

    // Shows current at once. format, when not empty, is a composite format whose "{0}" receives the number.
    NumberAnimator(const mpz_class& current, Engine::UI::Text* tmpText, std::string format = "");
    ~NumberAnimator();
    NumberAnimator(const NumberAnimator&) = delete;
    NumberAnimator& operator=(const NumberAnimator&) = delete;

    const mpz_class& Current() const { return _current; }
    const std::string& Format() const { return format; }
    bool IsCounting() const { return _count.IsActive(); }

    // Current = current; the label shows it through the format (when there is one). roundToInt changes nothing.
    void SetCurrent(const mpz_class& current, bool roundToInt);
    // Current = to; the label shows it in the compact format alone.
    void SetCurrent(const mpz_class& to);
    // Counts from Current to the target over duration seconds; a target above LARGEST_COUNTED is shown at once.
    // A new count or jump replaces a running count, which would otherwise go on writing its older values over it;
    // the new one starts from the value shown.
    void UpdateValue(const mpz_class& to, float duration, bool roundToInt);

private:
    void Show(const std::string& text);
    std::string FormattedText(const mpz_class& number) const; // compact, through the format when there is one
    // One step of a count: the value truncated to a whole number, shown through the format.
    void ShowStep(float value);

    Engine::Handle<Engine::UI::Text> tmpText;
    std::string format;
    mpz_class _current;
    Engine::Tween _count;
};

} // namespace Game::UI
