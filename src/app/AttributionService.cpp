/*
 * Checks the attribution settings and writes one start line to the log, built from the names of
 * the environment and log level and a phrase for the token. GameAnalyticsService logs a fixed line
 * and keeps no state either.
 */
#include "app/AttributionService.h"

#include "engine/core/Log.h"

namespace Game::Services {

namespace {
const char* EnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* LogLevelName(AttributionLogLevel level) {
    switch (level) {
    case AttributionLogLevel::Verbose:
        return "verbose";
    case AttributionLogLevel::Info:
        return "info";
    case AttributionLogLevel::Warning:
        return "warning";
    case AttributionLogLevel::Error:
        return "error";
    }
    // Reached only by a value outside the enumerators, which then reads as the config's default
    // level.
    return "info";
}
} // namespace

// The length test comes first, so an empty token fails here; "abc123def456" passes, "Abc123def456"
// fails at its first letter.
bool AttributionService::IsWellFormedToken(std::string_view token) {
    if (token.size() != APP_TOKEN_LENGTH) {
        return false;
    }
    for (const char c : token) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

void AttributionService::Start(const AttributionConfig& config) {
    std::string token = "no app token";
    // An empty token is a normal setup and gives no warning.
    if (!config.appToken.empty()) {
        if (IsWellFormedToken(config.appToken)) {
            token = "app token set";
        } else {
            Engine::Log::Warning(BAD_TOKEN);
        }
    }
    Engine::Log::Info(std::string(STARTED) + "environment " + EnvironmentName(config.environment) + ", log level " +
                      LogLevelName(config.logLevel) + ", " + token);
}

void GameAnalyticsService::Initialize() {
    Engine::Log::Info(INITIALIZED);
}

} // namespace Game::Services
