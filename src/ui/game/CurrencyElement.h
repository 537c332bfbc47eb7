#pragma once

#include <cstdint>
#include <gmpxx.h>
#include <memory>
#include <string_view>
#include <vector>

#include "core/di/IInjectable.h"
#include "core/events/Events.h"
#include "core/pool/IPool.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"
#include "ui/game/NumberAnimator.h"

namespace EventSystem {
class EventBus;
}
namespace Game::Scripts::Core::Interfaces {
class IPlayerData;
}
namespace PoolSystem {
class BasicPoolObject;
class IPoolManager;
} // namespace PoolSystem
namespace Engine::UI {
class RectTransform;
class Text;
} // namespace Engine::UI

namespace Game::UI {

// The coin and gem counters of the game panel, and the rewards that fly to them.
//
// While shown, each counter follows its stored balance: a change pulses its icon and counts the label to the new
// value over COUNT_SECONDS. A reward (OnMoveRewards for coin, OnMoveRewardsDiamond for gems) flies one pooled icon
// per particle from its screen point to the counter's icon ("coin" and "diamond" pools); the counter counts up when
// the first icon arrives, OnCoinCollected is fired when the last one does and then the reward's completion runs.
//
// The reward itself is credited and stored the moment it is announced, not when an icon arrives: a gem stone is
// saved broken as it breaks and never pays again, so gems credited only on arrival would be lost to a quit, a kill
// or a level change during the flight. The counter holds the amount back until the first icon arrives. A reward
// announced while the counters are not shown is credited all the same and completes at once; flights cut short by
// the counters going away (the panel closing for a level change) end with their icons back in their pools and their
// completions run, and the counters show the stored balances when they are shown again. A reward of no particles
// flies nothing, credits nothing and never completes.
//
// All its animation runs on real time. Services are injected, or else taken from the dependency container when it is
// created; there is one per scene, which hears the rewards from its creation to its destruction.
class CurrencyElement final : public Engine::Component, public DependencyInjection::IInjectable {
public:
    static constexpr std::string_view COIN_POOL = "coin";
    static constexpr std::string_view DIAMOND_POOL = "diamond";
    static constexpr std::string_view NEGATIVE_REWARD = "CurrencyElement: a negative reward is not credited: ";
    static constexpr float COUNT_SECONDS = 0.5f;
    static constexpr float ICON_PULSE_SCALE = 1.2f;
    static constexpr float ICON_PULSE_SECONDS = 0.2f; // each way
    static constexpr float FLYING_ICON_SCALE = 0.8f;
    static constexpr float SPREAD_DISTANCE = 100; // canvas units, at most, along x and along y
    static constexpr float SPREAD_SECONDS = 0.5f;
    static constexpr float SPREAD_STAGGER = 0.05f; // icon i starts spreading after (i + 1) × this
    static constexpr float FLIGHT_DELAY = 0.2f;
    static constexpr float FLIGHT_SECONDS = 1;

    using Callback = EventSystem::Events::Callback;

    // The scene wiring, set by the builder.
    struct Parts {
        Engine::UI::RectTransform* coinIcon = nullptr;
        Engine::UI::RectTransform* diamondIcon = nullptr;
        Engine::UI::Text* currencyText = nullptr;
        Engine::UI::Text* diamondCurrencyText = nullptr;
    };
    void SetParts(const Parts& parts);

    // Show a value at once.
    void SetCurrentCoin(const mpz_class& number);
    void SetCurrentDiamond(const mpz_class& number);
    // Count the label to a value.
    void UpdateCoinValue(const mpz_class& to, float duration);
    void UpdateDiamondValue(const mpz_class& to, float duration);

    // Flies the icons, in list order, to a screen point: each spreads by up to SPREAD_DISTANCE (starting after
    // (i + 1) × SPREAD_STAGGER, firing OnCoinSpawned), then flies in after FLIGHT_DELAY and goes back to its pool,
    // firing OnGemCollected (isGem) or OnCoinCollected. The first arrival runs onFirstCoinCollected, the last
    // onLastCoinCollected; one icon runs both, first then last.
    void Move(Engine::Vector3 targetPosition, std::vector<PoolSystem::BasicPoolObject*> coins,
              Callback onFirstCoinCollected, Callback onLastCoinCollected, bool isGem);

    void DeclareInjections(DependencyInjection::InjectionList& list) override;

    const NumberAnimator* CoinAnimator() const { return _coin.Animator.get(); }
    const NumberAnimator* DiamondAnimator() const { return _diamond.Animator.get(); }
    size_t FlightCount() const { return _flights.size(); } // flights with an icon still on its way

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // One counter: its icon, its label, what it shows and what it holds back.
    struct Counter {
        Engine::Handle<Engine::UI::RectTransform> Icon;
        Engine::Handle<Engine::UI::Text> Label;
        std::unique_ptr<NumberAnimator> Animator;
        PoolSystem::IPool<PoolSystem::BasicPoolObject>* Pool = nullptr;
        mpz_class Held;        // credited and stored, still on its way to the counter
        mpz_class ShownTarget; // what the label shows or counts to
        Engine::Sequence Pulse;
    };

    struct Flight {
        uint64_t Id = 0;
        bool IsGem = false;
        std::vector<Engine::Handle<PoolSystem::BasicPoolObject>> Coins;
        mpz_class Held; // what its counter holds back for it until its first icon arrives
        Callback OnFirst;
        Callback OnLast;
        Callback OnCutShort; // run instead when the flight ends before its last icon arrives
    };

    void ResolveServices();
    Counter& CounterOf(bool isGem) { return isGem ? _diamond : _coin; }
    mpz_class Stored(bool isGem) const;
    void SetCurrent(Counter& counter, const mpz_class& number);
    void UpdateValue(Counter& counter, const mpz_class& to, float duration);
    // Pulses and counts to the balance less what is held back, when that differs from what the label shows.
    void FollowBalance(bool isGem);
    void PulseIcon(Counter& counter);

    void OnCoinChanged() { FollowBalance(false); }
    void OnDiamondChanged() { FollowBalance(true); }
    void OnMoveRewards(const EventSystem::Events::OnMoveRewards& e);
    void OnMoveRewardsDiamond(const EventSystem::Events::OnMoveRewardsDiamond& e);
    void TakeReward(bool isGem, Engine::Vector3 spawnPoint, int32_t amount, int32_t particles,
                    const Callback& onCompleted);

    void StartFlight(Engine::Vector3 targetPosition, std::vector<PoolSystem::BasicPoolObject*> coins,
                     const mpz_class& held, Callback onFirst, Callback onLast, Callback onCutShort, bool isGem);
    Flight* FindFlight(uint64_t id);
    void FlyIn(uint64_t flightId, size_t index, Engine::Vector2 target);
    void Arrive(uint64_t flightId, size_t index);
    void ReleaseHold(Flight& flight);
    // Ends the flights at once: tweens stopped, icons still out back in their pools, holds released, completions
    // run. All of them when the counters go away; one whose icon a pool has taken back and handed to a new flight.
    void CutShort(std::vector<Flight> flights);
    void FireCollected(bool isGem); // OnGemCollected or OnCoinCollected

    Counter _coin;
    Counter _diamond;
    std::vector<Flight> _flights;
    uint64_t _nextFlightId = 1;
    Scripts::Core::Interfaces::IPlayerData* _playerData = nullptr;
    EventSystem::EventBus* _eventBus = nullptr;
    PoolSystem::IPoolManager* _poolManager = nullptr;
    bool _hearsRewards = false;
    bool _hearsBalances = false;
};

} // namespace Game::UI
