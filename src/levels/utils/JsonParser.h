#pragma once

#include <string>
#include <string_view>

#include "util/json/Json.h"

namespace LevelSystem::Utils {

// JSON text to and from the level records (level assets, transforms, animation data) and the values of level-data
// members. Records declare their members once (JsonFields); the generic reader and writer walk that list.
class JsonParser {
public:
    // Compact unless prettyPrint.
    template <typename T>
    static std::string ToJson(const T& value, bool prettyPrint = false) {
        return Nobbin::Utilities::Json::Write(value, prettyPrint);
    }

    // Fails with Nobbin::Utilities::Json::JsonParseError, naming what was wrong and where, when the text is not JSON
    // of T's shape. Members missing from the text keep T's defaults; members T does not declare are ignored.
    template <typename T>
    static T FromJson(std::string_view json) {
        return Nobbin::Utilities::Json::Read<T>(json);
    }

    // On failure value is left as it was and error tells why.
    template <typename T>
    static bool TryFromJson(std::string_view json, T& value, std::string& error) {
        return Nobbin::Utilities::Json::TryRead(json, value, error);
    }
};

} // namespace LevelSystem::Utils
