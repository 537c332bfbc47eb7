#pragma once

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {
class Component;
class Transform;
} // namespace Engine

namespace LevelSystem {

// Every object a level places: an id unique within the level (from the level asset) and a way to be placed from
// the level data under the level's root.
class ILevelObject {
public:
    virtual ~ILevelObject() = default;

    virtual const std::string& Uid() const = 0;
    virtual void SetUid(std::string uid) = 0;
    virtual Engine::Component& This() = 0;
    virtual void SetUniqueID(std::string uid) = 0;
    virtual void SetTransform(Engine::Vector3 position, Engine::Quaternion rotation, Engine::Vector3 scale,
                              Engine::Transform* parent) = 0;
};

} // namespace LevelSystem
