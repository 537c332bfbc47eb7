#pragma once

#include <string>
#include <utility>

#include "game/buffs/AreaBuff.h"

namespace Game::Entities {

// The area buff of the levels.
class Buff final : public AreaBuff<Buff> {
public:
    static constexpr const char* TEMPLATE_ID = "buff";

    Buff() { SetTemplateId(TEMPLATE_ID); }
    explicit Buff(std::string templateId) { SetTemplateId(std::move(templateId)); }
};

} // namespace Game::Entities
