#pragma once

namespace DependencyInjection {

class DependencyContainer;

// Registers the services one scene owns. Installers create their services and keep them alive for the rest of the
// process; the container only refers to them.
class IInstaller {
public:
    virtual ~IInstaller() = default;

    virtual void Install(DependencyContainer& container) = 0;
};

} // namespace DependencyInjection
