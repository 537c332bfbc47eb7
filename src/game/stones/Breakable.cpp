/*
 * Carries a stone's health from its info into play and back. Applying data copies the health out
 * of the info and picks the look; a hit lowers the working health, writes it back, fires the
 * events and only then shows the result. Both routes meet in OnHealthChange, where health of 0 or
 * less leads to DestroyBreakable and on to the pool. CreateStoneStats applies its data itself,
 * whereas after SetStoneStats the caller still has to call OnDataApplied.
 */
#include "game/stones/Breakable.h"

#include <algorithm>
#include <cmath>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/grid/DamagedStateReport.h"
#include "game/random/GameRandom.h"
#include "game/stones/BreakableVisual.h"
#include "game/stones/EndStone.h"
#include "game/stones/Stone.h"
#include "game/tables/BreakableStatContainer.h"

namespace Game::Entities {

namespace {

template <typename Object>
void SetObjectActive(const Engine::Handle<Object>& part, bool active) {
    if (Object* object = part.Get()) {
        object->GetGameObject().SetActive(active);
    }
}

// A GameObject is switched directly instead of through GetGameObject(), so its handles need this
// overload, which is preferred to the template.
void SetObjectActive(const Engine::Handle<Engine::GameObject>& part, bool active) {
    if (Engine::GameObject* object = part.Get()) {
        object->SetActive(active);
    }
}

// Switches the component alone and leaves its game object active, unlike SetObjectActive.
template <typename Part>
void SetPartEnabled(const Engine::Handle<Part>& part, bool enabled) {
    if (Part* component = part.Get()) {
        component->SetEnabled(enabled);
    }
}

} // namespace

template <typename T>
Breakable<T>::Breakable() = default;

template <typename T>
void Breakable<T>::CreateStoneStats() {
    // Cleared before the data is applied: OnDataApplied may break the stone, and DestroyBreakable
    // does nothing while the flag is set.
    _isDestroyed = false;
    Info info;
    info.stoneId = _stoneId;
    if (_breakableStatContainer) {
        info.breakableStats = _breakableStatContainer->GetBreakableStats(breakableType);
    }
    info.hasHardCurrency = _hasHardCurrency;
    StoreInfo(std::move(info));
    OnDataApplied();
}

// Registering again with the same log keeps the first place: after 3, a call with 7 returns false
// and writes go on marking 3. A null log ends the reporting and also returns false.
template <typename T>
bool Breakable<T>::ReportChangesTo(std::shared_ptr<StoneChangeLog> log, size_t place) {
    if (log && log == _changeLog) {
        return false;
    }
    _changeLog = std::move(log);
    _changePlace = place;
    return _changeLog != nullptr;
}

template <typename T>
void Breakable<T>::StoreInfo(Info info) {
    _breakableInfo = std::move(info);
    if (_changeLog) {
        _changeLog->Mark(_changePlace);
    }
}

// Returns the first fault only, worded as what was expected and what was found, or nullopt when
// the state fits.
template <typename T>
std::optional<std::string> Breakable<T>::FindStateFault(const Info& info) const {
    using Game::Controllers::DamagedStateReport;
    const Game::Models::BreakableStats& stats = info.breakableStats;
    const std::string found = " for stone \"" + info.stoneId + "\", got ";
    if (_breakableStatContainer && !_breakableStatContainer->BreakableStatsList().empty()) {
        const std::vector<Game::Models::BreakableStats>& rows = _breakableStatContainer->BreakableStatsList();
        if (std::none_of(rows.begin(), rows.end(), [&stats](const auto& row) { return row.Level == stats.Level; })) {
            // With rows 0, 1 and 2, a saved level 7 for stone 4 reads: a stone level of the stone
            // table (0, 1, 2) for stone "4", got 7.
            std::string levels;
            for (const Game::Models::BreakableStats& row : rows) {
                levels += (levels.empty() ? "" : ", ") + std::to_string(row.Level);
            }
            return "a stone level of the stone table (" + levels + ")" + found + std::to_string(stats.Level);
        }
    }
    // A fresh health of 0 means there is no bound to check against. With a fresh 50, a saved
    // default of 60 is refused, while 40 is accepted.
    const float fresh = FreshDefaultHealth();
    const bool bounded = fresh > 0;
    // The isfinite tests are needed because NaN compares false with everything and would pass the
    // range checks.
    if (!std::isfinite(stats.DefaultHealth) || stats.DefaultHealth <= 0 || (bounded && stats.DefaultHealth > fresh)) {
        return "a default health above 0" + (bounded ? " and at most " + DamagedStateReport::Number(fresh) : "") +
               found + DamagedStateReport::Number(stats.DefaultHealth);
    }
    // Without a fresh value, the health is held against the state's own default health, already
    // checked above.
    const float limit = bounded ? fresh : stats.DefaultHealth;
    if (!std::isfinite(stats.Health) || stats.Health > limit) {
        return "a health of at most " + DamagedStateReport::Number(limit) + found +
               DamagedStateReport::Number(stats.Health);
    }
    if (!std::isfinite(stats.EconomicValue) || stats.EconomicValue < 0) {
        return "an economic value of 0 or more" + found + DamagedStateReport::Number(stats.EconomicValue);
    }
    return std::nullopt;
}

template <typename T>
float Breakable<T>::FreshDefaultHealth() const {
    return _breakableStatContainer ? _breakableStatContainer->GetBreakableStats(breakableType).DefaultHealth : 0;
}

template <typename T>
void Breakable<T>::OnDataApplied() {
    // Both healths are set before OnHealthChange, which decides by them whether the stone breaks
    // and how the bar is drawn.
    _currentHealth = _breakableInfo.breakableStats.Health;
    _defaultHealth = _breakableInfo.breakableStats.DefaultHealth;
    OnHealthChange(BreakCause::Restore);
    SetUI();
    EnableStoneByType(_breakableInfo.breakableStats.Level);
}

template <typename T>
void Breakable<T>::GetHit(float damage, Engine::Vector3 particlePos) {
    if (!HasHealth()) {
        return; // broken already: it must not announce its destruction, pay or go back to its pool a second time
    }
    if (Engine::ParticleEffect* hitParticle = _chosenHitParticle.Get()) {
        hitParticle->GetTransform().SetPosition(particlePos);
        hitParticle->Play();
    }
    // The health may drop below 0 and is stored that way: 5 less a damage of 8 gives -3, which
    // still counts as broken.
    _currentHealth -= damage;
    // The new health goes into the info before anything saves it, so the saved level always holds this hit.
    SetStats();
    // The destruction is announced before the save is asked for: area buffs hear it and write their opening into
    // their state, so the save of the breaking hit already holds the buff the break opened. Nothing that hears the
    // destruction (buffs, sound, level counters) reads the saved level, so none of them needs the save first.
    if (_currentHealth <= 0 && _eventBus) {
        _eventBus->Fire(EventSystem::Events::OnStoneDestruction(_breakableInfo.stoneId));
    }
    if (_eventBus) {
        _eventBus->Fire(EventSystem::Events::OnSaveLevelState());
    }
    // Left until after both events, since a break here sends the stone back to its pool.
    OnHealthChange(BreakCause::Hit);
}

template <typename T>
void Breakable<T>::OnHealthChange(BreakCause cause) {
    if (_currentHealth <= 0) {
        DestroyBreakable(cause);
    } else {
        SetPartEnabled(collider, true);
        SetObjectActive(visualParent, true);
        SetObjectActive(particleParent, true);
        // GetHit has already written the info, but a restored stone gets here without a write;
        // this one brings its id and gem flag up to date.
        SetStats();
    }
    SetUI();
}

template <typename T>
void Breakable<T>::SetStats() {
    Game::Models::BreakableStats stats = _breakableInfo.breakableStats;
    stats.Health = _currentHealth;
    // Only the stats are carried over. Id and gem flag come from the stone's own fields, so an
    // applied state with another id loses it here, and SetHasHardCurrency reaches the info at the
    // next write.
    StoreInfo(Info{_stoneId, stats, _hasHardCurrency});
}

template <typename T>
void Breakable<T>::SetUI() {
    const int32_t level = _breakableInfo.breakableStats.Level;
    float max = _defaultHealth;
    // The full length of the bar comes from the table row, not from the saved state: with 40 in
    // the row and 30 left the fill is 0.75, and at 40 the bar is hidden.
    if (level != END_STONE_LEVEL && _breakableStatContainer) {
        max = _breakableStatContainer->GetBreakableStats(level).Health;
    }
    if (Engine::UI::Text* label = levelText.Get()) {
        label->SetText(std::to_string(int64_t{level} + 1)); // wide: a saved level may be the 32-bit maximum
    }
    const bool hurt = max > _currentHealth;
    ShowBar(hurt);
    if (Engine::UI::Image* fill = healthBarImage.Get(); fill && hurt) {
        fill->SetFillAmount(_currentHealth / max);
    }
}

// Covers the frame and the fill; the level label is not touched.
template <typename T>
void Breakable<T>::ShowBar(bool show) {
    SetObjectActive(outerImage, show);
    SetObjectActive(healthBarImage, show);
}

template <typename T>
void Breakable<T>::EnableStoneByType(int32_t level) {
    // A reused stone may still glow or show the look of an earlier level, so everything is
    // switched off before one look is chosen.
    if (Engine::ParticleEffect* glow = glowParticle.Get()) {
        glow->Stop();
    }
    for (const Engine::Handle<BreakableVisual>& look : breakableVisuals) {
        SetObjectActive(look, false);
    }
    if (breakableVisuals.empty()) {
        // Empty handles, so that no look or hit effect of an earlier level stays chosen.
        SetChosenLook({}, {});
        return;
    }
    // With 5 looks, level 10 takes index 4 and level -1 takes index 0.
    const size_t index = static_cast<size_t>(std::clamp<int32_t>(level, 0, int32_t(breakableVisuals.size()) - 1));
    _breakableVisual = breakableVisuals[index];
    // There may be fewer hit effects than looks; a look without one gets an empty handle, and
    // GetHit then plays nothing.
    _chosenHitParticle = index < hitParticles.size() ? hitParticles[index] : Engine::Handle<Engine::ParticleEffect>();
    if (_hasHardCurrency) {
        if (Engine::ParticleEffect* glow = glowParticle.Get()) {
            glow->Play();
        }
    }
    SetObjectActive(_breakableVisual, true);
}

// The flag turns a repeated call away before it can pay again, until it is cleared, as OnSpawned,
// OnRecycled and CreateStoneStats do.
template <typename T>
bool Breakable<T>::DestroyBreakable(BreakCause cause) {
    if (_isDestroyed) {
        return false;
    }
    // Paid before the stone is recycled, because the diamonds start from its present position on
    // screen.
    if (_hasHardCurrency && cause == BreakCause::Hit && _eventBus) {
        const int32_t diamonds = GameRandom::Current().Range(MIN_DIAMONDS, MAX_DIAMONDS);
        _eventBus->Fire(EventSystem::Events::OnMoveRewardsDiamond(ScreenPosition(), diamonds, diamonds, {}));
    }
    _isDestroyed = true;
    SetPartEnabled(collider, false);
    SetPartEnabled(canvas, false);
    SetStats();
    this->Recycle();
    return true;
}

template <typename T>
Engine::Vector3 Breakable<T>::ScreenPosition() const {
    Engine::Camera* camera = Engine::Camera::Main(this->GetWorld());
    return camera ? camera->WorldToScreenPoint(this->GetTransform().Position()) : Engine::Vector3{};
}

// Both pointers are null until injection has run, and the methods here check them before use.
template <typename T>
void Breakable<T>::DeclareInjections(DependencyInjection::InjectionList& list) {
    LevelSystem::LevelObjectBehaviourBase<T>::DeclareInjections(list);
    list.Add(&_eventBus);
    list.Add(&_breakableStatContainer);
}

template <typename T>
void Breakable<T>::DeclareLevelData(LevelSystem::LevelDataMemberList& members) {
    LevelSystem::LevelObjectBehaviourBase<T>::DeclareLevelData(members);
    // The strings are keys of the level data; renaming one means changing the levels to match.
    members.Add("breakableType", &breakableType);
    members.Add("HasHardCurrency", &_hasHardCurrency);
}

template <typename T>
void Breakable<T>::OnSpawned() {
    LevelSystem::LevelObjectBehaviourBase<T>::OnSpawned();
    _isDestroyed = false;
}

// Undoes the switching off done by DestroyBreakable. The health is not refilled: a stone that
// broke goes on ignoring hits until a new state is applied.
template <typename T>
void Breakable<T>::OnRecycled() {
    LevelSystem::LevelObjectBehaviourBase<T>::OnRecycled();
    _isDestroyed = false;
    SetPartEnabled(collider, true);
    SetPartEnabled(canvas, true);
    SetStats();
}

// The template's methods are defined in this file, so another concrete class needs its own line
// here or it will not link.
template class Breakable<Stone>;
template class Breakable<EndStone>;

} // namespace Game::Entities
