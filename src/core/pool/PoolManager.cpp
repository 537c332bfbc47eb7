/*
 * Builds the pools described by the containers and finds them again by template id. Init runs from
 * Awake or from an explicit call and, entry by entry, resolves the template, makes the pool, gives
 * it a root object and publishes it. _pools owns every pool, while _poolDictionary holds plain
 * pointers into it, so a pool must stay in _pools as long as the lookup names it.
 */
#include "core/pool/PoolManager.h"

#include <stdexcept>

#include "core/di/DependencyContainer.h"
#include "core/pool/PoolTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace PoolSystem {

PoolManager::PoolManager(std::vector<PoolContainer> poolContainers, bool autoInitialize)
    : _autoInitialize(autoInitialize), _poolContainers(std::move(poolContainers)),
      _dependencyContainer(&DependencyInjection::DependencyContainer::Instance()) {}

void PoolManager::Awake() {
    if (!_autoInitialize) {
        return;
    }
    try {
        Init();
    } catch (const std::exception& error) {
        // Nothing calls Awake to catch it: say what went wrong and leave the manager uninitialised.
        Engine::Log::Error(error.what());
    }
}

void PoolManager::Init() {
    if (_isInitialized) {
        return;
    }
    Engine::GameObject& self = GetGameObject();
    // Only an object without a parent is marked to be kept; under a parent the call is skipped.
    if (self.GetTransform().GetParent() == nullptr) {
        self.GetWorld().DontDestroyOnLoad(self);
    }
    // Flattened in container order, then list order: lists [a, b] and [c] give a, b, c. This order
    // decides which entry counts as the later one for a repeated id.
    std::vector<PoolData> entries;
    for (const PoolContainer& container : _poolContainers) {
        entries.insert(entries.end(), container.PoolDataList.begin(), container.PoolDataList.end());
    }
    for (const PoolData& entry : entries) {
        const std::optional<PoolTemplate> poolTemplate = PoolTemplates::Find(entry.TemplateId, entry.Template);
        std::unique_ptr<IPoolBase> pool = PoolTemplates::CreatePool(entry.Template);
        // Tested before the root object is created, so a refused entry leaves no empty root
        // behind.
        if (!poolTemplate || !pool) {
            throw std::invalid_argument(std::string(CANNOT_CREATE_PREFIX) + entry.TemplateId +
                                        std::string(CANNOT_CREATE_SUFFIX));
        }
        Engine::GameObject& root =
            self.GetWorld().CreateGameObject(PoolTemplates::PoolObjectName(entry.TemplateId), &self.GetTransform());
        pool->SetTemplate(*poolTemplate);
        pool->SetParent(root.GetTransform());
        // Taken before the move, which leaves pool null. The reference stays valid when _pools
        // grows, because only the unique_ptrs move and not the pools.
        IPoolBase& made = *pool;
        _pools.push_back(std::move(pool));
        _poolDictionary.insert_or_assign(entry.TemplateId, &made);
        made.RegisterIn(*_dependencyContainer, entry.TemplateId);
    }
    _isInitialized = true;
}

// Sets pool in either case: an unknown id overwrites the caller's pointer with null.
bool PoolManager::TryGetPool(std::string_view templateId, IPoolBase*& pool) const {
    const auto it = _poolDictionary.find(templateId);
    pool = it == _poolDictionary.end() ? nullptr : it->second;
    return pool != nullptr;
}

void PoolManager::RecycleAll() {
    // Pools replaced in the lookup by a later entry with the same id are still registered and may have handed out
    // instances, so every pool made is emptied.
    for (const auto& pool : _pools) {
        pool->RecycleAll();
    }
}

} // namespace PoolSystem
