#pragma once

#include <string>
#include <string_view>

#include "util/OrderedDictionary.h"
#include "util/json/Json.h"
#include "util/json/JsonFields.h"

namespace PlayerDataSystem::Utils {

using Nobbin::Utilities::OrderedDictionary;
using Nobbin::Utilities::Json::Field;
using Nobbin::Utilities::Json::JsonParseError;

// JSON text to and from the records of the player data.
class JsonParser {
public:
    template <typename T>
    static std::string ToJson(const T& value, bool prettyPrint = false) {
        return Nobbin::Utilities::Json::Write(value, prettyPrint);
    }

    // Fails with JsonParseError, naming what was wrong and where, when the text is not JSON of T's shape.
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

} // namespace PlayerDataSystem::Utils
