/*
 * Drives pooled objects through hand-out and return, using a real pool manager and three prefabs.
 * Each pooled component carries a template id of its own and finds its pool by that id, not by the
 * key it was spawned under. The particle tests step the world in 0.1 s frames, because there the
 * return comes from the effect ending and not from a call.
 */
#include <string>
#include <vector>

#include "PoolTestSupport.h"
#include "core/pool/BasicPoolObject.h"
#include "core/pool/Pool.h"
#include "core/pool/PoolManager.h"
#include "core/pool/PooledParticleObject.h"
#include "engine/effects/ParticleEffect.h"

namespace PoolSystem {
namespace {

using DependencyInjection::AutoInjector;
using DependencyInjection::DependencyContainer;

class PooledObjectTest : public Testing::PoolTest {
protected:
    PooledObjectTest() {
        Engine::Prefabs::Register("ObjectTests.Icon", [](Engine::GameObject& root) {
            root.AddComponent<AutoInjector>();
            root.AddComponent<BasicPoolObject>("coin");
        });
        // Listed with the manager as "stray" while its component asks for "no such pool", so
        // spawning works but the lookup of its own pool fails.
        Engine::Prefabs::Register("ObjectTests.Stray", [](Engine::GameObject& root) {
            root.AddComponent<AutoInjector>();
            root.AddComponent<BasicPoolObject>("no such pool");
        });
        Engine::Prefabs::Register("ObjectTests.Spark", [](Engine::GameObject& root) {
            root.AddComponent<AutoInjector>();
            // At 0.15 s the burst outlives one 0.1 s step and ends within the second, which lets a
            // test see both sides.
            root.AddComponent<Engine::ParticleEffect>(0.15f);
            root.AddComponent<PooledParticleObject>("spark");
        });
        PoolTemplates::Register<BasicPoolObject>("ObjectTests.Icon");
        PoolTemplates::Register<BasicPoolObject>("ObjectTests.Stray");
        PoolTemplates::Register<PooledParticleObject>("ObjectTests.Spark");

        // Created inactive, so the manager is complete and registered as IPoolManager before
        // activation starts anything that may resolve it.
        Engine::GameObject& object = World.CreateGameObject("PoolManager", nullptr, false);
        Manager = &object.AddComponent<PoolManager>(std::vector<PoolContainer>{
            {{{"coin", "ObjectTests.Icon"}, {"stray", "ObjectTests.Stray"}, {"spark", "ObjectTests.Spark"}}}});
        DependencyContainer::Instance().Register<IPoolManager>(*Manager);
        object.SetActive(true);
    }

    PoolManager* Manager;
};

TEST_F(PooledObjectTest, HandOutFindsThePoolByTheObjectsTemplateId) {
    IPool<BasicPoolObject>* coins = Manager->GetPool<BasicPoolObject>("coin");
    BasicPoolObject* coin = coins->Spawn();
    EXPECT_EQ(coins, coin->GetPool());
    EXPECT_EQ(coin, &coin->GetPooledComponent());
    coin->Recycle();
    EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
    // The reserve gives back the same instance, which also puts it out again for the second way of
    // returning it, the free Recycle function.
    EXPECT_EQ(coin, coins->Spawn());
    Recycle<BasicPoolObject>(*coin);
    EXPECT_FALSE(coin->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(PooledObjectTest, AnObjectWhoseTemplateIdHasNoPoolHasNone) {
    BasicPoolObject* stray = Manager->GetPool<BasicPoolObject>("stray")->Spawn();
    EXPECT_EQ(Log.Messages(Engine::LogLevel::Error),
              std::vector<std::string>{"There is not a valid pool with TemplateId: no such pool!"});
    // The failed lookup is logged at hand-out; Recycle then logs a line of its own and leaves the
    // object active.
    EXPECT_EQ(nullptr, stray->GetPool());
    stray->Recycle();
    EXPECT_TRUE(Log.Contains("'ObjectTests.Stray' cannot be recycled: it has no pool (TemplateId: no such pool)"));
    EXPECT_TRUE(stray->GetGameObject().ActiveSelf());
}

TEST_F(PooledObjectTest, AParticleObjectGoesBackOnceItsEffectHasPlayedAndStopped) {
    IPool<PooledParticleObject>* sparks = Manager->GetPool<PooledParticleObject>("spark");
    PooledParticleObject* spark = sparks->Spawn();
    Engine::ParticleEffect* effect = spark->GetComponent<Engine::ParticleEffect>();
    World.Step(0.1f);
    EXPECT_TRUE(spark->GetGameObject().ActiveSelf()) << "not started yet is not stopped";
    effect->Play();
    World.Step(0.1f);
    EXPECT_TRUE(spark->GetGameObject().ActiveSelf()) << "0.1 s into a 0.15 s burst";
    World.Step(0.1f);
    EXPECT_FALSE(spark->GetGameObject().ActiveSelf()) << "the burst ended this frame";

    EXPECT_EQ(spark, sparks->Spawn()) << "back in reserve";
    // The effect is stopped here, as it was when the object went back. Had the earlier play not
    // been forgotten, this step would recycle the object at once.
    World.Step(0.1f);
    EXPECT_TRUE(spark->GetGameObject().ActiveSelf()) << "a new hand-out waits for the effect to play again";
}

// The id "spark" does have a pool, but this object was built by hand and not spawned from it. Its
// 0.05 s effect ends inside the first step, and the second step gives a late return or log line a
// chance to show.
TEST_F(PooledObjectTest, AParticleObjectWithoutAPoolStaysOut) {
    Engine::GameObject& loose = World.CreateGameObject("loose", nullptr, false);
    Engine::ParticleEffect& effect = loose.AddComponent<Engine::ParticleEffect>(0.05f);
    loose.AddComponent<PooledParticleObject>("spark");
    loose.SetActive(true);
    effect.Play();
    World.Step(0.1f);
    World.Step(0.1f);
    EXPECT_TRUE(loose.ActiveSelf());
    EXPECT_TRUE(Log.Entries().empty());
}

} // namespace
} // namespace PoolSystem
