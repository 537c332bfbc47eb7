#pragma once

#include <string>
#include <utility>

#include "game/stones/Breakable.h"

namespace Game::Entities {

// An ordinary stone of a lane, tagged "Stone" so area buffs lying under it notice it.
class Stone final : public Breakable<Stone> {
public:
    static constexpr const char* TEMPLATE_ID = "stone";
    static constexpr const char* TAG = "Stone";

    Stone() = default;
    explicit Stone(std::string templateId) { SetTemplateId(std::move(templateId)); }
};

} // namespace Game::Entities
