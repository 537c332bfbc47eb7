// Any text as a level asset, read by the asset loader and, when it reads, built by the level loader in the running
// game as the player's level: the level controller takes it as the whole level list, builds it out of the game's
// pools, restores the (empty) saved state into it and plays a second. A level the game cannot play is refused with
// an error line and nothing left built; a level that is built has an end stone, a lane and a grid slot, and plays
// without a character leaving the finite, non-negative speeds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzGame.h"
#include "core/events/Events.h"
#include "levels/data/LevelData.h"

namespace {

constexpr int PLAY_FRAMES = 60;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<LevelSystem::LevelData> level = LevelSystem::LevelData::FromJson(text, error);
    if (!level) {
        if (error.empty()) {
            Fuzz::Fail("a refused level asset gave no reason");
        }
        return 0;
    }

    Fuzz::Game& game = Fuzz::TheGame();
    game.store.DeleteAll(); // a fresh player on level 1: the level list below is this one level
    game.PlayerData().SetLevel(1);
    Fuzz::ErrorLines errors;
    game.Bus().Fire(EventSystem::Events::OnSetLevelDataList({&*level}));
    game.Bus().Fire(EventSystem::Events::OnReturnToMain());

    ::Game::Controllers::LevelController& controller = game.Level();
    if (!controller.CurrentLevelObject()) {
        if (errors.count == 0) {
            Fuzz::Fail("a level was not built and no error line said why");
        }
    } else {
        if (!controller.EndStone() || controller.Lanes().empty() || controller.GridSlots().empty()) {
            Fuzz::Fail("a level without an end stone, a lane or a grid slot was built");
        }
        game.CheckPlayableState();
        game.Frames(PLAY_FRAMES);
        game.CheckPlayableState();
    }
    // Back to no level, so that nothing of this input's level (or of its level list) outlives the input.
    game.Bus().Fire(EventSystem::Events::OnDisposeCurrentLevel());
    game.Bus().Fire(EventSystem::Events::OnSetLevelDataList({}));
    return 0;
}
