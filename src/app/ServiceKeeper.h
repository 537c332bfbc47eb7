#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Game::App {

// Keeps the plain services that the scene installers create (player data, event bus, tables, controllers, the level
// lists) alive for the rest of the session, whatever happens to the installer components that made them: the intro
// scene's installer is destroyed with its scene long before the game stops using its level lists. The dependency
// container refers to these objects and owns none of them.
//
// One per process, like the container. A session that ends (a quit, a restart) destroys the world first, so no
// component refers to a service any more, then calls Clear, which destroys the services newest first: a service
// created after another may refer to it (the level analytics to the event bus) and goes before it.
class ServiceKeeper {
public:
    ServiceKeeper() = default;
    ~ServiceKeeper() { Clear(); }
    ServiceKeeper(const ServiceKeeper&) = delete;
    ServiceKeeper& operator=(const ServiceKeeper&) = delete;

    static ServiceKeeper& Instance();

    // A new T made from args, kept until Clear.
    template <typename T, typename... Args>
    T& Make(Args&&... args) {
        auto holder = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
        T& value = holder->Value;
        _kept.push_back(std::move(holder));
        return value;
    }
    // Takes value over.
    template <typename T>
    T& Keep(T value) {
        return Make<T>(std::move(value));
    }

    // Destroys everything kept, newest first.
    void Clear() {
        while (!_kept.empty()) {
            _kept.pop_back();
        }
    }
    size_t Count() const { return _kept.size(); }

private:
    struct Kept {
        virtual ~Kept() = default;
    };
    template <typename T>
    struct Holder final : Kept {
        template <typename... Args>
        explicit Holder(Args&&... args) : Value(std::forward<Args>(args)...) {}
        T Value;
    };

    std::vector<std::unique_ptr<Kept>> _kept;
};

} // namespace Game::App
