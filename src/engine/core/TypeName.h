#pragma once

#include <string>
#include <typeindex>

namespace Engine {

// The full C++ name of a type, namespaces and enclosing classes included, as the source spells it
// ("EventSystem::Events::OnLevelStarted", "int"). Messages name types this way so a line in the log can be searched
// for in the code as it stands.
std::string TypeName(std::type_index type);

template <typename T>
std::string TypeName() {
    return TypeName(std::type_index(typeid(T)));
}

} // namespace Engine
