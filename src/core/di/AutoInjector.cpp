/*
 * Awake and OnEnable both refresh the list of injectable components, then inject only in the mode
 * that belongs to them; the other modes wait for a direct InjectDependencies call. The refresh is
 * skipped while the object's change count stands still. Each run collects one component's
 * declarations into a shared list and fills them from the container before moving to the next
 * component.
 */
#include "core/di/AutoInjector.h"

#include "core/di/DependencyContainer.h"
#include "core/di/IHasAutoInjector.h"
#include "engine/core/GameObject.h"

namespace DependencyInjection {

AutoInjector::AutoInjector(InjectMode mode)
    : _injectMode(mode), _dependencyContainer(&DependencyContainer::Instance()) {}

void AutoInjector::Awake() {
    GatherComponents();
    if (_injectMode == InjectMode::Construct) {
        InjectDependencies();
    }
}

void AutoInjector::OnEnable() {
    GatherComponents();
    if (_injectMode == InjectMode::Enable) {
        InjectDependencies();
    }
}

void AutoInjector::GatherComponents() {
    // What is gathered follows from the object's component list alone, which counts its changes.
    const uint64_t changes = GetGameObject().ComponentChanges();
    // The flag is needed beside the count: _gatheredAtChange starts at 0, so a first call that met
    // a count of 0 would otherwise return with nothing gathered.
    if (_gathered && changes == _gatheredAtChange) {
        return;
    }
    _gatheredAtChange = changes;
    _components.clear();
    _gathered = true;
    for (const auto& component : GetGameObject().Components()) {
        if (component.get() == this || component->IsMarkedForDestroy()) {
            continue;
        }
        if (auto* injectable = dynamic_cast<IInjectable*>(component.get())) {
            _components.push_back(Target{component.get(), injectable});
        }
    }
}

void AutoInjector::InjectDependencies() {
    if (!_gathered) {
        GatherComponents();
    }
    // By index: the object's listener runs game code between two components, which may gather the list afresh.
    for (size_t i = 0; i < _components.size(); ++i) {
        const Target target = _components[i];
        if (!target.Component) {
            continue;
        }
        // The list is shared by all targets, so without this the previous component's fields would
        // be filled again along with this one's.
        _declarations.Clear();
        target.Injectable->DeclareInjections(_declarations);
        _declarations.InjectFrom(*_dependencyContainer);
        if (auto* listener = GetGameObject().GetComponent<IHasAutoInjector>()) {
            listener->OnFieldValuesInjected();
        }
    }
}

} // namespace DependencyInjection
