#pragma once

#include "util/json/JsonParser.h"

namespace LevelSystem::Utils {

// JSON text to and from the level records (level assets, transforms, animation data) and level-data members.
using Nobbin::Utilities::Json::JsonParseError;
using JsonParser = Nobbin::Utilities::Json::JsonParser;

} // namespace LevelSystem::Utils
