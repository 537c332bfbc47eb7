#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferencesTicker.h"

namespace Engine {

namespace {
World* g_current = nullptr;
} // namespace

World::World() : _physics(std::make_unique<Physics>(*this)), _input(std::make_unique<Input>(*this)) {
    _previousCurrent = g_current;
    g_current = this;
    _scenes.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1));
    _persistentScene = _scenes.back().get();
    _activeScene = &CreateScene("Untitled");
    GetSystem<PreferencesTicker>(); // the stored values' write-behind, at the very end of each frame
}

World::~World() {
    // Every object gets its disable and destroy hooks while the world's systems still exist.
    for (auto& scene : _scenes) {
        for (const auto& object : scene->Objects()) {
            if (object->GetTransform().GetParent() == nullptr) {
                Destroy(*object);
            }
        }
    }
    FlushDestroys();
    _scenes.clear();
    for (auto it = _systemOrder.rbegin(); it != _systemOrder.rend(); ++it) {
        std::replace(_systemSlots.begin(), _systemSlots.end(), *it, static_cast<WorldSystem*>(nullptr));
        for (auto& [type, system] : _systems) {
            if (system.get() == *it) {
                system.reset();
                break;
            }
        }
    }
    _systems.clear();
    _physics.reset();
    _input.reset();
    if (g_current == this) {
        g_current = _previousCurrent;
    }
}

size_t World::NextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

World* World::Current() {
    return g_current;
}

Scene& World::CreateScene(std::string name, int buildIndex) {
    _scenes.push_back(std::make_unique<Scene>(*this, std::move(name), buildIndex));
    return *_scenes.back();
}

Scene* World::FindScene(std::string_view name) const {
    for (const auto& scene : _scenes) {
        if (scene->GetName() == name && !scene->IsUnloading()) {
            return scene.get();
        }
    }
    return nullptr;
}

void World::UnloadScene(Scene& scene) {
    if (&scene == _persistentScene || scene._unloading) {
        return;
    }
    scene._unloading = true;
    for (GameObject* root : scene.RootObjects()) {
        Destroy(*root);
    }
    _pendingSceneUnload.push_back(&scene);
    if (_activeScene == &scene) {
        _activeScene = _persistentScene;
        for (const auto& other : _scenes) {
            if (other.get() != _persistentScene && !other->_unloading) {
                _activeScene = other.get();
                break;
            }
        }
    }
}

GameObject& World::CreateGameObject(std::string name, Transform* parent, bool active) {
    Scene& scene = parent ? parent->GetGameObject().GetScene() : *_activeScene;
    return scene.CreateGameObject(std::move(name), parent, active);
}

void World::Destroy(GameObject& object) {
    if (object._destroyMarked) {
        return;
    }
    auto mark = [this](GameObject& go) {
        go._destroyMarked = true;
        for (const auto& component : go._components) {
            UnlistAll(*component); // never called again
        }
        return true;
    };
    object.VisitHierarchy(true, mark);
    _pendingDestroy.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (&component == &component.GetGameObject().GetTransform()) {
        Log::Error("World::Destroy: a transform cannot be destroyed on its own; destroy its object '" +
                   component.GetGameObject().GetName() + "'");
        return;
    }
    if (component._destroyMarked) {
        return;
    }
    component._destroyMarked = true;
    UnlistAll(component);
    component.GetGameObject().ComponentsChanged();
    _pendingComponentDestroy.emplace_back(&component);
}

void World::DontDestroyOnLoad(GameObject& object) {
    if (object.GetTransform().GetParent() != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '" + object.GetName() + "' has a parent");
        return;
    }
    Scene::MoveHierarchy(object, *_persistentScene);
}

namespace {
template <typename List>
void SortHooks(List& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return x->Order < y->Order; });
}
} // namespace

HookId World::AddHook(FramePhase phase, std::function<void()> hook, int order) {
    const HookId id = _nextHookId++;
    auto& list = _hooks[static_cast<int>(phase)];
    list.push_back(std::make_unique<Hook>(Hook{id, order, std::move(hook)}));
    if (_hookDepth > 0) {
        _hooksNeedSort = true; // runs in this pass, in its proper place from the next one
    } else {
        SortHooks(list);
    }
    return id;
}

