#pragma once

#include <string>
#include <utility>

#include "game/lanes/Miner.h"

namespace Game::Entities {

// The miner every lane sends.
class BasicMiner final : public Miner<BasicMiner> {
public:
    BasicMiner() { SetTemplateId(TEMPLATE_ID); }
    explicit BasicMiner(std::string templateId) { SetTemplateId(std::move(templateId)); }
};

} // namespace Game::Entities
