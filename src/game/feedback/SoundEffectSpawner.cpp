/*
 * Answers game events with sounds. Initialize subscribes to the sound setting, and that setting
 * switches the event subscriptions on and off through Listen and StopListening. Each event handler
 * passes a fixed key to SpawnSoundEffect, which looks up the clip, takes a player from the pool
 * and starts it. Two flags keep the subscriptions balanced: _initialized for the setting,
 * _listening for the events.
 */
#include "game/feedback/SoundEffectSpawner.h"

#include <memory>

#include "core/events/EventBus.h"
#include "core/pool/IPoolManager.h"
#include "data/player/IPlayerData.h"
#include "data/player/PrefKeys.h"
#include "engine/audio/AudioClip.h"
#include "game/feedback/SoundEffect.h"
#include "game/feedback/SoundEffectContainer.h"
#include "game/feedback/SoundKeys.h"

namespace Game::Controllers {

namespace Events = EventSystem::Events;
using EventSystem::Handler;
using Models::SoundKeys;
using PlayerDataSystem::ChangeListener;
using Scripts::Core::Models::PrefKeys;

// The pool is looked up once here and kept, so it has to exist in the manager before the spawner
// is made. Without a manager the pointer stays null and SpawnSoundEffect does nothing.
SoundEffectSpawner::SoundEffectSpawner(const Models::SoundEffectContainer* soundEffectContainer,
                                       Scripts::Core::Interfaces::IPlayerData* playerData,
                                       EventSystem::EventBus* eventBus, PoolSystem::IPoolManager* poolManager)
    : ItemSpawner(eventBus, poolManager), _soundEffectContainer(soundEffectContainer), _playerData(playerData) {
    if (_poolManager) {
        _soundEffectPool = _poolManager->GetPool<Entities::SoundEffect>(SOUND_EFFECT_POOL);
    }
}

// Dispose reaches into the player data and the bus if still subscribed, so both must be alive at
// this point. After an explicit Dispose this call finds both flags cleared and does nothing.
SoundEffectSpawner::~SoundEffectSpawner() {
    Dispose();
}

void SoundEffectSpawner::Initialize() {
    // Needs both services; when one is missing the flag stays false, so neither Dispose nor
    // StopListening touches the null pointer later.
    if (_initialized || !_playerData || !_eventBus) {
        return;
    }
    _initialized = true;
    (*_playerData)[PrefKeys::SoundEnabled].Changed.Subscribe(
        ChangeListener(this, &SoundEffectSpawner::OnSoundEnabledChanged));
    // The subscription above reports changes, so the value the setting already has is applied here
    // by hand.
    if (_playerData->SoundEnabled()) {
        Listen();
    }
}

void SoundEffectSpawner::Dispose() {
    // Runs outside the check below because it has its own flag. Clearing _initialized afterwards
    // allows a later Initialize to subscribe again.
    StopListening();
    if (_initialized) {
        _initialized = false;
        (*_playerData)[PrefKeys::SoundEnabled].Changed.Unsubscribe(
            ChangeListener(this, &SoundEffectSpawner::OnSoundEnabledChanged));
    }
}

// Reads the current value from the player data, since the notification carries none.
void SoundEffectSpawner::OnSoundEnabledChanged() {
    if (_playerData->SoundEnabled()) {
        Listen();
    } else {
        StopListening();
    }
}

// Guarded, so that switching sound on twice in a row does not make every event play twice.
void SoundEffectSpawner::Listen() {
    if (_listening) {
        return;
    }
    _listening = true;
    using S = SoundEffectSpawner;
    // The bus is not null here: Listen is reached from Initialize, after its check, or from the
    // setting's subscription made there. Each line needs its counterpart in StopListening,
    // otherwise that event would go on playing with sound off and be subscribed twice when sound
    // returns.
    _eventBus->Subscribe<Events::OnMinerHit>(Handler(this, &S::OnMinerHit));
    _eventBus->Subscribe<Events::OnStoneDestruction>(Handler(this, &S::OnStoneDestruction));
    _eventBus->Subscribe<Events::OnGridItemPlaced>(Handler(this, &S::OnGridItemPlaced));
    _eventBus->Subscribe<Events::OnCharacterLevelUp>(Handler(this, &S::OnCharacterLevelUp));
    _eventBus->Subscribe<Events::OnGemCollected>(Handler(this, &S::OnGemCollected));
    _eventBus->Subscribe<Events::OnUpgradePanelShown>(Handler(this, &S::OnUpgradePanelShown));
    _eventBus->Subscribe<Events::OnSettingsButtonClicked>(Handler(this, &S::OnSettingsButtonClicked));
    _eventBus->Subscribe<Events::OnUpgraded>(Handler(this, &S::OnUpgraded));
    _eventBus->Subscribe<Events::OnLevelCompleted>(Handler(this, &S::OnLevelCompleted));
}

// Undoes Listen line by line. The handlers are built anew from the same object and method, which
// is what identifies the subscription to remove. Players already started are not touched.
void SoundEffectSpawner::StopListening() {
    if (!_listening) {
        return;
    }
    _listening = false;
    using S = SoundEffectSpawner;
    _eventBus->Unsubscribe<Events::OnMinerHit>(Handler(this, &S::OnMinerHit));
    _eventBus->Unsubscribe<Events::OnStoneDestruction>(Handler(this, &S::OnStoneDestruction));
    _eventBus->Unsubscribe<Events::OnGridItemPlaced>(Handler(this, &S::OnGridItemPlaced));
    _eventBus->Unsubscribe<Events::OnCharacterLevelUp>(Handler(this, &S::OnCharacterLevelUp));
    _eventBus->Unsubscribe<Events::OnGemCollected>(Handler(this, &S::OnGemCollected));
    _eventBus->Unsubscribe<Events::OnUpgradePanelShown>(Handler(this, &S::OnUpgradePanelShown));
    _eventBus->Unsubscribe<Events::OnSettingsButtonClicked>(Handler(this, &S::OnSettingsButtonClicked));
    _eventBus->Unsubscribe<Events::OnUpgraded>(Handler(this, &S::OnUpgraded));
    _eventBus->Unsubscribe<Events::OnLevelCompleted>(Handler(this, &S::OnLevelCompleted));
}

// Does not look at the sound setting, which acts through the event subscriptions alone; a direct
// call plays even while sound is off.
void SoundEffectSpawner::SpawnSoundEffect(std::string_view key) {
    std::shared_ptr<const Engine::AudioClip> clip;
    // The clip is found before a player is taken, so an unknown key does not use up a pooled
    // object.
    if (!_soundEffectContainer || !_soundEffectContainer->TryGetValue(key, clip) || !_soundEffectPool) {
        return;
    }
    // The pool may hand out no player; the sound is then dropped. A spawned player is not kept
    // here, as it returns itself to the pool when its clip ends.
    if (Entities::SoundEffect* effect = _soundEffectPool->Spawn()) {
        effect->Play(std::move(clip));
    }
}

// This and the handlers below ignore the event's data: the type of the event alone decides the
// key.
void SoundEffectSpawner::OnMinerHit(const Events::OnMinerHit&) {
    SpawnSoundEffect(SoundKeys::MinerHit);
}
void SoundEffectSpawner::OnStoneDestruction(const Events::OnStoneDestruction&) {
    SpawnSoundEffect(SoundKeys::StoneBreak);
}
void SoundEffectSpawner::OnGridItemPlaced(const Events::OnGridItemPlaced&) {
    SpawnSoundEffect(SoundKeys::MinerSpawn);
}
void SoundEffectSpawner::OnCharacterLevelUp(const Events::OnCharacterLevelUp&) {
    SpawnSoundEffect(SoundKeys::Merge);
}
void SoundEffectSpawner::OnGemCollected(const Events::OnGemCollected&) {
    SpawnSoundEffect(SoundKeys::GemCollected);
}
// The panel, settings and upgrade events share one key, so replacing the clip under it changes all
// three sounds.
void SoundEffectSpawner::OnUpgradePanelShown(const Events::OnUpgradePanelShown&) {
    SpawnSoundEffect(SoundKeys::ButtonPress);
}
void SoundEffectSpawner::OnSettingsButtonClicked(const Events::OnSettingsButtonClicked&) {
    SpawnSoundEffect(SoundKeys::ButtonPress);
}
void SoundEffectSpawner::OnUpgraded(const Events::OnUpgraded&) {
    SpawnSoundEffect(SoundKeys::ButtonPress);
}
void SoundEffectSpawner::OnLevelCompleted(const Events::OnLevelCompleted&) {
    SpawnSoundEffect(SoundKeys::LevelSuccess);
}

} // namespace Game::Controllers
