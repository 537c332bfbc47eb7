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
    auto mark = [](GameObject& go) {
        go._destroyMarked = true;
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

HookId World::AddHook(FramePhase phase, std::function<void()> hook, int order) {
    const HookId id = _nextHookId++;
    auto& list = _hooks[static_cast<int>(phase)];
    list.push_back({id, order, std::move(hook)});
    if (_hookDepth > 0) {
        _hooksNeedSort = true; // runs in this pass, in its proper place from the next one
    } else {
        std::stable_sort(list.begin(), list.end(), [](const Hook& x, const Hook& y) { return x.Order < y.Order; });
    }
    return id;
}

void World::RemoveHook(HookId id) {
    for (auto& list : _hooks) {
        for (Hook& hook : list) {
            if (hook.Id == id) {
                hook.Removed = true;
                if (_hookDepth == 0) {
                    std::erase_if(list, [](const Hook& h) { return h.Removed; });
                } else {
                    _hooksRemoved = true;
                }
                return;
            }
        }
    }
}

void World::RunHooks(FramePhase phase) {
    auto& list = _hooks[static_cast<int>(phase)];
    ++_hookDepth;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].Removed) {
            list[i].Call();
        }
    }
    if (--_hookDepth == 0 && (_hooksRemoved || _hooksNeedSort)) {
        for (auto& l : _hooks) {
            std::erase_if(l, [](const Hook& h) { return h.Removed; });
            if (_hooksNeedSort) {
                std::stable_sort(l.begin(), l.end(), [](const Hook& x, const Hook& y) { return x.Order < y.Order; });
            }
        }
        _hooksNeedSort = false;
        _hooksRemoved = false;
    }
}

void World::RebuildTickers() {
    _tickers.clear();
    constexpr uint8_t ALL_UNUSED =
        Component::UNUSED_UPDATE | Component::UNUSED_FIXED_UPDATE | Component::UNUSED_LATE_UPDATE;
    for (const auto& scene : _scenes) {
        for (const auto& object : scene->_objects) {
            for (const auto& component : object->_components) {
                if (component->_started && (component->_unusedHooks & ALL_UNUSED) != ALL_UNUSED) {
                    _tickers.push_back(component.get());
                }
            }
        }
    }
    _tickersDirty = false;
}

template <typename Call>
void World::ForEachActiveComponent(uint8_t hookBit, Call&& call) {
    if (_tickersDirty) {
        RebuildTickers();
    }
    // Components started during this walk join at the next rebuild; nothing is freed before the end of the frame.
    const size_t count = _tickers.size();
    for (size_t i = 0; i < count; ++i) {
        Component& component = *_tickers[i];
        if ((component._unusedHooks & hookBit) == 0 && component.IsActiveAndEnabled()) {
            call(component);
        }
    }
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
    ForEachActiveComponent(Component::UNUSED_FIXED_UPDATE, [](Component& c) { c.FixedUpdate(); });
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
    ForEachActiveComponent(Component::UNUSED_UPDATE, [](Component& c) { c.Update(); });

    // 4.-5. Routines, animators, tweens.
    RunHooks(FramePhase::AfterUpdate);
    RunHooks(FramePhase::Animation);
    RunHooks(FramePhase::Tweens);

    // 6. LateUpdate and drawing.
    ForEachActiveComponent(Component::UNUSED_LATE_UPDATE, [](Component& c) { c.LateUpdate(); });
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
    std::erase_if(owner._components, [&](const auto& c) { return c.get() == &component; });
    owner.ComponentsChanged();
    _tickersDirty = true;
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
            std::erase_if(scene->_objects, [](const auto& o) { return o->_destroyDone; });
        }
        _destroyedSinceCompaction = false;
        _tickersDirty = true;
    }
    if (!_pendingSceneUnload.empty()) {
        for (Scene* scene : _pendingSceneUnload) {
            std::erase_if(_scenes, [scene](const auto& s) { return s.get() == scene; });
            _tickersDirty = true;
        }
        _pendingSceneUnload.clear();
    }
}

} // namespace Engine
