#pragma once

namespace DependencyInjection {

// A component that wants to hear when its scene object's AutoInjector has filled the declared fields.
class IHasAutoInjector {
public:
    virtual ~IHasAutoInjector() = default;

    // Called once per injection run, after the fields of every component on the object were filled.
    virtual void OnFieldValuesInjected() = 0;
};

} // namespace DependencyInjection
