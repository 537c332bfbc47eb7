/*
 * Assembles a slot object part by part, for the pooled prefab and for lane templates alike, and
 * registers the pooled kind under one name as both prefab and pool template.
 */
#include "game/grid/GridPrefabs.h"

#include <string>

#include "core/di/AutoInjector.h"
#include "core/pool/PoolTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Visual.h"
#include "engine/resources/Prefabs.h"
#include "game/grid/GridSlot.h"

namespace Game::Entities::GridPrefabs {

GridSlot& BuildGridSlot(Engine::GameObject& object, bool laneGrid) {
    using DependencyInjection::InjectMode;
    object.AddComponent<DependencyInjection::AutoInjector>(laneGrid ? InjectMode::Construct : InjectMode::Create);
    object.SetLayer(Engine::LayerMask::NameToLayer("Default"));
    auto& collider = object.AddComponent<Engine::BoxCollider>(SLOT_CENTER, SLOT_SIZE);
    const float depth = laneGrid ? GridSlot::LANE_SLOT_DEPTH : SLOT_SIZE.z;
    // The look is 0.06 high and lowered by 0.03, so its top lies at 0, level with the collider's.
    auto& look =
        object.AddComponent<Engine::Visual>(Engine::VisualShape::Box, Engine::Vector3{SLOT_SIZE.x, 0.06f, depth},
                                            GridSlot::ORDINARY_COLOR, Engine::Vector3{0, -0.03f, 0});
    auto& slot = object.AddComponent<GridSlot>();
    slot.SetCollider(&collider);
    slot.SetLook(&look);
    // Deepens the collider from 1.2 to 2 for a lane slot and replaces the ordinary tint; the look
    // already got its depth above.
    slot.SetLaneGrid(laneGrid);
    return slot;
}

void Register() {
    Engine::Prefabs::Register(std::string(GRID_SLOT_PREFAB), [](Engine::GameObject& root) { BuildGridSlot(root); });
    PoolSystem::PoolTemplates::Register<GridSlot>(std::string(GRID_SLOT_PREFAB));
}

} // namespace Game::Entities::GridPrefabs
