/*
 * Binds each new context to the one process-wide container.
 */
#include "core/di/BaseContext.h"

namespace DependencyInjection {

BaseContext::BaseContext() : _dependencyContainer(&DependencyContainer::Instance()) {}

} // namespace DependencyInjection
