#pragma once

#include <string_view>

#include "engine/math/Vector.h"

namespace Engine {
class GameObject;
}

namespace Game::Entities {

class GridSlot;

// The slot template and its pool item type. The pool container entry is { "TemplateId": "grid_slot", "Template":
// "GridSlot" } (assets/Data/Pools/Grid.json).
namespace GridPrefabs {

constexpr std::string_view GRID_SLOT_PREFAB = "GridSlot";

// A slot's box: 1.2 square, 0.1 high with its top at the object's origin, so a slot is flush with the board and a
// dragged character keeps its height over slots and board alike.
constexpr Engine::Vector3 SLOT_SIZE{1.2f, 0.1f, 1.2f};
constexpr Engine::Vector3 SLOT_CENTER{0, -0.05f, 0};

// Adds the parts of a slot to object (inactive, being built): its injector, box collider on "Default", flat look and
// the GridSlot. A pooled slot is filled when its pool creates it; a lane slot (laneGrid) is a child of the lane's
// template, which no pool injects, so it is filled when it is first activated.
GridSlot& BuildGridSlot(Engine::GameObject& object, bool laneGrid = false);

// Registers the "GridSlot" prefab and GridSlot as its pool's item type. Idempotent.
void Register();

} // namespace GridPrefabs

} // namespace Game::Entities
