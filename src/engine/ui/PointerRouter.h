#pragma once

#include <functional>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"

namespace Engine::UI {

class Graphic;

// Hands each pointer event of its world to the UI first and to the game world second. Created with the world's
// first canvas (or by whoever asks for it first); it installs itself as the input's pointer handler and puts the
// previous handler back when the world goes.
//
// A press goes to the topmost raycast target under it: canvases from the highest sort order down, and within a
// canvas the graphic drawn last (later siblings and children draw over earlier ones). Hidden objects, disabled
// graphics, graphics that are not raycast targets and graphics under a canvas group that lets pointers through are
// passed over. The pointer targets of the nearest object at or above the hit take the press; when none has any, the
// hit graphic still keeps the press from the world. A press that no graphic takes goes to the world receiver.
// The pointer's drags and its release follow its press (to the same object, or to the world receiver), wherever they
// land; drags and releases of a pointer whose press was never seen are routed by what lies under them.
class PointerRouter final : public WorldSystem {
public:
    using WorldReceiver = std::function<void(const PointerEvent&)>;

    explicit PointerRouter(World& world);
    ~PointerRouter() override;
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    // Receives what the UI does not take (none: such events are dropped).
    void SetWorldReceiver(WorldReceiver receiver) { _worldReceiver = std::move(receiver); }

    // The topmost graphic under a screen point that would take a press there; none over open ground.
    Graphic* Raycast(Vector2 screen) const;

private:
    struct Press {
        bool ToWorld = false;
        Handle<GameObject> Target; // the object whose pointer targets took the press; none for a bare blocker
    };

    void Route(const PointerEvent& event);
    void SendToWorld(const PointerEvent& event) const;
    // The nearest object at or above the graphic's object (up to its canvas) with an active, enabled pointer target.
    static GameObject* TargetFor(const Graphic& hit);
    static void Deliver(GameObject* target, const PointerEvent& event, bool releasedOverTarget);

    World* _world;
    Input::PointerHandler _previousHandler;
    WorldReceiver _worldReceiver;
    std::unordered_map<int, Press> _presses; // by pointer id, from press to release
};

} // namespace Engine::UI
