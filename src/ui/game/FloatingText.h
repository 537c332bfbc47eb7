#pragma once

#include <string>
#include <utility>

#include "core/pool/BasePoolObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class Text;
}

namespace Game::UI {

// A pooled label that drifts away and goes back to its pool ("+25" over a stone, say). On a UI element it drifts in
// canvas units (x and y of the delta), elsewhere in world units.
class FloatingText final : public PoolSystem::BasePoolObject<FloatingText> {
public:
    FloatingText() = default;
    explicit FloatingText(std::string templateId, Engine::UI::Text* label = nullptr)
        : BasePoolObject(std::move(templateId)), _text(label) {}

    std::string text() const;
    void SetText(std::string value);
    void SetColor(Engine::Color color);

    // Moves by delta (relative) over duration seconds with the ease, then recycles itself.
    void Float(Engine::Vector3 delta, float duration, Engine::Ease ease);

    void OnRecycled() override; // a drift cut short by a level change ends with it

protected:
    void Awake() override;

private:
    Engine::Handle<Engine::UI::Text> _text;
    Engine::Tween _float;
};

} // namespace Game::UI