void World::RemoveHook(HookId id) {
    for (auto& list : _hooks) {
        for (const auto& hook : list) {
            if (hook->Id == id) {
                hook->Removed = true;
                if (_hookDepth == 0) {
                    std::erase_if(list, [](const auto& h) { return h->Removed; });
                } else {
                    _hooksRemoved = true;
                }
                return;
            }
        }
    }
}

void World::RunHooks(FramePhase phase) {
    const auto& list = _hooks[static_cast<int>(phase)];
    if (list.empty()) {
        return; // nothing to run, and nothing added or removed since the last sweep (that needs a hook running)
    }
    ++_hookDepth;
    // By index and re-reading the size: a hook may append to this very list (that one runs in this pass too).
    for (size_t i = 0; i < list.size(); ++i) {
        Hook& hook = *list[i];
        if (!hook.Removed) {
            hook.Call();
        }
    }
    if (--_hookDepth == 0 && (_hooksRemoved || _hooksNeedSort)) {
        SweepHooks();
    }
}

void World::SweepHooks() {
    for (auto& l : _hooks) {
        std::erase_if(l, [](const auto& h) { return h->Removed; });
        if (_hooksNeedSort) {
            SortHooks(l);
        }
    }
    _hooksNeedSort = false;
    _hooksRemoved = false;
}

void World::ObjectChangedScene(GameObject& object) {
    for (const auto& component : object._components) {
        if (component->_started) {
            NoteTickers(*component);
        }
    }
}

// Calls each(list) for every list whose bit is set in lists, in list order.
template <typename Each>
void World::ForEachList(uint8_t lists, Each&& each) {
    for (uint8_t list = 0; list < HOOK_LIST_COUNT; ++list) {
        if ((lists & (1u << list)) != 0) {
            each(list);
        }
    }
}

uint8_t World::WantedLists(const Component& component) {
    uint8_t wanted = 0;
    for (uint8_t list = 0; list < HOOK_LIST_COUNT; ++list) {
        if ((component._unusedHooks & HOOK_LIST_UNUSED_BIT[list]) == 0) {
            wanted |= static_cast<uint8_t>(1u << list);
        }
    }
    return wanted;
}

void World::List(Component& component, uint8_t lists) {
    Scene* scene = component._tickerScene;
    lists &= static_cast<uint8_t>(~component._listedHooks);
    if (!scene || lists == 0) {
        return;
    }
    const uint64_t arrival = component._tickerArrival;
    const int id = component.GetInstanceID();
    ForEachList(lists, [&](uint8_t list) {
        Scene::TickerList& tickers = scene->_tickers[list];
        std::vector<Scene::Ticker>& items = tickers.Items;
        size_t at = items.size();
        if (items.empty() || items.back().Before(arrival, id)) {
            items.push_back({arrival, id, &component}); // the usual case: the newest object of its scene
        } else if (auto it = tickers.Find(arrival, id);
                   it->Arrival == arrival && it->ComponentId == id && it->Item == nullptr) {
            it->Item = &component; // its own hole
            --tickers.Holes;
            return;
        } else {
            at = static_cast<size_t>(it - items.begin());
            items.insert(it, {arrival, id, &component});
        }
        // Listed while this very list is walked (an object activated by an earlier component): it is called in
        // this pass if it comes after the one being called, as it would have been had it stayed in the list.
        if (_walk.InScene == scene && _walk.OfList == list) {
            ++_walk.Count;
            if (at <= _walk.Index) {
                ++_walk.Index;
            }
        }
    });
    component._listedHooks |= lists;
}

void World::Unlist(Component& component, uint8_t lists) {
    Scene* scene = component._tickerScene;
    lists &= component._listedHooks;
    if (!scene || lists == 0) {
        return;
    }
    const int id = component.GetInstanceID();
    ForEachList(lists, [&](uint8_t list) {
        Scene::TickerList& tickers = scene->_tickers[list];
        std::vector<Scene::Ticker>& items = tickers.Items;
        const auto at = tickers.Find(component._tickerArrival, id);
        if (at == items.end() || at->Item != &component) {
            return;
        }
        at->Item = nullptr;
        ++tickers.Holes;
        if (_walkDepth == 0) {
            tickers.CloseHolesIfMany();
        }
    });
    component._listedHooks &= static_cast<uint8_t>(~lists);
}

void World::ComponentEnabled(Component& component) {
    if (component.IsActiveAndEnabled()) {
        List(component, WantedLists(component));
    }
}

