#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/math/Vector.h"
#include "services/analytics/AnalyticsEvent.h"
#include "tools/sim/Script.h"
#include "tools/sim/SimOptions.h"

namespace AnalyticSystem {
class AnalyticsFileSink;
} // namespace AnalyticSystem

namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
} // namespace Game::Scripts::Core::Interfaces

namespace Game::Entities {
class IGridSlot;
} // namespace Game::Entities

namespace Game::Controllers {
class CharacterPurchase;
class LevelController;
class UpgradeController;
} // namespace Game::Controllers

namespace Game::Sim {

// A step that could not be carried out (exit status 1): the message says which and why.
class StepError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's log while the simulator runs: every line is kept for the next dump; warnings and errors also go to
// standard error (unless quiet), information lines only to the dumps and the log file.
class LogCollector final : public Engine::ILogSink {
public:
    LogCollector(std::ostream& err, bool quiet);
    ~LogCollector() override;
    LogCollector(const LogCollector&) = delete;
    LogCollector& operator=(const LogCollector&) = delete;

    void Write(Engine::LogLevel level, std::string_view message) override;
    std::vector<std::string> Take(); // the lines since the last Take, as "[Level] message"
    // Off: lines are not kept for a dump (a bot run takes none, and would keep every line of hours of play).
    void SetKeeping(bool keep) { _keep = keep; }

private:
    std::ostream& _err;
    bool _quiet;
    bool _keep = true;
    std::vector<std::string> _lines;
};

// The analytics service's events while the simulator runs: kept for the next dump, and written as JSON lines to a
// file when one was asked for, stamped with the simulated clock.
class AnalyticsCollector final : public AnalyticSystem::IAnalyticsEventSink {
public:
    AnalyticsCollector();
    ~AnalyticsCollector() override;
    void OpenFile(const std::filesystem::path& file, std::function<int64_t()> clock);
    void Write(AnalyticSystem::AnalyticsEvent event) override;
    std::vector<AnalyticSystem::AnalyticsEvent> Take();
    void SetKeeping(bool keep) { _keep = keep; } // as LogCollector's; the file, if any, still gets every event

private:
    bool _keep = true;
    std::vector<AnalyticSystem::AnalyticsEvent> _events;
    std::unique_ptr<AnalyticSystem::AnalyticsFileSink> _file;
};

// One headless game driven frame by frame: 1/60 s of real time per frame, input through the engine's input queue
// (the UI takes what lands on it, the game view the rest), the state read back as JSON. The clock the game stamps
// analytics with is the simulated one, so two runs with the same options produce the same output.
class SimGame {
public:
    static constexpr int FRAMES_PER_SECOND = 60;
    static constexpr float FRAME = 1.0f / FRAMES_PER_SECOND;
    static constexpr int STARTUP_FRAMES = 600;              // the game scene must be up within 10 s
    static constexpr int DRAG_STEPS = 4;                    // drag events of a move
    static constexpr int FRAMES_PER_DRAG = 3;               // frames after each, for the held character to follow
    static constexpr int CONTINUE_WAIT_FRAMES = 600;        // how long "continue" waits for the level-end button
    static constexpr std::chrono::seconds REMOTE_WAIT{5};   // real time a start waits for the remote file's answer
    static constexpr int64_t CLOCK_START_UNIX = 1704067200; // 2024-01-01 00:00:00 UTC: simulated time 0
    static constexpr std::string_view SPAWNER_BUTTON = "SpawnerButton"; // what a "buy" step presses

    SimGame(const SimOptions& options, std::ostream& err);
    ~SimGame();
    SimGame(const SimGame&) = delete;
    SimGame& operator=(const SimGame&) = delete;

    // Starts the session and runs frames until the game scene is up. Throws App::SessionError for a folder or file
    // that cannot be used, StepError when the game scene does not come up.
    void Start();

    void Frames(int64_t count);
    // Called after every frame the game runs (a window draws it there). An exception it throws ends the step that
    // ran the frame, as a failed step.
    void SetFrameObserver(std::function<void()> observer) { _frameObserver = std::move(observer); }
    // Off: the log lines and analytics events are not kept for dumps, which then show none (a bot run, which dumps
    // nothing and would otherwise keep every line and event of hours of play).
    void SetKeepingForDumps(bool keep) {
        _log.SetKeeping(keep);
        _analytics.SetKeeping(keep);
    }
    void Wait(double seconds);
    int64_t FrameCount() const { return _frames; } // frames run, across restarts
    double Seconds() const { return static_cast<double>(_frames) / FRAMES_PER_SECOND; }

    // The steps of a script. Each throws StepError when it cannot be done.
    void Run(const Step& step, std::ostream& out);
    void Press(Engine::Vector2 screen);
    void Drag(Engine::Vector2 screen);
    void Release(Engine::Vector2 screen);
    void Tap(std::string_view name);
    void Move(std::string_view fromSlot, std::string_view toSlot);
    void Buy(int count);
    void Upgrade(std::string_view id);
    void Continue();
    void Key(char key);
    void Restart();
    // Quits, moves the wall clock on by seconds (back, when negative) and starts again.
    void Away(double seconds);
    // The wall clock the game sees (Unix milliseconds): the simulated time since CLOCK_START_UNIX plus the time away.
    int64_t WallClockMs() const;
    // Sets the debug panel's value named option, or runs its action when there is no value (as the panel's buttons
    // do, with their limits). Works whether or not the panel is open.
    void Debug(std::string_view option, const std::optional<Steps::Debug::Value>& value);
    std::string Dump(std::string_view label);

    // What the bot looks at.
    App::GameSession& Session() { return _session; }
    Controllers::LevelController& Level() const;
    Scripts::Core::Interfaces::IPlayerData& PlayerData() const;
    Controllers::CharacterPurchase& Purchase() const;
    Controllers::UpgradeController& Upgrades() const;
    Entities::IGridSlot* Slot(std::string_view id) const;
    bool IsLevelEndButtonReady() const;
    std::string OpenPanel() const;

private:
    void WaitForGameScene();
    // The screen point of a world point; throws StepError naming what when it is behind the camera or off screen.
    Engine::Vector2 OnScreen(Engine::Vector3 world, std::string_view what) const;
    std::string TimeStamp() const;

    SimOptions _options;
    std::ostream& _err;
    LogCollector _log;
    AnalyticsCollector _analytics;
    App::GameSession _session;
    int64_t _frames = 0;
    int64_t _awayMs = 0; // the wall-clock time the away steps let pass
    std::chrono::steady_clock::time_point _paceStart;
    int64_t _paceFrames = 0;
    std::function<void()> _frameObserver;
};

} // namespace Game::Sim
