/*
 * Checks switching between registered scenes, at once or in the background over several frames.
 * The fixture registers two builders whose objects write their waking and destruction to a shared
 * event list, and a listener that records each scene change. Tests start a load, step the world
 * frame by frame and compare the active scene, the events and the recorded changes. An immediate
 * load switches before it returns, while a background load switches inside a later step. In both
 * cases the old scene's objects are destroyed only when a step runs.
 */
#include "engine/scenes/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {
using namespace Engine;

constexpr float FRAME = 1.0f / 60.0f;

// Writes "<name>.Awake" and "<name>.OnDestroy" to a shared list and counts its updates.
struct Recorder : Component {
    // The list is held by reference, so it has to outlive the component, whose OnDestroy still
    // writes to it.
    Recorder(std::vector<std::string>& events, std::string name) : _events(events), _name(std::move(name)) {}
    int Updates = 0;

protected:
    void Awake() override { _events.push_back(_name + ".Awake"); }
    void Update() override { ++Updates; }
    void OnDestroy() override { _events.push_back(_name + ".OnDestroy"); }

private:
    std::vector<std::string>& _events;
    std::string _name;
};

// "Intro" holds an intro screen and a services object that it keeps across scene changes; "GameScene" holds a board.
class SceneLoading : public testing::Test {
protected:
    // The order of registration matters: it gives "Intro" build index 0 and "GameScene" index 1,
    // which later tests rely on.
    void SetUp() override {
        _scenes.Register("Intro", [this](Scene& scene) {
            ++_introBuilds;
            scene.CreateGameObject("IntroScreen").AddComponent<Recorder>(_events, "IntroScreen");
            GameObject& services = _world.CreateGameObject("Services");
            services.AddComponent<Recorder>(_events, "Services");
            // Moves the object into the persistent scene, where a scene change does not destroy
            // it.
            _world.DontDestroyOnLoad(services);
        });
        _scenes.Register("GameScene", [this](Scene& scene) {
            ++_gameBuilds;
            scene.CreateGameObject("Board").AddComponent<Recorder>(_events, "Board");
        });
        _scenes.AddSceneChangedListener([this](Scene& loaded) { _changes.push_back(loaded.GetName()); });
    }
    // Tells only whether an event was recorded, not when or how often.
    bool Happened(std::string_view event) const {
        return std::find(_events.begin(), _events.end(), event) != _events.end();
    }

    std::vector<std::string> _events; // outlives the world, whose end destroys what is left
    World _world;
    // Belongs to the world, so it must be declared after it.
    SceneManager& _scenes = _world.GetSystem<SceneManager>();
    int _introBuilds = 0;
    int _gameBuilds = 0;
    std::vector<std::string> _changes;
};

TEST_F(SceneLoading, LoadingASceneDestroysTheOldScenesObjectsButKeepsThePersistentOnes) {
    ASSERT_NE(nullptr, _scenes.LoadScene("Intro"));
    _world.Step(FRAME);
    GameObject* services = _world.PersistentScene().Find("Services");
    ASSERT_NE(nullptr, services);
    // Taken before the switch, so that the single step after it must add exactly one update.
    const int servicesUpdates = services->GetComponent<Recorder>()->Updates;

    Scene* game = _scenes.LoadScene("GameScene");

    ASSERT_NE(nullptr, game);
    EXPECT_EQ(game, &_world.ActiveScene());
    EXPECT_EQ("GameScene", game->GetName());
    EXPECT_EQ(1, game->GetBuildIndex());
    EXPECT_NE(nullptr, game->Find("Board"));
    // The old scene is gone from the world at once, although its objects have yet to be destroyed.
    EXPECT_EQ(nullptr, _world.FindScene("Intro"));
    EXPECT_FALSE(Happened("IntroScreen.OnDestroy")); // destroys wait for the end of the frame

    _world.Step(FRAME);

    EXPECT_TRUE(Happened("IntroScreen.OnDestroy"));
    EXPECT_FALSE(Happened("Services.OnDestroy"));
    // The same address shows that the object itself was kept and not built anew.
    ASSERT_EQ(services, _world.PersistentScene().Find("Services"));
    EXPECT_EQ(servicesUpdates + 1, services->GetComponent<Recorder>()->Updates);
    std::vector<std::string> loaded;
    for (const auto& scene : _world.Scenes()) {
        loaded.push_back(scene->GetName());
    }
    EXPECT_EQ((std::vector<std::string>{"DontDestroyOnLoad", "GameScene"}), loaded);
    EXPECT_EQ((std::vector<std::string>{"Intro", "GameScene"}), _changes);
}

