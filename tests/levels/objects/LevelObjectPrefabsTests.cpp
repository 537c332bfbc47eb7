/*
 * Checks that the level prefabs spawn through their pools and that a placed road reports its far
 * end. The fixture points resource loading at the project's assets and registers the pool loader
 * and the prefabs before a test starts. Both tests build a pool manager from container data, one
 * read from JSON and one written inline, and SpawnFrom then fetches a typed pool by template id
 * and returns an instance.
 */
#include "levels/objects/LevelObjectPrefabs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../LevelTestObjects.h"
#include "core/pool/PoolContainer.h"
#include "engine/core/Log.h"
#include "engine/render/Visual.h"
#include "engine/resources/Resources.h"
#include "levels/objects/BasicLevelObject.h"
#include "levels/objects/PatternObject.h"
#include "levels/objects/Road.h"

namespace LevelSystem {
namespace {

class LevelObjectPrefabsTest : public ::testing::Test {
protected:
    LevelObjectPrefabsTest() {
        DependencyInjection::DependencyContainer::Instance().Clear();
        Engine::Resources::SetRoot(GLIMMET_SOURCE_DIR "/assets");
        PoolSystem::PoolContainer::RegisterLoader();
        LevelObjectPrefabs::Register();
    }
    // Runs before the members are destroyed, so the dependency container is emptied while World
    // and Log still exist.
    ~LevelObjectPrefabsTest() override {
        DependencyInjection::DependencyContainer::Instance().Clear();
        Engine::Resources::ResetRoot();
    }

    // Declared before World and so destroyed after it: messages logged while the world goes down
    // still have a sink.
    Engine::CapturingLogSink Log;
    Engine::World World;
};

// Spawns from the pool of the id and checks the instance is a T with a visual part.
template <typename T>
T* SpawnFrom(PoolSystem::PoolManager& pools, const char* templateId) {
    PoolSystem::IPool<T>* pool = pools.GetPool<T>(templateId);
    // A missing pool fails the test without stopping it, so callers get null and must check before
    // using the result.
    if (!pool) {
        ADD_FAILURE() << "no pool of the item type";
        return nullptr;
    }
    T* item = pool->Spawn();
    EXPECT_NE(nullptr, item);
    if (item) {
        EXPECT_NE(nullptr, item->template GetComponent<Engine::Visual>());
    }
    return item;
}

TEST_F(LevelObjectPrefabsTest, ThePoolContainerNamesThePrefabsWithTheirItemTypesAndTemplateIds) {
    const std::optional<PoolSystem::PoolContainer> container =
        Engine::Resources::Load<PoolSystem::PoolContainer>("Data/Pools/Level.json");
    ASSERT_TRUE(container);
    std::vector<std::string> prefabs;
    for (const PoolSystem::PoolData& entry : container->PoolDataList) {
        prefabs.push_back(entry.Template);
    }
    EXPECT_TRUE(Engine::Prefabs::CheckRegistered(prefabs, "Level.json"));

    PoolSystem::PoolManager& pools = Testing::MakePoolManager(World, {*container});
    ASSERT_TRUE(pools.IsInitialized());
    SpawnFrom<Road>(pools, "road");
    SpawnFrom<BasicLevelObject>(pools, "basic_object");
    SpawnFrom<PatternObject>(pools, "pattern_object");
    EXPECT_TRUE(Log.Entries().empty()) << "each instance found its pool by its own template id";
}

// The road is placed at z = 12 with a z scale of 22, and its pivot must be at 12 + 22 / 2 = 23,
// half the scaled length ahead. With no rotation, x stays at -0.8.
TEST_F(LevelObjectPrefabsTest, ARoadsEndPivotLiesAtTheFarEndOfItsPlacedStrip) {
    PoolSystem::PoolManager& pools =
        Testing::MakePoolManager(World, {PoolSystem::PoolContainer{{{"road", std::string(LevelObjectPrefabs::ROAD)}}}});
    Road* road = SpawnFrom<Road>(pools, "road");
    ASSERT_NE(nullptr, road);
    Engine::GameObject& root = World.CreateGameObject("1");
    road->SetTransform({-0.8f, 0, 12}, Engine::Quaternion::Identity(), {1.3f, 1, 22}, &root.GetTransform());
    ASSERT_NE(nullptr, road->EndPivot());
    const Engine::Vector3 end = road->EndPivot()->Position();
    EXPECT_NEAR(-0.8f, end.x, 1e-5f);
    EXPECT_NEAR(23.0f, end.z, 1e-5f);
}

} // namespace
} // namespace LevelSystem
