#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Game::Controllers {
class LevelController;
}

namespace Game::Sim {

// The "grid" member's value of a dump, shared by glimmet-sim's dumps and the web page's state: each slot by id with
// the level of the character on it (null when empty), whether it is locked and whether it is a lane's slot.
void WriteGridSlots(rapidjson::Writer<rapidjson::StringBuffer>& writer, const Controllers::LevelController& level);

} // namespace Game::Sim
