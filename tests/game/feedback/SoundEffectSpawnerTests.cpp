/*
 * Fires game events on a bus and checks which sound players leave the "sfx" pool, what they play
 * and when they return. The fixture builds the real chain: a pool manager in a world, the pool
 * resolved from the dependency container, and one synthesised clip per key. A test then makes a
 * spawner, fires events and reads the result from the pool's counts or from the active players
 * under its root. Time passes only when a test steps the world, so clip ends and returns happen at
 * known moments.
 */
#include "game/feedback/SoundEffectSpawner.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/di/DependencyContainer.h"
#include "core/events/EventBus.h"
#include "core/pool/Pool.h"
#include "core/pool/PoolManager.h"
#include "data/player/PlayerData.h"
#include "data/support/StoreTest.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynthesizer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/feedback/SoundEffect.h"
#include "game/feedback/SoundEffectContainer.h"
#include "game/feedback/SoundEffectPrefabs.h"
#include "game/feedback/SoundKeys.h"

namespace GameTests {
namespace {

namespace Events = EventSystem::Events;
using Game::Entities::SoundEffect;
using Game::Models::SoundKeys;

// A clip of the given length named after its key.
std::shared_ptr<const Engine::AudioClip> Clip(std::string_view key, float seconds = 0.2f) {
    Engine::SoundDescription description;
    description.Name = std::string(key);
    Engine::SoundLayer layer;
    layer.Duration = seconds;
    description.Layers.push_back(layer);
    return Engine::AudioSynthesizer::Synthesize(description);
}

// The spawner over a store of its own, the "sfx" pool and a clip for every key.
class SoundEffectSpawnerTest : public DataTests::StoreTest {
protected:
    SoundEffectSpawnerTest() {
        // The container is one instance for the whole process, so registrations from an earlier
        // test could still be in it.
        Container.Clear();
        PlayerData.Init();
        Game::Entities::SoundEffectPrefabs::Register();
        PoolSystem::PoolContainer pools;
        pools.PoolDataList = {{"sfx", Game::Entities::SoundEffectPrefabs::SOUND_EFFECT_PREFAB}};
        // Created inactive and switched on below, once the component has its pool list, so that
        // activation finds the manager complete.
        Engine::GameObject& object = World.CreateGameObject("PoolManager", nullptr, false);
        Manager = &object.AddComponent<PoolSystem::PoolManager>(std::vector<PoolSystem::PoolContainer>{pools});
        object.SetActive(true);
        Container.Register<PoolSystem::IPoolManager>(*Manager); // the players find their pool through it
        // The fixture does not register the pool itself, so it can ask for it only after the
        // manager is set up and active.
        Players = Container.Resolve<PoolSystem::Pool<SoundEffect>>("sfx");
        for (const std::string_view key : SoundKeys::ALL) {
            Sounds.soundEffectDictionary().Set(std::string(key), Clip(key));
        }
    }
    // Runs before the members are destroyed, so the shared container lets go of the manager while
    // the world that owns it still exists.
    ~SoundEffectSpawnerTest() override { Container.Clear(); }

    // The spawner gets plain pointers to fixture members. Tests keep it in a local variable, so it
    // is gone before those members are. Settings a test wants in force from the start must be made
    // before this call, because it also initializes.
    std::unique_ptr<Game::Controllers::SoundEffectSpawner> MakeSpawner() {
        auto spawner = std::make_unique<Game::Controllers::SoundEffectSpawner>(&Sounds, &PlayerData, &Bus, Manager);
        spawner->Initialize();
        return spawner;
    }
    // The players out of the pool, in the order the pool made them (they stay under its root while they play).
    std::vector<SoundEffect*> Out() {
        // Whether a player is out is read from the active flag of its object, not from the pool,
        // so these lists check the pool's counts from a second side.
        std::vector<SoundEffect*> out;
        const Engine::Transform& root = *Players->Parent();
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            if (root.GetChild(i).GetGameObject().ActiveSelf()) {
                out.push_back(root.GetChild(i).GetGameObject().GetComponent<SoundEffect>());
            }
        }
        return out;
    }
    // The names of the clips they play.
    std::vector<std::string> Playing() {
        std::vector<std::string> names;
        for (SoundEffect* effect : Out()) {
            names.push_back(effect->Clip() ? effect->Clip()->Name() : "<none>");
        }
        return names;
    }
    void Wait(float seconds) {
        // Steps of 0.05 s; the small margin keeps rounding in the sum from adding one more step.
        // Wait(0.15f) makes 3 steps, at 0, 0.05 and 0.10, and stops when passed reaches about
        // 0.15.
        for (float passed = 0; passed < seconds - 1e-4f; passed += 0.05f) {
            World.Step(0.05f);
        }
    }

