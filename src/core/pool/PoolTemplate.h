#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace PoolSystem {

// What a pool builds and hands out: instances of a registered prefab, handed out as their component of ItemType
// (the pool's item type). Made from a pool container entry through PoolTemplates.
struct PoolTemplate {
    std::string TemplateId;                  // the pool's key
    std::string Prefab;                      // name of the prefab (Engine::Prefabs) each instance is built from
    std::type_index ItemType = typeid(void); // the component the pool hands out
};

} // namespace PoolSystem
