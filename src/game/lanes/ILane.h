#pragma once

#include <string>

namespace Engine {
class Transform;
}

namespace Game::Entities {

class IGridSlot;

// A path from its own slot towards the end stone; sends one miner at a time for the character on its slot.
class ILane {
public:
    virtual ~ILane() = default;

    virtual Engine::Transform& Transform() = 0;
    virtual const std::string& LaneId() const = 0;
    virtual void SetLaneId(std::string id) = 0;
    virtual IGridSlot& GetGridSlot() = 0;
    // A paused lane sends no miners until resumed; the one out finishes its trip.
    virtual bool IsPaused() const = 0;
    virtual void SetPaused(bool paused) = 0;
};

} // namespace Game::Entities
