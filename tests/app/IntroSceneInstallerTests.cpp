// The intro scene's pieces that stand alone: the level order and the attribution stand-in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AttributionService.h"
#include "app/IntroSceneInstaller.h"
#include "engine/core/Log.h"
#include "levels/data/LevelData.h"

namespace Game::Installers {
namespace {

LevelSystem::LevelData LevelWithId(std::string id) {
    LevelSystem::LevelData level;
    level.id = std::move(id);
    return level;
}

TEST(LevelOrder, PiecesBetweenCommasPickTheFirstLevelWithThatIdExactly) {
    // A second asset with a taken id is never picked.
    const std::vector<LevelSystem::LevelData> assets{LevelWithId("1"), LevelWithId("2"), LevelWithId("3"),
                                                     LevelWithId("3")};
    const App::LevelDataList all{&assets[0], &assets[1], &assets[2], &assets[3]};
    struct Case {
        const char* order;
        std::vector<const LevelSystem::LevelData*> expected;
    };
    const Case CASES[] = {
        {"3,1,3", {&assets[2], &assets[0], &assets[2]}},
        {"1, 2", {&assets[0]}}, // " 2" names no level
        {",1,,2,", {&assets[0], &assets[1]}},
        {"", {}},
        {"4,5", {}},
    };
    for (const Case& row : CASES) {
        SCOPED_TRACE(row.order);
        EXPECT_EQ(row.expected, IntroSceneInstaller::OrderLevels(row.order, all));
    }
}

TEST(AttributionStandIn, ReportsHowItStartedWithoutEverLoggingTheToken) {
    struct Case {
        const char* token;
        bool wellFormed;
    };
    const Case CASES[] = {{"abc123def456", true},
                          {"ABC123DEF456", false},
                          {"abc123", false},
                          {"abc123def4567", false},
                          {"abc-23def456", false}};
    for (const Case& row : CASES) {
        SCOPED_TRACE(row.token);
        EXPECT_EQ(row.wellFormed, Services::AttributionService::IsWellFormedToken(row.token));
        Engine::CapturingLogSink log;
        Services::AttributionService::Start(
            {row.token, Services::AttributionEnvironment::Production, Services::AttributionLogLevel::Verbose});
        EXPECT_FALSE(log.ContainsSubstring(row.token));
        EXPECT_TRUE(log.ContainsSubstring("environment production, log level verbose"));
        EXPECT_EQ(row.wellFormed ? 0u : 1u, log.Count(Engine::LogLevel::Warning));
    }
}

} // namespace
} // namespace Game::Installers
