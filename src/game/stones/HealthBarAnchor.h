#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
class Camera;
namespace UI {
class Canvas;
} // namespace UI
} // namespace Engine

namespace Game::Entities {

class HealthBarPass;

// Keeps a stone's health bar over the stone on screen: the UI is laid out in screen space, so the bar's rectangle
// is moved each frame, after the walks and pans of the frame (once every LateUpdate ran, before the frame is drawn),
// to the main camera's projection of a point above its target. Without a main camera, or with the point behind it,
// the bar stays where it was.
//
// The bars of a world are placed by one pass a frame, which looks at a bar only when something its placement is
// made from may have changed: the camera, its view or the screen, a canvas's settings, an object freed (for all
// bars), or the bar's own fields, its target's placement or its rectangle (for that bar).
class HealthBarAnchor final : public Engine::Component {
public:
    // A field that marks its bar stale when set, so that no pass compares it every frame; it reads as its value.
    template <typename T>
    class Setting {
    public:
        Setting(HealthBarAnchor& owner, T value) : _owner(&owner), _value(value) {}
        Setting(const Setting&) = delete;
        Setting& operator=(const Setting& other) { return *this = other._value; }
        Setting& operator=(const T& value) {
            _value = value;
            _owner->MarkStale();
            return *this;
        }
        operator const T&() const { return _value; }
        const T& Get() const { return _value; }

    private:
        HealthBarAnchor* _owner;
        T _value;
    };

    Setting<Engine::Handle<Engine::Transform>> target{*this, {}};
    Setting<Engine::Handle<Engine::UI::RectTransform>> bar{*this, {}};
    Setting<Engine::Vector3> offset{*this, {0, 1.4f, 0}}; // world units from the target's position

    ~HealthBarAnchor() override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class HealthBarPass;

    // Hear the changes of the target's or the bar's placement, or of the bar's rectangle, and mark the bar. A
    // transform tells its watchers when it goes from fresh to stale: the projection reads the target's position, and
    // a new parent is set on a fresh transform (SetParent reads the world placement first), so both are heard.
    struct PlacementWatch final : Engine::PlacementWatcher {
        HealthBarAnchor* Owner = nullptr;
        void PlacementChanged() override { Owner->MarkStale(); }
    };
    struct RectWatch final : Engine::UI::RectWatcher {
        HealthBarAnchor* Owner = nullptr;
        void RectChanged() override { Owner->MarkStale(); }
    };

    // A field or a watched object changed since the bar was last placed: the pass places it again in its next run
    // even when nothing frame-wide changed.
    void MarkStale();
    void Place(Engine::Camera* camera, Engine::Vector2 screenSize);
    void Follow(Engine::Transform* followed, Engine::UI::RectTransform* rect);

    // True when the bar still stands where the last placement put it and that placement would put it there again:
    // the same screen point, the bar's anchors, pivot and anchored position as left, under the same canvas frame.
    bool StillPlaced(const Engine::UI::RectTransform& rect, Engine::Vector2 screenSize) const;
    void RememberPlacement(const Engine::UI::RectTransform& rect, Engine::Vector2 screenSize);

    // Stale since the last placement (or placed in a frame the pass cannot watch, so placed every frame); queued
    // with the pass while stale and listed there (or while the pass places it).
    bool _stale = true;
    bool _queued = false;
    // What target, bar and the kept canvas gave when last read, kept while the fields name the same objects and no
    // object anywhere has been freed since (Object::FreedCount), so a bar that stays put reads no handle.
    uint64_t _resolvedAt = ~uint64_t{0};
    Engine::Handle<Engine::Transform> _resolvedTarget;
    Engine::Handle<Engine::UI::RectTransform> _resolvedBar;
    Engine::Transform* _followed = nullptr;
    Engine::UI::RectTransform* _rect = nullptr;
    const Engine::UI::Canvas* _placedCanvas = nullptr; // _placed.Canvas

    HealthBarPass* _pass = nullptr; // while listed there
    size_t _passIndex = 0;
    PlacementWatch _targetWatch;
    PlacementWatch _barWatch; // the bar's own transform: a new parent means another canvas frame
    RectWatch _rectWatch;

    // The last projection, kept while the target, the offset and the camera's view stay the same.
    uint64_t _projectedPlacement = 0;
    uint64_t _projectedView = 0;
    Engine::Vector3 _projectedOffset;
    Engine::Vector3 _projected;

    // What the last placement was made from and what it left. Only bars laid out directly in a canvas are kept:
    // their parent frame follows the screen size and the canvas's own settings alone.
    struct Placement {
        const Engine::Transform* Parent = nullptr;
        Engine::Handle<Engine::UI::Canvas> Canvas;
        Engine::Vector2 Reference;
        float Match = 0;
        Engine::Vector2 ScreenSize;
        Engine::Vector2 Point;
        Engine::Vector2 AnchorMin, AnchorMax, Pivot, Anchored;
        bool Known = false;
    };
    Placement _placed;
};

} // namespace Game::Entities
