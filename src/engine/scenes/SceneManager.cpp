/*
 * Keeps named scene builders and replaces the world's loaded scenes with a newly built one. Both
 * ways of loading end in Switch: LoadScene calls it at once, while LoadSceneAsync queues an
 * operation that AdvanceLoads, run by an end-of-frame hook, moves forward until it may switch.
 * Switch sets _building while the builder runs, which makes LoadScene refuse to nest, and calls
 * the listeners last. The world must outlive the manager, whose destructor still uses it.
 */
#include "engine/scenes/SceneManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Engine {

namespace {
void ReportUnknown(std::string_view name) {
    Log::Error("SceneManager: no scene is named '" + std::string(name) + "'");
}

// Clears the building mark however the builder leaves.
struct BuildingMark {
    std::string& Mark;
    BuildingMark(std::string& mark, const std::string& name) : Mark(mark) { Mark = name; }
    ~BuildingMark() { Mark.clear(); }
    BuildingMark(const BuildingMark&) = delete;
    BuildingMark& operator=(const BuildingMark&) = delete;
};
} // namespace

SceneManager::SceneManager(World& world) : _world(&world) {
    // The hook captures this, so it must not outlast the manager; the destructor removes it.
    _hook = world.AddHook(
        FramePhase::EndOfFrame, [this] { AdvanceLoads(); }, LOAD_HOOK_ORDER);
}

SceneManager::~SceneManager() {
    _world->RemoveHook(_hook);
}

void SceneManager::Register(std::string name, SceneBuilder build) {
    // Replacing in place keeps names unique and positions fixed. Loads already queued hold a copy
    // of the old builder and still run that one.
    for (Entry& entry : _entries) {
        if (entry.Name == name) {
            entry.Build = std::move(build);
            return;
        }
    }
    _entries.push_back({std::move(name), std::move(build)});
}

// The pointer leads into _entries and holds only until the next Register, which may move the
// entries.
const SceneManager::Entry* SceneManager::Find(std::string_view name) const {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.Name == name; });
    return it == _entries.end() ? nullptr : &*it;
}

bool SceneManager::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

int SceneManager::BuildIndex(std::string_view name) const {
    const Entry* entry = Find(name);
    // The entries lie in one block, so the distance from the first is the index: 2 for the third
    // name registered.
    return entry ? static_cast<int>(entry - _entries.data()) : -1;
}

std::vector<std::string> SceneManager::SceneNames() const {
    std::vector<std::string> names;
    for (const Entry& entry : _entries) {
        names.push_back(entry.Name);
    }
    return names;
}

Scene* SceneManager::LoadScene(std::string_view name) {
    const Entry* entry = Find(name);
    if (!entry) {
        ReportUnknown(name);
        return nullptr;
    }
    if (!_building.empty()) {
        Log::Error("SceneManager: cannot load scene '" + std::string(name) + "' while scene '" + _building +
                   "' is being built; load it in the background instead");
        return nullptr;
    }
    bool builtCleanly = true;
    const SceneBuilder build = entry->Build; // copy: the builder may register scenes
    return &Switch(entry->Name, BuildIndex(name), build, builtCleanly);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const Entry* entry = Find(name);
    if (!entry) {
        ReportUnknown(name);
        // This operation never enters the queue, so it is finished by hand here. The constructor
        // is private, which rules out make_shared.
        std::shared_ptr<SceneLoadOperation> failed(new SceneLoadOperation(std::string(name), -1, nullptr));
        failed->_progress = 1;
        failed->_done = true;
        failed->_failed = true;
        return failed;
    }
    std::shared_ptr<SceneLoadOperation> load(new SceneLoadOperation(entry->Name, BuildIndex(name), entry->Build));
    _loads.push_back(load);
    return load;
}

Scene& SceneManager::Switch(const std::string& name, int buildIndex, const SceneBuilder& build, bool& builtCleanly) {
    // Collected before the new scene exists, so that it is not unloaded with the old ones. Scenes
    // already unloading are left out.
    std::vector<Scene*> loaded;
    for (const auto& scene : _world->Scenes()) {
        if (scene.get() != &_world->PersistentScene() && !scene->IsUnloading()) {
            loaded.push_back(scene.get());
        }
    }
    Scene& scene = _world->CreateScene(name, buildIndex);
    _world->SetActiveScene(scene);
    for (Scene* old : loaded) {
        _world->UnloadScene(*old);
    }
    builtCleanly = true;
    // A scene registered with an empty builder stays empty and counts as cleanly built.
    if (build) {
        BuildingMark mark(_building, name);
        try {
            build(scene);
        } catch (const std::exception& exception) {
            Log::Error("SceneManager: building scene '" + name + "' failed: " + exception.what());
            builtCleanly = false;
        }
    }
    // Reached after a failed build too. The building mark is cleared by now, so LoadScene does not
    // refuse a call from a listener.
    NotifySceneChanged(scene);
    return scene;
}

void SceneManager::AdvanceLoads() {
    if (_loads.empty()) {
        return;
    }
    // A copy, not a reference: the queue's share is dropped below, and the caller may have dropped
    // its own.
    const std::shared_ptr<SceneLoadOperation> load = _loads.front();
    // With 3 load frames the calls give 0.3, 0.6 and 0.9, and the third switches at once if
    // activation is allowed. The count stops there while the load is held.
    if (load->_framesLoaded < _loadFrames) {
        ++load->_framesLoaded;
    }
    // Reaching the frame count (or having passed a lowered one) reads exactly 0.9, so waits for "< 0.9" end.
    load->_progress = load->_framesLoaded >= _loadFrames
                          ? SceneLoadOperation::LOADED_PROGRESS
                          : SceneLoadOperation::LOADED_PROGRESS * static_cast<float>(load->_framesLoaded) /
                                static_cast<float>(_loadFrames);
    if (load->_progress < SceneLoadOperation::LOADED_PROGRESS || !load->_allowSceneActivation) {
        return;
    }
    _loads.pop_front(); // before the switch: a builder may queue the next load
    bool builtCleanly = true;
    // During the switch the operation still reads 0.9 and not done, so code waiting on it resumes
    // only after the builder and the listeners have run.
    Switch(load->_sceneName, load->_buildIndex, load->_build, builtCleanly);
    // Lets go of whatever the builder captured, as callers may keep the operation for long.
    load->_build = nullptr;
    load->_failed = !builtCleanly;
    load->_progress = 1;
    load->_done = true;
}

SceneManager::ListenerId SceneManager::AddSceneChangedListener(SceneChangedListener listener) {
    const ListenerId id = _nextListenerId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneChangedListener(ListenerId id) {
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

void SceneManager::NotifySceneChanged(Scene& loaded) {
    const auto listeners = _listeners; // a listener may add or remove listeners
    for (const auto& [id, listener] : listeners) {
        // Looking the id up again skips a listener removed by an earlier one in this round; one
        // added meanwhile is not in the copy and waits for the next switch.
        const bool stillListening = std::any_of(_listeners.begin(), _listeners.end(),
                                                [id = id](const auto& entry) { return entry.first == id; });
        // Calling an empty std::function would throw.
        if (stillListening && listener) {
            listener(loaded);
        }
    }
}

} // namespace Engine
