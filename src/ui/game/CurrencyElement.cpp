/*
 * Keeps two counters, coins and gems, in step with the stored balances while reward icons fly to
 * them. A reward event goes through TakeReward, which spawns icons, credits the balance at once
 * and hands the icons to StartFlight; tweens then lead an icon through FlyIn to Arrive. Flights
 * sit in _flights and are found by id, since the list changes while tweens run. A counter's Held
 * is the part of the balance whose icons are still on the way, and FollowBalance counts towards
 * the balance less Held. Disabling the element ends its flights through CutShort.
 */
#include "ui/game/CurrencyElement.h"

#include <algorithm>
#include <utility>

#include "core/di/DependencyContainer.h"
#include "core/di/IInjectable.h"
#include "core/events/EventBus.h"
#include "core/pool/BasicPoolObject.h"
#include "core/pool/IPoolManager.h"
#include "data/player/IPlayerData.h"
#include "data/player/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/random/GameRandom.h"

namespace Game::UI {

namespace Events = EventSystem::Events;
using Engine::Vector2;
using Engine::Vector3;
using EventSystem::Handler;
using PlayerDataSystem::ChangeListener;
using Scripts::Core::Models::PrefKeys;

namespace {

// A uniform draw in [-SPREAD_DISTANCE, SPREAD_DISTANCE] from the game's one random source.
float SpreadDraw() {
    const uint64_t bits = GameRandom::Current().NextWord() >> 40; // 24 bits
    // The unit in [0, 1) is stretched to [-1, 1): 0.75 becomes 0.5, half the spread distance to
    // the positive side.
    const float unit = static_cast<float>(bits) / static_cast<float>(1u << 24);
    return (unit * 2 - 1) * CurrencyElement::SPREAD_DISTANCE;
}

// The anchored position that puts the element's pivot on a screen point, with its anchors as they are.
Vector2 AnchoredPositionFor(Engine::UI::RectTransform& rect, Vector2 screen) {
    // Measured by really moving the element and putting it back, so the caller sees it where it
    // was and only gets the position to aim for.
    const Vector2 kept = rect.AnchoredPosition();
    rect.SetScreenPosition(screen);
    const Vector2 anchored = rect.AnchoredPosition();
    rect.SetAnchoredPosition(kept);
    return anchored;
}

// A tween of an element's anchored position; it dies with the element.
Engine::Tween TweenAnchored(Engine::TweenManager& tweens, Engine::UI::RectTransform& rect, Vector2 to, float duration) {
    // The getter and setter hold a handle instead of the reference, which may be gone by the time
    // the tween runs.
    Engine::Handle<Engine::UI::RectTransform> target(&rect);
    Engine::Tween tween = tweens.To(
        [target] {
            const Vector2 at = target ? target->AnchoredPosition() : Vector2{};
            return Vector3{at.x, at.y, 0};
        },
        [target](Vector3 at) {
            if (Engine::UI::RectTransform* moved = target.Get()) {
                moved->SetAnchoredPosition({at.x, at.y});
            }
        },
        Vector3{to.x, to.y, 0}, duration);
    tween.SetUnscaledTime().SetTarget(&rect);
    return tween;
}

} // namespace

void CurrencyElement::DeclareInjections(DependencyInjection::InjectionList& list) {
    list.Add(&_playerData);
    list.Add(&_eventBus);
    list.Add(&_poolManager);
}

void CurrencyElement::SetParts(const Parts& parts) {
    _coin.Icon = parts.coinIcon;
    _coin.Label = parts.currencyText;
    _diamond.Icon = parts.diamondIcon;
    _diamond.Label = parts.diamondCurrencyText;
}

void CurrencyElement::ResolveServices() {
    DependencyInjection::InjectMissingFields(*this, DependencyInjection::DependencyContainer::Instance());
}

void CurrencyElement::Awake() {
    ResolveServices();
    if (_poolManager) {
        _coin.Pool = _poolManager->GetPool<PoolSystem::BasicPoolObject>(COIN_POOL);
        _diamond.Pool = _poolManager->GetPool<PoolSystem::BasicPoolObject>(DIAMOND_POOL);
    }
    // The animators take the label pointers here, once, so SetParts has to come before Awake for
    // the numbers to reach the labels.
    _coin.Animator = std::make_unique<NumberAnimator>(0, _coin.Label.Get(), "");
    _diamond.Animator = std::make_unique<NumberAnimator>(0, _diamond.Label.Get(), "");
    // Rewards are heard from Awake to OnDestroy, also while the element is disabled; TakeReward
    // then credits them without a flight.
    if (_eventBus) {
        _eventBus->Subscribe<Events::OnMoveRewards>(Handler(this, &CurrencyElement::OnMoveRewards));
        _eventBus->Subscribe<Events::OnMoveRewardsDiamond>(Handler(this, &CurrencyElement::OnMoveRewardsDiamond));
        _hearsRewards = true;
    }
}

void CurrencyElement::OnDestroy() {
    if (_hearsRewards) {
        _eventBus->Unsubscribe<Events::OnMoveRewards>(Handler(this, &CurrencyElement::OnMoveRewards));
        _eventBus->Unsubscribe<Events::OnMoveRewardsDiamond>(Handler(this, &CurrencyElement::OnMoveRewardsDiamond));
        _hearsRewards = false;
    }
    // From here on, setting a number only records ShownTarget.
    _coin.Animator.reset();
    _diamond.Animator.reset();
}

void CurrencyElement::OnEnable() {
    if (!_playerData) {
        return;
    }
    // Set without counting up. OnDisable ended the earlier flights and gave back their holds, so
    // the plain balance is the right number to show.
    SetCurrentCoin(_playerData->Coin());
    SetCurrentDiamond(_playerData->Diamond());
    if (!_hearsBalances) {
        (*_playerData)[PrefKeys::Coin].Changed.Subscribe(ChangeListener(this, &CurrencyElement::OnCoinChanged));
        (*_playerData)[PrefKeys::Diamond].Changed.Subscribe(ChangeListener(this, &CurrencyElement::OnDiamondChanged));
        _hearsBalances = true;
    }
}

void CurrencyElement::OnDisable() {
    // The flag is set only after _playerData was found, so the dereference below needs no check of
    // its own.
    if (_hearsBalances) {
        (*_playerData)[PrefKeys::Coin].Changed.Unsubscribe(ChangeListener(this, &CurrencyElement::OnCoinChanged));
        (*_playerData)[PrefKeys::Diamond].Changed.Unsubscribe(ChangeListener(this, &CurrencyElement::OnDiamondChanged));
        _hearsBalances = false;
    }
    std::vector<Flight> flights;
    // Emptied before CutShort runs the callbacks: one of them may start a flight, which would
    // change the list while it is being walked.
    flights.swap(_flights);
    CutShort(std::move(flights));
    for (Counter* counter : {&_coin, &_diamond}) {
        counter->Pulse.Kill();
        if (Engine::UI::RectTransform* icon = counter->Icon.Get()) {
            // A pulse killed midway leaves the icon enlarged, and no later tween is certain to
            // bring it back.
            icon->GetTransform().SetLocalScale(Vector3::One());
        }
    }
}

mpz_class CurrencyElement::Stored(bool isGem) const {
    if (!_playerData) {
        return 0;
    }
    return isGem ? _playerData->Diamond() : _playerData->Coin();
}

void CurrencyElement::SetCurrent(Counter& counter, const mpz_class& number) {
    // Recorded even without an animator, because FollowBalance compares against it to decide
    // whether anything changed.
    counter.ShownTarget = number;
    if (counter.Animator) {
        counter.Animator->SetCurrent(number);
    }
}

void CurrencyElement::UpdateValue(Counter& counter, const mpz_class& to, float duration) {
    counter.ShownTarget = to;
    if (counter.Animator) {
        counter.Animator->UpdateValue(to, duration, true);
    }
}

void CurrencyElement::SetCurrentCoin(const mpz_class& number) {
    SetCurrent(_coin, number);
}
void CurrencyElement::SetCurrentDiamond(const mpz_class& number) {
    SetCurrent(_diamond, number);
}
void CurrencyElement::UpdateCoinValue(const mpz_class& to, float duration) {
    UpdateValue(_coin, to, duration);
}
void CurrencyElement::UpdateDiamondValue(const mpz_class& to, float duration) {
    UpdateValue(_diamond, to, duration);
}

void CurrencyElement::FollowBalance(bool isGem) {
    Counter& counter = CounterOf(isGem);
    const mpz_class stored = Stored(isGem);
    // With 150 stored and 50 held the counter aims for 100; once the hold is released it aims for
    // 150. If spending brings the balance down to 30 with 50 still held, the result of -20 is
    // shown as 0.
    mpz_class target = stored - counter.Held;
    if (target < 0 && stored >= 0) {
        target = 0; // some of what is on its way was spent already
    }
    // Keeps a credit whose icons are still flying from pulsing the icon or restarting the count:
    // balance and hold grew by the same amount, so the target is the same.
    if (target == counter.ShownTarget) {
        return;
    }
    PulseIcon(counter);
    UpdateValue(counter, target, COUNT_SECONDS);
}

void CurrencyElement::PulseIcon(Counter& counter) {
    Engine::UI::RectTransform* icon = counter.Icon.Get();
    if (!icon) {
        return;
    }
    auto& tweens = GetWorld().GetSystem<Engine::TweenManager>();
    Engine::Handle<Engine::Transform> transform(&icon->GetTransform());
    const auto scale = [transform] { return transform ? transform->LocalScale().x : 1.0f; };
    const auto setScale = [transform](float value) {
        if (Engine::Transform* scaled = transform.Get()) {
            scaled->SetLocalScale({value, value, value});
        }
    };
    // One pulse per icon at a time, or two would write the same scale. The second half ends at a
    // fixed 1, so a pulse started from an enlarged icon still returns to normal size.
    counter.Pulse.Kill();
    counter.Pulse = tweens.CreateSequence();
    counter.Pulse
        .Append(tweens.To(scale, setScale, ICON_PULSE_SCALE, ICON_PULSE_SECONDS).SetEase(Engine::Ease::OutSine))
        .Append(tweens.To(scale, setScale, 1.0f, ICON_PULSE_SECONDS).SetEase(Engine::Ease::InSine));
    counter.Pulse.SetUnscaledTime().SetTarget(icon);
}

void CurrencyElement::OnMoveRewards(const Events::OnMoveRewards& e) {
    TakeReward(false, e.RewardSpawnPoint, e.RewardAmount, e.SpawnCoinParticleCount, e.OnMoveRewardsCompleted);
}

void CurrencyElement::OnMoveRewardsDiamond(const Events::OnMoveRewardsDiamond& e) {
    TakeReward(true, e.RewardSpawnPoint, e.RewardAmount, e.SpawnDiamondParticleCount, e.OnMoveRewardsCompleted);
}

void CurrencyElement::TakeReward(bool isGem, Vector3 spawnPoint, int32_t amount, int32_t particles,
                                 const Callback& onCompleted) {
    // An event that asks for no particles is ignored whole: no credit and no completion callback.
    if (particles <= 0) {
        return;
    }
    // Treated as a reward of 0: the icons still fly and the completion still runs, but the balance
    // is not touched.
    if (amount < 0) {
        Engine::Log::Warning(std::string(NEGATIVE_REWARD) + std::to_string(amount) + (isGem ? " gems" : " coin"));
        amount = 0;
    }
    Counter& counter = CounterOf(isGem);
    Engine::UI::RectTransform* icon = counter.Icon.Get();
    std::vector<PoolSystem::BasicPoolObject*> coins;
    // When the element is off, or the pool or icon is absent, no icon is spawned and the reward
    // takes the direct way further down: credit, then complete at once.
    if (IsActiveAndEnabled() && counter.Pool && icon) {
        for (int32_t i = 0; i < particles; ++i) {
            PoolSystem::BasicPoolObject* coin = counter.Pool->Spawn(&icon->GetTransform(), false);
            if (!coin) {
                break; // the pool has said why
            }
            if (auto* rect = coin->GetComponent<Engine::UI::RectTransform>()) {
                // Anchored on the counter icon's pivot, so the flight ends on it whatever the screen.
                rect->SetAnchors(icon->Pivot(), icon->Pivot());
                rect->SetPivot({0.5f, 0.5f});
                // Placed after the anchors and pivot, because the anchored position that matches a
                // screen point depends on both.
                rect->SetScreenPosition({spawnPoint.x, spawnPoint.y});
            }
            coin->GetTransform().SetLocalScale(Vector3::One() * FLYING_ICON_SCALE);
            coins.push_back(coin);
        }
    }

    // Credited and stored now, when the stone breaks (the icons only show it coming); the counter holds the amount
    // back until the first icon arrives.
    const bool flies = !coins.empty();
    // Held only when icons fly, since it is their arrival or the cutting short of their flight
    // that gives the amount back.
    const mpz_class held(flies ? amount : 0);
    // Raised before the balance, so a recount made during SetCoin or SetDiamond already subtracts
    // it. With 100 shown and 50 coming, that recount gives 150 - 50 = 100 and the counter stays
    // put.
    counter.Held += held;
    if (_playerData && amount > 0) {
        if (isGem) {
            _playerData->SetDiamond(_playerData->Diamond() + amount);
        } else {
            _playerData->SetCoin(_playerData->Coin() + amount);
        }
    }
    if (!flies) {
        if (onCompleted) {
            onCompleted();
        }
        return;
    }

    Engine::Handle<CurrencyElement> self(this);
    // Holds a handle to the element, which may be destroyed before the last icon lands; the
    // caller's callback runs even then, only the event is left out.
    const auto complete = [self, onCompleted] {
        if (CurrencyElement* element = self.Get(); element && element->_eventBus) {
            // The coin event for gems too: it makes the game panel look for an affordable upgrade again.
            element->_eventBus->Fire(Events::OnCoinCollected());
        }
        if (onCompleted) {
            onCompleted();
        }
    };
    // The icon cannot be null here: coins are spawned only when it was found.
    const Vector2 target = icon->ScreenPosition();
    // The last arrival runs complete, with its event; a flight cut short runs the bare
    // onCompleted, so the caller hears of the end in both cases.
    StartFlight({target.x, target.y, 0}, std::move(coins), held, {}, complete, onCompleted, isGem);
}

void CurrencyElement::Move(Vector3 targetPosition, std::vector<PoolSystem::BasicPoolObject*> coins,
                           Callback onFirstCoinCollected, Callback onLastCoinCollected, bool isGem) {
    // Nothing is held, so these icons leave the counter's number alone. There is no callback for a
    // flight cut short: onLastCoinCollected then stays uncalled.
    StartFlight(targetPosition, std::move(coins), 0, std::move(onFirstCoinCollected), std::move(onLastCoinCollected),
                {}, isGem);
}

void CurrencyElement::StartFlight(Vector3 targetPosition, std::vector<PoolSystem::BasicPoolObject*> coins,
                                  const mpz_class& held, Callback onFirst, Callback onLast, Callback onCutShort,
                                  bool isGem) {
    Flight flight;
    // Tweens carry this id instead of a pointer, because flights change place in memory as others
    // are added or erased.
    flight.Id = _nextFlightId++;
    flight.IsGem = isGem;
    flight.Held = held;
    flight.OnFirst = std::move(onFirst);
    flight.OnLast = std::move(onLast);
    flight.OnCutShort = std::move(onCutShort);
    for (PoolSystem::BasicPoolObject* coin : coins) {
        if (coin) {
            flight.Coins.emplace_back(coin);
        }
    }
    // With no icon to arrive, the hold is given back at once and none of the callbacks runs.
    if (flight.Coins.empty()) {
        CounterOf(isGem).Held -= held;
        return;
    }
    // An icon an earlier flight still counts as its own was taken back by its pool (a level was disposed under it)
    // and handed out again: that flight cannot finish, and ends here.
    std::vector<Flight> overtaken;
    for (auto it = _flights.begin(); it != _flights.end();) {
        const bool shares = std::any_of(it->Coins.begin(), it->Coins.end(), [&flight](const auto& mine) {
            return std::find(flight.Coins.begin(), flight.Coins.end(), mine) != flight.Coins.end();
        });
        if (shares) {
            overtaken.push_back(std::move(*it));
            it = _flights.erase(it);
        } else {
            ++it;
        }
    }
    if (!overtaken.empty()) {
        for (Flight& old : overtaken) {
            // The shared icons leave the old flight, so that CutShort below neither recycles them
            // nor kills the tweens the new flight has just given them.
            std::erase_if(old.Coins, [&flight](const auto& mine) {
                return std::find(flight.Coins.begin(), flight.Coins.end(), mine) != flight.Coins.end();
            });
        }
        // Tweens left on these icons from the old flight would pull against the new ones. They
        // have to be killed before the loop below creates those, or the new ones would die as
        // well.
        for (const Engine::Handle<PoolSystem::BasicPoolObject>& coin : flight.Coins) {
            GetWorld().GetSystem<Engine::TweenManager>().KillTweensOf(coin->GetGameObject());
        }
    }
    const uint64_t id = flight.Id;
    // The loop below walks its own copy, since the flight itself is moved into the list and may
    // shift there.
    const std::vector<Engine::Handle<PoolSystem::BasicPoolObject>> coinsOut = flight.Coins;
    _flights.push_back(std::move(flight));

    auto& tweens = GetWorld().GetSystem<Engine::TweenManager>();
    Engine::Handle<CurrencyElement> self(this);
    const Vector2 target{targetPosition.x, targetPosition.y};
    for (size_t i = 0; i < coinsOut.size(); ++i) {
        PoolSystem::BasicPoolObject* coin = coinsOut[i].Get();
        coin->GetGameObject().SetActive(true);
        auto* rect = coin->GetComponent<Engine::UI::RectTransform>();
        if (!rect) {
            continue;
        }
        // An offset from where the icon lies, not a place, hence SetRelative. The delay grows with
        // the index: the first icon waits one SPREAD_STAGGER, the third waits three.
        const Vector2 spread{SpreadDraw(), SpreadDraw()};
        TweenAnchored(tweens, *rect, spread, SPREAD_SECONDS)
            .SetRelative()
            .SetDelay(static_cast<float>(i + 1) * SPREAD_STAGGER)
            .OnStart([self] {
                if (CurrencyElement* element = self.Get(); element && element->_eventBus) {
                    element->_eventBus->Fire(Events::OnCoinSpawned());
                }
            })
            .OnComplete([self, id, i, target] {
                if (CurrencyElement* element = self.Get()) {
                    element->FlyIn(id, i, target);
                }
            });
    }
    // Left until the new flight is listed and its tweens are set up, because the callbacks run
    // here may start further flights.
    CutShort(std::move(overtaken));
}

CurrencyElement::Flight* CurrencyElement::FindFlight(uint64_t id) {
    // Null once the flight has landed or was cut short. The pointer holds only until _flights next
    // changes, so callers look it up afresh.
    const auto found = std::find_if(_flights.begin(), _flights.end(), [id](const Flight& f) { return f.Id == id; });
    return found == _flights.end() ? nullptr : &*found;
}

void CurrencyElement::FlyIn(uint64_t flightId, size_t index, Vector2 target) {
    Flight* flight = FindFlight(flightId);
    // Looked up again after the spread: in the meantime the flight may have ended or the icon been
    // destroyed, and then the second leg is dropped.
    PoolSystem::BasicPoolObject* coin = flight && index < flight->Coins.size() ? flight->Coins[index].Get() : nullptr;
    auto* rect = coin ? coin->GetComponent<Engine::UI::RectTransform>() : nullptr;
    if (!rect) {
        return;
    }
    auto& tweens = GetWorld().GetSystem<Engine::TweenManager>();
    Engine::Handle<CurrencyElement> self(this);
    // The screen target is turned into an anchored position only now, when the icon sets off for
    // the counter.
    TweenAnchored(tweens, *rect, AnchoredPositionFor(*rect, target), FLIGHT_SECONDS)
        .SetEase(Engine::Ease::InSine)
        .SetDelay(FLIGHT_DELAY)
        .OnComplete([self, flightId, index] {
            if (CurrencyElement* element = self.Get()) {
                element->Arrive(flightId, index);
            }
        });
}

void CurrencyElement::Arrive(uint64_t flightId, size_t index) {
    Flight* flight = FindFlight(flightId);
    if (!flight || index >= flight->Coins.size()) {
        return;
    }
    const bool isGem = flight->IsGem;
    // Told by index, not by counting landings: equal durations and growing delays bring index 0 in
    // first and the highest index last. A flight of one icon is both, so a single call releases
    // the hold and runs onFirst and then onLast.
    const bool first = index == 0;
    const bool last = index + 1 == flight->Coins.size();
    if (PoolSystem::BasicPoolObject* coin = flight->Coins[index].Get()) {
        GetWorld().GetSystem<Engine::TweenManager>().KillTweensOf(coin->GetGameObject());
        // An inactive icon has gone back to its pool already and must not be recycled a second
        // time.
        if (coin->GetGameObject().ActiveSelf() && coin->GetPool()) {
            coin->Recycle();
        }
    }
    if (first) {
        // Has to come before the erase below, which leaves the flight pointer dangling.
        ReleaseHold(*flight);
    }
    // Copied out: the callbacks may start other flights, which moves the list.
    Callback onFirst = first ? flight->OnFirst : Callback();
    Callback onLast = last ? flight->OnLast : Callback();
    if (last) {
        // Erased before the event and the callbacks: if one of them disables the element, CutShort
        // no longer finds this flight and does not run its OnCutShort on top of onLast.
        std::erase_if(_flights, [flightId](const Flight& f) { return f.Id == flightId; });
    }
    FireCollected(isGem);
    if (onFirst) {
        onFirst();
    }
    if (onLast) {
        onLast();
    }
}

void CurrencyElement::ReleaseHold(Flight& flight) {
    // Flights from Move hold nothing and stop here, as does a flight whose hold was released
    // before.
    if (flight.Held == 0) {
        return;
    }
    Counter& counter = CounterOf(flight.IsGem);
    counter.Held -= flight.Held;
    // Zeroed so that a later CutShort of the same flight takes nothing off the counter again.
    // FollowBalance then counts the released amount up.
    flight.Held = 0;
    FollowBalance(flight.IsGem);
}

void CurrencyElement::CutShort(std::vector<Flight> flights) {
    // An object being destroyed takes its icons with it; recycling them would put them under a pool root that may
    // be going too.
    const bool destroying = GetGameObject().IsMarkedForDestroy();
    auto& tweens = GetWorld().GetSystem<Engine::TweenManager>();
    for (Flight& flight : flights) {
        for (const Engine::Handle<PoolSystem::BasicPoolObject>& handle : flight.Coins) {
            PoolSystem::BasicPoolObject* coin = handle.Get();
            if (!coin) {
                continue;
            }
            // Killed before the icon is recycled, or a running tween would go on moving an icon
            // that the pool may hand out again.
            tweens.KillTweensOf(coin->GetGameObject());
            // Icons a level change returned already are out of the flight's hands (and inactive).
            if (!destroying && coin->GetGameObject().ActiveSelf() && coin->GetPool()) {
                coin->Recycle();
            }
        }
        // Gives back what the first arrival has not released; after that arrival this is 0.
        CounterOf(flight.IsGem).Held -= flight.Held;
        flight.Held = 0;
    }
    // A second pass, so a callback runs only when the icons and holds of all the flights passed in
    // are settled.
    for (const Flight& flight : flights) {
        if (flight.OnCutShort) {
            flight.OnCutShort();
        }
    }
}

void CurrencyElement::FireCollected(bool isGem) {
    if (!_eventBus) {
        return;
    }
    // Called for an icon as it arrives, not once per reward: five icons landing fire five events.
    if (isGem) {
        _eventBus->Fire(Events::OnGemCollected());
    } else {
        _eventBus->Fire(Events::OnCoinCollected());
    }
}

} // namespace Game::UI
