/*
 * Keeps the pointer to the process's current store and the base versions of calls that a back end
 * may leave as they are, built on its getters and setters. With no store installed, Current gives
 * an in-memory one made at first use.
 */
#include "engine/prefs/Preferences.h"

#include <utility>

#include "engine/prefs/InMemoryPreferences.h"

namespace Engine {

namespace {

Preferences* g_current = nullptr;

InMemoryPreferences& BuiltIn() {
    static InMemoryPreferences builtIn;
    return builtIn;
}

} // namespace

Preferences::~Preferences() {
    // Destroying a store that is not current leaves the installed one in place.
    if (g_current == this) {
        g_current = nullptr;
    }
}

PreferenceType Preferences::TypeOf(std::string_view key) const {
    if (!HasKey(key)) {
        return PreferenceType::None;
    }
    // A getter gives its fallback for a value of another type, so only the value's own type ignores the fallback.
    if (GetInt(key, 0) == GetInt(key, 1)) {
        return PreferenceType::Int;
    }
    // A float gives back both fallbacks here, and they differ, so it falls through to the last
    // return.
    if (GetString(key, "\x01") == GetString(key, "\x02")) {
        return PreferenceType::String;
    }
    return PreferenceType::Float;
}

bool Preferences::HoldsString(std::string_view key, std::string_view text) const {
    return TypeOf(key) == PreferenceType::String && GetString(key, "") == text;
}

void Preferences::ExchangeString(std::string_view key, std::string& text) {
    // The old string has to be read before SetString overwrites it.
    std::string held = TypeOf(key) == PreferenceType::String ? GetString(key, "") : std::string();
    SetString(key, text);
    text = std::move(held);
}

std::vector<std::string> Preferences::Keys() const {
    throw PreferencesError("This preferences store cannot list its keys");
}

Preferences& Preferences::Current() {
    return g_current ? *g_current : BuiltIn();
}

void Preferences::SetCurrent(Preferences* preferences) {
    g_current = preferences;
}

} // namespace Engine
