/*
 * Runs one game session from opening the store to closing it, driving a world that someone else
 * supplies with frames. Start checks the options, opens and upgrades the store, resets the
 * process-wide registries and loads the first scene; Frame then steps the world, plays any time
 * away in slices and carries out save imports between steps. Quit undoes this in a fixed order,
 * because the world, the kept services, the current preferences and the log sink refer to one
 * another by plain pointers or references. Restart and ImportSave are built from Quit and Start.
 */
#include "app/GameSession.h"

#include <system_error>
#include <utility>

#include "app/ServiceKeeper.h"
#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/pool/PoolContainer.h"
#include "data/PrefsManager.h"
#include "data/player/IPlayerData.h"
#include "data/player/PlayerData.h"
#include "data/player/PrefKeys.h"
#include "data/transfer/SaveFile.h"
#include "data/transfer/SaveFormat.h"
#include "data/transfer/SaveTransfer.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PreferencesTicker.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "levels/data/LevelData.h"
#include "services/remote/MainThreadQueue.h"
#include "ui/game/WelcomeBackView.h"

namespace Game::App {

// Defined here because the header only declares World and FileSink, and the unique_ptr members
// need the complete types to destroy them.
GameSession::GameSession() = default;

// Does nothing more after an explicit Quit, which leaves no world behind.
GameSession::~GameSession() {
    Quit();
}

// Runs only while no world exists: in Start before the new one is created, in Quit after the old
// one is gone. Clearing earlier would pull services away from live components. Work still queued
// for the main thread is dropped, so it does not carry over into the next session.
void GameSession::ResetProcessState() {
    ServiceKeeper::Instance().Clear();
    DependencyInjection::DependencyContainer::Instance().Clear();
    PlayerDataSystem::PrefsManager::ClearRegistry();
    RemoteConfig::MainThreadQueue::Main().Clear();
}

// Needs _dataFolder to be set. A file that cannot be opened costs only the log file, not the
// start.
void GameSession::OpenLogFile() {
    // The sink caps the file itself and keeps the previous one as "glimmet.log.1", across sessions too.
    const std::filesystem::path file = _dataFolder / LOG_FILE;
    _logFile = std::make_unique<Engine::FileSink>(file.string(), LOG_MAX_BYTES);
    if (_logFile->IsOpen()) {
        // The log gets a plain pointer while _logFile keeps ownership, so the sink has to be
        // removed from the log before _logFile is reset.
        Engine::Log::AddSink(_logFile.get());
    } else {
        _logFile.reset();
        Engine::Log::Warning("GameSession: cannot write the log file " + file.string() + "; logging to stderr only");
    }
}

// The checks that can refuse the options come first and the world last, so a SessionError leaves
// IsRunning() false.
void GameSession::Start(const GameOptions& options) {
    Quit();
    _options = options;
    _options.intro.remoteDataFile = options.remoteFile;

    if (!_options.assetsDir.empty()) {
        // The error_code overload does not throw: a path that cannot be examined counts as not
        // found and ends in a SessionError like a missing one.
        std::error_code error;
        if (!std::filesystem::is_directory(_options.assetsDir, error)) {
            throw SessionError("assets folder not found: " + _options.assetsDir.string());
        }
        Engine::Resources::SetRoot(_options.assetsDir);
    } else {
        // Drops a root set by an earlier session in this process, which would otherwise still
        // apply.
        Engine::Resources::ResetRoot();
    }
    if (_options.remoteFile) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(*_options.remoteFile, error)) {
            throw SessionError("remote configuration file not found: " + _options.remoteFile->string());
        }
    }

    Engine::Preferences* store = _options.store;
    // Stays empty when the caller supplies the store; UpgradeSaveFormat words its error by that.
    _dataFolder.clear();
    if (!store) {
        // Finding the default folder and opening the store both sit inside the try, so a
        // PreferencesError from either reaches the caller as a SessionError.
        try {
            _dataFolder = _options.dataDir.empty() ? Engine::DefaultDataFolder() : _options.dataDir;
            _ownStore = std::make_unique<Engine::SqlitePreferences>(_dataFolder);
        } catch (const Engine::PreferencesError& error) {
            throw SessionError(error.what());
        }
        store = _ownStore.get();
        if (_options.logToFile) {
            OpenLogFile();
        }
    }

    // Done before the store becomes current and before a world exists, so no game code reads a
    // save in an older format.
    UpgradeSaveFormat(*store);
    PlayerDataSystem::Transfer::SaveTransferDesk::Open(_dataFolder);

    ResetProcessState();
    Engine::Application::Reset();
    Engine::Preferences::SetCurrent(store);
    // The key is tested first so that a stored step survives: a store at step 3 stays at 3, and
    // only a store without the key gets the last step.
    if (!_options.tutorial && !store->HasKey(Scripts::Core::Models::PrefKeys::TutorialStep)) {
        store->SetInt(Scripts::Core::Models::PrefKeys::TutorialStep,
                      Scripts::Core::Models::PlayerData::LAST_TUTORIAL_STEP);
    }
    LevelSystem::LevelData::RegisterLoader();
    PoolSystem::PoolContainer::RegisterLoader();
    RegisterPrefabs();

    // The preferences are already current and the loaders and prefabs registered, so systems and
    // scene builders can rely on them from the first frame.
    _world = std::make_unique<Engine::World>();
    _world->SetScreenSize(_options.screen);
    _world->GetSystem<Engine::PreferencesTicker>().UseClock(_options.storeClock);
    _world->GetSystem<RemoteConfig::MainThreadPump>();
    _offline = std::make_unique<OfflineProgress>(*_world, _options.wallClock, _options.maxAwayMs);
    RegisterScenes();
    _world->GetSystem<Engine::SceneManager>().LoadScene(_options.skipIntro ? GAME_SCENE : INTRO_SCENE);
}

