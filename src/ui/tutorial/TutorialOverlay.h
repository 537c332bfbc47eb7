#pragma once

#include <string>
#include <vector>

#include "core/events/Events.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"

namespace EventSystem {
class EventBus;
}
namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Image;
class Text;
} // namespace UI
} // namespace Engine

namespace Game::UI {

// The tutorial's pointing hand on the UI canvas, driven only by OnTutorialHandMove and OnTutorialHandClose: a
// highlight frame placed over the control (or gesture start) and moved to the target, a hand that follows the frame
// and taps, a hint text, blockers around the frame that take the touches meant for everything else, and a bottom
// blocker over the spawner row during gestures.
//
// Everything it animates runs on real time, so a frozen game still shows the hint. The hand closes by itself after
// the move's Duration of game time (the close routine), calling the move's completion callback then.
class TutorialOverlay final : public Engine::Component {
public:
    static constexpr float MOVE_PAUSE_SECONDS = 0.5f;
    static constexpr float CLICK_SECONDS = 0.3f;
    static constexpr float CLICK_SCALE = 0.8f;

    // The scene wiring, set by the builder. The hand is drawn as a sibling of the frame, so the frame's stretch over
    // a control leaves the picture undistorted, and is put on the frame wherever the frame is moved: when a hint is
    // shown and at each step of the frame's move. The builder gives both the same parent and centre anchors, so a
    // screen of another size keeps them together.
    struct Parts {
        Engine::Transform* tutorialHand = nullptr;
        Engine::Transform* tutorialFocusArea = nullptr; // has a rect transform
        Engine::UI::Text* tutorialText = nullptr;       // its parent object is the text box
        std::vector<Engine::UI::Image*> blockers;
        Engine::UI::Image* bottomBlocker = nullptr;
    };
    void SetParts(const Parts& parts);
    void SetEventBus(EventSystem::EventBus* eventBus) { _eventBus = eventBus; }

    std::string CloseRoutineKey() const;

    // What is shown now, for tests and the headless runner's dump.
    bool IsHandShown() const;
    bool IsTextBoxShown() const;
    std::string ShownText() const; // empty while the text box is hidden
    bool IsBlocking() const;       // the blockers take touches
    bool IsBottomBlockerShown() const;
    Engine::Vector2 FrameScreenPosition() const;
    Engine::Vector3 FrameScale() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTutorialHandMove(const EventSystem::Events::OnTutorialHandMove& e);
    void OnTutorialHandClose();
    void Subscribe(bool subscribe);
    void HideAll();
    void StopCloseRoutine();
    void Move(Engine::Vector2 target, float duration, EventSystem::Events::Callback onComplete, bool isLoop);
    void Click(bool isLoop);
    void FollowFrame();

    Engine::Handle<Engine::Transform> _tutorialHand;
    Engine::Handle<Engine::Transform> _tutorialFocusArea;
    Engine::Handle<Engine::UI::Text> _tutorialText;
    Engine::Handle<Engine::Transform> _target;
    Engine::Vector3 _targetPosition;
    std::vector<Engine::Handle<Engine::UI::Image>> _blockers;
    Engine::Handle<Engine::UI::Image> _bottomBlocker;
    Engine::Sequence clickSequence;
    Engine::Sequence movementSequence;
    EventSystem::EventBus* _eventBus = nullptr;
    bool _subscribed = false;
};

// The screen point a tutorial hint aims at: the middle of a UI element's rectangle, or a world object through the
// main camera (x and y; the depth dropped).
Engine::Vector2 TutorialScreenPoint(const Engine::Transform& transform);

} // namespace Game::UI
