/*
 * Turns declared fields into container lookups: each entry is resolved by its type and id, and the
 * result is written through the entry's own typed Store function. The free functions build a
 * temporary list for each call.
 */
#include "core/di/IInjectable.h"

#include "core/di/DependencyContainer.h"

namespace DependencyInjection {

void InjectionList::Inject(const Entry& entry, const DependencyContainer& container) const {
    ServiceRef value;
    // The returned flag is not needed: a failed lookup leaves value empty, which Store writes as
    // null.
    container.TryToResolve(entry.Type, value, entry.Id);
    entry.Store(entry.Field, value);
}

void InjectionList::InjectFrom(const DependencyContainer& container) const {
    for (const Entry& entry : _entries) {
        Inject(entry, container);
    }
}

void InjectionList::InjectMissingFrom(const DependencyContainer& container) const {
    for (const Entry& entry : _entries) {
        if (entry.Empty(entry.Field)) {
            Inject(entry, container);
        }
    }
}

void InjectFields(IInjectable& target, const DependencyContainer& container) {
    InjectionList list;
    target.DeclareInjections(list);
    list.InjectFrom(container);
}

void InjectMissingFields(IInjectable& target, const DependencyContainer& container) {
    InjectionList list;
    target.DeclareInjections(list);
    list.InjectMissingFrom(container);
}

} // namespace DependencyInjection
