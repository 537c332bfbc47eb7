#include "game/stones/HealthBarAnchor.h"

#include <limits>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace Game::Entities {

// Places a world's health bars once a frame, at the start of drawing. What every bar's placement is made from in
// common (the main camera and its view version, the screen size, the canvases' settings, the count of freed
// objects) is compared once; while it holds, only the bars queued as stale (HealthBarAnchor::MarkStale) are placed
// again, so a bar whose stone, camera, rectangle and fields stayed put costs the frame nothing.
class HealthBarPass final : public Engine::WorldSystem {
public:
    explicit HealthBarPass(Engine::World& world)
        : _world(world), _hook(world.AddHook(
                             Engine::FramePhase::Render, [this] { Run(); }, std::numeric_limits<int>::min())) {}
    ~HealthBarPass() override { _world.RemoveHook(_hook); }

    void Add(HealthBarAnchor& anchor) {
        anchor._pass = this;
        anchor._passIndex = _bars.size();
        _bars.push_back(&anchor);
        anchor.MarkStale();
    }
    void Remove(HealthBarAnchor& anchor) {
        HealthBarAnchor* last = _bars.back();
        _bars[anchor._passIndex] = last;
        last->_passIndex = anchor._passIndex;
        _bars.pop_back();
        anchor._pass = nullptr;
        if (anchor._queued) {
            anchor._queued = false;
            std::erase(_queue, &anchor);
        }
    }
    void Queue(HealthBarAnchor& anchor) {
        anchor._queued = true;
        _queue.push_back(&anchor);
    }

private:
    void Run() {
        if (_bars.empty()) {
            return;
        }
        Engine::Camera* camera = Engine::Camera::Main(_world);
        const Frame frame{camera, camera ? camera->ViewVersion() : 0, _world.ScreenSize(),
                          Engine::UI::Canvas::SettingsChanges(), Engine::Object::FreedCount()};
        const bool everyBar = !(frame == _last);
        _last = frame;
        // The bars placed now leave the queue; those still stale after their placement join it again for the next
        // run. A bar stays marked as queued while it is placed, so that moving its own rectangle queues nothing.
        _placing.swap(_queue);
        if (everyBar) {
            for (HealthBarAnchor* anchor : _placing) {
                anchor->_queued = false;
            }
            _placing.assign(_bars.begin(), _bars.end());
            for (HealthBarAnchor* anchor : _placing) {
                anchor->_queued = true;
            }
        }
        for (HealthBarAnchor* anchor : _placing) {
            if (!anchor->IsMarkedForDestroy() && !anchor->GetGameObject().IsMarkedForDestroy()) {
                anchor->Place(camera, frame.Screen);
            }
            anchor->_queued = false;
            if (anchor->_stale) {
                Queue(*anchor);
            }
        }
        _placing.clear();
    }

    // What the last run saw of the inputs every bar shares.
    struct Frame {
        const Engine::Camera* Camera = nullptr;
        uint64_t View = 0;
        Engine::Vector2 Screen;
        uint64_t CanvasSettings = 0;
        uint64_t Freed = ~uint64_t{0};
        bool operator==(const Frame&) const = default;
    };

    Engine::World& _world;
    Engine::HookId _hook;
    std::vector<HealthBarAnchor*> _bars;    // listed from their start while enabled; HealthBarAnchor::_passIndex
    std::vector<HealthBarAnchor*> _queue;   // the stale ones of those, each once
    std::vector<HealthBarAnchor*> _placing; // the bars of the run in progress; kept for its capacity
    Frame _last;
};

HealthBarAnchor::~HealthBarAnchor() {
    if (_pass) {
        _pass->Remove(*this);
    }
}

void HealthBarAnchor::MarkStale() {
    _stale = true;
    if (_pass && !_queued) {
        _pass->Queue(*this);
    }
}

void HealthBarAnchor::Start() {
    _targetWatch.Owner = this;
    _barWatch.Owner = this;
    _rectWatch.Owner = this;
    if (!_pass) {
        GetWorld().GetSystem<HealthBarPass>().Add(*this);
    }
}

void HealthBarAnchor::OnEnable() {
    if (HasStarted() && !_pass) {
        GetWorld().GetSystem<HealthBarPass>().Add(*this);
    }
}

