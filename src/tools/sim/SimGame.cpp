/*
 * Drives a game session in place of a player. Run takes one script step and turns it into queued
 * pointer or key input, a direct controller call, a clock change or a JSON dump of the state. Game
 * time moves through Frames, which advances the session by a fixed step and counts frames; the
 * wall clock handed to the game is derived from that count, not from the machine's clock. Start
 * has to come before the steps, because it gives the session its options, clocks and analytics
 * sink and runs frames until the game scene exists. A step that cannot be carried out throws
 * StepError. Log lines and analytics events gather in two collectors, which a dump empties.
 */
#include "tools/sim/SimGame.h"

#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <ostream>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <thread>
#include <utility>
#include <variant>

#include "app/GameScenes.h"
#include "core/di/DependencyContainer.h"
#include "data/player/IPlayerData.h"
#include "data/records/AreaBuffStateContainer.h"
#include "data/records/BreakableStateContainer.h"
#include "engine/app/Application.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferencesTicker.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/buffs/IAreaBuffController.h"
#include "game/characters/CharacterPrefabs.h"
#include "game/grid/IGrid.h"
#include "game/grid/IGridItem.h"
#include "game/grid/IGridSlot.h"
#include "game/input/Selector.h"
#include "game/stones/IBreakableController.h"
#include "game/upgrades/CharacterPurchase.h"
#include "game/upgrades/UpgradeController.h"
#include "levels/LevelController.h"
#include "levels/data/LevelData.h"
#include "services/analytics/AnalyticsFileSink.h"
#include "services/remote/MainThreadQueue.h"
#include "tools/sim/DumpFields.h"
#include "ui/debug/DebugPanelHost.h"
#include "ui/game/LevelEndPanel.h"
#include "ui/navigation/Navigation.h"
#include "ui/navigation/OverlayManager.h"
#include "ui/navigation/PanelManager.h"
#include "ui/navigation/PopupManager.h"
#include "ui/navigation/ViewTypes.h"
#include "ui/tutorial/TutorialOverlay.h"