// The builders capture this and read _options when a scene is built, not when it is registered.
void GameSession::RegisterScenes() {
    Engine::SceneManager& scenes = _world->GetSystem<Engine::SceneManager>();
    scenes.Register(std::string(INTRO_SCENE), [this](Engine::Scene& scene) { BuildIntroScene(scene, _options.intro); });
    scenes.Register(std::string(GAME_SCENE), [this](Engine::Scene& scene) {
        Installers::GameSceneSettings settings;
        settings.seed = _options.seed;
        settings.analyticsSink = _options.analyticsSink;
        settings.timeStampClock = _options.timeStampClock;
        settings.tutorial = _options.tutorial;
        _gameScene = BuildGameScene(scene, settings);
        // IsPending means there is time away still to play. Without a popup manager no view is
        // made, and the time is played all the same.
        if (_offline && _offline->IsPending() && _gameScene->ui.popupManager) {
            _welcomeBack = &UI::CreateWelcomeBackView(scene.GetWorld(), *_gameScene->ui.popupManager);
        }
    });
}

// Resolves services that the installers register, so it may run only once the game scene is built;
// Frame checks that. The first slice is played at once, in the same frame.
void GameSession::BeginTimeAway() {
    DependencyInjection::DependencyContainer& container = DependencyInjection::DependencyContainer::Instance();
    _offline->Begin(container.Resolve<EventSystem::EventBus>(),
                    container.Resolve<Scripts::Core::Interfaces::IPlayerData>());
    PlayTimeAway();
}

void GameSession::PlayTimeAway() {
    // Steps the world directly and not through Frame, which would lead back here. With both limits
    // at 0 a single call plays everything; otherwise later frames continue until it reports
    // finished.
    const bool finished = _offline->RunSlice([this] { _world->Step(OfflineProgress::FRAME); },
                                             _options.catchUpSliceFrames, _options.catchUpSliceSeconds);
    UI::WelcomeBackView* view = _welcomeBack.Get();
    if (!view) {
        return;
    }
    if (!finished) {
        // Drawn frames come between slices: the view covers the game fast-forwarding, with a bar after a while.
        if (_offline->RunningSeconds() >= OfflineProgress::PROGRESS_BAR_AFTER_SECONDS) {
            view->ShowProgress(_offline->ProgressFraction());
        } else {
            view->ShowPlaying();
        }
        return;
    }
    const CatchUpReport& report = _offline->Report();
    if (OfflineProgress::WorthShowing(report)) {
        view->ShowSummary({report.awayMs, report.coin, report.gems, report.stonesBroken});
    } else {
        view->Dismiss(); // the bar may have been up, but there is nothing to tell
    }
}

