#include "data/PrefsManager.h"

#include <charconv>
#include <chrono>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace PlayerDataSystem {
namespace {

// Balances are read many times a frame (prices checked against them, counters, the bot) and written far less: the
// number parsed from a key's text is kept with the store's write number for the key, which moves with every new value
// (and is drawn from one count for every store), so while it reads the same the text is the one parsed. Stores that
// do not number their writes (0) are parsed every time.
struct ParsedBigInt {
    std::string key;
    uint64_t version = 0;
    mpz_class value;
};
std::vector<ParsedBigInt>& ParsedBigInts() {
    static std::vector<ParsedBigInt> parsed;
    return parsed;
}
ParsedBigInt* FindParsed(std::string_view key) {
    for (ParsedBigInt& entry : ParsedBigInts()) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

using Models::Stats::BaseStat;

constexpr std::string_view CORRUPT_SUFFIX = ".corrupt";
constexpr int64_t TICKS_PER_SECOND = 10'000'000;
constexpr size_t QUOTED_TEXT_LIMIT = 64; // a log line shows no more of a damaged text than this many bytes

Engine::Preferences& Store() {
    return Engine::Preferences::Current();
}

StatDictionary& Registry() {
    static StatDictionary registry;
    return registry;
}

std::string Concat(std::string_view key, std::string_view suffix) {
    std::string result;
    result.reserve(key.size() + suffix.size());
    result.append(key).append(suffix);
    return result;
}

// Hands a written value to the key's stat, if one is registered.
template <typename T>
void SetData(std::string_view key, const T& value) {
    if (const std::shared_ptr<BaseStat>* stat = Registry().Find(key)) {
        (*stat)->Set<T>(value);
    }
}

// The whole text as a decimal 64-bit integer: optional minus, digits, nothing else.
std::optional<int64_t> ParseInt64(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool IsDecimalInteger(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The stored value for a log line: the integer 5, the float 2.5, the text "5" (cut short when long).
std::string DescribeStored(std::string_view key) {
    switch (Store().TypeOf(key)) {
    case Engine::PreferenceType::Int:
        return "the integer " + std::to_string(Store().GetInt(key, 0));
    case Engine::PreferenceType::Float: {
        char text[32];
        const auto [end, error] = std::to_chars(std::begin(text), std::end(text), Store().GetFloat(key, 0));
        return "the float " + std::string(text, error == std::errc() ? end : text);
    }
    case Engine::PreferenceType::String: {
        std::string text = Store().GetString(key, "");
        if (text.size() > QUOTED_TEXT_LIMIT) {
            size_t cut = QUOTED_TEXT_LIMIT;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) { // not inside a character
                --cut;
            }
            text.resize(cut);
            text += "...";
        }
        return "the text \"" + text + "\"";
    }
    case Engine::PreferenceType::None:
        break;
    }
    return "nothing";
}

// The first name under which no damaged copy of key is kept yet: key + ".corrupt", then ".corrupt-2", ".corrupt-3"...
std::string FreeAsideKey(std::string_view key) {
    const std::string first = Concat(key, CORRUPT_SUFFIX);
    std::string aside = first;
    for (int n = 2; Store().HasKey(aside); ++n) {
        aside = first + "-" + std::to_string(n);
    }
    return aside;
}

// The one error line for damage under key whose stored value went to aside.
void LogDamage(std::string_view key, std::string_view expected, std::string_view found, bool isText,
               std::string_view aside) {
    std::string line = "Damaged save data under \"" + std::string(key) + "\": expected " + std::string(expected);
    if (!found.empty()) {
        line.append(", found ").append(found);
    }
    line.append(isText ? "; its text" : "; its value").append(" was moved to \"").append(aside).append("\"");
    Engine::Log::Error(line);
}

// Moves what key holds, in its own type, to a free damaged-copy name (text when the key holds nothing), removes the
// key and logs the one line that says so. Returns the name the value went to.
std::string KeepAside(std::string_view key, std::string_view text, std::string_view expected, std::string_view found) {
    std::string aside = FreeAsideKey(key);
    const Engine::PreferenceType type = Store().TypeOf(key);
    switch (type) {
    case Engine::PreferenceType::Int:
        Store().SetInt(aside, Store().GetInt(key, 0));
        break;
    case Engine::PreferenceType::Float:
        Store().SetFloat(aside, Store().GetFloat(key, 0));
        break;
    case Engine::PreferenceType::String:
        Store().SetString(aside, Store().GetString(key, ""));
        break;
    case Engine::PreferenceType::None:
        Store().SetString(aside, text);
        break;
    }
    LogDamage(key, expected, found, type == Engine::PreferenceType::String || type == Engine::PreferenceType::None,
              aside);
    Store().DeleteKey(key);
    return aside;
}

// True when key holds a value of the type or nothing at all; a value of another type is damage, kept aside.
bool HoldsTypeOrNothing(std::string_view key, Engine::PreferenceType type, std::string_view expected) {
    const Engine::PreferenceType stored = Store().TypeOf(key);
    if (stored == type || stored == Engine::PreferenceType::None) {
        return true;
    }
    KeepAside(key, {}, expected, DescribeStored(key));
    return false;
}

int64_t WholeSeconds(TimeSpan value) {
    return std::chrono::duration_cast<std::chrono::seconds>(value).count();
}

// A two-component vector has nothing under its bare key, only under the component keys.
bool HoldsStoredValue(std::string_view key, std::type_index type) {
    if (type == typeid(Engine::Vector2)) {
        return Store().HasKey(Concat(key, ".X")) || Store().HasKey(Concat(key, ".Y"));
    }
    return Store().HasKey(key);
}

// Writes the stat's own value through the setter of its type; types without a layout of their own (object and list
// stats) are written as their text.
void SetByType(std::string_view key, BaseStat& stat) {
    const std::type_index type = stat.GetStatType();
    if (type == typeid(int32_t)) {
        PrefsManager::SetInt(key, stat.Get<int32_t>());
    } else if (type == typeid(float)) {
        PrefsManager::SetFloat(key, stat.Get<float>());
    } else if (type == typeid(mpz_class)) {
        PrefsManager::SetBigInt(key, stat.Get<mpz_class>());
    } else if (type == typeid(int64_t)) {
        PrefsManager::SetLong(key, stat.Get<int64_t>());
    } else if (type == typeid(bool)) {
        PrefsManager::SetBool(key, stat.Get<bool>());
    } else if (type == typeid(std::string)) {
        PrefsManager::SetString(key, stat.Get<std::string>());
    } else if (type == typeid(Engine::Vector2)) {
        PrefsManager::SetVector2(key, stat.Get<Engine::Vector2>());
    } else if (type == typeid(Engine::Vector3)) {
        PrefsManager::SetVector3(key, stat.Get<Engine::Vector3>());
    } else if (type == typeid(DateTime)) {
        PrefsManager::SetDate(key, stat.Get<DateTime>());
    } else if (type == typeid(TimeSpan)) {
        PrefsManager::SetTimeSpan(key, stat.Get<TimeSpan>());
    } else {
        PrefsManager::SetString(key, stat.Get<std::string>());
    }
}

// Reads a value with read and hands it to the stat quietly, unless the read found damage and removed the key.
template <typename T, typename Read>
bool LoadWith(std::string_view key, BaseStat& stat, Read read) {
    const T value = read();
    if (!HoldsStoredValue(key, typeid(T))) {
        return false;
    }
    stat.Load<T>(value);
    return true;
}

} // namespace

bool PrefsManager::LoadStored(std::string_view key, BaseStat& stat) {
    const std::type_index type = stat.GetStatType();
    if (type == typeid(int32_t)) {
        return LoadWith<int32_t>(key, stat, [key] { return GetInt(key, 0); });
    }
    if (type == typeid(float)) {
        return LoadWith<float>(key, stat, [key] { return GetFloat(key, 0); });
    }
    if (type == typeid(mpz_class)) {
        return LoadWith<mpz_class>(key, stat, [key] { return GetBigInt(key, 0); });
    }
    if (type == typeid(int64_t)) {
        return LoadWith<int64_t>(key, stat, [key] { return GetLong(key, 0); });
    }
    if (type == typeid(bool)) {
        return LoadWith<bool>(key, stat, [key] { return GetBool(key, false); });
    }
    if (type == typeid(std::string)) {
        return LoadWith<std::string>(key, stat, [key] { return GetString(key, ""); });
    }
    if (type == typeid(Engine::Vector2)) {
        return LoadWith<Engine::Vector2>(key, stat, [key] { return GetVector2(key); });
    }
    if (type == typeid(Engine::Vector3)) {
        return LoadWith<Engine::Vector3>(key, stat, [key] { return GetVector3(key, {}); });
    }
    if (type == typeid(DateTime)) {
        return LoadWith<DateTime>(key, stat, [key] { return GetDate(key, DateTime{}); });
    }
    if (type == typeid(TimeSpan)) {
        return LoadWith<TimeSpan>(key, stat, [key] { return GetTimeSpan(key, TimeSpan::zero()); });
    }
    // Object and list stats hold JSON text: the stat itself knows the shape it must have.
    const std::optional<std::string> text = StoredText(key, "", JSON_FORM);
    if (!text) {
        return false;
    }
    try {
        stat.Load<std::string>(*text);
    } catch (const Utils::JsonParseError& error) {
        ReportDamaged(key, *text, std::string(JSON_FORM) + ": " + error.what());
        return false;
    }
    return true;
}

const StatDictionary& PrefsManager::Prefs() {
    return Registry();
}

void PrefsManager::InitializeData(const StatDictionary& prefs) {
    for (const auto& [key, stat] : prefs) {
        Registry().Add(key, stat);
        if (!HoldsStoredValue(key, stat->GetStatType()) || !LoadStored(key, *stat)) {
            SetByType(key, *stat);
        }
    }
}

void PrefsManager::ClearRegistry() {
    Registry().Clear();
}

bool PrefsManager::HasSavedBefore(std::string_view key) {
    return Store().HasKey(key);
}

void PrefsManager::SetInt(std::string_view key, int32_t value) {
    Store().SetInt(key, value);
    SetData(key, value);
}

void PrefsManager::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
    SetData(key, value);
}

void PrefsManager::SetLong(std::string_view key, int64_t value) {
    Store().SetString(key, std::to_string(value));
    SetData(key, value);
}

void PrefsManager::SetBigInt(std::string_view key, const mpz_class& value) {
    Store().SetString(key, value.get_str(10));
    SetData(key, value);
}

void PrefsManager::SetBool(std::string_view key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
    SetData(key, value);
}

void PrefsManager::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
    if (Registry().Contains(key)) {
        SetData(key, std::string(value));
    }
}

