#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace AnalyticSystem {

// One parameter of an analytics event, with the value type the service takes it as: a 32-bit integer, a 64-bit
// integer or a text.
struct AnalyticsParameter {
    std::string Name;
    std::variant<int32_t, int64_t, std::string> Value;
    bool operator==(const AnalyticsParameter&) const = default;
};

// One event as a service-specific manager hands it to its sink: the event name and its parameters in order.
struct AnalyticsEvent {
    std::string Name;
    std::vector<AnalyticsParameter> Parameters;
    bool operator==(const AnalyticsEvent&) const = default;
};

// Where a service-specific manager's events go. Sinks are owned by whoever created them and outlive the managers
// that write to them. Write is called on the main thread and must not block a frame.
class IAnalyticsEventSink {
public:
    virtual ~IAnalyticsEventSink() = default;
    virtual void Write(AnalyticsEvent event) = 0;
};

// Keeps every event for tests to read.
class CapturingAnalyticsSink final : public IAnalyticsEventSink {
public:
    void Write(AnalyticsEvent event) override { _events.push_back(std::move(event)); }
    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    void Clear() { _events.clear(); }

private:
    std::vector<AnalyticsEvent> _events;
};

} // namespace AnalyticSystem
