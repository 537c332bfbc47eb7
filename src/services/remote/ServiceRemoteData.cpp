/*
 * Loads the remote values once at start and copies them into the inherited fields. Initialize
 * chains the steps: set defaults, apply settings, fetch, activate, then OnFetchStepDone reports
 * the outcome, reads the values where that is possible and calls the callback. The waits resume
 * through the queue, apart from the activation, which starts where the fetch ends. A shared Flow
 * keeps the callback and the fetch task alive between steps, and a weak reference to _lifetime
 * tells a late step that the object is gone.
 */
#include "services/remote/ServiceRemoteData.h"

#include <ctime>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "services/remote/DefaultRemoteData.h"
#include "services/remote/MainThreadQueue.h"
#include "services/remote/RemoteConfigService.h"
#include "services/remote/ServiceTask.h"

namespace Game::Scripts::Core {

namespace {

using RemoteConfig::ServiceTask;
using RemoteConfig::TaskStatus;

// "yyyy-MM-dd HH:mm:ss" in local time, or "never".
std::string FetchTimeText(const std::optional<std::chrono::system_clock::time_point>& time) {
    if (!time) {
        return "never";
    }
    const std::time_t seconds = std::chrono::system_clock::to_time_t(*time);
    // localtime_r fills this caller-owned struct, where localtime would use storage shared between
    // threads.
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    // The format yields 19 characters for a four-digit year, well within the buffer; the returned
    // length leaves out the terminator.
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

void WarnUnconverted(std::string_view key, const std::string& text, std::string_view expected,
                     const std::string& fallback) {
    Engine::Log::Warning("Remote value \"" + std::string(key) + "\" is \"" + text + "\", not " + std::string(expected) +
                         "; keeping " + fallback);
}

} // namespace

// What the waits of one Initialize share: the callback to call at the end and the fetch, whose error the end reports.
struct ServiceRemoteData::Flow {
    std::function<void()> OnReady;
    ServiceTask<RemoteConfig::Done> Fetch;
};

// A null queue becomes the process's queue at once, while a null service is resolved only in
// Initialize. The char behind _lifetime carries no data: this object holds the only strong
// reference, so its destruction expires the weak copies.
ServiceRemoteData::ServiceRemoteData(RemoteConfig::RemoteConfigService* service, RemoteConfig::MainThreadQueue* queue)
    : EditableRemoteValues(false), _service(service), _queue(queue ? queue : &RemoteConfig::MainThreadQueue::Main()),
      _lifetime(std::make_shared<char>()) {}

ServiceRemoteData::~ServiceRemoteData() = default;

void ServiceRemoteData::Initialize(std::function<void()> onReady) {
    // Only the first call does anything; a later one returns without keeping or calling its
    // onReady.
    if (_initialized) {
        return;
    }
    _initialized = true;

    // These constants also serve as the fallbacks in ReadValues, so both places must name the same
    // keys. The service keeps them as text: LoopStartLevel 2 becomes "2".
    const std::map<std::string, RemoteConfig::DefaultValue> defaults{
        {"IsDebug", false},
        {"FirstInterstitialShowLevel", int64_t{DefaultRemoteData::FirstInterstitialShowLevel}},
        {"LevelOrderByID", std::string(DefaultRemoteData::LevelOrderByID)},
        {"LoopStartLevel", int64_t{DefaultRemoteData::LoopStartLevel}},
        {"TestFloat", double{DefaultRemoteData::TestFloat}},
        {"ShouldScaleUp", DefaultRemoteData::ShouldScaleUp},
        {"IsAdsEnabled", DefaultRemoteData::IsAdsEnabled},
        {"InterstitialFreeTime", int64_t{DefaultRemoteData::InterstitialFreeTime}},
        {"FirstInterstitialShowInterval", int64_t{DefaultRemoteData::FirstInterstitialShowInterval}},
        {"RewardedIntervalTime", int64_t{DefaultRemoteData::RewardedIntervalTime}},
        {"InterstitialIntervalTime", int64_t{DefaultRemoteData::InterstitialIntervalTime}},
        {"IsBannerEnabled", DefaultRemoteData::IsBannerEnabled},
    };

    _frc = _service ? _service : &RemoteConfig::RemoteConfigService::DefaultInstance();
    auto flow = std::make_shared<Flow>();
    flow->OnReady = std::move(onReady);
    const std::weak_ptr<char> alive = _lifetime;
    // The steps capture the queue and the service by reference, so both must outlive the chain;
    // the alive check covers only this object.
    RemoteConfig::MainThreadQueue& queue = *_queue;
    RemoteConfig::RemoteConfigService& service = *_frc;

    // Each wait resumes on the main thread; a posted step finds this object gone and stops when it was destroyed.
    service.SetDefaultsAsync(defaults).ContinueOnMainThread(
        queue, [this, alive, flow, &queue, &service](const ServiceTask<RemoteConfig::Done>&) {
            if (alive.expired()) {
                return;
            }
            RemoteConfig::ConfigSettings settings;
            settings.FetchTimeoutInMilliseconds = FETCH_TIMEOUT_MS;
            settings.MinimumFetchIntervalInMilliseconds = MINIMUM_FETCH_INTERVAL_MS;
            // The settings go in before the fetch because FetchAsync reads the minimum interval
            // when it is called.
            service.SetConfigSettingsAsync(settings).ContinueOnMainThread(
                queue, [this, alive, flow, &queue, &service](const ServiceTask<RemoteConfig::Done>&) {
                    if (alive.expired()) {
                        return;
                    }
                    Engine::Log::Info("Fetching data...");
                    // Stored in the flow before a continuation is attached, since OnFetchStepDone
                    // later reads its status and error from there.
                    flow->Fetch = service.FetchAsync();

                    // The step after the fetch runs where the fetch ends (a worker thread) and only starts the
                    // activation: a fetch that did not complete gives a finished false instead.
                    RemoteConfig::TaskSource<ServiceTask<bool>> step;
                    // Captures neither this nor the flow: it may run on a worker thread while the
                    // main thread destroys this object, so it touches only the service and the
                    // step.
                    flow->Fetch.ContinueWith([step, &service](const ServiceTask<RemoteConfig::Done>& fetch) mutable {
                        try {
                            step.SetResult(fetch.Status() == TaskStatus::RanToCompletion
                                               ? service.ActivateAsync()
                                               : ServiceTask<bool>::FromResult(false));
                        } catch (const std::exception& error) {
                            step.SetError(error.what());
                        }
                    });
                    step.Task().ContinueOnMainThread(queue,
                                                     [this, alive, flow](const ServiceTask<ServiceTask<bool>>& done) {
                                                         if (alive.expired()) {
                                                             return;
                                                         }
                                                         OnFetchStepDone(*flow, done);
                                                     });
                });
        });
}

void ServiceRemoteData::OnFetchStepDone(Flow& flow, const ServiceTask<ServiceTask<bool>>& step) {
    TaskStatus status = step.Status();
    std::optional<ServiceTask<bool>> activation;
    if (status == TaskStatus::RanToCompletion) {
        // The step's result is itself a task, so once the step has completed, the activation's
        // status is the one that counts. For a missing file the fetch is faulted but the step
        // holds a finished false: status is RanToCompletion, and the fetch's own status is
        // examined below.
        activation = step.Result();
        status = activation->Status();
    }
    switch (status) {
    // This case and the next are about the step or the activation, not the fetch itself. The
    // fields are not read again and keep what they hold.
    case TaskStatus::Canceled:
        Engine::Log::Info("Fetch canceled.");
        break;
    case TaskStatus::Faulted:
        Engine::Log::Info("Fetch encountered an error.");
        break;
    case TaskStatus::RanToCompletion:
        if (flow.Fetch.Status() == TaskStatus::RanToCompletion) {
            Engine::Log::Info("Fetch completed successfully!");
        } else {
            // The fetch failed and nothing was activated: say why once; the values stay as they were.
            const std::string error = flow.Fetch.Error();
            Engine::Log::Warning(
                "Fetch failed: " + (error.empty() ? std::string(TaskStatusName(flow.Fetch.Status())) : error) +
                "; the defaults stay");
        }
        Engine::Log::Info("Remote data loaded and ready (last fetch time " + FetchTimeText(_frc->Info().FetchTime) +
                          ").");
        // Runs after a failed fetch as well: the service then answers from its active values, or
        // from the defaults set in Initialize.
        ReadValues();
        break;
    default:
        Engine::Log::Error(std::string("Fetch failed! Status: ") + TaskStatusName(status));
        break;
    }
    // Reached from every case above, so a start waiting on the callback continues after a failure
    // too.
    if (flow.OnReady) {
        flow.OnReady();
    }
}

// Goes through the public setters, so a debug edit made to one of these values before loading
// ended is overwritten here.
void ServiceRemoteData::ReadValues() {
    SetIsDebug(GetBool("IsDebug", false));
    SetFirstInterstitialShowLevel(GetInt("FirstInterstitialShowLevel", DefaultRemoteData::FirstInterstitialShowLevel));
    SetLevelOrderByID(GetString("LevelOrderByID", DefaultRemoteData::LevelOrderByID));
    SetLoopStartLevel(GetInt("LoopStartLevel", DefaultRemoteData::LoopStartLevel));
    SetShouldScaleUp(GetBool("ShouldScaleUp", DefaultRemoteData::ShouldScaleUp));
    SetIsAdsEnabled(GetBool("IsAdsEnabled", DefaultRemoteData::IsAdsEnabled));
    SetInterstitialFreeTime(GetInt("InterstitialFreeTime", DefaultRemoteData::InterstitialFreeTime));
    SetFirstInterstitialShowInterval(
        GetInt("FirstInterstitialShowInterval", DefaultRemoteData::FirstInterstitialShowInterval));
    SetRewardedIntervalTime(GetInt("RewardedIntervalTime", DefaultRemoteData::RewardedIntervalTime));
    SetInterstitialIntervalTime(GetInt("InterstitialIntervalTime", DefaultRemoteData::InterstitialIntervalTime));
    SetIsBannerEnabled(GetBool("IsBannerEnabled", DefaultRemoteData::IsBannerEnabled));
}

bool ServiceRemoteData::GetBool(std::string_view key, bool fallback) const {
    // An unknown key has empty text, which BooleanValue reads as false. Without this test a
    // missing IsAdsEnabled would turn ads off although its fallback is true.
    if (!_frc->Keys().contains(std::string(key))) {
        return fallback;
    }
    const RemoteConfig::ConfigValue value = _frc->GetValue(key);
    // Tests whether a conversion exists, not whether it is true: a remote "off" is returned as
    // false, while "maybe" is logged and gives the fallback.
    if (const std::optional<bool> converted = value.BooleanValue()) {
        return *converted;
    }
    WarnUnconverted(key, value.StringValue(), "true or false", fallback ? "true" : "false");
    return fallback;
}

int32_t ServiceRemoteData::GetInt(std::string_view key, int32_t fallback) const {
    if (!_frc->Keys().contains(std::string(key))) {
        return fallback;
    }
    const RemoteConfig::ConfigValue value = _frc->GetValue(key);
    const std::optional<int64_t> converted = value.LongValue();
    if (!converted) {
        WarnUnconverted(key, value.StringValue(), "a whole number", std::to_string(fallback));
        return fallback;
    }
    // LongValue works in 64 bits, so the narrower range is checked before the cast: "3000000000"
    // converts but exceeds 2147483647, and the fallback is kept with a warning.
    if (*converted < std::numeric_limits<int32_t>::min() || *converted > std::numeric_limits<int32_t>::max()) {
        WarnUnconverted(key, value.StringValue(), "a whole number within 32 bits", std::to_string(fallback));
        return fallback;
    }
    return static_cast<int32_t>(*converted);
}

// Text needs no conversion, so there is nothing to warn about; the fallback serves only an unknown
// key, and a known key's empty text is returned as it is.
std::string ServiceRemoteData::GetString(std::string_view key, std::string_view fallback) const {
    if (!_frc->Keys().contains(std::string(key))) {
        return std::string(fallback);
    }
    return _frc->GetValue(key).StringValue();
}

} // namespace Game::Scripts::Core