void PrefsManager::SetVector2(std::string_view key, Engine::Vector2 value) {
    Store().SetFloat(Concat(key, ".X"), value.x);
    Store().SetFloat(Concat(key, ".Y"), value.y);
    SetData(key, value);
}

void PrefsManager::SetVector3(std::string_view key, Engine::Vector3 value) {
    Store().SetString(key, Utils::JsonParser::ToJson(value));
    SetData(key, value);
}

void PrefsManager::SetDate(std::string_view key, const DateTime& value) {
    Store().SetString(key, std::to_string(value.ToBinary()));
    SetData(key, value);
}

void PrefsManager::SetTimeSpan(std::string_view key, TimeSpan value) {
    Store().SetString(key, std::to_string(WholeSeconds(value)));
    SetData(key, value);
}

uint64_t PrefsManager::SetObjectText(std::string_view key, const std::string& json) {
    Store().SetString(key, json);
    const uint64_t version = Store().WriteVersion(key);
    SetData(key, json);
    return version;
}

uint64_t PrefsManager::ExchangeObjectText(std::string_view key, std::string& json) {
    Store().ExchangeString(key, json);
    return Store().WriteVersion(key);
}

bool PrefsManager::HoldsText(std::string_view key, std::string_view text) {
    return Store().HoldsString(key, text);
}

