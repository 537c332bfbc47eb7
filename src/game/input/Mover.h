#pragma once

#include <optional>
#include <string>

#include "core/di/IInjectable.h"
#include "core/routines/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/grid/CheckedRef.h"
#include "game/input/PointerEventArgs.h"

namespace Engine {
class Transform;
}

namespace Game::Entities {
class IGridItem;
class IHoverable;
} // namespace Game::Entities

namespace Game::Input {

class IInputSystem;
class Selector;

// Makes a picked-up character follow the finger: lifted by 0.1 when picked, then moved each fixed step to where the
// latest drag ray meets the board (layer "Default"), keeping its first offset from the finger, and telling the slots
// it passes over (IHoverable). One keyed routine per mover, "movement_routine_<instance id>", restarted on every
// pick-up, does the moving; release stops it.
class Mover final : public Engine::Component, public DependencyInjection::IInjectable {
public:
    static constexpr float MOVEMENT_Y_OFFSET = 0.1f; // how far a held character is lifted
    static constexpr float MOVEMENT_Z_OFFSET = 0.0f;
    static constexpr float RAY_DISTANCE = 100;

    // Resolves the input system when it was not injected and listens to the selector's pick-ups and releases. The
    // selector must outlive the mover's subscription (Dispose, or the mover's destruction, removes it).
    void Initialize(Selector& selector);
    void Dispose();

    std::string RoutineKey() const; // "movement_routine_<instance id>"
    Entities::IHoverable* Hovered() const { return _hovered.Get(); }
    std::optional<Engine::Vector3> HoldOffset() const { return _holdOffset; }

    void DeclareInjections(DependencyInjection::InjectionList& list) override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnSelected(Entities::IGridItem* item);
    void OnDeselected();
    void OnPointerDrag(const PointerEventArgs& e);
    void Hover(Entities::IHoverable* slot, bool success);
    void FollowRay(Entities::IGridItem& item);
    void StopMoving();
    static RoutineSystem::Routine MovementRoutine(Mover* mover, Engine::Handle<Engine::Transform> held);

    IInputSystem* _inputSystem = nullptr; // injected, else resolved
    Engine::Handle<Selector> _selector;
    Entities::CheckedRef<Entities::IGridItem> _heldItem;
    Engine::Handle<Engine::Transform> _heldTransform; // remembered by the routine after the pick-up frame
    std::optional<Engine::Vector3> _holdOffset;       // character minus board point, y 0
    std::optional<Engine::Ray> _ray;                  // the latest drag ray
    Entities::CheckedRef<Entities::IHoverable> _hovered;
    bool _listensToDrag = false;
};

} // namespace Game::Input
