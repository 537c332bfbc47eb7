#pragma once

#include <cstdint>
#include <memory>

#include "ui/navigation/ViewParams.h"
#include "ui/navigation/ViewTypes.h"

namespace Game::UI {

// Opens the level-end panel: whether the level was won, and the reward the level controller worked out (kept for
// the panel's callers; the panel's button pays nothing).
//     Quill::Navigation::Navigation::Panel()->Change(std::make_shared<LevelEndParams>(isSuccess, rewardAmount));
class LevelEndParams final : public Quill::Navigation::ViewParams {
public:
    LevelEndParams(bool isSuccess, int32_t rewardAmount)
        : ViewParams(Quill::Navigation::ViewTypes::LevelEndPanel), _isSuccess(isSuccess), _rewardAmount(rewardAmount) {}
    LevelEndParams(bool isSuccess, int32_t rewardAmount,
                   std::shared_ptr<Quill::Navigation::ViewAnimation> viewAnimation)
        : ViewParams(Quill::Navigation::ViewTypes::LevelEndPanel, std::move(viewAnimation)), _isSuccess(isSuccess),
          _rewardAmount(rewardAmount) {}

    bool IsSuccess() const { return _isSuccess; }
    int32_t RewardAmount() const { return _rewardAmount; }

private:
    bool _isSuccess;
    int32_t _rewardAmount;
};

} // namespace Game::UI
