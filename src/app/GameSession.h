#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/GameScenes.h"
#include "app/OfflineProgress.h"
#include "data/transfer/SaveFormat.h"
#include "engine/math/Vector.h"
#include "engine/prefs/Preferences.h"
#include "ui/game/WelcomeBackView.h"

namespace Engine {
class FileSink;
class World;
} // namespace Engine

namespace AnalyticSystem {
class IAnalyticsEventSink;
} // namespace AnalyticSystem

namespace Game::App {

// How one run of the game is set up. The front ends fill it from their command line.
struct GameOptions {
    std::filesystem::path dataDir;   // the player's store and log; empty: the game's own data folder (XDG)
    std::filesystem::path assetsDir; // the content; empty: the "assets" folder the engine finds
    uint64_t seed = 1;               // the one source of randomness in game code starts from it
    std::optional<std::filesystem::path> remoteFile; // remote configuration; none: the fixed values
    Engine::Vector2 screen{1080, 1920};              // pixels, portrait
    // A store the caller keeps (tests); none: the SQLite store in dataDir, opened by Start and closed by Quit.
    Engine::Preferences* store = nullptr;
    bool logToFile = true; // with the SQLite store: the log also goes to "glimmet.log" in dataDir
    // Where the analytics service's events go (kept by the caller); none sends them nowhere.
    AnalyticSystem::IAnalyticsEventSink* analyticsSink = nullptr;
    std::function<std::string()> timeStampClock; // analytics time stamps; none: the local wall clock
    Installers::IntroSceneSettings intro;        // the attribution settings; remoteFile fills its remote file
    // The first-time tutorial runs. Off: the run starts as a player who finished it; a fresh store gets the last
    // tutorial step (a step stored by an earlier run stays) and the tutorial is not built into the game scene.
    bool tutorial = true;
    bool skipIntro = false; // start in the game scene, which then stands in for what the intro registers
    // The time away: the wall clock it is measured by (none: the machine's), and how much of it one Frame plays at
    // most, in frames and in wall seconds (0: no limit). With neither limit the whole catch-up runs in the frame the
    // level comes up; a front end that draws gives it slices, so the welcome-back view's bar can move.
    WallClock wallClock;
    int64_t maxAwayMs = OfflineProgress::MAX_AWAY_MS; // the most of it a start plays (tests shorten it)
    int64_t catchUpSliceFrames = 0;
    double catchUpSliceSeconds = 0;
    // The real time the store's write-behind counts (Engine::PreferencesTicker::UseClock): the programs give the
    // machine's monotonic clock, so frames played ahead of real time still commit at most once a real second; none:
    // each frame's unscaled time (tests, whose commits then fall on exact frames).
    std::function<double()> storeClock;
};

// A session that could not start: a data folder or store that cannot be opened, an assets folder that is not there.
class SessionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One run of the game, the same for every front end: the window and the headless simulator differ only in who
// supplies the frames, the input, the drawing and the sound.
//
//     GameSession session;
//     session.Start(options);                  // the intro scene; it loads the game scene over the next frames
//     while (!Engine::Application::IsQuitRequested()) {
//         queue input on session.World().GetInput(), then
//         session.Frame(realSeconds);          // one frame of the given real time
//         draw session.World()
//     }
//     session.Quit();                          // flushes and closes the store
//
// The process-wide registries (dependency container, preferences, player-data stats, the services the installers
// keep) belong to the running session: Start clears them, Quit empties them again. One session runs at a time.
class GameSession {
public:
    static constexpr std::string_view LOG_FILE = "glimmet.log";
    static constexpr uint64_t LOG_MAX_BYTES = 1 << 20; // past it the log moves to "glimmet.log.1" and starts afresh

    GameSession();
    ~GameSession(); // Quit
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Opens the store, sets up a fresh world with the two scenes and loads the intro scene (or the game scene). A
    // running session is quit first. Throws SessionError, with nothing left running, naming what could not be used.
    void Start(const GameOptions& options);
    // One frame of realSeconds of real time (the game's time runs at its time scale of it). A save import the
    // settings asked for during the frame is carried out after it: the session then restarts on the imported save,
    // with a new world.
    void Frame(float realSeconds);
    // Tells the quitting listeners, tears the world down and flushes and closes the store. Nothing when not running.
    void Quit();
    // Stores the wall time the state stands at, then flushes the store (a pause). Nothing when not running.
    void Flush(Engine::FlushReason reason);
    // Quit, then Start with the same options: what a player who closes and reopens the game sees.
    void Restart();

    bool IsRunning() const { return _world != nullptr; }
    Engine::World& World() const { return *_world; }
    const GameOptions& Options() const { return _options; }
    // The game scene once it is built (its installer has run and the first level is up); none before.
    const GameSceneObjects* GameScene() const { return _gameScene ? &*_gameScene : nullptr; }
    // The time away being played or played at this start; none before Start.
    const OfflineProgress* Offline() const { return _offline.get(); }
    // The welcome-back view, built when there is time away to play; none otherwise.
    UI::WelcomeBackView* WelcomeBack() const { return _welcomeBack.Get(); }
    // The data folder in use; empty with a store of the caller's.
    const std::filesystem::path& DataFolder() const { return _dataFolder; }

private:
    void RegisterScenes();
    void OpenLogFile();
    void ResetProcessState();
    // Brings the store's save format to this game's (SaveFormat::UpgradeStore); a save of a newer format ends the
    // start with a SessionError, the store closed unwritten.
    void UpgradeSaveFormat(Engine::Preferences& store);
    // The settings' import, taken between frames: quits, replaces the whole store with entries and starts again.
    void ImportSave(const PlayerDataSystem::Transfer::SaveEntries& entries);
    void BeginTimeAway();
    void PlayTimeAway();

    GameOptions _options;
    std::filesystem::path _dataFolder;
    std::unique_ptr<Engine::Preferences> _ownStore;
    std::unique_ptr<Engine::FileSink> _logFile;
    std::unique_ptr<Engine::World> _world;
    std::optional<GameSceneObjects> _gameScene;
    std::unique_ptr<OfflineProgress> _offline;
    Engine::Handle<UI::WelcomeBackView> _welcomeBack;
};

} // namespace Game::App
