#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "levels/objects/LevelObjectBehaviourBase.h"

namespace LevelSystem {

// The ground strip of a lane, from the lane's slot to the end stone. Its end pivot, a child the template places at
// the strip's far end, follows the strip's placement and scale.
class Road final : public LevelObjectBehaviourBase<Road> {
public:
    static constexpr std::string_view TEMPLATE_ID = "road";

    Road() : LevelObjectBehaviourBase(std::string(TEMPLATE_ID)) {}
    explicit Road(std::string templateId) : LevelObjectBehaviourBase(std::move(templateId)) {}

    Engine::Transform* EndPivot() const { return _endPivot.Get(); } // none when the template sets none
    void SetEndPivot(Engine::Transform* endPivot) { _endPivot = endPivot; }

private:
    Engine::Handle<Engine::Transform> _endPivot;
};

} // namespace LevelSystem
