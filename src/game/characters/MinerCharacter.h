#pragma once

#include <string>
#include <string_view>

#include "game/characters/Character.h"

namespace Game::Entities {

// The one concrete character, pooled under "character_miner".
class MinerCharacter final : public Character<MinerCharacter> {
public:
    static constexpr std::string_view TEMPLATE_ID = "character_miner";

    MinerCharacter() : Character(std::string(TEMPLATE_ID)) {}
};

} // namespace Game::Entities
