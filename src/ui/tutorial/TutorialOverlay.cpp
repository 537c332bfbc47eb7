/*
 * Turns the two hand events into what the player sees, through one movement sequence, one tap
 * sequence and one keyed close timer. A move event stops the old timer and movement, places and
 * sizes the frame, shows the parts and then starts the new timer and movement. The frame leads:
 * each step of its tween calls FollowFrame, which puts the hand on it. Closing, disabling and the
 * timer running out end both sequences and hide the parts. The parts are held as handles and
 * checked at each use, so a missing one is skipped.
 */
#include "ui/tutorial/TutorialOverlay.h"

#include <utility>

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/routines/RoutineController.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::UI {

namespace Events = EventSystem::Events;
using Engine::Vector2;
using Engine::Vector3;
using EventSystem::Handler;

namespace {

// Gives null both for a missing object and for one without a rect transform, so callers need a
// single check.
Engine::UI::RectTransform* RectOf(const Engine::Handle<Engine::Transform>& transform) {
    const Engine::Transform* found = transform.Get();
    return found ? found->GetGameObject().GetComponent<Engine::UI::RectTransform>() : nullptr;
}

void SetShown(const Engine::Handle<Engine::Transform>& transform, bool shown) {
    if (Engine::Transform* found = transform.Get()) {
        found->GetGameObject().SetActive(shown);
    }
}

} // namespace

// A rect transform wins over the camera, so a UI element gives the centre of its screen rectangle
// and not its pivot. Without a rect transform or a main camera the result is (0, 0).
Vector2 TutorialScreenPoint(const Engine::Transform& transform) {
    if (const auto* rect = transform.GetGameObject().GetComponent<Engine::UI::RectTransform>()) {
        return rect->ScreenRect().Center();
    }
    if (const Engine::Camera* camera = Engine::Camera::Main()) {
        const Vector3 screen = camera->WorldToScreenPoint(transform.Position());
        return {screen.x, screen.y};
    }
    return {};
}

// The blocker list is emptied first, so a second call replaces the old blockers instead of adding
// to them.
void TutorialOverlay::SetParts(const Parts& parts) {
    _tutorialHand = parts.tutorialHand;
    _tutorialFocusArea = parts.tutorialFocusArea;
    _tutorialText = parts.tutorialText;
    _blockers.clear();
    for (Engine::UI::Image* blocker : parts.blockers) {
        _blockers.emplace_back(blocker);
    }
    _bottomBlocker = parts.bottomBlocker;
}

// The instance id keeps overlays apart: with id 42 the key is "TutorialCloseRoutineKey42", and
// stopping that routine leaves another overlay's timer running.
std::string TutorialOverlay::CloseRoutineKey() const {
    return "TutorialCloseRoutineKey" + std::to_string(GetInstanceID());
}

void TutorialOverlay::OnEnable() {
    // A bus given through SetEventBus beforehand is kept; the container is asked only when there
    // is none.
    if (!_eventBus) {
        _eventBus = DependencyInjection::DependencyContainer::Instance().Resolve<EventSystem::EventBus>();
    }
    StopCloseRoutine();
    HideAll();
    Subscribe(true);
}

void TutorialOverlay::OnDisable() {
    StopCloseRoutine();
    clickSequence.Kill();
    movementSequence.Kill();
    HideAll();
    Subscribe(false);
}

void TutorialOverlay::Subscribe(bool subscribe) {
    // Repeated calls with the same value do nothing, so each handler is registered once. Both
    // branches must name the same events and methods, or a handler would stay on the bus after
    // disabling.
    if (!_eventBus || subscribe == _subscribed) {
        return;
    }
    if (subscribe) {
        _eventBus->Subscribe<Events::OnTutorialHandMove>(Handler(this, &TutorialOverlay::OnTutorialHandMove));
        _eventBus->Subscribe<Events::OnTutorialHandClose>(Handler(this, &TutorialOverlay::OnTutorialHandClose));
    } else {
        _eventBus->Unsubscribe<Events::OnTutorialHandMove>(Handler(this, &TutorialOverlay::OnTutorialHandMove));
        _eventBus->Unsubscribe<Events::OnTutorialHandClose>(Handler(this, &TutorialOverlay::OnTutorialHandClose));
    }
    _subscribed = subscribe;
}

void TutorialOverlay::HideAll() {
    if (Engine::UI::Text* text = _tutorialText.Get()) {
        text->SetText("");
        // The box behind the text is its parent object, so hiding that hides the text too.
        if (Engine::Transform* box = text->GetTransform().GetParent()) {
            box->GetGameObject().SetActive(false);
        }
    }
    SetShown(_tutorialFocusArea, false);
    SetShown(_tutorialHand, false);
    if (Engine::UI::Image* bottom = _bottomBlocker.Get()) {
        bottom->GetGameObject().SetActive(false);
    }
}

void TutorialOverlay::StopCloseRoutine() {
    const std::string key = CloseRoutineKey();
    if (RoutineSystem::RoutineController::IsRoutineRunning(key)) {
        RoutineSystem::RoutineController::StopRoutine(key);
    }
}

void TutorialOverlay::OnTutorialHandMove(const Events::OnTutorialHandMove& e) {
    // The timer of the previous hint must go first, or it would run out during this one and hide
    // it early.
    StopCloseRoutine();
    for (const auto& blocker : _blockers) {
        if (Engine::UI::Image* image = blocker.Get()) {
            image->SetRaycastTarget(e.IsBlockerActive);
            // The blockers dim what they cover while they block, leaving the frame's control lit.
            image->SetColor(e.IsBlockerActive ? Engine::Color{0, 0, 0, 0.55f} : Engine::Color::Clear());
        }
    }
    if (Engine::UI::Image* bottom = _bottomBlocker.Get()) {
        bottom->GetGameObject().SetActive(e.IsBottomBlockerActive);
    }
    // Stopped before the frame is placed, since an old tween still running would pull the frame
    // back to its own path.
    movementSequence.Kill();

    Engine::UI::RectTransform* frame = RectOf(_tutorialFocusArea);
    if (frame) {
        const Engine::Transform* start = e.StarTransform.Get();
        frame->SetScreenPosition(start ? TutorialScreenPoint(*start) : e.StarPosition);
    }
    if (Engine::Transform* target = e.TargetTransform.Get()) {
        _target = target;
        const auto* targetRect = target->GetGameObject().GetComponent<Engine::UI::RectTransform>();
        if (frame && targetRect) {
            const Vector2 frameSize = frame->SizeDelta();
            const Vector2 targetSize = targetRect->Size();
            // The scale stretches the frame to the control's size: a 300 by 120 control under a
            // 100 by 100 frame gives (3, 1.2). A frame with a zero side is left alone to avoid
            // dividing by zero.
            if (frameSize.x > 0 && frameSize.y > 0) {
                frame->GetTransform().SetLocalScale({targetSize.x / frameSize.x, targetSize.y / frameSize.y, 1});
            }
        }
    } else {
        _target = nullptr;
        _targetPosition = {e.TargetPosition.x, e.TargetPosition.y, 0};
        if (frame) {
            frame->GetTransform().SetLocalScale({1, 1, 1});
        }
    }

    SetShown(_tutorialFocusArea, true);
    SetShown(_tutorialHand, true);
    if (Engine::UI::Text* text = _tutorialText.Get()) {
        if (Engine::Transform* box = text->GetTransform().GetParent(); box && !e.Text.empty()) {
            box->GetGameObject().SetActive(true);
        }
        text->SetText(e.Text);
    }
    // Move begins with a pause in which no tween step places the hand, so it is put on the frame
    // here. This has to follow SetShown, because FollowFrame ignores an inactive frame.
    FollowFrame();

    Engine::Handle<TutorialOverlay> self(this);
    // Copied out of the event because the callbacks below run later, when the event may be gone.
    const Events::Callback completed = e.OnTutorialHandMoveCompleted;
    RoutineSystem::RoutineController::DoAfterGivenTime(
        e.Duration,
        [self, completed] {
            if (TutorialOverlay* overlay = self.Get()) {
                // The old hint is cleared before completed runs, so a new hint shown from that
                // callback is not hidden again.
                overlay->clickSequence.Kill();
                overlay->movementSequence.Kill();
                overlay->HideAll();
            }
            if (completed) {
                completed();
            }
        },
        CloseRoutineKey());

    const Engine::Transform* target = _target.Get();
    // The end point is worked out once here; a target that moves afterwards is not followed.
    const Vector2 end = target ? TutorialScreenPoint(*target) : Vector2{_targetPosition.x, _targetPosition.y};
    const bool isLoop = e.IsMovementLoop;
    Move(
        end, e.TransitionTime,
        [self, completed, isLoop] {
            if (completed) {
                completed();
            }
            // The handle is read after completed has run, as that callback may have destroyed the
            // overlay. A movement that does not loop ends in endless tapping, while a looping one
            // taps once per round.
            if (TutorialOverlay* overlay = self.Get(); overlay && !isLoop) {
                overlay->Click(true);
            }
        },
        isLoop);
}

void TutorialOverlay::Move(Vector2 target, float duration, Events::Callback onComplete, bool isLoop) {
    Engine::UI::RectTransform* frame = RectOf(_tutorialFocusArea);
    // Without a frame there is no movement, so onComplete is not called from here and the close
    // timer alone reports completion.
    if (!frame) {
        return;
    }
    Engine::Handle<Engine::UI::RectTransform> rect(frame);
    const auto position = [rect] {
        const Engine::UI::RectTransform* found = rect.Get();
        const Vector2 at = found ? found->ScreenPosition() : Vector2{};
        return Vector3{at.x, at.y, 0};
    };
    Engine::Handle<TutorialOverlay> self(this);
    const auto setPosition = [rect, self](Vector3 at) {
        if (Engine::UI::RectTransform* found = rect.Get()) {
            found->SetScreenPosition({at.x, at.y});
        }
        if (TutorialOverlay* overlay = self.Get()) {
            overlay->FollowFrame();
        }
    };
    movementSequence = Engine::Tweens::CreateSequence();
    // One round with a transition of 1 second takes 0.5 + 1 + 0.5 = 2 seconds, and the single tap
    // starts at its end.
    movementSequence.AppendInterval(MOVE_PAUSE_SECONDS)
        .Append(Engine::Tweens::To(position, setPosition, Vector3{target.x, target.y, 0}, duration)
                    .SetEase(Engine::Ease::Linear))
        .AppendInterval(MOVE_PAUSE_SECONDS)
        .AppendCallback([self] {
            if (TutorialOverlay* overlay = self.Get()) {
                overlay->Click(false);
            }
        });
    movementSequence.SetLoops(isLoop ? -1 : 1)
        .SetUnscaledTime()
        .SetAutoKill(false)
        .SetId(GetInstanceID())
        .SetTarget(this);
    if (onComplete) {
        movementSequence.OnComplete(std::move(onComplete));
    }
}

void TutorialOverlay::Click(bool isLoop) {
    clickSequence.Kill();
    Engine::Transform* hand = _tutorialHand.Get();
    if (!hand) {
        return;
    }
    clickSequence = Engine::Tweens::CreateSequence();
    clickSequence.Append(Engine::Tweens::Scale(*hand, CLICK_SCALE, CLICK_SECONDS))
        .Append(Engine::Tweens::Scale(*hand, 1, CLICK_SECONDS));
    // The sequence shrinks the hand to 0.8 and brings it back to 1 in 0.6 seconds. It starts and
    // ends at full size, so repeats join without a jump.
    clickSequence.SetLoops(isLoop ? -1 : 1, Engine::LoopType::Yoyo).SetUnscaledTime().SetTarget(this);
}

// Does not call the hint's completion callback itself; that is left to the end of the movement and
// to the timer, both stopped here.
void TutorialOverlay::OnTutorialHandClose() {
    clickSequence.Kill();
    movementSequence.Kill();
    StopCloseRoutine();
    HideAll();
    _target = nullptr;
    _targetPosition = {0, 0, 0};
}

void TutorialOverlay::FollowFrame() {
    const Engine::UI::RectTransform* frame = RectOf(_tutorialFocusArea);
    Engine::UI::RectTransform* hand = RectOf(_tutorialHand);
    if (frame && hand && frame->GetGameObject().ActiveInHierarchy()) {
        hand->SetScreenPosition(frame->ScreenPosition());
    }
}

bool TutorialOverlay::IsHandShown() const {
    const Engine::Transform* hand = _tutorialHand.Get();
    return hand && hand->GetGameObject().ActiveInHierarchy();
}

bool TutorialOverlay::IsTextBoxShown() const {
    const Engine::UI::Text* text = _tutorialText.Get();
    return text && text->GetGameObject().ActiveInHierarchy();
}

std::string TutorialOverlay::ShownText() const {
    // The text can be used without a null check because IsTextBoxShown is true only when it
    // exists.
    return IsTextBoxShown() ? _tutorialText->GetText() : std::string();
}

// HideAll leaves the blockers' raycast flag as the last hint set it, so the flag counts only while
// the image is active in the hierarchy. One such blocker is enough.
bool TutorialOverlay::IsBlocking() const {
    for (const auto& blocker : _blockers) {
        if (const Engine::UI::Image* image = blocker.Get();
            image && image->RaycastTarget() && image->GetGameObject().ActiveInHierarchy()) {
            return true;
        }
    }
    return false;
}

bool TutorialOverlay::IsBottomBlockerShown() const {
    const Engine::UI::Image* bottom = _bottomBlocker.Get();
    return bottom && bottom->GetGameObject().ActiveInHierarchy();
}

Vector2 TutorialOverlay::FrameScreenPosition() const {
    const Engine::UI::RectTransform* frame = RectOf(_tutorialFocusArea);
    return frame ? frame->ScreenPosition() : Vector2{};
}

Vector3 TutorialOverlay::FrameScale() const {
    const Engine::Transform* frame = _tutorialFocusArea.Get();
    return frame ? frame->LocalScale() : Vector3{1, 1, 1};
}

} // namespace Game::UI
