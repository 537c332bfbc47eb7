#pragma once

#include <cstdint>
#include <gmpxx.h>
#include <optional>
#include <string>
#include <string_view>

#include "data/DateTime.h"
#include "data/StatDictionary.h"
#include "data/utils/JsonParser.h"
#include "engine/math/Vector.h"

namespace PlayerDataSystem {

// The one place where persistent player values are read and written, over the engine's preferences
// (Engine::Preferences::Current()). Each value type has a fixed layout in the preferences, so that a save written by
// one build reads back in every later one:
//
//   int, float      the preference integer / float under the key
//   long, big int   text: the decimal number ("-12", any length for big integers)
//   bool            the preference integer 1 or 0; only a stored 1 reads as true
//   string          the preference string
//   Vector2         two preference floats under key + ".X" and key + ".Y", nothing under the key itself
//   Vector3         text: compact JSON {"x":..,"y":..,"z":..}
//   date-time       text: the decimal packed 64-bit form (DateTime::ToBinary)
//   duration        text: whole seconds, fraction dropped
//   object          text: the object's compact JSON
//
// Every getter reads the preferences (never the registry), with the default's own stored form as the fallback.
// Stored data that is not of its layout is damage: text that does not parse as its type, or a value of another
// preference type (an integer where decimal text belongs). The getter logs one error naming the key, what it expected
// and, for a value of another type, what it found; it moves the stored value, in its own type, to key + ".corrupt"
// (so nothing is lost and the next read sees a missing key), and returns the default. A key damaged again keeps each
// earlier copy: later ones go to key + ".corrupt-2", ".corrupt-3" and on; nothing here ever deletes a copy.
//
// The registry keeps the stats of InitializeData, each starting from the stored value. A setter writes the
// preference first and then hands the value to the key's stat, if any, so a listener the stat notifies reads the new
// value through the getters. All of it runs on the main thread.
class PrefsManager {
public:
    static const StatDictionary& Prefs();
    // Registers each stat in order. Where the preferences hold a value for the key the stat takes it, quietly, read
    // through the getter of its type; where they hold nothing, or only damage (kept aside as the getters do), the
    // stat's value is written as the key's default. Throws std::invalid_argument for a key already registered, so
    // call it once per run.
    static void InitializeData(const StatDictionary& prefs);
    // Forgets every registered stat: for tests, which start each case over.
    static void ClearRegistry();

    static bool HasSavedBefore(std::string_view key);

    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetLong(std::string_view key, int64_t value);
    static void SetBigInt(std::string_view key, const mpz_class& value);
    static void SetBool(std::string_view key, bool value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetVector2(std::string_view key, Engine::Vector2 value);
    static void SetVector3(std::string_view key, Engine::Vector3 value);
    static void SetDate(std::string_view key, const DateTime& value);
    static void SetTimeSpan(std::string_view key, TimeSpan value);
    // The stat under the key, if any, is handed the JSON text, not the object.
    template <typename T>
    static void SetObject(std::string_view key, const T& value) {
        SetObjectText(key, Utils::JsonParser::ToJson(value));
    }

    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static int64_t GetLong(std::string_view key, int64_t defaultValue);
    static mpz_class GetBigInt(std::string_view key, const mpz_class& defaultValue);
    static bool GetBool(std::string_view key, bool defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static Engine::Vector2 GetVector2(std::string_view key); // a missing component reads 0
    static Engine::Vector3 GetVector3(std::string_view key, Engine::Vector3 defaultValue);
    static DateTime GetDate(std::string_view key, const DateTime& defaultValue);
    static TimeSpan GetTimeSpan(std::string_view key, TimeSpan defaultValue);
    // A new object on every call: the stored JSON read into a fresh T, or, when nothing is stored, a copy of the
    // default made through its JSON.
    template <typename T>
    static T GetObject(std::string_view key, const T& defaultValue) {
        const std::string fallback = Utils::JsonParser::ToJson(defaultValue);
        const std::optional<std::string> text = StoredText(key, fallback, JSON_FORM);
        T value;
        std::string error;
        if (text && Utils::JsonParser::TryFromJson(*text, value, error)) {
            return value;
        }
        if (text) {
            ReportDamaged(key, *text, std::string(JSON_FORM) + ": " + error);
        }
        return Utils::JsonParser::FromJson<T>(fallback);
    }
    template <typename T>
    static T GetObject(std::string_view key) {
        return GetObject(key, T{});
    }

    // Stored data under the key is damage: logs one error naming the key and what was expected, and keeps what the
    // key holds aside, as the getters do (text, the given text when the key holds nothing), so nothing is lost.
    // Readers of saved state that find a value outside what it can mean call this too. Returns the name the text
    // went to.
    static std::string ReportDamaged(std::string_view key, const std::string& text, std::string_view expected);
    // A further fault in text ReportDamaged already kept aside under aside: the error line only, no second copy.
    static void ReportDamagedAgain(std::string_view key, std::string_view expected, std::string_view aside);
    // As ReportDamaged, for a value that reads well but cannot mean anything (a negative balance): the line names the
    // value found as well.
    static void ReportInvalid(std::string_view key, std::string_view found, std::string_view expected);

    // SetObject for an object already written as JSON text (by JsonParser::ToJson or the same bytes). Returns the
    // key's write version (TextVersion) right after the store took the text, before the key's stat hears of it.
    static uint64_t SetObjectText(std::string_view key, const std::string& json);
    // SetObjectText for a key no stat listens to, without copying the text (Engine::Preferences::ExchangeString):
    // json is given what the key held before. Returns the key's write version after the write.
    static uint64_t ExchangeObjectText(std::string_view key, std::string& json);
    // The preferences hold exactly this text under the key. Reads nothing else and reports nothing.
    static bool HoldsText(std::string_view key, std::string_view text);
    // The store's write version of the key (Engine::Preferences::WriteVersion): while it reads as a number taken
    // earlier (not 0), the key holds what it held then.
    static uint64_t TextVersion(std::string_view key);

private:
    static constexpr std::string_view JSON_FORM = "its JSON form";

    // Hands the stat what the preferences hold under the key, read through the getter of its type, without a
    // notification. False when that was only damage (now kept aside, the key missing).
    static bool LoadStored(std::string_view key, Models::Stats::BaseStat& stat);
    // The text under the key, or fallback when it holds nothing; none when it holds a number, which is reported as
    // damage against what was expected.
    static std::optional<std::string> StoredText(std::string_view key, const std::string& fallback,
                                                 std::string_view expected);
};

} // namespace PlayerDataSystem
