#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/records/BreakableStateContainer.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/stones/BreakableTypes.h"
#include "game/stones/IBreakable.h"
#include "game/stones/StoneChangeLog.h"
#include "levels/objects/IDataAppliedCallbackReceiver.h"
#include "levels/objects/LevelObjectBehaviourBase.h"

namespace Engine {
class Collider;
class GameObject;
class ParticleEffect;
namespace UI {
class Canvas;
class Image;
class Text;
} // namespace UI
} // namespace Engine
namespace EventSystem {
class EventBus;
}
namespace Game::Models {
class BreakableStatContainer;
}

namespace Game::Entities {

class BreakableVisual;

// Why a stone breaks: a miner's hit, or a saved state applied with its health already gone. Only a hit pays the
// diamonds of a gem stone; a restored stone was paid for before the game was closed.
enum class BreakCause { Hit, Restore };

// Base of what miners break, over its concrete class T (Stone or EndStone). A stone's state is its BreakableInfo:
// fresh from the stone table (CreateStoneStats) or a saved one (SetStoneStats), shown once applied (OnDataApplied).
// Every hit writes the new health back into the info and then asks for the level state to be saved, so a saved level
// never misses a hit. A stone whose health is gone breaks once: it hides its collider, so miners' rays find the
// stone behind it, and goes back to its pool.
//
// Wiring (set by the template): the collider on the "Breakable" layer, the parents of its looks and effects, one look
// and one hit effect per stone level, the gem glow, and the health display (canvas, frame, fill, level label).
template <typename T>
class Breakable : public LevelSystem::LevelObjectBehaviourBase<T>,
                  public IBreakable,
                  public LevelSystem::IDataAppliedCallbackReceiver {
public:
    using Info = Game::Scripts::Core::Models::BreakableInfo;

    static constexpr int32_t END_STONE_LEVEL = 10; // the Level of the end stone's row: its bar runs to its own health
    static constexpr int32_t MIN_DIAMONDS = 1;     // a gem stone pays 1 to 3 diamonds, uniformly
    static constexpr int32_t MAX_DIAMONDS = 3;

    Engine::Handle<Engine::Collider> collider;
    Engine::Handle<Engine::GameObject> visualParent;
    Engine::Handle<Engine::GameObject> particleParent;
    std::vector<Engine::Handle<BreakableVisual>> breakableVisuals;    // index = stone level (look index)
    std::vector<Engine::Handle<Engine::ParticleEffect>> hitParticles; // same indexing
    Engine::Handle<Engine::ParticleEffect> glowParticle;
    Engine::Handle<Engine::UI::Canvas> canvas;
    Engine::Handle<Engine::UI::Image> outerImage;
    Engine::Handle<Engine::UI::Image> healthBarImage;
    Engine::Handle<Engine::UI::Text> levelText;

    BreakableTypes breakableType = BreakableTypes::level1; // level data: the table row a fresh stone starts from

    // IBreakable
    Engine::Transform& Transform() override { return this->GetTransform(); }
    const Info& BreakableInfo() const override { return _breakableInfo; }
    const std::string& StoneId() const override { return _stoneId; }
    void SetStoneId(std::string id) override { _stoneId = std::move(id); }
    // Fresh state: the table's row for breakableType, then applied.
    void CreateStoneStats() override;
    void SetStoneStats(const Info& info) override { StoreInfo(info); }
    // Every write of the info marks the stone's place in the log; a stone listed twice in one log reports only the
    // first place (false for the second, so its owner reads it).
    bool ReportChangesTo(std::shared_ptr<StoneChangeLog> log, size_t place) override;
    // A saved state fits the stone when its Level is the Level of a row of the stone table, its default health is
    // above 0 and at most the stone's own (FreshDefaultHealth), its health is a number no higher than that (0 or less
    // is a broken stone) and its economic value a number of 0 or more. Checks needing a table or a fresh default
    // health are skipped without them.
    std::optional<std::string> FindStateFault(const Info& info) const override;

    // Takes health and default health from the info, breaks the stone when its health is gone (without paying its
    // diamonds again), and shows the look of its level.
    void OnDataApplied() override;

    // One hit: the effect plays, the health drops by damage and is written into the info, OnStoneDestruction is
    // fired when the health is gone, OnSaveLevelState follows, then the stone shows its new health or breaks. A
    // stone without health left (broken) ignores hits.
    void GetHit(float damage, Engine::Vector3 particlePos);

    bool HasHealth() const { return _currentHealth > 0; }
    float EconomicValue() const { return _breakableInfo.breakableStats.EconomicValue; }
    bool HasHardCurrency() const { return _hasHardCurrency; }
    void SetHasHardCurrency(bool value) { _hasHardCurrency = value; }
    float CurrentHealth() const { return _currentHealth; }
    float DefaultHealth() const { return _defaultHealth; }
    bool IsDestroyed() const { return _isDestroyed; }

    void DeclareInjections(DependencyInjection::InjectionList& list) override;
    void DeclareLevelData(LevelSystem::LevelDataMemberList& members) override;
    // A stone handed out again has not broken yet.
    void OnSpawned() override;
    // Collider and health display are back on and the info holds the last health, ready for the next level.
    void OnRecycled() override;

protected:
    Breakable();

    // Health bar and level label. The bar runs to the table health of the stone's Level (its own default health for
    // the end stone's Level 10) and is hidden while the stone is unhurt.
    virtual void SetUI();
    // Shows the look of a level (clamped to the looks there are) and takes its hit effect; gem stones glow.
    virtual void EnableStoneByType(int32_t level);
    // Breaks the stone once: pays a gem stone's diamonds (on a hit), hides the collider and the health display,
    // writes the info back and goes back to the pool. Returns whether it broke now.
    virtual bool DestroyBreakable(BreakCause cause);

    // The default health the stone starts with fresh: its kind's row of the stone table (0 without a table).
    virtual float FreshDefaultHealth() const;

    void OnHealthChange(BreakCause cause);
    void SetStats(); // writes the current health back into the info
    void ShowBar(bool show);

    EventSystem::EventBus* Bus() const { return _eventBus; }
    const Game::Models::BreakableStatContainer* StatContainer() const { return _breakableStatContainer; }
    void SetInfo(const Info& info) { StoreInfo(info); }
    void SetDestroyed(bool destroyed) { _isDestroyed = destroyed; }
    void SetChosenLook(Engine::Handle<BreakableVisual> look, Engine::Handle<Engine::ParticleEffect> hitParticle) {
        _breakableVisual = look;
        _chosenHitParticle = hitParticle;
    }

private:
    Engine::Vector3 ScreenPosition() const; // of the stone, through the main camera; (0, 0, 0) without one
    void StoreInfo(Info info);              // the one place the info is written: marks the change in the log, if any

    EventSystem::EventBus* _eventBus = nullptr;                              // injected
    Game::Models::BreakableStatContainer* _breakableStatContainer = nullptr; // injected
    Info _breakableInfo;
    std::string _stoneId;          // given by the level loader: the number of breakables created before it
    bool _hasHardCurrency = false; // level data "HasHardCurrency": a gem stone
    Engine::Handle<Engine::ParticleEffect> _chosenHitParticle; // the hit effect of the current look
    Engine::Handle<BreakableVisual> _breakableVisual;          // the current look
    float _currentHealth = 0;
    float _defaultHealth = 0;
    bool _isDestroyed = false;                  // the break has been carried out
    std::shared_ptr<StoneChangeLog> _changeLog; // where writes of the info are marked, at _changePlace; none: nowhere
    size_t _changePlace = 0;
};

} // namespace Game::Entities
