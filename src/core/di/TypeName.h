#pragma once

#include <string>
#include <typeindex>

namespace DependencyInjection {

// The full C++ name of a type, namespaces and enclosing classes included, as the source spells it
// ("EventSystem::Events::OnLevelStarted"). The game's messages name types this way so a line in the log can be
// searched for in the code as it stands.
std::string FullTypeName(std::type_index type);

} // namespace DependencyInjection
