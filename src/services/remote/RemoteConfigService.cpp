#include "services/remote/RemoteConfigService.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Preferences.h"
#include "util/json/Json.h"

namespace RemoteConfig {

namespace {

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::string DoubleText(double value) {
    char text[32];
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

using Nobbin::Utilities::Json::JsonDocument;
using Nobbin::Utilities::Json::JsonReadError;
using Nobbin::Utilities::Json::JsonValue;

// A number as the service keeps it: an integer that fits 64 bits as itself, any other as the double nearest to it.
// None for a number beyond a double's range.
std::optional<std::variant<int64_t, double>> ReadNumber(const JsonValue& value) {
    JsonReadError ignored;
    int64_t integer = 0;
    if (value.Read(integer, ignored)) {
        return integer;
    }
    double real = 0;
    if (value.Read(real, ignored)) {
        return real;
    }
    return std::nullopt;
}

std::optional<bool> ReadBool(const JsonValue& value) {
    JsonReadError ignored;
    bool flag = false;
    return value.Read(flag, ignored) ? std::optional<bool>(flag) : std::nullopt;
}

// Writes a value of the file as JSON text; false for a number beyond a double's range. The reader refuses texts
// nested more than a few dozen levels deep, so following the nesting here stays shallow.
bool WriteValue(const JsonValue& value, rapidjson::Writer<rapidjson::StringBuffer>& writer) {
    if (value.IsNull()) {
        writer.Null();
    } else if (const std::optional<bool> flag = ReadBool(value)) {
        writer.Bool(*flag);
    } else if (value.IsString()) {
        std::string text;
        JsonReadError ignored;
        value.Read(text, ignored);
        writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    } else if (value.IsNumber()) {
        const auto number = ReadNumber(value);
        if (!number) {
            return false;
        }
        std::holds_alternative<int64_t>(*number) ? writer.Int64(std::get<int64_t>(*number))
                                                 : writer.Double(std::get<double>(*number));
    } else if (value.IsArray()) {
        writer.StartArray();
        for (size_t i = 0; i < value.Size(); ++i) {
            if (!WriteValue(value.Element(i), writer)) {
                return false;
            }
        }
        writer.EndArray();
    } else {
        writer.StartObject();
        for (size_t i = 0; i < value.Size(); ++i) {
            const std::string_view name = value.MemberName(i);
            writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
            if (!WriteValue(value.MemberValue(i), writer)) {
                return false;
            }
        }
        writer.EndObject();
    }
    return true;
}

// A member of the remote file as its value text: strings as they are, bools and numbers in their plain form,
// anything else as its JSON text. None when it holds a number beyond a double's range.
std::optional<std::string> ValueText(const JsonValue& value) {
    if (value.IsString()) {
        std::string text;
        JsonReadError ignored;
        value.Read(text, ignored);
        return text;
    }
    if (const std::optional<bool> flag = ReadBool(value)) {
        return *flag ? "true" : "false";
    }
    if (value.IsNumber()) {
        const auto number = ReadNumber(value);
        if (!number) {
            return std::nullopt;
        }
        return std::holds_alternative<int64_t>(*number) ? std::to_string(std::get<int64_t>(*number))
                                                        : DoubleText(std::get<double>(*number));
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    if (!WriteValue(value, writer)) {
        return std::nullopt;
    }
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
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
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
        if (_lastSuccessSteadyMs && SteadyMilliseconds() - *_lastSuccessSteadyMs < interval) {
            return ServiceTask<Done>::FromResult(Done{}); // fetched recently enough: what was fetched stands
        }
        source = _source;
    }
    TaskSource<Done> result;
    std::lock_guard threadLock(_fetchThreadMutex);
    if (_fetchThread.joinable()) {
        _fetchThread.join();
    }
    _fetchThread = std::thread([this, source = std::move(source), result] { RunFetch(source, result); });
    return result.Task();
}

void RemoteConfigService::RunFetch(std::filesystem::path source, TaskSource<Done> result) {
    auto fail = [&](const std::string& reason) {
        {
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

    JsonDocument document;
    std::string reason;
    size_t offset = 0;
    if (!document.Parse(text, reason, offset)) {
        fail("Remote configuration file " + name + " is not valid JSON (offset " + std::to_string(offset) + ": " +
             reason + ")");
        return;
    }
    const JsonValue root = document.Root();
    if (!root.IsObject()) {
        fail("Remote configuration file " + name + " does not hold a JSON object of keys and values");
        return;
    }
    ValueMap values;
    for (size_t i = 0; i < root.Size(); ++i) {
        std::string key(root.MemberName(i));
        std::optional<std::string> valueText = ValueText(root.MemberValue(i));
        if (!valueText) {
            fail("Remote configuration file " + name + ": the value of \"" + key +
                 "\" holds a number out of range for a double");
            return;
        }
        values[std::move(key)] = std::move(*valueText); // a key written twice keeps its last value
    }
    {
        std::lock_guard lock(_mutex);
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

void RemoteConfigService::WaitForPendingFetch() {
    std::lock_guard threadLock(_fetchThreadMutex);
    if (_fetchThread.joinable()) {
        _fetchThread.join();
    }
}

} // namespace RemoteConfig
