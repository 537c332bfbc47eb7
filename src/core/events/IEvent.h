#pragma once

namespace EventSystem {

// Marker of every record that travels over the EventBus. A record is built by the code that fires it, never changed
// afterwards, and not kept by the bus.
struct IEvent {};

} // namespace EventSystem