void GameSession::Frame(float realSeconds) {
    if (!_world) {
        return;
    }
    // While the time away plays, a frame of the front end is a slice of it, not a frame of its own.
    if (_offline && _offline->IsRunning()) {
        // The frame's realSeconds are not used during the catch-up, and a requested save import
        // waits until it is over, because the request is not taken on this path.
        PlayTimeAway();
        return;
    }
    _world->Step(realSeconds);
    // Checked after the step, since the game scene may have been built during it; the catch-up
    // then starts in that same frame.
    if (_offline && _offline->IsPending() && _gameScene) {
        BeginTimeAway();
    }
    // Taken last because ImportSave destroys the world, which must not happen while it is
    // stepping.
    if (std::optional<PlayerDataSystem::Transfer::SaveEntries> request =
            PlayerDataSystem::Transfer::SaveTransferDesk::TakeRequest()) {
        ImportSave(*request);
    }
}

void GameSession::UpgradeSaveFormat(Engine::Preferences& store) {
    try {
        PlayerDataSystem::Transfer::SaveFormat::UpgradeStore(store);
    } catch (const PlayerDataSystem::Transfer::SaveFormatError& error) {
        _ownStore.reset(); // the refused store was not written to: closing it writes nothing either
        // The log file was opened before the format check, and Quit will not close it because no
        // world exists yet, so it is closed here.
        if (_logFile) {
            Engine::Log::RemoveSink(_logFile.get());
            _logFile.reset();
        }
        throw SessionError("cannot use the save in " +
                           (_dataFolder.empty() ? std::string("the given store") : _dataFolder.string()) + ": " +
                           error.what());
    }
}

void GameSession::ImportSave(const PlayerDataSystem::Transfer::SaveEntries& entries) {
    namespace Transfer = PlayerDataSystem::Transfer;
    // Copied because Start assigns its argument to _options; the copy keeps the two apart.
    const GameOptions options = _options;
    const std::filesystem::path folder = _dataFolder;
    Quit(); // the game's last writes go to the save being replaced
    std::string error;
    bool replaced = false;
    try {
        if (options.store) {
            replaced = Transfer::SaveTransfer::ReplaceStore(*options.store, entries, error);
        } else {
            // The session's own store was closed by Quit, so the folder is opened again just for
            // the replacement. This store is closed at the end of the block, before Start opens
            // the same folder.
            Engine::SqlitePreferences store(folder);
            replaced = Transfer::SaveTransfer::ReplaceStore(store, entries, error);
        }
    } catch (const Engine::PreferencesError& failure) {
        error = failure.what();
    }
    Start(options); // the log file is open again: the result goes there
    if (replaced) {
        Engine::Log::Info("Save import: replaced the save with " + std::to_string(entries.size()) + " keys");
    } else {
        Engine::Log::Error("Save import failed, the save is unchanged: " + error);
    }
    // Set after Start, which opens the desk anew. An import of 42 entries reads "Save imported: 42
    // keys".
    Transfer::SaveTransferDesk::SetResult(replaced ? "Save imported: " + std::to_string(entries.size()) + " keys"
                                                   : "Import failed: " + error);
}

// Safe to call twice: the missing world marks a session that is not running, and the second call
// returns at once.
void GameSession::Quit() {
    if (!_world) {
        return;
    }
    // Listeners store what they hold (the play time) and the store is flushed while every service still exists.
    if (_offline) {
        // Stored before the flush below, so that the next start can measure the time away from it.
        _offline->StoreQuitTime();
    }
    Engine::Application::NotifyQuitting();
    // Built on the world by reference, so it goes first; the view handle and scene pointers are
    // dropped before their objects are destroyed.
    _offline.reset();
    _welcomeBack.Reset();
    _gameScene.reset();
    _world.reset(); // components leave the services they listen to before those go
    ResetProcessState();
    // Flushed after the teardown, so values written while components and services go away are
    // included. The current store is then unset before the owned one is destroyed; a caller's
    // store is only flushed.
    Engine::Preferences::Current().Flush(Engine::FlushReason::Quit);
    Engine::Preferences::SetCurrent(nullptr);
    _ownStore.reset();
    // Closed after the store, so messages logged during the teardown can still reach the file.
    if (_logFile) {
        Engine::Log::RemoveSink(_logFile.get());
        _logFile.reset();
    }
    Engine::Application::Reset();
}

// The quit time is stored first so that this same flush writes it; the session keeps running.
void GameSession::Flush(Engine::FlushReason reason) {
    if (!_world) {
        return;
    }
    if (_offline) {
        _offline->StoreQuitTime();
    }
    Engine::Preferences::Current().Flush(reason);
}

void GameSession::Restart() {
    const GameOptions options = _options;
    Start(options);
}

} // namespace Game::App