uint64_t PrefsManager::TextVersion(std::string_view key) {
    return Store().WriteVersion(key);
}

int32_t PrefsManager::GetInt(std::string_view key, int32_t defaultValue) {
    if (!HoldsTypeOrNothing(key, Engine::PreferenceType::Int, "an integer")) {
        return defaultValue;
    }
    return Store().GetInt(key, defaultValue);
}

float PrefsManager::GetFloat(std::string_view key, float defaultValue) {
    if (!HoldsTypeOrNothing(key, Engine::PreferenceType::Float, "a float")) {
        return defaultValue;
    }
    return Store().GetFloat(key, defaultValue);
}

int64_t PrefsManager::GetLong(std::string_view key, int64_t defaultValue) {
    constexpr std::string_view EXPECTED = "a 64-bit decimal integer";
    const std::optional<std::string> text = StoredText(key, std::to_string(defaultValue), EXPECTED);
    if (!text) {
        return defaultValue;
    }
    if (const std::optional<int64_t> value = ParseInt64(*text)) {
        return *value;
    }
    ReportDamaged(key, *text, EXPECTED);
    return defaultValue;
}

mpz_class PrefsManager::GetBigInt(std::string_view key, const mpz_class& defaultValue) {
    constexpr std::string_view EXPECTED = "a decimal integer";
    // A key holding nothing reads as the default's own text would: the default. Balances are read all the time, so
    // that text is not made for every read.
    const uint64_t version = Store().WriteVersion(key);
    ParsedBigInt* parsed = version != 0 ? FindParsed(key) : nullptr;
    if (parsed && parsed->version == version) {
        return parsed->value;
    }
    if (Store().TypeOf(key) == Engine::PreferenceType::None) {
        return defaultValue;
    }
    const std::optional<std::string> text = StoredText(key, std::string(), EXPECTED);
    if (!text) {
        return defaultValue;
    }
    if (IsDecimalInteger(*text)) {
        mpz_class value(*text, 10);
        if (version != 0) {
            if (!parsed) {
                parsed = &ParsedBigInts().emplace_back(ParsedBigInt{std::string(key), 0, 0});
            }
            parsed->version = version;
            parsed->value = value;
        }
        return value;
    }
    ReportDamaged(key, *text, EXPECTED);
    return defaultValue;
}

