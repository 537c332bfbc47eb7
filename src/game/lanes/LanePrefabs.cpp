/*
 * Builds the object trees of lanes and miners in code and registers them. Register ties each
 * builder to a prefab name and each name to the component type its pool hands out. The builders
 * also wire the references that Lane and Miner read at run time, such as slot, spawn point,
 * animator, bodies and bag. Miners share one animator controller, whose parameters Miner sets as
 * it walks and digs.
 */
#include "game/lanes/LanePrefabs.h"

#include <string>

#include "core/di/AutoInjector.h"
#include "core/pool/PoolTemplates.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/render/Visual.h"
#include "engine/resources/Prefabs.h"
#include "game/characters/CharacterBody.h"
#include "game/characters/CharacterPrefabs.h"
#include "game/grid/GridPrefabs.h"
#include "game/grid/GridSlot.h"
#include "game/lanes/BasicMiner.h"
#include "game/lanes/Lane.h"
#include "game/lanes/MinerAttackListener.h"
#include "game/lanes/MinerBag.h"

namespace Game::Entities {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector3;

constexpr unsigned COIN_COLOUR = 0xffd34a;
constexpr unsigned BAG_COLOUR = 0xa47a4a;

GameObject& Child(GameObject& parent, std::string name) {
    return parent.GetWorld().CreateGameObject(std::move(name), &parent.GetTransform());
}

void BuildLane(GameObject& root) {
    root.AddComponent<DependencyInjection::AutoInjector>();
    auto& lane = root.AddComponent<Lane>(Lane::TEMPLATE_ID);
    GameObject& slotObject = Child(root, "LaneSlot");
    // Launch checks look for a character on this slot only, and without it GetGridSlot throws.
    lane.SetGridSlot(&GridPrefabs::BuildGridSlot(slotObject, true));
    GameObject& spawnPoint = Child(root, "SpawnPoint");
    // Offset in the lane's own space: for an unrotated, unscaled lane at z = 5 the point lies at z
    // = 6.
    spawnPoint.GetTransform().SetLocalPosition({0, 0, 1});
    lane.characterSpawnPoint = &spawnPoint.GetTransform();

    GameObject& coinObject = Child(root, "CoinParticle");
    coinObject.GetTransform().SetLocalPosition({0, 0.8f, 0.6f});
    auto& coins = coinObject.AddComponent<Engine::ParticleEffect>(0.6f);
    Engine::ParticleLook look;
    look.StartColor = Color::FromHex(COIN_COLOUR);
    look.EndColor = Color::FromHex(COIN_COLOUR, 0);
    look.Size = 0.14f;
    look.Count = 14;
    look.Spread = 1.8f;
    look.Gravity = 4;
    coins.SetLook(look);
    lane.coinParticle = &coins;
}

void BuildMiner(GameObject& root) {
    root.AddComponent<DependencyInjection::AutoInjector>();
    auto& miner = root.AddComponent<BasicMiner>(BasicMiner::TEMPLATE_ID);
    // Miner turns this child round for the walk home, not the root, so the root's forward, along
    // which it looks for stones, stays the same.
    GameObject& visual = Child(root, "Visual");
    miner.minerVisual = &visual.GetTransform();

    GameObject& model = Child(visual, "Model");
    auto& animator = model.AddComponent<Engine::Animator>(LanePrefabs::MinerAnimatorController());
    miner.animator = &animator;
    // Ties the animated model to its miner, so that the hit clip's event can lead to a strike.
    model.AddComponent<MinerAttackListener>().miner = &miner;

    // Miner::ShowBody picks entry level - 1, so bodies must be added from level 1 upwards: a level
    // 3 character gets entry 2, Body3.
    for (int level = 1; level <= CharacterPrefabs::BODY_COUNT; ++level) {
        GameObject& body = Child(model, "Body" + std::to_string(level));
        body.AddComponent<Engine::Visual>(Engine::VisualShape::Capsule, Vector3{0.45f, 0.9f, 0.45f},
                                          CharacterPrefabs::BodyColor(level), Vector3{0, 0.45f, 0});
        miner.characterBodies.emplace_back(&body.AddComponent<CharacterBody>());
    }
    GameObject& pick = Child(model, "Pick");
    pick.AddComponent<Engine::Visual>(Engine::VisualShape::Box, Vector3{0.06f, 0.06f, 0.5f}, Color::FromHex(0x8f9aa6),
                                      Vector3{0.3f, 0.6f, 0.2f});

    GameObject& bagObject = Child(model, "Bag");
    bagObject.GetTransform().SetLocalPosition({0, 0.55f, -0.3f});
    auto& bag = bagObject.AddComponent<MinerBag>();
    // Starts at the empty size, matching the empty weight Miner::Initialize sets for each trip.
    bag.look =
        &bagObject.AddComponent<Engine::Visual>(Engine::VisualShape::Sphere, bag.emptySize, Color::FromHex(BAG_COLOUR));
    miner.bag = &bag;
}

} // namespace

std::shared_ptr<const Engine::AnimatorController> LanePrefabs::MinerAnimatorController() {
    // Made on the first call and then shared, so it is const: a change would reach every miner.
    static const std::shared_ptr<const Engine::AnimatorController> controller = [] {
        auto made = std::make_shared<Engine::AnimatorController>("Miner");
        Engine::AnimationClip hit("Hit", HIT_CLIP_SECONDS);
        // The impact time is a fraction of the clip: 0.5 of 1 s strikes after 0.5 s at speed
        // multiplier 1 and after 0.25 s at 2.
        hit.AddEvent(MinerAttackListener::HIT_EVENT, HIT_IMPACT_TIME);
        // The three transitions exclude each other and cover every pair of bools: hitting wins
        // over walking, and Idle needs both off. Only Hit takes the speed multiplier, so digging
        // speed leaves the walk untouched.
        made->AddBool(BasicMiner::IS_WALKING)
            .AddBool(BasicMiner::IS_HITTING)
            .AddFloat(BasicMiner::SPEED_MULTIPLIER, 1)
            .AddState("Idle", Engine::AnimationClip("Idle", 1.5f))
            .AddState("Walk", Engine::AnimationClip("Walk", 0.6f))
            .AddState("Hit", hit, BasicMiner::SPEED_MULTIPLIER)
            .AddAnyStateTransition("Hit", {Engine::AnimatorCondition::When(BasicMiner::IS_HITTING)})
            .AddAnyStateTransition("Walk", {Engine::AnimatorCondition::When(BasicMiner::IS_WALKING),
                                            Engine::AnimatorCondition::WhenNot(BasicMiner::IS_HITTING)})
            .AddAnyStateTransition("Idle", {Engine::AnimatorCondition::WhenNot(BasicMiner::IS_WALKING),
                                            Engine::AnimatorCondition::WhenNot(BasicMiner::IS_HITTING)});
        return std::shared_ptr<const Engine::AnimatorController>(std::move(made));
    }();
    return controller;
}

void LanePrefabs::Register() {
    Engine::Prefabs::Register(LANE_PREFAB, BuildLane);
    Engine::Prefabs::Register(MINER_PREFAB, BuildMiner);
    PoolSystem::PoolTemplates::Register<Lane>(LANE_PREFAB);
    PoolSystem::PoolTemplates::Register<BasicMiner>(MINER_PREFAB);
}

} // namespace Game::Entities
