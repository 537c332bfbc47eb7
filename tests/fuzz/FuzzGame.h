#pragma once

// The real game for the harnesses that need one: a session over an in-memory store, started straight into the game
// scene with the content of assets/, as a player who finished the tutorial. Starting costs far more than an input,
// so a harness keeps one session for the whole run (Fuzz::TheGame) and brings it back to a known state for each
// input.

#ifndef GLIMMET_SOURCE_DIR
#error "GLIMMET_SOURCE_DIR must name the source tree (the fuzz CMakeLists defines it)"
#endif

#include <cmath>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "app/GameScenes.h"
#include "app/GameSession.h"
#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "data/player/IPlayerData.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "game/buffs/IAreaBuff.h"
#include "game/characters/ICharacter.h"
#include "game/grid/IGridItem.h"
#include "game/grid/IGridSlot.h"
#include "game/stones/IBreakable.h"
#include "levels/LevelController.h"

namespace Fuzz {

class Game {
public:
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr int STARTUP_FRAMES = 120;

    using IPlayerData = ::Game::Scripts::Core::Interfaces::IPlayerData;

    // Starts (or restarts) the session over the store as it now stands; fails the input when the game scene does
    // not come up, since any store must give a playable game.
    void Start() {
        ::Game::App::GameOptions options;
        options.assetsDir = GLIMMET_SOURCE_DIR "/assets";
        options.store = &store;
        options.tutorial = false;
        options.skipIntro = true;
        session.Start(options);
        for (int i = 0; i < STARTUP_FRAMES && !session.GameScene(); ++i) {
            session.Frame(FRAME);
        }
        if (!session.GameScene()) {
            Fail("the game scene did not come up");
        }
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            session.Frame(FRAME);
        }
    }

    ::Game::Controllers::LevelController& Level() const { return *session.GameScene()->levelController; }
    EventSystem::EventBus& Bus() const { return Service<EventSystem::EventBus>(); }
    IPlayerData& PlayerData() const { return Service<IPlayerData>(); }

    // What a running game must never hold, whatever it read: a balance or count below zero, a level below 1, a
    // character whose speeds or damage are not finite numbers of 0 or more, a stone whose health is not finite or
    // whose full health or value is not a finite number of 0 or more (one that could never break, or pays a debt), an
    // area buff of no finite amount.
    void CheckPlayableState() const {
        const IPlayerData& player = PlayerData();
        if (player.Level() < 1) {
            Fail("level below 1:", std::to_string(player.Level()));
        }
        if (player.Coin() < 0 || player.Diamond() < 0) {
            Fail("negative balance");
        }
        if (player.SpawnerCount() < 0) {
            Fail("negative spawner count");
        }
        for (const ::Game::Entities::IGridSlot* slot : Level().GridSlots()) {
            const auto* character = dynamic_cast<const ::Game::Entities::ICharacter*>(slot->GridItem());
            if (!character) {
                continue;
            }
            for (const float value : {character->MovementSpeed(), character->DiggingSpeed(), character->Damage()}) {
                if (!std::isfinite(value) || value < 0) {
                    Fail("a character's speed or damage is", std::to_string(value));
                }
            }
        }
        for (const ::Game::Entities::IBreakable* stone : Level().Breakables()) {
            const auto& stats = stone->BreakableInfo().breakableStats;
            if (!std::isfinite(stats.Health)) { // at 0 or below when broken
                Fail("a stone's health is not finite");
            }
            for (const float value : {stats.EconomicValue, stats.DefaultHealth}) {
                if (!std::isfinite(value) || value < 0) {
                    Fail("a stone's full health or value is", std::to_string(value));
                }
            }
        }
        for (const ::Game::Entities::IAreaBuff* buff : Level().AreaBuffs()) {
            if (!std::isfinite(buff->AreaBuffInfo().areaBuffStats.IncreaseAmount)) {
                Fail("an area buff's amount is not finite");
            }
        }
    }

    Engine::InMemoryPreferences store;
    ::Game::App::GameSession session;

private:
    template <typename T>
    static T& Service() {
        T* service = DependencyInjection::DependencyContainer::Instance().Resolve<T>();
        if (!service) {
            Fail("a game service is missing");
        }
        return *service;
    }
};

// The session of the run, started on first use. It is quit when the process exits, before the game's own statics
// go (as a front end quits before it returns from main); the object itself is never destroyed.
inline Game& TheGame() {
    static Game* game = [] {
        auto* started = new Game();
        started->Start();
        std::atexit([] { TheGame().session.Quit(); });
        return started;
    }();
    return *game;
}

} // namespace Fuzz
