#pragma once

#include <cstdint>
#include <vector>

#include "core/di/IDependencyInjector.h"
#include "core/di/IInjectable.h"
#include "core/di/InjectMode.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace DependencyInjection {

class DependencyContainer;

// Fills the declared fields (IInjectable) of the other components on its scene object from the process-wide
// container, at the moment its InjectMode names:
//   Construct  in its Awake, once;
//   Enable     in its OnEnable, every time;
//   Create, Spawn  only when InjectDependencies is called (by the pool that creates or hands out the object).
// It gathers the injectable components, in the order the scene object lists them, in Awake and again in every
// OnEnable; a component added later is seen from the next enable on. An object a pool made inactive, so never awake,
// gathers on its first InjectDependencies.
//
// Put it first on its object and build the object inactive (as engine objects are built), so that in Construct and
// Enable mode the fields are filled before the other components' Awake and OnEnable run.
class AutoInjector final : public Engine::Component, public IDependencyInjector {
public:
    explicit AutoInjector(InjectMode mode = InjectMode::Create);

    InjectMode GetInjectMode() const override { return _injectMode; }
    void SetInjectMode(InjectMode mode) { _injectMode = mode; }

    // Fills the fields of every gathered component in order (a missing service leaves its field null after one error
    // line). Right after each component is filled, the object's first IHasAutoInjector component is told, so it
    // hears once per injectable component, the later ones not filled yet. Runs whatever the mode is.
    void InjectDependencies() override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    struct Target {
        Engine::Handle<Engine::Component> Component; // skipped once destroyed
        IInjectable* Injectable;                     // the same object, as an injectable
    };

    void GatherComponents();

    InjectMode _injectMode;
    DependencyContainer* _dependencyContainer; // the process-wide container, taken at construction
    std::vector<Target> _components;
    bool _gathered = false;
    uint64_t _gatheredAtChange = 0; // the object's ComponentChanges when _components was gathered
    InjectionList _declarations;    // reused on every run, so repeated injection does not allocate
};

} // namespace DependencyInjection
