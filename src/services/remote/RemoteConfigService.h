#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include "services/remote/ServiceTask.h"

namespace RemoteConfig {

// Where a value came from: nowhere (the key is unknown), the defaults, or the fetched and activated remote values.
enum class ValueSource { Static, Default, Remote };

// One configuration value, kept as text and converted on reading. Conversions that fail give none.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : _text(std::move(text)), _source(source) {}

    const std::string& StringValue() const { return _text; }
    // "true", "t", "yes", "y", "on", "1" are true and "false", "f", "no", "n", "off", "0" and "" false, in any case;
    // anything else is none.
    std::optional<bool> BooleanValue() const;
    // A whole decimal number with an optional sign and no other characters, within 64 bits; anything else is none.
    std::optional<int64_t> LongValue() const;
    // A decimal number (a whole one too) within double range; anything else is none.
    std::optional<double> DoubleValue() const;
    ValueSource Source() const { return _source; }

private:
    std::string _text;
    ValueSource _source = ValueSource::Static;
};

// A default as it is given: the text of a bool is "true" or "false", of a number its decimal form.
using DefaultValue = std::variant<bool, int64_t, double, std::string>;

struct ConfigSettings {
    uint64_t FetchTimeoutInMilliseconds = 60000;
    uint64_t MinimumFetchIntervalInMilliseconds = 12 * 60 * 60 * 1000;
};

enum class FetchStatus { NoFetchYet, Success, Failure };

struct ConfigInfo {
    std::optional<std::chrono::system_clock::time_point> FetchTime; // the last fetch that succeeded; none before one
    FetchStatus LastFetchStatus = FetchStatus::NoFetchYet;
};

// A small remote-configuration service of our own, standing in for a hosted one. Its "remote" side is a JSON file of
// one object whose members are the keys: strings, numbers and bools are the values' texts, anything else its JSON
// text. Defaults are set by the game; a fetch reads the file on a worker thread into the fetched values; activation
// makes the fetched values current. A key's value is the active remote value, else its default.
//
// The asynchronous operations end on the thread that does their work (the caller's for everything but the fetch);
// callers that must resume on the main thread continue through a MainThreadQueue. Everything else is safe from any
// thread.
class RemoteConfigService {
public:
    static constexpr std::string_view DEFAULT_FILE_NAME = "remote_config.json";

    // The process's service, the same object on every call. Its source is "remote_config.json" in the default data
    // folder until SetSource names another.
    static RemoteConfigService& DefaultInstance();

    explicit RemoteConfigService(std::filesystem::path source = {});
    ~RemoteConfigService(); // waits for a fetch in flight
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    // The file a fetch reads; empty for the default data folder's "remote_config.json".
    void SetSource(std::filesystem::path source);
    std::filesystem::path Source() const;

    ServiceTask<Done> SetDefaultsAsync(const std::map<std::string, DefaultValue>& defaults);
    ServiceTask<Done> SetConfigSettingsAsync(ConfigSettings settings);
    ConfigSettings Settings() const;
    // Reads the source on a worker thread. Faults, naming the file and what was wrong, when the file is missing,
    // unreadable or not one JSON object; the fetched values are then left as they were. Within the minimum fetch
    // interval of the last successful fetch it completes at once without reading.
    ServiceTask<Done> FetchAsync();
    // Makes the fetched values current; true when there were fetched values not yet activated.
    ServiceTask<bool> ActivateAsync();

    std::set<std::string> Keys() const; // every known key, defaults included
    ConfigValue GetValue(std::string_view key) const;
    ConfigInfo Info() const;

    // Blocks until a fetch in flight has finished its work (its continuations have run or been posted).
    void WaitForPendingFetch();

private:
    using ValueMap = std::map<std::string, std::string, std::less<>>;
    void RunFetch(std::filesystem::path source, TaskSource<Done> result);

    mutable std::mutex _mutex;
    std::filesystem::path _source;
    ConfigSettings _settings;
    ValueMap _defaults;
    ValueMap _active;
    std::optional<ValueMap> _fetched; // fetched and not yet activated
    ConfigInfo _info;
    std::optional<int64_t> _lastSuccessSteadyMs; // steady-clock time of the last successful fetch
    std::thread _fetchThread;
    std::mutex _fetchThreadMutex; // guards _fetchThread
};

} // namespace RemoteConfig
