// Any store content, as one JSON object of key to value in the form `glimmet-sim --dump-prefs` writes (a whole
// number is stored as an integer, another number as a float, a text as a string), under the running game: the
// player data starts over it (its first reads, damage kept aside, defaults for what is missing), then the level
// flow builds the player's level and restores the saved grid, stones and area buffs into it, and half a second is
// played. Whatever the store held, a level with an end stone is built and the game holds nothing a player could not
// have (see Fuzz::Game::CheckPlayableState).
//
// A whole session start per input would cost some 30 ms under the sanitizers, so the session stays and each input
// goes through what a start does with the store: the installer's player data set-up and the level preparation.
#include <cstddef>
#include <cstdint>
#include <limits>

#include <rapidjson/document.h>

#include "FuzzGame.h"
#include "core/events/Events.h"
#include "data/PrefsManager.h"
#include "game/upgrades/UpgradeController.h"

namespace {

constexpr int PLAY_FRAMES = 30;

// Fills the store from the object; false when the text is not one (such an input is no store content).
bool Fill(Engine::InMemoryPreferences& store, const uint8_t* data, size_t size) {
    rapidjson::Document document;
    document.Parse(reinterpret_cast<const char*>(data), size);
    if (document.HasParseError() || !document.IsObject()) {
        return false;
    }
    for (const auto& member : document.GetObject()) {
        const std::string_view key(member.name.GetString(), member.name.GetStringLength());
        const rapidjson::Value& value = member.value;
        if (value.IsInt()) {
            store.SetInt(key, value.GetInt());
        } else if (value.IsNumber()) {
            const double number = value.GetDouble();
            store.SetFloat(key, static_cast<float>(number)); // past the float range it is stored as infinity
        } else if (value.IsString()) {
            store.SetString(key, std::string_view(value.GetString(), value.GetStringLength()));
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::QuietLog();
    Fuzz::Game& game = Fuzz::TheGame();
    // The level of the input before goes back to the pools first, as before any level is prepared.
    game.Bus().Fire(EventSystem::Events::OnDisposeCurrentLevel());
    game.store.DeleteAll();
    if (!Fill(game.store, data, size)) {
        return -1; // not a store: keep it out of the corpus
    }
    // What the game scene's installer does with the store: the player data's Init, then a state for every upgrade
    // of the table with damaged levels put back.
    PlayerDataSystem::PrefsManager::ClearRegistry(); // as a session start finds it
    game.PlayerData().Init();
    Game::Controllers::UpgradeController::EnsureStates(game.PlayerData(), *game.session.GameScene()->upgradeData);
    game.Bus().Fire(EventSystem::Events::OnReturnToMain());
    if (!game.Level().CurrentLevelObject() || !game.Level().EndStone()) {
        Fuzz::Fail("the player's level was not built");
    }
    game.CheckPlayableState();
    game.Frames(PLAY_FRAMES);
    game.CheckPlayableState();
    return 0;
}
