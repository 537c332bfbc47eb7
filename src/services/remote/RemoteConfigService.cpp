/*
 * Turns a JSON file into text values in three stages: RunFetch parses it on a worker thread into a
 * waiting set, ActivateAsync moves that set into the active one, and GetValue looks there first
 * and in the defaults second. Values stay text until a ConfigValue conversion is asked for. One
 * mutex guards the settings and value sets, a second the worker thread, and the first is released
 * before a task is completed or a worker joined. Set defaults and settings before fetching, and
 * activate before expecting new values.
 */
#include "services/remote/RemoteConfigService.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Preferences.h"

namespace RemoteConfig {

namespace {

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::string DoubleText(double value) {
    char text[32];
    // Writes the shortest text that reads back as the same double: 5.0 gives "5" and 0.1 gives
    // "0.1". No terminator is written, so result.ptr marks the end; 32 characters hold any double
    // in this form.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string DefaultText(const DefaultValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, int64_t>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<T, double>) {
                return DoubleText(v);
            } else {
                return v;
            }
        },
        value);
}

// A member of the remote file as its value text: strings as they are, bools and numbers in their plain form,
// anything else as its JSON text.
std::string ValueText(const rapidjson::Value& value) {
    if (value.IsString()) {
        return std::string(value.GetString(), value.GetStringLength());
    }
    if (value.IsBool()) {
        return value.GetBool() ? "true" : "false";
    }
    // Whole numbers are tried before doubles so they keep all their digits. 7 takes this branch;
    // 7.0 is a double in RapidJSON, yet DoubleText also gives "7", so LongValue accepts both.
    if (value.IsInt64()) {
        return std::to_string(value.GetInt64());
    }
    // Reached only by whole numbers above the signed 64-bit maximum; their text is kept, though
    // LongValue later gives none for it.
    if (value.IsUint64()) {
        return std::to_string(value.GetUint64());
    }
    if (value.IsDouble()) {
        return DoubleText(value.GetDouble());
    }
    // Arrays, objects and null end here; null becomes the text "null", which is a known value and
    // not a missing key.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::optional<bool> ConfigValue::BooleanValue() const {
    const std::string text = Lowered(_text);
    for (const char* truth : {"true", "t", "yes", "y", "on", "1"}) {
        if (text == truth) {
            return true;
        }
    }
    for (const char* falsehood : {"false", "f", "no", "n", "off", "0", ""}) {
        if (text == falsehood) {
            return false;
        }
    }
    return std::nullopt;
}

