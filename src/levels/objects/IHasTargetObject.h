#pragma once

#include <string>
#include <vector>

namespace LevelSystem {

class ILevelObject;

// A level object that refers to other objects of its level by their unique ids; the loader resolves the ids once
// every object is built.
class IHasTargetObject {
public:
    virtual ~IHasTargetObject() = default;
    virtual std::vector<ILevelObject*> TargetObjects() const = 0;
    virtual void SetTargetObjects(const std::vector<ILevelObject*>& targets) = 0;
    virtual std::vector<std::string> TargetObjectIds() const = 0;
    virtual void SetTargetObjectIds(std::vector<std::string> ids) = 0;
};

} // namespace LevelSystem
