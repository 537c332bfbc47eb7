/*
 * Checks that lane and miner prefabs come out of their pools with the parts other code relies on,
 * and that the pool assets agree with the registered templates. The fixture tests spawn through
 * Manager and read the parts; the hit test drives a second animator with the miner's controller
 * and counts its events. The last test uses no fixture: registration must come before the Has
 * lookups, and the resource root is set just around the load.
 */
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "LaneTestSupport.h"
#include "core/pool/PoolTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "game/buffs/BuffPrefabs.h"
#include "game/grid/GridSlot.h"
#include "game/lanes/MinerAttackListener.h"

namespace Game::Entities {
namespace {

class LanePrefabsTest : public Testing::MiningTest {
protected:
    LanePrefabsTest() : MiningTest(Testing::LanePools()) {}
};

TEST_F(LanePrefabsTest, ALaneCarriesItsOwnLaneSlotAndASpawnPointAhead) {
    Lane* lane = Manager->GetPool<Lane>("lane")->Spawn(Engine::Vector3{3.2f, 0, 0}, {});
    IGridSlot& slot = lane->GetGridSlot();
    EXPECT_TRUE(slot.IsLaneGrid());
    EXPECT_TRUE(slot.IsEmpty());
    auto* gridSlot = dynamic_cast<GridSlot*>(&slot);
    ASSERT_NE(nullptr, gridSlot);
    EXPECT_FLOAT_EQ(GridSlot::LANE_SLOT_DEPTH, gridSlot->Collider()->Size().z);
    EXPECT_EQ((Engine::Vector3{3.2f, 0, 0}), slot.Transform().Position());
    // The spawn point is a world position one unit ahead in z: a lane at (3.2, 0, 0) gives (3.2,
    // 0, 1).
    EXPECT_EQ((Engine::Vector3{3.2f, 0, 1}), lane->characterSpawnPoint->Position());
}

TEST_F(LanePrefabsTest, TheMinersHitClipStrikesOncePerCycleAtItsSpeedMultiplier) {
    BasicMiner* miner = Manager->GetPool<BasicMiner>("miner")->Spawn(Engine::Vector3{}, {});
    ASSERT_NE(nullptr, miner->animator->GetComponent<MinerAttackListener>());
    // The miner's own controller on a bare model, so no miner answers the impacts.
    Engine::Animator& animator =
        World.CreateGameObject("Model").AddComponent<Engine::Animator>(LanePrefabs::MinerAnimatorController());
    int impacts = 0;
    animator.SetEventListener(
        [&impacts](const Engine::AnimationEvent& e) { impacts += e.Name == MinerAttackListener::HIT_EVENT; });
    struct RateCase {
        float Multiplier;
        int Impacts; // in 4 seconds of hitting, the first half a cycle in
    };
    const RateCase rates[] = {{1, 4}, {2.5f, 10}};
    for (const RateCase& row : rates) {
        SCOPED_TRACE(row.Multiplier);
        impacts = 0;
        // Hitting is switched off for a frame so that the next row starts its clip from the
        // beginning instead of part-way through a cycle.
        animator.SetBool(BasicMiner::IS_HITTING, false);
        World.Step(0.05f);
        animator.SetFloat(BasicMiner::SPEED_MULTIPLIER, row.Multiplier);
        animator.SetBool(BasicMiner::IS_HITTING, true);
        // The run ends 0.01 s after the last expected impact. At multiplier 1 impacts fall at 0.5,
        // 1.5, 2.5 and 3.5 s of 3.51; at 2.5 a cycle takes 0.4 s, so the tenth falls at 3.8 s of
        // 3.81.
        World.Run(4.0f - 0.5f / row.Multiplier + 0.01f, 0.01f);
        EXPECT_EQ(row.Impacts, impacts);
    }
}

TEST(MiningPools, TheShippedContainersGiveEveryMiningTemplateOnePool) {
    Engine::CapturingLogSink log;
    StonePrefabs::Register();
    LanePrefabs::Register();
    BuffPrefabs::Register();
    Engine::Resources::SetRoot(std::filesystem::path(GLIMMET_SOURCE_DIR) / "assets");
    const std::vector<PoolSystem::PoolContainer> containers = PoolSystem::PoolContainer::LoadAll();
    Engine::Resources::ResetRoot();
    std::map<std::string, std::vector<std::string>> prefabsById;
    for (const PoolSystem::PoolContainer& container : containers) {
        for (const PoolSystem::PoolData& entry : container.PoolDataList) {
            prefabsById[entry.TemplateId].push_back(entry.Template);
        }
    }
    const std::map<std::string, std::string> expected = {
        {"lane", "Lane"}, {"stone", "Stone"}, {"end_stone", "EndStone"}, {"buff", "Buff"}, {"miner", "Miner"}};
    for (const auto& [id, prefab] : expected) {
        SCOPED_TRACE(id);
        // A list per id exposes both failures: an id with no pool compares as an empty list, and
        // one served by two pools has two entries.
        EXPECT_EQ(std::vector<std::string>{prefab}, prefabsById[id]) << "one pool per id";
        EXPECT_TRUE(PoolSystem::PoolTemplates::Has(prefab));
    }
    EXPECT_EQ(0u, log.Count(Engine::LogLevel::Error));
}

} // namespace
} // namespace Game::Entities