std::optional<int64_t> ConfigValue::LongValue() const {
    std::string_view text = _text;
    // std::from_chars does not accept a leading plus, so it is removed here. The second test stops
    // "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All the text must be used: "12abc" parses as 12 but ends early and gives none. A number
    // beyond 64 bits sets the error instead.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ConfigValue::DoubleValue() const {
    double value = 0;
    const char* begin = _text.data();
    const char* last = begin + _text.size();
    if (begin != last && *begin == '+') {
        ++begin;
    }
    // from_chars also understands "inf" and "nan", hence the isfinite test; "1e400" is refused
    // through the error code.
    const auto [end, error] = std::from_chars(begin, last, value);
    if (begin == last || error != std::errc() || end != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

RemoteConfigService& RemoteConfigService::DefaultInstance() {
    // The main queue first, so it outlives the service at exit: a fetch still in flight then may post to it.
    MainThreadQueue::Main();
    static RemoteConfigService service;
    return service;
}

RemoteConfigService::RemoteConfigService(std::filesystem::path source) : _source(std::move(source)) {}

RemoteConfigService::~RemoteConfigService() {
    // The worker uses this object's members, and destroying a std::thread that is still joinable
    // ends the process, so it is joined first.
    WaitForPendingFetch();
}

void RemoteConfigService::SetSource(std::filesystem::path source) {
    std::lock_guard lock(_mutex);
    _source = std::move(source);
}

std::filesystem::path RemoteConfigService::Source() const {
    std::lock_guard lock(_mutex);
    return _source;
}

ServiceTask<Done> RemoteConfigService::SetDefaultsAsync(const std::map<std::string, DefaultValue>& defaults) {
    ValueMap texts;
    for (const auto& [key, value] : defaults) {
        texts.emplace(key, DefaultText(value));
    }
    {
        std::lock_guard lock(_mutex);
        // Replaces the whole set: a key given in an earlier call and absent from this one no
        // longer has a default.
        _defaults = std::move(texts);
    }
    return ServiceTask<Done>::FromResult(Done{});
}

ServiceTask<Done> RemoteConfigService::SetConfigSettingsAsync(ConfigSettings settings) {
    {
        std::lock_guard lock(_mutex);
        _settings = settings;
    }
    return ServiceTask<Done>::FromResult(Done{});
}

ConfigSettings RemoteConfigService::Settings() const {
    std::lock_guard lock(_mutex);
    return _settings;
}

ServiceTask<Done> RemoteConfigService::FetchAsync() {
    std::filesystem::path source;
    {
        std::lock_guard lock(_mutex);
        const auto interval = static_cast<int64_t>(_settings.MinimumFetchIntervalInMilliseconds);
        // With an interval of 43200000 ms and a success at 1000 ms, a call at 5000 ms is 4000 ms
        // later and returns here. A failed fetch does not move this time, so a retry after it is
        // not held back by the failure.
        if (_lastSuccessSteadyMs && SteadyMilliseconds() - *_lastSuccessSteadyMs < interval) {
            return ServiceTask<Done>::FromResult(Done{}); // fetched recently enough: what was fetched stands
        }
        source = _source;
    }
    TaskSource<Done> result;
    std::lock_guard threadLock(_fetchThreadMutex);
    // At most one worker exists: a call made while another fetch runs blocks until that one ends.
    // _mutex is already released here, because the old worker needs it to store its result and
    // joining under it would deadlock.
    if (_fetchThread.joinable()) {
        _fetchThread.join();
    }
    _fetchThread = std::thread([this, source = std::move(source), result] { RunFetch(source, result); });
    return result.Task();
}

void RemoteConfigService::RunFetch(std::filesystem::path source, TaskSource<Done> result) {
    auto fail = [&](const std::string& reason) {
        {
            // The status is recorded before the task faults, so a continuation that reads Info
            // sees Failure. The lock ends first because a continuation may run on this thread and
            // take the same mutex, as ActivateAsync does.
            std::lock_guard lock(_mutex);
            _info.LastFetchStatus = FetchStatus::Failure;
        }
        result.SetError(reason);
    };

    if (source.empty()) {
        try {
            source = Engine::DefaultDataFolder() / DEFAULT_FILE_NAME;
        } catch (const Engine::PreferencesError& error) {
            fail(std::string("Remote configuration: no file to read: ") + error.what());
            return;
        }
    }
    std::string name = "\"";
    name += source.string();
    name += '"';
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be examined is reported as not
    // found too.
    if (!std::filesystem::exists(source, error)) {
        fail("Remote configuration file " + name + " was not found");
        return;
    }
    std::ifstream file(source, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file && !file.eof()) {
        fail("Remote configuration file " + name + " could not be read");
        return;
    }

    rapidjson::Document document;
    document.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        fail("Remote configuration file " + name + " is not valid JSON (offset " +
             std::to_string(document.GetErrorOffset()) + ": " + rapidjson::GetParseError_En(document.GetParseError()) +
             ")");
        return;
    }
    if (!document.IsObject()) {
        fail("Remote configuration file " + name + " does not hold a JSON object of keys and values");
        return;
    }
    ValueMap values;
    for (const auto& member : document.GetObject()) {
        // Assignment lets the last of duplicate members win: {"A":1,"A":2} leaves "2".
        values[std::string(member.name.GetString(), member.name.GetStringLength())] = ValueText(member.value);
    }
    {
        std::lock_guard lock(_mutex);
        // Replaces a fetched set that was not activated. Values, status and times change under one
        // lock, so Info cannot show half an update. The system clock gives the time to display;
        // the steady clock measures the interval, unaffected by changes to the wall clock.
        _fetched = std::move(values);
        _info.FetchTime = std::chrono::system_clock::now();
        _info.LastFetchStatus = FetchStatus::Success;
        _lastSuccessSteadyMs = SteadyMilliseconds();
    }
    result.SetResult(Done{});
}

ServiceTask<bool> RemoteConfigService::ActivateAsync() {
    bool activated = false;
    {
        std::lock_guard lock(_mutex);
        if (_fetched) {
            // The new set replaces the active one and is not merged: with A and B active and only
            // A fetched, B returns to its default. The reset makes a second call give false.
            _active = std::move(*_fetched);
            _fetched.reset();
            activated = true;
        }
    }
    return ServiceTask<bool>::FromResult(activated);
}

std::set<std::string> RemoteConfigService::Keys() const {
    std::lock_guard lock(_mutex);
    std::set<std::string> keys;
    for (const auto& [key, value] : _defaults) {
        keys.insert(key);
    }
    for (const auto& [key, value] : _active) {
        keys.insert(key);
    }
    return keys;
}

// The returned value owns a copy of the text, so a later activation cannot change it. The maps'
// transparent comparison finds a string_view without building a string.
ConfigValue RemoteConfigService::GetValue(std::string_view key) const {
    std::lock_guard lock(_mutex);
    if (const auto active = _active.find(key); active != _active.end()) {
        return ConfigValue(active->second, ValueSource::Remote);
    }
    if (const auto fallback = _defaults.find(key); fallback != _defaults.end()) {
        return ConfigValue(fallback->second, ValueSource::Default);
    }
    return ConfigValue({}, ValueSource::Static);
}

ConfigInfo RemoteConfigService::Info() const {
    std::lock_guard lock(_mutex);
    return _info;
}

// Must not be called from a continuation running on the fetch thread, which would then be joining
// itself.
void RemoteConfigService::WaitForPendingFetch() {
    std::lock_guard threadLock(_fetchThreadMutex);
    if (_fetchThread.joinable()) {
        _fetchThread.join();
    }
}

} // namespace RemoteConfig
