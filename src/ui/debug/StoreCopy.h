#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Game::UI::Debug {

// Copies a store file beside itself as "<file>.<label>-<yyyyMMdd-HHmmss>" (local time), followed by "-2", "-3", ...
// when that name is taken; a write-ahead journal beside the file ("<file>-wal") that holds anything is copied beside
// the copy under the matching name, so the copy opens with every committed value. The caller flushes the store
// first. None, with error naming the file and the reason, when the copy cannot be made; a partial copy is removed.
std::optional<std::filesystem::path> CopyStoreBeside(const std::filesystem::path& file, std::string_view label,
                                                     std::string& error);

} // namespace Game::UI::Debug
