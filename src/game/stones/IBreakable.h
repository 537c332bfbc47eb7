#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "data/records/BreakableStateContainer.h"

namespace Engine {
class Transform;
}

namespace Game::Entities {

class EndStone;
class StoneChangeLog;

// A stone or the end stone.
class IBreakable {
public:
    virtual ~IBreakable() = default;

    virtual void SetHealth(float) {} // no kind gives it behaviour
    virtual Engine::Transform& Transform() = 0;
    virtual const Game::Scripts::Core::Models::BreakableInfo& BreakableInfo() const = 0;
    virtual const std::string& StoneId() const = 0;
    virtual void SetStoneId(std::string id) = 0;
    virtual void CreateStoneStats() = 0;
    // Takes a saved state in place of fresh stats; the stone shows it once its data is applied (OnDataApplied).
    virtual void SetStoneStats(const Game::Scripts::Core::Models::BreakableInfo& info) = 0;
    // Why a saved state holds a value this breakable cannot have (what was expected, naming the stone and the value
    // found), or none when it can be applied. Kinds without stats of their own accept every state.
    virtual std::optional<std::string> FindStateFault(const Game::Scripts::Core::Models::BreakableInfo&) const {
        return std::nullopt;
    }
    // From now on marks place in log whenever its BreakableInfo is written (and no longer marks any earlier log).
    // False when it does not: the default, for kinds that do not report their changes, whose owner reads them at
    // every save instead.
    virtual bool ReportChangesTo(std::shared_ptr<StoneChangeLog> log, size_t place) {
        (void)log;
        (void)place;
        return false;
    }
    // The end stone itself; none for every other kind (the loader keeps the level's end stone).
    virtual EndStone* AsEndStone() { return nullptr; }
};

} // namespace Game::Entities
