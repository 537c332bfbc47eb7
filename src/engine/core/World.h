#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Vector.h"

namespace Engine {

class Input;
class Physics;

// Points of the frame where engine services (tweens, animators, routines, the UI's pointer routing, the preferences'
// flush, the front end's drawing) run. A frame, as World::Step runs it:
//   1. each fixed step owed: FixedUpdate of every active component, trigger contacts, then FixedStep hooks;
//   2. Input hooks (queued pointer and key events are delivered here);
//   3. Start where owed, then Update;
//   4. AfterUpdate hooks (routines waiting for the next frame, for seconds or for a condition);
//   5. Animation hooks, then Tweens hooks;
//   6. LateUpdate, then Render hooks;
//   7. EndOfFrame hooks, then deferred destroys, then FrameEnd hooks (the preferences' write-behind).
enum class FramePhase { FixedStep, Input, AfterUpdate, Animation, Tweens, Render, EndOfFrame, FrameEnd };

using HookId = uint64_t;

// A service owned by a world (tweens, animators, audio, ...). Created on first use through World::GetSystem and
// destroyed with the world, after every scene object is gone.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
};

// One running game: its scenes, clock, physics, input and frame loop. Tests make one world each and drive it with
// Step; the game makes one for the process. The most recently created live world is World::Current().
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Physics& GetPhysics() { return *_physics; }
    Input& GetInput() { return *_input; }

    // Screen size in pixels (origin bottom-left, y up). Headless default 1080 x 1920.
    Vector2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vector2 pixels) { _screenSize = pixels; }

    // Scenes. The persistent scene holds objects marked to survive scene changes; it is never unloaded.
    Scene& CreateScene(std::string name, int buildIndex = -1);
    Scene& ActiveScene() { return *_activeScene; }
    void SetActiveScene(Scene& scene) { _activeScene = &scene; }
    Scene& PersistentScene() { return *_persistentScene; }
    Scene* FindScene(std::string_view name) const;
    // Destroys the scene's objects (at the end of this frame) and drops the scene. The persistent scene stays.
    void UnloadScene(Scene& scene);
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }

    // Creates an object in the active scene, or under parent (in the parent's scene).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr, bool active = true);
    // Marks the object (and its children) or the component; hooks run and memory goes at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Moves a root object (with its children) to the persistent scene.
    void DontDestroyOnLoad(GameObject& object);

    HookId AddHook(FramePhase phase, std::function<void()> hook, int order = 0);
    void RemoveHook(HookId id); // safe from inside a hook

    template <typename T>
    T& GetSystem() {
        // Many callers ask every frame: a slot per system type answers with an index instead of a hash lookup.
        const size_t slot = SystemSlot<T>();
        if (slot < _systemSlots.size() && _systemSlots[slot]) {
            return static_cast<T&>(*_systemSlots[slot]);
        }
        auto it = _systems.find(std::type_index(typeid(T)));
        if (it != _systems.end()) {
            return static_cast<T&>(*it->second);
        }
        auto system = std::make_unique<T>(*this);
        T& ref = *system;
        _systemOrder.push_back(system.get());
        _systems.emplace(std::type_index(typeid(T)), std::move(system));
        if (slot >= _systemSlots.size()) {
            _systemSlots.resize(slot + 1, nullptr);
        }
        _systemSlots[slot] = &ref;
        return ref;
    }
    template <typename T>
    T* FindSystem() const {
        const size_t slot = SystemSlot<T>();
        if (slot < _systemSlots.size()) {
            return static_cast<T*>(_systemSlots[slot]);
        }
        return nullptr;
    }

    // Advances one frame by realSeconds of real time (negative or NaN counts as 0).
    void Step(float realSeconds);
    // Steps frames of frameSeconds each until seconds of real time have passed.
    void Run(double seconds, float frameSeconds = 1.0f / 60.0f);

    size_t PendingDestroyCount() const { return _pendingDestroy.size(); }

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;

    struct Hook {
        HookId Id;
        int Order;
        std::function<void()> Call;
        bool Removed = false;
    };

    void RunHooks(FramePhase phase);
    void SweepHooks(); // drops removed hooks and sorts added ones once no hook runs
    void RunFixedStep();
    // The per-frame lists of each scene: components that may want FixedUpdate, Update or LateUpdate.
    enum HookList : uint8_t { FIXED_UPDATE_LIST, UPDATE_LIST, LATE_UPDATE_LIST, HOOK_LIST_COUNT };
    static constexpr uint8_t HOOK_LIST_UNUSED_BIT[HOOK_LIST_COUNT] = {
        Component::UNUSED_FIXED_UPDATE, Component::UNUSED_UPDATE, Component::UNUSED_LATE_UPDATE};
    // Calls call(component) for every started, active and enabled component of the list that has not shown the
    // list's hook unused, in scene, object and component order.
    template <typename Call>
    void ForEachActiveComponent(HookList list, Call&& call);
    void RunStarts();
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void QueueStart(Component& component) { _pendingStart.emplace_back(&component); }
    // The component started, moved to another scene or showed a hook unused: its place in the per-frame lists is
    // brought up to date before the next walk of them.
    void NoteTickers(Component& component) {
        if (!component._tickerNoted) {
            component._tickerNoted = true;
            _tickerChanges.emplace_back(&component);
        }
    }
    void ObjectChangedScene(GameObject& object);
    // A started component became enabled and active: back at once into the lists it wants, at its place as of the
    // last SyncTickers (a move since then is noted and waits for the next one).
    void ComponentEnabled(Component& component);
    void SyncTickers();
    template <typename Each>
    static void ForEachList(uint8_t lists, Each&& each);
    static uint8_t WantedLists(const Component& component); // the lists of the hooks not found unused
    void List(Component& component, uint8_t lists);
    void Unlist(Component& component, uint8_t lists);
    void UnlistAll(Component& component) { Unlist(component, component._listedHooks); }

    Time _time;
    Vector2 _screenSize{1080, 1920};
    std::unique_ptr<Physics> _physics;
    std::unique_ptr<Input> _input;
    std::vector<std::unique_ptr<Scene>> _scenes; // persistent scene first
    Scene* _activeScene = nullptr;
    Scene* _persistentScene = nullptr;
    // The frame passes walk each scene's per-frame lists (Scene::_tickers), which hold the started, active and
    // enabled components in scene, object and component order. A start, a move to another scene or a hook found
    // unused notes the component here, and the next walk first puts just those in their places, so what starts or
    // moves during a walk counts from the next one. A component disabled or marked for destroying leaves its lists
    // at once (its entry is emptied in place, so a walk in progress is not disturbed), and one enabled again goes
    // back at once, to its place as of the last update of the lists.
    std::vector<Handle<Component>> _tickerChanges;
    std::vector<Handle<Component>> _tickerChangesInWork; // kept for its capacity
    std::vector<Component*> _tickerSync;                 // the live ones of those, in frame order
    int _walkDepth = 0;
    struct Walk {
        Scene* InScene = nullptr; // the scene whose list is being walked; none between walks
        uint8_t OfList = HOOK_LIST_COUNT;
        size_t Index = 0; // the item being called
        size_t Count = 0; // items of the list taking part in this pass
    };
    Walk _walk;
    uint64_t _nextArrival = 1;              // numbers objects as they come into a scene (Scene::_arrivals)
    bool _destroyedSinceCompaction = false; // some object's hooks ran and it still waits in its scene's list
    std::vector<Handle<Component>> _pendingStart;
    std::vector<Handle<GameObject>> _pendingDestroy;
    std::vector<Handle<Component>> _pendingComponentDestroy;
    std::vector<Scene*> _pendingSceneUnload;
    // Each phase's hooks in running order. Boxed, so a hook added while its phase runs leaves the running one (and
    // its callable) in place; the pass walks the list by index and picks up what was appended behind it.
    std::vector<std::unique_ptr<Hook>> _hooks[8];
    bool _hooksNeedSort = false;
    bool _hooksRemoved = false; // a hook was removed while hooks ran; the lists are swept when the outermost ends
    int _hookDepth = 0;
    HookId _nextHookId = 1;
    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> _systems;
    std::vector<WorldSystem*> _systemOrder; // creation order; destroyed in reverse
    // Systems by a process-wide index per system type, handed out on first use of the type; none where not made.
    std::vector<WorldSystem*> _systemSlots;
    static size_t NextSystemSlot();
    template <typename T>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }
    World* _previousCurrent;
};

} // namespace Engine
