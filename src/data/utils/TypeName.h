#pragma once

#include <string>
#include <typeindex>

namespace PlayerDataSystem::Utils {

// The type's full name as the source spells it ("Game::Models::UpgradeState", "int"), for error texts.
std::string TypeName(std::type_index type);

} // namespace PlayerDataSystem::Utils