namespace Game::Sim {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Turns a service that is not there into a StepError, so callers get a reference and need no null
// check. The text in what ends the message: "player data" gives "the game scene has no player
// data".
template <typename T>
T& Resolved(std::string_view what) {
    T* service = DependencyInjection::DependencyContainer::Instance().Resolve<T>();
    if (!service) {
        throw StepError(std::string("the game scene has no ") + std::string(what));
    }
    return *service;
}

// Passes the length explicitly, so a view that is not null-terminated is written correctly.
// RapidJSON takes a string in name position as the member's name, so this serves for keys as well
// as values.
void WriteString(Writer& writer, std::string_view text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

// A missing manager and a manager with no active view both come out as null, so a reader of the
// dump need not tell them apart.
void WriteViewKey(Writer& writer, const char* layer, const Quill::Navigation::BaseUiManager* manager) {
    writer.Key(layer);
    const std::string key = manager ? manager->ActiveViewKey() : std::string();
    if (key.empty()) {
        writer.Null();
    } else {
        WriteString(writer, key);
    }
}

// JSON has no NaN or infinity, and RapidJSON's writer by default refuses them without writing a
// value, which would leave the key before it without one. Null takes their place.
void WriteFloat(Writer& writer, float value) {
    if (std::isfinite(value)) {
        writer.Double(static_cast<double>(value));
    } else {
        writer.Null();
    }
}

// The debug panel: whether its trigger shows, whether it is open and on which page, and every value it lists.
// Every visible text label by its object's name, and every visible button by name with whether it takes a press.
// Names are the scene's; where several objects share one (the stones' level labels), the first in the scene counts.
void WriteTextsAndButtons(Writer& writer, const Engine::Scene& scene) {
    // The maps are filled before anything is written, which does two things: emplace leaves an
    // existing entry alone, so a repeated name yields one JSON member, and the members come out
    // sorted by name rather than in scene order.
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, bool, std::less<>> buttons;
    for (const std::unique_ptr<Engine::GameObject>& object : scene.Objects()) {
        if (!object || !object->ActiveInHierarchy()) {
            continue;
        }
        if (const auto* text = object->GetComponent<Engine::UI::Text>(); text && text->IsEnabled()) {
            texts.emplace(object->GetName(), text->GetText());
        }
        if (const auto* button = object->GetComponent<Engine::UI::Button>(); button && button->IsEnabled()) {
            buttons.emplace(object->GetName(), button->Interactable());
        }
    }
    writer.Key("texts");
    writer.StartObject();
    for (const auto& [name, text] : texts) {
        WriteString(writer, name);
        WriteString(writer, text);
    }
    writer.EndObject();
    writer.Key("buttons");
    writer.StartObject();
    for (const auto& [name, clickable] : buttons) {
        WriteString(writer, name);
        writer.Bool(clickable);
    }
    writer.EndObject();
}

// Asks IsRegistered before resolving, so a game without the panel gives null here, whereas the
// Debug step throws in that case.
void WriteDebugPanel(Writer& writer) {
    writer.Key("debugPanel");
    DependencyInjection::DependencyContainer& container = DependencyInjection::DependencyContainer::Instance();
    if (!container.IsRegistered<UI::Debug::DebugPanelHost>()) {
        writer.Null();
        return;
    }
    const UI::Debug::DebugPanelHost& host = *container.Resolve<UI::Debug::DebugPanelHost>();
    writer.StartObject();
    writer.Key("trigger");
    writer.Bool(host.IsTriggerEnabled());
    writer.Key("open");
    writer.Bool(host.IsOpen());
    writer.Key("page");
    if (host.IsOpen()) {
        WriteString(writer, host.ShownPage());
    } else {
        writer.Null();
    }
    writer.Key("values");
    writer.StartObject();
    for (const UI::Debug::DebugOption* option : host.Options().Ordered()) {
        // Actions have no value to show, and calling an empty Get would throw
        // std::bad_function_call if it is a std::function, so both kinds are left out of the list.
        if (option->IsAction() || !option->Get) {
            continue;
        }
        WriteString(writer, option->Name);
        const UI::Debug::DebugValue value = option->Get();
        // The value is tried as bool, int32_t and float in turn; what remains must be a string,
        // since std::get throws on another alternative. A new alternative in DebugValue needs its
        // own branch here.
        if (const bool* flag = std::get_if<bool>(&value)) {
            writer.Bool(*flag);
        } else if (const int32_t* whole = std::get_if<int32_t>(&value)) {
            writer.Int(*whole);
        } else if (const float* real = std::get_if<float>(&value)) {
            WriteFloat(writer, *real);
        } else {
            WriteString(writer, std::get<std::string>(value));
        }
    }
    writer.EndObject();
    writer.EndObject();
}

// The time away the last start played, and what the welcome-back view showed of it; none when it played nothing.
void WriteWelcomeBack(Writer& writer, const App::GameSession& session) {
    writer.Key("welcomeBack");
    const App::OfflineProgress* offline = session.Offline();
    // Tests the planned frames, not the played ones, so the section is present from the moment
    // there is time to play, while playedSeconds is still growing.
    if (!offline || offline->Plan().frames == 0) {
        writer.Null();
        return;
    }
    const App::CatchUpReport& report = offline->Report();
    const UI::WelcomeBackView* view = session.WelcomeBack();
    writer.StartObject();
    writer.Key("open");
    // The view may be absent although there is progress to report; open is then false and the
    // other members are still written.
    writer.Bool(view && view->GetGameObject().ActiveInHierarchy());
    writer.Key("finished");
    writer.Bool(offline->IsFinished());
    writer.Key("awaySeconds");
    // Dividing as double keeps the fraction: 90500 ms gives 90.5, where integer division would
    // give 90.
    writer.Double(static_cast<double>(report.awayMs) / 1000);
    writer.Key("playedSeconds");
    writer.Double(static_cast<double>(offline->PlayedFrames()) / App::OfflineProgress::FRAMES_PER_SECOND);
    writer.Key("away");
    WriteString(writer, UI::WelcomeBackView::FormatDuration(report.awayMs));
    writer.Key("coin");
    // The amounts go out as decimal strings, since a JSON reader that holds numbers as doubles
    // would round large ones.
    WriteString(writer, report.coin.get_str());
    writer.Key("gems");
    WriteString(writer, report.gems.get_str());
    writer.Key("stones");
    writer.Int(report.stonesBroken);
    writer.Key("levelEnded");
    writer.Bool(report.levelEnded);
    writer.EndObject();
}

} // namespace

// Writes one object keyed by slot id and expects the caller to have written the key before it. An
// empty slot has a null level, which keeps it distinct from a slot whose item has a low level.
void WriteGridSlots(Writer& writer, const Controllers::LevelController& level) {
    writer.StartObject();
    for (Entities::IGridSlot* slot : level.GridSlots()) {
        WriteString(writer, slot->SlotId());
        writer.StartObject();
        writer.Key("level");
        if (const Entities::IGridItem* item = slot->GridItem()) {
            writer.Int(item->Level());
        } else {
            writer.Null();
        }
        writer.Key("locked");
        writer.Bool(!slot->IsAvailable());
        writer.Key("lane");
        writer.Bool(slot->IsLaneGrid());
        writer.EndObject();
    }
    writer.EndObject();
}

// From here until the destructor this sink stands in for the log's own standard error output.
// Turning that output off keeps a line from appearing there as well as in err, and makes quiet
// effective.
LogCollector::LogCollector(std::ostream& err, bool quiet) : _err(err), _quiet(quiet) {
    Engine::Log::AddSink(this);
    Engine::Log::SetStandardErrorEnabled(false);
}

// Undoes the constructor. The sink has to be removed before the object goes, or the log would keep
// a pointer to a destroyed collector.
LogCollector::~LogCollector() {
    Engine::Log::SetStandardErrorEnabled(true);
    Engine::Log::RemoveSink(this);
}

// Echoing and keeping are independent: Info lines are not echoed but are still kept for the dump,
// and quiet silences the echo without dropping lines from the dump.
void LogCollector::Write(Engine::LogLevel level, std::string_view message) {
    std::string line = std::string("[") + Engine::LogLevelName(level) + "] " + std::string(message);
    if (level != Engine::LogLevel::Info && !_quiet) {
        _err << line << '\n';
    }
    if (_keep) {
        _lines.push_back(std::move(line));
    }
}

// Hands over the lines and leaves an empty list, so a line is reported by one dump and not again
// by the next.
std::vector<std::string> LogCollector::Take() {
    return std::exchange(_lines, {});
}

// Defaulted here, where the included header makes AnalyticsFileSink a complete type; destroying a
// unique_ptr to it needs that.
AnalyticsCollector::AnalyticsCollector() = default;
AnalyticsCollector::~AnalyticsCollector() = default;

void AnalyticsCollector::OpenFile(const std::filesystem::path& file, std::function<int64_t()> clock) {
    _file = std::make_unique<AnalyticSystem::AnalyticsFileSink>(file, AnalyticSystem::AnalyticsFileSink::ROTATE_BYTES,
                                                                std::move(clock));
}

// The file sink has to come first, because keeping the event moves it away and leaves nothing
// reliable to write.
void AnalyticsCollector::Write(AnalyticSystem::AnalyticsEvent event) {
    if (_file) {
        _file->Write(event);
    }
    if (_keep) {
        _events.push_back(std::move(event));
    }
}

std::vector<AnalyticSystem::AnalyticsEvent> AnalyticsCollector::Take() {
    return std::exchange(_events, {});
}

SimGame::SimGame(const SimOptions& options, std::ostream& err)
    : _options(options), _err(err), _log(err, options.quiet) {}

// The session holds callbacks that capture this object and a pointer to _analytics. Quitting in
// the destructor's body lets it finish while the members they use are still alive.
SimGame::~SimGame() {
    _session.Quit();
}

// Multiplies before dividing, so the result is rounded down once from the total and rounding
// errors do not add up: at 60 frames a second, 1 frame is 16 ms and 3 frames are exactly 50 ms.
// _awayMs adds the jumps made by Away and may be negative.
int64_t SimGame::WallClockMs() const {
    return CLOCK_START_UNIX * 1000 + _frames * 1000 / FRAMES_PER_SECOND + _awayMs;
}

// Formats in UTC, so the same frame gives the same text whatever the machine's time zone. The text
// takes 19 characters and a terminator, well within the buffer.
std::string SimGame::TimeStamp() const {
    const std::time_t seconds = static_cast<std::time_t>(WallClockMs() / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

// Directories that are not set keep the defaults of GameOptions. The clocks are lambdas that
// capture this, so the SimGame must stay at its address for as long as the session can call them.
void SimGame::Start() {
    App::GameOptions game;
    if (_options.dataDir) {
        game.dataDir = *_options.dataDir;
    }
    if (_options.assetsDir) {
        game.assetsDir = *_options.assetsDir;
    }
    game.seed = _options.seed;
    game.tutorial = _options.tutorial;
    game.remoteFile = _options.remoteFile;
    game.screen = {static_cast<float>(_options.screenWidth), static_cast<float>(_options.screenHeight)};
    game.analyticsSink = &_analytics;
    game.timeStampClock = [this] { return TimeStamp(); };
    game.wallClock = [this] { return WallClockMs(); };
    if (_options.storeOnRealClock) {
        game.storeClock = Engine::PreferencesTicker::MonotonicSeconds;
    }
    if (_options.analyticsFile) {
        // Rounds the clock down to whole seconds: 5016 ms is passed on as 5000. The file is opened
        // before the session starts, so events sent during the start reach it too.
        _analytics.OpenFile(*_options.analyticsFile, [this] { return WallClockMs() / 1000 * 1000; });
    }
    _session.Start(game);
    // Pacing counts from after the session's own start; otherwise the time spent loading would
    // count as lag, and the first frames would rush to make it up. It has to be set before
    // WaitForGameScene, which already runs paced frames.
    _paceStart = std::chrono::steady_clock::now();
    _paceFrames = 0;
    WaitForGameScene();
}

// Shared by Start, Restart and Away. The frames it runs count like others, so they move the
// simulated clock, and a scene that already exists costs none.
void SimGame::WaitForGameScene() {
    for (int i = 0; i < STARTUP_FRAMES && !_session.GameScene(); ++i) {
        // The remote configuration reads its file on a worker thread and goes on through the main-thread queue. Until
        // the level list it yields is registered, a frame runs only once there is work for it in that queue, so the
        // number of frames the start takes does not depend on how fast the disk answers.
        if (!DependencyInjection::DependencyContainer::Instance().IsRegistered<App::LevelDataList>()) {
            // The wait is bounded: if no work arrives within REMOTE_WAIT, the frame runs anyway,
            // so a read that never answers ends in the StepError below instead of a hang.
            const auto giveUp = std::chrono::steady_clock::now() + REMOTE_WAIT;
            while (RemoteConfig::MainThreadQueue::Main().PendingCount() == 0 &&
                   std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        Frames(1);
    }
    if (!_session.GameScene()) {
        throw StepError("the game scene did not start (see the log)");
    }
}

// A count of zero or less does nothing. The frame is counted after the session has run it, so
// during a frame the wall clock shows the time at its beginning, and the observer sees the time at
// its end.
void SimGame::Frames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        _session.Frame(FRAME);
        ++_frames;
        ++_paceFrames;
        if (_frameObserver) {
            _frameObserver();
        }
        // A pace of zero or less means no sleeping, so frames run as fast as the machine allows.
        if (_options.pace > 0) {
            // The due time is reckoned from the start of pacing rather than from the previous
            // frame, so a slow frame is made up by the following ones and small errors do not pile
            // up. With frames of 1/60 s and a pace of 2, frame 120 is due one second after the
            // start.
            const auto due = _paceStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(_paceFrames * FRAME / _options.pace));
            std::this_thread::sleep_until(due);
        }
    }
}

// Rounds to the nearest frame: 0.02 s is 1.2 frames and runs 1, while 0.005 s is 0.3 frames and
// runs none.
void SimGame::Wait(double seconds) {
    Frames(std::llround(seconds * FRAMES_PER_SECOND));
}

// Looks the controller up in the current scene on each call. Restart and Away start the game
// again, so callers should not hold the reference across them.
Controllers::LevelController& SimGame::Level() const {
    const App::GameSceneObjects* scene = _session.GameScene();
    if (!scene || !scene->levelController) {
        throw StepError("the game scene is not running");
    }
    return *scene->levelController;
}

Scripts::Core::Interfaces::IPlayerData& SimGame::PlayerData() const {
    return Resolved<Scripts::Core::Interfaces::IPlayerData>("player data");
}

Controllers::CharacterPurchase& SimGame::Purchase() const {
    return Resolved<Controllers::CharacterPurchase>("character purchase");
}

Controllers::UpgradeController& SimGame::Upgrades() const {
    return Resolved<Controllers::UpgradeController>("upgrade controller");
}

// Returns null for an unknown id, which Move turns into its own message, but throws through Level
// when no game scene is running.
Entities::IGridSlot* SimGame::Slot(std::string_view id) const {
    for (Entities::IGridSlot* slot : Level().GridSlots()) {
        if (slot->SlotId() == id) {
            return slot;
        }
    }
    return nullptr;
}

std::string SimGame::OpenPanel() const {
    const Quill::Navigation::PanelManager* panels = Quill::Navigation::Navigation::Panel();
    return panels ? panels->ActiveViewKey() : std::string();
}

// Both the active panel and the button are checked: the panel object can exist in the scene
// without being the open view, and a button that is hidden or not interactable would not take the
// tap that Continue makes.
bool SimGame::IsLevelEndButtonReady() const {
    const App::GameSceneObjects* scene = _session.GameScene();
    if (!scene || !scene->ui.levelEndPanel || OpenPanel() != Quill::Navigation::ViewTypes::LevelEndPanel) {
        return false;
    }
    const Engine::UI::Button* button = scene->ui.levelEndPanel->LevelEndButton();
    return button && button->IsInteractable() && button->GetGameObject().ActiveInHierarchy();
}

// Projects a world point to the pixel where the pointer has to go, or throws with what as the
// subject of the message.
Engine::Vector2 SimGame::OnScreen(Engine::Vector3 world, std::string_view what) const {
    const Engine::Camera* camera = Engine::Camera::Main(_session.World());
    if (!camera) {
        throw StepError("the game scene has no main camera");
    }
    const Engine::Vector3 at = camera->WorldToScreenPoint(world);
    const Engine::Vector2 screen = _session.World().ScreenSize();
    // The z test drops points behind the camera, whose x and y could still fall inside the screen.
    // Points on the border count as on screen. Negating the whole condition also refuses NaN
    // coordinates, for which each comparison is false.
    if (!(at.z > 0 && at.x >= 0 && at.x <= screen.x && at.y >= 0 && at.y <= screen.y)) {
        throw StepError(std::string(what) + " is not on screen");
    }
    return {at.x, at.y};
}

// Queues the event and runs one frame so that the game handles it before the next one is queued.
// Drag and Release work the same way, which makes each of them cost a frame of game time.
void SimGame::Press(Engine::Vector2 screen) {
    _session.World().GetInput().QueuePointerDown(screen);
    Frames(1);
}

void SimGame::Drag(Engine::Vector2 screen) {
    _session.World().GetInput().QueuePointerDrag(screen);
    Frames(1);
}

void SimGame::Release(Engine::Vector2 screen) {
    _session.World().GetInput().QueuePointerUp(screen);
    Frames(1);
}

// Refuses missing, hidden and off-screen objects before touching the input, so a failed tap costs
// no frames. A successful one takes two, one for the press and one for the release.
void SimGame::Tap(std::string_view name) {
    const Engine::GameObject* object = _session.World().ActiveScene().Find(name);
    if (!object) {
        throw StepError("tap: no scene object is named '" + std::string(name) + "'");
    }
    if (!object->ActiveInHierarchy()) {
        throw StepError("tap: '" + std::string(name) + "' is not on screen (hidden)");
    }
    Engine::Vector2 point;
    // Interface elements already have a rectangle in screen pixels, so its centre is used as it
    // is; objects without a RectTransform are world objects and go through the camera.
    if (const auto* rect = object->GetComponent<Engine::UI::RectTransform>()) {
        point = rect->ScreenRect().Center();
        const Engine::Vector2 screen = _session.World().ScreenSize();
        if (point.x < 0 || point.y < 0 || point.x > screen.x || point.y > screen.y) {
            throw StepError("tap: '" + std::string(name) + "' is not on screen");
        }
    } else {
        point = OnScreen(object->GetTransform().Position(), "tap: '" + std::string(name) + "'");
    }
    Press(point);
    Release(point);
}

void SimGame::Move(std::string_view fromSlot, std::string_view toSlot) {
    Entities::IGridSlot* from = Slot(fromSlot);
    Entities::IGridSlot* to = Slot(toSlot);
    if (!from || !to) {
        // Names the first slot that is missing: if from was found, the fault lies with toSlot; if
        // neither was found, fromSlot is named.
        throw StepError("move: the level has no slot '" + std::string(from ? toSlot : fromSlot) + "'");
    }
    if (!from->GridItem()) {
        throw StepError("move: no character stands on slot '" + std::string(fromSlot) + "'");
    }
    const Engine::Vector3 start = from->Transform().Position();
    const Engine::Vector3 end = to->Transform().Position();
    // The press aims at PICK_CENTER above the slot's own position, while the drag follows the slot
    // positions themselves. Both ends are projected before the press, so an end that is off screen
    // fails with the pointer still up.
    const Engine::Vector2 pick =
        OnScreen(start + Entities::CharacterPrefabs::PICK_CENTER, "move: slot '" + std::string(fromSlot) + "'");
    const Engine::Vector2 drop = OnScreen(end, "move: slot '" + std::string(toSlot) + "'");
    Press(pick);
    const App::GameSceneObjects* scene = _session.GameScene();
    // Checks that the press took hold of something before dragging. The pointer is released before
    // the throw, so that it is not left down for whatever runs next.
    if (scene && scene->input.selector && !scene->input.selector->HasSelected()) {
        Release(pick);
        throw StepError("move: the press on slot '" + std::string(fromSlot) + "' picked up nothing");
    }
    // Runs DRAG_STEPS + 1 times, with t from 0 to 1 inclusive, so the last drag lies exactly on
    // the target before the release. With 4 steps t would be 0, 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i <= DRAG_STEPS; ++i) {
        const float t = static_cast<float>(i) / DRAG_STEPS;
        _session.World().GetInput().QueuePointerDrag(OnScreen(Engine::Vector3::Lerp(start, end, t), "move"));
        Frames(FRAMES_PER_DRAG);
    }
    Release(drop);
}

// Each purchase is a press of the spawner button, a frame long, as a finger makes it.
void SimGame::Buy(int count) {
    Controllers::CharacterPurchase& purchase = Purchase();
    for (int i = 0; i < count; ++i) {
        // The spawner count from before the tap is the proof of purchase: a tap itself reports
        // nothing, so an unchanged count afterwards means the game refused.
        const int32_t bought = PlayerData().SpawnerCount();
        const Engine::GameObject* button = _session.World().ActiveScene().Find(SPAWNER_BUTTON);
        const bool pressable = button && button->ActiveInHierarchy();
        if (pressable) {
            Tap(SPAWNER_BUTTON);
        }
        // Purchases made before the refused one stay made: with a count of 3 and coin for one, the
        // message says purchase 2 of 3 and the first character remains. A button that is missing
        // or hidden is not tapped, so that this fuller message appears instead of Tap's.
        if (!pressable || PlayerData().SpawnerCount() == bought) {
            const bool freeSlot = Resolved<Controllers::IGrid>("grid").HasAvailableSlot();
            throw StepError("buy: purchase " + std::to_string(i + 1) + " of " + std::to_string(count) +
                            " refused (price " + std::to_string(purchase.Price()) + ", coin " +
                            PlayerData().Coin().get_str() + ", " + (freeSlot ? "a free slot" : "no free slot") +
                            (pressable ? "" : ", the spawner button not on screen") + ")");
        }
    }
}

// Calls the controller directly instead of tapping the interface, so no panel has to be open and
// no frame passes. The checks come first to tell an unknown id, the highest level and a lack of
// diamonds apart in the message.
void SimGame::Upgrade(std::string_view id) {
    Controllers::UpgradeController& upgrades = Upgrades();
    if (!upgrades.GetUpgradeState(id)) {
        throw StepError("upgrade: no upgrade '" + std::string(id) + "'");
    }
    if (!upgrades.IsAffordable(id)) {
        throw StepError("upgrade: '" + std::string(id) + "' cannot be bought now (" +
                        (upgrades.IsMaxLevel(id) ? std::string("at its highest level")
                                                 : "diamond " + PlayerData().Diamond().get_str()) +
                        ")");
    }
    upgrades.Upgrade(id);
}

// Waits up to CONTINUE_WAIT_FRAMES for the panel and stops at the first frame where its button can
// be pressed. The test is repeated after the loop because the button may become ready on the very
// last frame.
void SimGame::Continue() {
    for (int i = 0; i < CONTINUE_WAIT_FRAMES && !IsLevelEndButtonReady(); ++i) {
        Frames(1);
    }
    if (!IsLevelEndButtonReady()) {
        throw StepError("continue: the level-end panel did not open");
    }
    Tap("LevelEndButton");
}

// The letter's character code is passed on as the KeyCode, hence the strict range: a lower-case
// 'a' is refused, not converted.
void SimGame::Key(char key) {
    if (key < 'A' || key > 'Z') {
        throw StepError(std::string("key: '") + key + "' is not a letter key");
    }
    _session.World().GetInput().QueueKeyDown(static_cast<Engine::KeyCode>(key));
    Frames(1);
}

void SimGame::Restart() {
    _session.Restart();
    WaitForGameScene();
}

void SimGame::Away(double seconds) {
    // A copy, taken before Quit, so the new start gets the same options whatever the session does
    // to its own while closing. The clocks and the analytics sink come along with it.
    const App::GameOptions options = _session.Options();
    _session.Quit();
    // The clock jumps between Quit and Start: the closing game still sees the old time and the new
    // one the later time, and that difference is the time away. Rounded to milliseconds, 1.5 adds
    // 1500 and -1.5 takes 1500 off.
    _awayMs += std::llround(seconds * 1000);
    _session.Start(options);
    WaitForGameScene();
}

void SimGame::Debug(std::string_view option, const std::optional<Steps::Debug::Value>& value) {
    auto& host = Resolved<UI::Debug::DebugPanelHost>("debug panel");
    std::string error;
    bool done = false;
    if (!value) {
        done = host.Run(option, error);
    } else if (const double* number = std::get_if<double>(&*value)) {
        // Whole numbers go as integers, so that integer options take them; the options convert numbers both ways.
        const bool whole = *number == std::floor(*number) && std::fabs(*number) <= 2147483647.0;
        done = host.SetValue(option,
                             whole ? UI::Debug::DebugValue(static_cast<int32_t>(*number))
                                   : UI::Debug::DebugValue(static_cast<float>(*number)),
                             error);
    } else if (const bool* flag = std::get_if<bool>(&*value)) {
        done = host.SetValue(option, UI::Debug::DebugValue(*flag), error);
    } else {
        done = host.SetValue(option, UI::Debug::DebugValue(std::get<std::string>(*value)), error);
    }
    if (!done) {
        throw StepError("debug: " + error);
    }
}

// Builds the whole object in memory and returns it without line breaks, as RapidJSON's plain
// writer adds none and escapes those inside strings. Player data and level are fetched first, so
// without a running scene it throws before the collectors are emptied.
std::string SimGame::Dump(std::string_view label) {
    Scripts::Core::Interfaces::IPlayerData& player = PlayerData();
    Controllers::LevelController& level = Level();
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("label");
    WriteString(writer, label);
    writer.Key("frame");
    writer.Int64(_frames);
    writer.Key("time");
    writer.Double(Seconds());
    writer.Key("level");
    writer.Int(player.Level());
    writer.Key("levelId");
    if (const LevelSystem::LevelData* data = level.CurrentLevelData()) {
        WriteString(writer, data->id);
    } else {
        writer.Null();
    }
    writer.Key("coin");
    WriteString(writer, player.Coin().get_str());
    writer.Key("diamond");
    WriteString(writer, player.Diamond().get_str());
    writer.Key("spawnerCount");
    writer.Int(player.SpawnerCount());
    writer.Key("spawnerPrice");
    writer.Int64(Purchase().Price());
    writer.Key("tutorialStep");
    writer.Int(player.TutorialStep());
    writer.Key("timeScale");
    writer.Double(static_cast<double>(_session.World().GetTime().TimeScale()));
    writer.Key("tutorialText");
    {
        const App::GameSceneObjects* scene = _session.GameScene();
        const UI::TutorialOverlay* overlay = scene ? scene->tutorial.overlay : nullptr;
        // Without an overlay this is an empty string, not null, so the member is a string either
        // way.
        WriteString(writer, overlay ? overlay->ShownText() : std::string());
    }

    writer.Key("views");
    writer.StartObject();
    WriteViewKey(writer, "panel", Quill::Navigation::Navigation::Panel());
    WriteViewKey(writer, "popup", Quill::Navigation::Navigation::Popup());
    WriteViewKey(writer, "overlay", Quill::Navigation::Navigation::Overlay());
    writer.EndObject();
    WriteTextsAndButtons(writer, _session.World().ActiveScene());
    WriteDebugPanel(writer);
    WriteWelcomeBack(writer, _session);
    writer.Key("quitRequested");
    writer.Bool(Engine::Application::IsQuitRequested());

    writer.Key("grid");
    WriteGridSlots(writer, level);

    writer.Key("stones");
    writer.StartObject();
    // The stone controller is asked only while a level object exists; between levels the section
    // is an empty object rather than an error. The buffs below follow the same rule.
    if (level.CurrentLevelObject()) {
        for (const Scripts::Core::Models::BreakableInfo& stone :
             Resolved<Controllers::IBreakableController>("stone controller").GetStoneStates()) {
            WriteString(writer, stone.stoneId);
            writer.StartObject();
            writer.Key("health");
            WriteFloat(writer, stone.breakableStats.Health);
            writer.Key("broken");
            // Written as "not above zero" so that a NaN health counts as broken; its health member
            // is then null.
            writer.Bool(!(stone.breakableStats.Health > 0));
            writer.EndObject();
        }
    }
    writer.EndObject();

    writer.Key("buffs");
    writer.StartObject();
    if (level.CurrentLevelObject()) {
        for (const Scripts::Core::Models::AreaBuffInfo& buff :
             Resolved<Controllers::IAreaBuffController>("area buff controller").GetAreaBuffStates()) {
            WriteString(writer, buff.areaBuffID);
            writer.Bool(buff.areaBuffStats.IsActive);
        }
    }
    writer.EndObject();

    writer.Key("upgrades");
    writer.StartObject();
    for (const auto& [id, state] : player.UpgradeStateContainer().UpgradeStateDictionary) {
        WriteString(writer, id);
        writer.Int(state.level);
    }
    writer.EndObject();

    writer.Key("log");
    writer.StartArray();
    // Take comes late, after the lookups that can throw a StepError, so a dump that fails on one
    // of them leaves the lines for the next. The analytics below are taken under the same
    // condition.
    for (const std::string& line : _log.Take()) {
        WriteString(writer, line);
    }
    writer.EndArray();

    writer.Key("analytics");
    writer.StartArray();
    for (const AnalyticSystem::AnalyticsEvent& event : _analytics.Take()) {
        writer.StartObject();
        writer.Key("event");
        WriteString(writer, event.Name);
        writer.Key("params");
        writer.StartObject();
        for (const AnalyticSystem::AnalyticsParameter& parameter : event.Parameters) {
            WriteString(writer, parameter.Name);
            std::visit(
                [&writer](const auto& value) {
                    using V = std::decay_t<decltype(value)>;
                    // Parameter values that are not strings are all written as 64-bit integers, so
                    // an alternative added to the variant must convert to int64_t or get its own
                    // branch.
                    if constexpr (std::is_same_v<V, std::string>) {
                        WriteString(writer, value);
                    } else {
                        writer.Int64(static_cast<int64_t>(value));
                    }
                },
                parameter.Value);
        }
        writer.EndObject();
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return buffer.GetString();
}

// Picks the branch at compile time from the step's type. Dump is the final else, so a new step
// type without a branch of its own lands there and fails to compile unless it happens to have a
// label. Only a dump writes to out.
void SimGame::Run(const Step& step, std::ostream& out) {
    std::visit(
        [this, &out](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Steps::Wait>) {
                Wait(s.seconds);
            } else if constexpr (std::is_same_v<S, Steps::Frames>) {
                Frames(s.count);
            } else if constexpr (std::is_same_v<S, Steps::Pointer>) {
                const Engine::Vector2 at{s.x, s.y};
                if (s.phase == Steps::Pointer::Phase::Press) {
                    Press(at);
                } else if (s.phase == Steps::Pointer::Phase::Drag) {
                    Drag(at);
                } else {
                    Release(at);
                }
            } else if constexpr (std::is_same_v<S, Steps::Tap>) {
                Tap(s.name);
            } else if constexpr (std::is_same_v<S, Steps::Move>) {
                Move(s.from, s.to);
            } else if constexpr (std::is_same_v<S, Steps::Buy>) {
                Buy(s.count);
            } else if constexpr (std::is_same_v<S, Steps::Upgrade>) {
                Upgrade(s.id);
            } else if constexpr (std::is_same_v<S, Steps::Continue>) {
                Continue();
            } else if constexpr (std::is_same_v<S, Steps::Key>) {
                Key(s.key);
            } else if constexpr (std::is_same_v<S, Steps::Restart>) {
                Restart();
            } else if constexpr (std::is_same_v<S, Steps::Away>) {
                Away(s.seconds);
            } else if constexpr (std::is_same_v<S, Steps::Debug>) {
                Debug(s.option, s.value);
            } else {
                out << Dump(s.label) << '\n';
            }
        },
        step);
}

} // namespace Game::Sim
