#pragma once

#include <vector>

#include "game/lanes/ILaneController.h"

namespace Game::Controllers {

// The level's lanes; it only keeps them for those who ask (the tutorial pauses and resumes them).
class LaneController final : public ILaneController {
public:
    const std::vector<Entities::ILane*>& Lanes() const override { return _lanes; }
    void Initialize(EventSystem::EventBus& eventBus, std::vector<Entities::ILane*> lanes) override {
        _eventBus = &eventBus;
        _lanes = std::move(lanes);
    }

private:
    EventSystem::EventBus* _eventBus = nullptr;
    std::vector<Entities::ILane*> _lanes; // the level's; valid until the next Initialize
};

} // namespace Game::Controllers
