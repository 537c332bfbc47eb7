/*
 * Builds the scene objects behind the road, rock and ground-pattern templates and registers them.
 * Each builder adds an injector, a level-object component and a coloured box to the root it is
 * given, and the road builder also hangs a pivot child below it. Register pairs a builder with the
 * component type its pool hands out, under one shared name, so the type named there must be one
 * that builder adds.
 */
#include "levels/objects/LevelObjectPrefabs.h"

#include <string>

#include "core/di/AutoInjector.h"
#include "core/pool/PoolTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector.h"
#include "engine/render/Visual.h"
#include "engine/resources/Prefabs.h"
#include "levels/objects/BasicLevelObject.h"
#include "levels/objects/PatternObject.h"
#include "levels/objects/Road.h"

namespace LevelSystem {

namespace {

// Sizes are of a unit object: the level data scales each one to its place (a road to its lane's length).
constexpr float GROUND_THICKNESS = 0.04f;
constexpr Engine::Vector3 GROUND_SIZE{1, GROUND_THICKNESS, 1};
// Half of 0.04 is 0.02, so the box reaches from y = -0.04 up to 0.
constexpr Engine::Vector3 GROUND_OFFSET{0, -GROUND_THICKNESS / 2, 0}; // top face at y = 0, where the lanes run
constexpr Engine::Color ROAD_COLOR{0.55f, 0.42f, 0.30f, 1};
constexpr Engine::Color PATTERN_COLOR{0.36f, 0.50f, 0.30f, 1};
constexpr Engine::Color ROCK_COLOR{0.47f, 0.45f, 0.43f, 1};

void BuildRoad(Engine::GameObject& root) {
    root.AddComponent<DependencyInjection::AutoInjector>();
    Road& road = root.AddComponent<Road>();
    root.AddComponent<Engine::Visual>(Engine::VisualShape::Box, GROUND_SIZE, ROAD_COLOR, GROUND_OFFSET);
    // A child rather than a stored point, so scaling the root moves it: on a road scaled to 12
    // along z it lies 6 from the centre.
    Engine::GameObject& endPivot =
        root.GetWorld().CreateGameObject(std::string(LevelObjectPrefabs::END_PIVOT), &root.GetTransform());
    endPivot.GetTransform().SetLocalPosition({0, 0, 0.5f}); // the far end of a unit strip centred on the origin
    road.SetEndPivot(&endPivot.GetTransform());
}

void BuildBasicObject(Engine::GameObject& root) {
    root.AddComponent<DependencyInjection::AutoInjector>();
    root.AddComponent<BasicLevelObject>();
    // A one-unit cube raised by half its height, so the rock stands on y = 0 instead of being sunk
    // to its middle.
    root.AddComponent<Engine::Visual>(Engine::VisualShape::Box, Engine::Vector3::One(), ROCK_COLOR,
                                      Engine::Vector3{0, 0.5f, 0});
}

void BuildPatternObject(Engine::GameObject& root) {
    root.AddComponent<DependencyInjection::AutoInjector>();
    root.AddComponent<PatternObject>();
    root.AddComponent<Engine::Visual>(Engine::VisualShape::Box, GROUND_SIZE, PATTERN_COLOR, GROUND_OFFSET);
}

} // namespace

void LevelObjectPrefabs::Register() {
    Engine::Prefabs::Register(std::string(ROAD), BuildRoad);
    PoolSystem::PoolTemplates::Register<Road>(std::string(ROAD));
    Engine::Prefabs::Register(std::string(BASIC_OBJECT), BuildBasicObject);
    PoolSystem::PoolTemplates::Register<BasicLevelObject>(std::string(BASIC_OBJECT));
    Engine::Prefabs::Register(std::string(PATTERN_OBJECT), BuildPatternObject);
    PoolSystem::PoolTemplates::Register<PatternObject>(std::string(PATTERN_OBJECT));
}

} // namespace LevelSystem
