#pragma once

// The economy of miner trips worked out on paper from the table rows, to hold the game's coin against: each hit
// takes the character's damage from the nearest standing stone of the lane and earns damage × the stone's economic
// value (also on the hit that breaks it, whatever health was left); a trip ends once the damage dealt reaches the
// capacity or nothing stands; the bag pays trunc(percent × bag × 0.01 + bag) at the return. All in single precision,
// in the game's order of operations.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "game/stones/EndStone.h"
#include "game/stones/Stone.h"
#include "game/tables/CharacterStats.h"

namespace Game::Integration {

struct ModelStone {
    std::string Id;
    float Health = 0;
    float Value = 0; // coin per unit of damage
    float Z = 0;     // where it stands along the lane
};

// The stones a miner of lane `lane` meets, from the table rows: the lane's ordinary stones nearest first, with the
// health and value of their kind's row, then the end stone, with its level health and its row's value.
inline std::vector<ModelStone> LaneStones(GameplayFixture& game, size_t lane) {
    const float laneX = game.LaneAt(lane).GetTransform().Position().x;
    std::vector<std::pair<float, ModelStone>> stones;
    for (Entities::IBreakable* breakable : game.BreakableList()) {
        auto* stone = dynamic_cast<Entities::Stone*>(breakable);
        const Engine::Vector3 at = breakable->Transform().Position();
        if (!stone || std::abs(at.x - laneX) > 0.5f) {
            continue;
        }
        const Models::BreakableStats row = game.Tables().Breakables.GetBreakableStats(stone->breakableType);
        stones.push_back({at.z, {stone->StoneId(), row.Health, row.EconomicValue, at.z}});
    }
    std::sort(stones.begin(), stones.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ModelStone> lanes;
    for (const auto& [z, stone] : stones) {
        lanes.push_back(stone);
    }
    const Entities::EndStone& end = *game.EndStone();
    lanes.push_back({end.StoneId(), static_cast<float>(end.EndStoneHealth),
                     game.Tables().Breakables.GetBreakableStats(end.breakableType).EconomicValue,
                     end.GetTransform().Position().z});
    return lanes;
}

struct ModelTrip {
    float Bag = 0;
    std::vector<std::string> Broken; // ids of the stones the trip broke, in order
};

// One character's miners going down one lane, trip after trip.
class TripModel {
public:
    TripModel(std::vector<ModelStone> stones, const Models::CharacterStats& stats)
        : _stones(std::move(stones)), _damage(stats.Damage), _capacity(stats.Capacity) {}

    ModelTrip NextTrip() {
        ModelTrip trip;
        float dealt = 0;
        while (_next < _stones.size()) {
            ModelStone& stone = _stones[_next];
            stone.Health -= _damage;
            trip.Bag += _damage * stone.Value;
            dealt += _damage;
            if (stone.Health <= 0) {
                trip.Broken.push_back(stone.Id);
                ++_next;
            }
            if (dealt >= static_cast<float>(_capacity)) {
                break;
            }
        }
        return trip;
    }

private:
    std::vector<ModelStone> _stones;
    size_t _next = 0; // the nearest standing stone
    float _damage;
    int32_t _capacity;
};

// What a bag credits with an income bonus of percent.
inline int64_t Pay(float bag, float percent) {
    return static_cast<int32_t>(percent * bag * 0.01f + bag);
}

// The income percent of the upgrade "3" at level: 10 per level above 1.
inline float IncomeUpgradePercent(int32_t level) {
    return 10.0f * static_cast<float>(level - 1);
}

// Lets the character's miners run `trips` trips and returns what each one credited, in order.
inline std::vector<int64_t> PlayTrips(GameplayFixture& game, const Entities::MinerCharacter& character, int trips,
                                      float maxSecondsPerTrip = 120) {
    std::vector<int64_t> paid;
    for (int i = 0; i < trips; ++i) {
        const int64_t before = game.Coin();
        if (!game.StepUntil([&] { return character.IsSpawnedMiner(); }, maxSecondsPerTrip) ||
            !game.StepUntil([&] { return !character.IsSpawnedMiner(); }, maxSecondsPerTrip)) {
            break;
        }
        paid.push_back(game.Coin() - before);
    }
    return paid;
}

} // namespace Game::Integration
