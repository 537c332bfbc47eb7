#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/transfer/SaveFormat.h"

namespace Engine {
class Preferences;
} // namespace Engine

namespace PlayerDataSystem::Transfer {

// A whole save as one JSON file, to move it between machines or keep it aside:
//
//   {
//     "format": "glimmet-save",
//     "formatVersion": 1,
//     "entries": {
//       "Coin": {"type": "string", "value": "1200"},
//       "Level": {"type": "int", "value": 3}
//     }
//   }
//
// Each entry names its key's type ("int", "float" or "string"); a float that is not finite is written as the text
// "NaN", "Infinity" or "-Infinity". A file without "formatVersion" is of version 0.
//
// Reading a file checks all of it before anything is written: JSON text, the format mark, a version this game knows,
// every entry well formed and of its type, keys that are sane (1 to MAX_KEY_BYTES bytes, no control characters, each
// once), and the player's values ones the player data accepts (a level of 1 or more, balances of 0 or more, state
// containers of their JSON form, ...). An older version is migrated on the way in.
class SaveTransfer {
public:
    static constexpr std::string_view FORMAT_MARK = "glimmet-save";
    static constexpr size_t MAX_KEY_BYTES = 256;

    // Every key the store holds as the file's text; the version is the one the store records (VersionOf).
    static std::string ExportText(const Engine::Preferences& store);

    // The entries of a save file, migrated to SaveFormat::CURRENT_VERSION. None, with one line in error naming what
    // was wrong (and the entry, where it lies in one), when the text is not a save this game can take.
    static std::optional<SaveEntries> ReadSave(std::string_view text, std::string& error);

    // Replaces everything the store holds with entries, in one write (the store's next commit, made at once). False,
    // with the reason in error, when the store could not write it; the store then holds what it held before.
    static bool ReplaceStore(Engine::Preferences& store, const SaveEntries& entries, std::string& error);
};

} // namespace PlayerDataSystem::Transfer