void HealthBarAnchor::OnDisable() {
    if (_pass) {
        _pass->Remove(*this);
    }
}

void HealthBarAnchor::Follow(Engine::Transform* followed, Engine::UI::RectTransform* rect) {
    if (Engine::Transform* old = _resolvedTarget.Get()) {
        old->RemovePlacementWatcher(_targetWatch);
    }
    if (Engine::UI::RectTransform* old = _resolvedBar.Get()) {
        old->GetTransform().RemovePlacementWatcher(_barWatch);
        old->RemoveWatcher(_rectWatch);
    }
    if (followed) {
        followed->AddPlacementWatcher(_targetWatch);
    }
    if (rect) {
        rect->GetTransform().AddPlacementWatcher(_barWatch);
        rect->AddWatcher(_rectWatch);
    }
}

void HealthBarAnchor::Place(Engine::Camera* camera, Engine::Vector2 screenSize) {
    _stale = false;
    if (const uint64_t freed = Engine::Object::FreedCount();
        freed != _resolvedAt || !(_resolvedTarget == target) || !(_resolvedBar == bar)) {
        Engine::Transform* followed = target.Get().Get();
        Engine::UI::RectTransform* rect = bar.Get().Get();
        Follow(followed, rect);
        _resolvedAt = freed;
        _resolvedTarget = target;
        _resolvedBar = bar;
        _followed = followed;
        _rect = rect;
        _placedCanvas = _placed.Canvas.Get();
    }
    Engine::Transform* followed = _followed;
    Engine::UI::RectTransform* rect = _rect;
    if (!followed || !rect || !camera) {
        return;
    }
    const uint64_t placement = followed->PlacementVersion();
    const uint64_t view = camera->ViewVersion();
    bool projectedAgain = false;
    if (placement != _projectedPlacement || view != _projectedView || !(_projectedOffset == offset)) {
        _projected = camera->WorldToScreenPoint(followed->Position() + offset);
        _projectedPlacement = placement;
        _projectedView = view;
        _projectedOffset = offset;
        projectedAgain = true;
    }
    const Engine::Vector3 screen = _projected;
    if (screen.z <= 0) {
        return;
    }
    if (!projectedAgain && StillPlaced(*rect, screenSize)) {
        return;
    }
    rect->SetScreenPosition({screen.x, screen.y});
    RememberPlacement(*rect, screenSize);
    // Placing it moved the bar's rectangle: that was this placement, not a change to answer. A bar outside a canvas
    // of its own lies in a frame no watcher covers, so it is placed every frame as before.
    _stale = !_placed.Known;
}

bool HealthBarAnchor::StillPlaced(const Engine::UI::RectTransform& rect, Engine::Vector2 screenSize) const {
    if (!_placed.Known || !(_placed.Point == Engine::Vector2{_projected.x, _projected.y}) ||
        !(_placed.ScreenSize == screenSize) || rect.GetTransform().GetParent() != _placed.Parent) {
        return false;
    }
    const Engine::UI::Canvas* canvas = _placedCanvas;
    if (!canvas || !(canvas->ReferenceResolution() == _placed.Reference) ||
        canvas->MatchWidthOrHeight() != _placed.Match) {
        return false;
    }
    return rect.AnchorMin() == _placed.AnchorMin && rect.AnchorMax() == _placed.AnchorMax &&
           rect.Pivot() == _placed.Pivot && rect.AnchoredPosition() == _placed.Anchored;
}

void HealthBarAnchor::RememberPlacement(const Engine::UI::RectTransform& rect, Engine::Vector2 screenSize) {
    const Engine::Transform* parent = rect.GetTransform().GetParent();
    Engine::UI::Canvas* canvas = parent ? parent->GetGameObject().GetComponent<Engine::UI::Canvas>() : nullptr;
    if (!canvas || rect.GetGameObject().GetComponent<Engine::UI::Canvas>()) {
        _placed.Known = false;
        return;
    }
    _placedCanvas = canvas;
    _placed = {parent,
               canvas,
               canvas->ReferenceResolution(),
               canvas->MatchWidthOrHeight(),
               screenSize,
               {_projected.x, _projected.y},
               rect.AnchorMin(),
               rect.AnchorMax(),
               rect.Pivot(),
               rect.AnchoredPosition(),
               true};
}

} // namespace Game::Entities
