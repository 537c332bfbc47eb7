#pragma once

namespace DependencyInjection {

// A component that wants to hear when its scene object's AutoInjector fills declared fields. Only the object's first
// such component hears.
class IHasAutoInjector {
public:
    virtual ~IHasAutoInjector() = default;

    // Called in every injection run once per injectable component of the object, right after that component's fields
    // were filled: in a run over two components, the first call comes before the second component is filled.
    virtual void OnFieldValuesInjected() = 0;
};

} // namespace DependencyInjection
