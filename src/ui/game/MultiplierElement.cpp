/*
 * Takes over the scene parts of a multiplier widget and writes its zone labels, pairing text i
 * with multiplier i.
 */
#include "ui/game/MultiplierElement.h"

#include <charconv>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::UI {

MultiplierElement::MultiplierElement(MultiplierElementParts parts)
    : _arrow(parts.arrow), _multipliers(std::move(parts.multipliers)) {
    for (Engine::UI::Text* text : parts.multiplierTexts) {
        _multiplierTexts.emplace_back(text);
    }
}

std::string MultiplierElement::MultiplierLabel(float multiplier) {
    char digits[32];
    // Without a format argument to_chars writes the shortest digits that read back as the same
    // float, with a dot in any locale. It adds no terminator, so the label is cut at written.ptr.
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, multiplier);
    std::string label(1, 'x');
    label.append(digits, written.ptr);
    return label;
}

void MultiplierElement::OnCreated() {
    if (_multiplierTexts.size() > _multipliers.size()) {
        Engine::Log::Error(LABELS_WITHOUT_MULTIPLIER);
    }
    // Stops at the shorter list, so multipliers beyond the last label are simply not shown.
    for (size_t i = 0; i < _multiplierTexts.size() && i < _multipliers.size(); ++i) {
        if (Engine::UI::Text* text = _multiplierTexts[i].Get()) {
            text->SetText(MultiplierLabel(_multipliers[i]));
        }
    }
}

} // namespace Game::UI