// Progress climbs by 0.3 a frame and reaches 0.9 on the third, then stays there for as long as
// activation is held back.
TEST_F(SceneLoading, BackgroundLoadWaitsAtNineTenthsUntilItsActivationIsAllowed) {
    _scenes.LoadScene("Intro");
    const std::shared_ptr<SceneLoadOperation> load = _scenes.LoadSceneAsync("GameScene");
    load->SetAllowSceneActivation(false);

    const float progressAfterFrame[] = {0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f};
    for (size_t frame = 0; frame < std::size(progressAfterFrame); ++frame) {
        SCOPED_TRACE(frame + 1);
        _world.Step(FRAME);
        EXPECT_FLOAT_EQ(progressAfterFrame[frame], load->Progress());
        EXPECT_FALSE(load->IsDone());
        EXPECT_EQ("Intro", _world.ActiveScene().GetName());
    }
    // The builder does not run while the load is held; it runs as part of the switch.
    EXPECT_EQ(0, _gameBuilds);
    EXPECT_FALSE(load->Progress() < SceneLoadOperation::LOADED_PROGRESS); // a wait for "< 0.9" ends exactly here

    load->SetAllowSceneActivation(true);
    EXPECT_EQ("Intro", _world.ActiveScene().GetName()); // the switch waits for the frame's end
    _world.Step(FRAME);

    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->HasFailed());
    EXPECT_FLOAT_EQ(1.0f, load->Progress());
    EXPECT_EQ("GameScene", _world.ActiveScene().GetName());
    EXPECT_EQ(1, _gameBuilds);
    EXPECT_TRUE(Happened("Board.Awake"));
    EXPECT_TRUE(Happened("IntroScreen.OnDestroy")); // in the frame of the switch
    EXPECT_EQ((std::vector<std::string>{"Intro", "GameScene"}), _changes);
}

// Loads run one after another, so a held load also blocks one that is allowed to activate.
TEST_F(SceneLoading, QueuedLoadsWaitForTheOneBeforeThemHeldOrNot) {
    const auto held = _scenes.LoadSceneAsync("GameScene");
    held->SetAllowSceneActivation(false);
    const auto next = _scenes.LoadSceneAsync("Intro"); // allowed from the start
    _world.Run(10 * FRAME, FRAME);
    // The waiting load has made no progress at all, so its frames are not counted while it is
    // queued.
    EXPECT_FLOAT_EQ(0.0f, next->Progress());
    EXPECT_EQ(0, _gameBuilds + _introBuilds);

    held->SetAllowSceneActivation(true);
    // One step is enough because the held load finished its loading part during the earlier run.
    _world.Step(FRAME);
    EXPECT_TRUE(held->IsDone());
    EXPECT_EQ("GameScene", _world.ActiveScene().GetName());

    // The frame of the switch does not count for the next load. It needs its full number of frames
    // afterwards: all but one here, and the last one below.
    for (int frame = 1; frame < SceneManager::DEFAULT_LOAD_FRAMES; ++frame) {
        _world.Step(FRAME);
        EXPECT_FALSE(next->IsDone());
    }
    _world.Step(FRAME);
    EXPECT_TRUE(next->IsDone());
    EXPECT_EQ("Intro", _world.ActiveScene().GetName());
    EXPECT_EQ((std::vector<std::string>{"GameScene", "Intro"}), _changes);
}

TEST_F(SceneLoading, UnknownSceneNameIsReportedAndChangesNothing) {
    _scenes.LoadScene("Intro");
    _world.Step(FRAME);
    // Drops the change recorded for "Intro", so that an empty list at the end means the failed
    // loads notified nobody.
    _changes.clear();
    CapturingLogSink log;

    // Differs from the registered name only in the case of one letter, so names must match
    // exactly.
    EXPECT_EQ(nullptr, _scenes.LoadScene("Gamescene"));
    const auto load = _scenes.LoadSceneAsync("Gamescene");
    // An unknown name still gives an operation, already done and failed, so a caller waiting on
    // its progress does not wait forever.
    ASSERT_NE(nullptr, load);
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->HasFailed());
    EXPECT_FALSE(load->Progress() < SceneLoadOperation::LOADED_PROGRESS);
    // Gives a wrongly queued load time to show itself before the scene is checked.
    _world.Run(5 * FRAME, FRAME);

    EXPECT_EQ(std::vector<std::string>(2, "SceneManager: no scene is named 'Gamescene'"),
              log.Messages(LogLevel::Error));
    EXPECT_EQ("Intro", _world.ActiveScene().GetName());
    EXPECT_NE(nullptr, _world.ActiveScene().Find("IntroScreen"));
    EXPECT_FALSE(Happened("IntroScreen.OnDestroy"));
    EXPECT_TRUE(_changes.empty());
}

