#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

// Reads a whole file as text: its bytes as they are (no newline translation), less a leading UTF-8 byte-order mark,
// which editors add and JSON readers reject. None when the file cannot be read, with error set to the reason
// ("no such file", "is a folder", ...), worded to follow the file's path in a message.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string& error);

} // namespace Engine
