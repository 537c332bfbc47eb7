#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool/IPoolBase.h"
#include "core/pool/IPoolManager.h"
#include "core/pool/PoolContainer.h"
#include "engine/core/Component.h"

namespace DependencyInjection {
class DependencyContainer;
} // namespace DependencyInjection

namespace PoolSystem {

// Builds one pool per entry of its pool containers, keyed by template id, each with a root object "Pool_[<id>]"
// under the manager, and registers every pool in the process-wide dependency container under Pool<T> and IPool<T>
// with the template id as the registration id. The manager owns its pools for the rest of the process and survives
// scene changes; the pools' instances belong to their scene and are never destroyed by a pool.
//
// With autoInitialize (the default) it builds the pools when its scene object is created (Awake), logging the error
// when that fails; build that object with the containers handed to the constructor. The game scene's installer calls
// Init again, which then does nothing (or raises the failure to the installer).
class PoolManager final : public Engine::Component, public IPoolManager {
public:
    static constexpr std::string_view CANNOT_CREATE_PREFIX = "Could not create instance of pool!, KEY: [";
    static constexpr std::string_view CANNOT_CREATE_SUFFIX = "]";

    explicit PoolManager(std::vector<PoolContainer> poolContainers = {}, bool autoInitialize = true);

    // In order: the manager's object is kept across scene changes; for each entry of the containers' lists taken
    // together, a pool for the item type of its template (throws std::invalid_argument "Could not create instance of
    // pool!, KEY: [<id>]" when its prefab has no registered item type), its root object, the entry in the lookup (a
    // later entry with the same id replaces an earlier one there) and the two registrations (an id taken for the same
    // item type throws the container's duplicate-key error). Any exception ends Init unfinished, so the manager
    // stays uninitialised. Once finished, a further call does nothing.
    void Init() override;
    bool IsInitialized() const { return _isInitialized; }

    bool TryGetPool(std::string_view templateId, IPoolBase*& pool) const override;
    void RecycleAll() override;

    // Set up before Init: the containers whose pools it builds, in order.
    void SetPoolContainers(std::vector<PoolContainer> poolContainers) { _poolContainers = std::move(poolContainers); }

protected:
    void Awake() override;

private:
    bool _autoInitialize;
    std::vector<PoolContainer> _poolContainers;
    std::vector<std::unique_ptr<IPoolBase>> _pools;                 // every pool made, in order; owned
    std::map<std::string, IPoolBase*, std::less<>> _poolDictionary; // template id to pool
    DependencyInjection::DependencyContainer* _dependencyContainer; // the process-wide container
    bool _isInitialized = false;
};

} // namespace PoolSystem
