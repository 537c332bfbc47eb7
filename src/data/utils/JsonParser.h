#pragma once

#include "util/OrderedDictionary.h"
#include "util/json/Json.h"
#include "util/json/JsonFields.h"
#include "util/json/JsonParser.h"

namespace PlayerDataSystem::Utils {

using Nobbin::Utilities::OrderedDictionary;
using Nobbin::Utilities::Json::Field;
using Nobbin::Utilities::Json::JsonParseError;

// JSON text to and from the records of the player data.
using JsonParser = Nobbin::Utilities::Json::JsonParser;

} // namespace PlayerDataSystem::Utils
