#pragma once

#include <cstdint>

namespace DependencyInjection {

// When an AutoInjector fills the declared fields of its scene object's components. Stored as a 32-bit integer in
// scene and template settings, with these values.
enum class InjectMode : int32_t {
    Construct = 0, // once, when the scene object is created (its first activation)
    Create = 1,    // once, when a pool creates the object; the default
    Spawn = 2,     // each time a pool hands the object out
    Enable = 3,    // each time the scene object becomes enabled
};

} // namespace DependencyInjection
