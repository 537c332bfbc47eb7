#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/prefs/InMemoryPreferences.h"

namespace Engine {
class Preferences;
} // namespace Engine

namespace PlayerDataSystem::Transfer {

// Every key of a save with its typed value, in key order.
using SaveEntries = std::map<std::string, Engine::PreferenceValue, std::less<>>;

// The layout version of what the store holds. A store records it under SAVE_FORMAT_VERSION_KEY; a store or an
// exported file without one is version 0 (the saves written before the version was kept). Each later version has a
// migration step that turns a save of the version before into one of its own; the version a save says it has is
// written by the steps' runner, so a step that changes nothing else is empty.
struct SaveFormat {
    static constexpr std::string_view SAVE_FORMAT_VERSION_KEY = "SaveFormatVersion";
    static constexpr int32_t CURRENT_VERSION = 1;

    // Migrates entries of version from to CURRENT_VERSION in place, recording the version. Throws SaveFormatError,
    // with entries untouched, for a version below 0 or above CURRENT_VERSION.
    static void Migrate(SaveEntries& entries, int32_t from);
    // Throws SaveFormatError, as Migrate does, for a version this game cannot migrate from.
    static void CheckKnown(int32_t version);

    // The version the store records: 0 when it holds nothing under the key. Throws SaveFormatError when the key holds
    // something other than an integer of 0 or more.
    static int32_t VersionOf(const Engine::Preferences& store);

    // At start-up: brings the store to CURRENT_VERSION, writing only the keys the steps change (for a version-0 save,
    // only the version). A store of a newer version than this game knows is refused (SaveFormatError) with nothing
    // written, so an older build never writes over a save it cannot read.
    static void UpgradeStore(Engine::Preferences& store);
};

// A save this game cannot take: a version it does not know, or a version entry that is not one. The message says
// which and why.
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every key the store holds, with its value in its own type.
SaveEntries ReadEntries(const Engine::Preferences& store);

// Writes value under key through the setter of its type.
void WriteEntry(Engine::Preferences& store, const std::string& key, const Engine::PreferenceValue& value);

} // namespace PlayerDataSystem::Transfer
