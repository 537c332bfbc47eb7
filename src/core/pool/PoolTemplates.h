#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "core/pool/IPoolBase.h"
#include "core/pool/Pool.h"
#include "core/pool/PoolTemplate.h"
#include "engine/core/Component.h"

namespace PoolSystem {

// Which component each pooled prefab hands out. A pool container names a template by its prefab; the prefab is a
// build function and says nothing of types, so the game registers, next to each pooled prefab, the component its
// pool hands out:
//     Engine::Prefabs::Register("Miner", BuildMiner);
//     PoolSystem::PoolTemplates::Register<Game::Entities::Miner>("Miner");
// The registry is process-wide, like the prefabs; registering a prefab again replaces its item type.
class PoolTemplates {
public:
    using PoolFactory = std::unique_ptr<IPoolBase> (*)();

    template <typename T>
    static void Register(std::string prefab) {
        static_assert(std::is_base_of_v<Engine::Component, T>, "a pool hands out a component");
        Register(std::move(prefab), typeid(T), [] { return std::unique_ptr<IPoolBase>(std::make_unique<Pool<T>>()); });
    }
    static void Register(std::string prefab, std::type_index itemType, PoolFactory makePool);
    static void Unregister(std::string_view prefab);
    static bool Has(std::string_view prefab);

    // The template of a pool container entry; none when its prefab has no registered item type.
    static std::optional<PoolTemplate> Find(std::string_view templateId, std::string_view prefab);
    // A new, empty pool for the prefab's item type; none when the prefab is not registered here.
    static std::unique_ptr<IPoolBase> CreatePool(std::string_view prefab);

    // "Pool_[" + id + "]": the name of a pool's root object.
    static std::string PoolObjectName(std::string_view templateId);
};

} // namespace PoolSystem
