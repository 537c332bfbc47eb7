#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "data/interfaces/IObservableModel.h"
#include "util/json/JsonFields.h"

// The counters of the level in progress for the level summary event, stored after every change so they survive a
// restart in the middle of a level.
struct LevelAnalyticsData : PlayerDataSystem::Interfaces::IObservableModel {
    int32_t level = 0;
    int32_t brokenGlimmetsAmount = 0;
    int32_t collectedGemCount = 0;
    int32_t spawnCount = 0;
    int32_t movementSpeedUpgradeCount = 0;
    int32_t diggingSpeedUpgradeCount = 0;
    int32_t incomeUpgradeCount = 0;
    int32_t upgradeButtonPressCount = 0;
    int32_t coinAmount = 0;
    int32_t gemAmount = 0;
    int32_t mergeCount = 0;
    std::optional<std::string> levelStartedAt; // local time "yyyy-MM-dd HH:mm:ss"; none until the level starts

    static constexpr auto JsonFields() {
        using Nobbin::Utilities::Json::Field;
        using D = LevelAnalyticsData;
        return std::tuple{Field("level", &D::level),
                          Field("brokenGlimmetsAmount", &D::brokenGlimmetsAmount),
                          Field("collectedGemCount", &D::collectedGemCount),
                          Field("spawnCount", &D::spawnCount),
                          Field("movementSpeedUpgradeCount", &D::movementSpeedUpgradeCount),
                          Field("diggingSpeedUpgradeCount", &D::diggingSpeedUpgradeCount),
                          Field("incomeUpgradeCount", &D::incomeUpgradeCount),
                          Field("upgradeButtonPressCount", &D::upgradeButtonPressCount),
                          Field("coinAmount", &D::coinAmount),
                          Field("gemAmount", &D::gemAmount),
                          Field("mergeCount", &D::mergeCount),
                          Field("levelStartedAt", &D::levelStartedAt)};
    }
};
