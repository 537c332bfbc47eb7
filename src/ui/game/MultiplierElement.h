#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Object.h"
#include "ui/game/IMultiplierElement.h"

namespace Engine::UI {
class RectTransform;
class Text;
} // namespace Engine::UI

namespace Game::UI {

// What a multiplier widget is made of in the scene: the pointer it moves, and the zone labels with the multiplier of
// each (label i shows multiplier i, written "x2", "x1.5").
struct MultiplierElementParts {
    Engine::UI::RectTransform* arrow = nullptr;
    std::vector<Engine::UI::Text*> multiplierTexts;
    std::vector<float> multipliers;
};

// The shared part of the multiplier widgets: the pointer, the zone labels and the change notification. The labels
// are written when the component is created (OnCreated); a label without a multiplier keeps its text, after one
// error line.
class MultiplierElement : public Engine::Component, public IMultiplierElement {
public:
    static constexpr std::string_view LABELS_WITHOUT_MULTIPLIER =
        "MultiplierElement: more zone labels than multipliers; the labels without one keep their text";

    Engine::ListenerId SubscribeMultiplierChanged(MultiplierListener listener) override {
        return OnMultiplierChangedEvent.AddListener(std::move(listener));
    }
    void UnsubscribeMultiplierChanged(Engine::ListenerId id) override { OnMultiplierChangedEvent.RemoveListener(id); }

    const std::vector<float>& Multipliers() const { return _multipliers; }
    Engine::UI::RectTransform* Arrow() const { return _arrow.Get(); }

    // "x" and the multiplier in its shortest form: 2 gives "x2", 1.5 gives "x1.5".
    static std::string MultiplierLabel(float multiplier);

    // Raised with the new multiplier whenever the one under the pointer changes.
    Engine::ListenerList<float> OnMultiplierChangedEvent;

protected:
    MultiplierElement() = default;
    explicit MultiplierElement(MultiplierElementParts parts);

    void Awake() override { OnCreated(); }
    // When the component is created. Writes the labels; a widget that builds its zones first does so, then calls it.
    virtual void OnCreated();
    void OnMultiplierChanged(float multiplier) { OnMultiplierChangedEvent.Invoke(multiplier); }

    Engine::Handle<Engine::UI::RectTransform> _arrow;
    std::vector<Engine::Handle<Engine::UI::Text>> _multiplierTexts;
    std::vector<float> _multipliers;
};

} // namespace Game::UI
