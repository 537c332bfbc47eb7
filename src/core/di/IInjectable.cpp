#include "core/di/IInjectable.h"

#include "core/di/DependencyContainer.h"

namespace DependencyInjection {

void InjectionList::InjectFrom(const DependencyContainer& container) const {
    for (const Entry& entry : _entries) {
        ServiceRef value;
        container.TryToResolve(entry.Type, value, entry.Id);
        entry.Store(entry.Field, value);
    }
}

void InjectFields(IInjectable& target, const DependencyContainer& container) {
    InjectionList list;
    target.DeclareInjections(list);
    list.InjectFrom(container);
}

} // namespace DependencyInjection
