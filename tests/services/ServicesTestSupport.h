#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/events/EventBus.h"
#include "core/events/Events.h"
#include "data/PrefsManager.h"
#include "data/player/PlayerData.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/InMemoryPreferences.h"
#include "services/analytics/AnalyticsEvent.h"

namespace ServicesTests {

// A service as the game sees it: player data over an empty in-memory store, the event bus and a world to step, with
// the log captured. Frames of 0.25 s add up exactly, so timed rules can be checked to the frame.
class ServiceTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 0.25f;

    ServiceTest() {
        Engine::Preferences::SetCurrent(&Store);
        PlayerDataSystem::PrefsManager::ClearRegistry();
        PlayerData.Init();
    }
    ~ServiceTest() override {
        PlayerDataSystem::PrefsManager::ClearRegistry();
        Engine::Preferences::SetCurrent(nullptr);
    }

    // Steps frames of FRAME seconds of real time until seconds have passed.
    void Play(float seconds) {
        for (float left = seconds; left > 0; left -= FRAME) {
            World.Step(FRAME);
        }
    }

    Engine::CapturingLogSink Log; // first, so it outlives what logs as it goes
    Engine::InMemoryPreferences Store;
    Game::Scripts::Core::Models::PlayerData PlayerData;
    EventSystem::EventBus Bus;
    Engine::World World;
};

// An analytics sink that writes each event's name into a shared trace, so the order of analytics events can be
// checked against game events and callbacks.
class TraceSink final : public AnalyticSystem::IAnalyticsEventSink {
public:
    explicit TraceSink(std::vector<std::string>& trace) : _trace(trace) {}
    void Write(AnalyticSystem::AnalyticsEvent event) override {
        _trace.push_back("analytics " + event.Name);
        Events.push_back(std::move(event));
    }
    std::vector<AnalyticSystem::AnalyticsEvent> Events;

private:
    std::vector<std::string>& _trace;
};

inline AnalyticSystem::AnalyticsParameter Int32(const char* name, int32_t value) {
    return {name, value};
}
inline AnalyticSystem::AnalyticsParameter Int64(const char* name, int64_t value) {
    return {name, value};
}
inline AnalyticSystem::AnalyticsParameter Text(const char* name, std::string value) {
    return {name, std::move(value)};
}

} // namespace ServicesTests

namespace AnalyticSystem {
// Readable failures: "merge(level: int64 2)".
inline void PrintTo(const AnalyticsEvent& event, std::ostream* out) {
    *out << event.Name << "(";
    for (size_t i = 0; i < event.Parameters.size(); ++i) {
        const AnalyticsParameter& parameter = event.Parameters[i];
        *out << (i ? ", " : "") << parameter.Name << ": ";
        std::visit(
            [out](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, int32_t>) {
                    *out << "int32 " << value;
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    *out << "int64 " << value;
                } else {
                    *out << "\"" << value << "\"";
                }
            },
            parameter.Value);
    }
    *out << ")";
}
} // namespace AnalyticSystem
