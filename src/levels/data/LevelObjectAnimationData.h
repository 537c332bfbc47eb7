#pragma once

#include <tuple>
#include <vector>

#include "levels/data/TweenData.h"
#include "util/json/JsonFields.h"

namespace LevelSystem {

// The "LevelObjectAnimationPlayer" entry of a placed object: the steps of its animation, played at once after the
// load or, without autoPlay, when a trigger tells the player.
struct LevelObjectAnimationData {
    bool autoPlay = true;
    std::vector<TweenData> tweenDataList;

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        return std::tuple{Field("autoPlay", &LevelObjectAnimationData::autoPlay),
                          Field("tweenDataList", &LevelObjectAnimationData::tweenDataList)};
    }
    bool operator==(const LevelObjectAnimationData&) const = default;
};

} // namespace LevelSystem
