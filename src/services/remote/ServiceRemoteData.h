#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "services/remote/EditableRemoteValues.h"

namespace RemoteConfig {
class MainThreadQueue;
class RemoteConfigService;
template <typename T>
class ServiceTask;
} // namespace RemoteConfig

namespace Game::Scripts::Core {

// The remote values from the remote-configuration service. Initialize registers the defaults, sets the fetch
// settings, fetches and activates, and copies the values into the properties; each of those waits resumes on the main
// thread through the main-thread queue, so the values are ready a few pumps (frames) later, when onReady is called.
//
// A remote value that does not convert to its property's type logs one warning naming the key and keeps the default;
// a fetch that fails (a missing or broken file) logs one warning naming the file, and the defaults stay. The debug
// options' live edits go through the setters; a fetch still running when one is made overwrites it when it completes.
class ServiceRemoteData final : public EditableRemoteValues {
public:
    static constexpr int FETCH_TIMEOUT_MS = 10000;
    static constexpr int MINIMUM_FETCH_INTERVAL_MS = 0;

    // service: the remote-configuration service (its default instance when none); queue: where the waits resume
    // (the main queue when none). Both must outlive this object.
    explicit ServiceRemoteData(RemoteConfig::RemoteConfigService* service = nullptr,
                               RemoteConfig::MainThreadQueue* queue = nullptr);
    ~ServiceRemoteData() override;
    ServiceRemoteData(const ServiceRemoteData&) = delete;
    ServiceRemoteData& operator=(const ServiceRemoteData&) = delete;

    // Once; a second call returns at once without calling its onReady.
    void Initialize(std::function<void()> onReady) override;

private:
    struct Flow; // the state the waits of one Initialize share

    bool GetBool(std::string_view key, bool fallback) const;
    int32_t GetInt(std::string_view key, int32_t fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    void OnFetchStepDone(Flow& flow, const RemoteConfig::ServiceTask<RemoteConfig::ServiceTask<bool>>& step);
    void ReadValues();

    RemoteConfig::RemoteConfigService* _service;
    RemoteConfig::MainThreadQueue* _queue;
    RemoteConfig::RemoteConfigService* _frc = nullptr; // the service, kept by Initialize
    bool _initialized = false;
    std::shared_ptr<char> _lifetime; // posted continuations hold it weakly and do nothing once this object is gone
};

} // namespace Game::Scripts::Core