TEST_F(SceneLoading, BuilderMayStartABackgroundLoadButNotSwitchAtOnce) {
    // Starts as a real scene, so that finding null later proves the nested load ran and was
    // refused.
    Scene* nestedResult = &_world.ActiveScene();
    std::shared_ptr<SceneLoadOperation> load;
    _scenes.Register("Boot", [&](Scene&) {
        // Refused with an error because "Boot" is still being built. The background load on the
        // next line is accepted, as its switch comes in a later frame.
        nestedResult = _scenes.LoadScene("GameScene");
        load = _scenes.LoadSceneAsync("GameScene");
    });
    CapturingLogSink log;

    _scenes.LoadScene("Boot");

    EXPECT_EQ(nullptr, nestedResult);
    EXPECT_EQ((std::vector<std::string>{"SceneManager: cannot load scene 'GameScene' while scene 'Boot' is being "
                                        "built; load it in the background instead"}),
              log.Messages(LogLevel::Error));
    EXPECT_EQ("Boot", _world.ActiveScene().GetName());
    ASSERT_NE(nullptr, load);
    _world.Run(SceneManager::DEFAULT_LOAD_FRAMES * FRAME, FRAME);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ("GameScene", _world.ActiveScene().GetName());
}

// A failed build is not rolled back: the scene becomes active with the objects made before the
// exception, and the exception's text goes into the log.
TEST_F(SceneLoading, BuilderThatThrowsIsReportedAndLeavesItsSceneActiveWithWhatItBuilt) {
    _scenes.Register("Broken", [](Scene& scene) {
        scene.CreateGameObject("Half");
        throw std::runtime_error("no pool manager in the scene");
    });
    CapturingLogSink log;

    Scene* broken = _scenes.LoadScene("Broken");
    // The immediate load returns the scene even when its builder throws, so a non-null result does
    // not mean the build succeeded.
    ASSERT_NE(nullptr, broken);
    EXPECT_EQ(broken, &_world.ActiveScene());
    EXPECT_NE(nullptr, broken->Find("Half"));

    const auto load = _scenes.LoadSceneAsync("Broken");
    _world.Run(SceneManager::DEFAULT_LOAD_FRAMES * FRAME, FRAME);
    EXPECT_TRUE(load->IsDone());
    // For a background load the failure can be read from the operation, which is both done and
    // failed.
    EXPECT_TRUE(load->HasFailed());

    EXPECT_EQ(std::vector<std::string>(2, "SceneManager: building scene 'Broken' failed: no pool manager in the scene"),
              log.Messages(LogLevel::Error));
    // Listeners are told of the change after a failed build too.
    EXPECT_EQ((std::vector<std::string>{"Broken", "Broken"}), _changes);
}

TEST_F(SceneLoading, SceneChangedListenersSeeTheBuiltSceneAndMayRemoveEachOther) {
    std::vector<std::string> seen;
    // Declared ahead of the first listener, which captures it by reference and so sees the id
    // assigned further down.
    SceneManager::ListenerId second = 0;
    const SceneManager::ListenerId first = _scenes.AddSceneChangedListener([&](Scene& loaded) {
        seen.push_back("first saw " + std::string(loaded.Find("Board") ? "the board" : "no board"));
        // Takes effect within the same round of notifications: the second listener is not called
        // even for this load.
        _scenes.RemoveSceneChangedListener(second);
    });
    second = _scenes.AddSceneChangedListener([&](Scene&) { seen.push_back("second"); });

    _scenes.LoadScene("GameScene");
    _scenes.RemoveSceneChangedListener(first);
    // Loading the scene that is already active builds it again and counts as a change. With both
    // listeners removed, only the fixture's own records it.
    _scenes.LoadScene("GameScene");

    EXPECT_EQ((std::vector<std::string>{"first saw the board"}), seen);
    EXPECT_EQ((std::vector<std::string>{"GameScene", "GameScene"}), _changes);
}

TEST_F(SceneLoading, BuildIndicesFollowRegistrationAndSurviveReRegistration) {
    // Replaces the builder but keeps the name's place, so the index stays 0 and the fixture's
    // builder is not run.
    _scenes.Register("Intro", [](Scene& scene) { scene.CreateGameObject("NewIntro"); });

    EXPECT_EQ((std::vector<std::string>{"Intro", "GameScene"}), _scenes.SceneNames());
    EXPECT_EQ(0, _scenes.BuildIndex("Intro"));
    // An unregistered name gives -1, which cannot be mistaken for the first scene's index 0.
    EXPECT_EQ(-1, _scenes.BuildIndex("Missing"));
    Scene* intro = _scenes.LoadScene("Intro");
    ASSERT_NE(nullptr, intro);
    EXPECT_EQ(0, intro->GetBuildIndex());
    EXPECT_NE(nullptr, intro->Find("NewIntro"));
    EXPECT_EQ(0, _introBuilds);
}

} // namespace
