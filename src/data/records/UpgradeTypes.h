#pragma once

#include <string_view>

namespace Game::Models {

// The names the first-run upgrade container and the level analytics know the three play upgrades by. The upgrade
// table itself uses the ids "0" (spawner), "1" (movement speed), "2" (digging speed) and "3" (income).
struct UpgradeTypes {
    static constexpr std::string_view MovementSpeed = "movementSpeed";
    static constexpr std::string_view DigSpeed = "digSpeed";
    static constexpr std::string_view Income = "income";
};

} // namespace Game::Models