    DependencyInjection::DependencyContainer& Container = DependencyInjection::DependencyContainer::Instance();
    Game::Scripts::Core::Models::PlayerData PlayerData;
    EventSystem::EventBus Bus;
    Game::Models::SoundEffectContainer Sounds;
    // Declared after the clips, the bus and the player data, so the world and its objects are
    // destroyed before them.
    Engine::World World;
    PoolSystem::PoolManager* Manager = nullptr;
    PoolSystem::Pool<SoundEffect>* Players = nullptr;
};

TEST_F(SoundEffectSpawnerTest, EachEventPlaysTheClipOfItsKey) {
    auto spawner = MakeSpawner();
    // Each event has its own type, so a row holds a function that fires it and not the event. The
    // functions capture by reference and must run while the bus and state exist.
    struct Case {
        std::function<void()> Fire;
        std::string_view Key;
    };
    const Game::Models::UpgradeState state{"3", 2};
    const Case cases[] = {
        {[&] { Bus.Fire(Events::OnMinerHit()); }, SoundKeys::MinerHit},
        {[&] { Bus.Fire(Events::OnStoneDestruction("4")); }, SoundKeys::StoneBreak},
        {[&] { Bus.Fire(Events::OnGridItemPlaced()); }, SoundKeys::MinerSpawn},
        {[&] { Bus.Fire(Events::OnCharacterLevelUp()); }, SoundKeys::Merge},
        {[&] { Bus.Fire(Events::OnGemCollected()); }, SoundKeys::GemCollected},
        {[&] { Bus.Fire(Events::OnUpgradePanelShown()); }, SoundKeys::ButtonPress},
        {[&] { Bus.Fire(Events::OnSettingsButtonClicked()); }, SoundKeys::ButtonPress},
        {[&] { Bus.Fire(Events::OnUpgraded(&state)); }, SoundKeys::ButtonPress},
        {[&] { Bus.Fire(Events::OnLevelCompleted()); }, SoundKeys::LevelSuccess},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Key);
        row.Fire();
        // Exactly one player per event: a second subscription to the same event would show here as
        // 2.
        ASSERT_EQ(1u, Players->ActiveCount());
        EXPECT_EQ((std::vector<std::string>{std::string(row.Key)}), Playing());
        // Empties the stage for the next row, whose count would otherwise include this player.
        Players->RecycleAll();
    }
}

// A purchase is announced (OnUpgraded), then the new character is placed on its slot.
TEST_F(SoundEffectSpawnerTest, OverlappingEventsPlayOverlappingSoundsThatEachGoBackWhenOver) {
    auto spawner = MakeSpawner();
    const Game::Models::UpgradeState spawnerState{"0", 1};
    Bus.Fire(Events::OnUpgraded(&spawnerState));
    Bus.Fire(Events::OnGridItemPlaced());
    EXPECT_EQ((std::vector<std::string>{"button_press", "miner_spawn"}), Playing());
    for (SoundEffect* effect : Out()) {
        EXPECT_TRUE(effect->IsPlaying());
    }

    // After 0.15 s the clips of 0.2 s are still running, so neither player may have gone back.
    Wait(0.15f);
    EXPECT_EQ(2u, Players->ActiveCount());
    // Now 0.35 s have passed in all, which leaves room for a look at the players after the clips
    // end at 0.2 s.
    Wait(0.2f); // the clips are 0.2 s long; the players look every 0.1 s of real time
    EXPECT_EQ(0u, Players->ActiveCount());
    EXPECT_EQ(2u, Players->InactiveCount());

    Bus.Fire(Events::OnMinerHit()); // a player back in the pool plays again
    EXPECT_EQ(1u, Players->ActiveCount());
    // The total is still 2, so the pool reused a player and did not make a third.
    EXPECT_EQ(2u, Players->ActiveCount() + Players->InactiveCount());
}

TEST_F(SoundEffectSpawnerTest, PlayersReturnOnRealTimeWhileTheGameIsFrozen) {
    auto spawner = MakeSpawner();
    Bus.Fire(Events::OnSettingsButtonClicked());
    // Stops game time while Wait goes on stepping the world, so a return that counted scaled time
    // would not come.
    World.GetTime().SetTimeScale(0);
    Wait(0.4f);
    EXPECT_EQ(0u, Players->ActiveCount());
}