void World::SyncTickers() {
    if (_tickerChanges.empty() || _walkDepth > 0) {
        return;
    }
    // Work on a swapped-out list: nothing here notes more, but keep to the rule that the noted list only grows.
    _tickerChangesInWork.swap(_tickerChanges);
    _tickerSync.clear();
    for (const Handle<Component>& handle : _tickerChangesInWork) {
        if (Component* component = handle.Get()) { // none: destroyed since, and taken out then
            _tickerSync.push_back(component);
        }
    }
    _tickerChangesInWork.clear();
    // In frame order, so that a level's worth of new components is appended rather than inserted one by one.
    if (_tickerSync.size() > 1) {
        std::sort(_tickerSync.begin(), _tickerSync.end(), [](const Component* a, const Component* b) {
            const uint64_t x = a->_gameObject->_arrival, y = b->_gameObject->_arrival;
            return x < y || (x == y && a->GetInstanceID() < b->GetInstanceID());
        });
    }
    for (Component* component : _tickerSync) {
        component->_tickerNoted = false;
        const GameObject& owner = *component->_gameObject;
        Scene* scene = component->_started && !owner._destroyDone ? owner._scene : nullptr;
        if (component->_tickerScene != scene || component->_tickerArrival != owner._arrival) {
            UnlistAll(*component); // its place in the order changed
            component->_tickerScene = scene;
            component->_tickerArrival = owner._arrival;
        }
        const uint8_t wanted = scene && component->IsActiveAndEnabled() ? WantedLists(*component) : 0;
        Unlist(*component, static_cast<uint8_t>(component->_listedHooks & ~wanted));
        List(*component, wanted);
    }
}

template <typename Call>
void World::ForEachActiveComponent(HookList list, Call&& call) {
    if (!_tickerChanges.empty()) {
        SyncTickers();
    }
    const uint8_t hookBit = HOOK_LIST_UNUSED_BIT[list];
    ++_walkDepth;
    const Walk outer = _walk;
    // Nothing is freed before the walk ends. The lists change only when a component is enabled again (List keeps
    // _walk in step); a scene made during the walk has no lists yet.
    const size_t sceneCount = _scenes.size();
    for (size_t s = 0; s < sceneCount; ++s) {
        Scene& scene = *_scenes[s];
        Scene::TickerList& tickers = scene._tickers[list];
        if (tickers.Items.empty()) {
            continue;
        }
        if (_walkDepth == 1) {
            tickers.CloseHolesIfMany(); // what left during walks, when nothing else left after
        }
        const std::vector<Scene::Ticker>& items = tickers.Items;
        size_t count = items.size();
        _walk = {&scene, list, 0, count};
        // The place walked is kept here and handed to _walk only around a call, the one time List can move it:
        // holes left by disabled components then cost a load and a test each.
        for (size_t i = 0; i < count; ++i) {
            Component* component = items[i].Item;
            // Listed means active and enabled: what is disabled or marked for destroying leaves at once.
            if (component && (component->_unusedHooks & hookBit) == 0 && component->_enableInvoked) {
                _walk.Index = i;
                call(*component);
                if ((component->_unusedHooks & hookBit) != 0) {
                    NoteTickers(*component); // not overridden after all: leaves this list at the next walk
                }
                i = _walk.Index;
                count = _walk.Count;
            }
        }
    }
    _walk = outer;
    --_walkDepth;
}

void World::RunStarts() {
    // Starts may enable further components; those start in the same pass.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        if (Component* c = _pendingStart[i].Get()) {
            c->InvokeStart();
        }
    }
    _pendingStart.clear();
}

void World::RunFixedStep() {
    ForEachActiveComponent(FIXED_UPDATE_LIST, [](Component& c) { c.FixedUpdate(); });
    _physics->RunTriggerContacts();
    RunHooks(FramePhase::FixedStep);
}

