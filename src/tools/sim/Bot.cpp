#include "tools/sim/Bot.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/GameScenes.h"
#include "app/GameSession.h"
#include "data/player/IPlayerData.h"
#include "data/player/PlayerData.h"
#include "engine/core/World.h"
#include "game/grid/IGridItem.h"
#include "game/grid/IGridSlot.h"
#include "game/upgrades/CharacterPurchase.h"
#include "game/upgrades/UpgradeController.h"
#include "levels/LevelController.h"
#include "levels/data/LevelData.h"
#include "tools/sim/SimGame.h"
#include "ui/tutorial/TutorialController.h"
#include "ui/tutorial/TutorialOverlay.h"

namespace Game::Sim {

namespace {

constexpr const char* PLAY_UPGRADES[] = {"1", "2", "3"}; // movement speed, digging speed, income

struct Board {
    std::vector<Entities::IGridSlot*> lanes; // lane slots
    std::vector<Entities::IGridSlot*> grid;  // ordinary slots that are not locked
};

Board BoardOf(const Controllers::LevelController& level) {
    Board board;
    for (Entities::IGridSlot* slot : level.GridSlots()) {
        if (slot->IsLaneGrid()) {
            board.lanes.push_back(slot);
        } else if (slot->IsAvailable()) {
            board.grid.push_back(slot);
        }
    }
    return board;
}

int LevelOf(const Entities::IGridSlot* slot) {
    const Entities::IGridItem* item = slot->GridItem();
    return item ? item->Level() : 0;
}

// The occupied grid slot with the highest level (the first of equals), or none.
Entities::IGridSlot* Best(const std::vector<Entities::IGridSlot*>& slots) {
    Entities::IGridSlot* best = nullptr;
    for (Entities::IGridSlot* slot : slots) {
        if (LevelOf(slot) > (best ? LevelOf(best) : 0)) {
            best = slot;
        }
    }
    return best;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

} // namespace

Bot::Bot(SimGame& game, std::ostream& progress) : _game(game), _progress(progress) {}

bool Bot::PlaceOnLanes() {
    const Board board = BoardOf(_game.Level());
    for (Entities::IGridSlot* lane : board.lanes) {
        if (!lane->GridItem()) {
            if (Entities::IGridSlot* best = Best(board.grid)) {
                _game.Move(best->SlotId(), lane->SlotId());
                return true;
            }
            continue;
        }
        for (Entities::IGridSlot* slot : board.grid) {
            if (LevelOf(slot) == LevelOf(lane)) {
                _game.Move(slot->SlotId(), lane->SlotId()); // a merge on the lane
                return true;
            }
        }
    }
    return false;
}

bool Bot::MergeOnGrid() {
    const Board board = BoardOf(_game.Level());
    Entities::IGridSlot* keep = nullptr;
    Entities::IGridSlot* drop = nullptr;
    for (size_t i = 0; i < board.grid.size(); ++i) {
        for (size_t j = i + 1; j < board.grid.size(); ++j) {
            const int level = LevelOf(board.grid[i]);
            if (level > 0 && level == LevelOf(board.grid[j]) && (!keep || level > LevelOf(keep))) {
                keep = board.grid[i];
                drop = board.grid[j];
            }
        }
    }
    if (!keep) {
        return false;
    }
    _game.Move(drop->SlotId(), keep->SlotId());
    return true;
}

bool Bot::BuyUpgrade() {
    Controllers::UpgradeController& upgrades = _game.Upgrades();
    for (const char* id : PLAY_UPGRADES) {
        if (upgrades.IsAffordable(id)) {
            _game.Upgrade(id);
            return true;
        }
    }
    return false;
}

bool Bot::PromoteOntoLanes() {
    const Board board = BoardOf(_game.Level());
    Entities::IGridSlot* best = Best(board.grid);
    if (!best) {
        return false;
    }
    Entities::IGridSlot* weakest = nullptr;
    for (Entities::IGridSlot* lane : board.lanes) {
        if (lane->GridItem() && LevelOf(lane) < LevelOf(best) && (!weakest || LevelOf(lane) < LevelOf(weakest))) {
            weakest = lane;
        }
    }
    if (!weakest) {
        return false;
    }
    for (Entities::IGridSlot* slot : board.grid) {
        if (!slot->GridItem()) {
            _game.Move(weakest->SlotId(), slot->SlotId()); // off the lane; the best goes on at the next decision
            return true;
        }
    }
    return false;
}

bool Bot::FollowTutorial() {
    using Controller = UI::TutorialController;
    const int32_t step = _game.PlayerData().TutorialStep();
    const App::GameSceneObjects* scene = _game.Session().GameScene();
    const UI::TutorialOverlay* overlay = scene ? scene->tutorial.overlay : nullptr;
    const bool shown = overlay && overlay->IsHandShown();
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
            const float x = static_cast<float>(static_cast<int>(screen.x) / 2) * 1.5f;
            const float halfHeight = static_cast<float>(static_cast<int>(screen.y) / 2);
            _game.Press({x, halfHeight * 1.2f});
            for (int i = 1; i <= SimGame::DRAG_STEPS; ++i) {
                const float t = static_cast<float>(i) / SimGame::DRAG_STEPS;
                _game.Drag({x, halfHeight * (1.2f - 0.5f * t)});
            }
            _game.Release({x, halfHeight * 0.7f});
            return true;
        }
        // Placing and merging: the drag onto the lane the bot makes anyway.
        PlaceOnLanes();
        return true;
    }
    switch (step) {
    case 0: // the first hints are shown at the level's start and half a second after the last step
    case 1:
    case 3:
        return true;
    case 2: // the second miner is bought only when the hint asks for it
        if (!PlaceOnLanes() && !MergeOnGrid()) {
            BuyUpgrade();
        }
        return true;
    default:
        return false;
    }
}

