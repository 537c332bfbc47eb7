/*
 * Gives GetPool its lookup by template id: TryGetPool searches silently, and a miss becomes one
 * error line and null.
 */
#include "core/pool/IPoolManager.h"

#include "engine/core/Log.h"

namespace PoolSystem {

IPoolBase* IPoolManager::FindPool(std::string_view templateId) const {
    IPoolBase* pool = nullptr;
    if (!TryGetPool(templateId, pool)) {
        Engine::Log::Error(std::string(NO_POOL_PREFIX) + std::string(templateId) + std::string(NO_POOL_SUFFIX));
        return nullptr;
    }
    return pool;
}

} // namespace PoolSystem
