#pragma once

#include <string>
#include <string_view>

namespace Game::Services {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Info, Warning, Error };

// How the attribution service is started: the app's token (twelve lower-case letters and digits, one per phone
// platform, a build setting), the environment and how much it logs.
struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
};

// The local stand-in for the install-attribution service: it reports nothing anywhere and only says, once, that it
// started and how. The token is a credential of the build: its value is never logged, only whether one was given
// and whether it has the form a token has.
class AttributionService {
public:
    static constexpr size_t APP_TOKEN_LENGTH = 12;
    static constexpr std::string_view STARTED = "Attribution service started: ";
    static constexpr std::string_view BAD_TOKEN =
        "Attribution service: the app token is not twelve lower-case letters and digits; attribution runs without it";

    static bool IsWellFormedToken(std::string_view token);
    static void Start(const AttributionConfig& config);
};

// The local stand-in for the game-analytics service: starting it is all the game does with it.
class GameAnalyticsService {
public:
    static constexpr std::string_view INITIALIZED = "Game analytics service initialized";
    static void Initialize();
};

} // namespace Game::Services