bool Bot::Act() {
    if (FollowTutorial()) {
        return true;
    }
    if (PlaceOnLanes() || MergeOnGrid()) {
        return true;
    }
    if (_game.Purchase().CanBuy()) {
        _game.Buy(1);
        return true;
    }
    return BuyUpgrade() || PromoteOntoLanes();
}

void Bot::TakeSample() {
    Scripts::Core::Interfaces::IPlayerData& player = _game.PlayerData();
    _result.samples.push_back({_game.Seconds(), player.Coin().get_str(), player.Diamond().get_str()});
}

Bot::Result Bot::Play(std::optional<int> levels, double minutes) {
    _result = {};
    const int64_t decision = std::llround(DECISION_SECONDS * SimGame::FRAMES_PER_SECOND);
    const double endSeconds = _game.Seconds() + minutes * 60;
    double levelStart = _game.Seconds();
    _nextSample = _game.Seconds();
    while (_game.Seconds() < endSeconds) {
        if (_game.Seconds() >= _nextSample) {
            TakeSample();
            _nextSample += SAMPLE_SECONDS;
        }
        Controllers::LevelController& level = _game.Level();
        if (level.IsLevelCompleted()) {
            if (!_game.IsLevelEndButtonReady()) {
                _game.Frames(1);
                continue;
            }
            Level finished;
            finished.number = _game.PlayerData().Level();
            finished.id = level.CurrentLevelData() ? level.CurrentLevelData()->id : "";
            finished.seconds = _game.Seconds() - levelStart;
            _result.levels.push_back(finished);
            _progress << "level " << finished.number << " (asset " << finished.id << ") finished in "
                      << Seconds(finished.seconds) << " s of game time; diamond "
                      << _game.PlayerData().Diamond().get_str() << '\n';
            if (levels && static_cast<int>(_result.levels.size()) >= *levels) {
                _result.reachedLevelTarget = true;
                break;
            }
            _game.Continue();
            levelStart = _game.Seconds();
            continue;
        }
        if (!level.CurrentLevelObject()) {
            _game.Frames(decision); // no level to play; only the clock runs
            continue;
        }
        Act();
        _game.Frames(decision);
    }
    TakeSample();
    _result.frames = _game.FrameCount();
    return _result;
}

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
        writer.String(sample.coin.c_str());
        writer.Key("diamond");
        writer.String(sample.diamond.c_str());
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("frames");
    writer.Int64(result.frames);
    writer.Key("gameSeconds");
    writer.Double(std::round(static_cast<double>(result.frames) / SimGame::FRAMES_PER_SECOND * 1000) / 1000);
    writer.EndObject();
    return buffer.GetString();
}

} // namespace Game::Sim
