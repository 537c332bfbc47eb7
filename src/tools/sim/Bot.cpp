/*
 * Plays the game through the controls of SimGame, one decision at a time, and records what
 * happened. Play runs the loop: it advances frames, and at each decision observes the player's
 * balances and lets Act try one move. Act reads the slots once into a Board, gives the tutorial
 * the first say, then tries moves in the order of the strategy until one succeeds. The figures of
 * the level in progress gather in _level, move into _result when the level-end button is used, and
 * Summary turns a part of the result into JSON.
 */
#include "tools/sim/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <gmpxx.h>
#include <ostream>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/GameScenes.h"
#include "app/GameSession.h"
#include "core/di/DependencyContainer.h"
#include "data/BigInt.h"
#include "data/player/IPlayerData.h"
#include "data/player/PlayerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/grid/IGridItem.h"
#include "game/grid/IGridSlot.h"
#include "game/upgrades/CharacterPurchase.h"
#include "game/upgrades/UpgradeController.h"
#include "game/upgrades/UpgradeDataContainer.h"
#include "levels/LevelController.h"
#include "levels/data/LevelData.h"
#include "tools/sim/SimGame.h"
#include "ui/tutorial/TutorialController.h"
#include "ui/tutorial/TutorialOverlay.h"

namespace Game::Sim {

// A slot as a decision sees it.
struct Place {
    Entities::IGridSlot* slot = nullptr;
    bool occupied = false;
    int level = 0; // of the character on it; 0 for none
};

// The level's slots at the moment of a decision. Nothing changes while the bot only looks, so a decision reads the
// board once; whatever acts (a drag, a purchase, an upgrade) ends the decision.
struct Board {
    std::vector<Place> lanes; // lane slots
    std::vector<Place> grid;  // ordinary slots that are not locked
};

namespace {

// An empty slot counts as level 0. The slot itself must not be null.
int LevelOf(const Entities::IGridSlot* slot) {
    const Entities::IGridItem* item = slot->GridItem();
    return item ? item->Level() : 0;
}

Board BoardOf(const Controllers::LevelController& level) {
    Board board;
    for (Entities::IGridSlot* slot : level.GridSlots()) {
        const bool lane = slot->IsLaneGrid();
        // A locked ordinary slot can neither give nor take a character, so it is left out; lane
        // slots are taken without this test.
        if (!lane && !slot->IsAvailable()) {
            continue;
        }
        (lane ? board.lanes : board.grid).push_back({slot, slot->GridItem() != nullptr, LevelOf(slot)});
    }
    return board;
}

// The occupied grid slot with the highest level (the first of equals), or none.
const Place* Best(const std::vector<Place>& places) {
    const Place* best = nullptr;
    for (const Place& place : places) {
        // The bar starts at 0, so empty places are passed over, and the strict comparison keeps
        // the first of equals: levels 2, 3, 3 give the second place. The result points into the
        // vector passed in and is valid no longer than that.
        if (place.level > (best ? best->level : 0)) {
            best = &place;
        }
    }
    return best;
}

constexpr std::string_view OPEN_UPGRADES = "UpgradeButton"; // the game panel's button that opens the upgrade panel
constexpr std::string_view CLOSE_UPGRADES = "BackButton";   // the upgrade panel's close button

constexpr std::array<Strategy, 3> STRATEGIES = {Strategy::Eager, Strategy::Thrifty, Strategy::Casual};

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

} // namespace

std::string_view StrategyName(Strategy strategy) {
    switch (strategy) {
    case Strategy::Eager:
        return "eager";
    case Strategy::Thrifty:
        return "thrifty";
    case Strategy::Casual:
        return "casual";
    }
    return "eager";
}

std::optional<Strategy> ParseStrategy(std::string_view name) {
    for (Strategy strategy : STRATEGIES) {
        if (StrategyName(strategy) == name) {
            return strategy;
        }
    }
    return std::nullopt;
}

// Gives "eager, thrifty, casual", in the order of STRATEGIES, which is also where ParseStrategy
// looks names up.
std::string StrategyNames() {
    std::string names;
    for (Strategy strategy : STRATEGIES) {
        names += (names.empty() ? "" : ", ") + std::string(StrategyName(strategy));
    }
    return names;
}

Bot::Bot(SimGame& game, std::ostream& progress, Strategy strategy)
    : _game(game), _progress(progress), _strategy(strategy) {}

void Bot::Drag(const std::string& from, const std::string& to) {
    const Entities::IGridSlot* source = _game.Slot(from);
    const Entities::IGridSlot* target = _game.Slot(to);
    // Decided before the move, since the move changes what both slots hold. Two characters of
    // equal level count as a merge; a drag onto an empty slot or another level does not.
    const bool merge = source && target && target->GridItem() && LevelOf(source) == LevelOf(target);
    _game.Move(from, to);
    if (merge) {
        ++_level.merges;
    }
}

// Makes at most one drag, for the first lane that can use one. With lanes (empty, level 2) and a
// grid of levels 2 and 3, the level 3 goes to the first lane now and the level 2 merges at a later
// decision. Returns false when no lane gains anything.
bool Bot::PlaceOnLanes(const Board& board) {
    for (const Place& lane : board.lanes) {
        if (!lane.occupied) {
            if (const Place* best = Best(board.grid)) {
                Drag(best->slot->SlotId(), lane.slot->SlotId());
                return true;
            }
            continue;
        }
        for (const Place& place : board.grid) {
            if (place.level == lane.level) {
                Drag(place.slot->SlotId(), lane.slot->SlotId()); // a merge on the lane
                return true;
            }
        }
    }
    return false;
}

bool Bot::MergeOnGrid(const Board& board) {
    const Place* keep = nullptr;
    const Place* drop = nullptr;
    for (size_t i = 0; i < board.grid.size(); ++i) {
        for (size_t j = i + 1; j < board.grid.size(); ++j) {
            const int level = board.grid[i].level;
            // A pair replaces the chosen one only at a higher level, so the earliest pair of the
            // highest level wins. Levels 1, 2, 1, 2 first choose the two 1s, then the two 2s; the
            // character of the second slot is dragged onto the first.
            if (level > 0 && level == board.grid[j].level && (!keep || level > keep->level)) {
                keep = &board.grid[i];
                drop = &board.grid[j];
            }
        }
    }
    if (!keep) {
        return false;
    }
    Drag(drop->slot->SlotId(), keep->slot->SlotId());
    return true;
}

// Takes the first affordable upgrade in the order of PLAY_UPGRADES, whatever the others cost.
bool Bot::BuyUpgrade() {
    Controllers::UpgradeController& upgrades = _game.Upgrades();
    for (const char* id : PLAY_UPGRADES) {
        if (upgrades.IsAffordable(id)) {
            Upgrade(id);
            return true;
        }
    }
    return false;
}

bool Bot::BuyCheapestUpgrade() {
    Controllers::UpgradeController& upgrades = _game.Upgrades();
    const auto* table = DependencyInjection::DependencyContainer::Instance().Resolve<Models::UpgradeDataContainer>();
    const char* cheapest = nullptr;
    int32_t cheapestCost = 0;
    for (const char* id : PLAY_UPGRADES) {
        // Without the table no cost is known, so no upgrade qualifies and the method returns
        // false.
        const Models::UpgradeData* data = table ? table->GetUpgradeData(id) : nullptr;
        const std::optional<Models::UpgradeState> state = upgrades.GetUpgradeState(id);
        if (!data || !state || upgrades.IsMaxLevel(id)) {
            continue;
        }
        const int32_t cost = data->GetCost(state->level);
        // On equal costs the earlier upgrade of PLAY_UPGRADES stays chosen.
        if (!cheapest || cost < cheapestCost) {
            cheapest = id;
            cheapestCost = cost;
        }
    }
    // Saving up: nothing else is bought with gems until the cheapest level is paid for.
    if (!cheapest || !upgrades.IsAffordable(cheapest)) {
        return false;
    }
    Upgrade(cheapest);
    return true;
}

// Expects an id from PLAY_UPGRADES: "1" and "2" have their own rows and every other id falls to
// the income row. The purchase goes through the panel when its button is showing, otherwise
// straight through the game.
void Bot::Upgrade(std::string_view id) {
    const std::string_view row = id == "1"   ? "MoveSpeedUpgradeButton"
                                 : id == "2" ? "DigSpeedUpgradeButton"
                                             : "IncomeUpgradeButton";
    const Engine::Scene& scene = _game.Session().World().ActiveScene();
    const Engine::GameObject* open = scene.Find(OPEN_UPGRADES);
    if (!open || !open->ActiveInHierarchy()) {
        _game.Upgrade(id); // no panel to open yet (the tutorial shows its button later)
        return;
    }
    // As a finger buys it: open the upgrade panel, press the row's button, close the panel.
    _game.Tap(OPEN_UPGRADES);
    // Looked up after the tap, when the panel has had its chance to open. If the row's button is
    // hidden or not interactable nothing is pressed, but the panel is still closed below, so that
    // it does not stay over the slots.
    const Engine::GameObject* button = scene.Find(row);
    const Engine::UI::Button* press = button ? button->GetComponent<Engine::UI::Button>() : nullptr;
    if (press && button->ActiveInHierarchy() && press->Interactable()) {
        _game.Tap(row);
    }
    const Engine::GameObject* close = scene.Find(CLOSE_UPGRADES);
    if (close && close->ActiveInHierarchy()) {
        _game.Tap(CLOSE_UPGRADES);
    }
}

bool Bot::BuyCharacter() {
    Controllers::CharacterPurchase& purchase = _game.Purchase();
    if (!purchase.CanBuy()) {
        return false;
    }
    // The coin must be twice the price: at a price of 50, 99 coins are kept and 100 allow the
    // purchase.
    if (_strategy == Strategy::Thrifty &&
        _game.PlayerData().Coin() < 2 * PlayerDataSystem::FromInt64(purchase.Price())) {
        return false; // keeps a reserve
    }
    _game.Buy(1);
    return true;
}

// Swaps a stronger character onto a lane over two decisions. With lanes at 3 and 1 and a 4 on the
// grid, the 1 is dragged to a free grid slot; the empty lane is then filled with the 4 by
// PlaceOnLanes. Returns false when no lane is weaker than the grid's best or the grid has no free
// slot to take the character.
bool Bot::PromoteOntoLanes(const Board& board) {
    const Place* best = Best(board.grid);
    if (!best) {
        return false;
    }
    const Place* weakest = nullptr;
    for (const Place& lane : board.lanes) {
        if (lane.occupied && lane.level < best->level && (!weakest || lane.level < weakest->level)) {
            weakest = &lane;
        }
    }
    if (!weakest) {
        return false;
    }
    for (const Place& place : board.grid) {
        if (!place.occupied) {
            Drag(weakest->slot->SlotId(), place.slot->SlotId()); // off the lane; the best goes on at the next decision
            return true;
        }
    }
    return false;
}

// True means the tutorial has claimed this decision, even when nothing was done, and Act then
// tries no other move. False hands the decision to the strategy.
bool Bot::FollowTutorial(const Board& board) {
    using Controller = UI::TutorialController;
    const int32_t step = _game.PlayerData().TutorialStep();
    const App::GameSceneObjects* scene = _game.Session().GameScene();
    const UI::TutorialOverlay* overlay = scene ? scene->tutorial.overlay : nullptr;
    const bool shown = overlay && overlay->IsHandShown();
    // Past the last step the tutorial still counts for as long as a hand is shown.
    if (!overlay || (step >= Scripts::Core::Models::PlayerData::LAST_TUTORIAL_STEP && !shown)) {
        return false; // the back button closes the last hint; nothing is left to follow
    }
    if (shown) {
        if (overlay->IsBlocking()) {
            // Everything but the control under the frame takes no touch: tap it there.
            const Engine::Vector2 at = overlay->FrameScreenPosition();
            _game.Press(at);
            _game.Release(at);
            return true;
        }
        if (overlay->ShownText() == Controller::SLIDE_TEXT) {
            // The hint's own gesture: upwards on the right half of the screen.
            const Engine::Vector2 screen = _game.Session().World().ScreenSize();
            // Three quarters of the width. On a 1080 by 1920 screen x is 810 and y runs from 1152
            // to 672.
            const float x = static_cast<float>(static_cast<int>(screen.x) / 2) * 1.5f;
            const float halfHeight = static_cast<float>(static_cast<int>(screen.y) / 2);
            _game.Press({x, halfHeight * 1.2f});
            for (int i = 1; i <= SimGame::DRAG_STEPS; ++i) {
                // Reaches 1 at the last step, so the drag ends at the point where the touch is
                // released.
                const float t = static_cast<float>(i) / SimGame::DRAG_STEPS;
                _game.Drag({x, halfHeight * (1.2f - 0.5f * t)});
            }
            _game.Release({x, halfHeight * 0.7f});
            return true;
        }
        // Placing and merging: the drag onto the lane the bot makes anyway.
        PlaceOnLanes(board);
        return true;
    }
    // No hint is showing here. Steps 0, 1 and 3 just wait, so that the bot does not run ahead of
    // the next hint.
    switch (step) {
    case 0: // the first hints are shown at the level's start and half a second after the last step
    case 1:
    case 3:
        return true;
    case 2: // the second miner is bought only when the hint asks for it
        // Free moves come first and an upgrade only when there are none. BuyCharacter is left out
        // on purpose of the step, and returning true keeps Act from reaching it.
        if (!PlaceOnLanes(board) && !MergeOnGrid(board)) {
            BuyUpgrade();
        }
        return true;
    default:
        return false;
    }
}

// Performs at most one successful move: the || chains stop at the first that returns true. This
// matters because the board was read once and is out of date after a move.
bool Bot::Act() {
    const Board board = BoardOf(_game.Level());
    if (FollowTutorial(board)) {
        return true;
    }
    if (_strategy == Strategy::Thrifty) {
        // Saving for an upgrade does not block the rest: when the cheapest is still too dear,
        // BuyCheapestUpgrade returns false and the moves that cost no gems follow.
        return BuyCheapestUpgrade() || PlaceOnLanes(board) || MergeOnGrid(board) || BuyCharacter() ||
               PromoteOntoLanes(board);
    }
    // Shared by the eager and the casual strategy, which differ only in when IsVisiting lets them
    // act.
    return PlaceOnLanes(board) || MergeOnGrid(board) || BuyCharacter() || BuyUpgrade() || PromoteOntoLanes(board);
}

// Each period opens with a visit, the first one at time 0. The remainder of the division is the
// time since the current period began; the other strategies are present throughout.
bool Bot::IsVisiting(double sinceStart) const {
    return _strategy != Strategy::Casual || std::fmod(sinceStart, CASUAL_PERIOD_SECONDS) < CASUAL_VISIT_SECONDS;
}

// Called before the bot acts, so the figures show the balance as the frames left it, before this
// decision spends any.
void Bot::Observe(double sinceStart) {
    Scripts::Core::Interfaces::IPlayerData& player = _game.PlayerData();
    const mpz_class coin = player.Coin();
    _level.coinAtEnd = coin.get_str();
    // The peak is kept as decimal text and compared as a number, because as text "9" would rank
    // above "10".
    if (_level.peakCoin.empty() || coin > mpz_class(_level.peakCoin)) {
        _level.peakCoin = _level.coinAtEnd;
    }
    for (Entities::IGridSlot* slot : _game.Level().GridSlots()) {
        _level.highestCharacterLevel = std::max(_level.highestCharacterLevel, LevelOf(slot));
    }
    // Coin that covers the next character waits to be spent: for the eager player only while the grid is full,
    // which is how coin piles up.
    if (coin >= PlayerDataSystem::FromInt64(_game.Purchase().Price()) && coin > 0) {
        // A negative value means that no coin is waiting. Coin that covers the price from second
        // 12 to second 20 gives a stretch of 8; falling below the price ends it.
        if (_unspentSince < 0) {
            _unspentSince = sinceStart;
        }
        _level.longestUnspentSeconds = std::max(_level.longestUnspentSeconds, sinceStart - _unspentSince);
    } else {
        _unspentSince = -1;
    }
    // The mark moves on by a fixed step rather than from the current time, so lateness does not
    // add up. It is not reset between levels: curve times count from the start of Play, not of the
    // level.
    if (sinceStart >= _nextCurvePoint) {
        _level.curve.push_back({sinceStart, coin.get_d(), player.Diamond().get_d()});
        _nextCurvePoint += CURVE_SECONDS;
    }
}

// Must run before the game goes on to the next level, as it reads the upgrades and gems as they
// stand at that moment.
void Bot::FinishLevel(Level& level) {
    Controllers::UpgradeController& upgrades = _game.Upgrades();
    level.allUpgradesBought = true;
    for (size_t i = 0; i < PLAY_UPGRADES.size(); ++i) {
        const std::optional<Models::UpgradeState> state = upgrades.GetUpgradeState(PLAY_UPGRADES[i]);
        level.upgradeLevels[i] = state ? state->level : 0;
        // One upgrade below its maximum makes this false for the whole level.
        level.allUpgradesBought = level.allUpgradesBought && upgrades.IsMaxLevel(PLAY_UPGRADES[i]);
    }
    level.gemsAtEnd = _game.PlayerData().Diamond().get_str();
}

void Bot::TakeSample() {
    Scripts::Core::Interfaces::IPlayerData& player = _game.PlayerData();
    // Stamped with the game's own clock, unlike the curve points, which count from the start of
    // Play.
    _result.samples.push_back({_game.Seconds(), player.Coin().get_str(), player.Diamond().get_str()});
}

// Plays until the game clock has advanced by the given minutes or, when a number of levels is
// given, until that many are finished. Earlier results are cleared first.
Bot::Result Bot::Play(std::optional<int> levels, double minutes) {
    _result = {};
    _level = {};
    // The time between decisions as whole frames, since the game advances by frames.
    const int64_t decision = std::llround(DECISION_SECONDS * SimGame::FRAMES_PER_SECOND);
    const double start = _game.Seconds();
    const double endSeconds = start + minutes * 60;
    double levelStart = start;
    double levelEnd = -1; // when the level in progress was seen completed
    // Due at once, so the first sample shows the opening balances.
    _nextSample = start;
    _nextCurvePoint = 0;
    _unspentSince = -1;
    // The purchases and upgrade levels the player data counts; the level's figures grow by their differences.
    const auto spawned = [this] { return _game.PlayerData().SpawnerCount(); };
    const auto upgradeLevels = [this] {
        int32_t sum = 0;
        for (const char* id : PLAY_UPGRADES) {
            const std::optional<Models::UpgradeState> state = _game.Upgrades().GetUpgradeState(id);
            sum += state ? state->level : 0;
        }
        return sum;
    };
    int32_t lastSpawned = 0;
    int32_t lastUpgrades = 0;
    bool counting = false;
    // Runs before and after each Act, so it catches both what the bot did and what changed while
    // frames ran. The first call of a level only sets the starting values; after that a count
    // going from 4 to 5 adds 1. A count that falls adds 0 instead of taking away.
    const auto count = [&] {
        const int32_t nowSpawned = spawned();
        const int32_t nowUpgrades = upgradeLevels();
        if (counting) {
            _level.purchases += std::max(0, nowSpawned - lastSpawned);
            _level.upgrades += std::max(0, nowUpgrades - lastUpgrades);
        }
        lastSpawned = nowSpawned;
        lastUpgrades = nowUpgrades;
        counting = true;
    };
    while (_game.Seconds() < endSeconds) {
        const double sinceStart = _game.Seconds() - start;
        if (_game.Seconds() >= _nextSample) {
            TakeSample();
            _nextSample += SAMPLE_SECONDS;
        }
        Controllers::LevelController& level = _game.Level();
        if (level.IsLevelCompleted()) {
            // The loop passes here repeatedly while the level-end panel waits; the end time and
            // the final figures are taken on the first pass only.
            if (levelEnd < 0) {
                levelEnd = _game.Seconds();
                FinishLevel(_level);
            }
            if (!_game.IsLevelEndButtonReady() || !IsVisiting(sinceStart)) {
                // Single frames while the player is present, to catch the button as soon as it is
                // ready; whole decisions while a casual player is away.
                _game.Frames(IsVisiting(sinceStart) ? 1 : decision);
                continue;
            }
            Level finished = std::move(_level);
            _level = {};
            // Read before Continue moves the game on, while number and asset still belong to the
            // finished level.
            finished.number = _game.PlayerData().Level();
            finished.id = level.CurrentLevelData() ? level.CurrentLevelData()->id : "";
            // Ends when completion was seen, not when the button was pressed. A level completed at
            // 100 s and continued at 130 s leaves the 30 s to the next one: if that is completed
            // at 250 s, it took 150 s.
            finished.seconds = levelEnd - levelStart;
            _progress << "level " << finished.number << " (asset " << finished.id << ") finished in "
                      << Seconds(finished.seconds) << " s of game time; diamond " << finished.gemsAtEnd << '\n';
            _result.levels.push_back(std::move(finished));
            if (levels && static_cast<int>(_result.levels.size()) >= *levels) {
                _result.reachedLevelTarget = true;
                // Leaves without pressing Continue, so no further level is begun.
                break;
            }
            // The time the level-end panel waited for a casual player counts towards the next level.
            levelStart = levelEnd;
            levelEnd = -1;
            _game.Continue();
            // The next count takes new starting values, so a change made by going to the next
            // level is not taken for a purchase or an upgrade.
            counting = false;
            _unspentSince = -1;
            continue;
        }
        if (!level.CurrentLevelObject()) {
            _game.Frames(decision); // no level to play; only the clock runs
            continue;
        }
        count();
        Observe(sinceStart);
        if (IsVisiting(sinceStart)) {
            Act();
            count();
        }
        _game.Frames(decision);
    }
    // Closes the samples with the final balances, even when no sample is due. A level still in
    // progress when the time runs out is not added to the result's levels.
    TakeSample();
    _result.frames = _game.FrameCount();
    return _result;
}

// Writes compact JSON with finished levels, balance samples and run length; the other figures of a
// level, such as merges and the curve, are not included.
std::string Bot::Summary(const Result& result, uint64_t seed) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("seed");
    writer.Uint64(seed);
    writer.Key("levelsFinished");
    writer.Uint64(result.levels.size());
    writer.Key("levels");
    writer.StartArray();
    for (const Level& level : result.levels) {
        writer.StartObject();
        writer.Key("level");
        writer.Int(level.number);
        writer.Key("levelId");
        writer.String(level.id.c_str());
        writer.Key("seconds");
        // Rounded to milliseconds: 12.34567 becomes 12.346.
        writer.Double(std::round(level.seconds * 1000) / 1000);
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("balances");
    writer.StartArray();
    for (const Sample& sample : result.samples) {
        writer.StartObject();
        writer.Key("time");
        writer.Double(std::round(sample.seconds * 1000) / 1000);
        writer.Key("coin");
        // Balances go out as strings, because they are big integers that a JSON number may not
        // carry exactly.
        writer.String(sample.coin.c_str());
        writer.Key("diamond");
        writer.String(sample.diamond.c_str());
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("frames");
    writer.Int64(result.frames);
    writer.Key("gameSeconds");
    // Derived from the frame count, so it agrees with the frames member up to the rounding.
    writer.Double(std::round(static_cast<double>(result.frames) / SimGame::FRAMES_PER_SECOND * 1000) / 1000);
    writer.EndObject();
    return buffer.GetString();
}

} // namespace Game::Sim
