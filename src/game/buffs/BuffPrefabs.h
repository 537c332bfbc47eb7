#pragma once

namespace Game::Entities {

// The template of area buffs: "Buff" (handing out Buff, template id "buff"). A unit trigger box centred on the
// object's origin, at ground level, scaled by the buff's transform to the stones it covers (the stones stand on
// y 0 to 1, so they meet the box's upper half). Its visual holds one marker per effect type (movement speed, digging
// speed, income): a flat patch in the kind's colour, labelled, whose material scrolls.
class BuffPrefabs {
public:
    BuffPrefabs() = delete;

    static constexpr const char* BUFF_PREFAB = "Buff";

    // Registers the prefab with its pool item type. Safe to call again.
    static void Register();
};

} // namespace Game::Entities
