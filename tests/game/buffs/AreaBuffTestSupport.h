/*
 * Fixture for buff tests: it puts buffs and stones straight into the world, without a level, and
 * writes down each activation as text. A test spawns what it needs, gives the buff its state
 * through CreateAreaBuffStats or a saved state, steps the physics so that the buff learns its
 * stones, and then breaks them.
 */
#pragma once

#include <string>
#include <vector>

#include "../stones/StoneTestSupport.h"
#include "game/buffs/Buff.h"
#include "game/buffs/BuffPrefabs.h"

namespace Game::Testing {

inline std::vector<PoolSystem::PoolData> BuffPools() {
    Entities::BuffPrefabs::Register();
    return {{"buff", Entities::BuffPrefabs::BUFF_PREFAB}};
}

// What ActivateAreaBuff announced: "<type> <amount>".
inline void RecordActivations(EventSystem::EventBus& bus, std::vector<std::string>& announced) {
    // The handler keeps a reference, so announced has to outlive every activation fired on this
    // bus.
    bus.Subscribe<EventSystem::Events::ActivateAreaBuff>(
        EventSystem::TypedHandler<EventSystem::Events::ActivateAreaBuff>(
            [&announced](const EventSystem::Events::ActivateAreaBuff& e) {
                // The cast drops fractions: an amount of 32.5 would be recorded as 32.
                announced.push_back(std::to_string(static_cast<int>(e.EffectType)) + " " +
                                    std::to_string(static_cast<int>(e.IncreaseAmount)));
            }));
}

class BuffTest : public MiningTest {
protected:
    BuffTest() : MiningTest(BuffPools()) { RecordActivations(Bus, Announced); }

    // A buff at the lane's ground covering z from..to (the stones' faces plus half a unit), 1.2 wide.
    Entities::Buff& SpawnBuff(const std::string& id, int32_t type, float amount, float fromZ, float toZ, float x = 0) {
        auto* buff = Manager->GetPool<Entities::Buff>("buff")->Spawn(Engine::Vector3{x, 0, (fromZ + toZ) / 2}, {});
        // From 4 to 8.5 gives a centre of 6.25 and a length of 4.5.
        buff->GetTransform().SetLocalScale({1.2f, 1, toZ - fromZ});
        buff->SetID(id);
        buff->typeData = type;
        buff->increaseAmountData = amount;
        return *buff;
    }
    Entities::Stone& StandingStone(const std::string& id, Engine::Vector3 position) {
        Entities::Stone& stone = SpawnStone(id, Entities::BreakableTypes::level1, position);
        stone.CreateStoneStats();
        return stone;
    }
    // Needs the stats made in StandingStone, since the blow equals the health left.
    static void Break(Entities::Stone& stone) { stone.GetHit(stone.CurrentHealth(), {}); }
    void FixedStep() { World.Step(Engine::Time::DEFAULT_FIXED_DELTA_TIME); }

    std::vector<std::string> Announced;
};

} // namespace Game::Testing
