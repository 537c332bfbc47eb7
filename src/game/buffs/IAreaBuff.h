#pragma once

#include <string>

#include "data/records/AreaBuffStateContainer.h"

namespace Game::Entities {

// A patch on a lane that raises one stat of every character once the stones on it are gone.
class IAreaBuff {
public:
    virtual ~IAreaBuff() = default;

    virtual const std::string& ID() const = 0;
    virtual void SetID(std::string id) = 0;
    virtual const Game::Scripts::Core::Models::AreaBuffInfo& AreaBuffInfo() const = 0;
    virtual void CreateAreaBuffStats() = 0;
    // Takes a saved state in place of the level's data; the buff shows it once its data is applied (OnDataApplied).
    virtual void SetAreaBuffStats(const Game::Scripts::Core::Models::AreaBuffInfo& info) = 0;
};

} // namespace Game::Entities
