/*
 * Brings saves of older layouts up to the current version and copies a preferences store to and
 * from a map of typed values. Migrate works on the map alone, so UpgradeStore can run it on a copy
 * and write back just the difference, and an import can run it with no store at hand. A version
 * that cannot be handled ends in SaveFormatError before the map or the store is changed.
 */
#include "data/transfer/SaveFormat.h"

#include <array>
#include <variant>

#include "engine/prefs/Preferences.h"

namespace PlayerDataSystem::Transfer {

namespace {

using MigrationStep = void (*)(SaveEntries& entries);

// 0 -> 1: the layout of every key stayed as it was; version 1 only starts recording the version.
void FromVersion0(SaveEntries&) {}

// The step at index n migrates a save of version n to version n + 1.
constexpr std::array<MigrationStep, SaveFormat::CURRENT_VERSION> MIGRATION_STEPS = {FromVersion0};

std::string NewerMessage(int32_t version) {
    return "the save has format version " + std::to_string(version) + ", newer than this game knows (" +
           std::to_string(SaveFormat::CURRENT_VERSION) + "); a newer game is needed to read it";
}

} // namespace

void SaveFormat::CheckKnown(int32_t version) {
    if (version < 0) {
        throw SaveFormatError("the save format version " + std::to_string(version) + " is not one (0 or more)");
    }
    if (version > CURRENT_VERSION) {
        throw SaveFormatError(NewerMessage(version));
    }
}

void SaveFormat::Migrate(SaveEntries& entries, int32_t from) {
    CheckKnown(from);
    for (int32_t version = from; version < CURRENT_VERSION; ++version) {
        // The array has CURRENT_VERSION slots, so raising that constant without adding a step
        // leaves a null pointer in the last one, and this call would go through it.
        MIGRATION_STEPS[static_cast<size_t>(version)](entries);
    }
    // Runs even when the loop made no step, so a map already at version 1 still ends up with the
    // entry.
    entries.insert_or_assign(std::string(SAVE_FORMAT_VERSION_KEY), Engine::PreferenceValue(CURRENT_VERSION));
}

// A version above CURRENT_VERSION is returned as it is; UpgradeStore refuses it itself. The type
// is asked for first to keep a missing key (version 0) apart from one of the wrong type (an
// error).
int32_t SaveFormat::VersionOf(const Engine::Preferences& store) {
    switch (store.TypeOf(SAVE_FORMAT_VERSION_KEY)) {
    case Engine::PreferenceType::None:
        return 0;
    case Engine::PreferenceType::Int: {
        const int32_t version = store.GetInt(SAVE_FORMAT_VERSION_KEY, 0);
        if (version >= 0) {
            return version;
        }
        throw SaveFormatError("the save format version " + std::to_string(version) + " is not one (0 or more)");
    }
    case Engine::PreferenceType::Float:
    case Engine::PreferenceType::String:
        break;
    }
    throw SaveFormatError("the save holds something other than an integer under \"" +
                          std::string(SAVE_FORMAT_VERSION_KEY) + "\"");
}

void SaveFormat::UpgradeStore(Engine::Preferences& store) {
    const int32_t version = VersionOf(store);
    if (version == CURRENT_VERSION) {
        return;
    }
    if (version > CURRENT_VERSION) {
        throw SaveFormatError(NewerMessage(version));
    }
    const SaveEntries before = ReadEntries(store);
    SaveEntries after = before;
    Migrate(after, version);
    // Keys that a step drops or renames are absent from the migrated copy; the writes below would
    // leave them in the store.
    for (const auto& [key, value] : before) {
        if (after.find(key) == after.end()) {
            store.DeleteKey(key);
        }
    }
    for (const auto& [key, value] : after) {
        const auto old = before.find(key);
        // The comparison covers type as well as value. A version-0 store with Level and Coin gets
        // one write, the version entry.
        if (old != before.end() && old->second == value) {
            continue;
        }
        WriteEntry(store, key, value);
    }
}

SaveEntries ReadEntries(const Engine::Preferences& store) {
    SaveEntries entries;
    for (std::string& key : store.Keys()) {
        switch (store.TypeOf(key)) {
        case Engine::PreferenceType::Int:
            entries.emplace(key, store.GetInt(key, 0));
            break;
        case Engine::PreferenceType::Float:
            entries.emplace(key, store.GetFloat(key, 0));
            break;
        case Engine::PreferenceType::String:
            entries.emplace(key, store.GetString(key, ""));
            break;
        case Engine::PreferenceType::None:
            break;
        }
    }
    return entries;
}

void WriteEntry(Engine::Preferences& store, const std::string& key, const Engine::PreferenceValue& value) {
    if (const int32_t* number = std::get_if<int32_t>(&value)) {
        store.SetInt(key, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        store.SetFloat(key, *real);
    } else {
        store.SetString(key, std::get<std::string>(value));
    }
}

} // namespace PlayerDataSystem::Transfer
