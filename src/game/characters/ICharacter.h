#pragma once

#include <cstdint>

namespace Game::Models {
struct CharacterStats;
}

namespace Game::Entities {

class IMiner;

// The player's unit on the grid: supplies its miner's speeds, damage and capacity and turns the miner's bag into
// coin.
class ICharacter {
public:
    virtual ~ICharacter() = default;

    virtual float MovementSpeed() const = 0; // with upgrades and area buffs
    virtual float DiggingSpeed() const = 0;
    virtual float Damage() const = 0;
    virtual int32_t Capacity() const = 0;
    virtual const Game::Models::CharacterStats& CharacterStats() const = 0;
    virtual void SetCharacterStats(const Game::Models::CharacterStats& stats) = 0;
    virtual const Game::Models::CharacterStats& GetCharacterStats() const = 0;
    virtual bool IsSpawnedMiner() const = 0;
    virtual IMiner* SpawnedMiner() const = 0; // the miner it has out, none when none is
    virtual void OnMinerSpawned() = 0;
    virtual void OnMinerReturned() = 0;
    virtual void RecycleTemp() = 0;
    virtual void AttendMinerSpawned(IMiner& miner) = 0;
    virtual void EarnMoney(float value) = 0;
    virtual void EarnHardCurrency() = 0;
    virtual void ReturnSpawnedMinerImmediate() = 0;
    virtual int32_t Level() const = 0;
};

} // namespace Game::Entities