TEST_F(SoundEffectSpawnerTest, ALevelChangeReturningAPlayingPlayerEndsItsWatch) {
    auto spawner = MakeSpawner();
    Bus.Fire(Events::OnMinerHit());
    Players->RecycleAll();
    Wait(0.3f); // its watch would find the clip stopped and return it a second time
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());

    Bus.Fire(Events::OnMinerHit());
    Players->RecycleAll();
    Bus.Fire(Events::OnMinerHit()); // the same player, handed out again
    Wait(0.1f);
    EXPECT_EQ(1u, Players->ActiveCount()); // not cut short by the first clip's watch
    // 0.3 s since the last event: the clip is over, and its own watch, unlike the recycled one's,
    // has to bring the player back.
    Wait(0.2f);
    EXPECT_EQ(0u, Players->ActiveCount());
    EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty());
}

TEST_F(SoundEffectSpawnerTest, SwitchingSoundOffStopsNewSoundsAndOnAgainPlaysEachEventOnce) {
    auto spawner = MakeSpawner();
    PlayerData.SetSoundEnabled(false);
    EXPECT_FALSE(spawner->IsListening());
    Bus.Fire(Events::OnMinerHit());
    EXPECT_EQ(0u, Players->ActiveCount());

    // Ends switched on after three times on and two times off. If switching off left a
    // subscription behind, the one event below would take several players.
    for (const bool on : {true, false, true, false, true}) {
        PlayerData.SetSoundEnabled(on);
    }
    Bus.Fire(Events::OnMinerHit());
    EXPECT_EQ(1u, Players->ActiveCount());
}

TEST_F(SoundEffectSpawnerTest, SoundStoredOffKeepsItSilentFromTheStart) {
    PlayerData.SetSoundEnabled(false);
    auto spawner = MakeSpawner();
    Bus.Fire(Events::OnLevelCompleted());
    EXPECT_EQ(0u, Players->ActiveCount());
    // The spawner started out silent but must still follow the setting, or this would not wake it.
    PlayerData.SetSoundEnabled(true);
    Bus.Fire(Events::OnLevelCompleted());
    EXPECT_EQ(1u, Players->ActiveCount());
}

TEST_F(SoundEffectSpawnerTest, AKeyWithoutAClipIsSilentAndNoError) {
    // Replaces the contents in place; the spawner is given the address of this same object and so
    // sees a set with the merge clip alone.
    Sounds = Game::Models::SoundEffectContainer();
    Sounds.soundEffectDictionary().Set(std::string(SoundKeys::Merge), Clip(SoundKeys::Merge));
    auto spawner = MakeSpawner();
    Bus.Fire(Events::OnGemCollected());
    EXPECT_EQ(0u, Players->ActiveCount());
    Bus.Fire(Events::OnCharacterLevelUp());
    EXPECT_EQ(1u, Players->ActiveCount());
    // Covers messages of every level, so a missing clip may not even give a warning.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SoundEffectSpawnerTest, DisposeLetsGoOfTheEventsAndTheSetting) {
    auto spawner = MakeSpawner();
    spawner->Dispose();
    Bus.Fire(Events::OnMinerHit());
    // Off and on again would subscribe anew if the spawner still followed the setting after
    // Dispose.
    PlayerData.SetSoundEnabled(false);
    PlayerData.SetSoundEnabled(true);
    Bus.Fire(Events::OnMinerHit());
    EXPECT_EQ(0u, Players->ActiveCount());
    spawner.reset(); // a second dispose, on destruction, is harmless
    // The spawner no longer exists here, so a handler it had left behind would run on a destroyed
    // object.
    PlayerData.SetSoundEnabled(false);
}

TEST_F(SoundEffectSpawnerTest, WithoutTheSfxPoolTheSpawnerIsSilent) {
    // The last argument, the pool manager, is null here. The fixture's own pool still exists, and
    // its count shows that no player is taken from it by another way.
    auto spawner = std::make_unique<Game::Controllers::SoundEffectSpawner>(&Sounds, &PlayerData, &Bus, nullptr);
    spawner->Initialize();
    Bus.Fire(Events::OnMinerHit());
    EXPECT_EQ(0u, Players->ActiveCount());
}

} // namespace
} // namespace GameTests
