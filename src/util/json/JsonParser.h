#pragma once

#include <string>
#include <string_view>

#include "util/json/Json.h"

namespace Nobbin::Utilities::Json {

// The facade game code uses for JSON text to and from records: records declare their members once (JsonFields) and
// the generic reader and writer walk that list. The player data and the level system each name it in their own
// namespace (PlayerDataSystem::Utils::JsonParser, LevelSystem::Utils::JsonParser).
class JsonParser {
public:
    // Compact unless prettyPrint.
    template <typename T>
    static std::string ToJson(const T& value, bool prettyPrint = false) {
        return Write(value, prettyPrint);
    }

    // Fails with JsonParseError, naming what was wrong and where, when the text is not JSON of T's shape. Members
    // missing from the text keep T's defaults; members T does not declare are ignored.
    template <typename T>
    static T FromJson(std::string_view json) {
        return Read<T>(json);
    }

    // On failure value is left as it was and error tells why.
    template <typename T>
    static bool TryFromJson(std::string_view json, T& value, std::string& error) {
        return TryRead(json, value, error);
    }
};

} // namespace Nobbin::Utilities::Json