bool PrefsManager::GetBool(std::string_view key, bool defaultValue) {
    if (!HoldsTypeOrNothing(key, Engine::PreferenceType::Int, "an integer 1 or 0")) {
        return defaultValue;
    }
    return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

std::string PrefsManager::GetString(std::string_view key, std::string_view defaultValue) {
    if (!HoldsTypeOrNothing(key, Engine::PreferenceType::String, "a text")) {
        return std::string(defaultValue);
    }
    return Store().GetString(key, defaultValue);
}

Engine::Vector2 PrefsManager::GetVector2(std::string_view key) {
    return {GetFloat(Concat(key, ".X"), 0), GetFloat(Concat(key, ".Y"), 0)};
}

Engine::Vector3 PrefsManager::GetVector3(std::string_view key, Engine::Vector3 defaultValue) {
    return GetObject(key, defaultValue);
}

DateTime PrefsManager::GetDate(std::string_view key, const DateTime& defaultValue) {
    constexpr std::string_view EXPECTED = "a packed date-time";
    const std::optional<std::string> text = StoredText(key, std::to_string(defaultValue.ToBinary()), EXPECTED);
    if (!text) {
        return defaultValue;
    }
    if (const std::optional<int64_t> packed = ParseInt64(*text)) {
        if (const std::optional<DateTime> value = DateTime::FromBinary(*packed)) {
            return *value;
        }
    }
    ReportDamaged(key, *text, EXPECTED);
    return defaultValue;
}

TimeSpan PrefsManager::GetTimeSpan(std::string_view key, TimeSpan defaultValue) {
    constexpr std::string_view EXPECTED = "a whole number of seconds";
    constexpr int64_t LIMIT = std::numeric_limits<int64_t>::max() / TICKS_PER_SECOND;
    const std::optional<std::string> text = StoredText(key, std::to_string(WholeSeconds(defaultValue)), EXPECTED);
    if (!text) {
        return defaultValue;
    }
    if (const std::optional<int64_t> seconds = ParseInt64(*text); seconds && *seconds >= -LIMIT && *seconds <= LIMIT) {
        return std::chrono::seconds(*seconds);
    }
    ReportDamaged(key, *text, EXPECTED);
    return defaultValue;
}

std::optional<std::string> PrefsManager::StoredText(std::string_view key, const std::string& fallback,
                                                    std::string_view expected) {
    if (!HoldsTypeOrNothing(key, Engine::PreferenceType::String, expected)) {
        return std::nullopt;
    }
    return Store().GetString(key, fallback);
}

std::string PrefsManager::ReportDamaged(std::string_view key, const std::string& text, std::string_view expected) {
    return KeepAside(key, text, expected, {});
}

void PrefsManager::ReportDamagedAgain(std::string_view key, std::string_view expected, std::string_view aside) {
    LogDamage(key, expected, {}, true, aside);
}

void PrefsManager::ReportInvalid(std::string_view key, std::string_view found, std::string_view expected) {
    KeepAside(key, found, expected, found);
}

} // namespace PlayerDataSystem
