#pragma once

#include <cstdint>
#include <vector>

#include "core/di/IInjectable.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/grid/CheckedRef.h"
#include "game/input/HandlerList.h"
#include "game/input/PointerEventArgs.h"

namespace Engine {
class Camera;
class Transform;
class World;
} // namespace Engine

namespace EventSystem {
class EventBus;
namespace Events {
struct OnLevelLoaded;
}
} // namespace EventSystem

namespace Game::Entities {
class ICharacter;
class IGridItem;
class IGridSlot;
class ISelectable;
} // namespace Game::Entities

namespace Game::Input {

class IInputSystem;

// The player's hand on the board. A press on a character picks it up (the mover then drags it); its release drops
// it: onto an empty slot (a move), onto an equal character (a merge) or back where it stood, never swapping, and
// saves the level state. A drag over open board slides the camera along the lanes, from level 2 on, between z = −16
// and the end stone's z − 30.
//
// Pointer handling runs from each OnLevelLoaded until the next OnLevelCompleted; a character held when the level
// completes goes back to its slot.
class Selector final : public Engine::Component, public DependencyInjection::IInjectable {
public:
    static constexpr float PICK_DISTANCE = 100; // how far a press reaches for a character
    static constexpr float DROP_DISTANCE = 100; // how far below the character a drop looks for slots
    static constexpr Engine::Vector3 DROP_HALF_EXTENTS{0.335f, 0.1f, 0.5f}; // the box a drop sweeps down
    static constexpr float PAN_SPEED = 0.4f;                                // camera z per pixel of drag per second
    static constexpr float MIN_CAMERA_Z = -16;
    static constexpr float PAN_LIMIT_MARGIN = 30; // the camera stops this far before the end stone

    using SelectedHandler = EventSystem::EventHandler<void(Entities::IGridItem*)>;
    using DeselectedHandler = EventSystem::EventHandler<void()>;

    // Resolves the event bus and the input system when they were not injected, listens to OnLevelLoaded and
    // OnLevelCompleted and remembers the main camera. Once; Dispose undoes it.
    void Initialize();
    void Dispose();

    // The character being held, or none.
    Entities::ICharacter* Selection() const;
    void SetSelection(Entities::ICharacter* character);

    // Told with the character when one is picked up, and when the pointer is released or the level ends.
    void SubscribeSelected(const SelectedHandler& handler) { _selected.Add(handler); }
    void UnsubscribeSelected(const SelectedHandler& handler) { _selected.Remove(handler); }
    void SubscribeDeselected(const DeselectedHandler& handler) { _deselected.Add(handler); }
    void UnsubscribeDeselected(const DeselectedHandler& handler) { _deselected.Remove(handler); }

    // The slot a character dropped at position lands on: of the slots under the drop box, nearest first (ties in the
    // order the sweep met them), the first that is not locked; none when there is none.
    static Entities::IGridSlot* FindDropSlot(Engine::World& world, Engine::Vector3 position);
    // The slots under the drop box from position, nearest first, locked or not.
    static std::vector<Entities::IGridSlot*> SlotsUnder(Engine::World& world, Engine::Vector3 position);

    bool HasSelected() const { return _hasSelected; }
    bool IsDown() const { return _isDown; }
    bool IsDragging() const { return _isDragging; }
    bool PanIsAvailable() const { return _panIsAvailable; }
    int32_t CurrentLevel() const { return _currentLevel; }
    float MaxZ() const { return _maxZ; }
    float ZValue() const { return _zValue; }
    Engine::Vector3 Diff() const { return _diff; }

    void DeclareInjections(DependencyInjection::InjectionList& list) override;

protected:
    // Camera panning.
    void Update() override;
    void OnDestroy() override;

private:
    // What a held character is, seen through each of its interfaces.
    struct Held {
        Entities::CheckedRef<Entities::ICharacter> Character;
        Entities::IGridItem* Item = nullptr;
        Entities::ISelectable* Selectable = nullptr;
    };

    void OnLevelLoaded(const EventSystem::Events::OnLevelLoaded& event);
    void OnLevelCompleted();
    void OnPointerDown(const PointerEventArgs& e);
    void OnPointerDrag(const PointerEventArgs& e);
    void OnPointerUp(const PointerEventArgs& e);
    void Drop(const Held& held);
    void ListenToPresses(bool listen);
    void ListenToRelease(bool listen);
    static Held Hold(Entities::ICharacter* character);

    HandlerList<void(Entities::IGridItem*)> _selected;
    HandlerList<void()> _deselected;
    EventSystem::EventBus* _eventBus = nullptr; // injected, else resolved
    IInputSystem* _inputSystem = nullptr;       // injected, else resolved
    Held _selection;
    bool _hasSelected = false;       // a character was picked up by the current press
    bool _isDown = false;            // the pointer is pressed
    bool _isDragging = false;        // the pointer moves while pressed with nothing picked up
    Engine::Vector2 _lastClickedPos; // pixels
    Engine::Vector3 _diff;           // last pointer movement, previous minus current position, pixels (z 0)
    Engine::Handle<Engine::Camera> _mainCamera;
    bool _panIsAvailable = false;
    int32_t _currentLevel = 0;
    float _maxZ = 0;
    float _zValue = 0;
    bool _isInitialized = false;
    bool _listensToPresses = false;
    bool _listensToRelease = false;
};

} // namespace Game::Input
