#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

class Scene;

// Creates and wires a scene's objects in the fresh scene it is given: the stand-in for a scene file. The scene is the
// active one while the builder runs, so objects created without a parent land in it.
using SceneBuilder = std::function<void(Scene& scene)>;

// A scene loading in the background, shared by the manager that drives it and whoever waits on it. Dropping it does
// not stop the load.
class SceneLoadOperation {
public:
    static constexpr float LOADED_PROGRESS = 0.9f; // loaded, waiting for its activation

    const std::string& SceneName() const { return _sceneName; }
    // Rises from 0 to 0.9 over the load's frames, stays at 0.9 while the activation is held, and reads 1 once done.
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    // The name matched no scene (the operation is then done at once, so waits on it end, and nothing changed), or the
    // scene's builder threw (the scene is then active with what it built).
    bool HasFailed() const { return _failed; }
    // While false the loaded scene waits at 0.9. True unless set otherwise; a load meant to be held is held by
    // clearing it right after it was started, before the frame ends.
    bool AllowSceneActivation() const { return _allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { _allowSceneActivation = allow; }

private:
    friend class SceneManager;

    SceneLoadOperation(std::string sceneName, int buildIndex, SceneBuilder build)
        : _sceneName(std::move(sceneName)), _buildIndex(buildIndex), _build(std::move(build)) {}

    std::string _sceneName;
    int _buildIndex;
    SceneBuilder _build; // taken when the load started; released once done
    int _framesLoaded = 0;
    float _progress = 0;
    bool _allowSceneActivation = true;
    bool _done = false;
    bool _failed = false;
};

// Loads one world's registered scenes (World::GetSystem<SceneManager>()). A scene is known by the name it was
// registered under; its build index is its place in the registration order.
//
// Loading a scene replaces every loaded scene: the old scenes' objects are destroyed at the end of the frame, with
// their disable and destroy hooks, except those moved to the persistent scene with World::DontDestroyOnLoad. The new
// scene is created, made active and built, then the scene-changed listeners run.
//
// LoadScene does that at once. LoadSceneAsync queues a background load: at the end of each frame the first queued
// load advances, reaching 0.9 after LoadFrames() frames (the scene is loaded and waits); at the end of the first
// frame that finds it loaded with its activation allowed, the switch happens and the operation is done. Loads queued
// behind it wait for it, held or not.
class SceneManager final : public WorldSystem {
public:
    using ListenerId = uint64_t;
    using SceneChangedListener = std::function<void(Scene& loaded)>;

    static constexpr int DEFAULT_LOAD_FRAMES = 3;
    static constexpr int LOAD_HOOK_ORDER = 1000; // end of frame, after the routines waiting for it

    explicit SceneManager(World& world);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Registering a name again replaces its builder and keeps its build index.
    void Register(std::string name, SceneBuilder build);
    bool Has(std::string_view name) const;
    int BuildIndex(std::string_view name) const; // -1 for an unknown name
    std::vector<std::string> SceneNames() const; // in build order

    // The new active scene; valid until it is unloaded in turn. None, after an error line, for an unknown name or when
    // called from inside a scene's builder; nothing changes then.
    Scene* LoadScene(std::string_view name);
    // Never none: an unknown name gives an operation that is done and failed, after an error line.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

    int LoadFrames() const { return _loadFrames; }
    void SetLoadFrames(int frames) { _loadFrames = frames < 1 ? 1 : frames; }

    // Listeners run after each switch, in the order added; removing one while they run is safe.
    ListenerId AddSceneChangedListener(SceneChangedListener listener);
    void RemoveSceneChangedListener(ListenerId id);

private:
    struct Entry {
        std::string Name;
        SceneBuilder Build;
    };

    const Entry* Find(std::string_view name) const;
    // Replaces the loaded scenes with a new one built by build. Sets builtCleanly to false when the builder threw.
    Scene& Switch(const std::string& name, int buildIndex, const SceneBuilder& build, bool& builtCleanly);
    void AdvanceLoads();
    void NotifySceneChanged(Scene& loaded);

    World* _world;
    HookId _hook;
    std::vector<Entry> _entries;                            // build order
    std::deque<std::shared_ptr<SceneLoadOperation>> _loads; // the first advances, the others wait
    int _loadFrames = DEFAULT_LOAD_FRAMES;
    std::string _building; // name of the scene whose builder is running, empty otherwise
    std::vector<std::pair<ListenerId, SceneChangedListener>> _listeners;
    ListenerId _nextListenerId = 1;
};

} // namespace Engine
