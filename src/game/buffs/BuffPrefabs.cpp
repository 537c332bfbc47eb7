/*
 * Assembles the area buff prefab and registers it for pooling. The root carries the trigger and
 * the buff logic, and a child holds everything visible, so hiding that child leaves the buff
 * itself active and listening.
 */
#include "game/buffs/BuffPrefabs.h"

#include <array>

#include "core/di/AutoInjector.h"
#include "core/pool/PoolTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Visual.h"
#include "engine/resources/Prefabs.h"
#include "game/buffs/Buff.h"
#include "game/buffs/BuffMaterial.h"

namespace Game::Entities {

namespace {

struct Marker {
    const char* Name;
    const char* Label;
    unsigned Colour;
};

// Index = effect type.
constexpr std::array<Marker, 3> MARKERS = {
    {{"MovementSpeed", "SPEED", 0x4aa3ff}, {"DiggingSpeed", "DIG", 0xff8a3d}, {"Income", "INCOME", 0x5fd36b}}};

void BuildBuff(Engine::GameObject& root) {
    root.AddComponent<DependencyInjection::AutoInjector>();
    auto& trigger = root.AddComponent<Engine::BoxCollider>(Engine::Vector3{}, Engine::Vector3::One());
    trigger.SetTrigger(true);
    auto& buff = root.AddComponent<Buff>(Buff::TEMPLATE_ID);
    buff.collider = &trigger;

    Engine::World& world = root.GetWorld();
    Engine::GameObject& visual = world.CreateGameObject("Visual", &root.GetTransform());
    buff.visual = &visual;
    // The order of MARKERS becomes the index in both buffTypes and materials, so it has to follow
    // the effect type values: type 1 shows "DIG".
    for (const Marker& kind : MARKERS) {
        // Markers start inactive; the buff switches on the one that matches its type when its data
        // is applied.
        Engine::GameObject& marker = world.CreateGameObject(kind.Name, &visual.GetTransform(), false);
        // The offset of 0.01 is half the box's height of 0.02, which lifts a centred box to rest
        // on the ground.
        auto& patch = marker.AddComponent<Engine::Visual>(Engine::VisualShape::Box, Engine::Vector3{1, 0.02f, 1},
                                                          Engine::Color::FromHex(kind.Colour, 0.8f),
                                                          Engine::Vector3{0, 0.01f, 0});
        patch.Label = kind.Label;
        buff.buffTypes.emplace_back(&marker);
        buff.materials.emplace_back(&marker.AddComponent<BuffMaterial>());
    }
}

} // namespace

void BuffPrefabs::Register() {
    // The pool template refers to the prefab by this same key.
    Engine::Prefabs::Register(BUFF_PREFAB, BuildBuff);
    PoolSystem::PoolTemplates::Register<Buff>(BUFF_PREFAB);
}

} // namespace Game::Entities