void World::Step(float realSeconds) {
    if (!(realSeconds > 0) || std::isinf(realSeconds)) {
        realSeconds = 0;
    }
    Time& t = _time;
    ++t._frameCount;
    t._unscaledDeltaTime = realSeconds;
    t._unscaledTotalTime += realSeconds;
    t._deltaTime = std::min(realSeconds, t._maximumDeltaTime) * t._timeScale;
    t._totalTime += t._deltaTime;

    RunStarts();

    // 1. Fixed steps owed.
    t._fixedAccumulator = std::min(t._fixedAccumulator + t._deltaTime, static_cast<double>(t._maximumDeltaTime));
    constexpr double TOLERANCE = 1e-7; // 1/60 s frames against a 0.02 s step must not lose a step to rounding
    while (t._fixedAccumulator + TOLERANCE >= t._fixedDeltaTime) {
        t._fixedAccumulator = std::max(0.0, t._fixedAccumulator - t._fixedDeltaTime);
        t._fixedTime += t._fixedDeltaTime;
        t._inFixedStep = true;
        RunFixedStep();
        t._inFixedStep = false;
    }

    // 2. Input.
    _input->DispatchQueued();
    RunHooks(FramePhase::Input);

    // 3. Start, then Update.
    RunStarts();
    ForEachActiveComponent(UPDATE_LIST, [](Component& c) { c.Update(); });

    // 4.-5. Routines, animators, tweens.
    RunHooks(FramePhase::AfterUpdate);
    RunHooks(FramePhase::Animation);
    RunHooks(FramePhase::Tweens);

    // 6. LateUpdate and drawing.
    ForEachActiveComponent(LATE_UPDATE_LIST, [](Component& c) { c.LateUpdate(); });
    RunHooks(FramePhase::Render);

    // 7. End of frame, destroys, write-behind.
    RunHooks(FramePhase::EndOfFrame);
    FlushDestroys();
    RunHooks(FramePhase::FrameEnd);
}

void World::Run(double seconds, float frameSeconds) {
    if (!(frameSeconds > 0)) {
        return;
    }
    for (double elapsed = 0; elapsed + 1e-9 < seconds; elapsed += frameSeconds) {
        Step(frameSeconds);
    }
}

void World::DestroyNow(GameObject& object) {
    if (object._destroyDone) {
        return;
    }
    // Disable hooks first (the whole hierarchy comes down), then destroy hooks, parent before children.
    object.RefreshActiveInHierarchy();
    _destroyedSinceCompaction = true;
    auto destroyHooks = [](GameObject& go) {
        go._destroyDone = true;
        go.ComponentsChanged();
        for (size_t i = 0; i < go._components.size(); ++i) {
            Component& c = *go._components[i];
            c._destroyMarked = true;
            if (c._awakened) {
                c.OnDestroy();
            }
        }
        return true;
    };
    object.VisitHierarchy(true, destroyHooks);
    object.GetTransform().DetachFromParent();
}

void World::DestroyComponentNow(Component& component) {
    GameObject& owner = component.GetGameObject();
    if (owner._destroyMarked) {
        return; // goes with its object
    }
    component.RefreshEnabledState();
    if (component._awakened) {
        component.OnDestroy();
    }
    UnlistAll(component);
    std::erase_if(owner._components, [&](const auto& c) { return c.get() == &component; });
    owner.ComponentsChanged();
}

void World::FlushDestroys() {
    // Hooks may destroy more; keep going until nothing is pending (bounded by the number of live objects).
    while (!_pendingDestroy.empty() || !_pendingComponentDestroy.empty()) {
        std::vector<Handle<Component>> components;
        components.swap(_pendingComponentDestroy);
        for (auto& handle : components) {
            if (Component* c = handle.Get()) {
                DestroyComponentNow(*c);
            }
        }
        for (size_t i = 0; i < _pendingDestroy.size(); ++i) {
            if (GameObject* go = _pendingDestroy[i].Get()) {
                DestroyNow(*go);
            }
        }
        _pendingDestroy.clear();
    }
    if (_destroyedSinceCompaction) {
        for (auto& scene : _scenes) {
            scene->RemoveDestroyed();
        }
        _destroyedSinceCompaction = false;
    }
    if (!_pendingSceneUnload.empty()) {
        for (Scene* scene : _pendingSceneUnload) {
            // What is still listed there moved out (and waits in the noted list) or goes with the scene unhooked.
            for (Scene::TickerList& tickers : scene->_tickers) {
                for (const Scene::Ticker& ticker : tickers.Items) {
                    if (ticker.Item) {
                        ticker.Item->_tickerScene = nullptr;
                        ticker.Item->_listedHooks = 0;
                    }
                }
            }
            for (const Handle<Component>& noted : _tickerChanges) {
                if (Component* component = noted.Get(); component && component->_tickerScene == scene) {
                    component->_tickerScene = nullptr; // moved out since it was last put in place
                }
            }
            std::erase_if(_scenes, [scene](const auto& s) { return s.get() == scene; });
        }
        _pendingSceneUnload.clear();
    }
}

} // namespace Engine
