/*
 * Holds two layers of subscription: one to the haptics setting, kept from Initialize to Dispose,
 * and one to the game events, kept only while that setting is on. Each layer has its own flag, so
 * starting or stopping twice changes nothing.
 */
#include "game/feedback/TapticController.h"

#include "core/events/EventBus.h"
#include "data/player/IPlayerData.h"
#include "data/player/PrefKeys.h"
#include "engine/haptics/Haptics.h"

namespace Game::Controllers {

namespace Events = EventSystem::Events;
using EventSystem::Handler;
using PlayerDataSystem::ChangeListener;
using Scripts::Core::Models::PrefKeys;

TapticController::~TapticController() {
    // The handlers carry this object's address, so they must leave the bus and the setting before
    // it is gone.
    Dispose();
}

void TapticController::Initialize(Scripts::Core::Interfaces::IPlayerData* playerData, EventSystem::EventBus* eventBus) {
    if (_initialized || !playerData || !eventBus) {
        return;
    }
    _playerData = playerData;
    _eventBus = eventBus;
    _initialized = true;
    (*_playerData)[PrefKeys::HapticEnabled].Changed.Subscribe(
        ChangeListener(this, &TapticController::OnHapticEnabledChanged));
    // The setting may already be on, so its present value is read here instead of waiting for a
    // change.
    if (_playerData->HapticEnabled()) {
        Listen();
    }
}

void TapticController::Dispose() {
    // Without a successful Initialize both flags are false, so the null service pointers are never
    // touched.
    StopListening();
    if (_initialized) {
        _initialized = false;
        (*_playerData)[PrefKeys::HapticEnabled].Changed.Unsubscribe(
            ChangeListener(this, &TapticController::OnHapticEnabledChanged));
    }
}

void TapticController::OnHapticEnabledChanged() {
    if (_playerData->HapticEnabled()) {
        Listen();
    } else {
        StopListening();
    }
}

void TapticController::Listen() {
    // A change notice that leaves the setting on must not subscribe again, or one event would
    // vibrate twice.
    if (_listening) {
        return;
    }
    _listening = true;
    _eventBus->Subscribe<Events::OnCharacterSpawn>(Handler(this, &TapticController::OnCharacterSpawn));
    _eventBus->Subscribe<Events::OnCharacterLevelUp>(Handler(this, &TapticController::OnCharacterLevelUp));
    _eventBus->Subscribe<Events::OnLevelCompleted>(Handler(this, &TapticController::OnLevelCompleted));
}

void TapticController::StopListening() {
    if (!_listening) {
        return;
    }
    _listening = false;
    // Each handler is rebuilt from the same object and method as in Listen, so the two lists must
    // stay in step.
    _eventBus->Unsubscribe<Events::OnCharacterSpawn>(Handler(this, &TapticController::OnCharacterSpawn));
    _eventBus->Unsubscribe<Events::OnCharacterLevelUp>(Handler(this, &TapticController::OnCharacterLevelUp));
    _eventBus->Unsubscribe<Events::OnLevelCompleted>(Handler(this, &TapticController::OnLevelCompleted));
}

void TapticController::OnCharacterSpawn(const Events::OnCharacterSpawn&) {
    Engine::Haptics::Current().MediumImpact();
}

void TapticController::OnCharacterLevelUp(const Events::OnCharacterLevelUp&) {
    Engine::Haptics::Current().HeavyImpact();
}

void TapticController::OnLevelCompleted(const Events::OnLevelCompleted&) {
    Engine::Haptics::Current().Success();
}

} // namespace Game::Controllers
