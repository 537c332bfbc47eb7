#pragma once

#include <string_view>

#include "core/events/Events.h"
#include "core/pool/IPool.h"
#include "game/characters/ItemSpawner.h"

namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}
namespace Game::Models {
class SoundEffectContainer;
}
namespace Game::Entities {
class SoundEffect;
}

namespace Game::Controllers {

// Plays the sound of each game event (SoundKeys) on a player from the "sfx" pool, while the player's sound setting
// is on:
//   OnMinerHit "miner_hit", OnStoneDestruction "stone_break", OnGridItemPlaced "miner_spawn", OnCharacterLevelUp
//   "merge", OnGemCollected "gem_collected", OnUpgradePanelShown, OnSettingsButtonClicked and OnUpgraded
//   "button_press", OnLevelCompleted "level_success".
// Turning sound off unsubscribes from the nine events (what plays finishes), turning it on subscribes again. Made once
// by the game controller, after the first level is loaded, which keeps it for the process's life; the container,
// the player data, the bus and the pool manager are services that outlive it.
class SoundEffectSpawner final : public ItemSpawner {
public:
    static constexpr std::string_view SOUND_EFFECT_POOL = "sfx";

    // Takes the "sfx" pool from the pool manager now (the manager reports a missing pool; the spawner is then
    // silent).
    SoundEffectSpawner(const Models::SoundEffectContainer* soundEffectContainer,
                       Scripts::Core::Interfaces::IPlayerData* playerData, EventSystem::EventBus* eventBus,
                       PoolSystem::IPoolManager* poolManager);
    ~SoundEffectSpawner() override;

    // Listens to the sound setting, and to the events while it is on. Once; a second call does nothing.
    void Initialize() override;
    // Stops listening to both; also done on destruction.
    void Dispose() override;

    // The clip under key on a pooled player; nothing when the container has no clip under it.
    void SpawnSoundEffect(std::string_view key);

    bool IsListening() const { return _listening; } // subscribed to the nine events

private:
    void OnSoundEnabledChanged();
    void Listen();
    void StopListening();

    void OnMinerHit(const EventSystem::Events::OnMinerHit& e);
    void OnStoneDestruction(const EventSystem::Events::OnStoneDestruction& e);
    void OnGridItemPlaced(const EventSystem::Events::OnGridItemPlaced& e);
    void OnCharacterLevelUp(const EventSystem::Events::OnCharacterLevelUp& e);
    void OnGemCollected(const EventSystem::Events::OnGemCollected& e);
    void OnUpgradePanelShown(const EventSystem::Events::OnUpgradePanelShown& e);
    void OnSettingsButtonClicked(const EventSystem::Events::OnSettingsButtonClicked& e);
    void OnUpgraded(const EventSystem::Events::OnUpgraded& e);
    void OnLevelCompleted(const EventSystem::Events::OnLevelCompleted& e);

    const Models::SoundEffectContainer* _soundEffectContainer;
    Scripts::Core::Interfaces::IPlayerData* _playerData;
    PoolSystem::IPool<Entities::SoundEffect>* _soundEffectPool = nullptr;
    bool _initialized = false; // listening to the sound setting
    bool _listening = false;
};

} // namespace Game::Controllers
